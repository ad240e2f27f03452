"""The scenes outside the house: the main menu "Menu", the intro "IntroScene" and the end
"TrappScen", their music and sounds, and the house's subtitle line. The menus developer owns
this file. `SCENES` maps each scene's file to its writer, `SOUNDS` each sound to its maker."""
from . import presentation
from .common import bind, comp, obj
from .layout import LAYERS

MENU = "Menu"  # the menu controller's object
CREAM = (0.9, 0.86, 0.78, 1)
DIM = (0.62, 0.58, 0.52, 1)
BLOOD = (0.72, 0.1, 0.08, 1)
# Widgets: a dark plate that a focus turns a clear rust red, brighter still while pressed.
PLATE = [0.16, 0.12, 0.11, 0.9]
TINTS = {"normalTint": [1, 1, 1, 1], "focusedTint": [3.4, 1.7, 1.3, 1], "pressedTint": [4.2, 2.2, 1.6, 1],
         "disabledTint": [0.7, 0.7, 0.7, 0.55]}
ROW = 38  # canvas units between rows

def music(name, clip, volume=0.5, extra=None):
    return obj(name, components=[comp("AudioSource", clip=clip, loop=True, volume=volume, playOnEnable=True,
                                      bus="Music")] + (extra or []))


def materials_of(o, out):
    for c in o.get("components") or []:
        out.update(c.get("materials") or [])
    for k in o.get("children") or []:
        materials_of(k, out)
    return out


def nightmare_look(h, backdrop_obj):
    """The backdrop's materials take their rotted textures while nightmare mode is on."""
    used = materials_of(backdrop_obj, set())
    return obj("Nightmare", children=[o for o in presentation.texture_changers(h)
                                      if o["components"][0]["targetMaterial"] in used])


# ---------------------------------------------------------------------------------------------
# Widgets
# ---------------------------------------------------------------------------------------------


def toggle(h, name, text, path, handler, x, y, width=400):
    return obj(name, components=[
        h.rect((0.5, 0.5), (x, y), (width, ROW - 6)),
        comp("Image", color=PLATE),
        comp("Toggle", checkmark=path + "/Box/Check", onValueChanged=[bind(MENU, handler, "MenuController")], **TINTS)],
        children=[
            obj("Box", components=[h.rect((0, 0.5), (18, 0), (22, 22)),
                                   comp("Image", color=[0.05, 0.04, 0.04, 1], raycastTarget=False)], children=[
                obj("Check", components=[h.rect((0.5, 0.5), (0, 0), (14, 14)),
                                         comp("Image", color=list(BLOOD), raycastTarget=False)])]),
            obj("Label", components=[h.rect((0, 0), (40, 0), (-48, 0), pivot=(0, 0), anchor_max=(1, 1)),
                                     comp("Text", text=text, fontSize=19, alignment="Left", color=list(CREAM))])])


def slider(h, name, text, path, handler, x, y, lo, hi, value, whole=False, fmt=None, width=400, click=None,
           length=None):
    """A labelled slider row; `fmt` (decimals, percent, suffix) adds the value at its right."""
    s = path + "/" + name
    kids = [obj("Label", components=[h.rect((0, 0.5), (0, 0), (150, ROW - 6), pivot=(0, 0.5)),
                                     comp("Text", text=text, fontSize=19, alignment="Left", color=list(CREAM))])]
    track = comp("Slider", minValue=lo, maxValue=hi, value=value, wholeNumbers=whole, fillRect=s + "/Fill",
                 handleRect=s + "/Handle", onValueChanged=[bind(MENU, handler, "MenuController")], **TINTS)
    extra = [comp("AudioSource", clip=click, volume=0.6, playOnEnable=False)] if click else []
    kids.append(obj(name, components=[h.rect((0, 0.5), (155, 0), (length or width - 235, 14), pivot=(0, 0.5)),
                                      comp("Image", color=PLATE), track] + extra, children=[
        obj("Fill", components=[h.rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0.5, 1)),
                                comp("Image", color=[0.55, 0.12, 0.1, 1], raycastTarget=False)]),
        obj("Handle", components=[h.rect((0.5, 0.5), (0, 0), (12, 26)),
                                  comp("Image", color=list(CREAM), raycastTarget=False)])]))
    row = []
    if fmt:
        decimals, percent, suffix = fmt
        row = [comp("SliderValue", slider=s, text=path + "/" + name + "Value", decimals=decimals, percent=percent,
                    suffix=suffix)]
        kids.append(obj(name + "Value", components=[
            h.rect((1, 0.5), (0, 0), (70, ROW - 6), pivot=(1, 0.5)),
            comp("Text", text="", fontSize=19, alignment="Right", color=list(DIM))]))
    return obj(name + "Row", components=[h.rect((0.5, 0.5), (x, y), (width, ROW - 6))] + row, children=kids)


