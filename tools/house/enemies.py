"""The enemies: Mom, Baby, Vorna and Thaelis (figures, brains, eyes, limp bodies) and their points,
clips and sounds. The enemies developer owns this file.

The scene writer calls:
  objects(h)     the `Enemies` root and everything under it (`Enemies/<name>`)
  ui_widgets(h)  widgets on the `UI` canvas (knock-out messages, the hit overlay, the stare)
The generator calls assets() for the enemies' clips and sounds (path under assets/ -> bytes).

Every figure is one rig of pivots (pelvis, torso, head, arms, legs) under a `Body` object that
holds the animation player, so the clips below serve every figure; each silhouette differs in
its proportions: Mom tall with a long skirt, Baby small with a big head, Vorna gaunt with long
arms, Thaelis pale and legless, floating above the floor.
"""
import math

from . import layout as L
from . import output
from . import points as P
from .common import comp, obj
from .models import CHARACTERS, joint_objects, skeleton, skinned
from .items import MESSAGE_ANCHOR, MESSAGE_FONT, MESSAGE_LEAST, MESSAGE_SIZE, MESSAGE_TOP
from .sounds import Lcg, wav_bytes

# The house's patrol and respawn points (layout.PATROL, layout.RESPAWN, also under Points/): each
# enemy starts at its first, across the house, turned away from the player's start.
PATROL = {who: [p for _, p, _ in pts] for who, pts in P.patrol().items()}
RESPAWN = {who: [p for _, p, _ in pts] for who, pts in P.respawn().items()}


def facing_away(p):
    """The yaw (degrees, 0 = +Z) that turns a figure at p away from the player's start."""
    sx, _, sz = L.PLAYER_START
    return round(math.degrees(math.atan2(p[0] - sx, p[2] - sz)), 1)


START = {who: (PATROL[who][0], facing_away(PATROL[who][0])) for who in ("Mom", "Baby", "Vorna")}
THAELIS_HOME = (17.0, 1.0, 0.0)  # out of sight, outside the house, until she is sent near the player
THAELIS_PIVOT = 1.0              # her pivot (the one point that counts as seen) is chest high

# Proportions: height, shoulder width, limb thickness, head size, arm length. The models are
# built to the same (tools/models/characters.py FIGURES); rest_places() refuses a model whose
# joints stand elsewhere, so the colliders, eyes and limp bodies below fit the mesh.
FIGURES = {
    "Mom": dict(h=2.05, w=0.44, limb=0.11, head=0.24, arm=0.9, skirt=True),
    "Baby": dict(h=1.0, w=0.34, limb=0.1, head=0.36, arm=0.4),
    "Vorna": dict(h=2.15, w=0.34, limb=0.075, head=0.22, arm=1.02),
    "Thaelis": dict(h=1.75, w=0.36, limb=0.08, head=0.23, arm=0.72, robe=True, hover=0.25),
    "Player": dict(h=1.8, w=0.42, limb=0.1, head=0.23, arm=0.75),
}
# The house's doors are on their own layer ("Door"): sight stops at them, the door rays find them.
EYE_MASK = ["Default", "Walls", "Furniture", "Player", "Interactable", "Door"]  # the player and what hides them
OBSTACLES = ["Default", "Walls", "Furniture", "Interactable", "Door"]            # never the player's own collider
DOOR_RAYS = ["Default", "Walls", "Interactable", "Door"]
KNOCKED_OUT = ["It is down. It will be back in two minutes.", "It is down. It will be back in a minute.",
               "It is down. It will be back in half a minute.", "It is down. It will be back in fifteen seconds."]


def dims(name):
    f = dict(FIGURES[name])
    f["leg"] = f["h"] * 0.47
    f["torso"] = f["h"] * 0.3
    return f


# ---- figures -----------------------------------------------------------------------------------


def model_of(name):
    return CHARACTERS + name.lower() + ".glb"


