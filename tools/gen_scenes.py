#!/usr/bin/env python3
"""Writes the house scene "Scene", the stand-in "Menu" scene and their assets from the compact
layout below (Python 3 standard library only, deterministic output).

    python3 tools/gen_scenes.py              # rewrite the files under assets/
    python3 tools/gen_scenes.py --out DIR    # write the same tree under DIR instead
    python3 tools/gen_scenes.py --check      # exit 1 when a committed file differs or is missing

Written: scenes/Scene.json, scenes/Menu.json, anim/player/*.json, anim/doors/*.json,
textures/house/* (textures, their import settings, materials), sounds/house/*.wav.
The layout is in metres, left-handed: +X east (right), +Y up, +Z north (forward). Floors are
at y = 0; the player object stands on its feet.
"""
import argparse
import io
import json
import math
import os
import struct
import sys
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from texgen import hash01, noise, png_bytes  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

# ---------------------------------------------------------------------------------------------
# Layout
# ---------------------------------------------------------------------------------------------

WALL_H = 2.8        # floor to ceiling
WALL_T = 0.15       # wall thickness
DOOR_W = 1.0        # doorway width
DOOR_H = 2.1        # doorway height (the lintel above it is wall)
HOUSE = (-8.0, 8.0, -6.0, 6.0)  # x0, x1, z0, z1 of the outer walls' centre lines

LAYERS = {"8": "Player", "9": "Walls", "10": "Furniture", "11": "Enemy", "12": "Interactable", "13": "Ragdoll"}

# Rooms: name, x0, x1, z0, z1, floor texture. Walls run along the rooms' shared edges.
ROOMS = [
    ("Hall", -1.25, 1.25, -6.0, 6.0, "planks"),
    ("Living", -8.0, -1.25, -6.0, 1.0, "carpet"),
    ("Kitchen", -8.0, -1.25, 1.0, 6.0, "tiles"),
    ("Nursery", 1.25, 8.0, -6.0, 0.0, "planks"),
    ("Bedroom", 1.25, 8.0, 0.0, 6.0, "planks"),
]

# Walls: name, axis the wall runs along, the fixed coordinate, from, to, doorway centres.
# Outer walls reach over the corners by half a thickness; inner walls stop at the outer faces.
HT = WALL_T / 2
WALLS = [
    ("South", "x", HOUSE[2], HOUSE[0] - HT, HOUSE[1] + HT, []),
    ("North", "x", HOUSE[3], HOUSE[0] - HT, HOUSE[1] + HT, [0.0]),  # front door at the hall's end
    ("West", "z", HOUSE[0], HOUSE[2] + HT, HOUSE[3] - HT, []),
    ("East", "z", HOUSE[1], HOUSE[2] + HT, HOUSE[3] - HT, []),
    ("HallWest", "z", -1.25, HOUSE[2] + HT, HOUSE[3] - HT, [-3.0, 3.5]),   # living, kitchen
    ("HallEast", "z", 1.25, HOUSE[2] + HT, HOUSE[3] - HT, [-2.5, 3.0]),    # nursery, bedroom
    ("LivingKitchen", "x", 1.0, HOUSE[0] + HT, -1.25 - HT, [-4.5]),
    ("NurseryBedroom", "x", 0.0, 1.25 + HT, HOUSE[1] - HT, []),
]

PLAYER_START = (0.0, 0.0, -5.0)   # feet, in the hall's south end, looking north
PLAYER_HEIGHT, PLAYER_RADIUS = 1.8, 0.3
CROUCH_HEIGHT = 1.0
EYE_STAND, EYE_CROUCH = 1.6, 0.8
CROUCH_TIME = 0.25

# The hiding place: a loft bed in the nursery whose underside is 1.25 m above the floor, so a
# crouched player (1.0 m) fits under it and the 1.75 m head-room ray from the feet hits it.
LOFT = {"x0": 4.4, "x1": 6.6, "z0": -5.925, "z1": -4.725, "under": 1.25, "deck": 0.12}

# The house's settings at start. The game controller sets the fog colour and distances from the
# stored settings when the scene is created; these are what the menu and a bare load show.
AMBIENT = [0.045, 0.042, 0.05]
FOG = {"fogColor": [0, 0, 0], "fogStart": 15, "fogEnd": 90}

# ---------------------------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------------------------


def r4(v):
    """Rounds to 4 decimals and gives whole numbers as ints, so the output is stable and short."""
    if isinstance(v, bool) or not isinstance(v, float):
        return v
    v = round(v, 4)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    return r4(v)


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
        layer=None, active=None, static=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if static:
        o["static"] = True
    if position is not None and any(abs(c) > 1e-9 for c in position):
        o["position"] = list(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"kind": kind}
    c.update(fields)
    return c


def bind(target, method, component=None):
    b = {"target": target, "method": method}
    if component:
        b["component"] = component
    return b


# ---------------------------------------------------------------------------------------------
# Textures, materials and sounds (tiny, generated)
# ---------------------------------------------------------------------------------------------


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
    grain = 0.5 + 0.5 * math.sin((y + plank * 23) * 0.45 + 3 * noise(x, y, 8, 3 + plank, 64))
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
    k = 0.7 + 0.2 * hash01(x, y, 21) + 0.1 * noise(x, y, 8, 4, 64)
    border = 0.6 if (x % 32 in (2, 3) or y % 32 in (2, 3)) else 1.0
    return tint((0.36, 0.10, 0.09), k * border)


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
    "ui-ring": (64, 64, tex_circle, True, {"nearest": False, "mipmaps": False}),
    "ui-disc": (64, 64, tex_disc, True, {"nearest": False, "mipmaps": False}),
    "blood": (128, 128, tex_blood, True, {"nearest": False}),
}

# Materials by name: texture (or None), colour, tiling metres per repeat (None: once per face),
# glossiness, extras. The scene asks for a material with a tiling fitted to the face size.
MATERIALS = {
    "wallpaper": ("wallpaper", [1, 1, 1], 1.4, 0.05),
    "plaster": ("plaster", [0.9, 0.9, 0.9], 2.0, 0.0),
    "planks": ("planks", [1, 1, 1], 1.2, 0.25),
    "tiles": ("tiles", [1, 1, 1], 1.0, 0.45),
    "carpet": ("carpet", [1, 1, 1], 1.5, 0.0),
    "wood": ("wood", [1, 1, 1], None, 0.2),
    "darkwood": ("wood", [0.55, 0.5, 0.5], None, 0.3),
    "fabric": ("fabric", [1, 1, 1], None, 0.0),
    "sheets": ("fabric", [0.75, 0.78, 0.85], None, 0.0),
    "redfabric": ("fabric", [0.75, 0.32, 0.3], None, 0.0),
    "door": ("door", [1, 1, 1], None, 0.2),
    "metal": (None, [0.42, 0.43, 0.45], None, 0.7),
    "enamel": (None, [0.78, 0.78, 0.72], None, 0.6),
    "screen": (None, [0.03, 0.04, 0.05], None, 0.9),
    "figure": (None, [0.16, 0.14, 0.13], None, 0.1),
    "pale": (None, [0.7, 0.68, 0.64], None, 0.1),
    "paper": (None, [0.82, 0.78, 0.62], None, 0.0),
    "toy": (None, [0.55, 0.2, 0.16], None, 0.3),
}
EMISSIVE = {
    # Unlit bulbs and the TV glow: name: colour.
    "bulb-warm": [1.0, 0.82, 0.55],
    "bulb-cold": [0.75, 0.9, 0.85],
    "bulb-red": [0.9, 0.25, 0.2],
    "tv-glow": [0.45, 0.6, 0.9],
    "nightlight": [0.6, 0.7, 1.0],
    "window-night": [0.1, 0.13, 0.2],
}


