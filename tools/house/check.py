"""Refuses a layout that the game cannot use, naming the room and the item: doorways narrower
than the player plus a margin, furniture in a doorway or where a door swings, points outside
their room, inside furniture or in rooms the player cannot reach, and too few spawn points for
the books and keys under the placement rules."""
import math
import random

from . import layout as L
from . import points as P


class LayoutError(Exception):
    pass


def rotation(deg):
    """The 3x3 matrix of Euler angles applied roll (z), pitch (x), then yaw (y); +yaw turns +z to +x."""
    px, py, pz = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(px), math.sin(px), math.cos(py), math.sin(py), math.cos(pz), math.sin(pz)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    mul = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]  # noqa: E731
    return mul(ry, mul(rx, rz))


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def solid_box(c):
    """(size, centre) of a solid box collider, else None."""
    if c["kind"] != "BoxShape" or c.get("isTrigger"):
        return None
    return c.get("size", [1, 1, 1]), c.get("center", [0, 0, 0])


# Local bounds (size, centre) of the engine's primitive meshes.
PRIMITIVE_BOUNDS = {"cube": ([1, 1, 1], [0, 0, 0]), "sphere": ([1, 1, 1], [0, 0, 0]),
                    "capsule": ([1, 2, 1], [0, 0, 0]), "cylinder": ([1, 2, 1], [0, 0, 0]),
                    "quad": ([1, 1, 0], [0, 0, 0]), "plane": ([10, 0, 10], [0, 0, 0])}


def drawn_box(c):
    """(size, centre) of a drawn mesh (a primitive, or a model that states its bounds), else None."""
    if c["kind"] != "MeshHolder":
        return None
    mesh = c.get("mesh", "")
    if mesh.startswith("primitive:"):
        return PRIMITIVE_BOUNDS.get(mesh[len("primitive:"):])
    return MODEL_BOUNDS.get(mesh)


# Bounds of the models the house draws, by mesh path (filled in by whoever writes model objects).
MODEL_BOUNDS = {}


