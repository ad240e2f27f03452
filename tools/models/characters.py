"""The four enemies as skinned glTF models in assets/models/characters/ (mom, baby, vorna,
thaelis.glb): one mesh each on one skeleton, and their motions as the file's animations; and
the player (player.glb, no motions), whose limp body the death shows.

The skeleton is the game's rig (tools/house/enemies.py hangs the eyes, the face and the
hand's trigger on its joints): Pelvis > Torso > Head, ArmL, ArmR; Pelvis > LegL, LegR. Every
bone points up from its joint, so the joints' rest turns are none and a motion's turn is the
joint's own. Parts are rigid, each moved by one joint and overlapping the next, in the manner of
the late-90s consoles: no seams open at a bent elbow or a bowed neck.

Motions are written below in the game's axes (x right, y up, z forward; Euler degrees pitch x,
yaw y, roll z as the game's clips take them) and keyed on the bones; the game's clip files add
their wrap modes and events (tools/house/enemies.py).

Run: blender -b --python tools/models/characters.py [-- --out DIR]."""
import math
import os
import sys

import bpy
from mathutils import Quaternion

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as K  # noqa: E402

FPS = 30

# Height, shoulder width, limb thickness, head size, arm length; the look of each.
FIGURES = {
    "mom": dict(h=2.05, w=0.44, limb=0.11, head=0.24, arm=0.9, skin=(0.55, 0.56, 0.53), cloth=(0.32, 0.12, 0.13),
                trim=(0.72, 0.68, 0.58), hair=(0.16, 0.12, 0.1), eye=(0.95, 0.85, 0.55), skirt=True),
    "baby": dict(h=1.0, w=0.34, limb=0.1, head=0.36, arm=0.4, skin=(0.78, 0.66, 0.62), cloth=(0.62, 0.66, 0.72),
                 trim=(0.9, 0.86, 0.8), hair=(0.55, 0.45, 0.35), eye=(0.08, 0.07, 0.07), baby=True),
    "vorna": dict(h=2.15, w=0.34, limb=0.075, head=0.22, arm=1.02, skin=(0.74, 0.71, 0.64), cloth=(0.09, 0.08, 0.09),
                  trim=(0.25, 0.05, 0.05), hair=(0.05, 0.05, 0.05), eye=(1.0, 0.35, 0.2), cloak=True),
    "thaelis": dict(h=1.75, w=0.36, limb=0.08, head=0.23, arm=0.72, skin=(0.86, 0.88, 0.9), cloth=(0.78, 0.8, 0.84),
                    trim=(0.6, 0.62, 0.7), hair=(0.04, 0.04, 0.05), eye=(0.45, 0.75, 1.0), robe=True, hover=0.25),
    # The player: a jacket the colour of the first-person sleeve (tools.py), jeans, plain eyes.
    "player": dict(h=1.8, w=0.42, limb=0.1, head=0.23, arm=0.75, skin=(0.8, 0.62, 0.5), cloth=(0.2, 0.19, 0.23),
                   trim=(0.2, 0.25, 0.36), hair=(0.25, 0.16, 0.1), eye=(0.85, 0.85, 0.8), plain=True),
}


def dims(f):
    f = dict(f)
    f["leg"] = f["h"] * 0.47
    f["torso"] = f["h"] * 0.3
    return f


def joints(f):
    """Each joint's place in the game's axes (feet at the origin) and its parent."""
    w, t, leg, torso = f["w"], f["limb"], f["leg"], f["torso"]
    pelvis = (0, leg + f.get("hover", 0), 0)
    tor = (0, pelvis[1] + f["h"] * 0.03, 0)
    out = {"Pelvis": (pelvis, None), "Torso": (tor, "Pelvis"),
           "Head": ((0, tor[1] + torso, 0), "Torso"),
           "ArmL": ((-(w / 2 + t / 2), tor[1] + torso * 0.93, 0), "Torso"),
           "ArmR": ((w / 2 + t / 2, tor[1] + torso * 0.93, 0), "Torso")}
    if not f.get("robe"):
        out["LegL"] = ((-w / 4, pelvis[1], 0), "Pelvis")
        out["LegR"] = ((w / 4, pelvis[1], 0), "Pelvis")
    return out


