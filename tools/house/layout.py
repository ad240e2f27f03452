"""The house's layout as plain data: levels, rooms, doorways, stairs, furniture, lights, points.

Metres, left-handed: +X east (right), +Y up, +Z north (forward). A level's floor is at its
height in LEVELS; the player object stands on its feet. Change a room by editing its entry;
the writers (scene.py, builders.py) turn every entry into scene objects and check it (check.py).

Rooms: bounds are (x0, x1, z0, z1) in world metres. Furniture positions are local to the room's
south-west floor corner (x0, level height, z0). A furniture entry is (builder, name, arguments):
`builder` names a method of builders.House ("box", "cabinet", "table", "chair", "bed", "sofa",
"lamp", "light", "spot", "window", "shape", "loft_bed", "nook", ...), the arguments are that
method's. Every room gets its walls, floor, ceiling and one ceiling lamp in its light colour
(`light`: colour, intensity, range; `lamp_at`: where, local; None for no lamp).

Doorways: (level, wall axis, wall coordinate, centre along the wall, tag). A wall along "x" lies
at z = coordinate; along "z" at x = coordinate. Every doorway holds a door ("doorRclosed", or
"doorLocked": starts locked and needs one key) except the exit ("ExitDoor").

Points: spawn sites for keys and books (seven points each, kept 6.6 m apart so that every
placement, which uses up everything within 6 m and six more points, leaves the others free),
patrol and respawn points per enemy, power points, bear-trap spots, the tool and map tables.
"""

STOREY = 3.1        # floor to floor
WALL_H = 2.8        # floor to ceiling
SLAB = 0.15         # floor and ceiling thickness (two slabs fill the storey above the ceiling)
WALL_T = 0.15       # wall thickness
HT = WALL_T / 2
DOOR_W = 1.0        # doorway width
DOOR_H = 2.1        # doorway height (the lintel above it is wall)
FOOTPRINT = (-14.0, 14.0, -8.0, 8.0)  # x0, x1, z0, z1 of the outer walls' centre lines

LEVELS = {"Basement": -STOREY, "Ground": 0.0, "Upper": STOREY}

LAYERS = {"8": "Player", "9": "Walls", "10": "Furniture", "11": "Enemy", "12": "Interactable", "13": "Ragdoll",
          "14": "Door"}
# Static colliders on these layers make the navigation mesh: never the door leaves, so a closed
# door is not a wall for the enemies (their NavDoor areas handle it).
NAV_LAYERS = ["Default", "Walls", "Furniture", "Interactable"]
# What the interaction ray and the enemies' sight and door rays see.
SIGHT_LAYERS = ["Default", "Walls", "Furniture", "Enemy", "Interactable", "Door"]

PLAYER_START = (0.0, 0.0, -7.0)   # feet, at the south end of the hall, looking north
PLAYER_HEIGHT, PLAYER_RADIUS = 1.8, 0.3
PLAYER_STEP = 0.3   # the highest ledge the player walks up (a stair's 0.19 m, not the side of the second step)
CROUCH_HEIGHT = 1.0
EYE_STAND, EYE_CROUCH = 1.6, 0.8
CROUCH_TIME = 0.25
DOOR_MARGIN = 0.3   # a doorway is at least the player's width plus this
DOOR_CLEAR = 1.0    # furniture keeps this far from a doorway on both sides (the leaf swings there)
LEAF_MARGIN = 0.2   # beyond the player's width, free floor round an open leaf's free end

# The house's settings at start. The game controller sets the fog colour and distances from the
# stored settings when the scene is created; these are what a bare load shows.
AMBIENT = [0.13, 0.12, 0.135]
FOG = {"fogColor": [0, 0, 0], "fogStart": 15, "fogEnd": 90}

# Room light colours: warm hall, cold kitchen, moonlit nursery, ...
WARM = [1.0, 0.72, 0.45]
AMBER = [1.0, 0.6, 0.3]
COLD = [0.72, 0.92, 0.86]
MOON = [0.55, 0.65, 1.0]
SICK = [0.8, 0.9, 0.55]
RED = [0.95, 0.32, 0.24]
DIM = [0.85, 0.78, 0.65]


def room(name, level, bounds, floor, light, furniture=(), lamp_at="centre", walls=None, intensity=1.0, rng=6.5):
    return {"name": name, "level": level, "bounds": bounds, "floor": floor, "light": light,
            "intensity": intensity, "range": rng, "lamp_at": lamp_at, "furniture": list(furniture),
            "walls": walls or ("plaster" if level == "Basement" else "wallpaper")}


