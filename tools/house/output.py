"""Readable output: scenes with one component per line, clips, and the comparison used by --check."""
import json
import struct
import zlib

from .common import clean

KNOWN = set()  # filled only by --known


def drop_unknown(v):
    """Removes components of kinds not in KNOWN and bindings to them (development only)."""
    if isinstance(v, dict):
        out = {}
        for k, x in v.items():
            if k == "components":
                x = [c for c in x if c["kind"] in KNOWN]
            elif k in ("onClick", "onPress", "onRelease"):
                x = [b for b in x if b.get("component", "Component") in KNOWN]
            out[k] = drop_unknown(x)
        return out
    if isinstance(v, list):
        return [drop_unknown(x) for x in v]
    return v


def dump(v):
    return json.dumps(clean(v), ensure_ascii=False, separators=(", ", ": "))


def write_object(o, indent, out):
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    line = dump(head)[:-1]
    comps, kids = o.get("components"), o.get("children")
    whole = dump(o)
    if not kids and len(whole) + indent <= 200:
        out.append(pad + whole)  # small leaves stay on one line
        return
    out.append(pad + line + ",")
    if comps:
        out.append(pad + ' "components": [')
        out.append(",\n".join(pad + "   " + dump(c) for c in comps))
        out.append(pad + " ]" + ("," if kids else ""))
    if kids:
        out.append(pad + ' "children": [')
        for i, k in enumerate(kids):
            write_object(k, indent + 3, out)
            if i + 1 < len(kids):
                out[-1] += ","
        out.append(pad + " ]")
    out.append(pad + "}")


def scene_text(scene):
    if KNOWN:
        scene = drop_unknown(scene)
    out = ["{"]
    keys = [k for k in scene if k != "objects"]
    for k in keys:
        out.append('  %s: %s,' % (json.dumps(k), dump(scene[k])))
    out.append('  "objects": [')
    objs = scene["objects"]
    for i, o in enumerate(objs):
        write_object(o, 4, out)
        if i + 1 < len(objs):
            out[-1] += ","
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def clip_text(c):
    """A clip file: its own curves one a line; a clip whose motion comes from a model names it."""
    lines = ["{"]
    for k in ("name", "wrap", "length", "motion"):
        if k in c:
            lines.append("  %s: %s," % (json.dumps(k), dump(c[k])))
    lines.append('  "curves": [')
    lines.append(",\n".join("    " + dump(cv) for cv in c.get("curves", [])))
    lines.append("  ]" + ("," if "events" in c else ""))
    if "events" in c:
        lines.append('  "events": ' + dump(c["events"]))
    lines.append("}")
    return "\n".join(lines) + "\n"


def png_pixels(data):
    """The decompressed image rows of a PNG (the compressed bytes may differ between zlib versions)."""
    pos, idat, head = 8, b"", b""
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        if tag == b"IHDR":
            head = data[pos + 8:pos + 8 + n]
        elif tag == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    return head, zlib.decompress(idat)


def same(path, old, new):
    if old == new:
        return True
    if path.endswith(".png"):
        try:
            return png_pixels(old) == png_pixels(new)
        except (zlib.error, struct.error):
            return False
    return False
