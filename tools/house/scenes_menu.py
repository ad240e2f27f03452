"""The scenes outside the house: the stand-in main menu "Menu" (and later "IntroScene" and
"TrappScen"). The menus developer owns this file. `SCENES` maps each scene's file to its writer."""
from .common import bind, comp, obj
from .layout import LAYERS

# The component whose method, bound to the menu's start button, loads the house:
# (kind, method, fields), or None while no such kind is registered.
MENU_LOADER = ("SceneSwitch", "Load", {"sceneName": "Scene"})


def menu_scene(h):
    """The stand-in main menu: a title, a start button and a dim room behind it."""
    click = [bind("MenuStart", MENU_LOADER[1], MENU_LOADER[0])] if MENU_LOADER else None
    start = h.button("StartButton", "Start", (0.5, 0.5), (0, -40), (360, 72), click=click)
    loader = [comp(MENU_LOADER[0], **MENU_LOADER[2])] if MENU_LOADER else None
    return {
        "// about": "Stand-in main menu: starts the house. Written by tools/gen_scenes.py.",
        "layers": LAYERS,
        "objects": [
            obj("Environment", components=[comp("EnvironmentSettings", fog=True, fogColor=[0, 0, 0], fogStart=2,
                                                fogEnd=12, ambientLight=[0.05, 0.05, 0.06])]),
            obj("Backdrop", children=[
                h.box("Floor", (0, -0.05, 4), (8, 0.1, 12), "planks", layer="Default", tile=(8, 12)),
                h.box("Wall", (0, 1.4, 6), (8, 2.8, 0.15), "wallpaper", tile=(8, 2.8)),
                h.box("Door", (0.6, 1.05, 5.9), (1.0, 2.1, 0.06), "door", tile=(1, 1)),
                h.lamp("Lamp", (0.6, 2.3, 4.6), [1.0, 0.7, 0.45], 1.2, 4.5)]),
            obj("Camera", position=(0, 1.5, 0), rotation=(-4, 4, 0), components=[
                comp("Camera", isMain=True, fieldOfView=60, nearClip=0.05, farClip=30), comp("AudioListener")]),
            obj("MenuStart", components=loader),
            obj("Canvas", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720])], children=[
                h.label("Title", "ASHGROVE", (0.5, 0.5), (0, 150), (900, 120), font=96, color=(0.72, 0.1, 0.08, 1)),
                start])],
    }


# Scene files under assets/ and the function that writes each (called with a builders.House).
SCENES = {"scenes/Menu.json": menu_scene}
