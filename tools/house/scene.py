"""The scene writer for the house "Scene": the shell (walls with doorways, ceiling), the rooms from
layout.ROOMS, the player rig, the game controller and the screens. The other areas' objects come
from their own modules (items, enemies, presentation), called from `scene()` below."""
from . import enemies, items, presentation
from .common import bind, comp, obj
from .layout import AMBIENT, EYE_STAND, FOG, HOUSE, LAYERS, PLAYER_HEIGHT, PLAYER_RADIUS, PLAYER_START, ROOMS, \
    WALL_H, WALL_T, WALLS


def shell(h):
    walls = [h.wall(*w) for w in WALLS]
    x0, x1, z0, z1 = HOUSE
    w, d = x1 - x0 + WALL_T, z1 - z0 + WALL_T
    ceiling = h.box("Ceiling", ((x0 + x1) / 2, WALL_H + 0.05, (z0 + z1) / 2), (w, 0.1, d), "plaster",
                       tile=(w, d), shadows=False)
    # Skirting boards darken the joint between walls and floors.
    return obj("Shell", static=True, children=walls + [ceiling])


def floor(h, room):
    x0, x1, z0, z1 = room["bounds"]
    tex = room["floor"]
    w, d = x1 - x0, z1 - z0
    return h.box("Floor", ((x0 + x1) / 2, -0.05, (z0 + z1) / 2), (w, 0.1, d), tex, layer="Default",
                    tile=(w, d), shadows=False)


def player(h):
    cam = "Player/Head/CameraPivot/Camera"
    camera = obj("Camera", components=[
        comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60),
        comp("AudioListener"),
        comp("LookThaelis", Thaelis="Enemies/Thaelis",
             Layer=["Default", "Walls", "Furniture", "Enemy", "Interactable"],
             audioSource=cam, objectToActivate="UI/ThaelisStare", fadeSpeed=1),
        comp("AudioSource", clip="sounds/house/apparition.wav", loop=True, playOnEnable=False, volume=0),
    ], children=[
        # The player's own dim light, so the dark rooms are never fully black up close.
        obj("PlayerLight", position=(0.15, -0.1, 0.1), components=[
            comp("Light", lightType="Point", color=[0.85, 0.8, 0.7], intensity=0.55, range=3.2)]),
        obj("DropPoint", position=(0, -0.25, 0.6)),
    ])
    pivot = obj("CameraPivot", components=[
        comp("AnimationPlayer", clips=["anim/player/HeadBobAnim2.json", "anim/player/HeadIdleAnimation.json",
                                       "anim/player/Shake.json"],
             defaultClip="HeadIdleAnimation", playAutomatically=True)], children=[camera])
    head = obj("Head", position=(0, EYE_STAND, 0), children=[pivot])
    return obj("Player", tag="Player", layer="Player", position=PLAYER_START, components=[
        comp("CharacterMover", height=PLAYER_HEIGHT, radius=PLAYER_RADIUS, center=[0, PLAYER_HEIGHT / 2, 0],
             stepOffset=0.3, slopeLimit=45),
        comp("FirstPersonController", gravity=-9.81, joystick="UI/JoystickArea/Joystick", Layer=["Furniture"],
             CameraPivot="Player/Head/CameraPivot", minLookAngle=-90, maxLookAngle=90),
        comp("AnimationPlayer", clips=["anim/player/Crouch.json", "anim/player/Stand.json"],
             playAutomatically=False),
    ], children=[head])


def hands(h):
    """Where a carried tool shows: rides along with the camera, turning with a small lag."""
    hand = lambda name, pos, scale, mat: h.shape(name, "cube", pos, scale, mat, shadows=False,  # noqa: E731
                                                    static=False)
    kids = [obj("CrowbarHand", active=False, children=[hand("Model", (0.28, -0.3, 0.5), [0.04, 0.04, 0.6], "metal")]),
            obj("MasterKeyHand", active=False, children=[hand("Model", (0.25, -0.25, 0.45), [0.03, 0.1, 0.02], "metal")]),
            obj("ElectricGunHand", active=False, components=items.gun_components(),
                children=[hand("Model", (0.25, -0.27, 0.5), [0.1, 0.12, 0.35], "figure")] + items.gun_children(h))]
    return obj("Hands", position=(PLAYER_START[0], EYE_STAND, PLAYER_START[2]), components=[
        comp("FollowTransform", goFollow="Player/Head/CameraPivot/Camera", Player="Player", speed=14)], children=kids)


