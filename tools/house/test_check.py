"""The generator's layout checks against the faults they are there for, each shown on the real
house with one thing moved.

    python3 -m unittest tools.house.test_check      # from the project root
"""
import copy
import unittest

from . import check, layout, presentation, scene
from .builders import House
from .materials import Assets


def house_rooms():
    """(rooms, stairs) of the generated house, as gen.py hands them to check.check."""
    h = House(Assets())
    children = {o["name"]: o for o in scene.scene(h)["objects"]}["House"]["children"]
    return ([o for o in children if o["name"] not in ("Shell", "Stairs")],
            next(o for o in children if o["name"] == "Stairs"))


def find(objs, path):
    """The object at `path` ("Living/Portraits/Portrait2") under a list of room objects."""
    head, *rest = path.split("/")
    o = next(o for o in objs if o["name"] == head)
    return find(o.get("children", []), "/".join(rest)) if rest else o


def refusal(rooms, stairs):
    try:
        check.check(rooms, stairs)
    except check.LayoutError as e:
        return str(e)
    return ""


class DoorwayDecorations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rooms, cls.stairs = house_rooms()

    def test_the_house_as_generated_passes(self):
        self.assertEqual(refusal(self.rooms, self.stairs), "")

    def test_a_decoration_moved_into_a_doorway_is_refused(self):
        # The living room's doorway to the dining room (x -5..-4 on the wall at z = -3) is where
        # the portrait hung before. The portraits' group cancels the room's corner: world places.
        z = -3.0 - layout.WALL_T / 2 - 0.03 - 0.075
        cases = [
            ("a portrait in the middle of the living-dining doorway", "Living/Portraits/Portrait2",
             (-4.5, None, z), "LivingDining"),
            ("a portrait over the doorway's edge", "Living/Portraits/Portrait2", (-3.9, None, z), "LivingDining"),
            ("the first portrait in the hall-living doorway", "Living/Portraits/Portrait0",
             (-1.5 - layout.WALL_T / 2 - 0.03, None, -5.5), "LivingHall"),
        ]
        for what, path, (x, y, z), door in cases:
            with self.subTest(what):
                rooms = copy.deepcopy(self.rooms)
                o = find(rooms, path)
                o["position"] = [x, o["position"][1] if y is None else y, z]
                o["active"] = True
                text = refusal(rooms, self.stairs)
                self.assertIn("hangs in the doorway " + door, text)
                self.assertIn(path.split("/", 1)[1], text)

    def test_a_decoration_above_the_lintel_passes(self):
        rooms = copy.deepcopy(self.rooms)
        o = find(rooms, "Living/Portraits/Portrait2")
        o["position"] = [-4.5, layout.DOOR_H + 0.36, o["position"][2]]
        self.assertEqual(refusal(rooms, self.stairs), "")


class Seams(unittest.TestCase):
    def test_every_tiled_texture_of_the_house_repeats_without_a_seam(self):
        textures = presentation.tiled_textures()
        self.assertTrue(any(n.startswith("nightmare/") for n, *_ in textures))
        self.assertEqual([f for t in textures for f in check.seam_faults(*t)], [])

    def test_a_texture_that_restarts_at_its_edge_is_refused(self):
        # Drips that run from the top edge and fade out part way down (as the nightmare drips
        # once did), a gradient that restarts at the bottom; stripes that repeat whole pass.
        def drip(x, y):
            k = max(0.0, 1 - y / 40) if x % 8 == 0 else 0.0
            return (0.5 - 0.3 * k, 0.5 - 0.5 * k, 0.5 - 0.5 * k)

        def ramp(x, y):
            return (y / 64, y / 64, y / 64)

        def stripes(x, y):
            return (0.6, 0.5, 0.4) if (x // 4) % 2 else (0.55, 0.45, 0.35)

        for name, fn, seam, edges in (("drip", drip, True, "top and bottom"),
                                      ("ramp", ramp, True, "top and bottom"),
                                      ("stripes", stripes, False, None)):
            with self.subTest(name):
                faults = check.seam_faults(name, 64, 64, fn)
                if seam:
                    self.assertTrue(any(edges in f for f in faults), faults)
                else:
                    self.assertEqual(faults, [])
                with self.assertRaises(check.LayoutError) if seam else _nothing():
                    check.check_seams([(name, 64, 64, fn)])


class _nothing:
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False


if __name__ == "__main__":
    unittest.main()
