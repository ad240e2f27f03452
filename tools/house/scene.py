"""The scene writer for the house "Scene": the walls of every level with their doorways, the rooms
from layout.ROOMS (floors, ceilings, lamps, furniture), the stairs, the doors, the named points,
the player rig, the game controller and the screens. The other areas' objects come
from their own modules (items, enemies, presentation), called from `scene()` below."""
from . import enemies, furnish, items, presentation, scenes_menu
from .common import bind, comp, obj
from .models import TOOLS as TOOL_MODELS, model
from . import layout as L
from . import points as P
from .layout import AMBIENT, EYE_STAND, FOG, LAYERS, PLAYER_HEIGHT, PLAYER_RADIUS, PLAYER_START, ROOMS, SIGHT_LAYERS




def player(h):
    cam = "Player/Head/CameraPivot/Camera"
    camera = obj("Camera", components=[
        comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60),
        comp("AudioListener"),
        comp("LookThaelis", Thaelis="Enemies/Thaelis",
             Layer=SIGHT_LAYERS,
             audioSource=cam, objectToActivate="UI/ThaelisStare", fadeSpeed=1),
        comp("AudioSource", clip="sounds/house/apparition.wav", loop=True, playOnEnable=False, volume=0),
    ], children=[
        # The player's own dim light, so the dark rooms are never fully black up close.
        obj("PlayerLight", position=(0.15, -0.1, 0.1), components=[
            comp("Light", lightType="Point", color=[0.85, 0.8, 0.7], intensity=0.55, range=3.2)]),
        obj("DropPoint", position=(0, -0.25, 0.6)),
    ])
    steps = {s.capitalize() if s != "tile" else "Tile": ["sounds/house/step-%s-%d.wav" % (s, i + 1) for i in range(3)]
             for s in ("wood", "carpet", "tile")}
    pivot = obj("CameraPivot", components=[
        comp("AnimationPlayer", clips=["anim/player/HeadBobAnim2.json", "anim/player/HeadIdleAnimation.json",
                                       "anim/player/Shake.json"],
             defaultClip="HeadIdleAnimation", playAutomatically=True),
        # The head-bob clip's footfalls play the floor's step sounds here.
        comp("Footsteps", Player="Player", Floor=["Default"], volume=0.35, **steps),
        comp("AudioSource", spatialBlend=0, playOnEnable=False, volume=0.35)], children=[camera])
    head = obj("Head", position=(0, EYE_STAND, 0), children=[pivot])
    return obj("Player", tag="Player", layer="Player", position=PLAYER_START, components=[
        comp("CharacterMover", height=PLAYER_HEIGHT, radius=PLAYER_RADIUS, center=[0, PLAYER_HEIGHT / 2, 0],
             stepOffset=L.PLAYER_STEP, slopeLimit=45),
        comp("FirstPersonController", gravity=-9.81, joystick="UI/JoystickArea/Joystick", Layer=["Furniture"],
             CameraPivot="Player/Head/CameraPivot", minLookAngle=-90, maxLookAngle=90),
        comp("AnimationPlayer", clips=["anim/player/Crouch.json", "anim/player/Stand.json"],
             playAutomatically=False),
    ], children=[head])


def hands(h):
    """Where a carried tool shows: rides along with the camera, turning with a small lag. Each
    tool is its model with the player's hand closed round its grip."""
    def held(path, grip_at, rot, grip, hand_rot=(0, 0, 0)):
        """The tool turned by `rot` about its grip (`grip` in the model), the grip at `grip_at`."""
        return obj("Model", position=grip_at, rotation=rot, children=[
            model("Tool", TOOL_MODELS + path, tuple(-c for c in grip), shadows=False),
            model("Hand", TOOL_MODELS + "hand.glb", rotation=hand_rot, shadows=False)])
    kids = [obj("CrowbarHand", active=False, children=[
                held("crowbar.glb", (0.24, -0.27, 0.45), (-35, -8, 0), (0, 0.011, -0.12))]),
            obj("MasterKeyHand", active=False, children=[
                held("masterkey.glb", (0.15, -0.16, 0.34), (-40, -20, -10), (0, 0.006, -0.06), (0, 0, -60))]),
            obj("ElectricGunHand", active=False, components=items.gun_components(),
                children=[held("electricgun.glb", items.GUN_GRIP, None, items.GUN_GRIP_IN_MODEL, (-72, 0, 0))]
                + items.gun_children(h))]
    return obj("Hands", position=(PLAYER_START[0], EYE_STAND, PLAYER_START[2]), components=[
        comp("FollowTransform", goFollow="Player/Head/CameraPivot/Camera", Player="Player", speed=14)], children=kids)


