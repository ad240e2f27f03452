"""The house's furniture, fixtures and clutter as glTF models (assets/models/furniture/):

    blender -b --python tools/models/furniture.py                 # every model
    blender -b --python tools/models/furniture.py -- --only bed-double,wardrobe
    blender -b --python tools/models/furniture.py -- --out DIR    # somewhere else

Low-poly, flat-shaded, painted 32 px textures; each model stands on its origin with its front
towards the game's +Z. Sizes are the ones the house's layout gives the furniture, so a model
fills the collider the generator keeps for it. bounds.json beside the models lists every
model's box (game axes), which the house's checks read."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import furniturekit as K  # noqa: E402
from furniturekit import ball, bar, block, box, cyl, drawers, legs  # noqa: E402


# -- the palette: muted, dark, a little sick ---------------------------------------------------

def _paint(name, base, pattern, seed, **kw):
    """A colour of the palette: the function that makes its material (each model makes its own)."""
    return lambda: K.material(name, base, pattern, seed, **kw)


wood = _paint("wood", (0.42, 0.28, 0.17), "grain", 3, repeat=0.6)
darkwood = _paint("darkwood", (0.24, 0.15, 0.1), "grain", 5, repeat=0.6)
painted = _paint("painted", (0.62, 0.6, 0.52), "stain", 7, repeat=0.8)
metal = _paint("metal", (0.36, 0.37, 0.38), "stain", 11, rough=0.5, repeat=0.5)
rust = _paint("rust", (0.34, 0.33, 0.31), "rust", 13, rough=0.7, repeat=0.4)
brass = _paint("brass", (0.62, 0.46, 0.2), "plain", 17, rough=0.45)
copper = _paint("copper", (0.5, 0.28, 0.16), "rust", 19, rough=0.5, repeat=0.3)
enamel = _paint("enamel", (0.74, 0.73, 0.66), "stain", 23, rough=0.4, repeat=0.7)
porcelain = _paint("porcelain", (0.8, 0.8, 0.76), "stain", 29, rough=0.3, repeat=0.5)
sheets = _paint("sheets", (0.66, 0.66, 0.6), "stain", 37, repeat=0.9)
velvet = _paint("velvet", (0.34, 0.07, 0.08), "velvet", 41, repeat=1.0)
books = _paint("books", (0.3, 0.2, 0.14), "spines", 43, repeat=0.32)
paper = _paint("paper", (0.72, 0.66, 0.5), "stain", 47, repeat=0.3)
dark = _paint("dark", (0.08, 0.08, 0.09), "plain", 53, rough=0.3)
glass = _paint("glass", (0.12, 0.16, 0.18), "plain", 59, rough=0.15)
rug = _paint("rug", (0.22, 0.16, 0.2), "rug", 61, repeat=1.0)
# Once across a runner's width, so its border runs down both sides.
runner = _paint("runner", (0.3, 0.07, 0.06), "runner", 251, repeat=0.9)
concrete = _paint("concrete", (0.4, 0.39, 0.37), "stain", 67, repeat=1.0)
skin = _paint("doll", (0.7, 0.6, 0.55), "stain", 71, repeat=0.3)
leaves = _paint("dead-leaves", (0.22, 0.2, 0.1), "stain", 73, repeat=0.3)
wicker = _paint("wicker", (0.5, 0.4, 0.24), "weave", 79, repeat=0.15)


def fabric(name="fabric-red", base=(0.42, 0.14, 0.12), seed=31):
    return K.material(name, base, "weave", seed, repeat=0.4)


def shade_glow(name="shade-warm", base=(0.78, 0.6, 0.38), glow=(0.55, 0.4, 0.22)):
    return K.material(name, base, "glow", 83, emission=glow)


def bulb(name="bulb-warm", glow=(1.0, 0.82, 0.55)):
    return K.material(name, glow, "glow", 89, emission=glow)


def painting(seed):
    return K.material("painting-%d" % seed, (0.2, 0.16, 0.12), "painting", seed, repeat=10)


# -- seats and tables --------------------------------------------------------------------------

def sofa(w=1.8, d=0.85, mat=None):
    f = mat or fabric()
    return [box(f, (0, 0, 0.28), (w, d, 0.2), bevel=0.03),           # seat base
            box(f, (0, 0.05, 0.43), (w - 0.3, d - 0.2, 0.12), bevel=0.04),  # cushion
            box(f, (0, d / 2 - 0.1, 0.62), (w, 0.2, 0.56), bevel=0.04),     # back
            box(f, (-w / 2 + 0.09, 0, 0.5), (0.18, d, 0.3), bevel=0.04),
            box(f, (w / 2 - 0.09, 0, 0.5), (0.18, d, 0.3), bevel=0.04)] + legs(darkwood(), w - 0.1, d - 0.1, 0.18, 0.05)


def armchair():
    f = fabric("fabric-green", (0.2, 0.24, 0.16), 33)
    return sofa(0.9, 0.85, f)


def wingback():
    f = fabric("fabric-brown", (0.32, 0.2, 0.13), 35)
    return sofa(0.85, 0.85, f) + [box(f, (x, 0.25, 0.95), (0.14, 0.35, 0.3), bevel=0.03) for x in (-0.36, 0.36)]


def table(w, d, h, mat=None, top=0.04, round_legs=False):
    m = mat or wood()
    return [box(m, (0, 0, h - top / 2), (w, d, top), bevel=0.01),
            box(m, (0, 0, h - top - 0.05), (w - 0.12, d - 0.12, 0.08))] + legs(m, w, d, h - top, 0.06, 0.05, round_legs)


def chair(mat=None):
    m = mat or wood()
    out = [box(m, (0, 0, 0.45), (0.44, 0.44, 0.04))] + legs(m, 0.44, 0.44, 0.43, 0.04, 0.02)
    out += [box(m, (x, 0.2, 0.7), (0.04, 0.04, 0.5)) for x in (-0.19, 0.19)]
    out += [box(m, (0, 0.2, z), (0.38, 0.03, 0.07)) for z in (0.62, 0.86)]
    return out


def kitchen_chair():
    return chair(painted()) + [box(fabric("fabric-check", (0.4, 0.36, 0.3), 39), (0, 0, 0.48), (0.38, 0.38, 0.03))]


def office_chair():
    m, f = metal(), fabric("fabric-grey", (0.22, 0.22, 0.24), 45)
    out = [box(f, (0, 0, 0.47), (0.46, 0.44, 0.08), bevel=0.02), box(f, (0, 0.22, 0.78), (0.42, 0.06, 0.46), bevel=0.02),
           cyl(m, (0, 0, 0.26), 0.03, 0.38)]
    for i in range(5):
        a = 2 * math.pi * i / 5
        out.append(bar(m, (0, 0, 0.08), (0.28 * math.cos(a), 0.28 * math.sin(a), 0.05), 0.018))
        out.append(ball(dark(), (0.28 * math.cos(a), 0.28 * math.sin(a), 0.03), 0.03, segments=6, rings=3))
    return out


def rocking_chair():
    m = darkwood()
    out = chair(m)
    out += [bar(m, (x, -0.35, 0.02), (x, 0.35, 0.02), 0.02) for x in (-0.2, 0.2)]
    out += [bar(m, (x, -0.35, 0.02), (x, -0.45, 0.1), 0.02) for x in (-0.2, 0.2)]
    return out


def wicker_chair():
    w = wicker()
    return [cyl(w, (0, 0, 0.22), 0.3, 0.44, sides=10, r2=0.34), box(w, (0, 0, 0.46), (0.6, 0.55, 0.05)),
            cyl(w, (0, 0.18, 0.85), 0.4, 0.7, rot=(80, 0, 0), sides=10, scale=(1, 1, 0.35))]


def stool():
    m = wood()
    return [cyl(m, (0, 0, 0.6), 0.18, 0.05, sides=10)] + legs(m, 0.3, 0.3, 0.58, 0.035, 0.0, True)


def side_table():
    return [cyl(darkwood(), (0, 0, 0.58), 0.25, 0.03, sides=10), cyl(darkwood(), (0, 0, 0.3), 0.03, 0.56),
            cyl(darkwood(), (0, 0, 0.02), 0.18, 0.04, sides=8)]


# -- beds and storage --------------------------------------------------------------------------

def bed(w, l, headboard=0.95, mat=None):
    m = mat or darkwood()
    s = sheets()
    return [box(m, (0, 0, 0.22), (w, l, 0.14)),
            box(s, (0, -0.03, 0.4), (w - 0.06, l - 0.12, 0.22), bevel=0.03),
            box(fabric("blanket", (0.3, 0.22, 0.28), 49), (0, -0.22, 0.53), (w - 0.02, l * 0.62, 0.04)),
            box(s, (0, l / 2 - 0.28, 0.56), (w * 0.7, 0.32, 0.1), bevel=0.03),
            box(m, (0, l / 2 - 0.03, headboard / 2), (w + 0.06, 0.06, headboard)),
            box(m, (0, -l / 2 + 0.03, 0.3), (w + 0.06, 0.06, 0.6))] + legs(m, w, l, 0.16, 0.07, 0)


def bed_double():
    return bed(1.6, 2.0, 1.1)


def bed_single():
    return bed(1.0, 1.9, 0.9)


def bed_iron():
    r = rust()
    out = bed(1.2, 1.9, 0.0, r)[:4]
    for y in (-0.95, 0.95):
        h = 1.0 if y > 0 else 0.7
        out += [bar(r, (x, y, 0), (x, y, h), 0.02) for x in (-0.6, -0.3, 0, 0.3, 0.6)]
        out.append(bar(r, (-0.62, y, h), (0.62, y, h), 0.025))
    out += [bar(r, (x, -0.95, 0.3), (x, 0.95, 0.3), 0.025) for x in (-0.6, 0.6)]
    return out


def cot():
    m, p = painted(), sheets()
    out = [box(p, (0, 0, 0.45), (0.6, 1.1, 0.1))]
    for x in (-0.32, 0.32):
        out += [bar(m, (x, y, 0), (x, y, 0.95), 0.02) for y in (-0.55, 0.55)]
    for y in (-0.56, 0.56):
        out += [bar(m, (x / 10, y, 0.4), (x / 10, y, 0.95), 0.012) for x in range(-3, 4)]
    for x in (-0.33, 0.33):
        out += [bar(m, (x, y / 10, 0.4), (x, y / 10, 0.95), 0.012) for y in range(-5, 6, 2)]
    out += [bar(m, (-0.33, y, 0.95), (0.33, y, 0.95), 0.02) for y in (-0.56, 0.56)]
    return out


def wardrobe(w=1.1, d=0.6, h=2.0):
    m = darkwood()
    return [box(m, (0, 0, h / 2), (w, d, h), skip=("-y",)), box(m, (0, 0, h + 0.04), (w + 0.08, d + 0.06, 0.08)),
            box(wood(), (-w / 4, -d / 2 - 0.01, h / 2), (w / 2 - 0.008, 0.02, h), skip=("+y",)),
            box(wood(), (w / 4, -d / 2 - 0.01, h / 2), (w / 2 - 0.008, 0.02, h), skip=("+y",)),
            ball(brass(), (-0.05, -d / 2 - 0.03, h / 2), 0.02, segments=6, rings=3),
            ball(brass(), (0.05, -d / 2 - 0.03, h / 2), 0.02, segments=6, rings=3)]


def chest_of_drawers():
    m = darkwood()
    return [box(m, (0, 0, 0.45), (0.9, 0.45, 0.9), skip=("-y",)), box(wood(), (0, 0, 0.91), (0.96, 0.5, 0.03)),
            box(m, (0, -0.215, 0.03), (0.9, 0.02, 0.06))] + drawers(wood(), brass(), -0.45, 0.45, 0.06, 0.9, 4, -0.225)


def nightstand():
    m = darkwood()
    return [box(m, (0, 0, 0.3), (0.45, 0.4, 0.6)), box(wood(), (0, 0, 0.61), (0.5, 0.44, 0.03))] + \
        drawers(wood(), brass(), -0.2, 0.2, 0.32, 0.56, 1, -0.2)


def sideboard():
    m = darkwood()
    return [box(m, (0, 0, 0.45), (1.6, 0.45, 0.8), skip=("-y",)), box(wood(), (0, 0, 0.87), (1.66, 0.5, 0.05)),
            box(m, (0, -0.215, 0.075), (1.6, 0.02, 0.15))] + drawers(wood(), brass(), -0.8, 0.8, 0.15, 0.85, 2, -0.225, cols=3)


def dresser_plates():
    """A kitchen dresser: cupboards below, open shelves of plates above."""
    m, p = painted(), porcelain()
    out = [box(m, (0, 0, 0.45), (1.2, 0.45, 0.9)), box(m, (0, 0.15, 1.45), (1.2, 0.15, 1.1)),
           box(m, (0, 0, 2.02), (1.26, 0.5, 0.05))]
    for z in (1.15, 1.5, 1.85):
        out.append(box(m, (0, 0.08, z), (1.14, 0.28, 0.03)))
        out += [cyl(p, (x, 0.05, z + 0.12), 0.1, 0.015, rot=(80, 0, 0), sides=10) for x in (-0.42, -0.14, 0.14, 0.42)]
    return out + drawers(wood(), brass(), -0.56, 0.56, 0.1, 0.86, 1, -0.225, cols=2)


def bookshelf(w=1.6, d=0.35, h=2.0, shelves=5):
    m, b = darkwood(), books()
    out = [box(m, (x, 0, h / 2), (0.04, d, h)) for x in (-w / 2 + 0.02, w / 2 - 0.02)]
    out += [box(m, (0, 0, h - 0.02), (w, d, 0.04))]  # no back: the wall shows between the books
    step = (h - 0.1) / shelves
    for i in range(shelves):
        z = 0.05 + i * step
        out.append(box(m, (0, 0, z), (w - 0.08, d, 0.03)))
        fill = 0.55 + 0.4 * ((i * 7) % 5) / 4
        out.append(box(b, (-(w - 0.1) * (1 - fill) / 2, 0.0, z + 0.015 + step * 0.38), ((w - 0.1) * fill, d - 0.06, step * 0.75),
                       skip=("+y", "-z")))
    return out


def bookshelf_wide():
    return bookshelf(3.0, 0.35, 2.2, 6)


def book_stack():
    out, z = [], 0
    for i, (w, d, t) in enumerate(((0.24, 0.17, 0.05), (0.22, 0.16, 0.04), (0.26, 0.19, 0.06), (0.2, 0.15, 0.035))):
        out.append(box(books(), (0.01 * (i % 2), 0, z + t / 2), (w, d, t), rot=(0, 0, 8 * (i - 1.5))))
        z += t
    return out


def trunk():
    m, r = wood(), rust()
    return [box(m, (0, 0, 0.25), (0.9, 0.5, 0.5)), cyl(m, (0, 0, 0.5), 0.25, 0.9, rot=(0, 90, 0), sides=8, scale=(0.5, 1, 1)),
            box(r, (-0.3, 0, 0.38), (0.05, 0.52, 0.78)), box(r, (0.3, 0, 0.38), (0.05, 0.52, 0.78)),
            box(brass(), (0, -0.26, 0.45), (0.08, 0.02, 0.1))]


def toy_box():
    t = K.material("toy-paint", (0.5, 0.18, 0.14), "stain", 97, repeat=0.4)
    return [box(t, (0, 0, 0.25), (0.8, 0.45, 0.5)), box(painted(), (0, 0, 0.52), (0.84, 0.48, 0.04))]


def crates():
    m = wood()
    return [box(m, (0, 0, 0.3), (0.7, 0.7, 0.6)), box(m, (0.05, 0.02, 0.8), (0.45, 0.45, 0.4), rot=(0, 0, 12))] + \
        [box(darkwood(), (0, -0.36, z), (0.72, 0.02, 0.08)) for z in (0.1, 0.5)]


def cupboard_nook():
    """The linen room's cupboard: a tall open-fronted press with folded linen on its shelves."""
    m, s = darkwood(), sheets()
    out = [box(m, (x, 0, 1.0), (0.05, 0.9, 2.0)) for x in (-0.6, 0.6)]
    out += [box(m, (0, 0.43, 1.0), (1.2, 0.04, 2.0)), box(m, (0, 0, 1.98), (1.25, 0.9, 0.05)), box(m, (0, 0, 1.35), (1.15, 0.86, 0.03))]
    out += [box(s, (x, 0.1, 1.45), (0.3, 0.5, 0.16), bevel=0.02) for x in (-0.35, 0.0, 0.35)]
    out += [box(s, (x, 0.1, 1.66), (0.3, 0.5, 0.12), bevel=0.02) for x in (-0.2, 0.25)]
    return out


