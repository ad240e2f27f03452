"""Items, doors and their screens: keys, books, the map, the tools on their tables, the doors, the
exit and its planks, the power point, bear-trap templates, the gun's parts, and the counters and
messages on screen. The items developer owns this file.

The scene writer calls:
  room_objects(h, room)  objects inside a room (`House/<room>/...`), after its furniture
  objects(h)             top-level objects of the scene (templates, controllers, ...)
  ui_widgets(h)          widgets on the `UI` canvas (`UI/<name>`)
  door_components(h, door)  the door component(s) for one door object (see DOOR HOOK below)
  exit_door(h, door)     components and children for the exit's door object
  gun_components(), gun_children(h)  what the gun model in the hand carries
`h` is a builders.House: h.box, h.shape, h.table, h.label, h.button, ... (see the package README).
"""
import re

from . import layout as L
from . import points as P
from .common import bind, comp, obj
from .layout import DOOR_W
from .models import TOOLS as TOOL_MODELS, model

TOUCH = ["UI/ItemButtons"]  # shown only in the touch build (the game controller's MobileUI)

# Door keys and books are placed over the spawn points by the placement (presentation.py): one
# key for each locked door of the house (layout.DOORS), exactly the eight books the exit wants.
# The tools lie on their tables (layout.TABLES): (name, tag, model, the box that takes it, yaw).
# The boxes hold each model lying as it lies on the table (tools/models/tools.py).
TOOLS = {"MasterKey": ("MasterKey", "masterkey", "masterkey.glb", (0.06, 0.03, 0.14), 20),
         "Crowbar": ("Crowbar", "crowbar", "crowbar.glb", (0.06, 0.14, 0.74), 80),
         "ElectricGun": ("ElectricGun", "electricgun", "electricgun.glb", (0.08, 0.2, 0.32), -25)}
# Doors that open once and stay open (EnterDoor) instead of the ordinary door: a dead end no
# enemy patrols, so its navigation door is left out (it would hold the enemies back for good).
ONE_SHOT = {"BathroomConservatory"}


def table_top(room, table):
    """The local centre of a table's top in its room (layout.ROOMS)."""
    for builder, name, args in P.ROOM[room]["furniture"]:
        if name == table:
            c = args["center"]
            return (c[0], args["h"], c[2])
    raise KeyError("%s has no table %s" % (room, table))


def exit_door(h, door):
    """Children for the exit's door object (`Doors/ExitDoor/Door`, its hinge at the doorway's west
    edge, local +x along the leaf, -z inside the house): the extra locks across its inner face."""
    z = -0.08  # in front of the leaf, on the hall side
    planks = [h.box(n, (DOOR_W / 2, y, z), (1.3, 0.14, 0.04), "pale", layer="Interactable", rotation=(0, 0, a),
                    tag="planka", static=False, tile=(1, 1), extra=[comp("PhysicsBody", mass=3, isKinematic=True)])
              for n, y, a in (("Planka1", 1.45, 14), ("Planka", 0.75, -12))]
    chain = h.box("Bar", (DOOR_W / 2 + 0.42, 1.1, -0.05), (0.06, 0.5, 0.03), "metal", collider=False, static=False)
    return {"components": [], "children": [obj("ExtraLocks", children=planks + [chain])]}


def room_objects(h, room):
    """Positions are local to the room's south-west floor corner (see layout.py)."""
    out = []
    if room == "Living":
        # The map on its small table (House/Living/MapTable).
        x, y, z = table_top("Living", "MapTable")
        out.append(h.box("Map", (x, y + 0.01, z), (0.42, 0.01, 0.3), "paper", layer="Interactable", tag="mapTable",
                         static=False, tile=(1, 1)))
    if room == "Kitchen":
        # The extra item lies on the counter; shown only with the extra-item setting.
        out.append(h.box("ExtraItem", (2.6, 0.95, 0.3), (0.3, 0.06, 0.12), "metal", layer="Interactable",
                         static=False, tile=(1, 1)))
    for kind, (table_room, table) in L.TABLES.items():
        if kind in TOOLS and table_room == room:
            out.append(tool_on_table(h, kind, table_top(room, table)))
    return out