# The player's limp body wears the player's model (tools/models/characters.py): the upper body
# moves the torso's joints, the legs the hips' and the legs'.
PLAYER_MODEL = "models/characters/player.glb"
RAGDOLL_BODIES = {"Torso": ("Torso", "Head", "ArmL", "ArmR"), "Legs": ("Pelvis", "LegL", "LegR")}


def ragdoll(h):
    """The player's limp body, shown at the player's pose on death; its camera takes over the view.
    Upper body and legs are two bodies jointed at the hip, so it folds as it falls. Each body
    holds a `Joint...` object where each of its joints of the model sits (as it would stand
    upright), and the model's Skin names those."""
    rest = dict(enemies.rest_places("Player"))
    upright = {"Torso": (0, 1.3, 0), "Legs": (0, 0.42, 0)}

    def joints(body):
        return [obj("Joint" + j, position=tuple(a - b for a, b in zip(rest[j], upright[body])))
                for j in RAGDOLL_BODIES[body]]
    torso = obj("Torso", position=(0, 1.3, 0.1), rotation=(12, 0, 0), layer="Ragdoll", components=[
        comp("PhysicsBody", mass=40, drag=0.2, angularDrag=0.6),
        comp("CapsuleShape", radius=0.25, height=0.95),
        comp("AudioSource", clip="sounds/house/body-fall.wav", playOnEnable=False, spatialBlend=1),
        comp("PlayerFallerSound"),
    ], children=joints("Torso"))
    legs = obj("Legs", position=(0, 0.42, 0), rotation=(6, 0, 0), layer="Ragdoll", components=[
        comp("PhysicsBody", mass=25, drag=0.2, angularDrag=0.6),
        comp("CapsuleShape", radius=0.17, height=0.84),
        comp("HingeJoint", connectedBody="PlayerRagdoll/Torso", anchor=[0, 0.42, 0], axis=[1, 0, 0],
             lowerLimit=-15, upperLimit=100),
    ], children=joints("Legs"))
    body_of = {j: b for b, js in RAGDOLL_BODIES.items() for j in js}
    drawer = [comp("MeshHolder", mesh=PLAYER_MODEL), comp("MeshDrawer"),
              comp("Skin", joints=["PlayerRagdoll/%s/Joint%s" % (body_of[j], j) for j, _ in enemies.rest_places("Player")])]
    # The view of the death: from just behind the head (the eyes are inside the torso's capsule)
    # as the body drops, then up and back to look down on it.
    camera = obj("DeathCamera", position=(0, EYE_STAND + 0.25, -0.45), components=[
        comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60),
        comp("DeathCamera", Body="PlayerRagdoll/Torso", delay=0.4, pullTime=2.2, height=1.8, back=1.4,
             clearance=0.3, wallLayers=["Default", "Walls", "Furniture", "Door"])])
    return obj("PlayerRagdoll", active=False, components=drawer, children=[torso, legs, camera])


def controller(h):
    mobile = ["UI/LookPad", "UI/JoystickArea", "UI/CrouchControls", "UI/InteractButton", "UI/PauseButton"] + items.TOUCH
    return obj("GameController", components=[
        comp("GameController", postProcess="Environment", ExtraItem="House/Kitchen/ExtraItem",
             Sensivity=scenes_menu.SENSITIVITY, SensMenu="UI/SensMenu",
             PauseFocus="UI/SensMenu/Options/Nav/ResumeButton", Map="House/Living/Map",
             Vorna="Enemies/VornaParent", Baby="Enemies/Baby", Mom="Enemies/Mom", EnemyThaelis="Enemies/Thaelis",
             GameOver="Overlay/GameOver", UI="UI", PlayerRagdoll="PlayerRagdoll", Player="Player",
             Thaelis="Player/Head/CameraPivot/Camera", BloodScene="Overlay/BloodScene",
             rayLayer=SIGHT_LAYERS, Distance=3,
             Camera="Player/Head/CameraPivot/Camera", OneKeyUsedText="UI/OneKeyUsedText", MobileUI=mobile),
        comp("DropItems", Player="Player", DropSP="Player/Head/CameraPivot/Camera/DropPoint"),
        comp("Inventory", CrowbarHand="Hands/CrowbarHand", MasterKeyHand="Hands/MasterKeyHand",
             ElectricGunHand="Hands/ElectricGunHand", DropText="UI/DropText"),
    ])