def filing_cabinet():
    m = metal()
    return [box(m, (0, 0, 0.66), (0.45, 0.6, 1.32), skip=("-y",))] + drawers(metal(), dark(), -0.225, 0.225, 0.0, 1.32, 4, -0.3)


def shelving_metal():
    m, r = metal(), rust()
    out = [bar(r, (x, y, 0), (x, y, 1.8), 0.02) for x in (-0.5, 0.5) for y in (-0.2, 0.2)]
    for z in (0.2, 0.75, 1.3, 1.78):
        out.append(box(m, (0, 0, z), (1.04, 0.42, 0.025)))
    out += [box(concrete(), (-0.25, 0, 0.35), (0.3, 0.3, 0.28)), cyl(rust(), (0.25, 0, 0.9), 0.12, 0.27, sides=8),
            box(wood(), (0.1, 0, 1.42), (0.5, 0.32, 0.22))]
    return out


# -- kitchen, bath, laundry --------------------------------------------------------------------

def counter():
    m, t = painted(), K.material("worktop", (0.3, 0.3, 0.28), "stain", 101, repeat=0.4)
    return [box(m, (0, 0.02, 0.43), (1.0, 0.56, 0.86), skip=("-y",)), box(t, (0, 0, 0.88), (1.0, 0.62, 0.04)),
            box(dark(), (0, -0.26, 0.05), (1.0, 0.02, 0.1))] + drawers(m, metal(), -0.5, 0.5, 0.1, 0.86, 1, -0.26, cols=2)


