"""The house's textures: tiny pixel functions, written as PNG with their import settings."""
import math

from texgen import hash01, noise  # noqa: F401


def tint(rgb, k):
    return tuple(c * k for c in rgb)


def tex_wallpaper(x, y):
    # Faded vertical stripes with a small diamond motif and damp stains at the bottom.
    stripe = 1.0 if (x // 8) % 2 == 0 else 0.86
    dx, dy = abs((x % 16) - 8), abs((y % 16) - 8)
    motif = 0.8 if dx + dy == 5 else 1.0
    stain = 1.0 - 0.35 * max(0.0, noise(x, y, 16, 7, 64) - 0.45) * 2 * (y / 63.0)
    grime = 0.85 + 0.15 * noise(x, y, 4, 2, 64)
    return tint((0.33, 0.31, 0.23), stripe * motif * stain * grime)


def tex_plaster(x, y):
    k = 0.78 + 0.14 * noise(x, y, 8, 11, 64) + 0.06 * hash01(x, y, 3)
    crack = 0.7 if abs(x - 20 - 6 * math.sin(y * 0.2)) < 0.6 and y < 40 else 1.0
    return tint((0.62, 0.60, 0.55), k * crack)


def tex_planks(x, y):
    plank = x // 16
    u = x % 16
    # Five grain waves a repeat, so the boards run on across the seam of the next repeat.
    grain = 0.5 + 0.5 * math.sin((y + plank * 23) * (2 * math.pi * 5 / 64) + 3 * noise(x, y, 8, 3 + plank, 64))
    shade = 0.7 + 0.3 * hash01(plank, 0, 9)
    k = (0.55 + 0.2 * grain + 0.12 * noise(x, y, 4, 5, 64)) * shade
    if u == 0 or (y + plank * 19) % 64 == 0:
        k *= 0.35
    return tint((0.45, 0.30, 0.18), k)


def tex_tiles(x, y):
    checker = ((x // 16) + (y // 16)) % 2
    base = (0.62, 0.62, 0.56) if checker else (0.16, 0.17, 0.16)
    k = 0.85 + 0.15 * noise(x, y, 8, 13, 64)
    if x % 16 == 0 or y % 16 == 0:
        return tint((0.25, 0.24, 0.2), k)
    return tint(base, k)


def tex_carpet(x, y):
    # Pile and a soft wandering pattern, no border: the texture repeats with no seam to show.
    k = 0.7 + 0.2 * hash01(x, y, 21) + 0.1 * noise(x, y, 8, 4, 64)
    pattern = 0.85 + 0.15 * math.sin(2 * math.pi * (x + y) / 32) * math.sin(2 * math.pi * (x - y) / 32)
    return tint((0.36, 0.10, 0.09), k * pattern)


def tex_concrete(x, y):
    k = 0.7 + 0.18 * noise(x, y, 16, 71, 64) + 0.1 * noise(x, y, 4, 72, 64) + 0.04 * hash01(x, y, 73)
    damp = 1.0 - 0.25 * max(0.0, noise(x, y, 32, 74, 64) - 0.5) * 2
    return tint((0.48, 0.47, 0.44), k * damp)


def tex_enamel(x, y):
    # Off-white enamel with yellowed grime gathering at the bottom edge.
    k = 0.9 + 0.06 * noise(x, y, 8, 81, 64) + 0.03 * hash01(x, y, 82)
    grime = 1.0 - 0.25 * (y / 63.0) ** 3
    return (0.8 * k * grime, 0.79 * k * grime, 0.72 * k * grime * grime)


def tex_wood(x, y):
    grain = 0.5 + 0.5 * math.sin(y * 0.6 + 4 * noise(x, y, 16, 31, 64))
    k = 0.6 + 0.25 * grain + 0.15 * noise(x, y, 4, 17, 64)
    return tint((0.30, 0.19, 0.11), k)


def tex_fabric(x, y):
    weave = 0.9 if (x + y) % 2 else 1.0
    k = weave * (0.75 + 0.25 * noise(x, y, 8, 41, 64))
    stripe = 0.8 if (y // 6) % 4 == 0 else 1.0
    return tint((0.52, 0.50, 0.46), k * stripe)


def tex_door(x, y):
    # A four-panel door leaf, 32 x 64.
    k = 0.75 + 0.15 * noise(x, y, 4, 51, 64)
    inset = (4 <= x < 14 or 18 <= x < 28) and (4 <= y < 28 or 34 <= y < 60)
    edge = inset and (x in (4, 13, 18, 27) or y in (4, 27, 34, 59))
    if edge:
        k *= 0.55
    elif inset:
        k *= 0.9
    return tint((0.33, 0.22, 0.14), k)


def tex_circle(x, y):
    # A soft ring for the stick's base and round buttons, 64 x 64 with alpha.
    d = math.hypot(x - 31.5, y - 31.5)
    ring = max(0.0, 1.0 - abs(d - 28) / 3.0)
    fill = 0.25 if d < 28 else 0.0
    a = max(ring, fill)
    return (1.0, 1.0, 1.0, a)


def tex_disc(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    a = max(0.0, min(1.0, 30.5 - d))
    return (1.0, 1.0, 1.0, a)


def tex_blood(x, y):
    # Dark blood, thicker at the edges of the screen; the overlay's opacity fades it in.
    cx, cy = (x - 63.5) / 63.5, (y - 63.5) / 63.5
    edge = min(1.0, (cx * cx + cy * cy) ** 0.8)
    splat = noise(x, y, 8, 61, 128) * 0.6 + noise(x, y, 16, 62, 128) * 0.4
    a = max(0.0, min(1.0, edge * 1.3 + (splat - 0.55) * 1.5))
    return (0.45 + 0.1 * splat, 0.0, 0.0, a)


TEXTURES = {
    # name: (width, height, pixel function, alpha, import settings)
    "wallpaper": (64, 64, tex_wallpaper, False, {"nearest": True}),
    "plaster": (64, 64, tex_plaster, False, {"nearest": True}),
    "planks": (64, 64, tex_planks, False, {"nearest": True}),
    "tiles": (64, 64, tex_tiles, False, {"nearest": True}),
    "carpet": (64, 64, tex_carpet, False, {"nearest": True}),
    "wood": (64, 64, tex_wood, False, {"nearest": True}),
    "fabric": (64, 64, tex_fabric, False, {"nearest": True}),
    "door": (32, 64, tex_door, False, {"nearest": True}),
    "concrete": (64, 64, tex_concrete, False, {"nearest": True}),
    "enamel": (64, 64, tex_enamel, False, {"nearest": True}),
    "ui-ring": (64, 64, tex_circle, True, {"nearest": False, "mipmaps": False}),
    "ui-disc": (64, 64, tex_disc, True, {"nearest": False, "mipmaps": False}),
    "blood": (128, 128, tex_blood, True, {"nearest": False}),
}