def B(p):
    """The game's (x right, y up, z forward) in Blender's (front towards -Y, Z up)."""
    return (-p[0], -p[2], p[1])


def add(p, q):
    return tuple(a + b for a, b in zip(p, q))


# ---- the body --------------------------------------------------------------------------------


def figure(name, f):
    f = dims(f)
    J = joints(f)
    paint = {"skin": "skin", "cloth": "cloth", "trim": "worn", "hair": "hair"}
    m = {k: K.material("%s-%s" % (name, k), f[k], rough=0.9, pattern=paint[k]) for k in ("skin", "cloth", "trim", "hair")}
    glows = not (f.get("baby") or f.get("plain"))
    eye = K.material("%s-eye" % name, f["eye"], rough=0.3, emission=f["eye"] if glows else None, strength=1.5)
    dark = K.material("%s-dark" % name, (0.05, 0.02, 0.02), rough=1)
    teeth = K.material("%s-teeth" % name, (0.82, 0.78, 0.66), rough=0.6)
    w, t, leg, torso, head, arm = f["w"], f["limb"], f["leg"], f["torso"], f["head"], f["arm"]
    parts = []

    def part(bone, obj):
        parts.append((obj, bone))

    pel, tor, hd = J["Pelvis"][0], J["Torso"][0], J["Head"][0]
    # Hips and torso: a tapered eight-sided trunk, a little deeper at the chest.
    part("Pelvis", K.box(m["cloth"], B(add(pel, (0, 0, 0))), (w * 0.9, w * 0.55, f["h"] * 0.09), bevel=0.02))
    part("Torso", K.cylinder(m["cloth"], B(add(tor, (0, torso * 0.5, 0))), w * 0.44, torso * 1.02, sides=8,
                             scale=(1, 0.62, 1), radius2=w * 0.52))
    part("Torso", K.box(m["cloth"], B(add(tor, (0, torso * 0.93, 0))), (w * 1.08, w * 0.4, t * 1.1), bevel=0.02))
    part("Torso", K.cylinder(m["skin"], B(add(tor, (0, torso + head * 0.08, 0))), head * 0.2, head * 0.35, sides=6))
    # The head: skull, jaw, nose, eyes with pupils, a mouth, hair.
    hc = add(hd, (0, head * 0.55, 0))
    part("Head", K.sphere(m["skin"], B(hc), head * 0.5, scale=(0.9, 0.95, 1.05), segments=10, rings=7))
    part("Head", K.box(m["skin"], B(add(hc, (0, -head * 0.32, head * 0.08))), (head * 0.62, head * 0.5, head * 0.3),
                       bevel=0.015, smooth=True))
    part("Head", K.cylinder(m["skin"], B(add(hc, (0, -head * 0.02, head * 0.5))), head * 0.07, head * 0.2,
                            rot=(90, 0, 0), sides=4, radius2=head * 0.02, smooth=False))
    for s in (-1, 1):
        at = add(hc, (s * head * 0.2, head * 0.08, head * 0.4))
        part("Head", K.sphere(eye, B(at), head * (0.13 if f.get("baby") else 0.11 if f.get("cloak") else 0.09),
                              scale=(1.2, 0.6, 0.8),
                              segments=8, rings=4))
        if not f.get("cloak"):
            part("Head", K.sphere(dark, B(add(at, (0, 0, head * 0.05))), head * 0.04, segments=6, rings=3))
        part("Head", K.box(m["hair"] if not f.get("robe") else dark, B(add(at, (0, head * 0.13, head * 0.02))),
                           (head * 0.24, head * 0.08, head * 0.04), rot=(0, s * 8, 0)))
    mouth_w = head * (0.46 if f.get("cloak") else 0.3)
    mouth_h = head * (0.15 if f.get("cloak") else 0.06)
    mc = add(hc, (0, -head * 0.3, head * 0.42))
    part("Head", K.box(dark, B(mc), (mouth_w, head * 0.06, mouth_h), bevel=0.004))
    if f.get("cloak"):  # Vorna's grin: a row of teeth top and bottom
        for i in range(7):
            x = (i - 3) * mouth_w / 7.5
            for y, z in ((mouth_h * 0.4, 0.02), (-mouth_h * 0.4, 0.02)):
                part("Head", K.box(teeth, B(add(mc, (x, y, z * head))), (mouth_w / 9, head * 0.03, mouth_h * 0.35)))
    # Hair (or a hood) over the back of the skull.
    if f.get("cloak"):
        # Far enough back that her face looks out of it.
        part("Head", K.sphere(m["cloth"], B(add(hc, (0, head * 0.12, -head * 0.3))), head * 0.64,
                              scale=(1.0, 1.0, 1.15), segments=10, rings=6))
    elif f.get("baby"):
        part("Head", K.sphere(m["hair"], B(add(hc, (0, head * 0.45, -head * 0.05))), head * 0.18, scale=(1, 1, 0.5),
                              segments=6, rings=3))
    else:
        part("Head", K.sphere(m["hair"], B(add(hc, (0, head * 0.12, -head * 0.1))), head * 0.53,
                              scale=(0.95, 0.95, 1.0), segments=10, rings=6))
        if f.get("skirt"):  # Mom's bun
            part("Head", K.sphere(m["hair"], B(add(hc, (0, head * 0.35, -head * 0.42))), head * 0.22, segments=8,
                                  rings=4))
        if f.get("robe"):  # Thaelis's long hair down her back
            part("Head", K.box(m["hair"], B(add(hc, (0, -head * 0.7, -head * 0.35))), (head * 0.95, head * 0.25, head * 1.6),
                               bevel=0.02))
    # Arms: a sleeve, a forearm and a hand with its thumb, hanging from the shoulder.
    for side, bone in ((-1, "ArmL"), (1, "ArmR")):
        sh = J[bone][0]
        sleeve = m["cloth"] if not f.get("baby") else m["trim"]
        part(bone, K.cylinder(sleeve, B(add(sh, (0, -arm * 0.28, 0))), t * 0.62, arm * 0.62, sides=6, radius2=t * 0.55))
        part(bone, K.cylinder(m["skin"], B(add(sh, (0, -arm * 0.72, 0))), t * 0.45, arm * 0.4, sides=6, radius2=t * 0.38))
        hand_at = add(sh, (0, -arm * 0.97, t * 0.05))
        part(bone, K.box(m["skin"], B(hand_at), (t * 0.55, t * 0.95, t * 1.25), bevel=t * 0.12, smooth=True))
        part(bone, K.box(m["skin"], B(add(hand_at, (0, -t * 0.55, t * 0.1))), (t * 0.45, t * 0.7, t * 0.9),
                         bevel=t * 0.1, smooth=True))
        part(bone, K.cylinder(m["skin"], B(add(hand_at, (-side * t * 0.3, t * 0.05, t * 0.45))), t * 0.16, t * 0.6,
                              rot=(60, 0, 0), sides=5))
        if f.get("cloak"):  # long bony fingers
            for i in range(3):
                part(bone, K.cylinder(m["skin"], B(add(hand_at, ((i - 1) * t * 0.22, -t * 1.2, t * 0.2))), t * 0.08,
                                      t * 0.9, sides=4, radius2=t * 0.03, smooth=False))
    # Legs and shoes.
    if "LegL" in J:
        for bone in ("LegL", "LegR"):
            hip = J[bone][0]
            cloth = m["skin"] if f.get("skirt") else m["trim"] if f.get("plain") else m["cloth"]
            part(bone, K.cylinder(cloth, B(add(hip, (0, -leg * 0.5, 0))), t * 0.7, leg * 0.98, sides=6,
                                  radius2=t * 0.5))
            part(bone, K.box(m["hair"] if not f.get("baby") else m["trim"], B(add(hip, (0, -leg + t * 0.25, t * 0.35))),
                             (t * 1.0, t * 0.5, t * 1.9), bevel=t * 0.15, smooth=True))
    # Clothing that says who it is.
    if f.get("skirt"):  # Mom: a long skirt and an apron
        part("Pelvis", K.cylinder(m["cloth"], B(add(pel, (0, -leg * 0.45, 0))), w * 0.95, leg * 0.95, sides=10,
                                  radius2=w * 0.5, cap=True))
        part("Pelvis", K.box(m["trim"], B(add(pel, (0, -leg * 0.25, w * 0.42))), (w * 0.75, 0.02, leg * 0.7),
                             rot=(-8, 0, 0)))
        part("Torso", K.box(m["trim"], B(add(tor, (0, torso * 0.45, w * 0.28))), (w * 0.55, 0.02, torso * 0.7)))
    if f.get("baby"):  # Baby: a bib and a nappy
        part("Torso", K.box(m["trim"], B(add(tor, (0, torso * 0.62, w * 0.31))), (w * 0.6, 0.02, torso * 0.55),
                            bevel=0.01))
        part("Pelvis", K.sphere(m["trim"], B(add(pel, (0, -0.02, 0))), w * 0.55, scale=(1, 0.75, 0.6), segments=8,
                                rings=4))
    if f.get("cloak"):  # Vorna: a ragged cloak from the shoulders nearly to the floor
        part("Torso", K.cylinder(m["cloth"], B(add(tor, (0, -leg * 0.25, -w * 0.12))), w * 1.05, torso * 1.0 + leg * 0.7,
                                 sides=7, scale=(1, 0.75, 1), radius2=w * 0.62, cap=False))
        part("Torso", K.box(m["trim"], B(add(tor, (0, torso * 0.8, w * 0.2))), (w * 0.7, 0.02, 0.05)))
    if f.get("robe"):  # Thaelis: a robe narrowing to nothing where her legs should be
        part("Pelvis", K.cylinder(m["cloth"], B(add(pel, (0, -leg * 0.5, 0))), w * 0.2, leg * 1.05, sides=8,
                                  radius2=w * 0.62, cap=False))
        part("Torso", K.cylinder(m["trim"], B(add(tor, (0, 0.02, 0))), w * 0.5, 0.05, sides=8, scale=(1, 0.7, 1)))
    return parts, J


