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
ROW = 38  # canvas units between rows; a row's control is ROW - 6 tall
BUTTON = 52  # a button's height
COLUMN = 360  # a column's width
# The menu's columns on the 1280 x 720 reference (the canvas fits it inside every screen).
LEFT, MIDDLE, RIGHT = -420, -20, 440
HEADER_Y, COLUMN_TOP = 222, 200
NAV_WIDTH, NAV_PITCH = 260, 70
TOUCH_MARGIN = 10  # canvas units (before the touch scale) around the touch layout's groups
PAGE_ROWS = 5  # rows a phone shows at once, 48 dp each
# The shares of a phone's safe width a page of rows and the column of buttons beside it may take,
# grown to a finger's size (they narrow to fit): a common phone held sideways is 640 dp wide, a
# small one with its notches cut off about 750. A row with a slider needs about 400 dp.
SECTION_SHARE = 0.63
NAV_SHARE = 0.27
HOW_TO_FONT = 20
# The options of the menu's middle column, a section (a phone's page) each.
MENU_OPTIONS = [["MasterVolume", "MusicVolume", "EffectsVolume", "Brightness", "FieldOfView"],
                ["Sensitivity", "CameraShake", "InvertY", "HeadBob", "Subtitles"]]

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


def toggle(h, name, text, path, handler, x, y, width=None, anchor=(0.5, 0.5), target=MENU, kind="MenuController"):
    width = width or COLUMN
    return obj(name, components=[
        h.rect(anchor, (x, y), (width, ROW - 6)),
        comp("Image", color=PLATE),
        comp("Toggle", checkmark=path + "/Box/Check", onValueChanged=[bind(target, handler, kind)], **TINTS)],
        children=[
            obj("Box", components=[h.rect((0, 0.5), (18, 0), (22, 22)),
                                   comp("Image", color=[0.05, 0.04, 0.04, 1], raycastTarget=False)], children=[
                obj("Check", components=[h.rect((0.5, 0.5), (0, 0), (14, 14)),
                                         comp("Image", color=list(BLOOD), raycastTarget=False)])]),
            obj("Label", components=[h.rect((0, 0), (40, 0), (-48, 0), pivot=(0, 0), anchor_max=(1, 1)),
                                     comp("Text", text=text, fontSize=19, minFontSize=12, alignment="Left", color=list(CREAM))])])


def slider(h, name, text, path, handler, x, y, lo, hi, value, whole=False, fmt=None, width=None, click=None,
           length=None, anchor=(0.5, 0.5), target=MENU, kind="MenuController"):
    """A labelled slider row; `fmt` (decimals, percent, suffix) adds the value at its right. The slider
    takes the row's whole height (a finger's target), its track is the thin bar inside."""
    width = width or COLUMN
    s = path + "/" + name
    bound = [bind(target, handler, kind)] if handler else []
    kids = [obj("Label", components=[h.rect((0, 0.5), (0, 0), (150, ROW - 6), pivot=(0, 0.5)),
                                     comp("Text", text=text, fontSize=19, minFontSize=12, alignment="Left", color=list(CREAM))])]
    track = comp("Slider", minValue=lo, maxValue=hi, value=value, wholeNumbers=whole, fillRect=s + "/Track/Fill",
                 handleRect=s + "/Track/Handle", targetImage=s + "/Track",
                 onValueChanged=bound, **TINTS)
    extra = [comp("AudioSource", clip=click, volume=0.6, playOnEnable=False)] if click else []
    kids.append(obj(name, components=[h.rect((0, 0.5), (155, 0), ((length or width - 235) - width, ROW - 6), pivot=(0, 0.5),
                                             anchor_max=(1, 0.5)),
                                      comp("Image", color=[0, 0, 0, 0]), track] + extra, children=[
        obj("Track", components=[h.rect((0, 0.5), (0, 0), (0, 14), pivot=(0, 0.5), anchor_max=(1, 0.5)),
                                 comp("Image", color=PLATE, raycastTarget=False)], children=[
            obj("Fill", components=[h.rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0.5, 1)),
                                    comp("Image", color=[0.55, 0.12, 0.1, 1], raycastTarget=False)]),
            obj("Handle", components=[h.rect((0.5, 0.5), (0, 0), (12, ROW - 6)),
                                      comp("Image", color=list(CREAM), raycastTarget=False)])])]))
    row = []
    if fmt:
        decimals, percent, suffix = fmt
        row = [comp("SliderValue", slider=s, text=path + "/" + name + "Value", decimals=decimals, percent=percent,
                    suffix=suffix)]
        kids.append(obj(name + "Value", components=[
            h.rect((1, 0.5), (0, 0), (70, ROW - 6), pivot=(1, 0.5)),
            comp("Text", text="", fontSize=19, alignment="Right", color=list(DIM))]))
    return obj(name + "Row", components=[h.rect(anchor, (x, y), (width, ROW - 6))] + row, children=kids)


