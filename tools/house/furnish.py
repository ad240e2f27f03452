"""The rooms dressed with the Blender-made furniture (assets/models/furniture/, written by
tools/models/furniture.py). Each piece of the layout keeps the colliders its builder gives it (the
checks, the navigation mesh and the hiding places stay as they were); what is drawn is a model
instead of the builder's boxes, fitted to the box those boxes filled. Then the dressing the
layout had none of: pictures, rugs, curtains, clocks, clutter on tables and shelves.

A piece against a wall (a builder without a yaw of its own) turns its front to the room."""
import copy
import json
import math
import os

from . import check
from . import layout as L
from .common import comp, obj

MODELS_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                                           "models", "furniture"))


def mesh_path(model):
    return "models/furniture/%s.glb" % model


def bounds():
    """{model: (min, max)} from the models' bounds.json (game axes)."""
    with open(os.path.join(MODELS_DIR, "bounds.json"), encoding="utf-8") as f:
        return {k: (v["min"], v["max"]) for k, v in json.load(f).items()}


BOUNDS = bounds()
# The house's checks see each model's box like a primitive's.
check.MODEL_BOUNDS.update({mesh_path(k): ([b - a for a, b in zip(lo, hi)], [(a + b) / 2 for a, b in zip(lo, hi)])
                           for k, (lo, hi) in BOUNDS.items()})

# What each piece of the layout is drawn as: object name -> model, or (room, name) -> model where
# the same name means different things in different rooms. None: drawn by the model of another
# piece (the TV's screen is part of the set), so its own boxes go.
BY_NAME = {
    "Console": "console-table", "ShoeRack": "shoe-rack", "Vase": "vase",
    "TvStand": "tv-stand", "Tv": "tv-crt", "TvScreen": None, "CoffeeTable": "coffee-table", "Sofa": "sofa",
    "Armchair": "armchair", "Bookshelf": "bookshelf", "MapTable": "small-table", "FloorLamp": "floor-lamp",
    "ShelfWest": "bookshelf-wide", "ShelfSouth": "bookshelf-wide", "ReadingChair": "wingback-chair",
    "ReadingTable": "reading-table", "ReadingLamp": "desk-lamp",
    "DiningTable": "dining-table", "Chair1": "chair", "Chair2": "chair", "Chair3": "chair", "Chair4": "chair",
    "Sideboard": "sideboard", "Crates": "crates",
    "Counter1": "counter", "Counter2": "sink-unit", "Counter3": "counter", "Counter4": "counter",
    "Stove": "stove", "StoveTop": None, "Fridge": "fridge", "KitchenTable": "kitchen-table",
    "ChairA": "kitchen-chair", "ChairB": "kitchen-chair",
    "DeskChair": "office-chair", "FileCabinet": "filing-cabinet", "Bookcase": "bookshelf",
    "MasterKeyTable": "small-table",
    "Bathtub": "bathtub", "Sink": "washbasin", "Toilet": "toilet",
    "Washer": "washing-machine", "Dryer": "washing-machine", "Tub": "mangle",
    "Pot1": "plant-dead", "Pot2": "plant-dead", "PlantTable": "reading-table",
    "Settee": "sofa", "CardTable": "small-table", "Piano": "piano", "Cabinet": "dresser-plates",
    "Wardrobe": "wardrobe", "Nightstand": "nightstand", "NightstandWest": "nightstand",
    "NightstandEast": "nightstand", "BedsideLamp": "table-lamp",
    "Chest": "trunk", "ToyChest": "toy-box", "NightLight": "night-light",
    "SewingTable": "sewing-machine", "DressForm": "dress-form", "Drawers": "chest-of-drawers",
    "ShelvesEast": "linen-press", "Dresser": "chest-of-drawers",
    "Boxes": "crates", "OldTrunk": "trunk", "Rack": "shelving-metal",
    "OldBed": "bed-iron", "SideTable": "small-table",
    "ToyShelf": "bookshelf", "RockingHorse": "rocking-horse", "LittleTable": "small-table",
    "LampNorth": "lamp", "LampWest": "lamp", "LampSouth": "lamp", "Lamp": "lamp",
    "Files": "filing-cabinet", "WineRack": "shelving-metal", "Barrels": "barrel", "Boiler": "boiler",
    "ShelfA": "shelving-metal", "ShelfB": "shelving-metal", "Workbench": "workbench",
    "ElectricGunTable": "small-table", "ToolChest": "chest-of-drawers", "Freezer": "chest-freezer",
    "CrowbarTable": "kitchen-table",
    # The hiding places keep their builders' colliders, the boxes a player crawls into; the
    # models are made to the same measures.
    "LoftBed": "loft-bed", "BunkBed": "loft-bed", "HighBed": "loft-bed", "Cupboard": "linen-press",
    "Window": "window", "WindowEast": "window",
    # A prop that moves stays one object: its model is a child under its scale (redraw_scaled).
    "Ball": "toy-ball",
}
BY_ROOM = {
    ("Study", "Desk"): "desk", ("Office", "Desk"): "desk", ("ChildRoom", "Desk"): "desk",
    ("MasterBedroom", "Bed"): "bed-double", ("GuestRoom", "Bed"): "bed-single",
    ("Hall", "Runner"): "rug-runner-long", ("Landing", "Runner"): "rug-runner",
}
# Hung pieces: drawn at native size along their short axes (a line or a pipe run keeps its
# thickness), stretched only along their length, their top where the layout's box was.
HUNG = {"Line": "clothes-line", "Pipe": "pipes"}