# ---- the skeleton ------------------------------------------------------------------------------


def skeleton(J):
    arm = bpy.data.armatures.new("Body")
    rig = bpy.data.objects.new("Body", arm)
    bpy.context.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for name, (at, parent) in J.items():
        b = arm.edit_bones.new(name)
        b.head = B(at)
        b.tail = B(add(at, (0, 0.1, 0)))  # up from the joint: no rest turn
        b.roll = 0
    for name, (at, parent) in J.items():
        if parent:
            arm.edit_bones[name].parent = arm.edit_bones[parent]
            arm.edit_bones[name].use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def skin(name, parts, rig):
    """One mesh of all the parts, each moved by its bone alone."""
    ranges = []
    count = 0
    for obj, bone in parts:
        n = len(obj.data.vertices)
        ranges.append((bone, count, count + n))
        count += n
    body = K.join(name, [o for o, _ in parts])
    groups = {}
    for bone, a, b in ranges:
        g = groups.get(bone) or body.vertex_groups.new(name=bone)
        groups[bone] = g
        g.add(list(range(a, b)), 1.0, "REPLACE")
    body.parent = rig
    mod = body.modifiers.new("Skeleton", "ARMATURE")
    mod.object = rig
    return body


# ---- motions ----------------------------------------------------------------------------------
# Keys: (time s, pitch x, yaw y, roll z) in degrees; positions (time, x, y, z) in metres.