def rig(h, name, hand=None):
    """The joint objects of the figure's skinned model (tools/models/characters.py), rooted at
    `Pelvis` under `Body` (feet at its origin), with the eye and the face on the head and, for a
    chaser, the hand's trigger at the right arm's end."""
    f = dims(name)
    head, arm = f["head"], f["arm"]
    extra = {"Head": [obj("Eye", position=(0, head * 0.55, head * 0.3), components=[
                          comp("Camera", enabled=False, fieldOfView=75, aspect=1.5, nearClip=0.1, farClip=60)]),
                      obj("Face", position=(0, head * 0.5, head * 0.5))]}
    if hand:
        extra["ArmR"] = [hand(arm)]
    rest_places(name)  # refuses a model built to other proportions
    roots = joint_objects(model_of(name), extra)
    assert len(roots) == 1 and roots[0]["name"] == "Pelvis", name
    return roots[0]


def body_components(name, root):
    """The Body's drawer: the skinned model, moved by the joint objects under root/Body."""
    return skinned(model_of(name), root + "/Body")


def head_path(root, name):
    return root + "/Body/Pelvis/Torso/Head"


def rest_places(name):
    """Each joint of the figure's model where it stands at rest, feet at the origin; refused
    (ValueError) when that is not where FIGURES puts it."""
    joints = skeleton(model_of(name))
    local = {n: (p, at) for n, p, at in joints}

    def world(n):
        p, at = local[n]
        return at if p is None else tuple(a + b for a, b in zip(world(p), at))
    f = dims(name)
    pelvis = f["leg"] + f.get("hover", 0)
    torso = pelvis + f["h"] * 0.03
    want = {"Pelvis": (0, pelvis, 0), "Torso": (0, torso, 0), "Head": (0, torso + f["torso"], 0),
            "ArmL": (-(f["w"] + f["limb"]) / 2, torso + f["torso"] * 0.93, 0),
            "ArmR": ((f["w"] + f["limb"]) / 2, torso + f["torso"] * 0.93, 0),
            "LegL": (-f["w"] / 4, pelvis, 0), "LegR": (f["w"] / 4, pelvis, 0)}
    out = [(n, world(n)) for n, _, _ in joints]
    for n, at in out:
        if n not in want or max(abs(a - b) for a, b in zip(at, want[n])) > 1e-3:
            raise ValueError("%s: joint %s stands at %s, the figure's proportions put it at %s"
                             % (model_of(name), n, at, want.get(n)))
    return out


def ragdoll_template(h, name):
    """The limp body: the figure's model on jointed boxes, kept inactive until a copy is placed.
    Each box carries a `Joint` object where its joint of the skeleton sits, and the model's
    Skin names those, so the mesh falls with the boxes."""
    f = dims(name)
    w, t, leg, torso, head, arm = f["w"], f["limb"], f["leg"], f["torso"], f["head"], f["arm"]
    hip_y = leg + 0.02
    tag = name + "Body"
    rest = dict(rest_places(name))
    base = "Enemies/Templates/%sRagdoll/" % name

    def part(pname, center, size, joint=None, sound=False, tilt=(0, 0, 0), lean=0):
        comps = [comp("BoxShape", size=list(size)),
                 comp("PhysicsBody", mass=round(size[0] * size[1] * size[2] * 900, 2), drag=0.05, angularDrag=0.4)]
        if joint:
            comps.append(joint)
        if sound:
            comps += [comp("AudioSource", clip="sounds/house/body-fall.wav", volume=0.7, spatialBlend=1),
                      comp("RagdollFallEnemy")]
        # The joint's place from the box's centre as it would stand upright (`lean` undone).
        upright = (center[0], center[1], center[2] - lean)
        at = tuple(a - b for a, b in zip(rest[pname], upright))
        return obj(pname, position=center, rotation=tilt, tag=tag, layer="Ragdoll", components=comps,
                   children=[obj("Joint", position=at)])

    def cone(to, anchor_y, axis, swing, twist):
        return comp("ConeTwistJoint", connectedBody=base + to, anchor=[0, anchor_y, 0], axis=axis,
                    swingLimit=swing, twistLimit=twist)

    # The copy stands as the figure stood, its upper body already slumping forward, so it falls.
    # Anchors are in each box's own units (half its size is 0.5), as the boxes were unit cubes.
    lean = 20
    torso_y = hip_y + torso / 2 + 0.04
    lz = math.sin(math.radians(lean))
    arm_y = torso_y + torso / 2 - arm / 2
    parts = [
        part("Pelvis", (0, hip_y, 0), (w * 0.9, f["h"] * 0.08, w * 0.55), sound=True, tilt=(6, 0, 0)),
        part("Torso", (0, torso_y, lz * torso / 2), (w, torso, w * 0.55), tilt=(lean, 0, 0), lean=lz * torso / 2,
             joint=comp("HingeJoint", connectedBody=base + "Pelvis", anchor=[0, -torso / 2, 0], axis=[1, 0, 0],
                        lowerLimit=-25, upperLimit=70), sound=True),
        part("Head", (0, torso_y + torso / 2 + head / 2 + 0.02, lz * (torso + head)), (head * 0.9, head, head * 0.95),
             joint=cone("Torso", -0.55 * head, [0, 1, 0], 40, 30), tilt=(lean, 0, 0), lean=lz * (torso + head)),
        part("ArmL", (-(w / 2 + t), arm_y, 0), (t, arm, t), joint=cone("Torso", 0.5 * arm, [0, -1, 0], 80, 25)),
        part("ArmR", (w / 2 + t, arm_y, 0), (t, arm, t), joint=cone("Torso", 0.5 * arm, [0, -1, 0], 80, 25)),
    ]
    if not f.get("robe"):
        parts += [part("LegL", (-w / 4, hip_y - leg / 2 - 0.02, 0), (t * 1.25, leg, t * 1.25),
                       joint=cone("Pelvis", 0.52 * leg, [0, -1, 0], 55, 15)),
                  part("LegR", (w / 4, hip_y - leg / 2 - 0.02, 0), (t * 1.25, leg, t * 1.25),
                       joint=cone("Pelvis", 0.52 * leg, [0, -1, 0], 55, 15))]
    drawer = [comp("MeshHolder", mesh=model_of(name)), comp("MeshDrawer"),
              comp("Skin", joints=[base + n + "/Joint" for n, _ in rest_places(name)])]
    return obj(name + "Ragdoll", active=False, components=drawer, children=parts)