def tool_on_table(h, kind, top):
    """A tool lying on its table: its model, the box the player's look and the physics take."""
    name, tag, path, size, yaw = TOOLS[kind]
    x, y, z = top
    kids = []
    if kind == "ElectricGun":
        # The coil sits at the muzzle on the table too; its glow is the battery window's.
        kids.append(model("Coil", TOOL_MODELS + "electricgun-coil.glb", GUN_COIL, shadows=False))
    return model(name, TOOL_MODELS + path, (x, y + 0.005, z), rotation=(0, yaw, 0), layer="Interactable", tag=tag,
                 box=(size, (0, size[1] / 2, 0)), extra=[comp("PhysicsBody", mass=1, isKinematic=True)],
                 children=kids)


def trap_template(h, name, material):
    """A bear trap Vorna lays (copied from this inactive template): jaws open until it snaps."""
    jaws = [h.box(n, (0, 0.03, 0), (0.42, 0.02, 0.16), material, collider=False, static=False,
                  rotation=(a, 0, 0), children=[]) for n, a in (("JawA", -80), ("JawB", 80))]
    base = h.shape("Base", "cylinder", (0, 0.02, 0), [0.46, 0.02, 0.46], "metal", static=False)
    return obj(name, active=False, tag="beartrap", layer="Interactable", components=[
        comp("BoxShape", size=[0.5, 0.14, 0.5], center=[0, 0.07, 0]),
        comp("PhysicsBody", mass=4, isKinematic=True),
        comp("AnimationPlayer", clips=["anim/items/Beartrap.json"], playAutomatically=False),
        comp("AudioSource", clip="sounds/items/trap-snap.wav", spatialBlend=1, playOnEnable=False),
        comp("Beartrap")], children=[base] + jaws)


def objects(h):
    take = obj("TakeController", components=[
        comp("TakeController", NeedMasterKey="UI/NeedMasterKey", Gun="Hands/ElectricGunHand",
             TakeBook="TakeController/BookSound", TakeKey="TakeController/KeySound", KeyText="UI/Counters/KeyCount",
             BookText="UI/Counters/BookCount", MapOff="UI/ItemButtons/MapOff", MapOn="UI/ItemButtons/MapOn",
             MapHand="UI/MapHand", BookF="UI/BookF", FindExit="UI/FindExit", KeyTexture="UI/Counters/KeyTexture",
             BookTexture="UI/Counters/BookTexture"),
        comp("TakeItems", Drop="GameController", BookText="UI/Hints/BookText", KeyText="UI/Hints/KeyText",
             ElectricGunText="UI/Hints/ElectricGunText", MasterKeyText="UI/Hints/MasterKeyText",
             CrowbarText="UI/Hints/CrowbarText")], children=[
        obj("KeySound", components=[comp("AudioSource", clip="sounds/items/pick-key.wav", playOnEnable=False,
                                         volume=0.6)]),
        obj("BookSound", components=[comp("AudioSource", clip="sounds/items/pick-book.wav", playOnEnable=False,
                                          volume=0.6)])])
    locks = obj("ExtraLocksController", components=[
        comp("ExtraLocksController", NeedCrowbar="UI/NeedCrowbar", Planka1="Doors/ExitDoor/Door/ExtraLocks/Planka1",
             Planka="Doors/ExitDoor/Door/ExtraLocks/Planka", ExtraLocksObjects=["Doors/ExitDoor/Door/ExtraLocks"])])
    traps = obj("Templates", children=[trap_template(h, "BearTrap", "metal"), trap_template(h, "BearTrapNM", "toy")])
    return [take, locks, traps]


def door_components(h, door):
    # DOOR HOOK: the door component of one doorway of the house (points.doorways() entry). The
    # door object already has its collider, clips, sound source and navigation door.
    if door["name"] in ONE_SHOT:
        return [comp("EnterDoor", Open="sounds/items/door-open.wav", OpenName="DoorOpen")]
    locked = door["tag"] == "doorLocked"
    return [comp("OpenCloseDoors", Open="sounds/items/door-open.wav", Close="sounds/items/door-close.wav",
                 Locked="sounds/items/door-locked.wav", OpenName="DoorOpen", CloseName="DoorClose",
                 LockedName="DoorLocked", isLocked=locked, isClosed=True)]