def walk(period, swing, lean, arms=None):
    q = period / 4
    arms = swing * 0.8 if arms is None else arms
    return period, {
        "LegL": [(0, swing, 0, 0), (2 * q, -swing, 0, 0), (period, swing, 0, 0)],
        "LegR": [(0, -swing, 0, 0), (2 * q, swing, 0, 0), (period, -swing, 0, 0)],
        "Torso": [(0, lean, -3, 0), (2 * q, lean, 3, 0), (period, lean, -3, 0)],
        "ArmL": [(0, -arms, 0, 0), (2 * q, arms, 0, 0), (period, -arms, 0, 0)],
        "ArmR": [(0, arms, 0, 0), (2 * q, -arms, 0, 0), (period, arms, 0, 0)],
    }


def idle(lean=4):
    return 3.0, {
        "Torso": [(0, lean, 0, 0), (1.5, lean + 3, 0, 1.5), (3.0, lean, 0, 0)],
        "ArmL": [(0, 0, 0, -4), (1.5, 3, 0, -6), (3.0, 0, 0, -4)],
        "ArmR": [(0, 0, 0, 4), (1.5, 3, 0, 6), (3.0, 0, 0, 4)],
        "Head": [(0, 5, 0, 0), (1.5, 8, -6, 0), (3.0, 5, 0, 0)],
    }


