"""Items, doors and their screens: keys, books, the map, the tools on their tables, the doors, the
exit and its planks, the power point, bear-trap templates, the gun's parts, and the counters and
messages on screen. The items developer owns this file.

The scene writer calls:
  room_objects(h, room)  objects inside a room (`House/<room>/...`), after its furniture
  objects(h)             top-level objects of the scene (templates, controllers, ...)
  ui_widgets(h)          widgets on the `UI` canvas (`UI/<name>`)
  door_components(h, door)  the door component(s) for one door object (see DOOR HOOK below)
  gun_components(), gun_children(h)  what the gun model in the hand carries
`h` is a builders.House: h.box, h.shape, h.table, h.label, h.button, ... (see the package README).
"""
from .clips import OPEN_ANGLE
from .common import bind, comp, obj
from .layout import DOOR_H, DOOR_W, HOUSE

TOUCH = ["UI/ItemButtons"]  # shown only in the touch build (the game controller's MobileUI)

# Door keys and books are placed over the spawn points by the placement (presentation.py): two
# keys for the two locked doors below, exactly the eight books the exit wants.
# Heights are the tops they lie on (a cabinet's top board ends 0.04 above its body).
TOOLS = {"Living": [("MasterKey", "masterkey", (-5.9, 0.435, -3.1), (0.05, 0.02, 0.16), "brass")],
         "Kitchen": [("Crowbar", "crowbar", (-4.2, 0.785, 2.9), (0.7, 0.04, 0.05), "metal")],
         "Bedroom": [("ElectricGun", "electricgun", (2.6, 0.965, 5.6), (0.14, 0.14, 0.34), "figure")]}
# Doorways that get a door: (room the door object sits in, name, wall axis, wall coordinate,
# doorway centre, tag, locked, one-shot, standing open).
DOORS = [
    ("Hall", "LivingDoor", "z", -1.25, -3.0, "doorLocked", True, False, False),
    ("Hall", "KitchenDoor", "z", -1.25, 3.5, "doorRclosed", False, False, False),
    ("Hall", "NurseryDoor", "z", 1.25, -2.5, "doorRclosed", False, False, True),
    ("Hall", "BedroomDoor", "z", 1.25, 3.0, "doorRclosed", False, False, False),
    ("Living", "PantryDoor", "x", 1.0, -4.5, "doorLocked", True, False, False),
]
# Both locked doors lead into the living room, where nothing is placed at random: a key or a book
# can never end up behind a lock, so every run can be won. The room holds the map and the master key.
POWER_POINTS = {"Hall": [(-1.16, 0.9, 1.5, -90)], "Bedroom": [(1.35, 0.9, 1.2, -90)]}
DOOR_CLIPS = ["anim/items/DoorOpen.json", "anim/items/DoorClose.json", "anim/items/DoorLocked.json"]
EXIT_Z = HOUSE[3] - 0.02


def pickup(h, name, tag, pos, size, material, body=False):
    extra = [comp("PhysicsBody", mass=1, isKinematic=True)] if body else []
    return h.box(name, pos, size, material, layer="Interactable", tag=tag, static=False, tile=(1, 1), extra=extra)


def door(h, name, axis, c, d, tag, locked, once, opened=False):
    """A door turning on its hinge edge: the frame gives the wall's direction and holds the
    navigation door; the door object itself carries the collider, clips and sound, so the ray's
    object is the door."""
    # Each door swings away from the hall (or south, into the living room): the hinge is on the side
    # that makes the opening clip's turn go into the room.
    if axis == "z" and c < 0:
        frame_pos, yaw = (c, 0, d - DOOR_W / 2), -90
    elif axis == "z":
        frame_pos, yaw = (c, 0, d + DOOR_W / 2), 90
    else:
        frame_pos, yaw = (d + DOOR_W / 2, 0, c), 180
    leaf_w, leaf_h = DOOR_W - 0.04, DOOR_H - 0.04
    comps = [comp("BoxShape", size=[leaf_w, leaf_h, 0.05], center=[DOOR_W / 2, leaf_h / 2, 0]),
             comp("AnimationPlayer", clips=DOOR_CLIPS, playAutomatically=False),
             comp("AudioSource", spatialBlend=1, playOnEnable=False, volume=0.8)]
    if once:
        comps.append(comp("EnterDoor", Open="sounds/items/door-open.wav", OpenName="DoorOpen"))
    else:
        comps += [comp("OpenCloseDoors", Open="sounds/items/door-open.wav", Close="sounds/items/door-close.wav",
                       Locked="sounds/items/door-locked.wav", OpenName="DoorOpen", CloseName="DoorClose",
                       LockedName="DoorLocked", isLocked=locked, isClosed=not opened)]
    leaf = h.box("Leaf", (DOOR_W / 2, leaf_h / 2, 0), (leaf_w, leaf_h, 0.045), "door", collider=False, static=False,
                 tile=(1, 1))
    knob = h.shape("Knob", "sphere", (DOOR_W - 0.12, 1.0, -0.05), 0.07, "brass" if locked else "metal", static=False)
    plate = [h.box("Lock", (DOOR_W - 0.12, 0.9, -0.03), (0.07, 0.12, 0.02), "brass", collider=False, static=False)] \
        if locked else []
    inner = obj("Door", tag=tag, layer="Interactable", components=comps, children=[leaf, knob] + plate,
                rotation=(0, -OPEN_ANGLE, 0) if opened else None)
    # The navigation door sits on the frame, which never turns: its box covers the doorway however
    # the leaf stands when the mesh is baked.
    nav = [] if once else [comp("NavDoor", size=[DOOR_W, 2.2, 0.6], center=[DOOR_W / 2, 1.1, 0], isLocked=locked,
                                isClosed=not opened)]
    return obj(name, position=frame_pos, rotation=(0, yaw, 0), components=nav, children=[inner])