def counters(prefix, x0, z, n, step=0.6, yaw=0):
    return [("cabinet", "%s%d" % (prefix, i + 1), dict(center=(x0 + i * step, 0, z), size=(0.6, 0.88, 0.6),
                                                      material="pale", top="darkwood", yaw=yaw)) for i in range(n)]


ROOMS = [
    # ------------------------------------------------------------------ ground floor (y = 0)
    room("Hall", "Ground", (-1.5, 1.5, -8.0, 8.0), "planks", WARM, intensity=1.1, lamp_at=(1.0, 2.5), furniture=[
        ("box", "Runner", dict(center=(0.8, 0.005, 7.5), size=(0.9, 0.01, 12.0), material="carpet", collider=False,
                               tile=(0.9, 12.0))),
        ("cabinet", "Console", dict(center=(0.2, 0, 0.6), size=(0.35, 0.8, 0.9), top="wood")),
        ("shape", "Vase", dict(mesh="cylinder", center=(0.2, 0.95, 0.5), scale=[0.12, 0.12, 0.12], material="enamel")),
        ("cabinet", "ShoeRack", dict(center=(0.2, 0, 9.8), size=(0.35, 0.5, 0.9))),
        ("lamp", "LampNorth", dict(pos=(0.9, 2.35, 13.5), color=WARM, intensity=0.9, rng=5.0)),
    ]),
    room("Living", "Ground", (-7.5, -1.5, -8.0, -3.0), "carpet", AMBER, furniture=[
        ("cabinet", "TvStand", dict(center=(3.0, 0, 0.3), size=(1.3, 0.5, 0.45))),
        ("box", "Tv", dict(center=(3.0, 0.8, 0.3), size=(0.65, 0.5, 0.45), material="screen", layer="Furniture")),
        ("box", "TvScreen", dict(center=(3.0, 0.8, 0.53), size=(0.55, 0.4, 0.01), material="tv-glow",
                                 collider=False, shadows=False)),
        ("light", "TvGlow", dict(pos=(3.0, 0.9, 1.1), color=[0.45, 0.6, 1.0], intensity=1.0, rng=4.0)),
        ("table", "CoffeeTable", dict(center=(3.0, 0, 1.6), w=1.1, d=0.6, h=0.42, material="darkwood")),
        ("sofa", "Sofa", dict(center=(3.0, 0, 2.6), yaw=180)),
        ("sofa", "Armchair", dict(center=(1.2, 0, 0.65), yaw=0)),
        ("cabinet", "Bookshelf", dict(center=(5.75, 0, 3.9), size=(0.35, 2.0, 1.6), top="darkwood")),
        ("table", "MapTable", dict(center=(4.0, 0, 4.4), w=0.6, d=0.6, h=0.7)),
        ("floor_lamp", "FloorLamp", dict(pos=(0.45, 0, 4.5))),
    ]),
    room("Library", "Ground", (-14.0, -7.5, -8.0, -3.0), "planks", AMBER, intensity=1.2, furniture=[
        ("cabinet", "ShelfWest", dict(center=(0.2, 0, 2.5), size=(0.35, 2.2, 3.0), top="darkwood")),
        ("cabinet", "ShelfSouth", dict(center=(3.0, 0, 0.2), size=(3.0, 2.2, 0.35), top="darkwood")),
        ("sofa", "ReadingChair", dict(center=(4.25, 0, 2.9), yaw=-90)),
        ("table", "ReadingTable", dict(center=(3.0, 0, 2.4), w=1.2, d=0.7, h=0.74)),
        ("shaded_lamp", "ReadingLamp", dict(pos=(3.0, 0.85, 2.4), color=AMBER, intensity=0.9, rng=3.5,
                                            shade="paper")),
    ]),
    room("Dining", "Ground", (-7.5, -1.5, -3.0, 2.0), "planks", WARM, furniture=[
        ("table", "DiningTable", dict(center=(2.4, 0, 3.8), w=1.8, d=0.9, h=0.76)),
        ("chair", "Chair1", dict(center=(1.9, 0, 3.15), yaw=0)),
        ("chair", "Chair2", dict(center=(2.9, 0, 3.15), yaw=0)),
        ("chair", "Chair3", dict(center=(1.9, 0, 4.45), yaw=180)),
        ("chair", "Chair4", dict(center=(2.9, 0, 4.45), yaw=180)),
        ("cabinet", "Sideboard", dict(center=(1.2, 0, 0.3), size=(1.6, 0.9, 0.45), top="wood")),
    ]),
    room("BackStairs", "Ground", (-14.0, -7.5, -3.0, 2.0), "planks", DIM, intensity=1.3, lamp_at=(3.2, 1.2), furniture=[
        ("cabinet", "Crates", dict(center=(0.5, 0, 0.5), size=(0.7, 0.6, 0.7), material="wood")),
    ]),
    room("Kitchen", "Ground", (-14.0, -1.5, 2.0, 8.0), "tiles", COLD, intensity=1.2, rng=7.5, lamp_at=(7.0, 2.8),
         furniture=counters("Counter", 2.0, 0.3, 4) + [
        ("cabinet", "Stove", dict(center=(4.75, 0, 0.3), size=(0.9, 0.9, 0.6), material="enamel")),
        ("box", "StoveTop", dict(center=(4.75, 0.91, 0.3), size=(0.85, 0.02, 0.55), material="metal", collider=False)),
        ("fridge", "Fridge", dict(center=(5.8, 0, 0.4), yaw=0)),
        ("table", "KitchenTable", dict(center=(8.0, 0, 2.5), w=1.4, d=0.8, h=0.76)),
        ("chair", "ChairA", dict(center=(7.6, 0, 1.9), yaw=0)),
        ("chair", "ChairB", dict(center=(8.4, 0, 3.1), yaw=180)),
        ("lamp", "LampWest", dict(pos=(2.5, 2.3, 2.5), color=COLD, intensity=0.9, rng=5.5, bulb="bulb-cold")),
    ]),
    room("Study", "Ground", (1.5, 7.5, -8.0, -3.0), "carpet", AMBER, furniture=[
        ("table", "Desk", dict(center=(3.0, 0, 0.6), w=1.5, d=0.7, h=0.76, material="darkwood")),
        ("chair", "DeskChair", dict(center=(3.0, 0, 1.3), yaw=180)),
        ("cabinet", "FileCabinet", dict(center=(5.7, 0, 0.4), size=(0.5, 1.3, 0.6), material="metal")),
        ("cabinet", "Bookcase", dict(center=(5.8, 0, 3.0), size=(0.35, 2.0, 2.0), top="darkwood")),
        ("table", "MasterKeyTable", dict(center=(1.0, 0, 4.2), w=0.6, d=0.6, h=0.7)),
    ]),
    room("Bathroom", "Ground", (7.5, 14.0, -8.0, -3.0), "tiles", SICK, intensity=0.9, furniture=[
        ("cabinet", "Bathtub", dict(center=(5.6, 0, 1.0), size=(0.8, 0.55, 1.7), material="enamel")),
        ("cabinet", "Sink", dict(center=(0.35, 0, 2.0), size=(0.5, 0.85, 0.6), material="enamel")),
        ("cabinet", "Toilet", dict(center=(0.4, 0, 0.6), size=(0.45, 0.45, 0.6), material="enamel")),
    ]),
    room("Laundry", "Ground", (1.5, 7.5, -3.0, 2.0), "tiles", COLD, furniture=[
        ("cabinet", "Washer", dict(center=(0.45, 0, 0.45), size=(0.65, 0.85, 0.6), material="enamel")),
        ("cabinet", "Dryer", dict(center=(1.15, 0, 0.45), size=(0.65, 0.85, 0.6), material="enamel")),
        ("cabinet", "Tub", dict(center=(5.6, 0, 3.6), size=(0.6, 0.85, 0.8), material="metal")),
        ("box", "Line", dict(center=(3.0, 2.1, 2.5), size=(4.0, 0.02, 0.02), material="paper", collider=False)),
    ]),
    room("Conservatory", "Ground", (7.5, 14.0, -3.0, 2.0), "tiles", MOON, intensity=0.9, furniture=[
        ("shape", "Pot1", dict(mesh="cylinder", center=(6.0, 0.3, 0.5), scale=[0.5, 0.3, 0.5], material="toy")),
        ("shape", "Pot2", dict(mesh="cylinder", center=(6.0, 0.3, 4.5), scale=[0.5, 0.3, 0.5], material="toy")),
        ("table", "PlantTable", dict(center=(4.5, 0, 2.5), w=1.4, d=0.6, h=0.8)),
        ("window", "WindowEast", dict(pos=(6.5 - HT - 0.01, 1.5, 2.5), yaw=-90)),
    ]),
    room("Parlour", "Ground", (1.5, 7.5, 2.0, 8.0), "carpet", WARM, furniture=[
        ("sofa", "Settee", dict(center=(3.0, 0, 5.4), yaw=180)),
        ("table", "CardTable", dict(center=(3.0, 0, 3.6), w=0.9, d=0.9, h=0.74)),
        ("cabinet", "Piano", dict(center=(5.7, 0, 1.2), size=(0.6, 1.2, 1.5), material="darkwood")),
        ("cabinet", "Cabinet", dict(center=(0.3, 0, 2.0), size=(0.45, 1.5, 1.0))),
    ]),
    room("GuestBedroom", "Ground", (7.5, 14.0, 2.0, 8.0), "planks", RED, intensity=1.25, furniture=[
        ("loft_bed", "HighBed", dict(bed={"x0": 4.0, "x1": 6.2, "z0": 4.2, "z1": 5.4, "under": 1.25, "deck": 0.12})),
        ("cabinet", "Wardrobe", dict(center=(0.45, 0, 4.5), size=(0.6, 2.0, 1.2))),
        ("cabinet", "Nightstand", dict(center=(3.6, 0, 5.6), size=(0.45, 0.55, 0.45))),
        ("shaded_lamp", "BedsideLamp", dict(pos=(3.6, 0.75, 5.6), color=RED, intensity=0.9, rng=3.0)),
    ]),
    # ------------------------------------------------------------------ upper floor (y = 3.1)
    room("Landing", "Upper", (-1.5, 1.5, -8.0, 8.0), "planks", WARM, intensity=1.15, lamp_at=(0.8, 8.0), furniture=[
        ("box", "Runner", dict(center=(0.8, 0.005, 3.0), size=(0.9, 0.01, 5.0), material="carpet", collider=False,
                               tile=(0.9, 5.0))),
        ("cabinet", "Chest", dict(center=(0.25, 0, 12.0), size=(0.4, 0.6, 1.0), material="darkwood")),
        ("lamp", "LampSouth", dict(pos=(1.5, 2.35, 2.0), color=WARM, intensity=1.1, rng=5.5)),
    ]),
    room("Nursery", "Upper", (-7.5, -1.5, -8.0, -3.0), "planks", MOON, intensity=0.6, lamp_at=None, furniture=[
        ("loft_bed", "LoftBed", dict(bed={"x0": 2.0, "x1": 4.2, "z0": 1.6, "z1": 2.8, "under": 1.25, "deck": 0.12})),
        ("cabinet", "ToyChest", dict(center=(4.6, 0, 4.4), size=(0.8, 0.45, 0.5), material="toy")),
        ("shape", "Ball", dict(mesh="sphere", center=(4.0, 0.12, 3.2), scale=0.24, material="toy", static=False)),
        ("box", "Block1", dict(center=(3.6, 0.06, 3.5), size=(0.12, 0.12, 0.12), material="pale", collider=False)),
        ("box", "Block2", dict(center=(3.75, 0.06, 3.65), size=(0.12, 0.12, 0.12), material="toy", collider=False)),
        ("night_light", "NightLight", dict(pos=(0.2, 0.3, 3.2))),
        ("window", "Window", dict(pos=(3.0, 1.5, HT + 0.01), yaw=0)),
        # Moonlight falls in through the window onto the bed.
        ("spot", "Moonlight", dict(pos=(3.0, 2.5, 0.4), rotation=(40, -30, 0), color=MOON, intensity=2.0, rng=8,
                                   angle=70, shadows=True)),
        ("light", "MoonFill", dict(pos=(3.5, 2.4, 3.0), color=MOON, intensity=1.3, rng=6.5)),
    ]),
    room("SewingRoom", "Upper", (-14.0, -7.5, -8.0, -3.0), "carpet", DIM, intensity=0.85, furniture=[
        ("table", "SewingTable", dict(center=(3.0, 0, 2.5), w=1.2, d=0.6, h=0.76)),
        ("cabinet", "DressForm", dict(center=(5.6, 0, 4.3), size=(0.4, 1.5, 0.4), material="pale")),
        ("cabinet", "Drawers", dict(center=(0.3, 0, 3.0), size=(0.45, 1.0, 1.2))),
    ]),
    room("Linen", "Upper", (-7.5, -1.5, -3.0, 2.0), "planks", DIM, intensity=1.15, furniture=[
        ("nook", "Cupboard", dict(center=(3.0, 0, 4.45), w=1.6, d=1.0, under=1.25, yaw=180)),
        ("cabinet", "ShelvesEast", dict(center=(5.75, 0, 1.0), size=(0.35, 1.9, 1.4), material="pale")),
    ]),
    room("BackLanding", "Upper", (-14.0, -7.5, -3.0, 2.0), "planks", DIM, intensity=1.7, lamp_at=(3.5, 1.2)),
    room("MasterBedroom", "Upper", (-7.5, -1.5, 2.0, 8.0), "carpet", RED, intensity=1.35, furniture=[
        ("bed", "Bed", dict(center=(3.0, 0, 4.9), yaw=180)),
        ("cabinet", "NightstandWest", dict(center=(1.8, 0, 5.6), size=(0.45, 0.55, 0.45))),
        ("cabinet", "NightstandEast", dict(center=(4.2, 0, 5.6), size=(0.45, 0.55, 0.45))),
        ("shaded_lamp", "BedsideLamp", dict(pos=(4.2, 0.75, 5.6), color=RED, intensity=0.9, rng=3.0)),
        ("cabinet", "Dresser", dict(center=(0.3, 0, 1.5), size=(0.5, 0.85, 1.4), top="darkwood")),
        ("cabinet", "Wardrobe", dict(center=(3.0, 0, 0.35), size=(1.2, 2.0, 0.6))),
    ]),
    room("Storeroom", "Upper", (-14.0, -7.5, 2.0, 8.0), "planks", DIM, intensity=0.8, furniture=[
        ("cabinet", "Boxes", dict(center=(5.5, 0, 1.0), size=(1.0, 0.9, 1.0), material="wood")),
        ("cabinet", "OldTrunk", dict(center=(0.6, 0, 5.2), size=(0.8, 0.5, 0.6), material="darkwood")),
        ("cabinet", "Rack", dict(center=(3.2, 0, 5.7), size=(2.0, 1.8, 0.4), material="wood")),
    ]),
    room("ChildRoom", "Upper", (1.5, 7.5, -8.0, -3.0), "planks", MOON, intensity=0.8, furniture=[
        ("loft_bed", "BunkBed", dict(bed={"x0": 3.6, "x1": 5.8, "z0": 3.85, "z1": 4.85, "under": 1.25, "deck": 0.12})),
        ("cabinet", "Desk", dict(center=(0.4, 0, 4.3), size=(0.6, 0.7, 1.0), material="toy")),
        ("night_light", "NightLight", dict(pos=(1.8, 0.3, 4.8))),
    ]),
    room("SpareRoom", "Upper", (7.5, 14.0, -8.0, -3.0), "planks", SICK, intensity=0.75, furniture=[
        ("bed", "OldBed", dict(center=(5.3, 0, 2.5), yaw=-90, w=1.2, l=1.9)),
        ("cabinet", "Crates", dict(center=(0.5, 0, 4.4), size=(0.8, 0.8, 0.8), material="wood")),
        ("table", "SideTable", dict(center=(3.0, 0, 4.5), w=0.6, d=0.6, h=0.7)),
    ]),
    room("UpperBath", "Upper", (1.5, 7.5, -3.0, 2.0), "tiles", SICK, furniture=[
        ("cabinet", "Bathtub", dict(center=(5.6, 0, 1.0), size=(0.8, 0.55, 1.7), material="enamel")),
        ("cabinet", "Sink", dict(center=(0.35, 0, 3.5), size=(0.5, 0.85, 0.6), material="enamel")),
    ]),
    room("Playroom", "Upper", (7.5, 14.0, -3.0, 2.0), "carpet", WARM, intensity=0.85, furniture=[
        ("cabinet", "ToyShelf", dict(center=(6.25, 0, 3.0), size=(0.4, 1.2, 2.0), material="toy")),
        ("shape", "RockingHorse", dict(mesh="capsule", center=(5.0, 0.45, 1.2), scale=[0.3, 0.45, 0.8],
                                       material="wood", rotation=(90, 0, 0))),
        ("table", "LittleTable", dict(center=(3.0, 0, 2.0), w=0.8, d=0.8, h=0.5, material="toy")),
    ]),
    room("GuestRoom", "Upper", (1.5, 7.5, 2.0, 8.0), "carpet", AMBER, furniture=[
        ("bed", "Bed", dict(center=(3.0, 0, 4.9), yaw=180, w=1.4)),
        ("cabinet", "Wardrobe", dict(center=(5.7, 0, 1.5), size=(0.6, 2.0, 1.2))),
    ]),
    room("Office", "Upper", (7.5, 14.0, 2.0, 8.0), "planks", AMBER, intensity=1.2, furniture=[
        ("table", "Desk", dict(center=(3.0, 0, 2.8), w=1.5, d=0.7, h=0.76, material="darkwood")),
        ("chair", "DeskChair", dict(center=(3.0, 0, 2.1), yaw=0)),
        ("cabinet", "Files", dict(center=(6.1, 0, 1.5), size=(0.5, 1.3, 1.2), material="metal")),
    ]),
    # ------------------------------------------------------------------ basement (y = -3.1)
    room("Cellar", "Basement", (-14.0, 1.5, 2.0, 8.0), "concrete", SICK, intensity=1.0, rng=7.0, lamp_at=(11.0, 3.0),
         furniture=[
        ("cabinet", "WineRack", dict(center=(1.5, 0, 0.3), size=(2.0, 1.8, 0.4), material="darkwood")),
        ("cabinet", "Barrels", dict(center=(14.8, 0, 0.5), size=(0.7, 0.9, 0.7), material="wood")),
        ("lamp", "LampWest", dict(pos=(3.5, 2.3, 3.5), color=SICK, intensity=0.8, rng=5.5, bulb="bulb-cold")),
    ]),
    room("Boiler", "Basement", (-14.0, -7.5, -3.0, 2.0), "concrete", AMBER, intensity=0.9, furniture=[
        ("shape", "Boiler", dict(mesh="cylinder", center=(1.0, 1.0, 1.0), scale=[1.2, 1.0, 1.2], material="metal",
                                 collider=True, layer="Furniture")),
        ("box", "Pipe", dict(center=(1.0, 2.5, 3.0), size=(0.15, 0.15, 4.0), material="metal", collider=False)),
        ("light", "Glow", dict(pos=(1.6, 0.4, 1.6), color=[1.0, 0.4, 0.15], intensity=0.8, rng=2.5)),
    ]),
    room("Storage", "Basement", (-7.5, 1.5, -3.0, 2.0), "concrete", DIM, intensity=0.9, rng=7.0, furniture=[
        ("cabinet", "ShelfA", dict(center=(1.5, 0, 0.25), size=(2.4, 1.8, 0.4), material="wood")),
        ("cabinet", "ShelfB", dict(center=(1.5, 0, 4.75), size=(2.4, 1.8, 0.4), material="wood")),
        ("cabinet", "Boxes", dict(center=(8.4, 0, 2.5), size=(0.8, 0.8, 1.2), material="wood")),
    ]),
    room("Workshop", "Basement", (-7.5, 1.5, -8.0, -3.0), "concrete", COLD, intensity=1.0, rng=7.0, furniture=[
        ("table", "Workbench", dict(center=(3.0, 0, 0.5), w=2.2, d=0.7, h=0.9, material="darkwood")),
        ("table", "ElectricGunTable", dict(center=(8.5, 0, 2.5), w=0.6, d=0.8, h=0.8)),
        ("cabinet", "ToolChest", dict(center=(5.5, 0, 4.7), size=(0.9, 1.0, 0.5), material="toy")),
    ]),
    room("ColdRoom", "Basement", (-14.0, -7.5, -8.0, -3.0), "concrete", COLD, intensity=0.8, furniture=[
        ("cabinet", "Freezer", dict(center=(5.6, 0, 4.4), size=(1.2, 0.9, 0.7), material="enamel")),
        ("table", "CrowbarTable", dict(center=(3.0, 0, 2.5), w=0.9, d=0.6, h=0.8)),
    ]),
]