def tinted(o):
    """A button object whose focus and press show clearly."""
    for c in o["components"]:
        if c["kind"] == "Button":
            c.update(TINTS)
    return o


def button(h, name, text, x, y, method, target=MENU, kind="MenuController", width=300):
    return tinted(h.button(name, text, (0.5, 0.5), (x, y), (width, 52), click=[bind(target, method, kind)],
                           color=PLATE, font=24))


def header(h, name, text, x, y):
    return h.label(name, text, (0.5, 0.5), (x, y), (400, 34), font=22, color=BLOOD)


# The game's settings (left column): (object, label, field of the controller, handler).
GAME_TOGGLES = [
    ("Vorna", "Vorna hunts the house", "vornaToggle", "OnVornaToggleChanged"),
    ("Mom", "Mom", "momToggle", "OnEnemyToggleChanged"),
    ("Baby", "Baby", "babyToggle", "OnEnemyToggleChanged"),
    ("Thaelis", "Thaelis", "thaelisToggle", "OnEnemyToggleChanged"),
    ("ExtraItem", "Extra item", "itemToggle", "OnEnemyToggleChanged"),
    ("ExtraLocks", "Extra locks on the exit", "extraLocksToggle", "OnExtlToggleChanged"),
    ("Nightmare", "Nightmare mode", "nightmareToggle", "OnNMToggleChanged"),
    ("Darker", "Darker fog (no map)", "darkerToggle", "OnDarkerChanged"),
    ("Enhancements", "Graphic enhancements", "enchancementsToggle", "OnGEToggleChanged"),
    ("ImageEffects", "Image effects", "imageEffectsToggle", "OnIEToggleChanged"),
]
OPTION_TOGGLES = [
    ("InvertY", "Invert vertical look", "invertToggle", "OnInvertChanged"),
    ("HeadBob", "Head bob", "headBobToggle", "OnHeadBobChanged"),
    ("Subtitles", "Subtitles and captions", "subtitlesToggle", "OnSubtitlesChanged"),
]
# (object, label, field, handler, min, max, value, (decimals, percent, suffix))
OPTION_SLIDERS = [
    ("MasterVolume", "Volume", "masterVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    ("MusicVolume", "Music", "musicVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    ("EffectsVolume", "Effects", "effectsVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    ("Brightness", "Brightness", "brightnessSlider", "OnBrightnessChanged", 0.5, 2, 1, (2, False, "")),
    ("FieldOfView", "Field of view", "fovSlider", "OnFovChanged", 50, 100, 68, (0, False, "°")),
    ("Sensitivity", "Look speed", "sensitivitySlider", "OnSensitivityChanged", 0.5, 10, 3.5, (1, False, "")),
]
KEY_ACTIONS = ["Forward", "Back", "Left", "Right", "Interact", "Crouch", "Map", "Drop", "Throw", "Free", "Spin", "Screenshot"]


def language_row(h, base, x, y):
    """The language the texts are shown in; the menu fills in the rows (the system's, then each)."""
    return obj("LanguageRow", components=[h.rect((0.5, 0.5), (x, y), (400, ROW - 6))], children=[
        obj("Label", components=[h.rect((0, 0.5), (0, 0), (110, ROW - 6), pivot=(0, 0.5)),
                                 comp("Text", text="Language", fontSize=19, alignment="Left", color=list(CREAM))]),
        # Wider than the quality's: "System (Português (Brasil))" must fit.
        obj("Language", components=[
            h.rect((0, 0.5), (115, 0), (285, ROW - 6), pivot=(0, 0.5)), comp("Image", color=PLATE),
            comp("Dropdown", options=["System language"], captionText=base + "/LanguageRow/Language/Caption",
                 onValueChanged=[bind(MENU, "OnLanguageChanged", "MenuController")], itemHeight=30,
                 listColor=[0.1, 0.08, 0.08, 0.97], highlightColor=[0.5, 0.14, 0.1, 1],
                 optionTextColor=list(CREAM), **TINTS)],
            children=[obj("Caption", components=[comp("Text", text="", fontSize=19, alignment="Center",
                                                      color=list(CREAM))])])])


def main_page(h):
    base = "Canvas/MainPage"
    kids, fields = [header(h, "GameHeader", "THE HOUSE", -420, 230)], {}
    y = 190
    for name, text, field, handler in GAME_TOGGLES:
        kids.append(toggle(h, name, text, base + "/" + name, handler, -420, y))
        fields[field] = base + "/" + name
        y -= ROW
    diff = slider(h, "Difficulty", "Difficulty", base + "/DifficultyRow", "OnDiffChanged", -420, y, 1, 4, 2, whole=True,
                  click="sounds/menu/click.wav", length=145)
    diff["children"].append(obj("DiffText", components=[
        h.rect((1, 0.5), (0, 0), (80, ROW - 6), pivot=(1, 0.5)),
        comp("Text", text="Normal", fontSize=19, alignment="Right", color=list(DIM))]))
    kids.append(diff)
    fields["diffSlider"] = base + "/DifficultyRow/Difficulty"
    fields["diffText"] = base + "/DifficultyRow/DiffText"
    y -= ROW
    kids.append(obj("QualityRow", components=[h.rect((0.5, 0.5), (-420, y), (400, ROW - 6))], children=[
        obj("Label", components=[h.rect((0, 0.5), (0, 0), (150, ROW - 6), pivot=(0, 0.5)),
                                 comp("Text", text="Quality", fontSize=19, alignment="Left", color=list(CREAM))]),
        obj("Quality", components=[
            h.rect((0, 0.5), (155, 0), (245, ROW - 6), pivot=(0, 0.5)), comp("Image", color=PLATE),
            comp("Dropdown", options=["Quality"], captionText=base + "/QualityRow/Quality/Caption",
                 onValueChanged=[bind(MENU, "OnQualityChanged", "MenuController")], itemHeight=30,
                 listColor=[0.1, 0.08, 0.08, 0.97], highlightColor=[0.5, 0.14, 0.1, 1],
                 optionTextColor=list(CREAM), **TINTS)],
            children=[obj("Caption", components=[comp("Text", text="", fontSize=19, alignment="Center",
                                                      color=list(CREAM))])])]))
    fields["QualityDropdown"] = base + "/QualityRow/Quality"

    kids.append(header(h, "OptionsHeader", "OPTIONS", 20, 230))
    y = 190
    for name, text, field, handler, lo, hi, value, fmt in OPTION_SLIDERS:
        kids.append(slider(h, name, text, base + "/" + name + "Row", handler, 20, y, lo, hi, value, fmt=fmt))
        fields[field] = base + "/" + name + "Row/" + name
        y -= ROW
    for name, text, field, handler in OPTION_TOGGLES:
        kids.append(toggle(h, name, text, base + "/" + name, handler, 20, y))
        fields[field] = base + "/" + name
        y -= ROW
    kids.append(language_row(h, base, 20, y))
    fields["languageDropdown"] = base + "/LanguageRow/Language"

    y = 150
    for name, text, method in [("Continue", "Start", "Contunie"), ("ControlsButton", "Controls", "ShowControls"),
                               ("HowToButton", "How to play", "ShowHowTo"), ("Quit", "Quit", "QuitButton")]:
        kids.append(button(h, name, text, 450, y, method, width=260))
        y -= 70
    fields["firstFocus"] = base + "/Continue"
    page = obj("MainPage", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=kids)
    return page, fields


def controls_page(h):
    base = "Canvas/ControlsPage"
    kids = [header(h, "Header", "CONTROLS", 0, 240),
            h.label("Hint", "Choose an action, then press its new key. Escape keeps the old one.", (0.5, 0.5),
                    (0, 205), (900, 30), font=18, color=DIM)]
    buttons = []
    for i, action in enumerate(KEY_ACTIONS):
        x = -250 if i < 6 else 250
        y = 160 - (i % 6) * 52
        path = base + "/" + action
        kids.append(tinted(h.button(action, None, (0.5, 0.5), (x, y), (460, 44), color=PLATE,
                                    click=[bind(path, "Listen", "KeyBindButton")],
                                    extra=[comp("KeyBindButton", action=action, label=path + "/Label", menu=MENU)],
                                    # 18: "press a key (Escape: keep ...)" takes two lines in 44.
                                    children=[obj("Label", components=[comp("Text", text=action, fontSize=18,
                                                                            alignment="Center",
                                                                            color=list(CREAM))])])))
        buttons.append(path)
    kids.append(button(h, "Reset", "Reset to defaults", -170, -200, "ResetBindings", width=300))
    kids.append(button(h, "Back", "Back", 170, -200, "ShowMain", width=300))
    page = obj("ControlsPage", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
               children=kids)
    return page, {"keyButtons": buttons}


def how_to_page(h):
    base = "Canvas/HowToPage"
    kids = [header(h, "Header", "HOW TO PLAY", 0, 240),
            obj("Text", components=[h.rect((0.5, 0.5), (0, 10), (900, 400)),
                                    comp("Text", text="", fontSize=20, alignment="TopLeft", wrap=True,
                                         color=list(CREAM))]),
            button(h, "Back", "Back", 0, -240, "ShowMain", width=300)]
    page = obj("HowToPage", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
               children=kids)
    return page, {"howToText": base + "/Text"}


def backdrop(h):
    """A dim corner of the hall behind the menu: planks, wallpaper, the front door, one bulb."""
    return obj("Backdrop", children=[
        h.box("Floor", (0, -0.05, 4), (8, 0.1, 12), "planks", layer="Default", tile=(8, 12)),
        h.box("Wall", (0, 1.4, 6), (8, 2.8, 0.15), "wallpaper", tile=(8, 2.8)),
        h.box("Door", (0.6, 1.05, 5.9), (1.0, 2.1, 0.06), "door", tile=(1, 1)),
        h.lamp("Lamp", (0.6, 2.3, 4.6), [1.0, 0.7, 0.45], 1.2, 4.5)])


def camera():
    return obj("Camera", position=(0, 1.5, 0), rotation=(-4, 4, 0), components=[
        comp("Camera", isMain=True, fieldOfView=60, nearClip=0.05, farClip=30), comp("AudioListener")])


def menu_scene(h):
    """The main menu: the game's settings, the player's options, Start, Controls, How to play, Quit."""
    main, fields = main_page(h)
    controls, more = controls_page(h)
    fields.update(more)
    howto, more = how_to_page(h)
    fields.update(more)
    fields.update(mainPage="Canvas/MainPage", controlsPage="Canvas/ControlsPage", howToPage="Canvas/HowToPage")
    room = backdrop(h)
    return {
        "// about": "The main menu. Written by tools/gen_scenes.py (tools/house/scenes_menu.py).",
        "layers": LAYERS,
        "objects": [
            obj("Environment", components=[
                comp("EnvironmentSettings", fog=True, fogColor=[0, 0, 0], fogStart=7.14, fogEnd=60,
                     ambientLight=[0.05, 0.05, 0.06]),
                comp("PostEffects", enabled=False, exposure=1.05, contrast=1.15, saturation=0.7,
                     tint=[0.95, 1.0, 0.9], vignette=0.55, grain=0.08, dither=True, ditherLevels=32)]),
            room,
            camera(),
            # The music and the look follow the nightmare toggle at once.
            music("Music", "sounds/menu/menu-theme.wav", extra=[
                comp("ChangeMusicNightmare", Normal="sounds/menu/menu-theme.wav",
                     Nightmare="sounds/menu/menu-theme-nightmare.wav", Menu=True)]),
            nightmare_look(h, room),
            obj(MENU, components=[comp("MenuController", postProcess="Environment", **fields)]),
            obj("Canvas", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720])], children=[
                obj("Shade", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                         comp("Image", color=[0, 0, 0, 0.55], raycastTarget=False)]),
                h.label("Title", "ASHGROVE", (0.5, 1), (0, -60), (900, 90), font=72, color=BLOOD),
                main, controls, howto])],
    }


