"""Parts for the furniture scripts run inside Blender (`blender -b --python tools/models/furniture.py`):
painted textures from seeded noise, low-poly parts with box-mapped texture coordinates, one mesh
per model, glTF export in one fixed form, and the models' bounds for the house generator.

Blender is Z up with a model's front towards -Y; the export turns that into glTF's +Y up with the
front towards +Z, the game's forward. A model stands on its origin: the floor under the middle of
its footprint (a wall piece: the wall under its middle). Every run rebuilds from nothing, so the
same script writes the same bytes."""
import atexit
import json
import math
import os
import shutil
import sys
import tempfile

import bmesh
import bpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from texgen import hash01, noise, png_bytes  # noqa: E402

sys.path.insert(0, HERE)
from modelkit import _linear, out_dir, sort_triangles  # noqa: E402

TEX = 32  # texture size: the late-90s look, small files and little memory (a model embeds its own)


def only():
    """`-- --only a,b` builds just those models (for a quick look)."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return set(args[args.index("--only") + 1].split(",")) if "--only" in args else None


# -- painted textures --------------------------------------------------------------------------
# Each: (base colour as seen, pattern, seed). Patterns paint value and hue drift by hand-sized
# blotches, the way a painted texture of the time looked, and tile in both directions.

def _shade(c, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in c)


def _pattern(kind, base, seed):
    def px(x, y):
        blot = 0.86 + 0.2 * noise(x, y, 16, seed, TEX) + 0.06 * noise(x, y, 4, seed + 1, TEX)
        c = base
        if kind == "grain":
            w = math.sin((y + 6 * noise(x, y, 16, seed + 2, TEX)) * 2 * math.pi * 6 / TEX)
            k = blot * (0.86 + 0.14 * w) * (0.93 + 0.07 * hash01(x // 8, y, seed))
        elif kind == "weave":
            k = blot * (0.9 + 0.1 * ((x + y) % 2)) * (0.94 + 0.06 * hash01(x, y, seed))
        elif kind == "velvet":
            fold = 0.5 + 0.5 * math.sin(x * 2 * math.pi * 4 / TEX + 1.5 * noise(x, y, 32, seed, TEX))
            k = blot * (0.55 + 0.5 * fold)
        elif kind == "spines":
            book = x // 5
            hue = hash01(book, 0, seed)
            pal = [(0.42, 0.12, 0.1), (0.16, 0.22, 0.14), (0.14, 0.14, 0.24), (0.36, 0.28, 0.16), (0.2, 0.1, 0.12)]
            c = pal[int(hue * len(pal)) % len(pal)]
            band = (y % 32) in (5, 6, 25, 26)
            gap = x % 5 == 4
            k = blot * (0.35 if gap else 1.0) * (1.35 if band and not gap else 1.0) * (0.9 + 0.2 * hash01(book, 1, seed))
        elif kind == "rug":
            u, v = (x % 32) - 16, (y % 32) - 16
            diamond = abs(u) + abs(v)
            c = (0.38, 0.1, 0.08) if diamond < 9 else ((0.5, 0.36, 0.18) if diamond < 11 else base)
            if x % 64 < 2 or y % 64 < 2:
                c = (0.5, 0.36, 0.18)
            k = blot * (0.92 + 0.08 * hash01(x, y, seed))
        elif kind == "runner":
            # A hall runner, the texture once across its width (box mapping puts the runner's
            # middle on the texture's left and right edges and its sides on the middle two
            # columns): a dark edge, a gold stripe inside it and a medallion down the middle
            # once a repeat.
            edge = min(x % TEX, TEX - 1 - x % TEX)  # 0 in the runner's middle, 15 at its sides
            along = min(y % TEX, TEX - 1 - y % TEX)
            if edge >= 14:
                c = (0.16, 0.1, 0.08)
            elif edge >= 12:
                c = (0.5, 0.36, 0.18) if edge == 13 else (0.24, 0.1, 0.08)
            elif edge + along < 6:
                c = (0.5, 0.36, 0.18) if edge + along < 2 else (0.2, 0.08, 0.1)
            elif edge + along == 7:
                c = (0.5, 0.36, 0.18)
            k = blot * (0.9 + 0.1 * hash01(x, y, seed)) * (0.8 if hash01(x // 4, y // 3, seed + 5) > 0.93 else 1.0)
        elif kind == "medallion":
            # A small rug, the texture once over its face (uv="fit"): a border all round and a
            # medallion in the middle, worn in patches.
            rim = min(x, TEX - 1 - x, y, TEX - 1 - y)
            u, v = abs(x - (TEX - 1) / 2), abs(y - (TEX - 1) / 2)
            if rim < 2:
                c = (0.16, 0.1, 0.08)
            elif rim == 2 or rim == 5:
                c = (0.5, 0.36, 0.18)
            elif rim < 5:
                c = (0.24, 0.1, 0.08)
            elif u + v < 4:
                c = (0.5, 0.36, 0.18)
            elif u + v < 9:
                c = (0.2, 0.08, 0.1)
            elif u + v < 10:
                c = (0.5, 0.36, 0.18)
            k = blot * (0.9 + 0.1 * hash01(x, y, seed)) * (0.8 if hash01(x // 3, y // 3, seed + 5) > 0.92 else 1.0)
        elif kind == "ball":
            # A toy ball mapped round its middle (uv="sphere"): four segments in two colours
            # meeting at small pale caps, the paint scuffed.
            if y < TEX // 16 or y >= TEX * 15 // 16:
                c = (0.7, 0.64, 0.5)
            elif (x // (TEX // 4)) % 2:
                c = (0.55, 0.42, 0.16)
            k = blot * (0.75 if hash01(x // 2, y // 2, seed) > 0.9 else 1.0)
        elif kind == "night":
            # The night through a pane, the texture once over it (uv="fit"; row 0 is the top):
            # a little lighter high up, low cloud drifting across, darker towards the sill.
            cloud = noise(x, y, 8, seed + 6, TEX)
            k = (1.3 - 0.6 * y / TEX) * (0.9 + 0.25 * max(0.0, cloud - 0.45))
        elif kind == "stain":
            k = blot * (1.0 - 0.5 * max(0.0, noise(x, y, 8, seed + 3, TEX) - 0.68))
        elif kind == "rust":
            r = noise(x, y, 8, seed + 4, TEX)
            c = base if r < 0.55 else (0.36, 0.18, 0.08)
            k = blot
        elif kind == "painting":
            # A dim portrait or landscape: dark ground, a pale oval or a horizon, a cracked varnish.
            u, v = x / TEX - 0.5, y / TEX - 0.45
            if seed % 3 == 0:
                c = (0.55, 0.45, 0.36) if u * u / 0.04 + v * v / 0.07 < 1 else (0.12, 0.1, 0.08)
            elif seed % 3 == 1:
                c = (0.2, 0.22, 0.2) if y < TEX * 0.55 else (0.14, 0.12, 0.08)
                if abs(y - TEX * 0.55) < 1.5:
                    c = (0.4, 0.35, 0.25)
            else:
                c = (0.3, 0.1, 0.08) if (u * u + (v + 0.05) ** 2) < 0.05 else (0.08, 0.07, 0.09)
            k = blot * (0.85 if hash01(x // 3, y // 3, seed) > 0.9 else 1.0)
        elif kind == "glow":
            k = 0.85 + 0.15 * noise(x, y, 8, seed, TEX)
        else:  # "plain"
            k = blot
        return _shade(c, k)
    return px


_TEXTURES = {}
_MATERIALS = {}
# Each picture goes through a file only to be loaded and packed into the model; the folder goes
# when the script ends.
_TMP = tempfile.mkdtemp(prefix="ash-furniture-")
atexit.register(shutil.rmtree, _TMP, True)


def _image(name, kind, base, seed):
    if name in _TEXTURES:
        return _TEXTURES[name]
    path = os.path.join(_TMP, name + ".png")
    with open(path, "wb") as f:
        f.write(png_bytes(TEX, TEX, _pattern(kind, base, seed)))
    img = bpy.data.images.load(path)
    img.name = name
    img.pack()
    os.remove(path)
    _TEXTURES[name] = img
    return img


def _colour(m, socket, name, kind, base, seed):
    """A material's colour into `socket`: knobs, handles, glass and bulbs show only a colour at
    their size (and no texture to hold in memory); the rest the pattern's picture."""
    if kind in ("plain", "glow"):
        socket.default_value = (*[_linear(c) for c in base], 1)
        return
    tex = m.node_tree.nodes.new("ShaderNodeTexImage")
    tex.image = _image(name, kind, base, seed)
    tex.interpolation = "Closest"
    m.node_tree.links.new(tex.outputs["Color"], socket)