def tinted(o):
    """A button object whose focus and press show clearly."""
    for c in o["components"]:
        if c["kind"] == "Button":
            c.update(TINTS)
    return o


def button(h, name, text, x, y, method, target=MENU, kind="MenuController", width=300, anchor=(0.5, 0.5)):
    return tinted(h.button(name, text, anchor, (x, y), (width, BUTTON), click=[bind(target, method, kind)],
                           color=PLATE, font=24))


def header(h, name, text, x, y):
    return h.label(name, text, (0.5, 0.5), (x, y), (COLUMN, 34), font=22, color=BLOOD)


def touch_scale(row, anchor, pivot, position, width_share=None):
    """In touch mode the group grows until a row of `row` units is a finger's size (TouchScale);
    `width_share`: the most of the safe area's width it may then take (it narrows to fit)."""
    share = {"maxWidthShare": width_share} if width_share else {}
    return comp("TouchScale", rowHeight=row, anchor=list(anchor), pivot=list(pivot), position=list(position), **share)


def stretched(row, width=COLUMN):
    """A group's row made to span the group's width (the same place on the desktop, where the group
    is `width` wide), so that it narrows with the group on a narrow phone."""
    rect = row["components"][0]
    assert rect["kind"] == "RectLayout" and rect["sizeDelta"][0] == width and rect["anchoredPosition"][0] == 0, row["name"]
    rect["anchorMin"][0], rect["anchorMax"][0], rect["sizeDelta"][0] = 0, 1, 0
    return row


def section(h, name, x, top, rows, touch_top):
    """Rows stacked from the top of a group: one desktop column's part, one page on a phone."""
    height = len(rows) * ROW
    return obj(name, components=[h.rect((0.5, 0.5), (x, top), (COLUMN, height), pivot=(0.5, 1)),
                                 touch_scale(ROW - 6, (0, 1), (0, 1), (TOUCH_MARGIN, touch_top), SECTION_SHARE)],
               children=[stretched(r) for r in rows])


def row_at(i):
    return -ROW / 2 - i * ROW