def points(name, kind, pts):
    # Turned away from the player's start: Vorna takes a spawn point's rotation with its position.
    return obj(name + kind, children=[obj("%s%d" % (kind, i + 1), position=p, rotation=(0, facing_away(p), 0))
                                      for i, p in enumerate(pts)])


# Footfalls: the house's step sounds, heard in the room and a little beyond (Baby's lighter).
STEP_CLIPS = {k: ["sounds/house/step-%s-%d.wav" % (s, i + 1) for i in range(3)]
              for k, s in (("Wood", "wood"), ("Carpet", "carpet"), ("Tile", "tile"))}
STEP_VOLUME = {"Mom": 0.55, "Baby": 0.35, "Vorna": 0.5}


def footsteps(root, name):
    """The body's Footsteps and the `Feet` object its steps play on."""
    steps = comp("Footsteps", Player=root, Floor=["Default"], volume=STEP_VOLUME[name], Source=root + "/Feet",
                 **STEP_CLIPS)
    feet = obj("Feet", components=[comp("AudioSource", volume=STEP_VOLUME[name], spatialBlend=1, minDistance=1.5,
                                        maxDistance=14)])
    return steps, feet


def chaser(h, name, speed_note=None):
    """Mom or Baby: the chaser's root with its agent, eye, brain, hand and chase cue."""
    f = dims(name)
    root = "Enemies/" + name
    pos, yaw = START[name]
    r = max(0.22, f["w"] * 0.65)
    reach = 0.45 if name == "Baby" else 0.4
    steps, feet = footsteps(root, name)

    def hand(arm):
        return obj("Hand", position=(0, -arm, 0), layer="Enemy", components=[
            comp("SphereShape", radius=reach, isTrigger=True), comp("HandTrigger", Hit=root + "/Body")])

    body = obj("Body", components=body_components(name, root) + [
        comp("AnimationPlayer", clips=["anim/enemies/%s%s.json" % (name, c) for c in ("Walk", "Idle", "Attack", "Shock")],
             defaultClip="Idle", playAutomatically=True),
        comp("Hit", CameraShake="Player/Head/CameraPivot", HitUI="UI/HitOverlay"),
        comp("AudioSource", clip="sounds/house/enemies/blow.wav", volume=0.8, spatialBlend=1),
        steps,
    ], children=[rig(h, name, hand=hand)])
    n = len(PATROL[name])
    return obj(name, position=pos, rotation=(0, yaw, 0), layer="Enemy", components=[
        comp("CapsuleShape", center=[0, f["h"] / 2, 0], radius=r, height=f["h"]),
        comp("CapsuleShape", center=[0, f["h"] / 2, 0], radius=r + 0.15, height=f["h"] + 0.1, isTrigger=True),
        comp("NavAgent", speed=2, acceleration=10, angularSpeed=360, stoppingDistance=0.9 if name == "Baby" else 1.1,
             radius=0.3, height=f["h"]),
        comp("EnemyAI", SeeSound=root + "/ChaseCue", Text=["UI/KnockedOut/%d" % i for i in range(1, 5)],
             yellowRay=root + "/DoorRay", Ragdoll="Enemies/Templates/%sRagdoll" % name, RagdollSP=root,
             Target="Enemies/%sPatrol/Patrol1" % name, Player="Player",
             Navs=["Enemies/%sPatrol/Patrol%d" % (name, i + 1) for i in range(n)],
             Spawn=["Enemies/%sRespawn/Respawn%d" % (name, i + 1) for i in range(len(RESPAWN[name]))],
             Agent=root, AttackDistance=1.35 if name == "Baby" else 1.6, AnimHolder=root + "/Body",
             WalkAnimName="Walk", IdleAnimName="Idle", AttackAnimName="Attack", ShockAnimName="Shock",
             LookAt=root, myLayer=DOOR_RAYS),
        comp("EnemyEye", layerMask=EYE_MASK, myTransform=head_path(root, name) + "/Eye", target="Player/Head",
             cam=head_path(root, name) + "/Eye", enemy=root),
        comp("HeadLookAt", head=head_path(root, name), target="Player/Head", maxYaw=70, maxPitch=35, turnRate=6),
    ], children=[
        body,
        obj("DoorRay", position=(0, min(1.0, f["h"] * 0.5), 0.2)),
        feet,
        obj("ChaseCue", active=False, components=[
            comp("AudioSource", clip="sounds/house/enemies/chase-cue.wav", loop=True, volume=0.55, playOnEnable=True,
                 spatialBlend=0.3)]),
    ])