def sink_unit():
    out = counter()
    p, m = porcelain(), metal()
    out += [box(p, (0, 0, 0.86), (0.6, 0.45, 0.06)), box(dark(), (0, 0, 0.895), (0.5, 0.36, 0.02)),
            bar(m, (0, 0.22, 0.9), (0, 0.22, 1.12), 0.015), bar(m, (0, 0.22, 1.12), (0, 0.1, 1.1), 0.015)]
    return out


def stove():
    e, m, d = enamel(), metal(), dark()
    out = [box(e, (0, 0, 0.45), (0.9, 0.6, 0.9), bevel=0.01), box(d, (0, -0.31, 0.42), (0.6, 0.02, 0.42)),
           box(m, (0, -0.32, 0.66), (0.62, 0.02, 0.02)), box(m, (0, 0, 0.91), (0.86, 0.56, 0.02)),
           box(e, (0, 0.28, 1.05), (0.9, 0.05, 0.3))]
    out += [cyl(d, (x, y, 0.925), 0.09, 0.015, sides=8) for x in (-0.2, 0.2) for y in (-0.12, 0.14)]
    out += [cyl(d, (x, -0.31, 0.8), 0.025, 0.03, rot=(90, 0, 0), sides=6) for x in (-0.3, -0.1, 0.1, 0.3)]
    return out


def fridge():
    e = enamel()
    return [box(e, (0, 0, 0.85), (0.7, 0.65, 1.55), bevel=0.06), cyl(e, (0, 0, 1.62), 0.35, 0.65, rot=(90, 0, 0), sides=10,
                                                                      scale=(1, 0.28, 1)),
            box(metal(), (0.27, -0.34, 1.1), (0.04, 0.04, 0.3)), box(dark(), (0, -0.33, 0.5), (0.66, 0.01, 0.01)),
            box(dark(), (0, 0, 0.05), (0.6, 0.6, 0.1))]


def pot():
    m = metal()
    return [cyl(m, (0, 0, 0.08), 0.12, 0.16, sides=10), cyl(m, (0, 0, 0.165), 0.125, 0.01, sides=10),
            ball(dark(), (0, 0, 0.18), 0.02, segments=6, rings=3), bar(m, (0.12, 0, 0.12), (0.22, 0, 0.13), 0.012)]


def bucket():
    r = rust()
    return [cyl(r, (0, 0, 0.15), 0.13, 0.3, sides=10, r2=0.16), bar(metal(), (-0.15, 0, 0.3), (0, 0, 0.42), 0.006),
            bar(metal(), (0, 0, 0.42), (0.15, 0, 0.3), 0.006)]


def can():
    return [cyl(K.material("can-label", (0.5, 0.2, 0.12), "stain", 103, repeat=0.1), (0, 0, 0.06), 0.035, 0.12, sides=8)]


def bathtub():
    p, b = porcelain(), brass()
    out = [box(p, (0, 0, 0.42), (0.75, 1.7, 0.5), bevel=0.12), box(dark(), (0, 0, 0.66), (0.6, 1.5, 0.02)),
           box(K.material("bathwater", (0.14, 0.16, 0.1), "stain", 107, rough=0.1), (0, 0, 0.6), (0.58, 1.45, 0.02))]
    out += [ball(b, (x, y, 0.08), 0.06, segments=6, rings=4) for x in (-0.3, 0.3) for y in (-0.7, 0.7)]
    out += [bar(b, (0, 0.82, 0.6), (0, 0.82, 0.85), 0.015), bar(b, (0, 0.82, 0.85), (0, 0.72, 0.82), 0.015)]
    return out


def toilet():
    p = porcelain()
    return [cyl(p, (0, -0.05, 0.2), 0.16, 0.4, sides=10, r2=0.2), cyl(p, (0, -0.08, 0.41), 0.22, 0.04, sides=10, scale=(0.85, 1.1, 1)),
            box(p, (0, 0.2, 0.6), (0.42, 0.18, 0.36), bevel=0.02), box(wood(), (0, -0.08, 0.44), (0.38, 0.46, 0.02)),
            bar(metal(), (0.2, 0.12, 0.72), (0.26, 0.08, 0.72), 0.01)]