def _drawn_union(o):
    """(lo, hi) of everything drawn under `o`, in the frame `o` stands in less its own place and
    turn (its scale kept), or None."""
    frame = copy.deepcopy(o)
    frame["position"] = [0, 0, 0]
    frame.pop("rotation", None)
    boxes = check.colliders(frame, pick=check.drawn_box)
    if not boxes:
        return None
    return ([min(b[0][i] for b in boxes) for i in range(3)], [max(b[1][i] for b in boxes) for i in range(3)])


def _strip(o):
    """Takes the drawing off `o` and its children, keeping colliders and everything else; a child
    left with nothing at all goes."""
    o["components"] = [c for c in o.get("components", []) if c["kind"] not in ("MeshHolder", "MeshDrawer")]
    if not o["components"]:
        del o["components"]
    kids = [k for k in (_strip(k) for k in o.get("children", [])) if k.get("components") or k.get("children")]
    if kids:
        o["children"] = kids
    else:
        o.pop("children", None)
    return o


def model_object(model, lo, hi, yaw=0.0, name="Model", stretch=True, hang=False):
    """A child drawing `model`, turned by `yaw` and scaled so its box fills (lo, hi) (in the
    parent's frame). With stretch=False only the longest axis is fitted and the others keep the
    model's size; hang=True puts the model's top at hi's height."""
    mlo, mhi = BOUNDS[model]
    msize = [b - a for a, b in zip(mlo, mhi)]
    mcentre = [(a + b) / 2 for a, b in zip(mlo, mhi)]
    # A hair inside the box, so rounding never pushes a model past the box it was given.
    size = [(b - a) * 0.998 for a, b in zip(lo, hi)]
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    quarter = round(yaw / 90) % 2 == 1
    # The target size along the model's own x and z axes.
    tx, tz = (size[2], size[0]) if quarter else (size[0], size[2])
    s = [tx / max(msize[0], 1e-3), size[1] / max(msize[1], 1e-3), tz / max(msize[2], 1e-3)]
    if not stretch:
        longest = 0 if msize[0] >= msize[2] else 2
        s = [s[i] if i == longest else 1.0 for i in range(3)]
    s = [max(0.05, min(20.0, v)) for v in s]
    # Where the model's own centre lands once scaled and turned (yaw about +y, +z towards +x).
    a = math.radians(yaw)
    cx, cz = mcentre[0] * s[0], mcentre[2] * s[2]
    rx, rz = cx * math.cos(a) + cz * math.sin(a), -cx * math.sin(a) + cz * math.cos(a)
    y = (hi[1] - mhi[1] * s[1]) if hang else (lo[1] - mlo[1] * s[1])
    pos = (centre[0] - rx, y, centre[2] - rz)
    return obj(name, position=pos, rotation=(0, yaw, 0) if yaw else None,
               scale=[round(v, 4) for v in s], components=[comp("MeshHolder", mesh=mesh_path(model)), comp("MeshDrawer")])


def wall_yaw(entry, o, lo, hi, model):
    """The yaw for a piece standing against a wall: of the model's two ways round (its width
    along x or along z) the one that stretches it least, then of those two yaws the one that
    turns its front (+z) away from the nearer wall, into the room."""
    if model is None:
        return 0.0
    x0, x1, z0, z1 = entry["bounds"]
    w, d = x1 - x0, z1 - z0
    px, _, pz = o.get("position", [0, 0, 0])
    mlo, mhi = BOUNDS[model]
    mx, mz = max(mhi[0] - mlo[0], 1e-3), max(mhi[2] - mlo[2], 1e-3)
    sx, sz = max(hi[0] - lo[0], 1e-3), max(hi[2] - lo[2], 1e-3)
    straight = abs(math.log(sx / mx)) + abs(math.log(sz / mz))
    turned = abs(math.log(sz / mx)) + abs(math.log(sx / mz))
    if turned < straight:  # its width along z: its front to the east or the west
        return 90.0 if px < w / 2 else -90.0
    return 0.0 if pz < d / 2 else 180.0


