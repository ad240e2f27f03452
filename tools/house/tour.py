"""The screenshot tour: one picture per room, taken by the real game from the room's first
doorway (standing just inside it, looking in), and the mean brightness of each.

    python3 tools/house_tour.py [--exe build/app/ashgrove] [--out DIR] [--quality N] [--rooms A,B]

Each picture comes from a copy of the house scene with the player moved to the viewpoint
(in a temporary asset folder beside the real one), so the house itself is never changed.
"""
import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from . import layout as L
from . import points as P

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def viewpoints():
    """(room, position of the feet, yaw) for every room: inside its first doorway, looking in."""
    out = []
    ways = P.doorways()
    for r in L.ROOMS:
        for d in ways:
            if r["name"] not in d["rooms"]:
                continue
            side = d["sides"][d["rooms"].index(r["name"])]
            cx, cz = (d["along"], d["at"]) if d["axis"] == "x" else (d["at"], d["along"])
            dx, dz = side[0] - cx, side[1] - cz
            n = math.hypot(dx, dz)
            dx, dz = dx / n, dz / n
            pos = (cx + dx * 0.45, d["y"], cz + dz * 0.45)
            out.append((r["name"], pos, math.degrees(math.atan2(dx, dz))))
            break
    return out


def png_mean(path):
    """Mean brightness (0..255, Rec. 601 luma) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, w, h, ch = 8, b"", 0, 0, 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            ch = {2: 3, 6: 4}[color]
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * ch
    prev = bytearray(stride)
    total = 0.0
    i = 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - ch] if x >= ch else 0
            b = prev[x]
            c = prev[x - ch] if x >= ch else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        total += sum(0.299 * line[x] + 0.587 * line[x + 1] + 0.114 * line[x + 2] for x in range(0, stride, ch))
        prev = line
    return total / (w * h)


def tour_assets(tmp):
    """A folder that looks like assets/ but whose scenes/ is our own."""
    root = os.path.join(tmp, "assets")
    os.makedirs(os.path.join(root, "scenes"))
    for name in os.listdir(ASSETS):
        if name != "scenes":
            os.symlink(os.path.join(ASSETS, name), os.path.join(root, name))
    with open(os.path.join(ASSETS, "scenes", "Scene.json"), encoding="utf-8") as f:
        return root, json.load(f)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default=os.path.join(ASSETS, "..", "build", "app", "ashgrove"))
    ap.add_argument("--out", default="tour", help="folder for the pictures (default ./tour)")
    ap.add_argument("--quality", type=int, help="quality level (default: the game's default)")
    ap.add_argument("--frames", type=int, default=6)
    ap.add_argument("--rooms", help="comma-separated room names (default: every room)")
    ap.add_argument("--min", type=float, default=20.0, help="least mean brightness (exit 1 below)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    wanted = set(args.rooms.split(",")) if args.rooms else None
    tmp = tempfile.mkdtemp(prefix="house-tour-")
    dark = []
    try:
        root, scene = tour_assets(tmp)
        print("| room | level | mean brightness |")
        print("|---|---|---|")
        for room, pos, yaw in viewpoints():
            if wanted and room not in wanted:
                continue
            for o in scene["objects"]:
                if o["name"] == "Player":
                    o["position"], o["rotation"] = list(pos), [0, yaw, 0]
                if o["name"] == "Hands":
                    o["position"] = [pos[0], pos[1] + L.EYE_STAND, pos[2]]
            with open(os.path.join(root, "scenes", "Tour.json"), "w", encoding="utf-8") as f:
                json.dump(scene, f)
            png = os.path.abspath(os.path.join(args.out, room + ".png"))
            cmd = [args.exe, "--scene", "Tour", "--frames", str(args.frames), "--screenshot", png,
                   "--data-dir", tmp]
            if args.quality is not None:
                cmd += ["--quality", str(args.quality)]
            env = dict(os.environ, ASHGROVE_ASSETS=root, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
            env.setdefault("SDL_VIDEODRIVER", "offscreen")
            run = subprocess.run(cmd, env=env, capture_output=True, text=True)
            if run.returncode != 0 or not os.path.exists(png):
                print("house_tour: %s: the game failed:\n%s" % (room, run.stdout + run.stderr), file=sys.stderr)
                return 2
            mean = png_mean(png)
            level = P.ROOM[room]["level"]
            print("| %s | %s | %.1f |" % (room, level, mean))
            if mean < args.min:
                dark.append(room)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if dark:
        print("house_tour: darker than %g: %s" % (args.min, ", ".join(dark)), file=sys.stderr)
        return 1
    return 0
