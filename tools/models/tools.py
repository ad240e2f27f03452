"""The three tools and the player's hand, as glTF models in assets/models/tools/:

  crowbar.glb           red-painted bar, chisel end forward (+Z in the game), hook at the back
  masterkey.glb         a brass skeleton key lying flat, bit forward
  electricgun.glb       the home-made stun gun: body, grip, battery with its cyan glow window
  electricgun-coil.glb  the copper coil at its muzzle, round its own forward axis (it spins)
  electricgun-spark.glb the charge glow between the coil's prongs
  hand.glb              the player's right hand closed round a grip along +Z, forearm down and back

Run: blender -b --python tools/models/tools.py [-- --out DIR]. Sizes in metres, origin at the
point the game places (the grip, the middle of the coil, the bottom centre of a tool lying down)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as K  # noqa: E402

PAINT = ((0.62, 0.1, 0.07), 0.55)
IRON = ((0.36, 0.37, 0.4), 0.45)
BRASS = ((0.8, 0.62, 0.26), 0.35)
COPPER = ((0.78, 0.44, 0.2), 0.4)
GUNMETAL = ((0.27, 0.3, 0.25), 0.6)
RUBBER = ((0.09, 0.09, 0.1), 0.9)
GLOW = (0.45, 0.9, 1.0)
SKIN = ((0.8, 0.62, 0.5), 0.8)
SLEEVE = ((0.2, 0.19, 0.23), 0.95)


# Painted, worn and soft surfaces get a small texture; bare metal stays a flat colour.
PATTERN = {"CrowbarPaint": "worn", "Gunmetal": "worn", "Rubber": "worn", "Skin": "skin", "Sleeve": "cloth"}


def mat(name, finish, **kw):
    """A material from a (colour, roughness) pair."""
    colour, rough = finish
    return K.material(name, colour, rough=rough, pattern=PATTERN.get(name), **kw)


def crowbar():
    paint, iron = mat("CrowbarPaint", PAINT), mat("Iron", IRON)
    r = 0.011
    # Blender's -Y is the game's forward: the chisel end points that way.
    hook = [(0, 0.24 + 0.055 * math.sin(math.radians(a)), 0.055 - 0.055 * math.cos(math.radians(a)))
            for a in range(0, 200, 25)]
    parts = [K.tube(paint, [(0, -0.3, 0), (0, 0.24, 0)], r, sides=6),
             K.tube(iron, hook, r, sides=6),
             K.tube(iron, [(0, -0.3, 0), (0, -0.34, 0.004)], r, sides=6),
             # The chisel: a flattened wedge, and the claw's split tip on the hook.
             K.cylinder(iron, (0, -0.36, 0.006), r * 1.05, 0.04, rot=(90, 0, 0), sides=6, scale=(1.6, 1, 0.35),
                        radius2=r * 0.5, smooth=False),
             K.box(iron, (0, 0.2, 0.112), (0.03, 0.035, 0.008), rot=(-30, 0, 0), bevel=0.002)]
    for p in parts:  # lying on its side on a table: the bottom at z = 0
        p.location.z += r
    return parts


def masterkey():
    brass = mat("Brass", BRASS)
    t = 0.006
    return [K.torus(brass, (0, 0.05, t), 0.022, 0.0055, seg=10, minor_seg=4),
            K.torus(brass, (0, 0.05, t), 0.009, 0.003, seg=8, minor_seg=3),
            K.cylinder(brass, (0, 0.0, t), 0.0055, 0.09, rot=(90, 0, 0), sides=6),
            K.cylinder(brass, (0, 0.026, t), 0.009, 0.01, rot=(90, 0, 0), sides=8),
            K.box(brass, (0.012, -0.035, t), (0.02, 0.008, 0.004), bevel=0.001),
            K.box(brass, (0.017, -0.027, t), (0.01, 0.006, 0.004), bevel=0.001),
            K.box(brass, (0.01, -0.043, t), (0.016, 0.005, 0.004), bevel=0.001)]


def electricgun():
    body, rubber, copper = mat("Gunmetal", GUNMETAL), mat("Rubber", RUBBER), mat("Copper", COPPER)
    glow = K.material("GunGlow", (0.2, 0.5, 0.6), rough=0.2, emission=GLOW, strength=2.5)
    return [K.box(body, (0, 0.0, 0.075), (0.07, 0.22, 0.08), bevel=0.008),
            K.box(body, (0, -0.12, 0.085), (0.05, 0.04, 0.05), bevel=0.005),
            K.box(rubber, (0, 0.075, 0.0), (0.05, 0.06, 0.12), rot=(-18, 0, 0), bevel=0.01),
            K.torus(body, (0, 0.03, 0.02), 0.022, 0.004, rot=(0, 90, 0), seg=8, minor_seg=3),
            K.box(rubber, (0, 0.025, 0.024), (0.008, 0.01, 0.025), rot=(15, 0, 0)),
            # The battery on top, its window lit while the gun holds a charge.
            K.cylinder(copper, (0, 0.01, 0.135), 0.022, 0.15, rot=(90, 0, 0), sides=8),
            K.cylinder(glow, (0, 0.01, 0.135), 0.0235, 0.07, rot=(90, 0, 0), sides=8, cap=False),
            K.cylinder(copper, (0, 0.125, 0.075), 0.01, 0.03, rot=(90, 0, 0), sides=6),
            K.cylinder(rubber, (0, 0.142, 0.075), 0.006, 0.01, rot=(90, 0, 0), sides=6)]


def electricgun_coil():
    copper, rubber, iron = mat("Copper", COPPER), mat("Rubber", RUBBER), mat("Iron", IRON)
    parts = [K.cylinder(rubber, (0, 0, 0), 0.016, 0.12, rot=(90, 0, 0), sides=8)]
    for i in range(5):
        parts.append(K.torus(copper, (0, -0.045 + i * 0.0225, 0), 0.024, 0.0065, rot=(90, 0, 0), seg=10,
                             minor_seg=4))
    for x in (-0.012, 0.012):
        parts.append(K.box(iron, (x, -0.075, 0), (0.005, 0.04, 0.005)))
    return parts


def electricgun_spark():
    spark = K.material("Spark", (0.6, 0.95, 1.0), rough=0.1, emission=GLOW, strength=4)
    return [K.sphere(spark, (0, 0, 0), 0.018, segments=6, rings=4, smooth=False),
            K.box(spark, (0, 0, 0), (0.08, 0.005, 0.005), rot=(0, 0, 30)),
            K.box(spark, (0, 0, 0), (0.005, 0.005, 0.07), rot=(0, 40, 0)),
            K.box(spark, (0, 0, 0), (0.005, 0.06, 0.005), rot=(35, 0, 0))]


def hand():
    skin, sleeve = mat("Skin", SKIN), mat("Sleeve", SLEEVE)
    parts = [K.box(skin, (0.0, 0.0, 0.0), (0.082, 0.088, 0.06), bevel=0.014, smooth=True)]
    # Fingers curled round the grip (the grip runs along Y through the fist).
    for i in range(4):
        y = -0.03 + i * 0.02
        parts.append(K.sphere(skin, (0.028, y, 0.024), 0.013, scale=(1, 0.85, 1), segments=6, rings=4))
        parts.append(K.box(skin, (0.035, y, -0.006), (0.02, 0.018, 0.045), bevel=0.006, smooth=True))
    parts.append(K.cylinder(skin, (-0.005, -0.03, 0.035), 0.011, 0.05, rot=(0, 70, 10), sides=6))
    # Wrist, forearm and the jacket's cuff, going down and back towards the player.
    d = (0, 0.5, -1)
    length = math.hypot(d[1], d[2])
    u = (0, d[1] / length, d[2] / length)
    tilt = -math.degrees(math.atan2(u[1], -u[2]))

    def along(s):
        return (-0.008, u[1] * s, u[2] * s)

    parts.append(K.cylinder(skin, along(0.08), 0.03, 0.1, rot=(tilt, 0, 0), sides=8, scale=(1.15, 1, 1)))
    parts.append(K.cylinder(sleeve, along(0.16), 0.042, 0.1, rot=(tilt, 0, 0), sides=8, radius2=0.039))
    parts.append(K.cylinder(sleeve, along(0.3), 0.046, 0.2, rot=(tilt, 0, 0), sides=8))
    return parts


if __name__ == "__main__":
    out = K.out_dir(os.path.join("models", "tools"))
    for name, build in (("crowbar", crowbar), ("masterkey", masterkey), ("electricgun", electricgun),
                        ("electricgun-coil", electricgun_coil), ("electricgun-spark", electricgun_spark),
                        ("hand", hand)):
        K.model(out, name, build)