def touch_bar(h, base, target, kind):
    """The page turner shown in touch mode: the page's name between two arrows."""
    path = base + "/TouchBar"
    return obj("TouchBar", active=False, components=[
        h.rect((0.5, 0.5), (0, 0), (COLUMN, ROW - 6)),
        touch_scale(ROW - 6, (0, 1), (0, 1), (TOUCH_MARGIN, -TOUCH_MARGIN), SECTION_SHARE)], children=[
        tinted(h.button("Previous", "<", (0, 0.5), (27, 0), (54, ROW - 6), click=[bind(target, "Previous", "TouchPages")],
                        color=PLATE, font=20)),
        # One line, smaller on a narrow phone ("THE HOUSE  1/5").
        obj("PageName", components=[h.rect((0, 0.5), (0, 0), (-130, ROW - 6), anchor_max=(1, 0.5)),
                                    comp("Text", text="", fontSize=19, minFontSize=12, wrap=False, alignment="Center",
                                         color=list(BLOOD))]),
        tinted(h.button("Next", ">", (1, 0.5), (-27, 0), (54, ROW - 6), click=[bind(target, "Next", "TouchPages")],
                        color=PLATE, font=20))]), path + "/PageName"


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
# The player's options, in the menu and on the pause screen (OptionsPanel):
# sliders (object, label, field, handler, min, max, value, (decimals, percent, suffix)) ...
OPTION_SLIDERS = {
    "MasterVolume": ("Volume", "masterVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    "MusicVolume": ("Music", "musicVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    "EffectsVolume": ("Effects", "effectsVolumeSlider", "OnVolumeChanged", 0, 1, 1, (0, True, "")),
    "Brightness": ("Brightness", "brightnessSlider", "OnBrightnessChanged", 0.5, 2, 1, (2, False, "")),
    "FieldOfView": ("Field of view", "fovSlider", "OnFovChanged", 50, 100, 68, (0, False, "°")),
    "Sensitivity": ("Look speed", "sensitivitySlider", "OnSensitivityChanged", 0.5, 10, 3.5, (1, False, "")),
    "CameraShake": ("Camera shake", "cameraShakeSlider", "OnCameraShakeChanged", 0, 1, 1, (0, True, "")),
}
# ... and toggles (object, label, field, handler).
OPTION_TOGGLES = {
    "InvertY": ("Invert vertical look", "invertToggle", "OnInvertChanged"),
    "HeadBob": ("Head bob", "headBobToggle", "OnHeadBobChanged"),
    "Subtitles": ("Subtitles and captions", "subtitlesToggle", "OnSubtitlesChanged"),
}
KEY_ACTIONS = ["Forward", "Back", "Left", "Right", "Interact", "Crouch", "Map", "Drop", "Throw", "Free", "Spin",
               "Screenshot"]
OPTIONS = "Menu"  # the object with the menu's OptionsPanel


def option_row(h, name, path, i, target):
    """One option as a row of a section; returns (row, panel field, widget path)."""
    if name in OPTION_SLIDERS:
        text, field, handler, lo, hi, value, fmt = OPTION_SLIDERS[name]
        return (slider(h, name, text, path + "/" + name + "Row", handler, 0, row_at(i), lo, hi, value, fmt=fmt,
                       anchor=(0.5, 1), target=target, kind="OptionsPanel"),
                field, path + "/" + name + "Row/" + name)
    text, field, handler = OPTION_TOGGLES[name]
    return (toggle(h, name, text, path + "/" + name, handler, 0, row_at(i), anchor=(0.5, 1), target=target,
                   kind="OptionsPanel"), field, path + "/" + name)


def option_sections(h, base, target, names, x, top, touch_top):
    """Sections of option rows (at most PAGE_ROWS each) and the OptionsPanel's fields."""
    sections, fields = [], {}
    for n, chunk in enumerate(names):
        sec = "Options%d" % (n + 1)
        rows = []
        for i, name in enumerate(chunk):
            row, field, path = option_row(h, name, base + "/" + sec, i, target)
            rows.append(row)
            fields[field] = path
        sections.append(section(h, sec, x[n], top[n], rows, touch_top))
    return sections, fields


def language_row(h, path, y):
    """The language the texts are shown in; the menu fills in the rows (the system's, then each)."""
    # A narrower label than the quality's: "System (Português (Brasil))" must fit.
    return choice(h, "Language", "Language", path + "/LanguageRow", "OnLanguageChanged", y, kind="MenuController",
                  options=["System language"], label_width=90, caption_fit=13)


def main_page(h):
    base = "Canvas/MainPage"
    kids, fields = [header(h, "GameHeader", "THE HOUSE", LEFT, HEADER_Y),
                    header(h, "OptionsHeader", "OPTIONS", MIDDLE, HEADER_Y)], {}
    touch_top = -(2 * TOUCH_MARGIN + ROW - 6)

    def game_section(name, entries, top):
        rows = []
        for i, (obj_name, text, field, handler) in enumerate(entries):
            rows.append(toggle(h, obj_name, text, base + "/" + name + "/" + obj_name, handler, 0, row_at(i),
                               anchor=(0.5, 1)))
            fields[field] = base + "/" + name + "/" + obj_name
        return rows

    house1 = section(h, "House1", LEFT, COLUMN_TOP, game_section("House1", GAME_TOGGLES[:5], 0), touch_top)
    house2 = section(h, "House2", LEFT, COLUMN_TOP - 5 * ROW, game_section("House2", GAME_TOGGLES[5:], 0), touch_top)
    p3 = base + "/House3"
    diff = slider(h, "Difficulty", "Difficulty", p3 + "/DifficultyRow", "OnDiffChanged", 0, row_at(0), 1, 4, 2,
                  whole=True, click="sounds/menu/click.wav", length=COLUMN - 245, anchor=(0.5, 1))
    diff["children"].append(obj("DiffText", components=[
        h.rect((1, 0.5), (0, 0), (80, ROW - 6), pivot=(1, 0.5)),
        comp("Text", text="Normal", fontSize=19, alignment="Right", color=list(DIM))]))
    info = obj("DiffInfo", components=[h.rect((0.5, 1), (0, row_at(1)), (COLUMN, ROW - 6)),
                                       comp("Text", text="", fontSize=15, alignment="Left", color=list(DIM))])
    quality = choice(h, "Quality", "Quality", p3 + "/QualityRow", "OnQualityChanged", row_at(2), kind="MenuController",
                     options=["Quality"], label_fit=None)
    house3 = section(h, "House3", LEFT, COLUMN_TOP - 10 * ROW, [diff, info, quality, language_row(h, p3, row_at(3))],
                     touch_top)
    fields["languageDropdown"] = p3 + "/LanguageRow/Language"
    fields["diffSlider"] = p3 + "/DifficultyRow/Difficulty"
    fields["diffText"] = p3 + "/DifficultyRow/DiffText"
    fields["diffInfo"] = p3 + "/DiffInfo"
    fields["QualityDropdown"] = p3 + "/QualityRow/Quality"
    opts, panel = option_sections(h, base, OPTIONS, MENU_OPTIONS, [MIDDLE] * 3,
                                  [COLUMN_TOP, COLUMN_TOP - 5 * ROW, COLUMN_TOP - 10 * ROW], touch_top)
    kids += [house1, house2, house3] + opts

    # Start and the other pages: a finger-sized column at the right in touch mode.
    nav_rows = [("Continue", "Start", "Contunie"), ("DisplayButton", "Display", "ShowDisplay"),
                ("ControlsButton", "Controls", "ShowControls"),
                ("HowToButton", "How to play", "ShowHowTo"), ("Quit", "Quit", "QuitButton")]
    # Each button finds its own place in touch mode, where Controls (the key bindings) is hidden.
    nav_kids, j = [], 0
    for i, (name, text, method) in enumerate(nav_rows):
        b = button(h, name, text, RIGHT, COLUMN_TOP - BUTTON / 2 - i * NAV_PITCH, method, width=NAV_WIDTH)
        if name != "ControlsButton":
            b["components"].append(touch_scale(BUTTON, (1, 1), (1, 1),
                                               (-TOUCH_MARGIN, -TOUCH_MARGIN - j * NAV_PITCH), NAV_SHARE))
            j += 1
        nav_kids.append(b)
    kids.append(obj("Nav", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=nav_kids))
    fields["firstFocus"] = base + "/Nav/Continue"
    bar, page_name = touch_bar(h, base, base, "TouchPages")
    kids.append(bar)
    sections = [base + "/" + n for n in ("House1", "House2", "House3")] + [base + "/" + o["name"] for o in opts]
    names = ["THE HOUSE", "THE HOUSE", "THE HOUSE"] + ["OPTIONS"] * len(opts)
    pages = comp("TouchPages", pages=sections, names=names, bar=base + "/TouchBar", title=page_name,
                 desktopOnly=["Canvas/Title", base + "/GameHeader", base + "/OptionsHeader", base + "/Nav/ControlsButton"])
    page = obj("MainPage", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), pages], children=kids)
    return page, fields, panel


