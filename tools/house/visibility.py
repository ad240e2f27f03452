"""What the renderer may skip: one visibility cell per room (its floor plan between the walls'
centre lines, floor slab to the next level's floor) and an opening at every doorway and stair
hole, so that from inside a room only that room and what its openings show are drawn.

The scene writer calls objects(h) (through presentation.objects) for the top-level
`Visibility` object: `Visibility/Cells/<room>` and `Visibility/Openings/<doorway or stairs>`.
"""
from . import layout as L
from . import points as P
from .common import comp, obj

# An opening reaches a little way into the cells on both sides of its wall or floor.
REACH = 0.05


def r3(v):
    return [round(x, 4) for x in v]


def cell_box(room):
    x0, x1, z0, z1 = room["bounds"]
    y = L.LEVELS[room["level"]]
    return [x0, y, z0], [x1, y + L.STOREY, z1]


def doorway_box(d):
    """The doorway's opening, across the wall's thickness."""
    half = L.DOOR_W / 2
    across = L.HT + REACH
    y0, y1 = d["y"], d["y"] + L.DOOR_H
    if d["axis"] == "x":  # the wall lies at z = at
        return [d["along"] - half, y0, d["at"] - across], [d["along"] + half, y1, d["at"] + across]
    return [d["at"] - across, y0, d["along"] - half], [d["at"] + across, y1, d["along"] + half]


def stair_box(st):
    """The hole a flight rises through: from under the lower level's ceiling to above the upper floor."""
    x0, x1, z0, z1 = st["void"]
    top = L.LEVELS[st["lower"]] + L.STOREY
    return [x0, top - L.STOREY + L.WALL_H - REACH, z0], [x1, top + REACH, z1]


def objects(h):
    cells = []
    for room in L.ROOMS:
        lo, hi = cell_box(room)
        cells.append(obj(room["name"], components=[comp("VisibilityCell", boxMin=r3(lo), boxMax=r3(hi))]))
    openings = []
    for d in P.doorways():
        lo, hi = doorway_box(d)
        openings.append(obj(d["name"], components=[comp("VisibilityOpening", boxMin=r3(lo), boxMax=r3(hi))]))
    for st in L.STAIRS:
        lo, hi = stair_box(st)
        openings.append(obj(st["name"], components=[comp("VisibilityOpening", boxMin=r3(lo), boxMax=r3(hi))]))
    return [obj("Visibility", static=True, children=[obj("Cells", children=cells), obj("Openings", children=openings)])]