def material(name, base, kind="plain", seed=1, rough=0.85, emission=None, repeat=0.5, unlit=False):
    """A painted material; `repeat` = metres per texture repeat on a box face. `emission`: the
    colour it glows (a shade lit from inside, a bulb). `unlit`: `base` as seen whatever lights
    it (glTF's unlit materials: a background shader in Blender), for night beyond a window."""
    if name in _MATERIALS:
        return _MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    # One-sided (glTF doubleSided false): every part is closed, and a software renderer would
    # shade each face it cannot see as well.
    m.use_backface_culling = True
    nodes = m.node_tree.nodes
    if unlit:
        nodes.remove(nodes["Principled BSDF"])
        bg = nodes.new("ShaderNodeBackground")
        _colour(m, bg.inputs["Color"], name, kind, base, seed)
        m.node_tree.links.new(bg.outputs["Background"], nodes["Material Output"].inputs["Surface"])
        m["repeat"] = repeat
        _MATERIALS[name] = m
        return m
    bsdf = nodes["Principled BSDF"]
    _colour(m, bsdf.inputs["Base Color"], name, kind, base, seed)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = 0
    bsdf.inputs["Specular"].default_value = 0.25
    if emission:
        bsdf.inputs["Emission"].default_value = (*[_linear(c) for c in emission], 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    m["repeat"] = repeat
    _MATERIALS[name] = m
    return m


# -- parts -------------------------------------------------------------------------------------

def reset():
    _MATERIALS.clear()
    _TEXTURES.clear()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects, bpy.data.curves, bpy.data.images):
        for item in list(block):
            block.remove(item)