def washbasin():
    p, m = porcelain(), metal()
    return [cyl(p, (0, 0, 0.4), 0.07, 0.8, sides=8, r2=0.09), box(p, (0, 0, 0.84), (0.55, 0.42, 0.12), bevel=0.04),
            box(dark(), (0, -0.02, 0.9), (0.4, 0.28, 0.01)), bar(m, (-0.1, 0.16, 0.9), (-0.1, 0.16, 1.0), 0.012),
            bar(m, (0.1, 0.16, 0.9), (0.1, 0.16, 1.0), 0.012)]


def mirror_cabinet():
    m = painted()
    return [box(m, (0, 0.05, 0.3), (0.5, 0.1, 0.6)), box(K.material("mirror", (0.3, 0.32, 0.3), "stain", 109, rough=0.1),
                                                          (0, -0.005, 0.3), (0.42, 0.01, 0.5))]


def towel_rail():
    b = brass()
    return [bar(b, (x, 0, 0), (x, 0, 0.9), 0.012) for x in (-0.3, 0.3)] + \
        [bar(b, (-0.3, 0, z), (0.3, 0, z), 0.012) for z in (0.5, 0.85)] + \
        [box(fabric("towel", (0.5, 0.48, 0.4), 113), (0, 0, 0.7), (0.5, 0.03, 0.35))]


def washing_machine():
    e, d, m = enamel(), dark(), metal()
    return [box(e, (0, 0, 0.43), (0.6, 0.6, 0.86), bevel=0.02), cyl(m, (0, -0.3, 0.42), 0.2, 0.03, rot=(90, 0, 0), sides=12),
            cyl(glass(), (0, -0.315, 0.42), 0.16, 0.01, rot=(90, 0, 0), sides=12), box(d, (0, -0.29, 0.76), (0.55, 0.02, 0.12)),
            cyl(m, (0.18, -0.31, 0.76), 0.03, 0.02, rot=(90, 0, 0), sides=8)]


def mangle():
    r, w = rust(), wood()
    out = [bar(r, (x, 0, 0), (x, 0, 1.1), 0.03) for x in (-0.3, 0.3)]
    out += [cyl(w, (0, 0, z), 0.07, 0.56, rot=(0, 90, 0), sides=8) for z in (0.95, 1.09)]
    out += [bar(r, (-0.3, 0, 0.3), (0.3, 0, 0.3), 0.025), bar(r, (0.33, 0, 1.0), (0.33, -0.25, 1.2), 0.02),
            cyl(r, (0.33, 0, 1.0), 0.2, 0.03, rot=(0, 90, 0), sides=10)]
    return out


def laundry_basket():
    w, s = wicker(), sheets()
    return [cyl(w, (0, 0, 0.2), 0.25, 0.4, sides=10, r2=0.3, scale=(1.2, 0.9, 1)), ball(s, (0, 0, 0.4), 0.26, scale=(1.2, 0.9, 0.4))]


def ironing_board():
    m, f = metal(), fabric("board-cover", (0.5, 0.5, 0.45), 117)
    return [box(f, (0, 0, 0.86), (1.2, 0.34, 0.03)), cyl(f, (0.6, 0, 0.86), 0.17, 0.03, sides=8),
            bar(m, (-0.35, -0.14, 0), (0.25, 0.14, 0.85), 0.012), bar(m, (-0.35, 0.14, 0), (0.25, -0.14, 0.85), 0.012),
            bar(m, (0.25, -0.14, 0), (-0.35, 0.14, 0.85), 0.012)]


def clothes_line():
    """A sagging line across the room with greyed shirts pegged on it (hangs from its middle)."""
    s = K.material("washing", (0.5, 0.5, 0.46), "stain", 119, repeat=0.6)
    out = [bar(metal(), (-1.5, 0, 0), (0, 0, -0.12), 0.006), bar(metal(), (0, 0, -0.12), (1.5, 0, 0), 0.006)]
    for i, x in enumerate((-1.0, -0.2, 0.7)):
        sag = -0.12 * (1 - abs(x) / 1.5)
        out.append(box(s, (x, 0, sag - 0.32), (0.5 - 0.1 * i, 0.02, 0.6)))
        out.append(box(s, (x, 0, sag - 0.08), (0.7 - 0.1 * i, 0.02, 0.14)))
    return out


# -- study, sewing, workshop, boiler -----------------------------------------------------------

def desk():
    m = darkwood()
    return [box(m, (0, 0, 0.74), (1.2, 0.6, 0.04)), box(m, (-0.4, 0, 0.36), (0.38, 0.56, 0.72), skip=("-y",)),
            box(m, (0.57, 0, 0.36), (0.04, 0.56, 0.72))] + drawers(wood(), brass(), -0.59, -0.21, 0.0, 0.72, 3, -0.28)


def typewriter():
    d, m = dark(), metal()
    return [box(d, (0, 0, 0.06), (0.4, 0.32, 0.12), bevel=0.02), box(d, (0, 0.08, 0.16), (0.36, 0.12, 0.1)),
            cyl(d, (0, 0.1, 0.24), 0.035, 0.44, rot=(0, 90, 0), sides=8), box(paper(), (0, 0.12, 0.33), (0.22, 0.01, 0.2)),
            box(m, (0, -0.1, 0.13), (0.32, 0.1, 0.01))]


def desk_lamp():
    return [cyl(brass(), (0, 0, 0.015), 0.08, 0.03, sides=10), bar(brass(), (0, 0, 0.03), (0, 0, 0.34), 0.01),
            cyl(K.material("green-glass", (0.14, 0.3, 0.16), "glow", 127, emission=(0.1, 0.22, 0.1)), (0, -0.05, 0.36), 0.09, 0.14,
                rot=(90, 0, 0), sides=10, scale=(1, 0.5, 1)),
            ball(bulb(), (0, -0.05, 0.33), 0.03, segments=6, rings=3)]


def sewing_machine():
    d, m, w = dark(), metal(), wood()
    out = table(0.9, 0.5, 0.74, w)
    out += [box(d, (0.05, 0, 0.82), (0.36, 0.16, 0.1)), box(d, (-0.11, 0, 0.95), (0.06, 0.14, 0.2)),
            box(d, (0.05, 0, 1.06), (0.36, 0.12, 0.08)), box(d, (0.21, 0, 0.95), (0.06, 0.1, 0.14)),
            cyl(m, (-0.2, 0, 1.0), 0.05, 0.03, rot=(0, 90, 0), sides=8),
            box(fabric("sewing-cloth", (0.3, 0.1, 0.12), 131), (0.25, -0.1, 0.77), (0.3, 0.2, 0.01))]
    return out


def dress_form():
    f = fabric("form-linen", (0.5, 0.44, 0.36), 137)
    return [cyl(darkwood(), (0, 0, 0.02), 0.2, 0.04, sides=6), bar(darkwood(), (0, 0, 0.04), (0, 0, 0.9), 0.015),
            ball(f, (0, 0, 1.2), 0.22, scale=(1.0, 0.7, 1.4), segments=10, rings=6), cyl(f, (0, 0, 1.5), 0.05, 0.1, sides=6),
            ball(darkwood(), (0, 0, 1.57), 0.04, segments=6, rings=3)]


def workbench():
    w, m = wood(), metal()
    out = [box(w, (0, 0, 0.88), (1.8, 0.7, 0.06)), box(w, (0, 0, 0.2), (1.7, 0.6, 0.03))] + legs(w, 1.8, 0.7, 0.85, 0.08, 0.02)
    out += [box(m, (0.75, -0.3, 0.97), (0.16, 0.12, 0.12)), bar(m, (0.75, -0.38, 0.97), (0.75, -0.48, 0.97), 0.01),
            box(m, (-0.4, 0.1, 0.93), (0.3, 0.06, 0.04)), box(w, (-0.1, -0.1, 0.93), (0.24, 0.05, 0.03)),
            bar(m, (0.2, 0.15, 0.92), (0.5, 0.1, 0.92), 0.01)]
    return out


