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


# Enemies posed in front of the player at the start of the hall: (object, clip, distance, eye pitch).
ENEMY_SHOTS = {
    "mom-idle": ("Enemies/Mom", "Idle", 2.6, -8), "mom-attack": ("Enemies/Mom", "Attack", 1.9, -12),
    "baby-idle": ("Enemies/Baby", "Idle", 1.8, 14), "baby-attack": ("Enemies/Baby", "Attack", 1.5, 16),
    "vorna-idle": ("Enemies/VornaParent", "idle", 2.7, -8), "vorna-attack": ("Enemies/VornaParent", "Hit", 1.6, -14),
    "thaelis-idle": ("Enemies/Thaelis", "Float", 2.4, -2),
    # The catch's view: the HUD hidden, the view closed to her face as EnemyAIVorna::jumpscareFov
    # closes it (0.34 m of face at the distance), looking up at it.
    "vorna-jumpscare": ("Enemies/VornaParent", "idle", 0.75, None),
}
# A limp body's template switched on in front of the player: it falls with the model on it.
LIMP_SHOTS = {"mom-limp": ("Enemies/Templates/MomRagdoll", 1.8), "vorna-limp": ("Enemies/Templates/VornaRagdoll", 1.8),
              # The player's, where the player stands: its death camera takes the view.
              "player-limp": ("PlayerRagdoll", 0)}
BRAINS = {"EnemyAI", "EnemyAIVorna", "EnemyAIThaelis", "NavAgent", "EnemyEye", "EnemyEyeVorna"}

# name: (what to look at, distance, bearing, hand to show)
SHOTS = {
    "tool-crowbar": ("House/ColdRoom/Crowbar", 0.9, 30, None),
    "tool-masterkey": ("House/Study/MasterKey", 0.6, 200, None),
    "tool-electricgun": ("House/Workshop/ElectricGun", 0.8, 150, None),
    "hand-crowbar": (None, 0, 0, "Hands/CrowbarHand"),
    "hand-masterkey": (None, 0, 0, "Hands/MasterKeyHand"),
    "hand-electricgun": (None, 0, 0, "Hands/ElectricGunHand"),
    # The house's own pieces: the nursery's window, ball and the rug under its loft bed, the
    # conservatory's window, the runners of the hall and the landing.
    "window-nursery": ("House/Nursery/Window", 1.2, 165, None),
    "window-conservatory": ("House/Conservatory/WindowEast", 1.8, 90, None),
    "ball-nursery": ("House/Nursery/Ball", 1.1, 135, None),
    "rug-nursery": ("House/Nursery/LoftBed", 2.2, 180, None),
    "runner-hall": ("House/Hall/Runner", 4.0, 0, None),
    "runner-landing": ("House/Landing/Runner", 3.0, 180, None),
}


PIXELS_PER_DEGREE = 2.0  # the player's look at the default look speed: half a degree a pixel


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default=os.path.join(ASSETS, "..", "build", "app", "ashgrove"))
    ap.add_argument("--out", default="shots")
    ap.add_argument("--only", help="comma-separated shot names")
    ap.add_argument("--assets", help="another assets folder to take the house from (an older tree, for before-and-after)")
    ap.add_argument("--suffix", default="", help="added to each picture's name")
    ap.add_argument("--frames", type=int, default=8)
    ap.add_argument("--width", type=int, default=960)
    ap.add_argument("--height", type=int, default=540)
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    wanted = set(args.only.split(",")) if args.only else None
    names = list(SHOTS) + list(ENEMY_SHOTS) + list(LIMP_SHOTS)
    tmp = tempfile.mkdtemp(prefix="model-shots-")
    with open(os.path.join(tmp, "prefs.json"), "w", encoding="utf-8") as f:
        json.dump({"Vorna": 1}, f)  # she is in the house only with her setting on
    try:
        if args.assets:
            import house.tour as tour
            tour.ASSETS = os.path.abspath(args.assets)
        root, base = tour_assets(tmp)
        for name in names:
            if wanted and name not in wanted:
                continue
            target, distance, yaw, hand = SHOTS.get(name, (None, 0, 0, None))
            scene = json.loads(json.dumps(base))
            objects = scene["objects"]
            player, _ = find(objects, "Player")
            pitch = 0
            if name in LIMP_SHOTS:
                path, distance = LIMP_SHOTS[name]
                limp, _ = find(objects, path)
                feet = player["position"]
                limp["position"] = [feet[0], feet[1], feet[2] + distance]
                limp["rotation"] = [0, 90 if distance else player.get("rotation", [0, 0, 0])[1], 0]
                limp["active"] = True
                pitch = 25
            if name in ENEMY_SHOTS:
                path, clip, distance, pitch = ENEMY_SHOTS[name]
                enemy, _ = find(objects, path)
                feet = player["position"]
                r = math.radians(player.get("rotation", [0, 0, 0])[1])
                lift = 1.0 if "Thaelis" in path else 0  # her root is her chest (enemies.THAELIS_PIVOT)
                enemy["position"] = [feet[0] + math.sin(r) * distance, feet[1] + lift, feet[2] + math.cos(r) * distance]
                enemy["rotation"] = [0, math.degrees(r) + 180, 0]
                enemy["active"] = True
                for c in enemy["components"]:  # standing still for the picture
                    if c["kind"] in BRAINS:
                        c["enabled"] = False
                if pitch is None:
                    # Aimed at her Face object (EnemyAIVorna::LookTransform), as the catch aims.
                    _, face = find(objects, path + "/Body/Pelvis/Torso/Head/Face")
                    _, at = find(objects, path)
                    rise = face[1] - at[1] - L.EYE_STAND
                    across = distance - (face[2] - at[2])  # her face leans out towards the player
                    d = math.hypot(across, rise)
                    pitch = -math.degrees(math.atan2(rise, across))
                    cam, _ = find(objects, "Player/Head/CameraPivot/Camera")
                    for c in cam["components"]:
                        if c["kind"] == "Camera":
                            c["fieldOfView"] = math.degrees(2 * math.atan(0.17 / d))
                    ui, _ = find(objects, "UI")
                    ui["active"] = False
                body, _ = find(objects, path + "/Body")
                for c in body["components"]:
                    if c["kind"] == "AnimationPlayer":
                        c["defaultClip"], c["playAutomatically"] = clip, True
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
            print(name, "pitch", round(pitch, 1))
            with open(os.path.join(root, "scenes", "Shot.json"), "w", encoding="utf-8") as f:
                json.dump(scene, f)
            png = os.path.abspath(os.path.join(args.out, name + args.suffix + ".png"))
            cmd = [args.exe, "--scene", "Shot", "--frames", str(args.frames), "--screenshot", png, "--data-dir", tmp,
                   "--input", script, "--log-level", "debug", "--seed", "1",
                   "--width", str(args.width), "--height", str(args.height)]
            env = dict(os.environ, ASHGROVE_ASSETS=root, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
            env.setdefault("SDL_VIDEODRIVER", "offscreen")
            run = subprocess.run(cmd, env=env, capture_output=True, text=True)
            errors = [line for line in (run.stdout + run.stderr).splitlines() if "error" in line.lower()]
            print(name, "ok" if run.returncode == 0 else "failed", *errors[:5], sep="\n  ")
            # What the picture cost: the runner logs its last frame's draw calls and triangles.
            log = os.path.join(tmp, "ashgrove.log")
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    cost = [line.strip() for line in f if "last frame:" in line]
                if cost:
                    print("  " + cost[-1])
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
