#!/usr/bin/env python3
"""Exits 1 when a committed model differs from what its Blender script writes now (a script
changed without re-exporting, or an export done by hand):

    python3 tools/models/check.py [--blender blender]

Each family's script runs into a scratch folder and its files are compared byte for byte with
assets/models/<family>/ (the scripts write the same bytes every run, see modelkit.canonical)."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))
# script -> the folder under assets/models/ it writes
FAMILIES = {"tools.py": "tools", "characters.py": "characters", "furniture.py": "furniture"}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--blender", default="blender")
    args = ap.parse_args(argv)
    bad = []
    # Blender's own Python finds its standard library by the first Python on PATH: a Python of
    # another install there (a virtual environment, pyenv) hides the system's numpy from it.
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep)
                                  if not os.path.exists(os.path.join(p, "python3")) or p.startswith("/usr/"))
    with tempfile.TemporaryDirectory(prefix="model-check-") as tmp:
        for script, family in FAMILIES.items():
            out = os.path.join(tmp, family)
            run = subprocess.run([args.blender, "-b", "--python", os.path.join(HERE, script), "--", "--out", out],
                                 capture_output=True, text=True, env=env)
            if run.returncode != 0 or "Traceback" in run.stdout + run.stderr:
                print("check.py: %s failed:\n%s" % (script, (run.stdout + run.stderr)[-2000:]), file=sys.stderr)
                return 2
            made = sorted(f for f in os.listdir(out) if f.endswith(".glb"))
            kept = sorted(f for f in os.listdir(os.path.join(MODELS, family)) if f.endswith(".glb"))
            for f in sorted(set(made) | set(kept)):
                a, b = os.path.join(out, f), os.path.join(MODELS, family, f)
                if not (os.path.exists(a) and os.path.exists(b) and filecmp.cmp(a, b, shallow=False)):
                    bad.append("%s/%s" % (family, f))
    for f in bad:
        print("check.py: assets/models/%s is not what its script writes" % f, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