def vorna(h):
    """Vorna: her brain, agent, colliders and audio on `VornaParent` itself."""
    name, root = "Vorna", "Enemies/VornaParent"
    f = dims(name)
    pos, yaw = START[name]
    head = root + "/Body/Pelvis/Torso/Head"
    steps, feet = footsteps(root, name)
    body = obj("Body", components=body_components(name, root) + [
        comp("AnimationPlayer", clips=["anim/enemies/%s.json" % c for c in
                                       ("VornaWalk", "VornaIdle", "VornaLook", "VornaHit", "VornaShock")],
             defaultClip="idle", playAutomatically=True),
        comp("AudioSource", volume=0.9, spatialBlend=0.8, maxDistance=25),  # her voice lines
        steps,
    ], children=[rig(h, name)])
    return obj("VornaParent", active=False, position=pos, rotation=(0, yaw, 0), layer="Enemy", components=[
        comp("CapsuleShape", center=[0, f["h"] / 2, 0], radius=0.3, height=f["h"]),
        comp("CapsuleShape", center=[0, f["h"] / 2, 0], radius=0.62, height=f["h"] + 0.1, isTrigger=True),
        # She never opens a door that started locked: her paths go round those.
        comp("NavAgent", speed=2.2, acceleration=10, angularSpeed=300, stoppingDistance=0.6, radius=0.3, height=f["h"],
             avoidDoorTag="doorLocked"),
        comp("AudioSource", volume=1, spatialBlend=0),  # the sting and the blow, right in the ear
        comp("HeadLookAt", head=head, target="Player/Head", maxYaw=75, maxPitch=40, turnRate=7),
        comp("EnemyAIVorna", Text=["UI/KnockedOut/%d" % i for i in range(1, 5)], arrowHitName="Shock",
             Hit="sounds/house/enemies/vorna-blow.wav", Jumpscare="sounds/house/enemies/jumpscare.wav",
             LookTransform=head + "/Face", HUD="UI", Ragdoll="Enemies/Templates/VornaRagdoll", RagdollSP=root,
             BearTrapSP=root + "/TrapSpot", BearTrap=TRAP, BearTrapNM=TRAP_NM, HearObject="Enemies/VornaHearMark",
             Player="Player",
             VornaVoice=["sounds/house/enemies/vorna-voice%d.wav" % i for i in range(1, 4)],
             Nav=["Enemies/VornaPatrol/Patrol%d" % (i + 1) for i in range(len(PATROL[name]))],
             Spawn=["Enemies/VornaRespawn/Respawn%d" % (i + 1) for i in range(len(RESPAWN[name]))],
             Anim=root + "/Body", Agent=root, Layer=DOOR_RAYS, Ray=root + "/DoorRay",
             Target="Enemies/VornaPatrol/Patrol1"),
        comp("EnemyEyeVorna", target="Player/Head", viewAngle=100, Roar=root + "/Roar", myTransform=head + "/Eye",
             ObstacleMask=OBSTACLES, vorna=root),
    ], children=[
        body,
        obj("DoorRay", position=(0, 1.0, 0.2)),
        feet,
        # At her feet, the one spot sure to be floor: a spot behind her went into the wall at her back.
        obj("TrapSpot", position=(0, 0, 0)),
        obj("HitVolume", layer="Enemy", components=[
            comp("CapsuleShape", center=[0, f["h"] * 0.55, 0], radius=0.4, height=f["h"] * 0.7, isTrigger=True),
            comp("hitElectric", vorna=root)]),
        obj("Roar", active=False, components=[
            comp("AudioSource", clip="sounds/house/enemies/vorna-roar.wav", volume=0.9, playOnEnable=True,
                 spatialBlend=0.6, maxDistance=30)]),
    ])