def ragdoll(h):
    """The player's limp body, shown at the player's pose on death; its camera takes over the view."""
    torso = obj("Torso", position=(0, 1.0, 0), rotation=(5, 0, 0), layer="Ragdoll", components=[
        comp("PhysicsBody", mass=60, drag=0.2, angularDrag=0.6),
        comp("CapsuleShape", radius=0.25, height=1.7),
        comp("AudioSource", clip="sounds/house/body-fall.wav", playOnEnable=False, spatialBlend=1),
        comp("PlayerFallerSound"),
    ], children=[
        h.shape("Body", "capsule", (0, 0, 0), [0.5, 0.85, 0.5], "figure", static=False),
        obj("Head", position=(0, 0.62, 0.05), children=[
            obj("RagdollCamera", components=[comp("Camera", isMain=True, fieldOfView=68, nearClip=0.05, farClip=60)])]),
    ])
    return obj("PlayerRagdoll", active=False, children=[torso])


def controller(h):
    mobile = ["UI/LookPad", "UI/JoystickArea", "UI/CrouchControls", "UI/InteractButton", "UI/PauseButton"] + items.TOUCH
    return obj("GameController", components=[
        comp("GameController", postProcess="Environment", ExtraItem="House/Kitchen/ExtraItem",
             Sensivity="UI/SensMenu/Sensivity", SensMenu="UI/SensMenu", Map="House/Living/Map",
             Vorna="Enemies/VornaParent", Baby="Enemies/Baby", Mom="Enemies/Mom", EnemyThaelis="Enemies/Thaelis",
             GameOver="Overlay/GameOver", UI="UI", PlayerRagdoll="PlayerRagdoll", Player="Player",
             Thaelis="Player/Head/CameraPivot/Camera", BloodScene="Overlay/BloodScene",
             rayLayer=["Default", "Walls", "Furniture", "Enemy", "Interactable"], Distance=3,
             Camera="Player/Head/CameraPivot/Camera", OneKeyUsedText="UI/OneKeyUsedText", MobileUI=mobile),
        comp("DropItems", Player="Player", DropSP="Player/Head/CameraPivot/Camera/DropPoint"),
        comp("Inventory", CrowbarHand="Hands/CrowbarHand", MasterKeyHand="Hands/MasterKeyHand",
             ElectricGunHand="Hands/ElectricGunHand", DropText="UI/DropText"),
    ])

# -- widgets ----------------------------------------------------------------------------