def intro_scene(h):
    """The intro: the lane to the house at night with its story, then black, then one line."""
    return {
        "// about": "The intro before the house. Written by tools/gen_scenes.py (tools/house/scenes_menu.py).",
        "layers": LAYERS,
        "objects": [
            obj("Environment", components=[comp("EnvironmentSettings", fog=True, fogColor=[0, 0, 0], fogStart=2,
                                                fogEnd=14, ambientLight=[0.04, 0.04, 0.06])]),
            backdrop(h),
            obj("Camera", position=(0, 1.6, 0.5), rotation=(-2, 0, 0), components=[
                comp("Camera", isMain=True, fieldOfView=55, nearClip=0.05, farClip=30), comp("AudioListener")]),
            music("Music", "sounds/menu/intro.wav", volume=0.6),
            obj("Intro", components=[comp("IntroScene", BlackScene="Canvas/BlackScene", Text="Canvas/Text")]),
            obj("Canvas", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720])], children=[
                h.label("Story", "The door of the house on Ashgrove Lane closed behind you.\n"
                                 "The keys are hidden. So are the eight books.\nSomething is already looking for you.",
                        (0.5, 0), (0, 150), (1100, 140), font=26, color=CREAM),
                obj("Skip", components=[h.rect((1, 0), (-30, 24), (300, 30), pivot=(1, 0)),
                                        comp("Text", text="Escape: skip", fontSize=18, alignment="Right",
                                             color=list(DIM)),
                                        comp("PCTexts", text="Canvas/Skip", textMobile="Tap to skip")]),
                obj("BlackScene", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                            comp("Image", color=[0, 0, 0, 1])]),
                h.label("Text", "Find them. Get out.", (0.5, 0.5), (0, 0), (900, 100), font=48, color=BLOOD,
                        active=False)])],
    }