def controls_page(h):
    base = "Canvas/ControlsPage"
    kids = [header(h, "Header", "CONTROLS", 0, HEADER_Y),
            h.label("Hint", "Choose an action, then press its new key. Escape keeps the old one.", (0.5, 0.5),
                    (0, HEADER_Y - 36), (900, 30), font=18, color=DIM)]
    buttons = []
    for i, action in enumerate(KEY_ACTIONS):
        x = -250 if i < 6 else 250
        y = 140 - (i % 6) * 52
        path = base + "/" + action
        kids.append(tinted(h.button(action, None, (0.5, 0.5), (x, y), (460, 44), color=PLATE,
                                    click=[bind(path, "Listen", "KeyBindButton")],
                                    extra=[comp("KeyBindButton", action=action, label=path + "/Label", menu=MENU)],
                                    # 18: "press a key (Escape: keep ...)" takes two lines in 44.
                                    children=[obj("Label", components=[comp("Text", text=action, fontSize=18,
                                                                            alignment="Center",
                                                                            color=list(CREAM))])])))
        buttons.append(path)
    # The mouse button that fires: the menu fills in the choices.
    kids.append(choice(h, "Fire", "Fire the gun", base + "/FireRow", "OnFireButtonChanged", -168, kind="MenuController",
                       label_width=200, width=460, anchor=(0.5, 0.5), caption_fit=12))
    kids.append(button(h, "Reset", "Reset to defaults", -340, -220, "ResetBindings", width=300))
    kids.append(button(h, "Gamepad", "Gamepad", 0, -220, "ShowPad", width=300))
    kids.append(button(h, "Back", "Back", 340, -220, "ShowMain", width=300))
    page = obj("ControlsPage", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
               children=kids)
    return page, {"keyButtons": buttons, "fireDropdown": base + "/FireRow/Fire"}


def text_body(h, back):
    """A page of text with its Back button under it. On a phone the two grow together until the
    button is a finger's size, then narrow to the screen (the text wraps the shorter); 370 units
    tall, so that they still fit a phone 360 dp tall."""
    return obj("Body", components=[h.rect((0.5, 0.5), (0, -20), (900, 370)),
                                   touch_scale(BUTTON, (0.5, 0.5), (0.5, 0.5), (0, 0), 0.96)], children=[
        obj("Text", components=[h.rect((0, 1), (0, 0), (0, 300), pivot=(0.5, 1), anchor_max=(1, 1)),
                                comp("Text", text="", fontSize=HOW_TO_FONT, alignment="TopLeft", wrap=True,
                                     color=list(CREAM))]),
        back])