def pegboard():
    """Tools on a board on the wall: hammer, saw, wrench, pliers."""
    b, m, w = K.material("pegboard", (0.36, 0.3, 0.22), "stain", 139, repeat=0.4), metal(), wood()
    return [box(b, (0, 0.01, 0.6), (1.2, 0.02, 1.0)),
            box(w, (-0.4, -0.01, 0.55), (0.03, 0.02, 0.3)), box(m, (-0.4, -0.01, 0.72), (0.12, 0.03, 0.04)),
            box(m, (-0.05, -0.01, 0.6), (0.4, 0.01, 0.12)), box(w, (0.17, -0.01, 0.6), (0.08, 0.03, 0.1)),
            box(m, (0.3, -0.01, 0.5), (0.03, 0.02, 0.3)), box(m, (0.45, -0.01, 0.75), (0.03, 0.02, 0.25))]


def boiler():
    c, r, b = copper(), rust(), brass()
    out = [cyl(r, (0, 0, 0.85), 0.38, 1.7, sides=10), cyl(r, (0, 0, 1.72), 0.2, 0.1, sides=8),
           box(dark(), (0, -0.36, 0.3), (0.3, 0.08, 0.22)),
           box(K.material("fire-glow", (0.8, 0.3, 0.08), "glow", 149, emission=(0.9, 0.32, 0.08)), (0, -0.4, 0.3), (0.22, 0.01, 0.12)),
           cyl(b, (0.18, -0.37, 1.1), 0.07, 0.03, rot=(90, 0, 0), sides=10), cyl(paper(), (0.18, -0.385, 1.1), 0.055, 0.005,
                                                                            rot=(90, 0, 0), sides=10)]
    out += [bar(c, (0, 0, 1.77), (0, 0, 2.6), 0.05), bar(c, (0.3, 0.1, 1.4), (0.6, 0.1, 1.4), 0.04),
            bar(c, (0.6, 0.1, 1.4), (0.6, 0.1, 2.6), 0.04), bar(c, (-0.3, 0.1, 0.4), (-0.7, 0.1, 0.4), 0.04),
            bar(c, (-0.7, 0.1, 0.4), (-0.7, 0.1, 2.6), 0.04)]
    return out


def pipes():
    """A run of pipes along a wall under the ceiling, with a valve wheel."""
    c, r = copper(), rust()
    out = [bar(c, (-1.5, 0, 0), (1.5, 0, 0), 0.04), bar(r, (-1.5, 0.02, -0.14), (1.5, 0.02, -0.14), 0.05),
           bar(c, (1.2, 0, 0), (1.2, 0, -0.9), 0.04)]
    out += [box(metal(), (x, 0.05, -0.07), (0.04, 0.06, 0.22)) for x in (-1.2, -0.4, 0.4)]
    out += [cyl(K.material("valve-red", (0.4, 0.08, 0.06), "stain", 151), (1.2, -0.08, -0.6), 0.09, 0.02,
                rot=(90, 0, 0), sides=8), bar(metal(), (1.2, 0, -0.6), (1.2, -0.08, -0.6), 0.012)]
    return out


def barrel():
    w, r = wood(), rust()
    return [cyl(w, (0, 0, 0.2), 0.28, 0.4, sides=10, r2=0.32), cyl(w, (0, 0, 0.6), 0.32, 0.4, sides=10, r2=0.28)] + \
        [cyl(r, (0, 0, z), 0.3 + 0.03 * (1 - abs(z - 0.4) / 0.4), 0.04, sides=10) for z in (0.1, 0.4, 0.7)]


def paint_cans():
    return [cyl(K.material("paint-tin", (0.4, 0.36, 0.3), "rust", 157, repeat=0.2), (x, y, 0.1), 0.1, 0.2, sides=8)
            for x, y in ((-0.12, 0), (0.12, 0.03), (0, 0.2))]


def chest_freezer():
    e = enamel()
    return [box(e, (0, 0, 0.45), (1.2, 0.65, 0.9), bevel=0.04), box(e, (0, 0, 0.92), (1.22, 0.67, 0.06), bevel=0.02),
            box(metal(), (0, -0.34, 0.85), (0.2, 0.04, 0.05)), box(dark(), (0, 0, 0.03), (1.1, 0.6, 0.06))]


def meat_hooks():
    """A rail under the ceiling with three hooks (hangs from its middle)."""
    m, r = metal(), rust()
    out = [bar(m, (-0.9, 0, 0), (0.9, 0, 0), 0.02)]
    for x in (-0.6, 0.0, 0.6):
        out += [bar(r, (x, 0, 0), (x, 0, -0.25), 0.008), bar(r, (x, 0, -0.25), (x, -0.06, -0.32), 0.008),
                bar(r, (x, -0.06, -0.32), (x, -0.02, -0.38), 0.008)]
    return out


# -- rooms' dressing: lights, pictures, rugs, curtains, clutter --------------------------------

def pendant_shade():
    """A ceiling lamp: a flex from the rose and a cloth shade lit from inside (hangs from its top)."""
    return [cyl(painted(), (0, 0, -0.02), 0.06, 0.04, sides=8), bar(dark(), (0, 0, -0.04), (0, 0, -0.35), 0.006),
            cyl(shade_glow(), (0, 0, -0.45), 0.14, 0.2, r2=0.24, sides=10), ball(bulb(), (0, 0, -0.5), 0.04, segments=6, rings=3)]


def pendant_cold():
    """An enamel factory shade over a cold bulb (kitchens, laundry, workshop; hangs from its top)."""
    e = K.material("shade-enamel", (0.3, 0.34, 0.3), "stain", 163, emission=(0.12, 0.15, 0.13))
    return [bar(dark(), (0, 0, 0), (0, 0, -0.35), 0.006), cyl(e, (0, 0, -0.42), 0.04, 0.12, r2=0.22, sides=10),
            ball(bulb("bulb-cold", (0.75, 0.9, 0.85)), (0, 0, -0.48), 0.045, segments=6, rings=3)]


def bare_bulb():
    """A bare bulb on its flex (the cellar, the back rooms; hangs from its top)."""
    return [bar(dark(), (0, 0, 0), (0, 0, -0.4), 0.006), cyl(brass(), (0, 0, -0.42), 0.02, 0.05, sides=6),
            ball(bulb("bulb-sick", (0.85, 0.85, 0.55)), (0, 0, -0.48), 0.045, segments=6, rings=4)]


def floor_lamp():
    return [cyl(brass(), (0, 0, 0.02), 0.16, 0.04, sides=10), bar(brass(), (0, 0, 0.04), (0, 0, 1.45), 0.012),
            cyl(shade_glow("shade-amber", (0.75, 0.5, 0.3), (0.6, 0.36, 0.16)), (0, 0, 1.5), 0.15, 0.28, r2=0.22, sides=10)]


def table_lamp():
    return [cyl(porcelain(), (0, 0, 0.12), 0.08, 0.24, sides=8, r2=0.05),
            cyl(shade_glow("shade-red", (0.6, 0.22, 0.18), (0.5, 0.14, 0.1)), (0, 0, 0.32), 0.1, 0.16, r2=0.15, sides=8)]


def wall_sconce():
    return [box(brass(), (0, 0.02, 0), (0.08, 0.02, 0.14)), bar(brass(), (0, 0.01, 0), (0, -0.1, 0.05), 0.01),
            cyl(shade_glow("shade-cream", (0.8, 0.7, 0.5), (0.55, 0.45, 0.3)), (0, -0.1, 0.1), 0.05, 0.1, r2=0.08, sides=8)]