def house_front(h):
    """The house from its front yard at night: two storeys of weatherboard under a pitched roof,
    dark windows (one upstairs faintly red, someone in it), the porch with its steps, posts and
    the lit porch light beside the shut door, a path back to the lane and a bare tree."""
    def box(name, c, size, mat, rotation=None):
        return h.box(name, c, size, mat, layer="Default", collider=False, rotation=rotation)
    front = 9.0
    parts = [box("Walls", (0, 3.1, front + 4), (12, 6.2, 8), "planks"),
             box("RoofFront", (0, 7.7, front + 1.85), (12.8, 0.22, 5.3), "darkwood", rotation=(-35, 0, 0)),
             box("RoofBack", (0, 7.7, front + 6.15), (12.8, 0.22, 5.3), "darkwood", rotation=(35, 0, 0)),
             box("Eave", (0, 6.25, front - 0.1), (12.6, 0.2, 0.3), "darkwood"),
             box("Chimney", (3.8, 8.6, front + 3.5), (0.8, 2.4, 0.8), "concrete")]
    windows = [(-3.5, 1.7), (3.5, 1.7), (-3.5, 4.7), (0, 4.7), (3.5, 4.7)]
    for i, (x, y) in enumerate(windows):
        lit = (x, y) == (3.5, 4.7)
        parts.append(box("Window%d" % (i + 1), (x, y, front - 0.02), (1.1, 1.4, 0.04),
                         "window-red" if lit else "window-night"))
        parts.append(box("Sill%d" % (i + 1), (x, y - 0.78, front - 0.08), (1.3, 0.08, 0.16), "darkwood"))
        parts.append(box("Lintel%d" % (i + 1), (x, y + 0.76, front - 0.06), (1.3, 0.1, 0.12), "darkwood"))
        parts.append(box("Bar%d" % (i + 1), (x, y, front - 0.05), (0.06, 1.4, 0.02), "darkwood"))
    # Someone at the lit window, looking down at the yard.
    parts += [h.shape("WatcherHead", "sphere", (3.45, 4.95, front - 0.05), [0.26, 0.3, 0.05], "figure"),
              box("WatcherBody", (3.45, 4.45, front - 0.05), (0.5, 0.6, 0.03), "figure")]
    porch = [box("PorchFloor", (0, 0.25, front - 0.8), (3.2, 0.5, 1.6), "concrete"),
             box("Step", (0, 0.125, front - 1.85), (1.6, 0.25, 0.5), "concrete"),
             box("PorchRoof", (0, 2.85, front - 0.9), (3.4, 0.14, 1.9), "darkwood"),
             box("PostLeft", (-1.5, 1.67, front - 1.6), (0.14, 2.35, 0.14), "pale"),
             box("PostRight", (1.5, 1.67, front - 1.6), (0.14, 2.35, 0.14), "pale"),
             box("Door", (0, 1.55, front - 0.03), (1.0, 2.1, 0.06), "door", ),
             box("DoorFrame", (0, 1.6, front - 0.01), (1.25, 2.3, 0.02), "darkwood")]
    # The porch light: a bare bulb on the wall beside the door, lighting the porch and the path.
    lamp = h.lamp("PorchLight", (0.9, 2.35, front - 0.25), [1.0, 0.78, 0.5], 2.2, 8, bulb="bulb-warm",
                  shade=False, shadows=True)
    lamp["children"].append(box("Bracket", (0, 0.12, 0.18), (0.08, 0.08, 0.3), "metal"))
    yard = [box("Ground", (0, -0.05, 6), (40, 0.1, 40), "figure"),
            box("Path", (0, 0.005, 2.5), (1.3, 0.01, 10), "concrete"),
            h.shape("Trunk", "cylinder", (-6.5, 2.2, 4.5), [0.35, 2.2, 0.35], "figure"),
            box("BranchA", (-6.0, 4.3, 4.5), (0.12, 1.8, 0.12), "figure", rotation=(0, 0, -35)),
            box("BranchB", (-7.1, 4.0, 4.4), (0.1, 1.5, 0.1), "figure", rotation=(0, 0, 40)),
            box("BranchC", (-6.4, 4.8, 4.8), (0.08, 1.2, 0.08), "figure", rotation=(25, 0, -10))]
    moon = obj("Moon", rotation=(40, 35, 0), components=[
        comp("Light", lightType="Directional", color=[0.5, 0.6, 0.95], intensity=0.22)])
    return obj("Outside", children=yard + [obj("House", children=parts + porch + [lamp]), moon])


