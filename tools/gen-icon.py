#!/usr/bin/env python3
"""The desktop icon: a dark house under a red-black sky, one lit window, dithered grain (64 px)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from texgen import hash01, png_bytes  # noqa: E402

SIZE = 64
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def inside_house(x, y):
    # Body 16..48 wide, 30..56 high; a roof rising to a point at 12; a chimney.
    if 16 <= x < 48 and 30 <= y < 56:
        return True
    if 12 <= y < 30 and abs(x - 32) <= (y - 12) * 18 / 18 + 0.5 and 10 <= x < 54:
        return True
    return 40 <= x < 45 and 14 <= y < 26


def pixel(x, y):
    t = y / (SIZE - 1)
    sky = (0.25 * (1 - t) + 0.04, 0.02, 0.03 + 0.03 * t)
    grain = (hash01(x, y, 7) - 0.5) * 0.08 + (BAYER[y % 4][x % 4] / 16 - 0.5) * 0.04
    if y >= 56:
        base = (0.03, 0.03, 0.02)
    elif inside_house(x, y):
        base = (0.015, 0.012, 0.012)
        if 27 <= x < 37 and 36 <= y < 46:  # the lit window, a cross of frames through it
            glow = 0.75 + 0.25 * hash01(x // 2, y // 2, 3)
            base = (0.95 * glow, 0.7 * glow, 0.3 * glow) if x != 32 and y != 41 else (0.05, 0.03, 0.02)
    else:
        base = sky
        if (x - 50) ** 2 + (y - 10) ** 2 <= 12:  # a pale moon behind the haze
            base = (0.55, 0.5, 0.5)
    return tuple(max(0.0, c + grain) for c in base) + (1.0,)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "packaging", "ashgrove.png")
    with open(out, "wb") as f:
        f.write(png_bytes(SIZE, SIZE, pixel, alpha=True))


if __name__ == "__main__":
    main()
