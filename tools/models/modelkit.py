"""Shared by the model scripts run inside Blender (`blender -b --python tools/models/NAME.py`):
an empty scene, materials given in the colours as seen, low-poly parts, joining and export.

Blender is Z up with a model's front towards -Y; the glTF export turns that into +Y up with the
front towards +Z, which the game reads as its own +Z forward. Every script rebuilds its models
from nothing, so the same script writes the same files."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def out_dir(default):
    """The folder the models go to: `-- --out DIR` after Blender's own arguments, else `default`
    under the repository's assets."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    d = args[args.index("--out") + 1] if "--out" in args else os.path.join(ROOT, "assets", default)
    os.makedirs(d, exist_ok=True)
    return d


_MATERIALS = {}
FLAT = os.environ.get("FLAT") == "1"


def reset():
    _MATERIALS.clear()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects, bpy.data.curves, bpy.data.armatures,
                  bpy.data.actions, bpy.data.images):
        for item in list(block):
            block.remove(item)


def _linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _hash(x, y, seed):
    h = (x * 73856093) ^ (y * 19349663) ^ (seed * 83492791)
    h = (h ^ (h >> 13)) * 1274126177
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def _smooth(x, y, seed, cell):
    """Value noise over cells of `cell` pixels, wrapping at 32 so the texture tiles."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(gx), int(gy)
    fx, fy = gx - x0, gy - y0
    n = 32 // cell

    def at(i, j):
        return _hash(i % n, j % n, seed)
    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


PATTERNS = {
    # Brightness a pixel, about 0.75..1.05: the look of a small hand-painted texture.
    "cloth": lambda x, y, s: 0.86 + 0.07 * ((x + y) % 2) - 0.1 * (x % 8 == 0) + 0.1 * (_smooth(x, y, s, 8) - 0.5),
    "skin": lambda x, y, s: 0.9 + 0.14 * (_smooth(x, y, s, 8) - 0.5) + 0.05 * (_hash(x, y, s) - 0.5),
    "hair": lambda x, y, s: 0.72 + 0.35 * _hash(x, 0, s) + 0.05 * (_hash(x, y, s) - 0.5),
    "worn": lambda x, y, s: 0.88 + 0.16 * (_smooth(x, y, s, 4) - 0.5) - 0.12 * (_hash(x, y, s) > 0.93),
}


def _texture(name, color, pattern, seed):
    """A 32 x 32 texture of `color` (as seen) in `pattern`, hard pixels; made from a fixed hash,
    so the same every run."""
    img = bpy.data.images.new(name, 32, 32, alpha=False)
    px = []
    for y in range(32):
        for x in range(32):
            v = PATTERNS[pattern](x, y, seed)
            px += [min(1.0, max(0.0, c * v)) for c in color[:3]] + [1.0]
    img.pixels = px
    img.file_format = "PNG"
    img.pack()
    return img


def material(name, color, rough=0.85, emission=None, strength=1.0, pattern=None):
    """A material by name; `color` and `emission` as seen (sRGB 0..1), stored linear as glTF wants.
    With `pattern` (PATTERNS) the colour is painted into a small texture instead."""
    if name in _MATERIALS:
        return _MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*[_linear(c) for c in color[:3]], 1)
    if pattern:
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = _texture(name, color, pattern, len(_MATERIALS) + 1)
        node.interpolation = "Closest"
        m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = 0
    bsdf.inputs["Specular"].default_value = 0.3
    if emission:
        bsdf.inputs["Emission"].default_value = (*[_linear(c) for c in emission[:3]], 1)
        bsdf.inputs["Emission Strength"].default_value = strength
    _MATERIALS[name] = m
    return m


def _finish(obj, mat, smooth):
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    if smooth and not FLAT:
        for p in obj.data.polygons:
            p.use_smooth = True
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(50)
    return obj


def _place(obj, loc, rot, scale):
    obj.location = loc
    obj.rotation_euler = [math.radians(a) for a in rot]
    obj.scale = scale
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    obj.select_set(False)
    return obj


def box(mat, loc, size, rot=(0, 0, 0), bevel=0.0, smooth=False):
    bpy.ops.mesh.primitive_cube_add(size=1)
    o = bpy.context.active_object
    _place(o, loc, rot, size)
    if bevel > 0:
        bm = bmesh.new()
        bm.from_mesh(o.data)
        bmesh.ops.bevel(bm, geom=bm.edges[:] + bm.verts[:], offset=bevel, segments=1, affect="EDGES")
        bm.to_mesh(o.data)
        bm.free()
    return _finish(o, mat, smooth)


def cylinder(mat, loc, radius, depth, rot=(0, 0, 0), sides=8, scale=(1, 1, 1), smooth=True, cap=True, radius2=None):
    if radius2 is None:
        bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=depth,
                                            end_fill_type="NGON" if cap else "NOTHING")
    else:
        bpy.ops.mesh.primitive_cone_add(vertices=sides, radius1=radius, radius2=radius2, depth=depth,
                                        end_fill_type="NGON" if cap else "NOTHING")
    o = bpy.context.active_object
    _place(o, loc, rot, scale)
    return _finish(o, mat, smooth)


def sphere(mat, loc, radius, scale=(1, 1, 1), rot=(0, 0, 0), segments=10, rings=6, smooth=True):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius)
    o = bpy.context.active_object
    _place(o, loc, rot, scale)
    return _finish(o, mat, smooth)


def torus(mat, loc, major, minor, rot=(0, 0, 0), seg=12, minor_seg=4, scale=(1, 1, 1)):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=seg,
                                     minor_segments=minor_seg)
    o = bpy.context.active_object
    _place(o, loc, rot, scale)
    return _finish(o, mat, True)


def tube(mat, points, radius, sides=6, smooth=True):
    """A bar along a poly line of (x, y, z) points, `sides` faces round."""
    curve = bpy.data.curves.new("tube", "CURVE")
    curve.dimensions = "3D"
    curve.bevel_depth = radius
    curve.bevel_resolution = max(0, sides // 2 - 2)
    curve.use_fill_caps = True
    spline = curve.splines.new("POLY")
    spline.points.add(len(points) - 1)
    for p, xyz in zip(spline.points, points):
        p.co = (*xyz, 1)
    o = bpy.data.objects.new("tube", curve)
    bpy.context.collection.objects.link(o)
    bpy.context.view_layer.objects.active = o
    o.select_set(True)
    bpy.ops.object.convert(target="MESH")
    o = bpy.context.active_object
    o.select_set(False)
    return _finish(o, mat, smooth)


def join(name, parts):
    """One object of all the parts, in the order given (one glTF mesh, a primitive per material).
    Blender's own join takes the objects in an order of its choosing."""
    materials = []
    bm = bmesh.new()
    for p in parts:
        m = p.data.materials[0]
        if m not in materials:
            materials.append(m)
        first = len(bm.faces)
        bm.from_mesh(p.data)
        bm.faces.ensure_lookup_table()
        for f in bm.faces[first:]:
            f.material_index = materials.index(m)
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for m in materials:
        mesh.materials.append(m)
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(50)
    for p in parts:
        bpy.data.objects.remove(p)
    o = bpy.data.objects.new(name, mesh)
    bpy.context.collection.objects.link(o)
    return o


