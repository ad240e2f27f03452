"""A contact sheet of the furniture models, to look at them side by side:

    blender -b --python tools/models/furniture_sheet.py -- --out sheet.png [--dir assets/models/furniture]

Each model is imported from its .glb (what the game loads), set on a grid in name order, and the
grid is drawn from the front and a little above with the textures and flat studio light."""
import math
import os
import sys

import bpy
import numpy

# Blender 3.4's glTF importer still names numpy's long-gone alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
out = args[args.index("--out") + 1] if "--out" in args else "furniture-sheet.png"
src = args[args.index("--dir") + 1] if "--dir" in args else os.path.join(ROOT, "assets", "models", "furniture")

bpy.ops.wm.read_factory_settings(use_empty=True)
names = sorted(n[:-4] for n in os.listdir(src) if n.endswith(".glb"))
cols, cell = 10, 2.4
for i, name in enumerate(names):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(src, name + ".glb"))
    r, c = divmod(i, cols)
    for o in set(bpy.data.objects) - before:
        if o.parent is None:
            o.location.x += c * cell
            o.location.z -= r * cell * 1.1
rows = (len(names) + cols - 1) // cols
cam = bpy.data.cameras.new("cam")
cam.type = "ORTHO"
cam.ortho_scale = cols * cell
cam.sensor_fit = "HORIZONTAL"
camera = bpy.data.objects.new("cam", cam)
bpy.context.collection.objects.link(camera)
camera.location = ((cols - 1) * cell / 2, -30, -(rows - 1) * cell * 1.1 / 2 + 3.2)
camera.rotation_euler = (math.radians(84), 0, 0)
scene = bpy.context.scene
scene.camera = camera
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "TEXTURE"
scene.display.shading.show_shadows = False
scene.render.resolution_x = 2000
scene.render.resolution_y = int(2000 * rows * 1.1 / cols) + 60
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
print("wrote", out, len(names), "models")
