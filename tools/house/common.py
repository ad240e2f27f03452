"""Small helpers every part of the generator uses: scene objects, components, bindings, rounding."""


def r4(v):
    """Rounds to 4 decimals and gives whole numbers as ints, so the output is stable and short."""
    if isinstance(v, bool) or not isinstance(v, float):
        return v
    v = round(v, 4)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    return r4(v)


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
        layer=None, active=None, static=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if static:
        o["static"] = True
    if position is not None and any(abs(c) > 1e-9 for c in position):
        o["position"] = list(position)
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"kind": kind}
    c.update(fields)
    return c


def bind(target, method, component=None):
    b = {"target": target, "method": method}
    if component:
        b["component"] = component
    return b