def gun_components():
    return [comp("ElectricGunShoot", ElectricGunPart="Hands/ElectricGunHand/Barrel",
                 Electric="Hands/ElectricGunHand/Electric", ElectricShoot="Hands/ElectricGunHand/ElectricShoot",
                 ShootText="UI/ShootText", Ammo="UI/EnergyGauge/Fill")]


# The gun's grip in the hand (Hands/ElectricGunHand, local to the camera); its grip and its coil
# on the model (tools/models/tools.py).
GUN_GRIP = (0.19, -0.25, 0.4)
GUN_GRIP_IN_MODEL = (0, 0.03, -0.075)
GUN_COIL = (0, 0.075, 0.2)
GUN_MUZZLE = tuple(a + c - g for a, c, g in zip(GUN_GRIP, GUN_COIL, GUN_GRIP_IN_MODEL))


def gun_children(h):
    """The coil that spins, the charge glow and the beam (a trigger the enemies' volumes sense)."""
    mx, my, mz = GUN_MUZZLE
    barrel = obj("Barrel", position=GUN_MUZZLE, components=[
        comp("AnimationPlayer", clips=["anim/items/GunSpin.json"], playAutomatically=False)], children=[
        model("Coil", TOOL_MODELS + "electricgun-coil.glb", shadows=False)])
    glow = model("Electric", TOOL_MODELS + "electricgun-spark.glb", (mx, my, mz + 0.1), shadows=False, active=False)
    beam = h.box("ElectricShoot", (mx, my, mz + 1.5), (0.05, 0.05, 2.8), "beam", layer="Interactable",
                 tag="electricshoot", static=False, shadows=False, tile=(1, 1))
    beam["active"] = False
    beam["components"][2]["isTrigger"] = True
    return [barrel, glow, beam]


# The messages' column, hung from the top edge (a wide phone's screen is fewer units high than
# the reference): the first slot just under the edge, the others below it every MESSAGE_STEP, ten
# slots clear of the crosshair and the touch ring. On a narrow screen the HUD narrows them to pass
# the counters and the touch map button (MESSAGE_CORNER each side).
MESSAGE_ANCHOR = (0.5, 1)
MESSAGE_CORNER = 230
MESSAGE_TOP, MESSAGE_STEP, MESSAGE_SIZE, MESSAGE_FONT = -15, 29, (820, 27), 23
MESSAGE_LEAST = 15   # a long message on a narrow screen shrinks to this before it wraps
MESSAGES = ["UI/OneKeyUsedText", "UI/BookF", "UI/FindExit", "UI/NeedMasterKey", "UI/NeedCrowbar"]
SLOT = (0.55, 0.52, 0.48, 0.35)
KEY_GOLD = (0.9, 0.7, 0.28, 1)
BOOK_RED = (0.7, 0.18, 0.13, 1)
TOTAL = (0.62, 0.58, 0.52, 1)


def counter_icon(h, name, kind, color, pos, active):
    """A key (bow, shaft, two teeth) or a book (cover, pages, spine) drawn from plain quads in a
    40 x 40 box, so it reads at a glance without a texture of its own."""
    def part(n, at, size, c, texture=None):
        img = comp("Image", color=list(c), raycastTarget=False)
        if texture:
            img["texture"] = texture
        return obj(n, components=[h.rect((0.5, 0.5), at, size), img])
    c = list(color)
    if kind == "key":
        parts = [part("Bow", (-9, 0), (18, 18), c, "textures/house/ui-ring.png"),
                 part("Shaft", (8, 0), (20, 4), c),
                 part("Tooth1", (13, -4), (3, 7), c), part("Tooth2", (17, -4), (3, 6), c)]
    else:
        pages = [min(1.0, v + 0.45) for v in c[:3]] + [c[3]]
        parts = [part("Cover", (0, 0), (26, 32), c), part("Pages", (10, 0), (4, 27), pages),
                 part("Spine", (-11, 0), (4, 32), [v * 0.6 for v in c[:3]] + [c[3]])]
    return obj(name, active=active, components=[h.rect((0, 1), pos, (40, 40))], children=parts)


