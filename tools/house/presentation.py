"""Level setup and presentation: the item spawner, nightmare objects, the chase music, culling
and the small scene behaviours. The placement/presentation developer owns this file.

The scene writer calls:
  room_objects(h, room)  objects inside a room (`House/<room>/...`), after its furniture
  objects(h)             top-level objects of the scene (`Spawner`, `Music`, ...)

What lives here:
  Spawner            SmartObjectSpawner over the house's spawn sites (its own `Spawner/Points`
                     while the layout has none), the eight books
                     (`Spawner/Books/Book1..8`) and the door keys (`Spawner/Keys/Key1..`), each
                     outlined (OutlineHighlight + OutlineFade)
  Music              FadeMusics: the calm track (`Music/Calm/HouseMusic`, its own nightmare
                     version through ChangeMusicNightmare) and the chase track (`Music/ChaseMusic`)
  Nightmare          a MaterialTextureChanger per textured house material, the switches of the
                     nightmare-only props (`House/<room>/NightmareProps`)
  Enhancements       GraphicEnchancements and the extra lights it switches
  RingCanvas         the aiming ring in both input modes (ShowHideRing)
  props              pushed props (AddForce, AddForceToObject), the portraits (RandomizedOP),
                     wet floors (NightmareModeEffect)
"""
import math

from . import furnish, items, layout, scares, sounds, visibility
from .common import comp, obj
from .layout import AMBIENT, PLAYER_START, ROOMS
from .materials import MATERIALS
from .textures import TEXTURES
from texgen import hash01, noise, png_bytes

try:  # the house's named points, once the layout has them
    from . import points as P
except ImportError:
    P = None
SITES = P is not None and hasattr(P, "sites")


def level_y(room):
    """Height of a room's floor."""
    return layout.LEVELS[room["level"]] if "level" in room and hasattr(layout, "LEVELS") else 0.0


def to_world(room, p):
    """A furniture position of the layout in world space (the three-level layout gives them local
    to the room's south-west floor corner)."""
    if not SITES:
        return tuple(p)
    return (room["bounds"][0] + p[0], level_y(room) + p[1], room["bounds"][2] + p[2])


# -- the placement ---------------------------------------------------------------------------

BOOKS = 8
# The spawner's editor values, chosen with the house (docs/house.md, "Random placement"). The
# house's spawn sites are seven points 0.28 m apart, the sites 6.6 m apart: a radius under the
# points' spacing makes each placement use up exactly its own site (itself and its six
# next-nearest), so all 21 sites can take an item and items never share a site.
SPAWNER_SITES = dict(neighborRadius=0.25, positionOffsetRange=0.15, keyLockedChance=0.5, bookLockedWeightBonus=1.3,
                     minKeyDistance=4.0)
# The stand-in sites below follow the same plan: seven points within 0.28 m, sites 1.5 m apart.
SPAWNER_STANDIN = dict(SPAWNER_SITES)
SITE_GRID = 1.5        # spacing of the stand-in sites
SITE_RING = 0.28       # six points around each site's centre, as the house's own sites
WALL_MARGIN = 0.6      # stand-in sites keep this far from the walls
FURNITURE_MARGIN = 0.6

# Rooms left without sites: the living room, reached only through the items' locked doors, holds
# the map and the master key and nothing placed at random (and its doorway from the hall is
# crowded by the TV stand: 0.45 m to the wall, the player needs 0.6).
SEALED_ROOMS = {"Living"}


def locked_doors():
    """The doorways that start locked ("doorLocked"): the layout's, else the items' doors."""
    doors = getattr(layout, "DOORS", None)
    if doors is not None:
        return [d for d in doors if (d.get("tag") if isinstance(d, dict) else d[-1]) == "doorLocked"]
    return [d for d in getattr(items, "DOORS", []) if "doorLocked" in d]


def room_at(x, z):
    for r in ROOMS:
        x0, x1, z0, z1 = r["bounds"]
        if x0 <= x <= x1 and z0 <= z <= z1:
            return r["name"]
    return None


