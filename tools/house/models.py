"""Scene objects that draw a glTF model from assets/models/ (made by the Blender scripts in
tools/models/, one script per family). The model carries its own materials; its size is its
own, so the object keeps a scale of 1 and a collider, when it has one, gives its box."""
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
