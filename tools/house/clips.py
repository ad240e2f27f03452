"""Animation clips: the player's posture and head motion, the doors' swing."""
from .layout import CROUCH_HEIGHT, CROUCH_TIME, EYE_CROUCH, EYE_STAND, PLAYER_HEIGHT


OPEN_ANGLE = 168  # degrees an items' door turns open


def clip(name, length, wrap, curves, events=None):
    c = {"name": name, "wrap": wrap, "length": length, "curves": curves}
    if events:
        c["events"] = events
    return c


def clips():
    h, ch = PLAYER_HEIGHT, CROUCH_HEIGHT
    posture = lambda a, b: [  # noqa: E731
        {"property": "CharacterMover.height", "keys": [[0, a[0]], [CROUCH_TIME, b[0]]]},
        {"property": "CharacterMover.center", "keys": [[0, 0, a[0] / 2, 0], [CROUCH_TIME, 0, b[0] / 2, 0]]},
        {"path": "Head", "property": "position", "keys": [[0, 0, a[1], 0], [CROUCH_TIME, 0, b[1], 0]]},
    ]
    out = {
        "anim/player/Crouch.json": clip("Crouch", CROUCH_TIME, "once", posture((h, EYE_STAND), (ch, EYE_CROUCH))),
        "anim/player/Stand.json": clip("Stand", CROUCH_TIME, "once", posture((ch, EYE_CROUCH), (h, EYE_STAND))),
        # Walking: the pivot dips on every step and sways a little, two steps a cycle.
        # Each dip is a footfall: the Footsteps component on the pivot plays a step there.
        "anim/player/HeadBobAnim2.json": clip("HeadBobAnim2", 0.8, "loop", [
            {"property": "position", "keys": [[0, 0, 0, 0], [0.2, 0.025, -0.045, 0], [0.4, 0, 0, 0],
                                              [0.6, -0.025, -0.045, 0], [0.8, 0, 0, 0]]},
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.2, 0.6, 0, -0.8], [0.4, 0, 0, 0],
                                              [0.6, 0.6, 0, 0.8], [0.8, 0, 0, 0]]},
        ], events=[{"time": 0.2, "method": "Step"}, {"time": 0.6, "method": "Step"}]),
        # Standing: slow breathing.
        "anim/player/HeadIdleAnimation.json": clip("HeadIdleAnimation", 4.0, "loop", [
            {"property": "position", "keys": [[0, 0, 0, 0], [1.8, 0, 0.012, 0], [4.0, 0, 0, 0]]},
            {"property": "rotation", "keys": [[0, 0, 0, 0], [1.8, -0.4, 0.3, 0], [4.0, 0, 0, 0]]},
        ]),
        # A door swings its own object (placed at the hinge): open by 95 degrees, close back.
        "anim/doors/DoorOpen.json": clip("DoorOpen", 1.0, "once", [
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.15, 0, 8, 0], [1.0, 0, 95, 0]]}]),
        "anim/doors/DoorClose.json": clip("DoorClose", 0.9, "once", [
            {"property": "rotation", "keys": [[0, 0, 95, 0], [0.8, 0, 2, 0], [0.9, 0, 0, 0]]}]),
        "anim/doors/DoorLocked.json": clip("DoorLocked", 0.4, "once", [
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.1, 0, 1.5, 0], [0.2, 0, 0, 0],
                                              [0.3, 0, 1.0, 0], [0.4, 0, 0, 0]]}]),
        # The items' doors turn on their own object (the hinge edge), so the ray's object is the door.
        # They open nearly flat against the wall, inside the margin the navigation keeps from walls,
        # so an open leaf never stands in anyone's way.
        "anim/items/DoorOpen.json": clip("DoorOpen", 1.0, "once", [
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.15, 0, -12, 0], [1.0, 0, -OPEN_ANGLE, 0]]}]),
        "anim/items/DoorClose.json": clip("DoorClose", 0.9, "once", [
            {"property": "rotation", "keys": [[0, 0, -OPEN_ANGLE, 0], [0.8, 0, -3, 0], [0.9, 0, 0, 0]]}]),
        "anim/items/DoorLocked.json": clip("DoorLocked", 0.4, "once", [
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.1, 0, -1.5, 0], [0.2, 0, 0, 0],
                                              [0.3, 0, -1.0, 0], [0.4, 0, 0, 0]]}]),
        # The gun's barrel turns about its own axis; the trap's jaws snap shut.
        "anim/items/GunSpin.json": clip("GunSpin", 0.3, "loop", [
            {"property": "rotation", "keys": [[0, 0, 0, 0], [0.1, 0, 0, 120], [0.2, 0, 0, 240], [0.3, 0, 0, 360]]}]),
        "anim/items/Beartrap.json": clip("Beartrap", 0.15, "once", [
            {"path": "JawA", "property": "rotation", "keys": [[0, -80, 0, 0], [0.15, -5, 0, 0]]},
            {"path": "JawB", "property": "rotation", "keys": [[0, 80, 0, 0], [0.15, 5, 0, 0]]}]),
    }
    return out