# Doorways: (level, wall axis, wall coordinate, centre along the wall, tag).
DOORS = [
    ("Ground", "x", 8.0, 0.0, "ExitDoor"),
    ("Ground", "z", -1.5, -5.5, "doorRclosed"),    # hall - living
    ("Ground", "z", -1.5, -0.5, "doorRclosed"),    # hall - dining
    ("Ground", "z", -1.5, 5.0, "doorRclosed"),     # hall - kitchen
    ("Ground", "z", 1.5, -5.5, "doorLocked"),      # hall - study
    ("Ground", "z", 1.5, 5.0, "doorRclosed"),      # hall - parlour
    ("Ground", "z", -7.5, -5.5, "doorRclosed"),    # living - library
    ("Ground", "x", -3.0, -4.5, "doorRclosed"),    # living - dining
    ("Ground", "x", -3.0, -10.5, "doorRclosed"),   # library - back stairs
    ("Ground", "z", -7.5, -1.5, "doorRclosed"),    # dining - back stairs
    ("Ground", "x", 2.0, -13.4, "doorRclosed"),    # back stairs - kitchen
    ("Ground", "x", 2.0, 4.5, "doorRclosed"),      # laundry - parlour
    ("Ground", "z", 7.5, -0.5, "doorRclosed"),     # laundry - conservatory
    ("Ground", "x", -3.0, 10.75, "doorRclosed"),   # conservatory - bathroom
    ("Ground", "x", 2.0, 10.75, "doorRclosed"),    # conservatory - guest bedroom
    ("Ground", "z", 7.5, 5.0, "doorRclosed"),      # parlour - guest bedroom
    ("Upper", "z", -1.5, -5.5, "doorRclosed"),     # landing - nursery
    ("Upper", "z", -1.5, -0.5, "doorRclosed"),     # landing - linen
    ("Upper", "z", -1.5, 5.0, "doorRclosed"),      # landing - master bedroom
    ("Upper", "z", 1.5, -5.5, "doorRclosed"),      # landing - child's room
    ("Upper", "z", 1.5, 5.0, "doorRclosed"),       # landing - guest room
    ("Upper", "z", -7.5, -5.5, "doorRclosed"),     # nursery - sewing room
    ("Upper", "x", -3.0, -10.5, "doorRclosed"),    # sewing room - back landing
    ("Upper", "z", -7.5, -1.5, "doorRclosed"),     # linen - back landing
    ("Upper", "x", 2.0, -13.4, "doorRclosed"),     # back landing - storeroom
    ("Upper", "z", -7.5, 5.0, "doorRclosed"),      # master bedroom - storeroom
    ("Upper", "x", -3.0, 4.5, "doorRclosed"),      # child's room - upper bath
    ("Upper", "z", 7.5, -5.5, "doorLocked"),       # child's room - spare room
    ("Upper", "z", 7.5, -0.5, "doorRclosed"),      # upper bath - playroom
    ("Upper", "x", 2.0, 4.5, "doorRclosed"),       # upper bath - guest room
    ("Upper", "x", 2.0, 10.75, "doorRclosed"),     # playroom - office
    ("Upper", "z", 7.5, 5.0, "doorRclosed"),       # guest room - office
    ("Basement", "x", 2.0, -10.75, "doorRclosed"),  # cellar - boiler
    ("Basement", "x", 2.0, -3.0, "doorRclosed"),    # cellar - storage
    ("Basement", "z", -7.5, -0.5, "doorRclosed"),   # boiler - storage
    ("Basement", "x", -3.0, -10.75, "doorRclosed"),  # boiler - cold room
    ("Basement", "x", -3.0, -3.0, "doorLocked"),     # storage - workshop
]