# -- widgets ----------------------------------------------------------------------------


def ui(h):
    ring, disc = "textures/house/ui-ring.png", "textures/house/ui-disc.png"
    crosshair = obj("Crosshair", components=[h.rect((0.5, 0.5), (0, 0), (6, 6)),
                                             comp("Image", texture=disc, color=[0.9, 0.88, 0.8, 0.6],
                                                  raycastTarget=False)])
    # Touch controls: the look pad under everything, the stick bottom-left, buttons right.
    look_pad = obj("LookPad", components=[
        h.rect((0.35, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("Image", color=[1, 1, 1, 0.0]),
        comp("SimpleTouchPad", playerTransform="Player", cameraTransform="Player/Head/CameraPivot/Camera")])
    joystick = obj("JoystickArea", components=[h.rect((0, 0), (190, 190), (300, 300))], children=[
        obj("Joystick", components=[
            h.rect((0.5, 0.5), (0, 0), (220, 220)),
            comp("Image", texture=ring, color=[0.85, 0.85, 0.85, 0.55]),
            comp("SimpleJoystick", background="UI/JoystickArea/Joystick",
                 handle="UI/JoystickArea/Joystick/Handle", maxOffset=100, deadZone=0.1)], children=[
            obj("Handle", components=[h.rect((0.5, 0.5), (0, 0), (96, 96)),
                                      comp("Image", texture=disc, color=[0.9, 0.9, 0.9, 0.6])])])])
    crouch_icons = [
        obj("Stand", components=[comp("Text", text="▲", fontSize=40, alignment="Center", color=[0.9, 0.86, 0.78, 1])]),
        obj("Crouch", active=False, components=[comp("Text", text="▼", fontSize=40, alignment="Center",
                                                     color=[0.9, 0.86, 0.78, 1])])]
    crouch = obj("CrouchControls", components=[
        h.rect((1, 0), (-330, 150), (120, 120)),
        comp("CrouchButtons", Stand="UI/CrouchControls/CrouchButtonParent/CrouchButton/Stand",
             CrouchButton="UI/CrouchControls/CrouchButtonParent/CrouchButton",
             Crouch="UI/CrouchControls/CrouchButtonParent/CrouchButton/Crouch",
             CrouchButtonParent="UI/CrouchControls/CrouchButtonParent", Player="Player")], children=[
        obj("CrouchButtonParent", children=[
            h.button("CrouchButton", None, (0.5, 0.5), (0, 0), (120, 120), image=disc,
                        color=(0.25, 0.22, 0.2, 0.6), click=[bind("Player", "C", "FirstPersonController")],
                        children=crouch_icons)])])
    interact = h.button("InteractButton", "E", (1, 0), (-170, 260), (120, 120), image=disc,
                           color=(0.25, 0.22, 0.2, 0.6), click=[bind("GameController", "Interact", "GameController")],
                           font=40)
    pause = h.button("PauseButton", "II", (1, 1), (-70, -66), (96, 96), image=disc, color=(0.25, 0.22, 0.2, 0.6),
                        click=[bind("GameController", "StopMenu", "GameController")], font=30)
    menu = scenes_menu.pause_menu(h)
    # The opening hint is one of the messages: it takes the first slot and goes after 6 s.
    start_hint = h.label("StartHint", "Find the eight books. Then find the way out.", items.MESSAGE_ANCHOR,
                         (0, items.MESSAGE_TOP), items.MESSAGE_SIZE, font=items.MESSAGE_FONT,
                         color=(0.8, 0.75, 0.68, 1))
    start_hint["components"][1]["minFontSize"] = items.MESSAGE_LEAST
    start_hint["components"].append(comp("DestroySelf", DestroyTimer=6))
    messages = ["UI/StartHint"] + items.MESSAGES + ["UI/KnockedOut/%d" % i for i in range(1, 5)]
    hud = comp("HudDisplay", KeyTotal="UI/Counters/KeyTotal", BookTotal="UI/Counters/BookTotal",
               EnergyGauge="UI/EnergyGauge", GunControls=["UI/ItemButtons/FireButton"], Pause="UI/SensMenu", Messages=messages,
               messageTop=items.MESSAGE_TOP, messageStep=items.MESSAGE_STEP, messageWidth=items.MESSAGE_SIZE[0],
               cornerClear=items.MESSAGE_CORNER, BookF="UI/BookF")
    return obj("UI", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=0,
                                      fitReference=True, insideSafeArea=True), hud,
                                 comp("UiScale", keep=["UI/Captions"])],
               children=[look_pad, crosshair] + items.ui_widgets(h) + enemies.ui_widgets(h) +
               [start_hint, joystick, crouch, interact, pause] + scenes_menu.ui_widgets(h) + [menu])