def how_to_page(h):
    base = "Canvas/HowToPage"
    body = text_body(h, button(h, "Back", "Back", 0, BUTTON / 2, "ShowMain", width=300, anchor=(0.5, 0)))
    kids = [header(h, "Header", "HOW TO PLAY", 0, HEADER_Y), body]
    page = obj("HowToPage", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                      comp("TouchPages", desktopOnly=[base + "/Header"])],
               children=kids)
    return page, {"howToText": base + "/Body/Text"}


def choice(h, name, text, path, handler, y, target=MENU, kind="DisplayOptions", options=("-",), label_width=150,
           width=COLUMN, anchor=(0.5, 1), label_fit=12, caption_fit=None):
    """A labelled drop-down row at `path` (its options come from the component that loads it).
    `label_fit`, `caption_fit`: the smallest font a long text may shrink to, None for no shrinking."""
    d = path + "/" + name

    def text_of(t, alignment, fit):
        shrink = {"minFontSize": fit} if fit is not None else {}
        return comp("Text", text=t, fontSize=19, **shrink, alignment=alignment, color=list(CREAM))

    return obj(name + "Row", components=[h.rect(anchor, (0, y), (width, ROW - 6))], children=[
        obj("Label", components=[h.rect((0, 0.5), (0, 0), (label_width, ROW - 6), pivot=(0, 0.5)),
                                 text_of(text, "Left", label_fit)]),
        obj(name, components=[
            h.rect((0, 0.5), (label_width + 5, 0), (-label_width - 5, ROW - 6), pivot=(0, 0.5), anchor_max=(1, 0.5)),
            comp("Image", color=PLATE),
            comp("Dropdown", options=list(options), captionText=d + "/Caption",
                 onValueChanged=[bind(target, handler, kind)], itemHeight=ROW - 6,
                 listColor=[0.1, 0.08, 0.08, 1], highlightColor=[0.5, 0.14, 0.1, 1],
                 optionTextColor=list(CREAM), **TINTS)],
            children=[obj("Caption", components=[text_of("", "Center", caption_fit)])])])


def page_buttons(h, entries, y):
    """Buttons in a row along the bottom of a page; in touch mode a finger-sized column at the
    bottom right. entries: (name, text, method)."""
    out, n = [], len(entries)
    for i, (name, text, method) in enumerate(entries):
        b = button(h, name, text, (i - (n - 1) / 2) * 340, y, method, width=NAV_WIDTH)
        b["components"].append(touch_scale(BUTTON, (1, 0), (1, 0),
                                           (-TOUCH_MARGIN, TOUCH_MARGIN + (n - 1 - i) * NAV_PITCH), NAV_SHARE))
        out.append(b)
    return out


def display_page(h):
    """Display and comfort: window mode, vsync, frame rate, render scale; subtitles, held actions."""
    base = "Canvas/DisplayPage"
    touch_top = -(2 * TOUCH_MARGIN + ROW - 6)
    d1 = base + "/Display"
    display = section(h, "Display", -200, COLUMN_TOP, [
        choice(h, "WindowMode", "Window", d1 + "/WindowModeRow", "OnWindowModeChanged", row_at(0)),
        toggle(h, "VSync", "Wait for the display (vsync)", d1 + "/VSync", "OnVsyncChanged", 0, row_at(1),
               anchor=(0.5, 1), kind="DisplayOptions"),
        choice(h, "FrameRate", "Frame rate", d1 + "/FrameRateRow", "OnFrameRateChanged", row_at(2)),
        choice(h, "RenderScale", "Render scale", d1 + "/RenderScaleRow", "OnRenderScaleChanged", row_at(3))],
        touch_top)
    c1 = base + "/Comfort"
    comfort = section(h, "Comfort", 200, COLUMN_TOP, [
        choice(h, "SubtitleSize", "Subtitle size", c1 + "/SubtitleSizeRow", "OnSubtitlesChanged", row_at(0)),
        toggle(h, "SubtitleBack", "Subtitle background", c1 + "/SubtitleBack", "OnSubtitlesChanged", 0, row_at(1),
               anchor=(0.5, 1), kind="DisplayOptions"),
        toggle(h, "ToggleHold", "Tap to hold (work free, recharge)", c1 + "/ToggleHold", "OnToggleHoldChanged", 0,
               row_at(2), anchor=(0.5, 1), kind="DisplayOptions"),
        slider(h, "UiScale", "Interface size", c1 + "/UiScaleRow", "OnUiScaleChanged", 0, row_at(3), 0.8, 1.1, 1,
               fmt=(0, True, ""), anchor=(0.5, 1), kind="DisplayOptions")],
        touch_top)
    bar, page_name = touch_bar(h, base, base, "TouchPages")
    kids = [header(h, "Header", "DISPLAY AND COMFORT", 0, HEADER_Y), display, comfort, bar] + page_buttons(
        h, [("Calibrate", "Brightness screen", "ShowCalibration"), ("Back", "Back", "ShowMain")], -220)
    page = obj("DisplayPage", active=False, components=[
        h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("TouchPages", pages=[d1, c1], names=["DISPLAY", "COMFORT"], bar=base + "/TouchBar", title=page_name,
             desktopOnly=[base + "/Header"])], children=kids)
    fields = {"windowModeDropdown": d1 + "/WindowModeRow/WindowMode", "vsyncToggle": d1 + "/VSync",
              "frameRateDropdown": d1 + "/FrameRateRow/FrameRate", "renderScaleDropdown": d1 + "/RenderScaleRow/RenderScale",
              "subtitleSizeDropdown": c1 + "/SubtitleSizeRow/SubtitleSize", "subtitleBackToggle": c1 + "/SubtitleBack",
              "toggleHoldToggle": c1 + "/ToggleHold", "uiScaleSlider": c1 + "/UiScaleRow/UiScale"}
    return page, fields


