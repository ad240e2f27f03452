#!/usr/bin/env python3
"""Writes the house scene "Scene", the other scenes and their assets: see tools/house/README.md.

    python3 tools/gen_scenes.py              # rewrite the files under assets/
    python3 tools/gen_scenes.py --out DIR    # write the same tree under DIR instead
    python3 tools/gen_scenes.py --check      # exit 1 when a committed file differs or is missing
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from house.gen import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