# -- the map ---------------------------------------------------------------------------------
# Each floor drawn from the layout, 16 canvas units to the metre: the ground and upper floors side
# by side, the basement under the ground floor with the legend beside it. Rooms are light paper
# on the dark of the walls between them; doorways bridge the walls (locked ones red, the exit
# green), stairs are hatched on both floors they join.
MAP_SCALE = 16
MAP_SHIFT = 40      # right of the screen's centre: clear of the counters at the top left
FLOOR_NAMES = {"Ground": "Ground floor", "Upper": "Upper floor", "Basement": "Basement"}
ROOM_NAMES = {"ChildRoom": "Child's room", "UpperBath": "Bathroom"}
PAPER, WALLS, ROOM = [0.8, 0.74, 0.58, 1], [0.22, 0.18, 0.14, 1], [0.9, 0.85, 0.7, 1]
INK, DOOR, LOCKED, EXIT = (0.15, 0.12, 0.1, 1), [0.74, 0.64, 0.46, 1], [0.68, 0.12, 0.08, 1], [0.2, 0.5, 0.25, 1]
STAIRS, TREAD_LINE, MARKER = [0.6, 0.52, 0.4, 1], [0.3, 0.25, 0.18, 1], [0.85, 0.1, 0.05, 1]


def room_title(name):
    """"GuestBedroom" as a player reads it: "Guest bedroom"."""
    if name in ROOM_NAMES:
        return ROOM_NAMES[name]
    words = re.findall(r"[A-Z][a-z]*|[a-z]+", name)
    return " ".join([words[0]] + [w.lower() for w in words[1:]])


def floor_bounds(level):
    """The world rectangle (x0, x1, z0, z1) a floor's panel shows: its rooms' extent."""
    rooms = [r["bounds"] for r in L.ROOMS if r["level"] == level]
    return (min(b[0] for b in rooms), max(b[1] for b in rooms), min(b[2] for b in rooms), max(b[3] for b in rooms))


def stairs_on(level):
    """(stairs entry, "up" or "down") for every flight that starts or ends on the level."""
    out = []
    for st in L.STAIRS:
        upper = [k for k, v in L.LEVELS.items() if abs(v - L.LEVELS[st["lower"]] - L.STOREY) < 1e-6][0]
        if level == st["lower"]:
            out.append((st, "up"))
        elif level == upper:
            out.append((st, "down"))
    return out


