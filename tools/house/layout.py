"""The house's layout as plain data: rooms, walls and their doorways, furniture, lights, points.

Metres, left-handed: +X east (right), +Y up, +Z north (forward). Floors are at y = 0; the player
object stands on its feet. Change a room by editing its entry below; the writers in scene.py and
builders.py turn every entry into scene objects.

A furniture entry is (builder, name, arguments): `builder` names a method of builders.House
("box", "cabinet", "table", "chair", "bed", "sofa", "lamp", "light", "window", "shape",
"loft_bed"), `name` is the object's name in the room and the arguments are that method's.
"""

WALL_H = 2.8        # floor to ceiling
WALL_T = 0.15       # wall thickness
DOOR_W = 1.0        # doorway width
DOOR_H = 2.1        # doorway height (the lintel above it is wall)
HOUSE = (-8.0, 8.0, -6.0, 6.0)  # x0, x1, z0, z1 of the outer walls' centre lines

LAYERS = {"8": "Player", "9": "Walls", "10": "Furniture", "11": "Enemy", "12": "Interactable", "13": "Ragdoll"}

# Walls: name, axis the wall runs along, the fixed coordinate, from, to, doorway centres.
# Outer walls reach over the corners by half a thickness; inner walls stop at the outer faces.
HT = WALL_T / 2
WALLS = [
    ("South", "x", HOUSE[2], HOUSE[0] - HT, HOUSE[1] + HT, []),
    ("North", "x", HOUSE[3], HOUSE[0] - HT, HOUSE[1] + HT, [0.0]),  # front door at the hall's end
    ("West", "z", HOUSE[0], HOUSE[2] + HT, HOUSE[3] - HT, []),
    ("East", "z", HOUSE[1], HOUSE[2] + HT, HOUSE[3] - HT, []),
    ("HallWest", "z", -1.25, HOUSE[2] + HT, HOUSE[3] - HT, [-3.0, 3.5]),   # living, kitchen
    ("HallEast", "z", 1.25, HOUSE[2] + HT, HOUSE[3] - HT, [-2.5, 3.0]),    # nursery, bedroom
    ("LivingKitchen", "x", 1.0, HOUSE[0] + HT, -1.25 - HT, [-4.5]),
    ("NurseryBedroom", "x", 0.0, 1.25 + HT, HOUSE[1] - HT, []),
]

PLAYER_START = (0.0, 0.0, -5.0)   # feet, in the hall's south end, looking north
PLAYER_HEIGHT, PLAYER_RADIUS = 1.8, 0.3
CROUCH_HEIGHT = 1.0
EYE_STAND, EYE_CROUCH = 1.6, 0.8
CROUCH_TIME = 0.25

# The hiding place: a loft bed in the nursery whose underside is 1.25 m above the floor, so a
# crouched player (1.0 m) fits under it and the 1.75 m head-room ray from the feet hits it.
LOFT = {"x0": 4.4, "x1": 6.6, "z0": -5.925, "z1": -4.725, "under": 1.25, "deck": 0.12}

# The house's settings at start. The game controller sets the fog colour and distances from the
# stored settings when the scene is created; these are what the menu and a bare load show.
AMBIENT = [0.045, 0.042, 0.05]
FOG = {"fogColor": [0, 0, 0], "fogStart": 15, "fogEnd": 90}

