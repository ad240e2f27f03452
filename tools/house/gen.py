"""Writes the house scene "Scene", the scenes outside it and their assets (Python 3 standard
library only, deterministic output).

    python3 tools/gen_scenes.py              # rewrite the files under assets/
    python3 tools/gen_scenes.py --out DIR    # write the same tree under DIR instead
    python3 tools/gen_scenes.py --check      # exit 1 when a committed file differs or is missing
"""
import argparse
import json
import os
import sys

from . import clips as clip_writer
from . import check, enemies, output, presentation, scene, scenes_menu, sounds, tour
from .builders import House
from .materials import Assets

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def generate():
    """Every generated file as bytes, keyed by its path under assets/."""
    a = Assets()
    a.textures()
    for path, make in sounds.SOUNDS.items():
        a.add(path, make())
    for path, c in clip_writer.clips().items():
        a.add(path, output.clip_text(c))
    for path, data in enemies.assets().items():
        a.add(path, data)
    h = House(a)
    house = scene.scene(h)
    # Refuse a layout the game cannot use before anything is written.
    by_name = {o["name"]: o for o in house["objects"]}["House"]["children"]
    check.check([o for o in by_name if o["name"] not in ("Shell", "Stairs")],
                next(o for o in by_name if o["name"] == "Stairs"))
    check.check_seams(presentation.tiled_textures())
    a.add("scenes/Scene.json", output.scene_text(house))
    # The tour's viewpoints, for tools/house_tour.py and the house benchmark.
    views = [{"room": r, "at": [round(v, 3) for v in p], "yaw": round(y, 2)} for r, p, y in tour.viewpoints()]
    a.add("house-tour.json", json.dumps(views, indent=0) + "\n")
    for path, write in scenes_menu.SCENES.items():
        a.add(path, output.scene_text(write(h)))
    return a.files


# Folders whose generated files this tool owns: stale files there are removed on a rewrite.
OWNED = ["textures/house", "sounds/house", "anim/player", "anim/doors", "anim/enemies", "anim/scares"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=ROOT, help="asset root to write under (default: the project's assets/)")
    ap.add_argument("--check", action="store_true", help="compare with the files under --out; write nothing")
    ap.add_argument("--known", metavar="FILE",
                    help="while components are being written: leave out kinds missing from FILE "
                         "(the output of ashgrove --list-components); never for committed files")
    args = ap.parse_args()
    if args.known:
        with open(args.known, encoding="utf-8") as f:
            text = f.read()
        output.KNOWN.update(k["kind"] for k in json.loads(text[text.index("["):]))
    try:
        files = generate()
    except check.LayoutError as e:
        for line in str(e).splitlines():
            print("gen_scenes: layout refused: " + line, file=sys.stderr)
        return 2
    if args.check:
        bad = []
        for path, data in sorted(files.items()):
            full = os.path.join(args.out, path)
            try:
                with open(full, "rb") as f:
                    if not output.same(path, f.read(), data):
                        bad.append(path + " differs")
            except OSError:
                bad.append(path + " is missing")
        for folder in OWNED:
            base = os.path.join(args.out, folder)
            for dirpath, _, names in os.walk(base):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), args.out).replace(os.sep, "/")
                    if rel not in files:
                        bad.append(rel + " is not generated any more")
        for b in bad:
            print("gen_scenes: " + b, file=sys.stderr)
        return 1 if bad else 0
    for folder in OWNED:
        base = os.path.join(args.out, folder)
        for dirpath, _, names in os.walk(base):
            for n in names:
                rel = os.path.relpath(os.path.join(dirpath, n), args.out).replace(os.sep, "/")
                if rel not in files:
                    os.remove(os.path.join(dirpath, n))
    for path, data in sorted(files.items()):
        full = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        try:
            with open(full, "rb") as f:
                if output.same(path, f.read(), data):
                    continue  # leave an equal picture alone, whatever zlib compressed it to
        except OSError:
            pass
        with open(full, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