# Stairs: a straight flight from `lower` up one storey. `axis` is the direction of travel, `start`
# the coordinate of the bottom step's edge, `dir` +1 or -1, `across` the flight's side edges.
# The flight's footprint is cut out of the upper floor and the lower ceiling (plus `void_extra`
# towards a wall); `rails` are railings on the upper floor along the open sides of the hole.
STEPS = 16
TREAD = 0.28
STAIRS = [
    {"name": "MainStairs", "lower": "Ground", "axis": "z", "start": -2.0, "dir": 1, "across": (0.4, 1.5),
     "void": (0.4, 1.5, -2.0, 2.5), "rails": [("z", 0.4, -2.0, 2.5), ("x", -2.0, 0.4, 1.5)]},
    {"name": "BackStairs", "lower": "Ground", "axis": "x", "start": -8.3, "dir": -1, "across": (0.65, 1.85),
     "void": (-12.8, -8.3, 0.65, 2.0), "rails": [("x", 0.65, -12.8, -8.3), ("z", -8.3, 0.65, 2.0)]},
    {"name": "CellarStairs", "lower": "Basement", "axis": "x", "start": -8.5, "dir": 1, "across": (6.65, 7.85),
     "void": (-8.5, -4.0, 6.6, 8.0), "rails": [("x", 6.6, -8.5, -4.0), ("z", -8.5, 6.6, 8.0)]},
]