CHASER = {
    "Walk": walk(1.0, 28, 8),
    "Idle": idle(),
    # The right arm high, held, brought down across the player at 0.75 s (the blow), recovering.
    "Attack": (1.5, {
        "Torso": [(0, 8, 0, 0), (0.45, -6, 10, 0), (0.62, -8, 12, 0), (0.8, 22, -12, 0), (1.1, 14, -6, 0), (1.5, 8, 0, 0)],
        "ArmR": [(0, 0, 0, 0), (0.45, -165, 0, 15), (0.62, -170, 0, 18), (0.8, -70, 0, -10), (1.1, -30, 0, -5),
                 (1.5, 0, 0, 0)],
        "ArmL": [(0, -30, 0, 0), (0.75, -80, 0, 0), (1.5, -30, 0, 0)],
    }),
    "Shock": (2.5, {
        "Torso": [(0, 0, 0, 0), (0.1, -15, 0, 8), (0.2, 10, 0, -8), (0.3, -12, 0, 6), (0.5, 12, 0, -6), (1.2, 35, 0, 4),
                  (2.5, 60, 0, 0)],
        "Head": [(0, 0, 0, 0), (0.15, -30, 20, 0), (0.3, 20, -25, 0), (0.6, -25, 15, 0), (2.5, 40, 0, 0)],
        "ArmL": [(0, 0, 0, 0), (0.1, -60, 0, -40), (0.3, -20, 0, -70), (2.5, 0, 0, -10)],
        "ArmR": [(0, 0, 0, 0), (0.1, -70, 0, 40), (0.3, -10, 0, 70), (2.5, 0, 0, 10)],
        "LegL": [(0, 0, 0, 0), (1.2, -20, 0, 0), (2.5, -70, 0, 0)],
        "LegR": [(0, 0, 0, 0), (1.2, -30, 0, 0), (2.5, -80, 0, 0)],
    }),
}