# Builders that set their own object's turn (a yaw of the layout, or none: a loft bed's ladder is
# at its west end), their front to local +z.
TURNED = {"table", "chair", "sofa", "bed", "fridge", "loft_bed", "nook", "window"}


def pick(entry, name):
    """(model or None, hung) for a layout piece, or None when it keeps its own drawing."""
    if name in HUNG:
        return HUNG[name], True
    if (entry["name"], name) in BY_ROOM:
        return BY_ROOM[(entry["name"], name)], False
    if name in BY_NAME:
        return BY_NAME[name], False
    return None


def dress(entry, builder, name, o):
    """The layout's piece `o` (as its builder made it) drawn by its model, when it has one."""
    chosen = pick(entry, name)
    if chosen is None:
        return o
    if builder == "lamp":
        return dress_lamp(o)
    model, hung = chosen
    if "scale" in o and not o.get("static"):
        return redraw_scaled(o, model)
    union = _drawn_union(o)
    if union is None:
        return o
    lo, hi = union
    yaw = 0.0 if builder in TURNED else wall_yaw(entry, o, lo, hi, model)
    drawn = [] if model is None else [model_object(model, lo, hi, yaw, stretch=not hung, hang=hung)]
    if "scale" not in o:
        _strip(o)
        if drawn:
            o["children"] = o.get("children", []) + drawn
        return o
    # A scaled primitive: its collider stays on a child with the primitive's scale, and the model
    # goes beside it under an unscaled object of the same name at the same place.
    collider = _strip(copy.deepcopy(o))
    collider["name"] = "Collider"
    collider.pop("position", None)
    collider.pop("rotation", None)
    kids = drawn + ([collider] if collider.get("components") else [])
    return obj(o["name"], position=o.get("position"), rotation=o.get("rotation"), static=o.get("static"),
               tag=o.get("tag"), children=kids)


def dress_lamp(o):
    """A ceiling lamp drawn as the fitting its light asks for (a warm cloth shade, an enamel
    shade over a cold bulb, a bare bulb in sick light), hung from the ceiling over the light."""
    light = next(c for c in o["components"] if c["kind"] == "Light")
    colour = tuple(light["color"])
    model = "bare-bulb" if colour == tuple(L.SICK) else ("pendant-cold" if colour == tuple(L.COLD) else "pendant-shade")
    _strip(o)
    _, mhi = BOUNDS[model]
    top = L.WALL_H - o["position"][1]
    o["children"] = o.get("children", []) + [obj("Fitting", position=(0, top - mhi[1], 0), components=[
        comp("MeshHolder", mesh=mesh_path(model)), comp("MeshDrawer", castShadows=False)])]
    return o


# -- the dressing the layout had none of ---------------------------------------------------------