def locked_rooms():
    """The rooms the player can reach from the start only through a locked door."""
    if hasattr(layout, "LOCKED_ROOMS"):
        return set(layout.LOCKED_ROOMS)
    locked = {(d[2], round(d[3], 3), round(d[4], 3)) for d in locked_doors()}
    links = []
    for _, axis, c, _, _, doorways in getattr(layout, "WALLS", []):
        for d in doorways:
            sides = [(d, c - 0.8), (d, c + 0.8)] if axis == "x" else [(c - 0.8, d), (c + 0.8, d)]
            ra, rb = (room_at(x, z) for x, z in sides)
            if ra and rb and (axis, round(c, 3), round(d, 3)) not in locked:
                links.append((ra, rb))
    seen = {room_at(PLAYER_START[0], PLAYER_START[2])}
    grown = True
    while grown:
        grown = False
        for ra, rb in links:
            if (ra in seen) != (rb in seen):
                seen |= {ra, rb}
                grown = True
    return {r["name"] for r in ROOMS} - seen


def key_count():
    """One key per locked door, and one more per spawn site behind a locked door: a key may lie
    there, and then the keys outside still open every locked door, in whatever order the player
    spends them."""
    n = len(locked_doors())
    if SITES:
        return n + len([1 for _, _, tag, _ in P.sites() if tag == "locked"]) // layout.SITE_POINTS
    return n + len([1 for _, _, tag in spawn_points() if tag == "locked"]) // 7


def footprints(room):
    """(x0, x1, z0, z1, top) of the furniture a room entry lists, where its size is known."""
    out = []
    for builder, name, a in room["furniture"]:
        c = a.get("center") or a.get("pos")
        if a.get("collider") is False:
            continue  # a rug or a glow: walked over
        if builder in ("box", "cabinet") and "size" in a:
            sx, sy, sz = a["size"]
            if a.get("yaw", 0) in (90, -90, 270):
                sx, sz = sz, sx
            top = (c[1] if builder == "box" else 0) + (sy / 2 if builder == "box" else sy)
            out.append((c[0] - sx / 2, c[0] + sx / 2, c[2] - sz / 2, c[2] + sz / 2, top, builder == "cabinet"))
        elif builder == "table":
            out.append((c[0] - a["w"] / 2, c[0] + a["w"] / 2, c[2] - a["d"] / 2, c[2] + a["d"] / 2, a["h"], True))
        elif builder in ("bed", "sofa"):
            r = 1.1 if builder == "bed" else 0.9
            out.append((c[0] - r, c[0] + r, c[2] - r, c[2] + r, None, False))
        elif builder in ("chair", "floor_lamp"):
            out.append((c[0] - 0.3, c[0] + 0.3, c[2] - 0.3, c[2] + 0.3, None, False))
        elif builder == "loft_bed":
            s = a["bed"]
            out.append((s["x0"], s["x1"], s["z0"], s["z1"], None, False))
    return out