def night_light():
    return [box(porcelain(), (0, 0.02, 0), (0.08, 0.04, 0.1)),
            ball(bulb("nightlight", (0.6, 0.7, 1.0)), (0, -0.01, 0.02), 0.035, scale=(1, 0.6, 1), segments=8, rings=4)]


def picture(seed, w, h):
    def build():
        f = darkwood() if seed % 2 else K.material("gilt", (0.45, 0.34, 0.16), "stain", 167)
        return [box(f, (0, 0, 0), (w, 0.04, h), bevel=0.01), box(painting(seed), (0, -0.021, 0), (w - 0.1, 0.005, h - 0.1))]
    return build


def mirror_tall():
    return [box(K.material("gilt", (0.45, 0.34, 0.16), "stain", 167), (0, 0, 0.9), (0.6, 0.04, 1.2), bevel=0.01),
            box(K.material("mirror", (0.3, 0.32, 0.3), "stain", 109, rough=0.1), (0, -0.021, 0.9), (0.5, 0.005, 1.1))]


def wall_clock():
    return [cyl(darkwood(), (0, 0, 0), 0.17, 0.05, rot=(90, 0, 0), sides=12), cyl(paper(), (0, -0.026, 0), 0.14, 0.005, rot=(90, 0, 0), sides=12),
            box(dark(), (0.03, -0.03, 0.02), (0.08, 0.005, 0.012), rot=(0, 30, 0)), box(dark(), (0, -0.032, 0.05), (0.01, 0.005, 0.1))]


def grandfather_clock():
    m = darkwood()
    return [box(m, (0, 0, 0.1), (0.5, 0.32, 0.2)), box(m, (0, 0, 0.95), (0.4, 0.26, 1.5)), box(m, (0, 0, 1.9), (0.48, 0.3, 0.4)),
            cyl(paper(), (0, -0.155, 1.9), 0.15, 0.01, rot=(90, 0, 0), sides=12), box(glass(), (0, -0.135, 0.95), (0.28, 0.01, 0.9)),
            cyl(brass(), (0, -0.12, 0.7), 0.07, 0.01, rot=(90, 0, 0), sides=10)]


def coat_stand():
    m = darkwood()
    out = [cyl(m, (0, 0, 0.02), 0.22, 0.04, sides=8), bar(m, (0, 0, 0.04), (0, 0, 1.8), 0.02)]
    out += [bar(m, (0, 0, 1.65), (0.18 * math.cos(a), 0.18 * math.sin(a), 1.75), 0.012) for a in (0, 2.1, 4.2)]
    out.append(box(fabric("coat", (0.16, 0.15, 0.14), 173), (0.14, 0, 1.25), (0.3, 0.12, 0.8)))
    return out


def console_table():
    return table(0.9, 0.35, 0.8, darkwood())


def shoe_rack():
    m = wood()
    out = [box(m, (x, 0, 0.25), (0.03, 0.35, 0.5)) for x in (-0.44, 0.44)]
    out += [box(m, (0, 0, z), (0.88, 0.33, 0.02)) for z in (0.1, 0.3, 0.49)]
    out += [box(K.material("boots", (0.12, 0.09, 0.07), "stain", 179), (x, -0.02, 0.17), (0.1, 0.28, 0.12)) for x in (-0.3, -0.18, 0.1)]
    return out


def vase():
    return [cyl(K.material("vase-glaze", (0.2, 0.26, 0.3), "stain", 181, rough=0.3), (0, 0, 0.12), 0.07, 0.24, sides=8, r2=0.05),
            cyl(leaves(), (0, 0, 0.3), 0.02, 0.15, sides=5, r2=0.1)]


def tv_crt():
    d = K.material("tv-wood", (0.3, 0.2, 0.13), "grain", 191, repeat=0.4)
    return [box(d, (0, 0, 0.25), (0.65, 0.45, 0.5), bevel=0.02),
            box(K.material("tv-screen", (0.2, 0.28, 0.4), "glow", 193, emission=(0.3, 0.42, 0.7)), (-0.06, -0.226, 0.26), (0.44, 0.01, 0.36)),
            cyl(dark(), (0.24, -0.23, 0.36), 0.02, 0.02, rot=(90, 0, 0), sides=6), cyl(dark(), (0.24, -0.23, 0.26), 0.02, 0.02, rot=(90, 0, 0), sides=6),
            bar(metal(), (0.1, 0.05, 0.5), (0.25, 0.1, 0.8), 0.004), bar(metal(), (0.1, 0.05, 0.5), (-0.1, 0.1, 0.8), 0.004)]


def tv_stand():
    m = darkwood()
    return [box(m, (0, 0, 0.25), (1.3, 0.45, 0.5)), box(dark(), (0, -0.2, 0.24), (1.1, 0.06, 0.32))]


def rug_oval():
    return [cyl(rug(), (0, 0, 0.006), 1.0, 0.012, sides=14, scale=(1, 0.65, 1))]


def rug_runner(length):
    """A hall runner of `length` m along the game's z, 0.9 m wide: one flat slab with no
    underside, the texture's border down both sides (the layout's runners are 12 and 5 m)."""
    return lambda: [box(runner(), (0, 0, 0.005), (0.9, length, 0.01), skip=("-z",))]


def window():
    """A night window on a wall, built to the measure of the layout's: a pane of night the
    room's lights do not reach (unlit, as the layout's was), a frame round it, a cross of glazing bars and a sill. Nothing is
    drawn at the back (the wall)."""
    m = darkwood()
    pane = K.material("window-night", (0.1, 0.13, 0.2), "night", 253, unlit=True)
    back = ("+y",)
    return [box(pane, (0, 0, 0), (1.0, 0.01, 1.1), skip=back, uv="fit"),
            box(m, (0, -0.02, 0.57), (1.1, 0.04, 0.06), skip=back),
            box(m, (0, -0.02, -0.53), (1.04, 0.04, 0.04), skip=back),
            box(m, (-0.52, -0.02, 0.02), (0.06, 0.04, 1.06), skip=back),
            box(m, (0.52, -0.02, 0.02), (0.06, 0.04, 1.06), skip=back),
            box(m, (0, -0.02, 0.0), (0.04, 0.03, 1.02), skip=back),
            box(m, (0, -0.02, 0.1), (0.98, 0.03, 0.04), skip=back),
            box(m, (0, -0.04, -0.6), (1.15, 0.1, 0.06), skip=back)]


def toy_ball():
    """The nursery's ball, 0.24 m across: a low sphere painted in segments round its middle."""
    paint = K.material("toy-ball", (0.55, 0.2, 0.16), "ball", 257, rough=0.6)
    return [ball(paint, (0, 0, 0.12), 0.12, segments=8, rings=6, uv="sphere")]


def curtains():
    """A window's curtains: two velvet drapes either side on a pole, 1.6 m wide (a wall piece)."""
    v = velvet()
    out = [bar(brass(), (-0.95, 0.08, 2.0), (0.95, 0.08, 2.0), 0.015)]
    for sx in (-1, 1):
        out.append(box(v, (sx * 0.62, 0.04, 1.05), (0.45, 0.06, 1.9)))
        out.append(box(v, (sx * 0.5, 0.02, 1.05), (0.08, 0.05, 1.85), rot=(0, 6 * sx, 0)))
    out.append(box(K.material("sash", (0.22, 0.2, 0.18), "grain", 197), (0, 0.1, 1.4), (1.0, 0.02, 0.04)))
    return out