MOTIONS = {
    "mom": CHASER,
    "baby": CHASER,
    # Vorna: long slow strides, arms hanging forward; she looks about; her catch lunges at the face.
    "vorna": {
        "Walk": walk(1.3, 24, 14, arms=12),
        "idle": idle(lean=12),
        "Look": (4.0, {
            "Torso": [(0, 10, 0, 0), (1.0, 10, -25, 0), (2.0, 16, 0, 0), (3.0, 10, 25, 0), (4.0, 10, 0, 0)],
            "Head": [(0, 0, 0, 0), (1.0, -5, -40, 0), (2.0, 10, 0, 12), (3.0, -5, 40, 0), (4.0, 0, 0, 0)],
        }),
        "Hit": (0.8, {
            "Torso": [(0, 10, 0, 0), (0.25, 30, 0, 0), (0.8, 35, 0, 0)],
            "Head": [(0, 0, 0, 0), (0.25, -25, 0, 0), (0.8, -20, 0, 5)],
            "ArmL": [(0, 0, 0, 0), (0.25, -100, 0, 20), (0.8, -95, 0, 25)],
            "ArmR": [(0, 0, 0, 0), (0.25, -100, 0, -20), (0.8, -95, 0, -25)],
        }),
        "Shock": (2.5, {
            "Torso": [(0, 10, 0, 0), (0.1, -20, 0, 10), (0.25, 20, 0, -10), (0.4, -15, 0, 8), (1.3, 45, 0, 0),
                      (2.5, 70, 0, 0)],
            "ArmL": [(0, 0, 0, 0), (0.1, -90, 0, -30), (0.4, -30, 0, -60), (2.5, 0, 0, -10)],
            "ArmR": [(0, 0, 0, 0), (0.1, -90, 0, 30), (0.4, -30, 0, 60), (2.5, 0, 0, 10)],
        }),
    },
    # Thaelis drifts: a slow rise and fall, arms half raised.
    "player": {},
    "thaelis": {
        "Float": (4.0, {
            "Pelvis@": [(0, 0, 0, 0), (2.0, 0, 0.1, 0), (4.0, 0, 0, 0)],
            "ArmL": [(0, -35, 0, -10), (2.0, -45, 0, -14), (4.0, -35, 0, -10)],
            "ArmR": [(0, -35, 0, 10), (2.0, -45, 0, 14), (4.0, -35, 0, 10)],
            "Head": [(0, 12, 0, 6), (2.0, 8, 0, -6), (4.0, 12, 0, 6)],
        }),
    },
}


def turn(x, y, z):
    """The game's Euler turn (yaw about up, then pitch about right, then roll about forward)
    as a bone's turn: the game mirrors glTF's x, which the exporter keeps as the bone's own."""
    q = (Quaternion((0, 1, 0), math.radians(y)) @ Quaternion((1, 0, 0), math.radians(x)) @
         Quaternion((0, 0, 1), math.radians(z)))
    return Quaternion((q.w, q.x, -q.y, -q.z))


def motions(rig, name):
    rig.animation_data_create()
    for clip, (length, curves) in MOTIONS[name].items():
        action = bpy.data.actions.new(clip)
        rig.animation_data.action = action
        for pb in rig.pose.bones:
            pb.rotation_mode = "QUATERNION"
            pb.rotation_quaternion = (1, 0, 0, 0)
            pb.location = (0, 0, 0)
        for key, keys in curves.items():
            moves = key.endswith("@")
            pb = rig.pose.bones[key.rstrip("@")]
            for t, a, b, c in keys:
                frame = t * FPS  # frame 0 is time 0 in the file
                if moves:  # an offset from the rest place, in the bone's axes (x mirrored)
                    pb.location = (-a, b, c)
                    pb.keyframe_insert("location", frame=frame)
                else:
                    pb.rotation_quaternion = turn(a, b, c)
                    pb.keyframe_insert("rotation_quaternion", frame=frame)
        for fc in action.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
        track = rig.animation_data.nla_tracks.new()
        track.name = clip
        track.strips.new(clip, 0, action)
        rig.animation_data.action = None


def character(directory, name):
    K.reset()
    bpy.context.scene.render.fps = FPS
    parts, J = figure(name, FIGURES[name])
    rig = skeleton(J)
    skin(name, parts, rig)
    motions(rig, name)
    K.export(os.path.join(directory, name + ".glb"), [rig], animations=True)


if __name__ == "__main__":
    out = K.out_dir(os.path.join("models", "characters"))
    for n in FIGURES:
        character(out, n)