class Assets:
    """Collects every generated file as bytes, keyed by its path under assets/."""

    def __init__(self):
        self.files = {}
        self.materials_used = set()

    def add(self, path, data):
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.files[path] = data

    def texture_path(self, name):
        return "textures/house/" + name + ".png"

    def material(self, name, size=None):
        """The material file for `name`, tiled for a face of `size` (u, v) metres when the
        material tiles; materials are shared by every face of the same tiling."""
        if name in EMISSIVE:
            path = "textures/house/mat/%s.mat.json" % name
            if path not in self.files:
                c = EMISSIVE[name]
                self.add(path, json.dumps({"unlit": True, "colors": {"_Color": c + [1]}}) + "\n")
            return path
        tex, color, metres, gloss = MATERIALS[name]
        tu = tv = 1
        if metres and size:
            tu = max(1, int(round(size[0] / metres)))
            tv = max(1, int(round(size[1] / metres)))
        suffix = "" if (tu, tv) == (1, 1) else "-%dx%d" % (tu, tv)
        path = "textures/house/mat/%s%s.mat.json" % (name, suffix)
        if path not in self.files:
            m = {}
            if tex:
                m["textures"] = {"_MainTex": self.texture_path(tex)}
            if color != [1, 1, 1]:
                m["colors"] = {"_Color": color + [1]}
            if (tu, tv) != (1, 1):
                m["vectors"] = {"_MainTex_ST": [tu, tv, 0, 0]}
            m["floats"] = {"_Glossiness": gloss}
            self.add(path, json.dumps(clean(m)) + "\n")
        return path

    def textures(self):
        for name, (w, h, fn, alpha, settings) in TEXTURES.items():
            self.add(self.texture_path(name), png_bytes(w, h, fn, alpha))
            self.add(self.texture_path(name) + ".json", json.dumps(settings) + "\n")


def wav_bytes(samples, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))
    return buf.getvalue()