# Vorna lays the items area's bear traps (their templates).
TRAP = "Templates/BearTrap"
TRAP_NM = "Templates/BearTrapNM"


def thaelis(h):
    f = dims("Thaelis")
    return obj("Thaelis", position=THAELIS_HOME, rotation=(0, -90, 0), layer="Enemy", components=[
        comp("CapsuleShape", center=[0, f["h"] / 2 + f["hover"] - THAELIS_PIVOT, 0], radius=0.28, height=f["h"]),
        comp("PhysicsBody", isKinematic=True, useGravity=False),
        comp("EnemyAIThaelis", targetObject="Player", minDistance=2.5, maxDistance=7),
    ], children=[obj("Body", position=(0, -THAELIS_PIVOT, 0), components=body_components("Thaelis", "Enemies/Thaelis") + [
        comp("AnimationPlayer", clips=["anim/enemies/ThaelisFloat.json"], defaultClip="Float", playAutomatically=True)],
        children=[rig(h, "Thaelis")])])


def objects(h):
    templates = obj("Templates", children=[ragdoll_template(h, n) for n in ("Mom", "Baby", "Vorna")])
    pts = [points(n, k, (PATROL if k == "Patrol" else RESPAWN)[n]) for n in ("Mom", "Baby", "Vorna")
           for k in ("Patrol", "Respawn")]
    return obj("Enemies", children=[chaser(h, "Mom"), chaser(h, "Baby"), vorna(h), thaelis(h),
                                    obj("VornaHearMark"), templates] + pts)


def ui_widgets(h):
    # Messages of the HUD's column (scene.py): it sets their height in the column.
    kids = [obj(str(i + 1), active=False, components=[
        h.rect(MESSAGE_ANCHOR, (0, MESSAGE_TOP), MESSAGE_SIZE),
        comp("Text", text=KNOCKED_OUT[i], fontSize=MESSAGE_FONT, minFontSize=MESSAGE_LEAST, color=[0.85, 0.75, 0.6, 1],
             alignment="Center")])
        for i in range(4)]
    return [
        # Shown while the player looks at the apparition.
        obj("ThaelisStare", active=False, components=[
            h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            comp("Image", color=[0.3, 0.35, 0.5, 0.12], raycastTarget=False)]),
        # A blow that lands: the screen flashes red for half a second.
        obj("HitOverlay", active=False, components=[
            h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            comp("Image", color=[0.55, 0.02, 0.0, 0.45], raycastTarget=False)]),
        obj("KnockedOut", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=kids),
    ]