def house_map(h):
    from .scene import rect_minus  # the scene writer's helper; scene.py imports this module

    def at(bounds, world, inset=0.0):
        """A rectangle placed on a floor panel by anchors: world (x0, x1, z0, z1) as fractions."""
        bx0, bx1, bz0, bz1 = bounds
        x0, x1, z0, z1 = world
        return comp("RectLayout", anchorMin=[(x0 - bx0) / (bx1 - bx0), (z0 - bz0) / (bz1 - bz0)],
                    anchorMax=[(x1 - bx0) / (bx1 - bx0), (z1 - bz0) / (bz1 - bz0)], anchoredPosition=[0, 0],
                    sizeDelta=[-inset, -inset])

    def image(name, layout, color, children=None):
        return obj(name, components=[layout, comp("Image", color=list(color), raycastTarget=False)],
                   children=children)

    def text(name, layout, words, size, color=INK, least=7, align="Center"):
        return obj(name, components=[layout, comp("Text", text=words, fontSize=size, minFontSize=least, wrap=True,
                                                   alignment=align, color=list(color))])

    s = MAP_SCALE
    panel_w = (L.FOOTPRINT[1] - L.FOOTPRINT[0]) * s
    panel_h = (L.FOOTPRINT[3] - L.FOOTPRINT[2]) * s
    margin, title_h, title_gap = 24, 26, 6
    width = 3 * margin + 2 * panel_w
    height = 3 * margin + 2 * (title_h + title_gap + panel_h)
    top = height / 2
    row_y = [top - margin - title_h - title_gap - panel_h / 2]
    row_y.append(row_y[0] - panel_h / 2 - margin - title_h - title_gap - panel_h / 2)
    col_left = [-width / 2 + margin, -width / 2 + 2 * margin + panel_w]
    places = {"Ground": (0, 0), "Upper": (1, 0), "Basement": (0, 1)}
    kids, floors, door_links = [], [], []
    for level, (col, row) in places.items():
        b = floor_bounds(level)
        w, hh = (b[1] - b[0]) * s, (b[3] - b[2]) * s
        cx, cy = col_left[col] + w / 2, row_y[row] + (panel_h - hh) / 2
        parts = []
        voids = [st["void"] for st, _ in stairs_on(level)]
        for r in L.ROOMS:
            if r["level"] != level:
                continue
            # The name goes in the largest part of the room the stairs leave free.
            free = max(rect_minus(r["bounds"], voids), key=lambda p: (p[1] - p[0]) * (p[3] - p[2]))
            # Clear of the walls drawn round the room (2 units a side); a narrow room needs every unit.
            pad = 0.3 if min(free[1] - free[0], free[3] - free[2]) > 4 else 0.15
            name_box = (free[0] + pad, free[1] - pad, free[2] + pad, free[3] - pad)
            parts.append(image(r["name"], at(b, r["bounds"], 4), ROOM))
            parts.append(text(r["name"] + "Name", at(b, name_box), room_title(r["name"]), 15))
        for d in P.doorways():
            if d["level"] != level:
                continue
            half, depth = L.DOOR_W / 2, 0.22
            if d["axis"] == "x":
                box = (d["along"] - half, d["along"] + half, d["at"] - depth, d["at"] + depth)
            else:
                box = (d["at"] - depth, d["at"] + depth, d["along"] - half, d["along"] + half)
            color = EXIT if d["tag"] == "ExitDoor" else LOCKED if d["tag"] == "doorLocked" else DOOR
            parts.append(image("Door" + d["name"], at(b, box), color))
            if d["tag"] != "ExitDoor" and d["name"] not in ONE_SHOT:
                # Its colour follows the door's lock (HouseMap): red until a key opens it.
                door_links.append(("Doors/%s/Door" % d["name"], "UI/MapHand/%s/Door%s" % (level, d["name"])))
            if d["tag"] == "ExitDoor":
                # Its word just inside, in the room it leads out of.
                side = 1 if d["rooms"][0] is None else -1
                if d["axis"] == "x":
                    z = d["at"] + side * 0.3
                    word = (d["along"] - 1.4, d["along"] + 1.4, min(z, z + side * 1.2), max(z, z + side * 1.2))
                else:
                    x = d["at"] + side * 0.3
                    word = (min(x, x + side * 2.6), max(x, x + side * 2.6), d["along"] - 0.6, d["along"] + 0.6)
                parts.append(text("ExitName", at(b, word), "Exit", 14, color=EXIT, least=8))
        for st, way in stairs_on(level):
            x0, x1, z0, z1 = st["void"]
            lines = []
            bands = 8
            for i in range(1, bands):
                f = i / bands
                if st["axis"] == "z":
                    line = (0, 1, f, f)
                else:
                    line = (f, f, 0, 1)
                lines.append(obj("Tread%d" % i, components=[
                    comp("RectLayout", anchorMin=[line[0], line[2]], anchorMax=[line[1], line[3]],
                         anchoredPosition=[0, 0], sizeDelta=[0 if st["axis"] == "z" else 1.5,
                                                             1.5 if st["axis"] == "z" else 0]),
                    comp("Image", color=TREAD_LINE, raycastTarget=False)]))
            parts.append(image(st["name"] + way.capitalize(), at(b, st["void"]), STAIRS, children=lines))
        marker = obj("Marker", active=False, components=[
            comp("RectLayout", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[22, 22]),
            comp("Image", texture="textures/house/ui-disc.png", color=MARKER, raycastTarget=False)], children=[
            obj("Arrow", components=[comp("Text", text="\u2191", fontSize=17, alignment="Center",
                                          color=[1, 0.95, 0.85, 1])])])
        kids.append(h.label(level + "Title", FLOOR_NAMES[level], (0.5, 0.5),
                            (col_left[col] + panel_w / 2, row_y[row] + panel_h / 2 + title_gap + title_h / 2),
                            (panel_w, title_h), font=22, color=INK))
        kids.append(obj(level, components=[
            h.rect((0.5, 0.5), (cx, cy), (w, hh)), comp("Image", color=WALLS, raycastTarget=False),
            comp("MapFloor", worldMin=[b[0], b[2]], worldMax=[b[1], b[3]], floorHeight=L.LEVELS[level],
                 Marker="UI/MapHand/%s/Marker" % level, Title="UI/MapHand/%sTitle" % level)],
            children=parts + [marker]))
        floors.append("UI/MapHand/" + level)
    # The legend beside the basement.
    lx = col_left[0] + (floor_bounds("Basement")[1] - floor_bounds("Basement")[0]) * s + margin * 2
    ly = row_y[1] + panel_h / 2 - 20
    legend = [("YouAreHere", "You are here", MARKER, (18, 18)), ("Door", "Doorway", DOOR, (18, 8)),
              ("Locked", "Locked door: it wants a key", LOCKED, (18, 8)), ("Exit", "The way out", EXIT, (18, 8)),
              ("Stairs", "Stairs", STAIRS, (18, 18))]
    for i, (name, words, color, size) in enumerate(legend):
        y = ly - i * 34
        swatch = comp("Image", color=list(color), raycastTarget=False)
        if name == "YouAreHere":
            swatch["texture"] = "textures/house/ui-disc.png"
        kids.append(obj("Legend" + name, components=[h.rect((0.5, 0.5), (lx + 9, y), size), swatch]))
        kids.append(obj("Legend" + name + "Text", components=[
            h.rect((0.5, 0.5), (lx + 30, y), (360, 30), pivot=(0, 0.5)),
            comp("Text", text=words, fontSize=20, minFontSize=12, alignment="Left", color=list(INK))]))
    kids.append(obj("LegendClose", components=[
        h.rect((0.5, 0.5), (lx, ly - len(legend) * 34 - 10), (400, 30), pivot=(0, 0.5)),
        comp("Text", text="R: put the map away", fontSize=18, minFontSize=12, alignment="Left",
             color=[0.35, 0.3, 0.24, 1])]))
    return obj("MapHand", active=False, components=[
        h.rect((0.5, 0.5), (MAP_SHIFT, 0), (width, height)),
        comp("Image", color=PAPER, raycastTarget=False),
        comp("HouseMap", Player="Player", Floors=floors, hereColor=[0.6, 0.08, 0.05, 1],
             otherColor=[0.42, 0.37, 0.3, 1], Doors=[d for d, _ in door_links],
             DoorMarks=[m for _, m in door_links], doorColor=DOOR, lockedColor=LOCKED)], children=kids)