# Spawn sites for keys and books (world x, z, level, height above the floor of the site's table
# or None for floor points). Rows and columns 6.6 m apart; upper and basement sites share
# columns (6.2 m apart vertically), the ground row lies between the upper rows.
SITE_COLUMNS = [-13.2, -6.6, 0.0, 6.6, 13.2]
SITES = ([("Upper", x, -7.2) for x in SITE_COLUMNS] + [("Upper", x, 6.2) for x in SITE_COLUMNS] +
         [("Ground", x, -0.5) for x in SITE_COLUMNS] +
         [("Basement", x, z) for z in (-7.2, 6.2) for x in SITE_COLUMNS[:3]])
SITE_POINTS = 7          # one in the middle, six around it
SITE_RADIUS = 0.28
LOCKED_ROOMS = {"Study", "SpareRoom", "Workshop"}   # behind "doorLocked" doors: their points are "locked"

# Patrol and respawn points per enemy: (room, local x, local z). Each starts at its first, across
# the house from the player's start; no point lies in the start room or within ENEMY_CLEAR of the
# start on its level (check.py refuses that). Each chaser keeps to its own wing, so no patrol
# leg runs through the hall the player starts in, nor across the landing's north end, which the
# hall sees up the stairwell: an idle player is left alone for the first minute (the calm start,
# tests/e2e/enemies/CalmStartTest.cpp): Mom has the east wing of the ground floor, Baby the
# upper floor's rooms west of the landing and those south of the guest room (her way across
# is the landing's south end), Vorna the basement and the kitchen its stairs
# come up into. Every shortest way
# between two points of one enemy keeps out of the hall; the hall is theirs only in a chase.
ENEMY_CLEAR = 6.0          # metres from the player's start, on the start's level
ENEMY_START_CLEAR = 12.0   # metres from the player's start to each enemy's first point and Vorna's
                           # respawn points (she starts at one of them)