def plant_dead():
    return [cyl(K.material("terracotta", (0.45, 0.25, 0.16), "stain", 199), (0, 0, 0.15), 0.14, 0.3, sides=8, r2=0.18),
            cyl(concrete(), (0, 0, 0.29), 0.16, 0.02, sides=8)] + \
        [bar(leaves(), (0, 0, 0.3), (0.25 * math.cos(a), 0.25 * math.sin(a), 0.55 + 0.1 * math.sin(3 * a)), 0.012)
         for a in (0.3, 1.5, 2.6, 3.9, 5.1)]


def plant_stand():
    m = rust()
    return [cyl(m, (0, 0, 0.7), 0.2, 0.02, sides=10), cyl(m, (0, 0, 0.02), 0.2, 0.02, sides=10)] + \
        [bar(m, (0.18 * math.cos(a), 0.18 * math.sin(a), 0.0), (0.18 * math.cos(a), 0.18 * math.sin(a), 0.7), 0.01)
         for a in (0, 2.1, 4.2)] + plant_dead_on(0.71)


def plant_dead_on(z):
    return [cyl(K.material("terracotta", (0.45, 0.25, 0.16), "stain", 199), (0, 0, z + 0.1), 0.1, 0.2, sides=8, r2=0.13)] + \
        [bar(leaves(), (0, 0, z + 0.2), (0.2 * math.cos(a), 0.2 * math.sin(a), z + 0.45), 0.01) for a in (0.6, 2.5, 4.4)]


def rocking_horse():
    p, r = K.material("horse-paint", (0.6, 0.58, 0.5), "stain", 211), darkwood()
    return [bar(r, (-0.45, -0.1, 0.05), (0.45, -0.1, 0.05), 0.02), bar(r, (-0.45, 0.1, 0.05), (0.45, 0.1, 0.05), 0.02),
            box(p, (0, 0, 0.5), (0.55, 0.2, 0.22), bevel=0.04), box(p, (0.3, 0, 0.72), (0.14, 0.14, 0.3), rot=(0, -20, 0)),
            box(p, (0.4, 0, 0.85), (0.24, 0.12, 0.12), bevel=0.02), box(K.material("mane", (0.12, 0.08, 0.06), "weave", 213),
                                                                        (0.24, 0, 0.84), (0.06, 0.06, 0.26))] + \
        [bar(r, (x, y, 0.07), (x * 0.6, y, 0.42), 0.02) for x in (-0.35, 0.35) for y in (-0.08, 0.08)]


def doll():
    s, d = skin(), K.material("doll-dress", (0.4, 0.3, 0.34), "weave", 217)
    return [cyl(d, (0, 0, 0.1), 0.06, 0.2, sides=8, r2=0.04), ball(s, (0, 0, 0.27), 0.065, segments=8, rings=5),
            ball(dark(), (-0.022, -0.055, 0.28), 0.01, segments=4, rings=3), ball(dark(), (0.022, -0.055, 0.28), 0.01, segments=4, rings=3),
            bar(s, (-0.05, 0, 0.17), (-0.09, -0.04, 0.08), 0.015), bar(s, (0.05, 0, 0.17), (0.09, -0.04, 0.08), 0.015)]


def teddy():
    f = K.material("teddy-fur", (0.32, 0.22, 0.14), "weave", 223, repeat=0.1)
    return [ball(f, (0, 0, 0.12), 0.1, scale=(1, 0.85, 1.1)), ball(f, (0, -0.01, 0.28), 0.075),
            ball(f, (-0.06, 0, 0.34), 0.025, segments=6, rings=3), ball(f, (0.06, 0, 0.34), 0.025, segments=6, rings=3),
            ball(f, (-0.09, -0.05, 0.03), 0.04, segments=6, rings=3), ball(f, (0.09, -0.05, 0.03), 0.04, segments=6, rings=3),
            ball(dark(), (0, -0.075, 0.27), 0.014, segments=4, rings=3)]


def candelabra():
    b = brass()
    wax = K.material("wax", (0.72, 0.68, 0.55), "stain", 227)
    out = [cyl(b, (0, 0, 0.02), 0.08, 0.04, sides=8), bar(b, (0, 0, 0.04), (0, 0, 0.3), 0.012),
           bar(b, (-0.15, 0, 0.3), (0.15, 0, 0.3), 0.01)]
    out += [cyl(wax, (x, 0, 0.38), 0.015, 0.14, sides=6) for x in (-0.15, 0, 0.15)]
    return out


def globe():
    return [cyl(darkwood(), (0, 0, 0.02), 0.12, 0.04, sides=8), bar(brass(), (0, 0, 0.04), (0, 0, 0.2), 0.01),
            ball(K.material("globe-map", (0.35, 0.32, 0.2), "stain", 229, repeat=0.2), (0, 0, 0.35), 0.15, segments=10, rings=6),
            bar(brass(), (0, 0.16, 0.2), (0, 0.16, 0.5), 0.006)]


def sheet_covered_chair():
    s = sheets()
    return [box(s, (0, 0, 0.3), (0.7, 0.7, 0.6), bevel=0.08), box(s, (0, 0.28, 0.85), (0.7, 0.16, 0.6), bevel=0.06),
            box(s, (0, 0, 0.03), (0.8, 0.8, 0.06))]


def plates_stack():
    p = porcelain()
    return [cyl(p, (0, 0, 0.01 + 0.016 * i), 0.12, 0.014, sides=10) for i in range(5)]


def pram():
    """An old pram in the nursery: a deep body on springs, big wheels, a hood."""
    b, m = K.material("pram-body", (0.16, 0.16, 0.2), "stain", 233), metal()
    out = [box(b, (0, 0, 0.62), (0.45, 0.85, 0.35), bevel=0.06), cyl(b, (0, 0.3, 0.8), 0.24, 0.45, rot=(0, 90, 0), sides=8, scale=(1, 0.7, 1))]
    out += [cyl(dark(), (x, y, 0.22), 0.2, 0.03, rot=(0, 90, 0), sides=12) for x in (-0.26, 0.26) for y in (-0.3, 0.3)]
    out += [bar(m, (-0.22, -0.42, 0.7), (-0.22, -0.65, 1.0), 0.01), bar(m, (0.22, -0.42, 0.7), (0.22, -0.65, 1.0), 0.01),
            bar(m, (-0.22, -0.65, 1.0), (0.22, -0.65, 1.0), 0.015)]
    return out


def piano():
    """An upright piano: the case, the keyboard's shelf with its keys, the lid and the pedals."""
    m, k = darkwood(), K.material("keys", (0.7, 0.68, 0.6), "spines", 239, repeat=0.06)
    return [box(m, (0, 0.08, 0.7), (1.45, 0.45, 1.4)), box(m, (0, -0.2, 0.72), (1.45, 0.3, 0.06)),
            box(k, (0, -0.24, 0.76), (1.3, 0.16, 0.02)), box(m, (0, -0.05, 1.1), (1.4, 0.04, 0.5)),
            box(m, (0, 0.08, 1.42), (1.5, 0.5, 0.04))] + \
        [box(m, (x, -0.3, 0.36), (0.06, 0.1, 0.72)) for x in (-0.68, 0.68)] + \
        [box(brass(), (x, -0.18, 0.04), (0.05, 0.12, 0.02)) for x in (-0.08, 0.08)]


