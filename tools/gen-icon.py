#!/usr/bin/env python3
"""The desktop icon: a dark house under a red-black sky, one lit window, dithered grain.

Drawn on a 64-unit grid and sampled at every size the desktop asks for (16 to 512 px; small sizes
averaged over 4 x 4 samples so the house keeps its outline), plus the same drawing as SVG for the
scalable icon, and the window icon the game sets at start (assets/icons/ashgrove.png)."""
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


def base_colour(x, y):
    """The drawing without grain, at a point of the 64-unit grid (x, y may be fractional)."""
    t = min(1.0, y / (SIZE - 1))
    sky = (0.25 * (1 - t) + 0.04, 0.02, 0.03 + 0.03 * t)
    if y >= 56:
        base = (0.03, 0.03, 0.02)
    elif inside_house(x, y):
        base = (0.015, 0.012, 0.012)
        if 27 <= x < 37 and 36 <= y < 46:  # the lit window, a cross of frames through it
            glow = 0.75 + 0.25 * hash01(int(x) // 2, int(y) // 2, 3)
            frame = 32 <= x < 33 or 41 <= y < 42
            base = (0.95 * glow, 0.7 * glow, 0.3 * glow) if not frame else (0.05, 0.03, 0.02)
    else:
        base = sky
        if (x - 50) ** 2 + (y - 10) ** 2 <= 12:  # a pale moon behind the haze
            base = (0.55, 0.5, 0.5)
    return base


def sampler(size):
    """pixel(x, y) of the icon at `size` px."""
    scale = SIZE / size
    n = 4 if size < SIZE else 1

    def pixel(x, y):
        acc = [0.0, 0.0, 0.0]
        for sy in range(n):
            for sx in range(n):
                c = base_colour((x + (sx + 0.5) / n) * scale, (y + (sy + 0.5) / n) * scale)
                for i in range(3):
                    acc[i] += c[i]
        # Grain and dither per pixel of the output, so the big icons keep the grain fine.
        grain = (hash01(x, y, 7) - 0.5) * 0.08 + (BAYER[y % 4][x % 4] / 16 - 0.5) * 0.04
        return tuple(max(0.0, min(1.0, a / (n * n) + grain)) for a in acc) + (1.0,)

    return pixel


SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4a050a"/>
      <stop offset="1" stop-color="#0a0510"/>
    </linearGradient>
  </defs>
  <rect width="64" height="64" fill="url(#sky)"/>
  <circle cx="50.5" cy="10.5" r="3.5" fill="#8c8080"/>
  <rect x="40" y="14" width="5" height="12" fill="#040303"/>
  <path d="M10 30 L32 12 L54 30 L48 30 L48 56 L16 56 L16 30 Z" fill="#040303"/>
  <rect y="56" width="64" height="8" fill="#080805"/>
  <rect x="27" y="36" width="10" height="10" fill="#e2a646"/>
  <rect x="32" y="36" width="1" height="10" fill="#0d0805"/>
  <rect x="27" y="41" width="10" height="1" fill="#0d0805"/>
</svg>
"""

SIZES = (16, 22, 24, 32, 48, 64, 128, 192, 256, 512)  # 192 and 512: the web app too
WINDOW_ICON = 256


def main():
    root = os.path.join(os.path.dirname(__file__), "..")
    images = {}
    for size in SIZES:
        images[size] = png_bytes(size, size, sampler(size), alpha=True)
        folder = os.path.join(root, "packaging", "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ashgrove.png"), "wb") as f:
            f.write(images[size])
    scalable = os.path.join(root, "packaging", "icons", "scalable")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "ashgrove.svg"), "w") as f:
        f.write(SVG)
    os.makedirs(os.path.join(root, "assets", "icons"), exist_ok=True)
    with open(os.path.join(root, "assets", "icons", "ashgrove.png"), "wb") as f:
        f.write(images[WINDOW_ICON])


if __name__ == "__main__":
    main()