def overlay(h):
    return obj("Overlay", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=5)],
               children=[
                   obj("BloodScene", components=[
                       h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                       comp("Image", texture="textures/house/blood.png", color=[0.8, 0.05, 0.03, 0],
                            raycastTarget=False)]),
                   # Up at the death for the whole wait, but clear until the fall has been seen.
                   obj("GameOver", active=False, components=[
                       h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                       comp("Image", color=[0, 0, 0, 0], raycastTarget=False),
                       comp("DeathScreen", Backdrop="Overlay/GameOver", Caption="Overlay/GameOver/Text", delay=2.5,
                            fadeTime=1.5, backdropAlpha=0.8)], children=[
                       h.label("Text", "YOU DIED", (0.5, 0.5), (0, 0), (800, 120), font=72,
                                  color=(0.7, 0.08, 0.06, 1))])])



def rect_minus(rect, holes):
    """The rectangle (x0, x1, z0, z1) with the holes cut out, as up to 4 pieces per hole."""
    pieces = [rect]
    for hx0, hx1, hz0, hz1 in holes:
        out = []
        for x0, x1, z0, z1 in pieces:
            ix0, ix1, iz0, iz1 = max(x0, hx0), min(x1, hx1), max(z0, hz0), min(z1, hz1)
            if ix0 >= ix1 or iz0 >= iz1:
                out.append((x0, x1, z0, z1))
                continue
            for part in [(x0, x1, z0, iz0), (x0, x1, iz1, z1), (x0, ix0, iz0, iz1), (ix1, x1, iz0, iz1)]:
                if part[1] - part[0] > 1e-6 and part[3] - part[2] > 1e-6:
                    out.append(part)
        pieces = out
    return pieces


def merge(intervals):
    out = []
    for a, b in sorted(intervals):
        if out and a <= out[-1][1] + 1e-6:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return out


def fmt(v):
    return ("%g" % v).replace("-", "m").replace(".", "_")


def wall_pieces(spans, cuts, y, top):
    """(from, to, bottom, top) of the boxes along one wall line: the rooms' edges merged, reaching
    half a thickness past the ends, split at every room corner (so each piece faces the same rooms
    from end to end and a room's lights stay on its side, lit per vertex too), with a lintel over
    each doorway."""
    breaks = sorted({round(v, 4) for span in spans for v in span})
    out = []
    for ma, mb in merge(spans):
        for a, b in zip(breaks, breaks[1:]):
            if a < ma - 1e-6 or b > mb + 1e-6:
                continue
            a = a - L.HT if abs(a - ma) < 1e-6 else a
            b = b + L.HT if abs(b - mb) < 1e-6 else b
            start = a
            for d in sorted(x for x in cuts if a < x < b):
                lo, hi = d - L.DOOR_W / 2, d + L.DOOR_W / 2
                out += [(start, lo, y, top), (lo, hi, y + L.DOOR_H, top)]
                start = hi
            out.append((start, b, y, top))
    return [p for p in out if p[1] - p[0] > 1e-6]