def export(path, objects, animations=False):
    """Writes the objects (and their children) alone as one .glb file."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
        for c in o.children_recursive:
            c.select_set(True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_apply=True,
                              export_yup=True, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_colors=False, export_cameras=False,
                              export_lights=False, export_extras=False, export_animations=animations,
                              export_skins=animations, export_morph=False,
                              # The keys as keyed (linear), not one a frame: a tenth of the size.
                              export_force_sampling=False)
    bpy.ops.object.select_all(action="DESELECT")
    canonical(path)
    print("wrote", os.path.relpath(path, ROOT), os.path.getsize(path), "bytes")


def _read_glb(path):
    """A .glb file's bytes, its JSON part, and where an accessor's data starts in those bytes."""
    import json
    import struct
    data = bytearray(open(path, "rb").read())
    json_len = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(bytes(data[20:20 + json_len]))
    bin_start = 20 + json_len + 8

    def where(accessor):
        a = doc["accessors"][accessor]
        v = doc["bufferViews"][a["bufferView"]]
        return bin_start + v.get("byteOffset", 0) + a.get("byteOffset", 0), a

    return data, doc, where


def _sort_triangles(data, where, prim):
    """Sorts a primitive's triangles in `data` (each turned to start at its lowest index, keeping
    its winding) and returns the new index list."""
    import struct
    at, a = where(prim["indices"])
    fmt = {5121: "B", 5123: "H", 5125: "I"}[a["componentType"]]
    idx = list(struct.unpack_from("<%d%s" % (a["count"], fmt), data, at))
    tris = []
    for t in range(0, len(idx), 3):
        tri = idx[t:t + 3]
        k = tri.index(min(tri))
        tris.append(tuple(tri[k:] + tri[:k]))
    flat = [i for tri in sorted(tris) for i in tri]
    struct.pack_into("<%d%s" % (len(flat), fmt), data, at, *flat)
    return flat


def sort_triangles(path):
    """Rewrites only the triangle order of an exported file: the exporter lists a primitive's
    triangles in an order that changes from run to run."""
    data, doc, where = _read_glb(path)
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" in prim:
                _sort_triangles(data, where, prim)
    open(path, "wb").write(bytes(data))


def canonical(path):
    """Rewrites the exported file in one fixed form: the exporter lists a primitive's triangles
    in an order that changes from run to run, and its smoothed normals differ in the last bit.
    Triangles are sorted (each turned to start at its lowest index, keeping its winding) and
    normals rounded to 1e-5; the same script then writes the same bytes."""
    import struct
    data, doc, where = _read_glb(path)
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" in prim:
                flat = _sort_triangles(data, where, prim)
            if "NORMAL" in prim["attributes"] and "indices" in prim:
                # Made again from the faces, in one fixed order: the exporter's own differ in the
                # last bit from run to run. The exporter already split the vertices of hard
                # edges, so the faces that share a vertex are the ones smoothed together.
                at_p, ap = where(prim["attributes"]["POSITION"])
                pos = struct.unpack_from("<%df" % (ap["count"] * 3), data, at_p)
                sums = [[0.0, 0.0, 0.0] for _ in range(ap["count"])]
                for t in range(0, len(flat), 3):
                    a, b, c = flat[t:t + 3]
                    pa, pb, pc = pos[a * 3:a * 3 + 3], pos[b * 3:b * 3 + 3], pos[c * 3:c * 3 + 3]
                    u = [pb[i] - pa[i] for i in range(3)]
                    v = [pc[i] - pa[i] for i in range(3)]
                    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
                    for k in (a, b, c):
                        for i in range(3):
                            sums[k][i] += n[i]
                at, a = where(prim["attributes"]["NORMAL"])
                old = struct.unpack_from("<%df" % (a["count"] * 3), data, at)
                out = []
                for k, n in enumerate(sums):
                    length = math.sqrt(sum(x * x for x in n))
                    out += [round(x / length, 6) + 0.0 for x in n] if length > 1e-12 else list(old[k * 3:k * 3 + 3])
                struct.pack_into("<%df" % len(out), data, at, *out)
    open(path, "wb").write(bytes(data))


def model(directory, name, build):
    """Builds one model in an empty scene and writes it as NAME.glb."""
    reset()
    parts = build()
    o = join(name, parts) if isinstance(parts, list) else parts
    export(os.path.join(directory, name + ".glb"), [o])