def spawn_points():
    """(name, position, tag) of the stand-in spawn points, while the layout has no sites of its
    own: sites of seven points on a grid over each room's free floor, one site in a room behind
    a locked door (its points tagged "locked")."""
    out = []
    behind = locked_rooms()
    for room in ROOMS:
        if room["name"] in SEALED_ROOMS:
            continue
        x0, x1, z0, z1 = room["bounds"]
        feet = footprints(room)
        nx = max(1, int((x1 - x0 - 2 * WALL_MARGIN) // SITE_GRID) + 1)
        nz = max(1, int((z1 - z0 - 2 * WALL_MARGIN) // SITE_GRID) + 1)
        ox = (x1 - x0 - (nx - 1) * SITE_GRID) / 2
        oz = (z1 - z0 - (nz - 1) * SITE_GRID) / 2
        cells = []
        for i in range(nx):
            for j in range(nz):
                x, z = x0 + ox + i * SITE_GRID, z0 + oz + j * SITE_GRID
                if any(f[0] - FURNITURE_MARGIN < x < f[1] + FURNITURE_MARGIN and
                       f[2] - FURNITURE_MARGIN < z < f[3] + FURNITURE_MARGIN for f in feet):
                    continue
                if abs(x - PLAYER_START[0]) < 1.5 and abs(z - PLAYER_START[2]) < 1.5:
                    continue  # nothing at the player's feet
                cells.append((x, z))
        tag = None
        if room["name"] in behind:
            tag = "locked"
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            cells = sorted(cells, key=lambda c: (c[0] - cx) ** 2 + (c[1] - cz) ** 2)[:1]
        for k, (x, z) in enumerate(cells):
            for p in range(7):
                a = (p - 1) * math.pi / 3
                px, pz = (x, z) if p == 0 else (x + SITE_RING * math.cos(a), z + SITE_RING * math.sin(a))
                out.append(("%sSite%d_%d" % (room["name"], k + 1, p + 1), (px, 0.02, pz), tag))
    return out


def book(h, i):
    cover = "redfabric" if i % 2 else "sheets"
    return obj("Book%d" % i, tag="book", layer="Interactable", position=(0, -20, 0), components=[
        comp("BoxShape", size=[0.2, 0.1, 0.26], center=[0, 0.04, 0]),
        comp("OutlineHighlight", outlineColor=[0.95, 0.8, 0.45, 1], width=2),
        comp("OutlineFade")], children=[
        h.box("Cover", (0, 0.025, 0), (0.17, 0.045, 0.23), cover, collider=False, static=False, tile=(1, 1)),
        h.box("Pages", (0.006, 0.025, 0), (0.165, 0.036, 0.215), "paper", collider=False, static=False,
              tile=(1, 1), shadows=False)])


def key(h, i):
    return obj("Key%d" % i, tag="doorKey", layer="Interactable", position=(0, -20, 0), components=[
        comp("BoxShape", size=[0.22, 0.1, 0.1], center=[0, 0.03, 0]),
        comp("OutlineHighlight", outlineColor=[0.7, 0.85, 1.0, 1], width=2),
        comp("OutlineFade")], children=[
        h.box("Shaft", (0.02, 0.012, 0), (0.11, 0.012, 0.018), "metal", collider=False, static=False, tile=(1, 1)),
        h.shape("Bow", "cylinder", (-0.055, 0.012, 0), [0.05, 0.006, 0.05], "metal", static=False),
        h.box("Bit", (0.065, 0.012, 0.015), (0.02, 0.012, 0.02), "metal", collider=False, static=False,
              tile=(1, 1))])


def spawner(h):
    books = [book(h, i + 1) for i in range(BOOKS)]
    keys = [key(h, i + 1) for i in range(key_count())]
    if SITES:
        fields = dict(SPAWNER_SITES)
        fields["spawnPoints"] = P.spawn_point_paths()
        points = []
    else:
        pts = spawn_points()
        points = [obj(name, position=pos, tag=tag) for name, pos, tag in pts]
        fields = dict(SPAWNER_STANDIN)
        fields["spawnPoints"] = ["Spawner/Points/" + p[0] for p in pts]
    fields["bookObjects"] = ["Spawner/Books/" + b["name"] for b in books]
    fields["keyObjects"] = ["Spawner/Keys/" + k["name"] for k in keys]
    return obj("Spawner", components=[comp("SmartObjectSpawner", **fields)], children=(
        [obj("Points", children=points)] if points else []) + [obj("Books", children=books), obj("Keys", children=keys)])


# -- nightmare textures ----------------------------------------------------------------------

NIGHTMARE_DIR = "textures/house/nightmare/"
# House textures that get a nightmare version (same names under nightmare/).
SCRAWL_MATERIAL = "textures/house/mat/nightmare-scrawl.mat.json"
NIGHTMARE_TEXTURES = ["wallpaper", "plaster", "planks", "tiles", "carpet", "wood", "fabric", "door"]


def nightmare_pixel(fn, w, hgt, seed):
    """The same surface rotted: colour drained to dried blood, mould blotches, drips from the top."""
    def px(x, y):
        r, g, b = fn(x, y)[:3]
        lum = 0.3 * r + 0.59 * g + 0.11 * b
        c = [lum * 1.05 + 0.03, lum * 0.42, lum * 0.38]
        mould = noise(x, y, 8, seed + 5, w)
        if mould > 0.62:
            k = 1 - (mould - 0.62) * 1.6
            c = [c[0] * k, c[1] * (k + 0.1), c[2] * k]
        # Drips: a few columns run down from their own heights, each to its own length. A drip
        # runs on past the bottom edge into the top of the next repeat, so a wall two repeats high
        # shows no row where every drip starts at once.
        col = x // 2
        if hash01(col, 0, seed) > 0.82:
            length = (0.2 + 0.6 * hash01(col, 1, seed)) * hgt
            run = (y - int(hgt * hash01(col, 2, seed))) % hgt
            if run < length:
                head = min(1.0, (run + 1) / 3.0)  # a drop swells in, it does not start as a cut
                fade = (1 - run / length) * head
                c = [c[0] * (1 - 0.6 * fade) + 0.38 * fade, c[1] * (1 - fade), c[2] * (1 - fade)]
        grain = 0.9 + 0.1 * hash01(x, y, seed + 9)
        return tuple(max(0.0, min(1.0, v * grain)) for v in c)
    return px


def tiled_textures():
    """(name, width, height, pixel) of every texture a material repeats across a face, and of its
    nightmare twin: the generator refuses any of them that shows a seam."""
    tiled = {m[0] for m in MATERIALS.values() if m[0] and m[2]}
    out = []
    for i, name in enumerate(NIGHTMARE_TEXTURES):
        w, hgt, fn, _, _ = TEXTURES[name]
        if name in tiled:
            out.append((name, w, hgt, fn))
            out.append(("nightmare/" + name, w, hgt, nightmare_pixel(fn, w, hgt, 31 + i)))
    out += [(name, TEXTURES[name][0], TEXTURES[name][1], TEXTURES[name][2])
            for name in sorted(tiled - set(NIGHTMARE_TEXTURES))]
    return out


def scrawl_pixel(x, y):
    """Blood scrawl on a wall: ragged strokes, transparent elsewhere (128 x 64)."""
    a = 0.0
    for k, row in enumerate((16, 34, 50)):
        wave = row + 5 * math.sin(x * 0.21 + k * 2.0) + 3 * math.sin(x * 0.57 + k)
        gap = hash01(x // 9, k, 77) > 0.78
        if abs(y - wave) < 2.2 and not gap and 6 < x < 122:
            a = max(a, 0.9)
    if hash01(x // 2, 5, 78) > 0.93 and y > 18 and y < 18 + 40 * hash01(x // 2, 6, 78):
        a = max(a, 0.7)
    return (0.33 + 0.1 * hash01(x, y, 79), 0.01, 0.01, a)


def nightmare_textures(h):
    for i, name in enumerate(NIGHTMARE_TEXTURES):
        w, hgt, fn, alpha, settings = TEXTURES[name]
        h.a.add(NIGHTMARE_DIR + name + ".png", png_bytes(w, hgt, nightmare_pixel(fn, w, hgt, 31 + i)))
        h.a.add(NIGHTMARE_DIR + name + ".png.json", _settings(settings))
    h.a.add(NIGHTMARE_DIR + "scrawl.png", png_bytes(128, 64, scrawl_pixel, True))
    h.a.add(NIGHTMARE_DIR + "scrawl.png.json", _settings({"nearest": True, "mipmaps": False}))
    h.a.add(SCRAWL_MATERIAL, _settings({"blend": "Cutout", "doubleSided": True,
                                        "textures": {"_MainTex": NIGHTMARE_DIR + "scrawl.png"},
                                        "floats": {"_Cutoff": 0.4, "_Glossiness": 0.6}}))


def _settings(s):
    import json
    return json.dumps(s) + "\n"


def texture_changers(h):
    """One MaterialTextureChanger per generated material whose main texture has a nightmare twin."""
    import json
    out = []
    for path in sorted(h.a.files):
        if not (path.startswith("textures/house/mat/") and path.endswith(".mat.json")):
            continue
        tex = json.loads(h.a.files[path]).get("textures", {}).get("_MainTex")
        name = tex[len("textures/house/"):-len(".png")] if tex else None
        if name not in NIGHTMARE_TEXTURES:
            continue
        mat = path[len("textures/house/mat/"):-len(".mat.json")]
        out.append(obj(mat, components=[comp("MaterialTextureChanger", targetMaterial=path, normalTexture=tex,
                                             nightmareTexture=NIGHTMARE_DIR + name + ".png")]))
    return out


# -- props in the rooms ----------------------------------------------------------------------

def nightmare_props(h, room):
    """A blood scrawl high on the south wall (above any doorway); in the hall a red candle."""
    x0, x1, z0, z1 = room["bounds"]
    y = level_y(room)
    kids = [obj("Scrawl", position=((x0 + x1) / 2, y + 2.45, z0 + layout.WALL_T / 2 + 0.01), scale=[1.6, 0.6, 1],
                static=True, components=[comp("MeshHolder", mesh="primitive:quad"),
                                         comp("MeshDrawer", materials=[SCRAWL_MATERIAL], castShadows=False)])]
    if room["name"] == "Hall":
        cx, cz = (x0 + x1) / 2, z0 + 1.5
        kids.append(h.light("RedCandle", (cx, y + 0.4, cz), [1.0, 0.2, 0.1], 1.3, 3.5))
        kids.append(h.shape("Candle", "cylinder", (cx, y + 0.1, cz), [0.06, 0.1, 0.06], "bulb-red", static=True))
    return obj("NightmareProps", active=False, children=kids)


def wet_floor(h, room):
    """A puddle of the room's own floor material: its NightmareModeEffect wets the whole floor."""
    x0, x1, z0, z1 = room["bounds"]
    mat = room["floor"]
    gloss = MATERIALS[mat][3]
    w, d = x1 - x0, z1 - z0
    # The same tiling as the floor, so the puddle shares the floor's material file.
    return h.box("Puddle", ((x0 + x1) / 2, level_y(room) + 0.001, (z0 + z1) / 2), (0.9, 0.002, 0.7), mat,
                 collider=False, shadows=False, tile=(w, d),
                 extra=[comp("NightmareModeEffect", Smootness=gloss, SmootnessNM=max(gloss, 0.85))])


def first_table(room):
    for builder, name, a in room["furniture"]:
        if builder == "table":
            return to_world(room, a["center"]), a["h"]
    return None


def pushed_props(h, room):
    x0, x1, z0, z1 = room["bounds"]
    y = level_y(room)
    if room["name"] == "Kitchen":
        # Knocked over as the run starts: a bucket shoved one way or the other, two cans nudged
        # on the table. Their boxes are as tall as they are drawn (a unit box on the cylinder's
        # scale was half its height, so each sank into what it stood on).
        out = [furnish.redraw_scaled(h.shape("Bucket", "cylinder", (x1 - 1.15, y + 0.2, z0 + 0.7), [0.3, 0.2, 0.3], "metal",
                                             static=False, collider=comp("BoxShape", size=[1, 2, 1]), layer="Furniture",
                                             extra=[comp("PhysicsBody", mass=25), comp("AddForce")]), "bucket")]
        table = first_table(room)
        if table:
            (tx, ty, tz), th = table
            for i, (dx, dz, yaw) in enumerate(((0.0, -0.1, 0), (0.3, 0.1, 70))):
                out.append(furnish.redraw_scaled(h.shape(
                    "Can%d" % (i + 1), "cylinder", (tx + dx, ty + th + 0.08, tz + dz), [0.07, 0.06, 0.07], "enamel",
                    static=False, rotation=(0, yaw, 0), collider=comp("BoxShape", size=[1, 2, 1]), layer="Furniture",
                    extra=[comp("PhysicsBody", mass=0.35), comp("AddForceToObject")]), "can"))
        return out
    if room["name"] == "Living":
        # One of two extra portraits hangs beside the first (RandomizedOP never draws the first),
        # on the north wall either side of the doorway to the dining room, never in it.
        z = z1 - layout.WALL_T / 2 - 0.03
        frames = [furnish.placed(model, (x0 + dx, y + 1.6, z), 180, name="Portrait%d" % i)
                  for i, (dx, model) in enumerate(((1.0, "portrait-a"), (1.9, "portrait-b"), (4.3, "portrait-c")))]
        for f in frames[1:]:
            f["active"] = False
        return [obj("Portraits", components=[comp("RandomizedOP", Ops=["House/Living/Portraits/" + f["name"]
                                                                      for f in frames], Startf=1)],
                    children=frames)]
    return []


def room_objects(h, room):
    entry = next(r for r in ROOMS if r["name"] == room)
    return [nightmare_props(h, entry), wet_floor(h, entry)] + pushed_props(h, entry)


# -- music -----------------------------------------------------------------------------------

MUSIC = {
    "sounds/house/music-calm.wav": lambda: sounds.wav_bytes(calm_track(), 11025),
    "sounds/house/music-calm-nightmare.wav": lambda: sounds.wav_bytes(calm_track(nightmare=True), 11025),
    "sounds/house/music-chase.wav": lambda: sounds.wav_bytes(chase_track(), 11025),
}


def calm_track(rate=11025, seconds=6.0, nightmare=False):
    """A slow dark drone: a low minor cluster that breathes once per loop. Every partial has a
    whole number of cycles in the loop, so it joins without a click. Its root sits a minor third
    over the house's own 55 Hz air drone (a semitone over it in nightmare mode, which grates)."""
    n = int(rate * seconds)
    base = 58.3 if nightmare else 65.4
    ratios = [(1.0, 0.42), (1.2, 0.16), (1.5, 0.2), (2.0, 0.1), (2.4, 0.05)]
    if nightmare:
        ratios += [(1.414, 0.12), (2.83, 0.05)]  # the tritone and its octave
    parts = [(round(base * r * seconds) / seconds, a, round(0.5 * seconds * (1 + i % 3)) / seconds)
             for i, (r, a) in enumerate(ratios)]
    rnd, lp, out = sounds.Lcg(21 if nightmare else 17), 0.0, []
    for i in range(n):
        t = i / rate
        s = sum(a * math.sin(2 * math.pi * f * t) * (0.7 + 0.3 * math.sin(2 * math.pi * m * t))
                for f, a, m in parts)
        breath = 0.6 + 0.4 * math.sin(2 * math.pi * t / seconds - math.pi / 2) ** 2
        lp += (rnd.next() - lp) * (0.03 if not nightmare else 0.09)
        out.append(0.5 * s * breath + (0.08 if not nightmare else 0.18) * lp)
    fade = int(rate * 0.05)
    for i in range(fade):  # the noise seam
        k = i / fade
        out[i] = out[i] * k + out[n - fade + i] * (1 - k)
    return out


def chase_track(rate=11025, bpm=132, beats=8):
    """A pulsing chase loop: a heartbeat kick on every beat, a tense tremolo fifth above it and a
    scraping noise swell into each bar."""
    beat = 60.0 / bpm
    n = int(round(rate * beat * beats))
    seconds = n / rate
    rnd, hp, prev, out = sounds.Lcg(29), 0.0, 0.0, []
    tones = [(round(f * seconds) / seconds, a) for f, a in ((82.4, 0.22), (123.5, 0.16), (174.6, 0.08))]
    trem = round(8 * seconds) / seconds
    for i in range(n):
        t = i / rate
        tb = t % beat
        kick = math.sin(2 * math.pi * (60 - 25 * tb / beat) * tb) * math.exp(-tb * 14) * 0.9
        second = (t - beat * 0.28) % beat
        kick += math.sin(2 * math.pi * 52 * second) * math.exp(-second * 18) * 0.5 if t >= beat * 0.28 else 0.0
        pad = sum(a * math.sin(2 * math.pi * f * t) for f, a in tones) * (0.55 + 0.45 * math.sin(2 * math.pi * trem * t))
        x = rnd.next()
        hp = 0.9 * (hp + x - prev)
        prev = x
        bar = (t % (beat * 4)) / (beat * 4)
        out.append(0.75 * kick + 0.55 * pad + 0.12 * hp * bar * bar)
    return out


def music(h):
    for path, make in MUSIC.items():
        h.a.add(path, make())
    calm = obj("HouseMusic", components=[
        comp("AudioSource", clip="sounds/house/music-calm.wav", loop=True, volume=1, playOnEnable=True, bus="Music"),
        # Follows the mode every frame so nightmare mode has its own calm track.
        comp("ChangeMusicNightmare", Normal="sounds/house/music-calm.wav",
             Nightmare="sounds/house/music-calm-nightmare.wav", Menu=True)])
    chase = obj("ChaseMusic", active=False, components=[
        comp("AudioSource", clip="sounds/house/music-chase.wav", loop=True, volume=0, playOnEnable=True,
             bus="Music")])
    return obj("Music", components=[comp("FadeMusics", huntingMusic="Music/ChaseMusic",
                                         normalMusic="Music/Calm/HouseMusic", normalMusicParent="Music/Calm",
                                         Mom="Enemies/Mom", Baby="Enemies/Baby", Vorna="Enemies/VornaParent")],
               children=[obj("Calm", children=[calm]), chase])


# -- enhancements, ring, hint ----------------------------------------------------------------

def enhanced_lights(h):
    """One dim fill light per room, on only with graphic enhancements (the ambient goes black)."""
    out = []
    for room in ROOMS:
        x0, x1, z0, z1 = room["bounds"]
        color = room.get("light", [0.8, 0.62, 0.48])
        out.append(h.light(room["name"] + "Fill", ((x0 + x1) / 2, level_y(room) + 1.1, (z0 + z1) / 2), list(color),
                           0.4, min(6.0, max(3.0, 0.6 * max(x1 - x0, z1 - z0)))))
    return out


RING_TAGS = ["doorKey", "book", "ExitDoor", "mapTable", "electric", "electricgun", "masterkey", "crowbar",
             "doorRclosed", "doorLocked", "planka"]


def ring_canvas(h):
    ring = "textures/house/ui-ring.png"
    return obj("RingCanvas", components=[
        # Under the interface canvas, so the pause screen covers the aiming ring (nothing here takes presses).
        comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=-1),
        comp("ShowHideRing", Ring="RingCanvas/Ring", MobileRing="RingCanvas/MobileRing", tagsToCheck=RING_TAGS)],
        children=[
            obj("Ring", active=False, components=[h.rect((0.5, 0.5), (0, 0), (34, 34)),
                                                  comp("Image", texture=ring, color=[0.95, 0.85, 0.6, 0.8],
                                                       raycastTarget=False)]),
            obj("MobileRing", active=False, components=[h.rect((0.5, 0.5), (0, 0), (70, 70)),
                                                        comp("Image", texture=ring, color=[0.95, 0.85, 0.6, 0.8],
                                                             raycastTarget=False)])])


def objects(h):
    nightmare_textures(h)
    switches = [obj("Switch" + r["name"], components=[
        comp("ChangeActiveNightmare", Obje="House/%s/NightmareProps" % r["name"])]) for r in ROOMS]
    nightmare = obj("Nightmare", children=[obj("Textures", children=texture_changers(h)),
                                           obj("Switches", children=switches)])
    lights = enhanced_lights(h)
    enhancements = obj("Enhancements", components=[
        comp("GraphicEnchancements", EnchancedObject=["Enhancements/" + l["name"] for l in lights],
             color=list(AMBIENT) + [1])], children=lights)
    return [spawner(h), music(h), nightmare, enhancements, ring_canvas(h)] + visibility.objects(h) + scares.objects(h)
