"""Items, doors and their screens: keys, books, the map, the tools on their tables, the door
components on the door objects, the exit and its planks, power points, bear-trap templates, and
the counters and messages on screen. The items developer owns this file.

The scene writer calls:
  room_objects(h, room)  objects inside a room (`House/<room>/...`), after its furniture
  objects(h)             top-level objects of the scene (templates, spawned-item pools, ...)
  ui_widgets(h)          widgets on the `UI` canvas (`UI/<name>`)
  door_components(h, door)  the door component(s) for one door object (see DOOR HOOK below)
`h` is a builders.House: h.box, h.shape, h.table, h.label, h.button, ... (see the package README).
"""
from .common import bind, comp, obj


def room_objects(h, room):
    """Positions are local to the room's south-west floor corner (see layout.py)."""
    if room == "Living":
        # The map on its small table (House/Living/MapTable, local (4.0, 4.4), 0.7 m high).
        return [h.box("Map", (4.0, 0.71, 4.4), (0.42, 0.01, 0.3), "paper", layer="Interactable", tag="mapTable",
                      static=False, tile=(1, 1))]
    if room == "Kitchen":
        # The extra item lies on the counter; shown only with the extra-item setting.
        return [h.box("ExtraItem", (2.6, 0.95, 0.3), (0.3, 0.06, 0.12), "metal", layer="Interactable",
                      static=False, tile=(1, 1))]
    return []


def exit_door(h, door):
    """Components and children for the exit door's object (`Doors/ExitDoor/Door`, tag "ExitDoor",
    layer Interactable, its hinge at the doorway's west edge, local +x along the leaf, -z inside
    the house). The two planks go across its inner face: layout.EXIT_PLANKS gives their heights."""
    return {"components": [], "children": []}


def objects(h):
    return []


def door_components(h, door):
    # DOOR HOOK: return the door component for `door` here (OpenCloseDoors with its fields).
    # `door` is a points.doorways() entry (name, tag, rooms, level, ...); the object it goes on
    # (`Doors/<name>/Door`, tag "doorRclosed" or "doorLocked", layer Door) already holds the
    # leaf's BoxShape, the AnimationPlayer with "DoorOpen", "DoorClose" and "DoorLocked", the
    # AudioSource and the NavDoor (locked doors: isLocked true). When an OpenCloseDoors is
    # returned, the NavDoor follows its isLocked/isClosed by itself. Sounds for the three clip
    # fields: sounds/house/door-open.wav, door-close.wav, door-locked.wav.
    return []


def ui_widgets(h):
    disc = "textures/house/ui-disc.png"
    # The trap controls are always there; the traps switch their images on while they hold the player.
    trap = h.button("RemoveTrap", None, (0.5, 0), (0, 200), (130, 130), image=disc, color=(0.6, 0.15, 0.1, 0.7),
                    press=[bind("UI/RemoveTrap", "ODown", "ButtonHoldDetector")],
                    release=[bind("UI/RemoveTrap", "OUp", "ButtonHoldDetector")],
                    extra=[comp("ButtonHoldDetector", targetButton="UI/RemoveTrap", FPS="Player")])
    trap["components"][1]["enabled"] = False
    gauge = obj("BearTrapHealth", components=[
        h.rect((0.5, 0), (0, 110), (300, 18)),
        comp("Image", enabled=False, color=[0.8, 0.15, 0.1, 0.9], fillMethod="Horizontal", fillAmount=0,
             raycastTarget=False)])
    return [h.label("OneKeyUsedText", "A key was used.", (0.5, 0.5), (0, -120), (700, 50), font=30, active=False),
            h.label("DropText", "Space: drop   Shift+Space: throw", (0.5, 0), (0, 60), (700, 40), font=24,
                    active=False),
            gauge, trap]