def cupboard_door(h):
    """The nursery wardrobe's door: opens once (and stays open) on the first press."""
    leaf = h.box("Leaf", (0.5, 0.9, 0), (0.98, 1.8, 0.03), "door", collider=False, static=False, tile=(1, 1))
    knob = h.shape("Knob", "sphere", (0.88, 1.0, -0.03), 0.05, "metal", static=False)
    inner = obj("Door", layer="Interactable", components=[
        comp("BoxShape", size=[0.98, 1.8, 0.04], center=[0.5, 0.9, 0]),
        comp("AnimationPlayer", clips=DOOR_CLIPS[:1], playAutomatically=False),
        comp("AudioSource", spatialBlend=1, playOnEnable=False, volume=0.8),
        comp("EnterDoor", Open="sounds/items/door-open.wav", OpenName="DoorOpen")], children=[leaf, knob])
    return obj("WardrobeDoor", position=(7.28, 0.05, -2.5), rotation=(0, -90, 0), children=[inner])


def exit_door(h):
    """The front door at the north end of the hall, and the extra locks across it."""
    z = -0.08  # in front of the leaf, on the hall side
    planks = [h.box(n, (0, y, z), (1.3, 0.14, 0.04), "pale", layer="Interactable", rotation=(0, 0, a), tag="planka",
                    static=False, tile=(1, 1), extra=[comp("PhysicsBody", mass=3, isKinematic=True)])
              for n, y, a in (("Planka1", 1.45, 14), ("Planka", 0.75, -12))]
    chain = h.box("Bar", (0.42, 1.1, -0.05), (0.06, 0.5, 0.03), "metal", collider=False, static=False)
    locks = obj("ExtraLocks", children=planks + [chain])
    return obj("FrontDoor", position=(0, 0, EXIT_Z), static=True, children=[
        h.box("Leaf", (0, DOOR_H / 2, 0), (DOOR_W, DOOR_H, 0.06), "door", layer="Interactable", tile=(1, 1),
              tag="ExitDoor"),
        h.shape("Knob", "sphere", (0.38, 1.0, -0.06), 0.07, "metal"), locks])


def power_point(h, name, pos):
    x, y, z, yaw = pos
    return h.box(name, (x, y, z), (0.18, 0.25, 0.04), "socket-glow", layer="Interactable", rotation=(0, yaw, 0),
                 tag="electric", static=False, tile=(1, 1))


def room_objects(h, room):
    out = []
    if room == "Hall":
        out.append(exit_door(h))
    if room == "Living":
        # The map on its small table (House/Living/MapTable).
        out.append(h.box("Map", (-7.5, 0.71, 0.2), (0.42, 0.01, 0.3), "paper", layer="Interactable", tag="mapTable",
                         static=False, tile=(1, 1)))
    if room == "Kitchen":
        # The extra item lies on the counter; shown only with the extra-item setting.
        out.append(h.box("ExtraItem", (-6.1, 0.95, 5.55), (0.3, 0.06, 0.12), "metal", layer="Interactable",
                         static=False, tile=(1, 1)))
    if room == "Nursery":
        out.append(cupboard_door(h))
    for name, tag, p, size, mat in TOOLS.get(room, []):
        out.append(pickup(h, name, tag, p, size, mat, body=True))
    for i, p in enumerate(POWER_POINTS.get(room, [])):
        out.append(power_point(h, "PowerPoint%d" % (i + 1), p))
    for where, name, axis, c, d, tag, locked, once, opened in DOORS:
        if where == room:
            out.append(door(h, name, axis, c, d, tag, locked, once, opened))
    return out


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
        comp("ExtraLocksController", NeedCrowbar="UI/NeedCrowbar", Planka1="House/Hall/FrontDoor/ExtraLocks/Planka1",
             Planka="House/Hall/FrontDoor/ExtraLocks/Planka", ExtraLocksObjects=["House/Hall/FrontDoor/ExtraLocks"])])
    traps = obj("Templates", children=[trap_template(h, "BearTrap", "metal"), trap_template(h, "BearTrapNM", "toy")])
    return [take, locks, traps]


