#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only, as a web server would: the precompressed .gz beside
a file goes out with Content-Encoding: gzip to a browser that takes it. Paths stay inside the
folder (the standard handler's translation); nothing is listed or written."""
import argparse
import email.utils
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8",
         ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    count_file = None  # --count: one line "bytes path" per response body sent
    count_lock = threading.Lock()

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        if self.count_file:
            with self.count_lock, open(self.count_file, "a") as out:
                out.write(f"{source.tell() - start} {self.path}\n")

    def list_directory(self, path):
        self.send_error(404)
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        gz = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz) and os.path.isfile(path):
            f = open(gz, "rb")
            st = os.fstat(f.fileno())
            # A browser (or the service worker filling its copy) revalidates instead of fetching again.
            since = self.headers.get("If-Modified-Since")
            if since:
                try:
                    if int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                        f.close()
                        self.send_response(304)
                        self.end_headers()
                        return None
                except (TypeError, ValueError, OverflowError):
                    pass
            size = st.st_size
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], self.guess_type(path)))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(size))
            self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
            # The service worker checks for a new version itself; the rest may be kept briefly.
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return f
        return super().send_head()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def log_message(self, fmt, *args):
        if os.environ.get("ASH_WEB_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--port", type=int, default=8021)
    ap.add_argument("--count", help="append the bytes of each response body to this file")
    ap.add_argument("root")
    a = ap.parse_args()
    Handler.count_file = a.count
    handler = lambda *args, **kw: Handler(*args, directory=a.root, **kw)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as httpd:
        print(f"serving {a.root} on http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
