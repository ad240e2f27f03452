#include <ash/files/Files.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ash::files {

namespace {
StopCheck stopCheck = nullptr;

bool stopAsked() { return stopCheck && stopCheck(); }

std::string errnoText(int err) { return std::strerror(err); }
}  // namespace

void setStopCheck(StopCheck check) { stopCheck = check; }

std::optional<std::string> readLimited(const std::string& path, std::string& error, ReadOptions options) {
    int fd = -1;
    auto refuse = [&](const std::string& why, int err) -> std::optional<std::string> {
        if (fd >= 0) ::close(fd);
        error = "cannot read " + path + ": " + why;
        errno = err;
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty path", ENOENT);
    // Without pipes a FIFO must not hold the game waiting for a writer; with them the open waits,
    // and a stop signal ends the wait.
    if (stopAsked()) return refuse("stopped", EINTR);
    for (;;) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (options.allowPipe ? 0 : O_NONBLOCK));
        if (fd >= 0 || errno != EINTR || stopAsked()) break;
    }
    if (fd < 0) return refuse(errnoText(errno), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(errnoText(errno), errno);
    const bool pipe = S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !(pipe && options.allowPipe))
        return refuse(options.allowPipe ? "not a regular file or a pipe" : "not a regular file", EINVAL);
    const std::string tooLarge = "larger than the limit of " + std::to_string(options.limit) + " bytes";
    if (!pipe && std::uintmax_t(st.st_size) > options.limit) return refuse(tooLarge, EFBIG);
    std::string out;
    if (!pipe) out.reserve(std::size_t(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR && !stopAsked()) continue;
            return refuse(errnoText(errno), errno);
        }
        if (n == 0) break;
        // A file that grows while it is read (or a device posing as one) still stops at the limit.
        if (out.size() + std::size_t(n) > options.limit) return refuse(tooLarge, EFBIG);
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    error.clear();
    return out;
}

bool writeReplacing(const std::string& path, std::string_view bytes, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "cannot write " + path + ": " + why;
        return false;
    };
    if (path.empty()) return refuse("empty path");
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse("not a regular file");
    // A temporary of its own beside the file, so two writers to one path never share one, and the
    // rename stays on one file system.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return refuse("cannot create a temporary file beside it: " + errnoText(errno));
    bool ok = ::fchmod(fd, 0644) == 0;
    int err = ok ? 0 : errno;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR && !stopAsked()) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            ok = false;
            break;
        }
        done += std::size_t(n);
    }
    // A full disk may only show at the flush.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return refuse(errnoText(err ? err : EIO));
    }
    error.clear();
    return true;
}

}  // namespace ash::files