def level_walls(h, level):
    """The walls of one level: every room edge once, cut at the doorways, with lintels."""
    lines = {}
    for r in ROOMS:
        if r["level"] != level:
            continue
        x0, x1, z0, z1 = r["bounds"]
        for axis, c, a, b in [("x", z0, x0, x1), ("x", z1, x0, x1), ("z", x0, z0, z1), ("z", x1, z0, z1)]:
            lines.setdefault((axis, round(c, 4)), []).append((a, b))
    y = L.LEVELS[level]
    top = y + L.STOREY if level != "Upper" else y + L.WALL_H + L.SLAB
    material = "plaster" if level == "Basement" else "wallpaper"
    walls = []
    for (axis, c), spans in sorted(lines.items()):
        cuts = [d["along"] for d in P.doorways() if d["level"] == level and d["axis"] == axis and abs(d["at"] - c) < 1e-4]
        parts = []
        for lo, hi, y0, y1 in wall_pieces(spans, cuts, y, top):
            length, height = hi - lo, y1 - y0
            kind = "Lintel" if y0 > y + 1e-6 else "Segment"
            if axis == "x":
                center, size = ((lo + hi) / 2, (y0 + y1) / 2, c), (length, height, L.WALL_T)
            else:
                center, size = (c, (y0 + y1) / 2, (lo + hi) / 2), (L.WALL_T, height, length)
            parts.append(h.box("%s%d" % (kind, len(parts) + 1), center, size, material,
                               tile=(length, min(height, L.WALL_H))))
        walls.append(obj("Wall%s%s" % (axis.upper(), fmt(c)), static=True, children=parts))
    return obj(level, static=True, children=walls)


def shell(h):
    return obj("Shell", static=True, children=[level_walls(h, lv) for lv in L.LEVELS])


def holes(level, kind):
    """Stair holes in a level's floors ("floor") or ceilings ("ceiling")."""
    out = []
    for st in L.STAIRS:
        lower = st["lower"]
        upper = [k for k, v in L.LEVELS.items() if abs(v - L.LEVELS[lower] - L.STOREY) < 1e-6][0]
        if (kind == "floor" and level == upper) or (kind == "ceiling" and level == lower):
            out.append(st["void"])
    return out


def slabs(h, entry, kind):
    x0, x1, z0, z1 = entry["bounds"]
    y = 0 if kind == "floor" else L.WALL_H
    material = entry["floor"] if kind == "floor" else "plaster"
    out = []
    pieces = rect_minus((x0, x1, z0, z1), holes(entry["level"], kind))
    for i, (a0, a1, b0, b1) in enumerate(pieces):
        w, d = a1 - a0, b1 - b0
        name = ("Floor" if kind == "floor" else "Ceiling") + ("" if len(pieces) == 1 else str(i + 1))
        center = ((a0 + a1) / 2 - x0, y - L.SLAB / 2 if kind == "floor" else y + L.SLAB / 2, (b0 + b1) / 2 - z0)
        out.append(h.box(name, center, (w, L.SLAB, d), material, layer="Default" if kind == "floor" else "Walls",
                         tile=(w, d), shadows=False))
    return out


def room(h, entry):
    """A room from its layout entry: floor, ceiling, lamp and furniture (local to its south-west
    corner), then what the other areas put in it."""
    x0, x1, z0, z1 = entry["bounds"]
    kids = slabs(h, entry, "floor") + slabs(h, entry, "ceiling")
    if entry["lamp_at"] is not None:
        at = ((x1 - x0) / 2, (z1 - z0) / 2) if entry["lamp_at"] == "centre" else entry["lamp_at"]
        kids.append(furnish.dress_lamp(h.lamp("Lamp", (at[0], 2.35, at[1]), entry["light"], entry["intensity"],
                                              entry["range"],
                                              bulb="bulb-cold" if entry["light"] in (L.COLD, L.SICK) else "bulb-warm")))
    for builder, name, args in entry["furniture"]:
        kids.append(furnish.dress(entry, builder, name, getattr(h, builder)(name, **args)))
    kids += furnish.extras(entry)
    kids += items.room_objects(h, entry["name"])
    # The presentation's room objects are placed in world coordinates: moved into the room's frame.
    corner = (x0, L.LEVELS[entry["level"]], z0)
    for o in presentation.room_objects(h, entry["name"]):
        p = o.get("position", [0, 0, 0])
        o["position"] = [p[i] - corner[i] for i in range(3)]
        kids.append(o)
    keep_lights_inside(kids, entry)
    return obj(entry["name"], position=(x0, L.LEVELS[entry["level"]], z0), static=True, children=kids)