def colliders(o, parent=None, path="", pick=solid_box):
    """World boxes (min, max, path, layer) of every BoxShape under the object `o` (with `pick`
    = drawn_box: of every drawn mesh)."""
    pos, rot, scale = parent or ([0, 0, 0], rotation((0, 0, 0)), [1, 1, 1])
    lp = o.get("position", [0, 0, 0])
    ls = o.get("scale", 1)
    ls = [ls] * 3 if isinstance(ls, (int, float)) else ls
    lr = rotation(o.get("rotation", [0, 0, 0]))
    # Position: parent's rotation and scale apply to the child's offset (no shear in this house).
    wp = [a + b for a, b in zip(pos, apply(rot, [lp[i] * scale[i] for i in range(3)]))]
    wr = [[sum(rot[i][k] * lr[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    ws = [scale[i] * ls[i] for i in range(3)]
    here = path + "/" + o["name"] if path else o["name"]
    out = []
    for c in o.get("components", []):
        box = pick(c)
        if box is None:
            continue
        size, center = box
        corners = []
        for sx in (-0.5, 0.5):
            for sy in (-0.5, 0.5):
                for sz in (-0.5, 0.5):
                    local = [(center[0] + sx * size[0]) * ws[0], (center[1] + sy * size[1]) * ws[1],
                             (center[2] + sz * size[2]) * ws[2]]
                    corners.append([a + b for a, b in zip(wp, apply(wr, local))])
        lo = [min(p[i] for p in corners) for i in range(3)]
        hi = [max(p[i] for p in corners) for i in range(3)]
        out.append((lo, hi, here, o.get("layer", "Default")))
    for k in o.get("children", []):
        out += colliders(k, (wp, wr, ws), here, pick)
    return out


def overlaps(lo, hi, zone):
    x0, x1, z0, z1 = zone
    return lo[0] < x1 and hi[0] > x0 and lo[2] < z1 and hi[2] > z0


def furniture_boxes(rooms, stairs):
    """Solid things standing on a floor: furniture, steps and rails (not floors, ceilings, walls)."""
    out = []
    for ro in rooms:
        for lo, hi, path, layer in colliders(ro):
            name = path.split("/")[1] if "/" in path else path
            if name.startswith("Floor") or name.startswith("Ceiling"):
                continue
            out.append((lo, hi, ro["name"], path.split("/", 1)[1]))
    for lo, hi, path, layer in colliders(stairs):
        out.append((lo, hi, path.split("/")[1], path))
    return out


def drawn_boxes(rooms):
    """Everything drawn in the rooms (furniture, pictures, lamps), collider or not."""
    return [(lo, hi, ro["name"], path.split("/", 1)[1]) for ro in rooms
            for lo, hi, path, _ in colliders(ro, pick=drawn_box)
            if not (path.split("/")[1].startswith("Floor") or path.split("/")[1].startswith("Ceiling"))]


def check(rooms, stairs, max_runs=400):
    """Raises LayoutError with every fault found."""
    faults = []
    boxes = furniture_boxes(rooms, stairs)
    drawn = drawn_boxes(rooms)
    if L.DOOR_W < 2 * L.PLAYER_RADIUS + L.DOOR_MARGIN:
        faults.append("doorways are %.2f m wide: less than the player's %.2f m plus %.2f m" %
                      (L.DOOR_W, 2 * L.PLAYER_RADIUS, L.DOOR_MARGIN))
    ways = P.doorways()
    for d in ways:
        ra, rb = d["rooms"]
        if d["tag"] != "ExitDoor" and (ra is None or rb is None):
            faults.append("doorway %s (%s) does not join two rooms" % (d["name"], d["level"]))
        half = L.DOOR_W / 2
        if d["axis"] == "x":
            zone = (d["along"] - half, d["along"] + half, d["at"] - L.DOOR_CLEAR, d["at"] + L.DOOR_CLEAR)
        else:
            zone = (d["at"] - L.DOOR_CLEAR, d["at"] + L.DOOR_CLEAR, d["along"] - half, d["along"] + half)
        y = d["y"]
        for lo, hi, room, item in boxes:
            if hi[1] > y + 0.05 and lo[1] < y + L.DOOR_H and overlaps(lo, hi, zone):
                faults.append("%s: %s blocks the doorway %s" % (room, item, d["name"]))
        # Things without a collider too: a picture or a lamp in the opening is drawn on the shut
        # leaf and hangs in the air once it opens.
        for lo, hi, room, item in drawn:
            if hi[1] > y + 0.05 and lo[1] < y + L.DOOR_H and overlaps(lo, hi, zone):
                faults.append("%s: %s hangs in the doorway %s" % (room, item, d["name"]))
        if d["tag"] == "ExitDoor":
            continue
        # Open, the leaf stands a door's width into the room on its swing side (south of a wall
        # along x, west of one along z), where the navigation mesh knows nothing of it: the way
        # round its free end must stay wider than the player.
        # The way round: the strip a player's width plus a margin wide beyond the free end.
        r = 2 * L.PLAYER_RADIUS + L.LEAF_MARGIN
        if d["axis"] == "x":
            hinge = d["along"] - half
            zone = (hinge - r, hinge + r, d["at"] - L.DOOR_W - r, d["at"] - L.DOOR_W)
        else:
            hinge = d["along"] + half
            zone = (d["at"] - L.DOOR_W - r, d["at"] - L.DOOR_W, hinge - r, hinge + r)
        for lo, hi, room, item in boxes:
            if hi[1] > y + 0.05 and lo[1] < y + L.DOOR_H and overlaps(lo, hi, zone):
                faults.append("%s: %s leaves no way round the open door of %s" % (room, item, d["name"]))
    # Rooms joined by doorways and stairs, from the player's start.
    links = {r["name"]: set() for r in L.ROOMS}
    for d in ways:
        ra, rb = d["rooms"]
        if ra and rb:
            links[ra].add(rb)
            links[rb].add(ra)
    for st in L.STAIRS:
        y0 = L.LEVELS[st["lower"]]
        upper = [k for k, v in L.LEVELS.items() if abs(v - y0 - L.STOREY) < 1e-6][0]
        lo, hi = st["across"]
        mid = (lo + hi) / 2
        run = L.STEPS * L.TREAD
        bottom = st["start"] - st["dir"] * 0.5
        top = st["start"] + st["dir"] * (run + 0.4)
        pb = (bottom, mid) if st["axis"] == "x" else (mid, bottom)
        pt = (top, mid) if st["axis"] == "x" else (mid, top)
        ra, rb = P.room_at(st["lower"], *pb), P.room_at(upper, *pt)
        if not ra or not rb:
            faults.append("stairs %s: the %s end is in no room" % (st["name"], "bottom" if not ra else "top"))
            continue
        links[ra].add(rb)
        links[rb].add(ra)
    start = P.room_at("Ground", L.PLAYER_START[0], L.PLAYER_START[2])
    seen, todo = {start}, [start]
    while todo:
        for n in links[todo.pop()]:
            if n not in seen:
                seen.add(n)
                todo.append(n)
    for r in L.ROOMS:
        if r["name"] not in seen:
            faults.append("%s cannot be reached from the player's start" % r["name"])

    def place_ok(kind, name, pos, room, clearance):
        level = P.level_of_height(pos[1])
        here = P.room_at(level, pos[0], pos[2], margin=clearance + L.HT)
        if here is None:
            faults.append("%s %s is not inside a room (or too close to a wall)" % (kind, name))
            return
        if room and here != room:
            faults.append("%s %s lies in %s, not in %s" % (kind, name, here, room))
        if here not in seen:
            faults.append("%s %s is in %s, which cannot be reached" % (kind, name, here))
        for lo, hi, r, item in boxes:
            if lo[1] < pos[1] + 1.0 and hi[1] > pos[1] + 0.01 and overlaps(
                    lo, hi, (pos[0] - clearance, pos[0] + clearance, pos[2] - clearance, pos[2] + clearance)):
                faults.append("%s %s (%s) is inside %s" % (kind, name, here, item))

    for name, pos, tag, room in P.sites():
        place_ok("spawn point", name, pos, None, 0.05)
    # A fair start: the enemies begin and patrol away from the player's start.
    sx, sy, sz = L.PLAYER_START
    start_level = P.level_of_height(sy)
    for table in (P.patrol(), P.respawn()):
        for who, pts in table.items():
            for name, pos, room in pts:
                away = math.hypot(pos[0] - sx, pos[2] - sz)
                if room == start:
                    faults.append("point %s lies in the player's start room %s" % (name, room))
                elif P.level_of_height(pos[1]) == start_level and away < L.ENEMY_CLEAR:
                    faults.append("point %s is %.1f m from the player's start (at least %.1f m)" %
                                  (name, away, L.ENEMY_CLEAR))
    starts = [(who, pts[0]) for who, pts in P.patrol().items()] + [("Vorna", p) for p in P.respawn()["Vorna"]]
    for who, (name, pos, room) in starts:
        away = math.dist(pos, L.PLAYER_START)
        if away < L.ENEMY_START_CLEAR:
            faults.append("%s may start at %s, %.1f m from the player's start (at least %.1f m)" %
                          (who, name, away, L.ENEMY_START_CLEAR))
    for table in (P.patrol(), P.respawn()):
        for who, pts in table.items():
            for name, pos, room in pts:
                place_ok("point", name, pos, room, L.PLAYER_RADIUS + 0.05)
    for name, pos, room in P.trap_spots():
        place_ok("trap spot", name, pos, room, 0.35)
    # A power point is used standing in front of it (E held while looking at it): that floor is free.
    for name, pos, yaw, room in P.power_points():
        out = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        front = (pos[0] + out[0] * 0.6, P.level_y(L.ROOMS[[r["name"] for r in L.ROOMS].index(room)]["level"]),
                 pos[2] + out[1] * 0.6)
        place_ok("the floor in front of", name, front, room, L.PLAYER_RADIUS)

    # Placement: every run must place the eight books and every key, with the spawner's own
    # settings where the presentation gives them (else the defaults: 6 m, a key per locked door).
    pts = [(p, t) for _, p, t, _ in P.sites()]
    keys = sum(1 for d in ways if d["tag"] == "doorLocked")
    rules = {}
    try:
        from . import presentation
        keys = presentation.key_count()
        given = presentation.SPAWNER_SITES
        rules = dict(neighbor=given["neighborRadius"], offset=given["positionOffsetRange"],
                     min_key=given["minKeyDistance"], key_low=given["keyLockedChance"],
                     bonus=given["bookLockedWeightBonus"])
    except (ImportError, AttributeError, KeyError):
        pass
    worst = None
    for seed in range(max_runs):
        books, placed_keys = simulate_spawner(pts, 8, keys, random.Random(seed), **rules)
        if books < 8 or placed_keys < keys:
            worst = (seed, books, placed_keys)
            break
    if worst:
        faults.append("too few or too crowded spawn points: run %d placed %d of 8 books and %d of %d keys" %
                      (worst[0], worst[1], worst[2], keys))
    if faults:
        raise LayoutError("\n".join(faults))


def simulate_spawner(points, books, keys, rng, neighbor=6.0, offset=0.2, min_key=4.0, key_low=0.5, bonus=1.3):
    """The random placement's rules over (position, tag) points: how many books and keys it places."""
    avail = list(range(len(points)))
    waiting = ["book"] * books + ["key"] * keys
    key_at = []
    placed = {"book": 0, "key": 0}
    dist = lambda a, b: math.dist(points[a][0], points[b][0])  # noqa: E731
    for _ in range(books + keys):
        if not avail or not waiting:
            break
        kind = waiting.pop(rng.randrange(len(waiting)))
        chosen = None
        if kind == "key":
            for i in sorted(avail, key=lambda _: rng.random()):
                if any(math.dist(points[i][0], k) < min_key for k in key_at):
                    continue
                if points[i][0][1] >= -0.2 or rng.random() < key_low:
                    chosen = i
                    break
            if chosen is None:
                continue
        else:
            weights = [bonus if points[i][1] == "locked" else 1 for i in avail]
            r = rng.uniform(0, sum(weights))
            chosen = avail[-1]
            for i, w in zip(avail, weights):
                if r < w:
                    chosen = i
                    break
                r -= w
        placed[kind] += 1
        if kind == "key":
            p = points[chosen][0]
            key_at.append((p[0] + rng.uniform(-offset, offset), p[1], p[2] + rng.uniform(-offset, offset)))
        near = [i for i in avail if i != chosen and dist(i, chosen) <= neighbor]
        rest = sorted((i for i in avail if i != chosen and i not in near), key=lambda i: dist(i, chosen))[:6]
        gone = {chosen, *near, *rest}
        avail = [i for i in avail if i not in gone]
    return placed["book"], placed["key"]


# A repeat's edge may be as strong as the texture's own strongest line (a grout line, a board's
# end), not stronger: past that the eye finds the seam where one repeat meets the next.
SEAM_TOLERANCE = 1.1


def seam_faults(name, width, height, pixel):
    """The seams a repeating texture shows: its last row against its first (and last column
    against its first), compared with the strongest step between neighbouring rows (columns)."""
    px = [[pixel(x, y)[:3] for x in range(width)] for y in range(height)]

    def rows(a, b):
        return sum(abs(p - q) for x in range(width) for p, q in zip(px[a][x], px[b][x])) / (3 * width)

    def cols(a, b):
        return sum(abs(p - q) for y in range(height) for p, q in zip(px[y][a], px[y][b])) / (3 * height)

    faults = []
    for what, step, n in (("top and bottom", rows, height), ("left and right", cols, width)):
        edge = step(n - 1, 0)
        inner = max(step(i, i + 1) for i in range(n - 1))
        if edge > SEAM_TOLERANCE * inner:
            faults.append("texture %s: its %s edges meet in a seam (a step of %.3f, inside at most %.3f)" %
                          (name, what, edge, inner))
    return faults


def check_seams(textures):
    """Raises LayoutError naming every (name, width, height, pixel) texture that shows a seam."""
    faults = [f for t in textures for f in seam_faults(*t)]
    if faults:
        raise LayoutError("\n".join(faults))