# ---- clips -------------------------------------------------------------------------------------


def motion(who, name, wrap, clip_name=None, events=None):
    """A clip file whose motion is the model's animation `name` (tools/models/characters.py),
    with the game's wrap mode and events; called `clip_name` (default `name`) by the player."""
    c = {"name": clip_name or name, "wrap": wrap, "motion": model_of(who) + "#" + name}
    if events:
        c["events"] = events
    return c


def steps(period):
    """A foot lands at each end of the legs' swing: Step() (Footsteps on the body) sounds it."""
    return [{"time": 0.0, "method": "Step"}, {"time": round(period / 2, 4), "method": "Step"}]


def clips():
    out = {}
    # The chasers: a stiff, lurching walk; the attack brings the right arm down across the player
    # at 0.75 s (the moment of the blow): one blow in 1.5 s, so a player struck once can still
    # break away.
    for who in ("Mom", "Baby"):
        out["anim/enemies/%sWalk.json" % who] = motion(who, "Walk", "loop", events=steps(1.0))
        out["anim/enemies/%sIdle.json" % who] = motion(who, "Idle", "loop")
        out["anim/enemies/%sAttack.json" % who] = motion(who, "Attack", "loop", events=[{"time": 0.75, "method": "Beat"}])
        out["anim/enemies/%sShock.json" % who] = motion(who, "Shock", "once")
    # Vorna: long slow strides; she looks about when she searches; her catch lunges at the face.
    out["anim/enemies/VornaWalk.json"] = motion("Vorna", "Walk", "loop", events=steps(1.3))
    out["anim/enemies/VornaIdle.json"] = motion("Vorna", "idle", "loop")
    out["anim/enemies/VornaLook.json"] = motion("Vorna", "Look", "loop")
    out["anim/enemies/VornaHit.json"] = motion("Vorna", "Hit", "once")
    out["anim/enemies/VornaShock.json"] = motion("Vorna", "Shock", "once")
    # Thaelis drifts: a slow rise and fall, arms half raised.
    out["anim/enemies/ThaelisFloat.json"] = motion("Thaelis", "Float", "loop")
    # The camera's shake when a blow lands (on the player's camera pivot).
    out["anim/player/Shake.json"] = {"name": "Shake", "wrap": "once", "length": 0.35, "curves": [
        {"property": "position", "keys": [[0, 0, 0, 0], [0.05, 0.04, -0.03, 0], [0.1, -0.05, 0.02, 0],
                                          [0.17, 0.03, -0.02, 0], [0.25, -0.015, 0.01, 0], [0.35, 0, 0, 0]]},
        {"property": "rotation", "keys": [[0, 0, 0, 0], [0.05, -4, 3, 6], [0.1, 3, -4, -7], [0.17, -2, 2, 4],
                                          [0.25, 1, -1, -2], [0.35, 0, 0, 0]]},
    ]}
    return out


# ---- sounds ------------------------------------------------------------------------------------

RATE = 11025


def env(i, n, attack, release):
    a = min(1.0, i / max(1, attack))
    r = min(1.0, (n - i) / max(1, release))
    return a * r


def snd_chase_cue(seconds=4.0):
    """A low pulse with a dissonant scrape on top; loops (whole cycles)."""
    n, rnd, lp, out = int(RATE * seconds), Lcg(21), 0.0, []
    for i in range(n):
        t = i / RATE
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * 2.0 * t)
        s = 0.4 * math.sin(2 * math.pi * 49 * t) * pulse + 0.18 * math.sin(2 * math.pi * 311 * t) * (1 - pulse)
        s += 0.12 * math.sin(2 * math.pi * 330 * t) * (1 - pulse)
        lp += (rnd.next() - lp) * 0.2
        out.append(s + 0.12 * lp * pulse)
    return out


def snd_blow():
    n, rnd, lp, out = int(RATE * 0.35), Lcg(7), 0.0, []
    for i in range(n):
        t = i / RATE
        lp += (rnd.next() - lp) * 0.35
        out.append((0.8 * lp + 0.6 * math.sin(2 * math.pi * (110 - 120 * t) * t)) * math.exp(-t * 14))
    return out