def _part(bm, mat, uv=None):
    """`uv`: how the part's texture lies on it (see join): None, "fit" or "sphere"."""
    mesh = bpy.data.meshes.new("part")
    bm.to_mesh(mesh)
    bm.free()
    o = bpy.data.objects.new("part", mesh)
    o["mat"] = mat.name
    if uv:
        o["uv"] = uv
    bpy.context.collection.objects.link(o)
    return o


def _moved(bm, loc, rot):
    from mathutils import Euler, Matrix
    m = Matrix.Translation(loc) @ Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    return bm


_FACES = {"+x": (0, 1), "-x": (0, -1), "+y": (1, 1), "-y": (1, -1), "+z": (2, 1), "-z": (2, -1)}


def box(mat, loc, size, rot=(0, 0, 0), bevel=0.0, skip=(), uv=None):
    """A box of `size` (x wide, y deep, z high) centred on `loc`. `skip` leaves out the faces
    ("-y": the front, "+y": the back, ...) that something else always hides (a rug's underside
    too): a face drawn and then painted over is a cost a software renderer pays in full."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=size, verts=bm.verts)
    if skip:
        gone = [f for f in bm.faces if any(abs(f.normal[_FACES[k][0]] - _FACES[k][1]) < 1e-3 for k in skip)]
        bmesh.ops.delete(bm, geom=gone, context="FACES_ONLY")
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=bm.edges[:] + bm.verts[:], offset=bevel, segments=1, affect="EDGES")
    return _part(_moved(bm, loc, rot), mat, uv)


def block(mat, lo, hi, bevel=0.0):
    """A box between two corners."""
    return box(mat, [(a + b) / 2 for a, b in zip(lo, hi)], [b - a for a, b in zip(lo, hi)], bevel=bevel)


def cyl(mat, loc, r, depth, rot=(0, 0, 0), sides=8, r2=None, scale=(1, 1, 1)):
    """A cylinder (or a cone to `r2`) along z, centred on `loc`."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=sides, radius1=r, radius2=r if r2 is None else r2, depth=depth)
    bmesh.ops.scale(bm, vec=scale, verts=bm.verts)
    return _part(_moved(bm, loc, rot), mat)