class Lcg:
    """A tiny seeded noise source, so the sounds come out the same on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2147483648.0 - 1.0


def snd_thud(rate=22050):
    n = int(rate * 0.45)
    rnd, lp, out = Lcg(5), 0.0, []
    for i in range(n):
        t = i / rate
        lp += (rnd.next() - lp) * 0.08
        body = math.sin(2 * math.pi * (70 - 30 * t) * t) * math.exp(-t * 9)
        out.append(0.7 * body + 0.5 * lp * math.exp(-t * 25))
    return out


def snd_drone(rate=11025, seconds=3.0, base=55.0, seed=9, whisper=0.0):
    """A loop that joins seamlessly: every partial has a whole number of cycles."""
    n = int(rate * seconds)
    rnd, lp, out = Lcg(seed), 0.0, []
    partials = [(base, 0.45), (base * 1.5, 0.2), (base * 2.02, 0.12), (base * 3.0, 0.06)]
    cycles = [(round(f * seconds) / seconds, a) for f, a in partials]
    for i in range(n):
        t = i / rate
        s = sum(a * math.sin(2 * math.pi * f * t) for f, a in cycles)
        s *= 0.75 + 0.25 * math.sin(2 * math.pi * t / seconds)
        lp += (rnd.next() - lp) * 0.05
        out.append(0.55 * s + whisper * lp)
    # Cross-fade the noise seam over 50 ms.
    fade = int(rate * 0.05)
    for i in range(fade):
        k = i / fade
        out[i] = out[i] * k + out[n - fade + i] * (1 - k) if whisper else out[i]
    return out


SOUNDS = {
    "sounds/house/body-fall.wav": lambda: wav_bytes(snd_thud(), 22050),
    "sounds/house/house-drone.wav": lambda: wav_bytes(snd_drone(), 11025),
    "sounds/house/apparition.wav": lambda: wav_bytes(snd_drone(seconds=2.0, base=110.0, seed=3, whisper=0.5), 11025),
}

# ---------------------------------------------------------------------------------------------
# Clips
# ---------------------------------------------------------------------------------------------


def clip(name, length, wrap, curves, events=None):
    c = {"name": name, "wrap": wrap, "length": length, "curves": curves}
    if events:
        c["events"] = events
    return c


def clips():
    h, ch = PLAYER_HEIGHT, CROUCH_HEIGHT
    posture = lambda a, b: [  # noqa: E731
        {"property": "CharacterMover.height", "keys": [[0, a[0]], [CROUCH_TIME, b[0]]]},
        {"property": "CharacterMover.center", "keys": [[0, 0, a[0] / 2, 0], [CROUCH_TIME, 0, b[0] / 2, 0]]},
        {"path": "Head", "property": "position", "keys": [[0, 0, a[1], 0], [CROUCH_TIME, 0, b[1], 0]]},
    ]
    out = {
        "anim/player/Crouch.json": clip("Crouch", CROUCH_TIME, "once", posture((h, EYE_STAND), (ch, EYE_CROUCH))),
        "anim/player/Stand.json": clip("Stand", CROUCH_TIME, "once", posture((ch, EYE_CROUCH), (h, EYE_STAND))),
        # Walking: the pivot dips on every step and sways a little, two steps a cycle.
        "anim/player/HeadBobAnim2.json": clip("HeadBobAnim2", 0.8, "loop", [
            {"property": "position", "keys": [[0, 0, 0, 0], [0.2, 0.025, -0.045, 0], [0.4, 0, 0, 0],
                                              [0.6, -0.025, -0.045, 0], [0.8, 0, 0, 0]]},
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.2, 0.6, 0, -0.8], [0.4, 0, 0, 0],
                                              [0.6, 0.6, 0, 0.8], [0.8, 0, 0, 0]]},
        ]),
        # Standing: slow breathing.
        "anim/player/HeadIdleAnimation.json": clip("HeadIdleAnimation", 4.0, "loop", [
            {"property": "position", "keys": [[0, 0, 0, 0], [1.8, 0, 0.012, 0], [4.0, 0, 0, 0]]},
            {"property": "rotation", "keys": [[0, 0, 0, 0], [1.8, -0.4, 0.3, 0], [4.0, 0, 0, 0]]},
        ]),
        # Doors swing on their hinge child: open inwards by 95 degrees, close back.
        "anim/doors/DoorOpen.json": clip("DoorOpen", 1.0, "once", [
            {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [0.15, 0, 8, 0], [1.0, 0, 95, 0]]}]),
        "anim/doors/DoorClose.json": clip("DoorClose", 0.9, "once", [
            {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 95, 0], [0.8, 0, 2, 0], [0.9, 0, 0, 0]]}]),
        "anim/doors/DoorLocked.json": clip("DoorLocked", 0.4, "once", [
            {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [0.1, 0, 1.5, 0], [0.2, 0, 0, 0],
                                                               [0.3, 0, 1.0, 0], [0.4, 0, 0, 0]]}]),
    }
    return out


# ---------------------------------------------------------------------------------------------
# The house
# ---------------------------------------------------------------------------------------------


class House:
    def __init__(self, assets):
        self.a = assets

    def box(self, name, center, size, material, layer="Walls", collider=True, rotation=None, tag=None,
            static=True, shadows=True, tile=None, children=None, extra=None):
        """A cube scaled to `size`, rendered with `material` and (optionally) a box collider.
        `tile` names the face size the material tiles for (default: its largest two sides)."""
        sx, sy, sz = size
        if tile is None:
            dims = sorted([sx, sy, sz], reverse=True)
            tile = (dims[0], dims[1])
        comps = [comp("MeshHolder", mesh="primitive:cube"),
                 comp("MeshDrawer", materials=[self.a.material(material, tile)], **({} if shadows else {"castShadows": False}))]
        if collider:
            comps.append(comp("BoxShape"))
        comps += extra or []
        return obj(name, position=center, rotation=rotation, scale=[sx, sy, sz], components=comps,
                   layer=layer if collider else None, static=static, tag=tag, children=children)

    def shape(self, name, mesh, center, scale, material, rotation=None, collider=None, layer=None, shadows=True,
              extra=None, children=None, static=True):
        comps = [comp("MeshHolder", mesh="primitive:" + mesh),
                 comp("MeshDrawer", materials=[self.a.material(material)], **({} if shadows else {"castShadows": False}))]
        if collider:
            comps.append(collider)
        comps += extra or []
        return obj(name, position=center, rotation=rotation, scale=scale, components=comps, layer=layer,
                   static=static, children=children)

    # -- shell ------------------------------------------------------------------------------

    def wall(self, name, axis, c, a0, a1, doors):
        """Wall segments between the doorways, with a lintel over each doorway."""
        parts, cuts = [], []
        for d in sorted(doors):
            cuts.append((d - DOOR_W / 2, d + DOOR_W / 2))
        start, i = a0, 0
        pieces = []
        for lo, hi in cuts:
            pieces.append((start, lo, 0.0, WALL_H))
            pieces.append((lo, hi, DOOR_H, WALL_H))
            start = hi
        pieces.append((start, a1, 0.0, WALL_H))
        for lo, hi, y0, y1 in pieces:
            if hi - lo < 1e-6:
                continue
            length, height = hi - lo, y1 - y0
            mid = (lo + hi) / 2
            kind = "Lintel" if y0 > 0 else "Segment"
            i += 1
            if axis == "x":
                center, size = (mid, (y0 + y1) / 2, c), (length, height, WALL_T)
            else:
                center, size = (c, (y0 + y1) / 2, mid), (WALL_T, height, length)
            parts.append(self.box("%s%d" % (kind, i), center, size, "wallpaper", tile=(length, height)))
        return obj(name, static=True, children=parts)

    def shell(self):
        walls = [self.wall(*w) for w in WALLS]
        x0, x1, z0, z1 = HOUSE
        w, d = x1 - x0 + WALL_T, z1 - z0 + WALL_T
        ceiling = self.box("Ceiling", ((x0 + x1) / 2, WALL_H + 0.05, (z0 + z1) / 2), (w, 0.1, d), "plaster",
                           tile=(w, d), shadows=False)
        # Skirting boards darken the joint between walls and floors.
        return obj("Shell", static=True, children=walls + [ceiling])

    def floor(self, room):
        name, x0, x1, z0, z1, tex = room
        w, d = x1 - x0, z1 - z0
        return self.box("Floor", ((x0 + x1) / 2, -0.05, (z0 + z1) / 2), (w, 0.1, d), tex, layer="Default",
                        tile=(w, d), shadows=False)

    def lamp(self, name, pos, color, intensity, rng, bulb="bulb-warm", shade=True, shadows=False):
        """A ceiling bulb under a small shade, lighting its room."""
        children = [self.shape("Bulb", "sphere", (0, 0, 0), 0.12, bulb, shadows=False)]
        if shade:
            children.append(self.shape("Shade", "cylinder", (0, 0.12, 0), [0.34, 0.07, 0.34], "enamel", shadows=False))
            children.append(self.shape("Cord", "cylinder", (0, (WALL_H - pos[1]) / 2 + 0.1, 0),
                                       [0.015, max(0.05, (WALL_H - pos[1]) / 2), 0.015], "figure", shadows=False))
        return obj(name, position=pos, components=[
            comp("Light", lightType="Point", color=color, intensity=intensity, range=rng, shadows=shadows)],
            children=children)

    # -- furniture --------------------------------------------------------------------------

    def table(self, name, center, w, d, h, material="wood", yaw=0, layer="Furniture"):
        top = 0.05
        leg = 0.06
        kids = [self.box("Top", (0, h - top / 2, 0), (w, top, d), material, layer=layer, static=True)]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Leg%d" % (i + 1), (sx * (w / 2 - leg), (h - top) / 2, sz * (d / 2 - leg)),
                                 (leg, h - top, leg), material, layer=layer))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def chair(self, name, center, yaw, material="wood"):
        seat = 0.45
        kids = [self.box("Seat", (0, seat, 0), (0.42, 0.05, 0.42), material, layer="Furniture"),
                self.box("Back", (0, seat + 0.28, -0.19), (0.42, 0.5, 0.04), material, layer="Furniture")]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Leg%d" % (i + 1), (sx * 0.18, seat / 2, sz * 0.18), (0.04, seat, 0.04), material,
                                 layer="Furniture", collider=False))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def cabinet(self, name, center, size, material="darkwood", yaw=0, top=None):
        w, h, d = size
        kids = [self.box("Body", (0, h / 2, 0), (w, h, d), material, layer="Furniture")]
        if top:
            kids.append(self.box("Top", (0, h + 0.02, 0), (w + 0.04, 0.04, d + 0.04), top, layer="Furniture"))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def bed(self, name, center, yaw, w=1.6, l=2.0, sheets="sheets"):
        """A low double bed: no room to hide under it."""
        kids = [self.box("Frame", (0, 0.2, 0), (w, 0.3, l), "darkwood", layer="Furniture"),
                self.box("Mattress", (0, 0.45, 0.05), (w - 0.08, 0.2, l - 0.15), sheets, layer="Furniture"),
                self.box("Headboard", (0, 0.6, -l / 2 + 0.03), (w, 1.0, 0.06), "darkwood", layer="Furniture"),
                self.box("Pillow", (0, 0.6, -l / 2 + 0.3), (w - 0.3, 0.1, 0.35), "pale", layer="Furniture",
                         collider=False),
                self.box("Blanket", (0, 0.56, 0.25), (w - 0.04, 0.04, l - 0.7), "redfabric", collider=False)]
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def loft_bed(self):
        """The hiding place: a raised bed on four posts, open underneath."""
        L = LOFT
        w, d = L["x1"] - L["x0"], L["z1"] - L["z0"]
        cx, cz = (L["x0"] + L["x1"]) / 2, (L["z0"] + L["z1"]) / 2
        under, deck = L["under"], L["deck"]
        post = 0.08
        top = under + deck
        kids = [self.box("Deck", (0, under + deck / 2, 0), (w, deck, d), "wood", layer="Furniture"),
                self.box("Mattress", (0, top + 0.09, 0), (w - 0.1, 0.18, d - 0.1), "sheets", layer="Furniture"),
                self.box("Pillow", (-w / 2 + 0.35, top + 0.22, 0), (0.4, 0.08, d - 0.35), "pale", collider=False),
                self.box("RailFront", (0.25, top + 0.33, d / 2 - 0.03), (w - 0.7, 0.06, 0.04), "wood", layer="Furniture"),
                self.box("RailBack", (0, top + 0.33, -d / 2 + 0.03), (w, 0.06, 0.04), "wood", layer="Furniture"),
                self.box("Blanket", (0.2, top + 0.19, 0), (w - 0.6, 0.03, d - 0.05), "toy", collider=False)]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Post%d" % (i + 1), (sx * (w / 2 - post / 2), (top + 0.4) / 2, sz * (d / 2 - post / 2)),
                                 (post, top + 0.4, post), "wood", layer="Furniture"))
        # A ladder at the west end.
        for i in range(4):
            kids.append(self.box("Rung%d" % (i + 1), (-w / 2 - 0.05, 0.3 + i * 0.3, d / 2 - 0.3), (0.04, 0.04, 0.4),
                                 "wood", layer="Furniture"))
        # Boxes and a rug under it show where to crawl.
        kids.append(self.box("Rug", (0, 0.005, 0.1), (w - 0.4, 0.01, d + 0.3), "redfabric", collider=False))
        return obj("LoftBed", position=(cx, 0, cz), static=True, children=kids)

    def sofa(self, name, center, yaw):
        kids = [self.box("Base", (0, 0.22, 0), (2.0, 0.44, 0.85), "redfabric", layer="Furniture"),
                self.box("Back", (0, 0.6, -0.35), (2.0, 0.45, 0.18), "redfabric", layer="Furniture"),
                self.box("ArmLeft", (-0.95, 0.55, 0), (0.12, 0.25, 0.85), "redfabric", layer="Furniture"),
                self.box("ArmRight", (0.95, 0.55, 0), (0.12, 0.25, 0.85), "redfabric", layer="Furniture")]
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def figure(self, name, pos, height, yaw, extra, active=None, layer="Enemy", tag=None):
        """A placeholder figure: a body and a head, with a capsule collider on the object itself."""
        r = height * 0.16
        kids = [self.shape("Body", "capsule", (0, height * 0.42, 0), [r * 2, height * 0.42, r * 2], "figure",
                           static=False),
                self.shape("Head", "sphere", (0, height * 0.9, 0), height * 0.14, "pale", static=False)]
        comps = [comp("CapsuleShape", center=[0, height / 2, 0], radius=r, height=height)] + extra
        return obj(name, position=pos, rotation=(0, yaw, 0), components=comps, children=kids, active=active,
                   layer=layer, tag=tag)

    def window(self, name, pos, yaw):
        """A night window on a wall: a faintly glowing pane behind a cross of bars."""
        kids = [self.box("Pane", (0, 0, 0), (1.0, 1.1, 0.01), "window-night", collider=False, shadows=False),
                self.box("Sill", (0, -0.6, 0.04), (1.15, 0.06, 0.1), "darkwood", collider=False),
                self.box("BarV", (0, 0, 0.02), (0.05, 1.1, 0.03), "darkwood", collider=False),
                self.box("BarH", (0, 0.1, 0.02), (1.0, 0.05, 0.03), "darkwood", collider=False),
                self.box("FrameTop", (0, 0.57, 0.02), (1.1, 0.06, 0.04), "darkwood", collider=False)]
        return obj(name, position=pos, rotation=(0, yaw, 0), static=True, children=kids)

    # -- rooms ------------------------------------------------------------------------------

    def hall(self, room):
        kids = [self.floor(room),
                self.box("Runner", (0, 0.005, -1.0), (1.0, 0.01, 8.0), "carpet", collider=False, tile=(1.0, 8.0)),
                self.cabinet("Console", (-0.98, 0, -4.2), (0.35, 0.8, 1.0), top="wood"),
                self.shape("Vase", "cylinder", (-0.98, 0.95, -4.4), [0.12, 0.12, 0.12], "enamel"),
                self.cabinet("ShoeRack", (0.98, 0, 4.6), (0.35, 0.5, 0.9)),
                self.lamp("LampSouth", (0, 2.35, -2.8), [1.0, 0.74, 0.45], 0.95, 4.6),
                self.lamp("LampNorth", (0, 2.35, 3.2), [1.0, 0.7, 0.45], 0.6, 4.0)]
        # The front door at the north end: shut and solid for now.
        kids.append(obj("FrontDoor", position=(0, 0, HOUSE[3] - 0.02), static=True, children=[
            self.box("Leaf", (0, DOOR_H / 2, 0), (DOOR_W, DOOR_H, 0.06), "door", layer="Interactable",
                     tile=(1, 1), tag="ExitDoor"),
            self.shape("Knob", "sphere", (0.38, 1.0, -0.06), 0.07, "metal")]))
        return kids

    def living(self, room):
        kids = [self.floor(room),
                self.sofa("Sofa", (-7.3, 0, -2.8), 90),
                self.table("CoffeeTable", (-5.9, 0, -2.8), 0.6, 1.1, 0.42, material="darkwood"),
                self.cabinet("TvStand", (-2.0, 0, -2.8), (0.45, 0.5, 1.3), yaw=0),
                self.box("Tv", (-2.05, 0.8, -2.8), (0.45, 0.5, 0.65), "screen", layer="Furniture"),
                self.box("TvScreen", (-2.29, 0.8, -2.8), (0.01, 0.4, 0.55), "tv-glow", collider=False, shadows=False),
                obj("TvGlow", position=(-2.7, 0.9, -2.8), components=[
                    comp("Light", lightType="Point", color=[0.45, 0.6, 1.0], intensity=1.1, range=4.5)]),
                self.cabinet("Bookshelf", (-4.5, 0, -5.7), (1.6, 2.0, 0.35), top="darkwood"),
                self.sofa("Armchair", (-4.6, 0, -0.2), 180),
                self.table("MapTable", (-7.5, 0, 0.2), 0.6, 0.6, 0.7),
                self.box("Map", (-7.5, 0.71, 0.2), (0.42, 0.01, 0.3), "paper", layer="Interactable", tag="mapTable",
                         static=False, tile=(1, 1)),
                obj("FloorLamp", position=(-7.4, 0, -5.4), children=[
                    self.shape("Pole", "cylinder", (0, 0.75, 0), [0.04, 0.75, 0.04], "metal",
                               collider=comp("BoxShape", size=[1, 2, 1]), layer="Furniture"),
                    self.shape("LampShade", "cylinder", (0, 1.55, 0), [0.4, 0.15, 0.4], "paper", shadows=False),
                    obj("Light", position=(0, 1.45, 0), components=[
                        comp("Light", lightType="Point", color=[1.0, 0.62, 0.32], intensity=1.2, range=4.0)])])]
        return kids

    def kitchen(self, room):
        kids = [self.floor(room)]
        # Counters along the north wall, a fridge in the corner, the stove between.
        for i, x in enumerate([-7.3, -6.7, -6.1, -4.3, -3.7]):
            kids.append(self.cabinet("Counter%d" % (i + 1), (x, 0, 5.6), (0.6, 0.88, 0.6), material="pale",
                                     top="darkwood"))
        kids += [self.cabinet("Stove", (-5.2, 0, 5.6), (0.9, 0.9, 0.6), material="enamel"),
                 self.box("StoveTop", (-5.2, 0.91, 5.6), (0.85, 0.02, 0.55), "metal", collider=False),
                 self.cabinet("Fridge", (-2.9, 0, 5.5), (0.75, 1.85, 0.7), material="enamel"),
                 self.table("DiningTable", (-4.6, 0, 3.0), 1.6, 0.9, 0.76),
                 self.chair("Chair1", (-5.0, 0, 2.35), 0),
                 self.chair("Chair2", (-4.2, 0, 2.35), 0),
                 self.chair("Chair3", (-5.0, 0, 3.65), 180),
                 self.chair("Chair4", (-3.5, 0, 3.0), -90),
                 self.lamp("Lamp", (-4.6, 2.2, 3.0), [0.75, 0.95, 0.85], 1.0, 5.0, bulb="bulb-cold", shadows=True),
                 # The extra item lies on the counter; shown only with the extra-item setting.
                 self.box("ExtraItem", (-6.1, 0.95, 5.55), (0.3, 0.06, 0.12), "metal", layer="Interactable",
                          static=False, tile=(1, 1))]
        return kids

    def nursery(self, room):
        kids = [self.floor(room), self.loft_bed(),
                self.cabinet("ToyChest", (2.2, 0, -5.4), (0.8, 0.45, 0.5), material="toy"),
                self.cabinet("Wardrobe", (7.6, 0, -2.0), (0.6, 1.9, 1.1), yaw=0),
                self.shape("Ball", "sphere", (3.2, 0.12, -1.2), 0.24, "toy", static=False),
                self.box("Block1", (2.8, 0.06, -0.9), (0.12, 0.12, 0.12), "pale", collider=False),
                self.box("Block2", (2.95, 0.06, -0.75), (0.12, 0.12, 0.12), "toy", collider=False),
                # A night light plugged in beside the bed: just enough to see under it.
                obj("NightLight", position=(3.7, 0.3, -5.8), children=[
                    self.shape("Bulb", "sphere", (0, 0, 0), 0.08, "nightlight", shadows=False)], components=[
                    comp("Light", lightType="Point", color=[0.55, 0.62, 1.0], intensity=1.1, range=3.5)]),
                self.window("Window", (HOUSE[1] - HT - 0.01, 1.5, -3.0), -90),
                # Moonlight falls in through the window onto the bed.
                obj("Moonlight", position=(7.6, 2.3, -3.0), rotation=(37, -138, 0), components=[
                    comp("Light", lightType="Spot", color=[0.5, 0.6, 0.9], intensity=1.4, range=8, spotAngle=60,
                         shadows=True)])]
        return kids

    def bedroom(self, room):
        kids = [self.floor(room),
                self.bed("Bed", (6.9, 0, 3.2), -90),
                self.cabinet("NightstandNorth", (7.6, 0, 4.5), (0.45, 0.55, 0.45)),
                self.cabinet("NightstandSouth", (7.6, 0, 1.9), (0.45, 0.55, 0.45)),
                self.cabinet("Dresser", (3.0, 0, 5.6), (1.4, 0.85, 0.5), top="darkwood"),
                self.cabinet("Wardrobe", (2.0, 0, 0.5), (1.2, 2.0, 0.6)),
                obj("BedsideLamp", position=(7.6, 0.75, 1.9), children=[
                    self.shape("LampShade", "cylinder", (0, 0, 0), [0.22, 0.1, 0.22], "redfabric", shadows=False)],
                    components=[comp("Light", lightType="Point", color=[0.9, 0.3, 0.22], intensity=1.1, range=4.0)])]
        return kids

    # -- the player, the controller, the enemies, the screens -------------------------------

    def player(self):
        cam = "Player/Head/CameraPivot/Camera"
        camera = obj("Camera", components=[
            comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60),
            comp("AudioListener"),
            comp("LookThaelis", Thaelis="Enemies/Thaelis",
                 Layer=["Default", "Walls", "Furniture", "Enemy", "Interactable"],
                 audioSource=cam, objectToActivate="UI/ThaelisStare", fadeSpeed=1),
            comp("AudioSource", clip="sounds/house/apparition.wav", loop=True, playOnEnable=False, volume=0),
        ], children=[
            # The player's own dim light, so the dark rooms are never fully black up close.
            obj("PlayerLight", position=(0.15, -0.1, 0.1), components=[
                comp("Light", lightType="Point", color=[0.85, 0.8, 0.7], intensity=0.55, range=3.2)]),
            obj("DropPoint", position=(0, -0.25, 0.6)),
        ])
        pivot = obj("CameraPivot", components=[
            comp("AnimationPlayer", clips=["anim/player/HeadBobAnim2.json", "anim/player/HeadIdleAnimation.json"],
                 defaultClip="HeadIdleAnimation", playAutomatically=True)], children=[camera])
        head = obj("Head", position=(0, EYE_STAND, 0), children=[pivot])
        return obj("Player", tag="Player", layer="Player", position=PLAYER_START, components=[
            comp("CharacterMover", height=PLAYER_HEIGHT, radius=PLAYER_RADIUS, center=[0, PLAYER_HEIGHT / 2, 0],
                 stepOffset=0.3, slopeLimit=45),
            comp("FirstPersonController", gravity=-9.81, joystick="UI/JoystickArea/Joystick", Layer=["Furniture"],
                 CameraPivot="Player/Head/CameraPivot", minLookAngle=-90, maxLookAngle=90),
            comp("AnimationPlayer", clips=["anim/player/Crouch.json", "anim/player/Stand.json"],
                 playAutomatically=False),
        ], children=[head])

    def hands(self):
        """Where a carried tool shows: rides along with the camera, turning with a small lag."""
        hand = lambda name, pos, scale, mat: self.shape(name, "cube", pos, scale, mat, shadows=False,  # noqa: E731
                                                        static=False)
        kids = [obj("CrowbarHand", active=False, children=[hand("Model", (0.28, -0.3, 0.5), [0.04, 0.04, 0.6], "metal")]),
                obj("MasterKeyHand", active=False, children=[hand("Model", (0.25, -0.25, 0.45), [0.03, 0.1, 0.02], "metal")]),
                obj("ElectricGunHand", active=False, children=[hand("Model", (0.25, -0.27, 0.5), [0.1, 0.12, 0.35], "figure")])]
        return obj("Hands", position=(PLAYER_START[0], EYE_STAND, PLAYER_START[2]), components=[
            comp("FollowTransform", goFollow="Player/Head/CameraPivot/Camera", Player="Player", speed=14)], children=kids)

    def ragdoll(self):
        """The player's limp body, shown at the player's pose on death; its camera takes over the view."""
        torso = obj("Torso", position=(0, 1.0, 0), rotation=(5, 0, 0), layer="Ragdoll", components=[
            comp("PhysicsBody", mass=60, drag=0.2, angularDrag=0.6),
            comp("CapsuleShape", radius=0.25, height=1.7),
            comp("AudioSource", clip="sounds/house/body-fall.wav", playOnEnable=False, spatialBlend=1),
            comp("PlayerFallerSound"),
        ], children=[
            self.shape("Body", "capsule", (0, 0, 0), [0.5, 0.85, 0.5], "figure", static=False),
            obj("Head", position=(0, 0.62, 0.05), children=[
                obj("RagdollCamera", components=[comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60)])]),
        ])
        return obj("PlayerRagdoll", active=False, children=[torso])

    def enemies(self):
        mom = self.figure("Mom", (-6.4, 0, 4.2), 1.85, 120, [comp("EnemyAI")])
        baby = self.figure("Baby", (-6.0, 0, -5.0), 1.1, 45, [comp("EnemyAI")])
        vorna = obj("VornaParent", active=False, children=[
            self.figure("Vorna", (7.0, 0, 5.3), 2.0, -135, [comp("EnemyAIVorna", HearObject="Enemies/VornaHearMark")])])
        # The apparition waits out of sight, outside the house, until she is sent near the player.
        thaelis = self.figure("Thaelis", (11.0, 0, 0.0), 1.75, -90, [
            comp("PhysicsBody", isKinematic=True, useGravity=False)])
        return obj("Enemies", children=[mom, baby, vorna, thaelis, obj("VornaHearMark")])

    def controller(self):
        mobile = ["UI/LookPad", "UI/JoystickArea", "UI/CrouchControls", "UI/InteractButton", "UI/PauseButton"]
        return obj("GameController", components=[
            comp("GameController", postProcess="Environment", ExtraItem="House/Kitchen/ExtraItem",
                 Sensivity="UI/SensMenu/Sensivity", SensMenu="UI/SensMenu", Map="House/Living/Map",
                 Vorna="Enemies/VornaParent", Baby="Enemies/Baby", Mom="Enemies/Mom", EnemyThaelis="Enemies/Thaelis",
                 GameOver="Overlay/GameOver", UI="UI", PlayerRagdoll="PlayerRagdoll", Player="Player",
                 Thaelis="Player/Head/CameraPivot/Camera", BloodScene="Overlay/BloodScene",
                 rayLayer=["Default", "Walls", "Furniture", "Enemy", "Interactable"], Distance=3,
                 Camera="Player/Head/CameraPivot/Camera", OneKeyUsedText="UI/OneKeyUsedText", MobileUI=mobile),
            comp("DropItems", Player="Player", DropSP="Player/Head/CameraPivot/Camera/DropPoint"),
            comp("Inventory", CrowbarHand="Hands/CrowbarHand", MasterKeyHand="Hands/MasterKeyHand",
                 ElectricGunHand="Hands/ElectricGunHand", DropText="UI/DropText"),
        ])

    # -- widgets ----------------------------------------------------------------------------

    @staticmethod
    def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
        r = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor)}
        if pivot is not None:
            r["pivot"] = list(pivot)
        r["anchoredPosition"] = list(pos)
        r["sizeDelta"] = list(size)
        return comp("RectLayout", **r)

    def label(self, name, text, anchor, pos, size, font=28, color=(0.85, 0.82, 0.75, 1), align="Center",
              active=None):
        return obj(name, active=active, components=[
            self.rect(anchor, pos, size), comp("Text", text=text, fontSize=font, alignment=align, color=list(color))])

    def button(self, name, text, anchor, pos, size, click=None, press=None, release=None, image=None,
               color=(0.12, 0.1, 0.1, 0.85), extra=None, children=None, font=26):
        img = comp("Image", color=list(color))
        if image:
            img["texture"] = image
        b = comp("Button")
        if click:
            b["onClick"] = click
        if press:
            b["onPress"] = press
        if release:
            b["onRelease"] = release
        kids = list(children or [])
        if text:
            kids.append(obj("Label", components=[comp("Text", text=text, fontSize=font, alignment="Center",
                                                      color=[0.9, 0.86, 0.78, 1])]))
        return obj(name, components=[self.rect(anchor, pos, size), img, b] + (extra or []), children=kids)

    def ui(self):
        ring, disc = "textures/house/ui-ring.png", "textures/house/ui-disc.png"
        crosshair = obj("Crosshair", components=[self.rect((0.5, 0.5), (0, 0), (6, 6)),
                                                 comp("Image", texture=disc, color=[0.9, 0.88, 0.8, 0.6],
                                                      raycastTarget=False)])
        # Touch controls: the look pad under everything, the stick bottom-left, buttons right.
        look_pad = obj("LookPad", components=[
            self.rect((0.35, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            comp("Image", color=[1, 1, 1, 0.0]),
            comp("SimpleTouchPad", playerTransform="Player", cameraTransform="Player/Head/CameraPivot/Camera")])
        joystick = obj("JoystickArea", components=[self.rect((0, 0), (190, 190), (300, 300))], children=[
            obj("Joystick", components=[
                self.rect((0.5, 0.5), (0, 0), (220, 220)),
                comp("Image", texture=ring, color=[0.85, 0.85, 0.85, 0.55]),
                comp("SimpleJoystick", background="UI/JoystickArea/Joystick",
                     handle="UI/JoystickArea/Joystick/Handle", maxOffset=100, deadZone=0.1)], children=[
                obj("Handle", components=[self.rect((0.5, 0.5), (0, 0), (96, 96)),
                                          comp("Image", texture=disc, color=[0.9, 0.9, 0.9, 0.6])])])])
        crouch_icons = [
            obj("Stand", components=[comp("Text", text="▲", fontSize=40, alignment="Center", color=[0.9, 0.86, 0.78, 1])]),
            obj("Crouch", active=False, components=[comp("Text", text="▼", fontSize=40, alignment="Center",
                                                         color=[0.9, 0.86, 0.78, 1])])]
        crouch = obj("CrouchControls", components=[
            self.rect((1, 0), (-330, 150), (120, 120)),
            comp("CrouchButtons", Stand="UI/CrouchControls/CrouchButtonParent/CrouchButton/Stand",
                 CrouchButton="UI/CrouchControls/CrouchButtonParent/CrouchButton",
                 Crouch="UI/CrouchControls/CrouchButtonParent/CrouchButton/Crouch",
                 CrouchButtonParent="UI/CrouchControls/CrouchButtonParent", Player="Player")], children=[
            obj("CrouchButtonParent", children=[
                self.button("CrouchButton", None, (0.5, 0.5), (0, 0), (120, 120), image=disc,
                            color=(0.25, 0.22, 0.2, 0.6), click=[bind("Player", "C", "FirstPersonController")],
                            children=crouch_icons)])])
        interact = self.button("InteractButton", "E", (1, 0), (-170, 260), (120, 120), image=disc,
                               color=(0.25, 0.22, 0.2, 0.6), click=[bind("GameController", "Interact", "GameController")],
                               font=40)
        pause = self.button("PauseButton", "II", (1, 1), (-70, -60), (80, 80), image=disc, color=(0.25, 0.22, 0.2, 0.6),
                            click=[bind("GameController", "StopMenu", "GameController")], font=30)
        # The trap controls are always there; the traps switch their images on while they hold the player.
        trap = self.button("RemoveTrap", None, (0.5, 0), (0, 200), (130, 130), image=disc, color=(0.6, 0.15, 0.1, 0.7),
                           press=[bind("UI/RemoveTrap", "ODown", "ButtonHoldDetector")],
                           release=[bind("UI/RemoveTrap", "OUp", "ButtonHoldDetector")],
                           extra=[comp("ButtonHoldDetector", targetButton="UI/RemoveTrap", FPS="Player")])
        trap["components"][1]["enabled"] = False
        gauge = obj("BearTrapHealth", components=[
            self.rect((0.5, 0), (0, 110), (300, 18)),
            comp("Image", enabled=False, color=[0.8, 0.15, 0.1, 0.9], fillMethod="Horizontal", fillAmount=0,
                 raycastTarget=False)])
        sens = obj("Sensivity", components=[
            self.rect((0.5, 0.5), (0, 10), (420, 26)),
            comp("Image", color=[0.2, 0.18, 0.17, 1]),
            comp("Slider", minValue=0.5, maxValue=10, value=3.5, fillRect="UI/SensMenu/Sensivity/Fill",
                 handleRect="UI/SensMenu/Sensivity/Handle")], children=[
            obj("Fill", components=[self.rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0.5, 1)),
                                    comp("Image", color=[0.55, 0.12, 0.1, 1], raycastTarget=False)]),
            obj("Handle", components=[self.rect((0.5, 0.5), (0, 0), (18, 38)),
                                      comp("Image", color=[0.9, 0.86, 0.78, 1], raycastTarget=False)])])
        menu = obj("SensMenu", active=False, components=[
            self.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), comp("Image", color=[0, 0, 0, 0.78])], children=[
            self.label("Title", "PAUSED", (0.5, 0.5), (0, 170), (600, 80), font=56, color=(0.75, 0.12, 0.1, 1)),
            self.label("SensLabel", "Look sensitivity", (0.5, 0.5), (0, 60), (600, 40)),
            sens,
            self.button("ResumeButton", "Resume", (0.5, 0.5), (0, -90), (320, 64),
                        click=[bind("GameController", "Resume", "GameController")]),
            self.button("MainMenuButton", "Main menu", (0.5, 0.5), (0, -170), (320, 64),
                        click=[bind("GameController", "MainMenu", "GameController")])])
        return obj("UI", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=0)],
                   children=[
                       look_pad, crosshair,
                       self.label("OneKeyUsedText", "A key was used.", (0.5, 0.5), (0, -120), (700, 50), font=30,
                                  active=False),
                       self.label("DropText", "Space: drop   Shift+Space: throw", (0.5, 0), (0, 60), (700, 40),
                                  font=24, active=False),
                       obj("ThaelisStare", active=False, components=[
                           self.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                           comp("Image", color=[0.3, 0.35, 0.5, 0.12], raycastTarget=False)]),
                       gauge, trap, joystick, crouch, interact, pause, menu])

    def overlay(self):
        return obj("Overlay", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=5)],
                   children=[
                       obj("BloodScene", components=[
                           self.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                           comp("Image", texture="textures/house/blood.png", color=[0.8, 0.05, 0.03, 0],
                                raycastTarget=False)]),
                       obj("GameOver", active=False, components=[
                           self.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                           comp("Image", color=[0, 0, 0, 1])], children=[
                           self.label("Text", "YOU DIED", (0.5, 0.5), (0, 0), (800, 120), font=72,
                                      color=(0.7, 0.08, 0.06, 1))])])

    def scene(self):
        rooms = {"Hall": self.hall, "Living": self.living, "Kitchen": self.kitchen, "Nursery": self.nursery,
                 "Bedroom": self.bedroom}
        house = obj("House", static=True, children=[self.shell()] + [
            obj(r[0], static=True, children=rooms[r[0]](r)) for r in ROOMS])
        env = obj("Environment", components=[
            comp("EnvironmentSettings", fog=True, ambientLight=AMBIENT, **FOG),
            comp("PostEffects", enabled=False, exposure=1.05, contrast=1.15, saturation=0.7,
                 tint=[0.95, 1.0, 0.9], vignette=0.55, grain=0.08, dither=True, ditherLevels=32),
            comp("AudioSource", clip="sounds/house/house-drone.wav", loop=True, volume=0.25, playOnEnable=True)])
        return {
            "// about": "The house: a hall with four rooms off it on one floor, lit by a few weak lamps. "
                        "Written by tools/gen_scenes.py; edit the layout there and run it again.",
            "layers": LAYERS,
            "objects": [env, house, self.player(), self.hands(), self.ragdoll(), self.enemies(), self.controller(),
                        self.ui(), self.overlay()],
        }


# The component whose method, bound to the menu's start button, loads the house:
# (kind, method, fields), or None while no such kind is registered.
MENU_LOADER = ("SceneSwitch", "Load", {"sceneName": "Scene"})


def menu_scene(assets):
    """The stand-in main menu: a title, a start button and a dim room behind it."""
    h = House(assets)
    click = [bind("MenuStart", MENU_LOADER[1], MENU_LOADER[0])] if MENU_LOADER else None
    start = h.button("StartButton", "Start", (0.5, 0.5), (0, -40), (360, 72), click=click)
    loader = [comp(MENU_LOADER[0], **MENU_LOADER[2])] if MENU_LOADER else None
    return {
        "// about": "Stand-in main menu: starts the house. Written by tools/gen_scenes.py.",
        "layers": LAYERS,
        "objects": [
            obj("Environment", components=[comp("EnvironmentSettings", fog=True, fogColor=[0, 0, 0], fogStart=2,
                                                fogEnd=12, ambientLight=[0.05, 0.05, 0.06])]),
            obj("Backdrop", children=[
                h.box("Floor", (0, -0.05, 4), (8, 0.1, 12), "planks", layer="Default", tile=(8, 12)),
                h.box("Wall", (0, 1.4, 6), (8, 2.8, 0.15), "wallpaper", tile=(8, 2.8)),
                h.box("Door", (0.6, 1.05, 5.9), (1.0, 2.1, 0.06), "door", tile=(1, 1)),
                h.lamp("Lamp", (0.6, 2.3, 4.6), [1.0, 0.7, 0.45], 1.2, 4.5)]),
            obj("Camera", position=(0, 1.5, 0), rotation=(-4, 4, 0), components=[
                comp("Camera", isMain=True, fieldOfView=60, nearClip=0.05, farClip=30), comp("AudioListener")]),
            obj("MenuStart", components=loader),
            obj("Canvas", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720])], children=[
                h.label("Title", "ASHGROVE", (0.5, 0.5), (0, 150), (900, 120), font=96, color=(0.72, 0.1, 0.08, 1)),
                start])],
    }


# ---------------------------------------------------------------------------------------------
# Output: readable JSON, one component per line
# ---------------------------------------------------------------------------------------------


KNOWN = set()  # filled only by --known


def drop_unknown(v):
    """Removes components of kinds not in KNOWN and bindings to them (development only)."""
    if isinstance(v, dict):
        out = {}
        for k, x in v.items():
            if k == "components":
                x = [c for c in x if c["kind"] in KNOWN]
            elif k in ("onClick", "onPress", "onRelease"):
                x = [b for b in x if b.get("component", "Component") in KNOWN]
            out[k] = drop_unknown(x)
        return out
    if isinstance(v, list):
        return [drop_unknown(x) for x in v]
    return v


def dump(v):
    return json.dumps(clean(v), ensure_ascii=False, separators=(", ", ": "))


def write_object(o, indent, out):
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    line = dump(head)[:-1]
    comps, kids = o.get("components"), o.get("children")
    whole = dump(o)
    if not kids and len(whole) + indent <= 200:
        out.append(pad + whole)  # small leaves stay on one line
        return
    out.append(pad + line + ",")
    if comps:
        out.append(pad + ' "components": [')
        out.append(",\n".join(pad + "   " + dump(c) for c in comps))
        out.append(pad + " ]" + ("," if kids else ""))
    if kids:
        out.append(pad + ' "children": [')
        for i, k in enumerate(kids):
            write_object(k, indent + 3, out)
            if i + 1 < len(kids):
                out[-1] += ","
        out.append(pad + " ]")
    out.append(pad + "}")


def scene_text(scene):
    if KNOWN:
        scene = drop_unknown(scene)
    out = ["{"]
    keys = [k for k in scene if k != "objects"]
    for k in keys:
        out.append('  %s: %s,' % (json.dumps(k), dump(scene[k])))
    out.append('  "objects": [')
    objs = scene["objects"]
    for i, o in enumerate(objs):
        write_object(o, 4, out)
        if i + 1 < len(objs):
            out[-1] += ","
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def clip_text(c):
    lines = ["{"]
    for k in ("name", "wrap", "length"):
        lines.append("  %s: %s," % (json.dumps(k), dump(c[k])))
    lines.append('  "curves": [')
    lines.append(",\n".join("    " + dump(cv) for cv in c["curves"]))
    lines.append("  ]" + ("," if "events" in c else ""))
    if "events" in c:
        lines.append('  "events": ' + dump(c["events"]))
    lines.append("}")
    return "\n".join(lines) + "\n"


def generate():
    a = Assets()
    a.textures()
    for path, make in SOUNDS.items():
        a.add(path, make())
    for path, c in clips().items():
        a.add(path, clip_text(c))
    a.add("scenes/Scene.json", scene_text(House(a).scene()))
    a.add("scenes/Menu.json", scene_text(menu_scene(a)))
    return a.files


# Folders whose generated files this tool owns: stale files there are removed on a rewrite.
OWNED = ["textures/house", "sounds/house", "anim/player", "anim/doors"]


def png_pixels(data):
    """The decompressed image rows of a PNG (the compressed bytes may differ between zlib versions)."""
    pos, idat, head = 8, b"", b""
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        if tag == b"IHDR":
            head = data[pos + 8:pos + 8 + n]
        elif tag == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    return head, zlib.decompress(idat)


def same(path, old, new):
    if old == new:
        return True
    if path.endswith(".png"):
        try:
            return png_pixels(old) == png_pixels(new)
        except (zlib.error, struct.error):
            return False
    return False


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=ROOT, help="asset root to write under (default: the project's assets/)")
    ap.add_argument("--check", action="store_true", help="compare with the files under --out; write nothing")
    ap.add_argument("--known", metavar="FILE",
                    help="while components are being written: leave out kinds missing from FILE "
                         "(the output of ashgrove --list-components); never for committed files")
    args = ap.parse_args()
    if args.known:
        with open(args.known, encoding="utf-8") as f:
            text = f.read()
        KNOWN.update(k["kind"] for k in json.loads(text[text.index("["):]))
    files = generate()
    if args.check:
        bad = []
        for path, data in sorted(files.items()):
            full = os.path.join(args.out, path)
            try:
                with open(full, "rb") as f:
                    if not same(path, f.read(), data):
                        bad.append(path + " differs")
            except OSError:
                bad.append(path + " is missing")
        for folder in OWNED:
            base = os.path.join(args.out, folder)
            for dirpath, _, names in os.walk(base):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), args.out).replace(os.sep, "/")
                    if rel not in files:
                        bad.append(rel + " is not generated any more")
        for b in bad:
            print("gen_scenes: " + b, file=sys.stderr)
        return 1 if bad else 0
    for folder in OWNED:
        base = os.path.join(args.out, folder)
        for dirpath, _, names in os.walk(base):
            for n in names:
                rel = os.path.relpath(os.path.join(dirpath, n), args.out).replace(os.sep, "/")
                if rel not in files:
                    os.remove(os.path.join(dirpath, n))
    for path, data in sorted(files.items()):
        full = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        try:
            with open(full, "rb") as f:
                if same(path, f.read(), data):
                    continue  # leave an equal picture alone, whatever zlib compressed it to
        except OSError:
            pass
        with open(full, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
