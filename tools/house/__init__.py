"""The house generator: the layout as data (layout.py), the writers (scene, builders, materials,
textures, clips, sounds, output) and one module per game area (items, enemies, presentation,
scenes_menu). Run it with tools/gen_scenes.py; see README.md here."""
import os
import sys

# The shared texture helpers (tools/texgen.py) sit beside the package.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