PATROL = {
    "Mom": [("Conservatory", 3.0, 3.0), ("Laundry", 3.0, 2.0), ("Parlour", 4.0, 4.0), ("GuestBedroom", 2.0, 2.0),
            ("Conservatory", 5.0, 1.5), ("GuestBedroom", 4.5, 4.0), ("Parlour", 4.5, 1.5)],
    "Baby": [("BackLanding", 1.5, 2.0), ("SewingRoom", 2.0, 1.5), ("Nursery", 5.0, 3.5), ("Linen", 3.0, 2.0),
             ("ChildRoom", 2.0, 1.5), ("UpperBath", 3.0, 0.9), ("ChildRoom", 4.5, 3.5), ("BackLanding", 1.0, 1.0)],
    "Vorna": [("Cellar", 2.0, 3.0), ("Cellar", 10.0, 2.0), ("Kitchen", 3.0, 1.5), ("Boiler", 4.5, 3.5),
              ("Storage", 6.0, 2.5), ("ColdRoom", 2.0, 4.0), ("Kitchen", 5.5, 4.0), ("Cellar", 12.5, 4.0)],
}
RESPAWN = {
    "Mom": [("GuestBedroom", 1.5, 1.0), ("Conservatory", 5.5, 4.0), ("Parlour", 5.0, 5.0)],
    "Baby": [("Nursery", 5.0, 1.0), ("BackLanding", 5.0, 1.2), ("SewingRoom", 4.5, 3.5)],
    "Vorna": [("Cellar", 9.0, 3.0), ("Boiler", 1.5, 3.5), ("Cellar", 3.0, 4.5)],
}
# Power points (tag "electric"): (room, wall side "n"/"s"/"e"/"w", position along that wall, local).
POWER_POINTS = [("Laundry", "w", 2.5), ("Kitchen", "s", 9.5), ("Workshop", "s", 6.0), ("ChildRoom", "s", 1.0),
                ("Boiler", "e", 1.5), ("Office", "e", 3.6)]