# Standing pieces and clutter, per room: (model, local x, y, z, yaw, collider). y is the floor or
# the top of what it stands on (a wall piece: the height of its middle); a collider makes it
# furniture (the model's box), so the checks keep it out of doorways, off the points and out of
# the hiding places, and the navigation mesh goes round it. Wall pieces stand WALL off the wall.
WALL = L.WALL_T / 2 + 0.025
CURTAIN = L.WALL_T / 2 + 0.12
EXTRAS = {
    "Hall": [("grandfather-clock", 0.25, 0, 10.9, 90, True), ("coat-stand", 2.6, 0, 14.75, 0, True),
             ("wall-clock", 3.0 - WALL, 1.9, 4.5, -90, False), ("landscape", WALL, 1.6, 4.8, 90, False),
             ("portrait-c", 3.0 - WALL, 1.6, 11.6, -90, False)],
    "Living": [("rug-oval", 3.0, 0, 1.9, 0, False), ("book-stack", 3.2, 0.42, 1.55, 20, False)],
    "Library": [("globe", 3.45, 0.74, 2.3, 0, False), ("book-stack", 2.55, 0.74, 2.5, -15, False)],
    "Dining": [("candelabra", 2.4, 0.76, 3.8, 0, False), ("plates-stack", 1.0, 0.9, 0.3, 0, False),
               ("landscape", WALL, 1.6, 3.6, 90, False)],
    "Kitchen": [("pot", 4.6, 0.92, 0.2, 0, False), ("dresser-plates", 12.17, 0, 0.8, -90, True),
                ("plates-stack", 7.6, 0.76, 2.7, 0, False), ("stool", 10.5, 0, 0.45, 0, True)],
    "Study": [("typewriter", 3.0, 0.76, 0.6, 0, False), ("desk-lamp", 2.45, 0.76, 0.5, 0, False),
              ("portrait-b", 2.5, 1.6, 5.0 - WALL, 180, False)],
    "Bathroom": [("mirror-cabinet", WALL + 0.05, 1.2, 2.0, 90, False), ("towel-rail", 3.0, 0.3, WALL, 0, False)],
    "Laundry": [("laundry-basket", 4.9, 0, 0.45, 0, True)],
    "Conservatory": [("wicker-chair", 1.2, 0, 1.0, 30, True), ("plant-stand", 1.0, 0, 4.3, 0, True),
                     ("curtains", 6.5 - CURTAIN, 0, 2.5, -90, False)],
    "Parlour": [("candelabra", 3.0, 0.74, 3.6, 0, False),
                ("painting-red", 3.0, 1.75, 6.0 - WALL, 180, False)],
    "GuestBedroom": [("landscape", 5.0, 1.75, 6.0 - WALL, 180, False)],
    "Landing": [("portrait-c", WALL, 1.6, 10.3, 90, False)],
    "Nursery": [("rocking-chair", 1.2, 0, 3.8, 150, True), ("doll", 1.2, 0.45, 3.85, 150, False),
                ("curtains", 3.0, 0, CURTAIN, 0, False)],
    "SewingRoom": [("portrait-b", WALL, 1.6, 2.5, 90, False)],
    "MasterBedroom": [("rug-oval", 3.0, 0, 2.8, 0, False), ("portrait-a", 3.0, 1.75, 6.0 - WALL, 180, False)],
    "Storeroom": [("covered-chair", 3.8, 0, 1.4, 20, True), ("ironing-board", 2.0, 0, 3.0, 0, True)],
    "ChildRoom": [("teddy", 0.4, 0.7, 4.3, 160, False), ("toy-box", 2.6, 0, 0.4, 0, True)],
    "Playroom": [("doll", 3.0, 0.5, 2.0, 30, False), ("toy-box", 0.6, 0, 0.5, 0, True)],
    "GuestRoom": [("nightstand", 1.9, 0, 5.6, 180, True)],
    "Office": [("typewriter", 3.0, 0.76, 2.9, 180, False), ("desk-lamp", 3.55, 0.76, 3.0, 180, False)],
    "Cellar": [("barrel", 14.7, 0, 1.45, 0, True), ("paint-cans", 12.5, 0, 5.5, 0, False)],
    "Storage": [("paint-cans", 8.4, 0.8, 2.5, 0, False)],
    "Workshop": [("pegboard", 3.0, 1.0, WALL, 0, False), ("paint-cans", 0.4, 0, 4.5, 0, False)],
    "ColdRoom": [("meat-hooks", 1.5, L.WALL_H - 0.05, 1.0, 0, False)],
}


def placed(model, at, yaw=0.0, collider=False, name=None):
    """One model at its native size, standing at `at` (room-local), turned by `yaw`."""
    lo, hi = BOUNDS[model]
    comps = [comp("MeshHolder", mesh=mesh_path(model)), comp("MeshDrawer")]
    if collider:
        comps.append(comp("BoxShape", size=[round(b - a, 4) for a, b in zip(lo, hi)],
                          center=[round((a + b) / 2, 4) for a, b in zip(lo, hi)]))
    return obj(name or model.title().replace("-", ""), position=at, rotation=(0, yaw, 0) if yaw else None,
               components=comps, layer="Furniture" if collider else None, static=True)


def extras(entry):
    """The dressing of one room, named after its models (a second of a kind gets a number)."""
    seen, out = {}, []
    for model, x, y, z, yaw, collider in EXTRAS.get(entry["name"], []):
        base = model.title().replace("-", "")
        seen[base] = seen.get(base, 0) + 1
        name = base if seen[base] == 1 else "%s%d" % (base, seen[base])
        out.append(placed(model, (x, y, z), yaw, collider, name))
    return out


def redraw_scaled(o, model):
    """A scaled primitive that must stay one object (a prop with a body and a collider that
    physics moves): its drawing becomes a child model, undoing the object's own scale."""
    union = _drawn_union(o)
    if union is None:
        return o
    lo, hi = union
    ps = o["scale"] if isinstance(o["scale"], list) else [o["scale"]] * 3
    child = model_object(model, lo, hi)
    child["position"] = [round(p / s, 4) for p, s in zip(child.get("position", [0, 0, 0]), ps)]
    child["scale"] = [round(c / s, 4) for c, s in zip(child["scale"], ps)]
    child.pop("static", None)
    o["components"] = [c for c in o["components"] if c["kind"] not in ("MeshHolder", "MeshDrawer")]
    o["children"] = o.get("children", []) + [child]
    return o
