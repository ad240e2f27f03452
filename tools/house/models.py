"""Scene objects that draw a glTF model from assets/models/ (made by the Blender scripts in
tools/models/, one script per family). The model carries its own materials; its size is its
own, so the object keeps a scale of 1 and a collider, when it has one, gives its box."""
import json
import os
import struct

from .common import comp, obj

TOOLS = "models/tools/"
CHARACTERS = "models/characters/"


def model(name, path, position=(0, 0, 0), rotation=None, shadows=True, box=None, layer=None, tag=None,
          static=False, extra=None, children=None, active=None):
    """An object drawing `path`; `box` = (size, centre) adds a box collider of that size."""
    comps = [comp("MeshHolder", mesh=path), comp("MeshDrawer", **({} if shadows else {"castShadows": False}))]
    if box:
        size, centre = box
        comps.append(comp("BoxShape", size=list(size), center=list(centre)))
    comps += extra or []
    return obj(name, position=position, rotation=rotation, components=comps, layer=layer, tag=tag,
               static=static, children=children, active=active)


ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def skeleton(path):
    """The joints of a skinned model (assets/PATH, a .glb): [(name, parent name or None, local
    position in the game's axes)] in the skin's order. The bones point up from their joints
    (tools/models/characters.py), so a joint has a place and no turn."""
    with open(os.path.join(ASSETS, path), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + length])
    nodes = doc["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    joints = doc["skins"][0]["joints"]
    out = []
    for j in joints:
        n = nodes[j]
        if any(abs(a - b) > 1e-5 for a, b in zip(n.get("rotation", [0, 0, 0, 1]), [0, 0, 0, 1])):
            raise ValueError("%s: joint %s is turned at rest" % (path, n["name"]))
        x, y, z = n.get("translation", [0, 0, 0])
        p = parent.get(j)
        out.append((n["name"], nodes[p]["name"] if p in joints else None, (-x, y, z)))
    return out


def skinned(path, joint_root, extra=None):
    """The drawer's components for a skinned model whose joints hang under `joint_root` (the
    object's path the joint objects are written under): the mesh, its drawer and its Skin."""
    joints = skeleton(path)
    by_name = {n: p for n, p, _ in joints}

    def joint_path(name):
        chain = [name]
        while by_name[chain[-1]]:
            chain.append(by_name[chain[-1]])
        return joint_root + "/" + "/".join(reversed(chain))
    return [comp("MeshHolder", mesh=path), comp("MeshDrawer"),
            comp("Skin", joints=[joint_path(n) for n, _, _ in joints])] + (extra or [])


def joint_objects(path, children=None):
    """The joint objects of a skinned model as a tree of scene objects (its roots), each at its
    rest place; `children` maps a joint's name to extra objects hung on it (an eye, a hand)."""
    joints = skeleton(path)
    children = children or {}
    kids = {n: [] for n, _, _ in joints}
    for n, p, _ in joints:
        if p:
            kids[p].append(n)

    def build(name):
        at = next(pos for n, _, pos in joints if n == name)
        return obj(name, position=at, children=[build(c) for c in kids[name]] + children.get(name, []))
    return [build(n) for n, p, _ in joints if p is None]
