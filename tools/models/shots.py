#!/usr/bin/env python3
"""Pictures of the models in the real house, taken by the game itself: the player stands at a
point looking at a thing (a tool on its table, an enemy placed in front of it), or holds a tool.

    python3 tools/models/shots.py --out docs/images [--exe build/app/ashgrove] [--only NAME,...]

Each picture comes from a copy of the house scene in a temporary asset folder (see
tools/house/tour.py), so the house itself is never changed."""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from house import layout as L  # noqa: E402
from house.tour import ASSETS, tour_assets  # noqa: E402


def find(objects, path):
    """The object at `path` and its world position (the house's rooms are not rotated)."""
    parts = path.split("/")
    pos = [0.0, 0.0, 0.0]
    o = None
    for part in parts:
        o = next(c for c in objects if c["name"] == part)
        pos = [a + b for a, b in zip(pos, o.get("position", [0, 0, 0]))]
        objects = o.get("children", [])
    return o, pos


def look_from(target, distance, yaw, height):
    """Feet position `distance` from `target` on bearing `yaw`, and the pitch down to it."""
    r = math.radians(yaw)
    feet = [target[0] - math.sin(r) * distance, target[1] - height, target[2] - math.cos(r) * distance]
    eye = feet[1] + L.EYE_STAND
    pitch = math.degrees(math.atan2(eye - target[1], distance))
    return feet, pitch


# name: (what to look at, distance, bearing, hand to show, changes)
SHOTS = {
    "tool-crowbar": ("House/ColdRoom/Crowbar", 0.9, 30, None),
    "tool-masterkey": ("House/Study/MasterKey", 0.6, 200, None),
    "tool-electricgun": ("House/Workshop/ElectricGun", 0.8, 150, None),
    "hand-crowbar": (None, 0, 0, "Hands/CrowbarHand"),
    "hand-masterkey": (None, 0, 0, "Hands/MasterKeyHand"),
    "hand-electricgun": (None, 0, 0, "Hands/ElectricGunHand"),
}


PIXELS_PER_DEGREE = 1.0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default=os.path.join(ASSETS, "..", "build", "app", "ashgrove"))
    ap.add_argument("--out", default="shots")
    ap.add_argument("--only", help="comma-separated shot names")
    ap.add_argument("--frames", type=int, default=8)
    ap.add_argument("--width", type=int, default=960)
    ap.add_argument("--height", type=int, default=540)
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    wanted = set(args.only.split(",")) if args.only else None
    tmp = tempfile.mkdtemp(prefix="model-shots-")
    try:
        root, base = tour_assets(tmp)
        for name, (target, distance, yaw, hand) in SHOTS.items():
            if wanted and name not in wanted:
                continue
            scene = json.loads(json.dumps(base))
            objects = scene["objects"]
            player, _ = find(objects, "Player")
            pitch = 0
            if target:
                _, at = find(objects, target)
                feet, pitch = look_from(at, distance, yaw, 0)
                feet[1] = find(objects, target.rsplit("/", 1)[0])[1][1]  # the room's floor
                pitch = math.degrees(math.atan2(feet[1] + L.EYE_STAND - at[1], distance))
                player["position"], player["rotation"] = feet, [0, yaw, 0]
                hands, _ = find(objects, "Hands")
                hands["position"] = [feet[0], feet[1] + L.EYE_STAND, feet[2]]
            if hand:
                o, _ = find(objects, hand)
                o["active"] = True
                # Nothing is carried in a fresh house: the inventory would put the hand away.
                gc, _ = find(objects, "GameController")
                gc["components"] = [c for c in gc["components"] if c["kind"] != "Inventory"]
            # The view pitches by mouse motion only (the controller keeps its own angle).
            script = os.path.join(tmp, "look.txt")
            with open(script, "w", encoding="utf-8") as f:
                f.write("0 mouse 0 %g\n" % (-pitch * PIXELS_PER_DEGREE))
            with open(os.path.join(root, "scenes", "Shot.json"), "w", encoding="utf-8") as f:
                json.dump(scene, f)
            png = os.path.abspath(os.path.join(args.out, name + ".png"))
            cmd = [args.exe, "--scene", "Shot", "--frames", str(args.frames), "--screenshot", png, "--data-dir", tmp,
                   "--input", script,
                   "--width", str(args.width), "--height", str(args.height)]
            env = dict(os.environ, ASHGROVE_ASSETS=root, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
            env.setdefault("SDL_VIDEODRIVER", "offscreen")
            run = subprocess.run(cmd, env=env, capture_output=True, text=True)
            errors = [line for line in (run.stdout + run.stderr).splitlines() if "error" in line.lower()]
            print(name, "ok" if run.returncode == 0 else "failed", *errors[:5], sep="\n  ")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