def ui(h):
    ring, disc = "textures/house/ui-ring.png", "textures/house/ui-disc.png"
    crosshair = obj("Crosshair", components=[h.rect((0.5, 0.5), (0, 0), (6, 6)),
                                             comp("Image", texture=disc, color=[0.9, 0.88, 0.8, 0.6],
                                                  raycastTarget=False)])
    # Touch controls: the look pad under everything, the stick bottom-left, buttons right.
    look_pad = obj("LookPad", components=[
        h.rect((0.35, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("Image", color=[1, 1, 1, 0.0]),
        comp("SimpleTouchPad", playerTransform="Player", cameraTransform="Player/Head/CameraPivot/Camera")])
    joystick = obj("JoystickArea", components=[h.rect((0, 0), (190, 190), (300, 300))], children=[
        obj("Joystick", components=[
            h.rect((0.5, 0.5), (0, 0), (220, 220)),
            comp("Image", texture=ring, color=[0.85, 0.85, 0.85, 0.55]),
            comp("SimpleJoystick", background="UI/JoystickArea/Joystick",
                 handle="UI/JoystickArea/Joystick/Handle", maxOffset=100, deadZone=0.1)], children=[
            obj("Handle", components=[h.rect((0.5, 0.5), (0, 0), (96, 96)),
                                      comp("Image", texture=disc, color=[0.9, 0.9, 0.9, 0.6])])])])
    crouch_icons = [
        obj("Stand", components=[comp("Text", text="▲", fontSize=40, alignment="Center", color=[0.9, 0.86, 0.78, 1])]),
        obj("Crouch", active=False, components=[comp("Text", text="▼", fontSize=40, alignment="Center",
                                                     color=[0.9, 0.86, 0.78, 1])])]
    crouch = obj("CrouchControls", components=[
        h.rect((1, 0), (-330, 150), (120, 120)),
        comp("CrouchButtons", Stand="UI/CrouchControls/CrouchButtonParent/CrouchButton/Stand",
             CrouchButton="UI/CrouchControls/CrouchButtonParent/CrouchButton",
             Crouch="UI/CrouchControls/CrouchButtonParent/CrouchButton/Crouch",
             CrouchButtonParent="UI/CrouchControls/CrouchButtonParent", Player="Player")], children=[
        obj("CrouchButtonParent", children=[
            h.button("CrouchButton", None, (0.5, 0.5), (0, 0), (120, 120), image=disc,
                        color=(0.25, 0.22, 0.2, 0.6), click=[bind("Player", "C", "FirstPersonController")],
                        children=crouch_icons)])])
    interact = h.button("InteractButton", "E", (1, 0), (-170, 260), (120, 120), image=disc,
                           color=(0.25, 0.22, 0.2, 0.6), click=[bind("GameController", "Interact", "GameController")],
                           font=40)
    pause = h.button("PauseButton", "II", (1, 1), (-70, -60), (80, 80), image=disc, color=(0.25, 0.22, 0.2, 0.6),
                        click=[bind("GameController", "StopMenu", "GameController")], font=30)
    sens = obj("Sensivity", components=[
        h.rect((0.5, 0.5), (0, 10), (420, 26)),
        comp("Image", color=[0.2, 0.18, 0.17, 1]),
        comp("Slider", minValue=0.5, maxValue=10, value=3.5, fillRect="UI/SensMenu/Sensivity/Fill",
             handleRect="UI/SensMenu/Sensivity/Handle")], children=[
        obj("Fill", components=[h.rect((0, 0), (0, 0), (0, 0), pivot=(0, 0.5), anchor_max=(0.5, 1)),
                                comp("Image", color=[0.55, 0.12, 0.1, 1], raycastTarget=False)]),
        obj("Handle", components=[h.rect((0.5, 0.5), (0, 0), (18, 38)),
                                  comp("Image", color=[0.9, 0.86, 0.78, 1], raycastTarget=False)])])
    menu = obj("SensMenu", active=False, components=[
        h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), comp("Image", color=[0, 0, 0, 0.78])], children=[
        h.label("Title", "PAUSED", (0.5, 0.5), (0, 170), (600, 80), font=56, color=(0.75, 0.12, 0.1, 1)),
        h.label("SensLabel", "Look sensitivity", (0.5, 0.5), (0, 60), (600, 40)),
        sens,
        h.button("ResumeButton", "Resume", (0.5, 0.5), (0, -90), (320, 64),
                    click=[bind("GameController", "Resume", "GameController")]),
        h.button("MainMenuButton", "Main menu", (0.5, 0.5), (0, -170), (320, 64),
                    click=[bind("GameController", "MainMenu", "GameController")])])
    return obj("UI", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=0)],
               children=[look_pad, crosshair] + items.ui_widgets(h) + enemies.ui_widgets(h) +
               [joystick, crouch, interact, pause, menu])

def overlay(h):
    return obj("Overlay", components=[comp("Canvas", mode="Screen", referenceResolution=[1280, 720], sortOrder=5)],
               children=[
                   obj("BloodScene", components=[
                       h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                       comp("Image", texture="textures/house/blood.png", color=[0.8, 0.05, 0.03, 0],
                            raycastTarget=False)]),
                   obj("GameOver", active=False, components=[
                       h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                       comp("Image", color=[0, 0, 0, 1])], children=[
                       h.label("Text", "YOU DIED", (0.5, 0.5), (0, 0), (800, 120), font=72,
                                  color=(0.7, 0.08, 0.06, 1))])])



def room(h, entry):
    """A room's floor and furniture from its layout entry, then what the other areas put in it."""
    kids = [floor(h, entry)]
    for builder, name, args in entry["furniture"]:
        kids.append(getattr(h, builder)(name, **args))
    kids += items.room_objects(h, entry["name"])
    kids += presentation.room_objects(h, entry["name"])
    return obj(entry["name"], static=True, children=kids)


def scene(h):
    house = obj("House", static=True, children=[shell(h)] + [room(h, r) for r in ROOMS])
    env = obj("Environment", components=[
        comp("EnvironmentSettings", fog=True, ambientLight=AMBIENT, **FOG),
        comp("PostEffects", enabled=False, exposure=1.05, contrast=1.15, saturation=0.7,
             tint=[0.95, 1.0, 0.9], vignette=0.55, grain=0.08, dither=True, ditherLevels=32),
        comp("AudioSource", clip="sounds/house/house-drone.wav", loop=True, volume=0.25, playOnEnable=True)])
    return {
        "// about": "The house: a hall with four rooms off it on one floor, lit by a few weak lamps. "
                    "Written by tools/gen_scenes.py; edit the layout there and run it again.",
        "layers": LAYERS,
        "objects": [env, house, player(h), hands(h), ragdoll(h), enemies.objects(h), controller(h),
                    ui(h), overlay(h)] + items.objects(h) + presentation.objects(h),
    }