def end_scene(h):
    """The end: in the front yard at night, the house and its porch light behind the escaped
    player, the escape told, back to the menu after 31 s."""
    return {
        "// about": "The end after the escape. Written by tools/gen_scenes.py (tools/house/scenes_menu.py).",
        "layers": LAYERS,
        "objects": [
            # The night sky a shade lighter than the house, so its outline reads against it.
            obj("Environment", components=[comp("EnvironmentSettings", fog=True, fogColor=[0.04, 0.045, 0.09],
                                                fogStart=10, fogEnd=45, ambientLight=[0.09, 0.09, 0.14])]),
            house_front(h),
            obj("Camera", position=(-2.2, 1.7, -4.0), rotation=(-9, 10, 0), components=[
                comp("Camera", isMain=True, fieldOfView=60, nearClip=0.05, farClip=60), comp("AudioListener")]),
            music("Music", "sounds/menu/end-theme.wav"),
            obj("End", components=[comp("EndScene", InvokeMenu=31)]),
            # The words keep to the sky and the yard: the house stays in sight between them.
            obj("Canvas", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720])], children=[
                h.label("Title", "YOU ESCAPED", (0.5, 1), (0, -70), (1000, 100), font=72, color=BLOOD),
                h.label("Text", "The door of the house on Ashgrove Lane stays shut behind you.\n"
                                "Somewhere inside, something is still looking.", (0.5, 0), (0, 70), (1100, 90),
                        font=24, color=CREAM)])],
    }