def door_components(h, door):
    # DOOR HOOK: the house's own door slots come here; the items' doors are built by door() above.
    return []


def gun_components():
    return [comp("ElectricGunShoot", ElectricGunPart="Hands/ElectricGunHand/Barrel",
                 Electric="Hands/ElectricGunHand/Electric", ElectricShoot="Hands/ElectricGunHand/ElectricShoot",
                 ShootText="UI/ShootText", Ammo="UI/EnergyGauge/Fill")]


def gun_children(h):
    """The barrel that spins, the charge glow and the beam (a trigger the enemies' volumes sense)."""
    barrel = obj("Barrel", position=(0.25, -0.2, 0.72), components=[
        comp("AnimationPlayer", clips=["anim/items/GunSpin.json"], playAutomatically=False)], children=[
        h.shape("Coil", "cylinder", (0, 0, 0), [0.07, 0.09, 0.07], "brass", rotation=(90, 0, 0), shadows=False,
                static=False)])
    glow = h.box("Electric", (0.25, -0.2, 0.8), (0.05, 0.05, 0.05), "beam", collider=False, static=False,
                 shadows=False)
    glow["active"] = False
    beam = h.box("ElectricShoot", (0.25, -0.2, 2.2), (0.05, 0.05, 2.8), "beam", layer="Interactable",
                 tag="electricshoot", static=False, shadows=False, tile=(1, 1))
    beam["active"] = False
    beam["components"][2]["isTrigger"] = True
    return [barrel, glow, beam]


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

    def message(name, text, pos=-160):
        # Messages hide themselves two seconds after they are shown.
        m = h.label(name, text, (0.5, 0.5), (0, pos), (900, 50), font=30, active=False)
        m["components"].append(comp("deactivateTexts"))
        return m

    def hint(name, text):
        return h.label(name, text, (0.5, 0.5), (0, -60), (600, 34), font=22, active=False,
                       color=(0.8, 0.78, 0.7, 0.9))

    def icon(name, color, pos):
        return obj(name, active=False, components=[h.rect((0, 1), pos, (34, 34)),
                                                   comp("Image", texture=disc, color=list(color), raycastTarget=False)])

    counters = obj("Counters", components=[h.rect((0, 1), (0, 0), (0, 0))], children=[
        icon("KeyTexture", (0.85, 0.66, 0.25, 0.9), (40, -40)),
        h.label("KeyCount", "0", (0, 1), (85, -40), (60, 40), font=28, align="Left"),
        icon("BookTexture", (0.65, 0.16, 0.12, 0.9), (40, -85)),
        h.label("BookCount", "0", (0, 1), (85, -85), (60, 40), font=28, align="Left")])
    hints = obj("Hints", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=[
        hint("BookText", "E: take the book"), hint("KeyText", "E: take the key"),
        hint("ElectricGunText", "E: take the electric gun"), hint("MasterKeyText", "E: take the master key"),
        hint("CrowbarText", "E: take the crowbar")])
    energy = obj("EnergyGauge", components=[h.rect((1, 0), (-120, 40), (180, 14)),
                                            comp("Image", color=[0.1, 0.1, 0.12, 0.7], raycastTarget=False)],
                 children=[obj("Fill", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                   comp("Image", color=[0.5, 0.8, 1.0, 0.9], fillMethod="Horizontal",
                                                        fillAmount=0, raycastTarget=False)])])
    # The map in the hand: the house's rooms seen from above.
    from .layout import ROOMS
    rooms = []
    for r in ROOMS:
        x0, x1, z0, z1 = r["bounds"]
        rooms.append(obj(r["name"], components=[
            h.rect((0.5, 0.5), ((x0 + x1) / 2 * 26, (z0 + z1) / 2 * 26), ((x1 - x0) * 26 - 6, (z1 - z0) * 26 - 6)),
            comp("Image", color=[0.36, 0.3, 0.22, 0.9], raycastTarget=False)], children=[
            h.label("Name", r["name"], (0.5, 0.5), (0, 0), (200, 30), font=18, color=(0.12, 0.1, 0.08, 1))]))
    map_hand = obj("MapHand", active=False, components=[
        h.rect((0.5, 0.5), (0, 0), (470, 350)), comp("Image", color=[0.78, 0.72, 0.56, 0.95], raycastTarget=False)],
        children=rooms)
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
    return [message("OneKeyUsedText", "A key was used.", -120),
            h.label("DropText", "Space: drop   Shift+Space: throw", (0.5, 0), (0, 60), (700, 40), font=24,
                    active=False),
            message("BookF", "The door will not open. Eight books are still missing from the house."),
            message("FindExit", "All eight books. Now get out."),
            message("NeedMasterKey", "The planks are off, but the lock wants the master key."),
            message("NeedCrowbar", "Nailed shut. Something could pry these planks off."),
            h.label("ShootText", "Left button: fire   X: spin", (0.5, 0), (0, 95), (700, 34), font=22, active=False),
            counters, hints, energy, map_hand, gauge, trap, buttons]