# The gamepad's actions, as in KeyBindings.h (kPadActions): object name and label.
PAD_ACTIONS = [("Interact", "Interact"), ("Crouch", "Crouch"), ("Free", "Work free of a trap"), ("Map", "Map"),
               ("Drop", "Drop the tool"), ("Spin", "Spin the gun")]


def pad_page(h):
    """Which pad button does what: a drop-down per action; taking another's button swaps them."""
    base = "Canvas/PadPage"
    sections, paths = [], []
    for n in range(2):
        sec = base + "/Pad%d" % (n + 1)
        rows = []
        for i, (name, text) in enumerate(PAD_ACTIONS[n * 3:n * 3 + 3]):
            rows.append(choice(h, name, text, sec + "/" + name + "Row", "OnPadChanged", row_at(i), target=MENU,
                               kind="MenuController"))
            paths.append(sec + "/" + name + "Row/" + name)
        sections.append(section(h, "Pad%d" % (n + 1), [-200, 200][n], COLUMN_TOP - 40, rows, 0))
    kids = [header(h, "Header", "GAMEPAD", 0, HEADER_Y),
            h.label("Hint", "A also chooses on the menus, Start pauses.", (0.5, 0.5), (0, HEADER_Y - 36), (900, 30),
                    font=18, color=DIM)] + sections + [button(h, "Back", "Back", 0, -220, "ShowControls", width=300)]
    page = obj("PadPage", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
               children=kids)
    return page, {"padPage": base, "padDropdowns": paths}


def calibrate_page(h):
    """The first start's brightness screen: three marks from black, the brightness slider, Done."""
    base = "Canvas/CalibratePage"
    marks = obj("Marks", components=[h.rect((0.5, 0.5), (0, 80), (600, 120)),
                                     touch_scale(BUTTON, (0.5, 1), (0.5, 1), (0, -TOUCH_MARGIN))], children=[
        obj("Mark%d" % i, components=[h.rect((0.5, 0.5), ((i - 1) * 200, 0), (160, 110)),
                                      comp("Image", color=[v, v, v, 1], raycastTarget=False)])
        for i, v in enumerate((0.035, 0.08, 0.16))])
    # In touch mode the hint and slider sit in the middle of the screen, under the marks, Done in
    # the corner.
    body = obj("Body", components=[h.rect((0.5, 0.5), (0, -120), (COLUMN, 3 * ROW)),
                                   touch_scale(ROW - 6, (0.5, 0.5), (0.5, 0.5), (0, 0))], children=[
        obj("Hint", components=[h.rect((0.5, 1), (0, -ROW + 3), (COLUMN, 2 * ROW - 6)),
                                comp("Text", text="Raise the brightness until the left mark is barely seen.",
                                     fontSize=17, alignment="Center", wrap=True, color=list(DIM))]),
        slider(h, "Brightness", "Brightness", base + "/Body/BrightnessRow", "OnBrightnessChanged", 0, row_at(2),
               0.5, 2, 1, fmt=(2, False, ""), anchor=(0.5, 1), target=base, kind="OptionsPanel")])
    done = button(h, "Done", "Done", 0, -250, "CalibrationDone", width=NAV_WIDTH)
    done["components"].append(touch_scale(BUTTON, (1, 0), (1, 0), (-TOUCH_MARGIN, TOUCH_MARGIN), NAV_SHARE))
    # On black: the room behind the menu would light the marks.
    page = obj("CalibratePage", active=False, components=[
        h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("OptionsPanel", brightnessSlider=base + "/Body/BrightnessRow/Brightness"),
        comp("TouchPages", desktopOnly=[base + "/Header"])],
        children=[page_ground(h, (0, 0, 0, 1)), header(h, "Header", "BRIGHTNESS", 0, HEADER_Y), marks, body, done])
    return page, {"calibratePage": base, "calibrateFocus": base + "/Done"}


