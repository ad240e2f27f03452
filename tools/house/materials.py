"""Materials (one file per material and tiling) and the collection of every generated file."""
import json

from .common import clean
from texgen import png_bytes
from .textures import TEXTURES


# Materials by name: texture (or None), colour, tiling metres per repeat (None: once per face),
# glossiness, extras. The scene asks for a material with a tiling fitted to the face size.
MATERIALS = {
    "wallpaper": ("wallpaper", [1, 1, 1], 1.4, 0.05),
    "plaster": ("plaster", [0.9, 0.9, 0.9], 2.0, 0.0),
    "planks": ("planks", [1, 1, 1], 1.2, 0.25),
    "tiles": ("tiles", [1, 1, 1], 1.0, 0.45),
    "carpet": ("carpet", [1, 1, 1], 1.5, 0.0),
    "wood": ("wood", [1, 1, 1], None, 0.2),
    "darkwood": ("wood", [0.55, 0.5, 0.5], None, 0.3),
    "fabric": ("fabric", [1, 1, 1], None, 0.0),
    "sheets": ("fabric", [0.75, 0.78, 0.85], None, 0.0),
    "redfabric": ("fabric", [0.75, 0.32, 0.3], None, 0.0),
    "door": ("door", [1, 1, 1], None, 0.2),
    "metal": (None, [0.42, 0.43, 0.45], None, 0.7),
    "enamel": ("enamel", [1, 1, 1], None, 0.6),
    "concrete": ("concrete", [1, 1, 1], 2.0, 0.05),
    "screen": (None, [0.03, 0.04, 0.05], None, 0.9),
    "figure": (None, [0.16, 0.14, 0.13], None, 0.1),
    "pale": (None, [0.7, 0.68, 0.64], None, 0.1),
    "paper": (None, [0.82, 0.78, 0.62], None, 0.0),
    "toy": (None, [0.55, 0.2, 0.16], None, 0.3),
    # The enemies.
    "mom-dress": ("fabric", [0.36, 0.2, 0.19], None, 0.0),
    "baby-cloth": ("fabric", [0.62, 0.6, 0.5], None, 0.0),
    "vorna-cloak": ("fabric", [0.11, 0.1, 0.11], None, 0.05),
    "thaelis-robe": ("fabric", [0.86, 0.88, 0.92], None, 0.0),
    "skin-grey": (None, [0.46, 0.44, 0.42], None, 0.15),
    "baby-skin": (None, [0.72, 0.58, 0.55], None, 0.2),
    "thaelis-skin": (None, [0.9, 0.92, 0.97], None, 0.3),
}
EMISSIVE = {
    # Unlit bulbs and the TV glow: name: colour.
    "bulb-warm": [1.0, 0.82, 0.55],
    "bulb-cold": [0.75, 0.9, 0.85],
    "bulb-red": [0.9, 0.25, 0.2],
    "tv-glow": [0.45, 0.6, 0.9],
    "beam": [0.55, 0.85, 1.0],
    "socket-glow": [0.9, 0.75, 0.3],
    "brass": [0.8, 0.62, 0.25],
    "nightlight": [0.6, 0.7, 1.0],
    "window-night": [0.1, 0.13, 0.2],
    "shade-glow": [0.55, 0.42, 0.28],
    "eye-glow": [0.95, 0.85, 0.55],
    "window-red": [0.42, 0.09, 0.06],   # a room lit low and red behind the glass, seen from outside
}


class Assets:
    """Collects every generated file as bytes, keyed by its path under assets/."""

    def __init__(self):
        self.files = {}
        self.materials_used = set()

    def add(self, path, data):
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.files[path] = data

    def texture_path(self, name):
        return "textures/house/" + name + ".png"

    def material(self, name, size=None):
        """The material file for `name`, tiled for a face of `size` (u, v) metres when the
        material tiles; materials are shared by every face of the same tiling."""
        if name in EMISSIVE:
            path = "textures/house/mat/%s.mat.json" % name
            if path not in self.files:
                c = EMISSIVE[name]
                self.add(path, json.dumps({"unlit": True, "colors": {"_Color": c + [1]}}) + "\n")
            return path
        tex, color, metres, gloss = MATERIALS[name]
        tu = tv = 1
        if metres and size:
            tu = max(1, int(round(size[0] / metres)))
            tv = max(1, int(round(size[1] / metres)))
        suffix = "" if (tu, tv) == (1, 1) else "-%dx%d" % (tu, tv)
        path = "textures/house/mat/%s%s.mat.json" % (name, suffix)
        if path not in self.files:
            m = {}
            if tex:
                m["textures"] = {"_MainTex": self.texture_path(tex)}
            if color != [1, 1, 1]:
                m["colors"] = {"_Color": color + [1]}
            if (tu, tv) != (1, 1):
                m["vectors"] = {"_MainTex_ST": [tu, tv, 0, 0]}
            m["floats"] = {"_Glossiness": gloss}
            self.add(path, json.dumps(clean(m)) + "\n")
        return path

    def textures(self):
        for name, (w, h, fn, alpha, settings) in TEXTURES.items():
            self.add(self.texture_path(name), png_bytes(w, h, fn, alpha))
            self.add(self.texture_path(name) + ".json", json.dumps(settings) + "\n")