def light_box(entry):
    """The room's box for its lights: its own wall faces inside, the next room's outside."""
    x0, x1, z0, z1 = entry["bounds"]
    y = L.LEVELS[entry["level"]]
    m = L.HT / 2
    top = y + L.WALL_H + L.SLAB - 0.05
    return [x0 - m, y - 0.1, z0 - m], [x1 + m, top, z1 + m]


def keep_lights_inside(objects, entry):
    lo, hi = light_box(entry)
    for o in objects:
        for c in o.get("components", []):
            if c["kind"] == "Light":
                c.update(limitToBox=True, boxMin=lo, boxMax=hi)
        keep_lights_inside(o.get("children", []), entry)


def stairs(h):
    rise = L.STOREY / L.STEPS
    kids = []
    for st in L.STAIRS:
        y0 = L.LEVELS[st["lower"]]
        parts = [h.flight("Flight", y0, st["axis"], st["start"], st["dir"], st["across"], L.STEPS, L.TREAD, rise)]
        for i, (axis, c, a, b) in enumerate(st["rails"]):
            ends = ((a, c), (b, c)) if axis == "x" else ((c, a), (c, b))
            parts.append(h.rail("Rail%d" % (i + 1), ends[0], ends[1], y0 + L.STOREY))
        kids.append(obj(st["name"], static=True, children=parts))
    return obj("Stairs", static=True, children=kids)


def door(h, d):
    """One door: a static frame at the hinge and the swinging object with everything on it."""
    y = d["y"]
    if d["axis"] == "x":
        hinge, yaw = (d["along"] - L.DOOR_W / 2, y, d["at"]), 0
    else:
        hinge, yaw = (d["at"], y, d["along"] + L.DOOR_W / 2), 90  # +90: the leaf's +x runs to -z
    w, hh, t = L.DOOR_W - 0.04, L.DOOR_H - 0.02, 0.05
    leaf = [h.box("Leaf", (w / 2 + 0.02, hh / 2, 0), (w, hh, t), "door", collider=False, static=False, tile=(1, 1)),
            # Knobs are little blocks: a sphere's hundreds of triangles per door add up in 36 doors.
            h.box("Knob", (w - 0.1, 1.0, -0.045), (0.06, 0.06, 0.04), "metal", collider=False, static=False),
            h.box("Knob2", (w - 0.1, 1.0, 0.045), (0.06, 0.06, 0.04), "metal", collider=False, static=False)]
    if d["tag"] == "ExitDoor":
        extra = items.exit_door(h, d)
        swing = obj("Door", tag="ExitDoor", layer="Interactable", static=True, components=[
            comp("BoxShape", center=[w / 2 + 0.02, hh / 2, 0], size=[w, hh, t])] + extra.get("components", []),
            children=leaf + extra.get("children", []))
        return obj(d["name"], position=hinge, rotation=(0, yaw, 0), static=True, children=[swing])
    locked = d["tag"] == "doorLocked"
    comps = [comp("BoxShape", center=[w / 2 + 0.02, hh / 2, 0], size=[w, hh, t]),
             comp("AnimationPlayer", clips=["anim/doors/DoorOpen.json", "anim/doors/DoorClose.json",
                                            "anim/doors/DoorLocked.json"], playAutomatically=False),
             comp("AudioSource", clip="sounds/items/door-open.wav", spatialBlend=1, playOnEnable=False, volume=0.8),
             comp("NavDoor", center=[L.DOOR_W / 2, 1.1, 0], size=[L.DOOR_W + 0.2, 2.2, 0.6], isLocked=locked,
                  isClosed=True)]
    comps += items.door_components(h, d)
    if any(c["kind"] == "OpenCloseDoors" for c in comps):
        comps[3]["source"] = {"object": "Doors/%s/Door" % d["name"], "kind": "OpenCloseDoors"}
    if any(c["kind"] == "EnterDoor" for c in comps):
        del comps[3]  # a door that never closes again holds no one back: no navigation door
    swing = obj("Door", tag=d["tag"], layer="Door", components=comps, children=leaf)
    return obj(d["name"], position=hinge, rotation=(0, yaw, 0), static=True, children=[swing])