def turn_device(h, pause=False):
    """Shown while the screen is taller than wide: the game needs landscape. Over everything."""
    return obj("TurnCanvas", components=[comp("Canvas", mode="Screen", referenceResolution=[720, 1280],
                                              fitReference=True, sortOrder=100),
                                         comp("TurnDevice", panel="TurnCanvas/TurnDevice", pauseGame=pause)],
               children=[obj("TurnDevice", active=False, components=[
                   h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), comp("Image", color=[0.03, 0.02, 0.02, 1])],
                   children=[
                       h.label("Title", "ASHGROVE", (0.5, 0.5), (0, 160), (640, 90), font=64, color=BLOOD),
                       obj("Turn", components=[
                           h.rect((0.5, 0.5), (0, -20), (640, 160)),
                           comp("Text", text="Make the window wider than it is tall to play.", fontSize=34,
                                alignment="Center", wrap=True, color=list(CREAM)),
                           comp("PCTexts", text="TurnCanvas/TurnDevice/Turn",
                                textMobile="Turn your device sideways to play.")])])])


def page_ground(h, color):
    """A page's shade or black ground, out to the screen's edges (notch and bars included) while the
    page's widgets keep to the safe area; it takes the pointer, so nothing under the page is hit."""
    rect = h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))
    rect["reachScreenEdges"] = True
    return obj("Ground", components=[rect, comp("Image", color=list(color))])