# Rooms: name, bounds (x0, x1, z0, z1), floor material, furniture and lights.
ROOMS = [
    {"name": "Hall", "bounds": (-1.25, 1.25, -6.0, 6.0), "floor": "planks", "furniture": [
        ("box", "Runner", dict(center=(0, 0.005, -1.0), size=(1.0, 0.01, 8.0), material="carpet", collider=False,
                               tile=(1.0, 8.0))),
        ("cabinet", "Console", dict(center=(-0.98, 0, -4.2), size=(0.35, 0.8, 1.0), top="wood")),
        ("shape", "Vase", dict(mesh="cylinder", center=(-0.98, 0.95, -4.4), scale=[0.12, 0.12, 0.12],
                               material="enamel")),
        ("cabinet", "ShoeRack", dict(center=(0.98, 0, 4.6), size=(0.35, 0.5, 0.9))),
        ("lamp", "LampSouth", dict(pos=(0, 2.35, -2.8), color=[1.0, 0.74, 0.45], intensity=0.95, rng=4.6)),
        ("lamp", "LampNorth", dict(pos=(0, 2.35, 3.2), color=[1.0, 0.7, 0.45], intensity=0.6, rng=4.0)),
    ]},
    {"name": "Living", "bounds": (-8.0, -1.25, -6.0, 1.0), "floor": "carpet", "furniture": [
        ("sofa", "Sofa", dict(center=(-7.3, 0, -2.8), yaw=90)),
        ("table", "CoffeeTable", dict(center=(-5.9, 0, -2.8), w=0.6, d=1.1, h=0.42, material="darkwood")),
        ("cabinet", "TvStand", dict(center=(-2.0, 0, -2.8), size=(0.45, 0.5, 1.3), yaw=0)),
        ("box", "Tv", dict(center=(-2.05, 0.8, -2.8), size=(0.45, 0.5, 0.65), material="screen", layer="Furniture")),
        ("box", "TvScreen", dict(center=(-2.29, 0.8, -2.8), size=(0.01, 0.4, 0.55), material="tv-glow",
                                 collider=False, shadows=False)),
        ("light", "TvGlow", dict(pos=(-2.7, 0.9, -2.8), color=[0.45, 0.6, 1.0], intensity=1.1, rng=4.5)),
        ("cabinet", "Bookshelf", dict(center=(-4.5, 0, -5.7), size=(1.6, 2.0, 0.35), top="darkwood")),
        ("sofa", "Armchair", dict(center=(-4.6, 0, -0.2), yaw=180)),
        ("table", "MapTable", dict(center=(-7.5, 0, 0.2), w=0.6, d=0.6, h=0.7)),
        ("floor_lamp", "FloorLamp", dict(pos=(-7.4, 0, -5.4))),
    ]},
    {"name": "Kitchen", "bounds": (-8.0, -1.25, 1.0, 6.0), "floor": "tiles", "furniture": [
        # Counters along the north wall, a fridge in the corner, the stove between.
        ("cabinet", "Counter1", dict(center=(-7.3, 0, 5.6), size=(0.6, 0.88, 0.6), material="pale", top="darkwood")),
        ("cabinet", "Counter2", dict(center=(-6.7, 0, 5.6), size=(0.6, 0.88, 0.6), material="pale", top="darkwood")),
        ("cabinet", "Counter3", dict(center=(-6.1, 0, 5.6), size=(0.6, 0.88, 0.6), material="pale", top="darkwood")),
        ("cabinet", "Counter4", dict(center=(-4.3, 0, 5.6), size=(0.6, 0.88, 0.6), material="pale", top="darkwood")),
        ("cabinet", "Counter5", dict(center=(-3.7, 0, 5.6), size=(0.6, 0.88, 0.6), material="pale", top="darkwood")),
        ("cabinet", "Stove", dict(center=(-5.2, 0, 5.6), size=(0.9, 0.9, 0.6), material="enamel")),
        ("box", "StoveTop", dict(center=(-5.2, 0.91, 5.6), size=(0.85, 0.02, 0.55), material="metal", collider=False)),
        ("cabinet", "Fridge", dict(center=(-2.9, 0, 5.5), size=(0.75, 1.85, 0.7), material="enamel")),
        ("table", "DiningTable", dict(center=(-4.6, 0, 3.0), w=1.6, d=0.9, h=0.76)),
        ("chair", "Chair1", dict(center=(-5.0, 0, 2.35), yaw=0)),
        ("chair", "Chair2", dict(center=(-4.2, 0, 2.35), yaw=0)),
        ("chair", "Chair3", dict(center=(-5.0, 0, 3.65), yaw=180)),
        ("chair", "Chair4", dict(center=(-3.5, 0, 3.0), yaw=-90)),
        ("lamp", "Lamp", dict(pos=(-4.6, 2.2, 3.0), color=[0.75, 0.95, 0.85], intensity=1.0, rng=5.0,
                              bulb="bulb-cold", shadows=True)),
    ]},
    {"name": "Nursery", "bounds": (1.25, 8.0, -6.0, 0.0), "floor": "planks", "furniture": [
        ("loft_bed", "LoftBed", dict(spec=LOFT)),
        ("cabinet", "ToyChest", dict(center=(2.2, 0, -5.4), size=(0.8, 0.45, 0.5), material="toy")),
        ("cabinet", "Wardrobe", dict(center=(7.6, 0, -2.0), size=(0.6, 1.9, 1.1), yaw=0)),
        ("shape", "Ball", dict(mesh="sphere", center=(3.2, 0.12, -1.2), scale=0.24, material="toy", static=False)),
        ("box", "Block1", dict(center=(2.8, 0.06, -0.9), size=(0.12, 0.12, 0.12), material="pale", collider=False)),
        ("box", "Block2", dict(center=(2.95, 0.06, -0.75), size=(0.12, 0.12, 0.12), material="toy", collider=False)),
        # A night light plugged in beside the bed: just enough to see under it.
        ("night_light", "NightLight", dict(pos=(3.7, 0.3, -5.8))),
        ("window", "Window", dict(pos=(HOUSE[1] - HT - 0.01, 1.5, -3.0), yaw=-90)),
        # Moonlight falls in through the window onto the bed.
        ("spot", "Moonlight", dict(pos=(7.6, 2.3, -3.0), rotation=(37, -138, 0), color=[0.5, 0.6, 0.9],
                                   intensity=1.4, rng=8, angle=60, shadows=True)),
    ]},
    {"name": "Bedroom", "bounds": (1.25, 8.0, 0.0, 6.0), "floor": "planks", "furniture": [
        ("bed", "Bed", dict(center=(6.9, 0, 3.2), yaw=-90)),
        ("cabinet", "NightstandNorth", dict(center=(7.6, 0, 4.5), size=(0.45, 0.55, 0.45))),
        ("cabinet", "NightstandSouth", dict(center=(7.6, 0, 1.9), size=(0.45, 0.55, 0.45))),
        ("cabinet", "Dresser", dict(center=(3.0, 0, 5.6), size=(1.4, 0.85, 0.5), top="darkwood")),
        ("cabinet", "Wardrobe", dict(center=(2.0, 0, 0.5), size=(1.2, 2.0, 0.6))),
        ("shaded_lamp", "BedsideLamp", dict(pos=(7.6, 0.75, 1.9), color=[0.9, 0.3, 0.22], intensity=1.1, rng=4.0,
                                            shade="redfabric")),
    ]},
]