def doors(h):
    return obj("Doors", children=[door(h, d) for d in P.doorways()])


def point_groups(h):
    """Every named place of the house, grouped: spawn sites, patrol and respawn points, power
    points, bear-trap spots, hiding places."""
    spawns = [obj(n, position=p, tag=t) for n, p, t, _ in P.sites()]
    # Groups named "MomPatrol", not "Mom": the enemies' own objects are found by name.
    patrol = [obj(who + "Patrol", children=[obj(n, position=p) for n, p, _ in pts]) for who, pts in P.patrol().items()]
    respawn = [obj(who + "Respawn", children=[obj(n, position=p) for n, p, _ in pts])
               for who, pts in P.respawn().items()]
    power = [h.socket(n, p, yaw) for n, p, yaw, _ in P.power_points()]
    traps = [obj(n, position=p) for n, p, _ in P.trap_spots()]
    hides = [obj(n, position=p) for n, p, _ in P.hiding_places()]
    return obj(P.POINTS_ROOT, children=[
        obj("ItemSpawns", children=spawns), obj("Patrol", children=patrol), obj("Respawn", children=respawn),
        obj("PowerPoints", children=power), obj("TrapSpots", children=traps), obj("HidingPlaces", children=hides)])


def drones():
    """Each level hums in its own low key: looping sources that fade out within a few rooms."""
    kids = []
    for level, (clip, spots) in L.DRONES.items():
        y = L.LEVELS[level] + 1.5
        for i, (x, z) in enumerate(spots):
            kids.append(obj("%s%d" % (level, i + 1), position=(x, y, z), components=[
                comp("AudioSource", clip=clip, loop=True, volume=0.3, playOnEnable=True, spatialBlend=1,
                     minDistance=3, maxDistance=11, rollOff="Linear")]))
    # Now and then the house settles somewhere near the player: a knock, a creak, a ticking pipe.
    settle = ["sounds/house/settle-%d.wav" % i for i in (1, 2, 3)] + ["sounds/house/creak.wav"]
    kids.append(obj("Settling", components=[
        comp("AudioSource", volume=0.5, spatialBlend=1, minDistance=2, maxDistance=14, rollOff="Linear"),
        comp("AmbientSounds", Player="Player", Clips=settle, minGap=20, maxGap=60, minDistance=3, maxDistance=9,
             volume=0.5)]))
    return obj("Drones", children=kids)


def scene(h):
    house = obj("House", static=True, children=[shell(h), stairs(h)] + [room(h, r) for r in ROOMS])
    env = obj("Environment", components=[
        comp("EnvironmentSettings", fog=True, ambientLight=AMBIENT, **FOG),
        comp("PostEffects", enabled=False, exposure=1.05, contrast=1.15, saturation=0.7,
             tint=[0.95, 1.0, 0.9], vignette=0.55, grain=0.08, dither=True, ditherLevels=32),
        # Climbing no higher than the player, the mesh never leads onto a flight from its side.
        comp("NavMeshSettings", layers=L.NAV_LAYERS, bakedFile="nav/Scene.nav", agentClimb=L.PLAYER_STEP),
        comp("AudioSource", clip="sounds/house/house-drone.wav", loop=True, volume=0.12, playOnEnable=True)],
        children=[drones()])
    return {
        "// about": "The house: three levels (basement, ground floor, upper floor) of rooms joined by two "
                    "staircases and the cellar stairs, lit by a few weak lamps. Written by tools/gen_scenes.py "
                    "(tools/house/); edit the layout there and run it again.",
        "layers": LAYERS,
        "objects": [env, house, doors(h), point_groups(h), player(h), hands(h), ragdoll(h), enemies.objects(h),
                    controller(h), ui(h), overlay(h), scenes_menu.turn_device(h, pause=True)] + items.objects(h) +
                   presentation.objects(h),
    }