def ui_widgets(h):
    disc = "textures/house/ui-disc.png"
    # The trap controls are always there; the traps switch their images on while they hold the player.
    trap = h.button("RemoveTrap", None, (0.5, 0), (0, 200), (130, 130), image=disc, color=(0.6, 0.15, 0.1, 0.7),
                    press=[bind("UI/RemoveTrap", "ODown", "ButtonHoldDetector")],
                    release=[bind("UI/RemoveTrap", "OUp", "ButtonHoldDetector")],
                    extra=[comp("ButtonHoldDetector", targetButton="UI/RemoveTrap", FPS="Player")])
    trap["components"][1]["enabled"] = False
    gauge = obj("BearTrapHealth", components=[
        h.rect((0.5, 0), (0, 110), (300, 18)),
        comp("Image", enabled=False, color=[0.8, 0.15, 0.1, 0.9], fillMethod="Horizontal", fillAmount=0,
             raycastTarget=False)])

    def message(name, text):
        # Messages hide themselves two seconds after they are shown; the HUD (scene.py) stacks
        # them in one column at the top, so their own y is only where they start.
        m = h.label(name, text, MESSAGE_ANCHOR, (0, MESSAGE_TOP), MESSAGE_SIZE, font=MESSAGE_FONT, active=False)
        m["components"][1]["minFontSize"] = MESSAGE_LEAST
        m["components"].append(comp("deactivateTexts"))
        return m

    def hint(name, text):
        return h.label(name, text, (0.5, 0.5), (0, -60), (600, 34), font=22, active=False,
                       color=(0.8, 0.78, 0.7, 0.9))

    counters = obj("Counters", components=[h.rect((0, 1), (0, 0), (0, 0))], children=[
        # A dark plate keeps the numbers readable over a lit wall.
        obj("Plate", components=[h.rect((0, 1), (108, -64), (196, 104)),
                                 comp("Image", color=[0.03, 0.025, 0.02, 0.45], raycastTarget=False)]),
        # Each row: a dim outline of its icon always, the lit icon while the count is not 0
        # (the interaction controller's), the count and the total beside it.
        counter_icon(h, "KeySlot", "key", SLOT, (40, -40), True),
        counter_icon(h, "KeyTexture", "key", KEY_GOLD, (40, -40), False),
        h.label("KeyCount", "0", (0, 1), (96, -40), (56, 40), font=28, align="Right"),
        h.label("KeyTotal", "/ 0", (0, 1), (168, -40), (72, 40), font=28, align="Left", color=TOTAL),
        counter_icon(h, "BookSlot", "book", SLOT, (40, -88), True),
        counter_icon(h, "BookTexture", "book", BOOK_RED, (40, -88), False),
        h.label("BookCount", "0", (0, 1), (96, -88), (56, 40), font=28, align="Right"),
        h.label("BookTotal", "/ 8", (0, 1), (168, -88), (72, 40), font=28, align="Left", color=TOTAL)])
    hints = obj("Hints", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=[
        hint("BookText", "E: take the book"), hint("KeyText", "E: take the key"),
        hint("ElectricGunText", "E: take the electric gun"), hint("MasterKeyText", "E: take the master key"),
        hint("CrowbarText", "E: take the crowbar")])
    # Shown only while the gun is in hand (the HUD switches it).
    energy = obj("EnergyGauge", active=False, components=[h.rect((1, 0), (-150, 50), (180, 14)),
                                            comp("Image", color=[0.1, 0.1, 0.12, 0.7], raycastTarget=False)],
                 children=[obj("Fill", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                   comp("Image", color=[0.5, 0.8, 1.0, 0.9], fillMethod="Horizontal",
                                                        fillAmount=0, raycastTarget=False)])])
    map_hand = house_map(h)
    gun = "Hands/ElectricGunHand"
    buttons = obj("ItemButtons", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=[
        h.button("FireButton", "ZAP", (1, 0), (-170, 400), (120, 120), image=disc, color=(0.15, 0.25, 0.35, 0.6),
                 press=[bind(gun, "Up", "ElectricGunShoot")], release=[bind(gun, "Down", "ElectricGunShoot")],
                 font=26),
        h.button("MapOff", "MAP", (1, 1), (-170, -60), (100, 70), image=disc, color=(0.25, 0.22, 0.2, 0.6),
                 click=[bind("TakeController", "UseMap", "TakeController")], font=22),
        h.button("MapOn", "MAP", (1, 1), (-170, -60), (100, 70), image=disc, color=(0.45, 0.35, 0.2, 0.7),
                 click=[bind("TakeController", "UseMap", "TakeController")], font=22)])
    buttons["children"][1]["active"] = False
    buttons["children"][2]["active"] = False
    drop_text = h.label("DropText", "Space: drop   Shift+Space: throw", (0.5, 0), (0, 22), (520, 28), font=22,
                        active=False)
    shoot_text = h.label("ShootText", "Left button: fire   X: spin", (1, 0), (-140, 22), (260, 28), font=20,
                         active=False)
    # The key hints shrink before they would spill out of their boxes (a longer language).
    for hint_line in (drop_text, shoot_text):
        hint_line["components"][1]["minFontSize"] = 14
    # The hints under the map, the messages and counters over it.
    return [hints, map_hand, message("OneKeyUsedText", "A key was used."),
            # The key hints keep to the bottom edge, under the subtitles.
            drop_text,
            message("BookF", "The door will not open. Eight books are still missing from the house."),
            message("FindExit", "All eight books. Now get out."),
            message("NeedMasterKey", "The planks are off, but the lock wants the master key."),
            message("NeedCrowbar", "Nailed shut. Something could pry these planks off."),
            shoot_text,
            counters, energy, gauge, trap, buttons]