# Bear-trap spots: (room, local x, local z).
TRAP_SPOTS = [("Hall", 0.8, 5.0), ("Landing", 0.8, 11.0), ("Cellar", 6.0, 2.0), ("Dining", 4.5, 2.5),
              ("BackLanding", 4.0, 1.0), ("Kitchen", 6.0, 1.5), ("Storage", 5.5, 2.5), ("Playroom", 1.5, 1.5)]
# Tables the tools and the map lie on: kind -> (room, table object name).
TABLES = {"Map": ("Living", "MapTable"), "Crowbar": ("ColdRoom", "CrowbarTable"),
          "MasterKey": ("Study", "MasterKeyTable"), "ElectricGun": ("Workshop", "ElectricGunTable")}
# The exit: two planks fit across its inner face (items.py puts them there).
EXIT_PLANKS = [(0, 0.9), (0, 1.5)]   # local x, height on the exit door's inner face
# The low drone of each level: two looping sources per level, heard within a few rooms.
DRONES = {"Basement": ("sounds/house/drone-basement.wav", [(-10.0, 0.0), (-3.0, 4.0)]),
          "Ground": ("sounds/house/drone-ground.wav", [(-7.0, 0.0), (7.0, 0.0)]),
          "Upper": ("sounds/house/drone-upper.wav", [(-7.0, 0.0), (7.0, 0.0)])}
# Hiding places a crouched player fits under: (room, furniture name).
HIDING_PLACES = [("Nursery", "LoftBed"), ("ChildRoom", "BunkBed"), ("GuestBedroom", "HighBed"), ("Linen", "Cupboard")]