def loft_bed():
    """The hiding places' raised bed (nursery, child's room, guest bedroom): four posts, a deck
    1.25 m up with a mattress, a pillow at the west end and a blanket, rails along both sides, a
    ladder at the west end and a rug underneath. Drawn over the builder's colliders, to the same
    measures (2.2 x 1.0 m, the deck's underside at 1.25 m, 0.12 thick)."""
    w, d, under, deck = 2.2, 1.0, 1.25, 0.12
    top, post = under + deck, 0.08
    m, s_ = wood(), sheets()
    out = [box(m, (0, 0, under + deck / 2), (w, d, deck)),
           box(s_, (0, 0, top + 0.09), (w - 0.1, d - 0.1, 0.18), bevel=0.03),
           box(s_, (-w / 2 + 0.35, 0, top + 0.22), (0.4, d - 0.35, 0.08), bevel=0.02),
           box(fabric("blanket", (0.3, 0.22, 0.28), 49), (0.2, 0, top + 0.19), (w - 0.6, d - 0.05, 0.03)),
           box(m, (0.25, -d / 2 + 0.03, top + 0.33), (w - 0.7, 0.04, 0.06)),
           box(m, (0, d / 2 - 0.03, top + 0.33), (w, 0.04, 0.06)),
           # The rug that shows where to crawl: the texture once over it, no underside.
           box(K.material("rug-crawl", (0.42, 0.16, 0.14), "medallion", 51), (0, -0.1, 0.005), (w - 0.4, d + 0.3, 0.01),
               skip=("-z",), uv="fit")]
    out += [box(m, (sx * (w / 2 - post / 2), sy * (d / 2 - post / 2), (top + 0.4) / 2), (post, post, top + 0.4))
            for sx in (-1, 1) for sy in (-1, 1)]
    out += [box(m, (-w / 2 - 0.05, -(d / 2 - 0.3) + dy, top / 2), (0.04, 0.04, top)) for dy in (-0.2, 0.2)]
    out += [box(m, (-w / 2 - 0.05, -(d / 2 - 0.3), 0.3 + i * 0.3), (0.03, 0.36, 0.03)) for i in range(4)]
    return out


def book():
    c, p = K.material("book-cover", (0.4, 0.14, 0.1), "weave", 241, repeat=0.2), paper()
    return [box(c, (0, 0, 0.02), (0.16, 0.22, 0.04), skip=("+x",)), box(p, (0.005, 0, 0.02), (0.15, 0.21, 0.034))]


def plate():
    return [cyl(porcelain(), (0, 0, 0.008), 0.11, 0.016, sides=10, r2=0.08)]


def sack():
    f = K.material("sackcloth", (0.4, 0.34, 0.24), "weave", 251, repeat=0.25)
    return [ball(f, (0, 0, 0.3), 0.22, scale=(1.0, 0.9, 1.35), segments=8, rings=6), cyl(f, (0, 0, 0.62), 0.05, 0.1, sides=6, r2=0.08),
            bar(K.material("rope", (0.45, 0.38, 0.26), "weave", 253, repeat=0.1), (0, 0, 0.66), (0, 0, 0.72), 0.03)]


def shadow_figure():
    """The figure at the landing's far end: a tall cloaked shape, no face."""
    c = K.material("shadow-cloak", (0.05, 0.045, 0.05), "velvet", 257, repeat=1.2)
    return [cyl(c, (0, 0, 0.75), 0.34, 1.5, sides=9, r2=0.17), ball(c, (0, 0, 1.62), 0.16, scale=(1, 0.9, 1.2), segments=8, rings=5),
            cyl(c, (0, 0, 1.5), 0.22, 0.2, sides=8, r2=0.12)] + \
        [bar(c, (sx * 0.2, 0, 1.42), (sx * 0.26, -0.05, 0.7), 0.05) for sx in (-1, 1)]


MODELS = {
    # seats and tables
    "sofa": sofa, "armchair": armchair, "wingback-chair": wingback,
    "coffee-table": lambda: table(1.1, 0.6, 0.42, darkwood()),
    "dining-table": lambda: table(1.8, 0.9, 0.76, darkwood(), round_legs=True),
    "kitchen-table": lambda: table(1.4, 0.8, 0.76, painted()),
    "reading-table": lambda: table(1.2, 0.7, 0.74, wood()),
    "small-table": lambda: table(0.6, 0.6, 0.7, darkwood(), round_legs=True),
    "chair": chair, "kitchen-chair": kitchen_chair, "office-chair": office_chair, "rocking-chair": rocking_chair,
    "wicker-chair": wicker_chair, "stool": stool, "side-table": side_table,
    # beds and storage
    "bed-double": bed_double, "bed-single": bed_single, "bed-iron": bed_iron, "cot": cot,
    "wardrobe": wardrobe, "chest-of-drawers": chest_of_drawers, "nightstand": nightstand, "sideboard": sideboard,
    "dresser-plates": dresser_plates, "bookshelf": bookshelf, "bookshelf-wide": bookshelf_wide, "book-stack": book_stack,
    "trunk": trunk, "toy-box": toy_box, "crates": crates, "linen-press": cupboard_nook, "filing-cabinet": filing_cabinet,
    "shelving-metal": shelving_metal,
    # kitchen, bath, laundry
    "counter": counter, "sink-unit": sink_unit, "stove": stove, "fridge": fridge, "pot": pot, "bucket": bucket,
    "can": can, "plates-stack": plates_stack,
    "bathtub": bathtub, "toilet": toilet, "washbasin": washbasin, "mirror-cabinet": mirror_cabinet, "towel-rail": towel_rail,
    "washing-machine": washing_machine, "mangle": mangle, "laundry-basket": laundry_basket, "ironing-board": ironing_board,
    "clothes-line": clothes_line,
    # study, sewing, workshop, boiler, cold room
    "desk": desk, "typewriter": typewriter, "desk-lamp": desk_lamp, "sewing-machine": sewing_machine, "dress-form": dress_form,
    "workbench": workbench, "pegboard": pegboard, "boiler": boiler, "pipes": pipes, "barrel": barrel,
    "paint-cans": paint_cans, "chest-freezer": chest_freezer, "meat-hooks": meat_hooks,
    # lights
    "pendant-shade": pendant_shade, "pendant-cold": pendant_cold, "bare-bulb": bare_bulb, "floor-lamp": floor_lamp,
    "table-lamp": table_lamp, "wall-sconce": wall_sconce, "night-light": night_light,
    # pictures, rugs, curtains, clutter
    "portrait-a": picture(3, 0.5, 0.65), "portrait-b": picture(6, 0.5, 0.65), "portrait-c": picture(9, 0.45, 0.6),
    "landscape": picture(4, 0.9, 0.6), "painting-red": picture(5, 0.6, 0.8),
    "mirror-tall": mirror_tall, "wall-clock": wall_clock, "grandfather-clock": grandfather_clock, "coat-stand": coat_stand,
    "console-table": console_table, "shoe-rack": shoe_rack, "vase": vase, "tv-crt": tv_crt, "tv-stand": tv_stand,
    "rug-oval": rug_oval, "rug-runner": rug_runner(5.0), "rug-runner-long": rug_runner(12.0), "curtains": curtains, "plant-dead": plant_dead, "plant-stand": plant_stand,
    "rocking-horse": rocking_horse, "doll": doll, "teddy": teddy, "candelabra": candelabra, "globe": globe,
    "covered-chair": sheet_covered_chair, "pram": pram, "piano": piano,
    "loft-bed": loft_bed, "window": window, "toy-ball": toy_ball, "book": book, "plate": plate, "sack": sack, "shadow-figure": shadow_figure,
}

if __name__ == "__main__":
    K.build_all(MODELS, os.path.join("models", "furniture"))
