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
from .layout import DOOR_H, DOOR_W, HOUSE


def room_objects(h, room):
    if room == "Hall":
        # The front door at the north end: shut and solid for now.
        return [obj("FrontDoor", position=(0, 0, HOUSE[3] - 0.02), static=True, children=[
            h.box("Leaf", (0, DOOR_H / 2, 0), (DOOR_W, DOOR_H, 0.06), "door", layer="Interactable",
                  tile=(1, 1), tag="ExitDoor"),
            h.shape("Knob", "sphere", (0.38, 1.0, -0.06), 0.07, "metal")])]
    if room == "Living":
        # The map on its small table (House/Living/MapTable).
        return [h.box("Map", (-7.5, 0.71, 0.2), (0.42, 0.01, 0.3), "paper", layer="Interactable", tag="mapTable",
                      static=False, tile=(1, 1))]
    if room == "Kitchen":
        # The extra item lies on the counter; shown only with the extra-item setting.
        return [h.box("ExtraItem", (-6.1, 0.95, 5.55), (0.3, 0.06, 0.12), "metal", layer="Interactable",
                      static=False, tile=(1, 1))]
    return []


def objects(h):
    return []


def door_components(h, door):
    # DOOR HOOK: return the door component for `door` here (OpenCloseDoors with its fields).
    # `door` is the layout entry of the doorway (name, tag, locked, ...); the object it goes on
    # already holds the leaf's collider, the AnimationPlayer with "DoorOpen"/"DoorClose", the
    # AudioSource and the NavDoor.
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
