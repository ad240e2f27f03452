#!/usr/bin/env python3
"""Writes the small sample textures under assets/samples/render/ (deterministic, no libraries).

    python3 tools/gen-textures.py          # rewrite the PNG files
    python3 tools/gen-textures.py --check  # exit 1 when a committed file differs
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from texgen import hash01, png_bytes  # noqa: E402
from texgen import noise as value_noise  # noqa: E402


def png(width, height, pixel):
    return png_bytes(width, height, pixel)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "samples", "render")


def floor(x, y):
    # Four worn planks with grain and dark seams.
    plank = x // 32
    u = x % 32
    grain = 0.5 + 0.5 * math.sin((y + plank * 37) * 0.35 + 4 * value_noise(x, y, 8, 3 + plank, 128))
    shade = 0.75 + 0.25 * hash01(plank, 0, 9)
    k = (0.55 + 0.2 * grain + 0.15 * value_noise(x, y, 4, 5, 128)) * shade
    if u in (0, 31) or (y + plank * 29) % 128 == 0:
        k *= 0.35
    return (0.42 * k, 0.28 * k, 0.16 * k)


def wall(x, y):
    # Faded striped wallpaper, grimier towards the floor (y grows downwards in the image).
    stripe = 1.0 if (x // 16) % 2 == 0 else 0.88
    dots = 0.92 if (x % 16 - 8) ** 2 + (y % 16 - 8) ** 2 < 5 else 1.0
    grime = 1.0 - 0.45 * (y / 127.0) ** 2 * value_noise(x, y, 16, 11, 128)
    k = stripe * dots * grime * (0.85 + 0.15 * value_noise(x, y, 4, 13, 128))
    return (0.55 * k, 0.56 * k, 0.45 * k)


def crate(x, y):
    edge = min(x, y, 63 - x, 63 - y)
    board = 0.7 + 0.3 * value_noise(x, y // 4, 4, 21, 64)
    k = board * (0.45 if edge < 5 or abs(x - y) < 3 else 0.85)
    if edge < 1:
        k *= 0.5
    return (0.5 * k, 0.36 * k, 0.2 * k)


def plaster(x, y):
    k = 0.35 + 0.15 * value_noise(x, y, 8, 31, 64) + 0.05 * hash01(x, y, 33)
    return (k, k * 0.98, k * 0.95)


TEXTURES = {
    "floor.png": (128, floor),
    "wall.png": (128, wall),
    "crate.png": (64, crate),
    "plaster.png": (64, plaster),
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for name, (size, fn) in TEXTURES.items():
        data = png(size, size, fn)
        path = os.path.join(OUT, name)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/gen-textures.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