def shade_canvas():
    """The menu's dimming over the whole screen, notch included (the widgets keep to the safe area)."""
    return obj("ShadeCanvas", components=[comp("Canvas", mode="Screen", sortOrder=-1)], children=[
        obj("Shade", components=[comp("RectLayout", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                 comp("Image", color=[0, 0, 0, 0.55], raycastTarget=False)])])


def menu_canvas(children, name="Canvas"):
    """A screen canvas laid out on the 1280 x 720 reference, fitted whole inside the safe area."""
    return obj(name, components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], fitReference=True,
                                      insideSafeArea=True)], children=children)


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
    main, fields, panel = main_page(h)
    controls, more = controls_page(h)
    fields.update(more)
    howto, more = how_to_page(h)
    fields.update(more)
    display, display_fields = display_page(h)
    calibrate, more = calibrate_page(h)
    fields.update(more)
    pad, more = pad_page(h)
    fields.update(more)
    fields["displayPage"] = "Canvas/DisplayPage"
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
            obj(MENU, components=[comp("MenuController", postProcess="Environment", options=MENU, **fields),
                                  comp("OptionsPanel", **panel), comp("DisplayOptions", **display_fields)]),
            shade_canvas(),
            menu_canvas([h.label("Title", "ASHGROVE", (0.5, 1), (0, -58), (900, 90), font=72, color=BLOOD),
                         main, controls, howto, display, calibrate, pad]),
            turn_device(h)],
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
            turn_device(h),
            menu_canvas([
                h.label("Story", "The door of the house on Ashgrove Lane closed behind you.\n"
                                 "The keys are hidden. So are the eight books.\nSomething is already looking for you.",
                        (0.5, 0), (0, 150), (1100, 140), font=26, color=CREAM),
                obj("Skip", components=[h.rect((1, 0), (-30, 24), (300, 30), pivot=(1, 0)),
                                        comp("Text", text="Escape: skip", fontSize=18, alignment="Right",
                                             color=list(DIM)),
                                        comp("PCTexts", text="Canvas/Skip", textMobile="Tap to skip")]),
                obj("BlackScene", active=False, components=[dict(h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                                 reachScreenEdges=True),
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
            turn_device(h),
            # The words keep to the sky and the yard: the house stays in sight between them.
            menu_canvas([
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


PAUSE = "UI/SensMenu"
# The pause screen's options, a section (a phone's page) each; "Sensivity" is the game
# controller's own look-speed slider.
PAUSE_OPTIONS = [["Sensivity", "MasterVolume", "MusicVolume", "EffectsVolume", "Brightness"],
                 ["FieldOfView", "CameraShake", "InvertY", "HeadBob", "Subtitles"]]


def pause_menu(h):
    """The pause screen ("UI/SensMenu"): Resume, the player's options, Controls, Main menu, Quit."""
    base = PAUSE
    touch_top = -(2 * TOUCH_MARGIN + ROW - 6)
    sections, panel = [], {}
    group = base + "/Options"
    for n, names in enumerate(PAUSE_OPTIONS):
        sec = "Options%d" % (n + 1)
        rows = []
        for i, name in enumerate(names):
            if name == "Sensivity":
                # The game controller stores it every paused frame (no binding of its own).
                row = slider(h, "Sensivity", "Look speed", group + "/" + sec + "/SensitivityRow", None, 0, row_at(i),
                             0.5, 10, 3.5, fmt=(1, False, ""), anchor=(0.5, 1))
                row["name"] = "SensitivityRow"
                rows.append(row)
                continue
            row, field, path = option_row(h, name, group + "/" + sec, i, base)
            rows.append(row)
            panel[field] = path
        sections.append(section(h, sec, [LEFT, MIDDLE][n], COLUMN_TOP, rows, touch_top))
    nav_rows = [("ResumeButton", "Resume", "Resume", "GameController", "GameController"),
                ("ControlsButton", "Controls", "ShowControls", base, "PauseMenu"),
                ("MainMenuButton", "Main menu", "MainMenu", "GameController", "GameController"),
                ("QuitButton", "Quit", "Quit", base, "PauseMenu")]
    nav = obj("Nav", components=[h.rect((0.5, 0.5), (RIGHT, COLUMN_TOP), (NAV_WIDTH, len(nav_rows) * NAV_PITCH),
                                        pivot=(0.5, 1)),
                                 touch_scale(BUTTON, (1, 1), (1, 1), (-TOUCH_MARGIN, -TOUCH_MARGIN), NAV_SHARE)],
              children=[stretched(button(h, name, text, 0, -BUTTON / 2 - i * NAV_PITCH, method, target=target, kind=kind,
                                         width=NAV_WIDTH, anchor=(0.5, 1)), NAV_WIDTH)
                        for i, (name, text, method, target, kind) in enumerate(nav_rows)])
    options = obj("Options", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))],
                  children=sections + [nav])
    # The controls of the current input mode and key bindings, read-only (bindings are the menu's).
    controls = obj("Controls", active=False, components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))], children=[
        text_body(h, button(h, "Back", "Back", 0, BUTTON / 2, "ShowOptions", target=base, kind="PauseMenu", width=300,
                            anchor=(0.5, 0)))])
    bar, page_name = touch_bar(h, base, base, "TouchPages")
    return obj("SensMenu", active=False, components=[
        h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("OptionsPanel", **panel),
        comp("PauseMenu", options=base + "/Options", controls=base + "/Controls", controlsText=base + "/Controls/Body/Text"),
        comp("TouchPages", pages=[base + "/Options/" + o["name"] for o in sections], names=["OPTIONS"] * len(sections),
             bar=base + "/TouchBar", title=page_name, desktopOnly=[base + "/Title"])], children=[
        page_ground(h, (0, 0, 0, 0.86)),
        h.label("Title", "PAUSED", (0.5, 1), (0, -50), (600, 70), font=52, color=(0.75, 0.12, 0.1, 1)),
        options, controls, bar])


SENSITIVITY = PAUSE + "/Options/Options1/SensitivityRow/Sensivity"  # the game controller's slider


def ui_widgets(h):
    """The house's subtitle line at the bottom of the screen (children of "UI")."""
    # Between the touch stick and the touch buttons, above the drop and fire hints.
    # The plate (shown with "SubBack" on) is the object's own image, drawn under its line.
    return [obj("Captions", components=[
        h.rect((0.5, 0), (0, 44), (460, 120), pivot=(0.5, 0)),
        comp("Image", enabled=False, color=[0, 0, 0, 0.7], raycastTarget=False),
        comp("Captions", text="UI/Captions/Line", plate="UI/Captions",
             clipCaptions=[k + "|" + v for k, v in sorted(CAPTIONS.items())])], children=[
        obj("Line", components=[h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                comp("Text", text="", fontSize=22, minFontSize=14, alignment="Bottom", wrap=True,
                                     color=list(CREAM))])])]


# Scene files under assets/ and the function that writes each (called with a builders.House).
SCENES = {"scenes/Menu.json": menu_scene, "scenes/IntroScene.json": intro_scene, "scenes/TrappScen.json": end_scene}