def ball(mat, loc, r, scale=(1, 1, 1), segments=8, rings=5, uv=None):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=r)
    bmesh.ops.scale(bm, vec=scale, verts=bm.verts)
    return _part(_moved(bm, loc, (0, 0, 0)), mat, uv)


def bar(mat, a, b, r, sides=6):
    """A round bar from point a to point b."""
    ax, ay, az = a
    bx, by, bz = b
    d = math.dist(a, b)
    yaw = math.degrees(math.atan2(by - ay, bx - ax))
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, (bz - az) / d)))) if d else 0
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=sides, radius1=r, radius2=r, depth=d)
    from mathutils import Euler, Matrix
    m = (Matrix.Translation(((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2)) @
         Euler((0, 0, math.radians(yaw)), "XYZ").to_matrix().to_4x4() @
         Euler((0, math.radians(pitch), 0), "XYZ").to_matrix().to_4x4())
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    return _part(bm, mat)


def legs(mat, w, d, h, t=0.05, inset=0.04, round_=False):
    """Four legs under a top of w x d whose underside is at h."""
    out = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = sx * (w / 2 - inset - t / 2), sy * (d / 2 - inset - t / 2)
            out.append(cyl(mat, (x, y, h / 2), t / 2, h, sides=6) if round_ else box(mat, (x, y, h / 2), (t, t, h)))
    return out


def drawers(front_mat, knob_mat, x0, x1, z0, z1, rows, y, cols=1):
    """Drawer fronts on the face at depth y (the front, -y), with a knob each."""
    out = []
    dh, dw = (z1 - z0) / rows, (x1 - x0) / cols
    for r in range(rows):
        for c in range(cols):
            cx, cz = x0 + dw * (c + 0.5), z0 + dh * (r + 0.5)
            out.append(box(front_mat, (cx, y - 0.01, cz), (dw - 0.012, 0.02, dh - 0.012), skip=("+y",)))
            out.append(ball(knob_mat, (cx, y - 0.03, cz), 0.018, segments=6, rings=3))
    return out


# -- one model ---------------------------------------------------------------------------------

def _axis_uv(bm, uv, lo, span):
    """Box mapping: each face takes the two axes across its normal, (co - lo) / span on each."""
    for f in bm.faces:
        n = f.normal
        ax = max(range(3), key=lambda i: abs(n[i]))
        u_i, v_i = [(1, 2), (0, 2), (0, 1)][ax]
        for loop in f.loops:
            co = loop.vert.co
            loop[uv].uv = ((co[u_i] - lo[u_i]) / span[u_i], (co[v_i] - lo[v_i]) / span[v_i])


def _box_uv(bm, uv, repeat):
    """`repeat` metres a repeat of the texture, from the model's origin."""
    _axis_uv(bm, uv, (0, 0, 0), (repeat, repeat, repeat))


def _fit_uv(bm, uv):
    """The texture once over the part: each axis spanning the part's extent."""
    lo = [min(v.co[i] for v in bm.verts) for i in range(3)]
    span = [max(max(v.co[i] for v in bm.verts) - lo[i], 1e-6) for i in range(3)]
    _axis_uv(bm, uv, lo, span)


def _sphere_uv(bm, uv):
    """Round the part's middle: u the angle about its upright axis, v from its bottom to its top
    by latitude. A face across the seam keeps its u on one side of it (the texture repeats); a
    pole takes the u of the face's other corners."""
    lo = [min(v.co[i] for v in bm.verts) for i in range(3)]
    hi = [max(v.co[i] for v in bm.verts) for i in range(3)]
    mid = [(a + b) / 2 for a, b in zip(lo, hi)]
    half = max((hi[2] - lo[2]) / 2, 1e-6)
    for f in bm.faces:
        us, vs = [], []
        for loop in f.loops:
            x, y, z = (loop.vert.co[i] - mid[i] for i in range(3))
            pole = math.hypot(x, y) < 1e-6 * half
            us.append(None if pole else (math.atan2(y, x) / (2 * math.pi)) % 1.0)
            vs.append(math.acos(max(-1.0, min(1.0, -z / half))) / math.pi)
        known = [u for u in us if u is not None]
        if max(known) - min(known) > 0.5:
            us = [None if u is None else (u + 1.0 if u < 0.5 else u) for u in us]
            known = [u for u in us if u is not None]
        fill = sum(known) / len(known)
        for loop, u, v in zip(f.loops, us, vs):
            loop[uv].uv = (fill if u is None else u, v)


def join(name, parts):
    """One mesh of all the parts in the order given, a primitive per material, triangles."""
    materials, bm = [], bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    for p in parts:
        m = bpy.data.materials[p["mat"]]
        if m not in materials:
            materials.append(m)
        part = bmesh.new()
        part.from_mesh(p.data)
        part_uv = part.loops.layers.uv.new("UVMap")
        mapping = p.get("uv")
        if mapping == "fit":
            _fit_uv(part, part_uv)
        elif mapping == "sphere":
            _sphere_uv(part, part_uv)
        else:
            _box_uv(part, part_uv, m["repeat"])
        mesh = bpy.data.meshes.new("tmp")
        part.to_mesh(mesh)
        part.free()
        first = len(bm.faces)
        bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        bm.faces.ensure_lookup_table()
        for f in bm.faces[first:]:
            f.material_index = materials.index(m)
            f.smooth = False
        bpy.data.objects.remove(p)
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    lo = [min(v.co[i] for v in bm.verts) for i in range(3)]
    hi = [max(v.co[i] for v in bm.verts) for i in range(3)]
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for m in materials:
        mesh.materials.append(m)
    o = bpy.data.objects.new(name, mesh)
    bpy.context.collection.objects.link(o)
    # Bounds in the game's axes: x as built (the export's and the loader's turns of the axes
    # leave a model's right on the game's +x, as the house's pictures show), Blender's z is up
    # and its -y the front (+z).
    game = {"min": [round(lo[0], 3) + 0.0, round(lo[2], 3), round(-hi[1], 3) + 0.0],
            "max": [round(hi[0], 3) + 0.0, round(hi[2], 3), round(-lo[1], 3) + 0.0],
            "triangles": len(mesh.polygons), "materials": len(materials)}
    return o, game


def export(path, o):
    bpy.ops.object.select_all(action="DESELECT")
    o.select_set(True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_apply=True,
                              export_yup=True, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_colors=False, export_cameras=False,
                              export_lights=False, export_extras=False, export_animations=False,
                              export_image_format="AUTO")
    sort_triangles(path)


def build_all(models, folder, index_name="bounds.json"):
    """Writes each model of {name: build()} as NAME.glb under `folder`, then the bounds of every
    model (game axes, metres) to `index_name` beside them, for the house generator's checks."""
    d = out_dir(folder)
    pick = only()
    index_path = os.path.join(d, index_name)
    index = json.load(open(index_path)) if pick and os.path.exists(index_path) else {}
    for name in sorted(models):
        if pick and name not in pick:
            continue
        reset()
        o, bounds = join(name, models[name]())
        export(os.path.join(d, name + ".glb"), o)
        index[name] = bounds
        print("wrote %s.glb: %d triangles, %d bytes" % (name, bounds["triangles"],
                                                        os.path.getsize(os.path.join(d, name + ".glb"))))
    with open(index_path, "w") as f:
        f.write("{\n" + ",\n".join("%s: %s" % (json.dumps(k), json.dumps(v, sort_keys=True))
                                   for k, v in sorted(index.items())) + "\n}\n")