def snd_roar(seconds=1.6, seed=31, base=80.0):
    """A growl: a buzzing low voice through a rough formant, swelling and dying."""
    n, rnd, out = int(RATE * seconds), Lcg(seed), []
    phase, lp, bp = 0.0, 0.0, 0.0
    for i in range(n):
        t = i / RATE
        f = base * (1 + 0.25 * math.sin(2 * math.pi * 0.7 * t)) + 12 * rnd.next()
        phase += f / RATE
        saw = 2 * (phase % 1.0) - 1
        lp += (saw + 0.6 * rnd.next() - lp) * 0.25
        bp += (lp - bp) * 0.5
        out.append(0.9 * (lp - 0.5 * bp) * math.sin(math.pi * min(1.0, t / seconds)) ** 0.6)
    return out


def snd_voice(seed, pitch, vowels, seconds):
    """A whispered, sung line: a breathy voice gliding through vowel formants."""
    formants = {"a": (800, 1200), "o": (500, 900), "u": (350, 700), "e": (500, 1800), "i": (300, 2300)}
    n, rnd, out = int(RATE * seconds), Lcg(seed), []
    phase = 0.0
    states = [[0.0, 0.0], [0.0, 0.0]]
    for i in range(n):
        t = i / RATE
        k = t / seconds * (len(vowels) - 1)
        v0, v1 = vowels[int(k)], vowels[min(len(vowels) - 1, int(k) + 1)]
        u = k - int(k)
        f = pitch * (1 + 0.04 * math.sin(2 * math.pi * 5 * t)) * (1 - 0.15 * t / seconds)
        phase += f / RATE
        src = (2 * (phase % 1.0) - 1) * 0.5 + 0.7 * rnd.next()
        s = 0.0
        for j in range(2):
            fc = formants[v0][j] * (1 - u) + formants[v1][j] * u
            # A two-pole resonator at the formant.
            r = 0.97
            c = 2 * r * math.cos(2 * math.pi * fc / RATE)
            y = src * (1 - r) + c * states[j][0] - r * r * states[j][1]
            states[j][1], states[j][0] = states[j][0], y
            s += y
        out.append(1.6 * s * env(i, n, int(RATE * 0.08), int(RATE * 0.4)))
    return out


def snd_jumpscare():
    """The sting: a burst of noise and a screeching cluster, sharp attack, short tail."""
    n, rnd, out = int(RATE * 1.2), Lcg(99), []
    for i in range(n):
        t = i / RATE
        cluster = sum(math.sin(2 * math.pi * f * t * (1 + 0.3 * t)) for f in (740, 784, 1046, 1480)) / 4
        out.append((0.55 * rnd.next() * math.exp(-t * 5) + 0.7 * cluster * math.exp(-t * 2.2)) * min(1.0, t / 0.005))
    return out


def normalise(samples, peak=0.85):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def sounds():
    return {
        "sounds/house/enemies/chase-cue.wav": normalise(snd_chase_cue(), 0.6),
        "sounds/house/enemies/blow.wav": normalise(snd_blow()),
        "sounds/house/enemies/vorna-roar.wav": normalise(snd_roar()),
        "sounds/house/enemies/vorna-blow.wav": normalise(snd_blow() + [0.0] * 100),
        "sounds/house/enemies/jumpscare.wav": normalise(snd_jumpscare(), 0.95),
        "sounds/house/enemies/vorna-voice1.wav": normalise(snd_voice(41, 150, "aoua", 1.8), 0.7),
        "sounds/house/enemies/vorna-voice2.wav": normalise(snd_voice(42, 135, "eiao", 2.2), 0.7),
        "sounds/house/enemies/vorna-voice3.wav": normalise(snd_voice(43, 165, "uoea", 1.6), 0.7),
    }


def assets():
    """The enemies' clips (as clip files) and sounds (WAV), by path under assets/."""
    out = {path: output.clip_text(c) for path, c in clips().items()}
    out.update({path: wav_bytes(s, RATE) for path, s in sounds().items()})
    return out
