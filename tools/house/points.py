"""Where things are: rooms by name, local-to-world positions, the doorways and the named points
of the house (paths and world positions), computed from layout.py for every writer and check."""
import math

from . import layout as L

ROOM = {r["name"]: r for r in L.ROOMS}


def level_y(level):
    return L.LEVELS[level]


def world(room, lx, lz, h=0.0):
    r = ROOM[room]
    return (r["bounds"][0] + lx, level_y(r["level"]) + h, r["bounds"][2] + lz)


def room_at(level, x, z, margin=0.0):
    """The room of `level` containing (x, z), or None."""
    for r in L.ROOMS:
        x0, x1, z0, z1 = r["bounds"]
        if r["level"] == level and x0 + margin <= x <= x1 - margin and z0 + margin <= z <= z1 - margin:
            return r["name"]
    return None


def level_of_height(y):
    return min(L.LEVELS, key=lambda k: abs(y - L.LEVELS[k] - 0.5) if y >= L.LEVELS[k] - 0.3 else 99)


def doorways():
    """Every doorway with its name, the rooms on both sides and the points 0.8 m out on each side."""
    out = []
    used = set()
    for level, axis, c, along, tag in L.DOORS:
        if axis == "x":
            a, b = (along, c - 0.8), (along, c + 0.8)
        else:
            a, b = (c - 0.8, along), (c + 0.8, along)
        ra, rb = room_at(level, *a), room_at(level, *b)
        name = (ra or "Outside") + (rb or "Outside")
        if tag == "ExitDoor":
            name = "ExitDoor"
        while name in used:
            name += "2"
        used.add(name)
        out.append({"name": name, "level": level, "axis": axis, "at": c, "along": along, "tag": tag,
                    "rooms": (ra, rb), "sides": (a, b), "y": level_y(level)})
    return out


def sites():
    """The spawn points of every site: (unique name, world position, tag or None, room)."""
    out = []
    per_room = {}
    for level, x, z in L.SITES:
        room = room_at(level, x, z)
        base = room or "Nowhere"
        # A room with more than one site names them A, B, ...: every point's name is unique.
        n = per_room[base] = per_room.get(base, 0) + 1
        if n > 1 or sum(1 for lv, sx, sz in L.SITES if room_at(lv, sx, sz) == room) > 1:
            base += chr(ord("A") + n - 1)
        tag = "locked" if room in L.LOCKED_ROOMS else None
        y = level_y(level) + 0.02
        for k in range(L.SITE_POINTS):
            if k == 0:
                px, pz = x, z
            else:
                a = (k - 1) * math.pi / 3
                px, pz = x + L.SITE_RADIUS * math.cos(a), z + L.SITE_RADIUS * math.sin(a)
            out.append(("%s%d" % (base, k + 1), (px, y, pz), tag, room))
    return out


def named(table):
    """(name, world position, room) for the entries of PATROL / RESPAWN."""
    out = {}
    for who, entries in table.items():
        out[who] = [("%s%d" % (who, i + 1), world(room, lx, lz, 0.0), room) for i, (room, lx, lz) in enumerate(entries)]
    return out


def patrol():
    return named(L.PATROL)


def respawn():
    return named(L.RESPAWN)


def power_points():
    out = []
    for i, (room, side, t) in enumerate(L.POWER_POINTS):
        x0, x1, z0, z1 = ROOM[room]["bounds"]
        y = level_y(ROOM[room]["level"]) + 0.35
        inset = L.HT + 0.045
        pos, yaw = {"w": ((x0 + inset, y, z0 + t), 90), "e": ((x1 - inset, y, z0 + t), -90),
                    "s": ((x0 + t, y, z0 + inset), 0), "n": ((x0 + t, y, z1 - inset), 180)}[side]
        out.append(("PowerPoint%d" % (i + 1), pos, yaw, room))
    return out


def trap_spots():
    return [("Trap%d" % (i + 1), world(room, lx, lz), room) for i, (room, lx, lz) in enumerate(L.TRAP_SPOTS)]


def hiding_places():
    """The floor in the middle of each hiding place (a crouched player there is under cover):
    (name, world position, room)."""
    rooms = {r["name"]: r for r in L.ROOMS}
    out = []
    for room, piece in L.HIDING_PLACES:
        kind, _, args = next(f for f in rooms[room]["furniture"] if f[1] == piece)
        if "bed" in args:
            b = args["bed"]
            lx, lz = (b["x0"] + b["x1"]) / 2, (b["z0"] + b["z1"]) / 2
        else:
            lx, _, lz = args["center"]
        out.append((room + piece, world(room, lx, lz), room))
    return out


# Paths of the point groups in the scene, for the other areas' references.
POINTS_ROOT = "Points"


def path(group, name, sub=None):
    return "/".join([POINTS_ROOT, group] + ([sub] if sub else []) + [name])


def spawn_point_paths():
    return [path("ItemSpawns", n) for n, _, _, _ in sites()]


def patrol_paths(who):
    return [path("Patrol", n, who + "Patrol") for n, _, _ in patrol()[who]]


def respawn_paths(who):
    return [path("Respawn", n, who + "Respawn") for n, _, _ in respawn()[who]]


def table_path(kind):
    room, name = L.TABLES[kind]
    return "House/%s/%s" % (room, name)