# Captions of the sounds that matter, shown with subtitles on, by clip name (the sound file's
# name): whichever source plays the clip shows it. Add the chaser's cue and Vorna's voice here
# when their sounds exist.
CAPTIONS = {
    "door-open": "[a door creaks open]",
    "door-close": "[a door shuts]",
    "door-locked": "[the door rattles: locked]",
    "trap-snap": "[a bear trap snaps shut]",
    # The enemies (sounds/house/enemies/).
    "chase-cue": "[a low pulse quickens: you have been seen]",
    "vorna-roar": "[Vorna roars]",
    "vorna-voice1": "[Vorna sings, low and breathy]",
    "vorna-voice2": "[Vorna whispers a wordless tune]",
    "vorna-voice3": "[Vorna hums, close by]",
}


def pause_widgets(h):
    """The value beside the pause screen's sensitivity slider (children of "UI/SensMenu")."""
    return [obj("SensValue", components=[
        h.rect((0.5, 0.5), (260, 10), (80, 34)),
        comp("Text", text="", fontSize=24, alignment="Left", color=list(DIM)),
        comp("SliderValue", slider="UI/SensMenu/Sensivity", text="UI/SensMenu/SensValue", decimals=1)])]


def ui_widgets(h):
    """The house's subtitle line at the bottom of the screen (children of "UI")."""
    return [obj("Captions", components=[
        h.rect((0.5, 0), (0, 70), (1000, 96), pivot=(0.5, 0)),
        comp("Text", text="", fontSize=24, alignment="Bottom", wrap=True, color=list(CREAM)),
        comp("Captions", text="UI/Captions", clipCaptions=[k + "|" + v for k, v in sorted(CAPTIONS.items())])])]


# Scene files under assets/ and the function that writes each (called with a builders.House).
SCENES = {"scenes/Menu.json": menu_scene, "scenes/IntroScene.json": intro_scene, "scenes/TrappScen.json": end_scene}
