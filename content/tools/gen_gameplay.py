#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the fifteen pick-up levels, the bus, its cameras and the HUD.

Run from anywhere: python3 content/tools/gen_gameplay.py

Every level sits under its own root, 1000 m east of the previous one, on one shared ground. A level is
a road north from its start point; levels with a drop-off turn east at the end of it. The pick-up bay
lies in the northbound lane, the drop-off bay in the eastbound lane, each with a heading arrow that
points along its road and a pavement on the kerb side where passengers wait or get off.
"""

import autoroute
import scenebuild
from scenebuild import shape, ui, box as box_collider  # noqa: F401  (re-exported to gen_freemode)

MANAGER = "/GameManager"
BUS = "/Bus"
CANVAS = "/Canvas"

LEVEL_SPACING = 1000.0
ROAD_WIDTH = 10.0
NORTH_LENGTH = 420.0          # the north road runs from z = -10 to z = 410
EAST_Z = 405.0                # centre line of the east road
EAST_LENGTH = 330.0           # from x = -5 to x = 325
LANE = 2.5                    # right-hand lane offset from a road's centre line
PICK_Z = 200.0                # the pick-up bay along the north road
BEACON = [2.4, 6, 2.4]        # a bay's marker: it stands over the coach's roof seen from the chase camera
DROP_X = 180.0                # the drop-off bay along the east road

# ---- the level catalogue --------------------------------------------------------------------
# waiting: passengers at the pick-up bay (0: the level has none)
# drop: the level has a drop-off bay; pick_and_drop: it is shown once the pick-up is done
# items: (tag, count) placed along the route
LEVELS = [
    dict(waiting=3, drop=False, objective="Pick up the passengers waiting at the bus stop.",
         items=[("Coin", 6)], pos_glide=True),
    dict(waiting=0, drop=True, objective="Two passengers are aboard. Take them to their stop.",
         items=[("Gift", 5)]),
    dict(waiting=3, drop=True, objective="Pick up the passengers and drop them at their stop.",
         items=[("Coin", 4), ("GreenDiamond", 2), ("BlueDiamond", 2)]),
    dict(waiting=4, drop=True, objective="Mind the fuel gauge: fill up at the pumps on the way.",
         items=[("Fuel", 2)]),
    dict(waiting=5, drop=True, objective="Collect the diamonds and stars, then serve both stops.",
         items=[("PurpleDiamond", 2), ("Star", 3), ("BlueDiamond", 2)]),
    dict(waiting=2, drop=True, objective="Road works ahead: steer around the barriers.",
         items=[("Hurdle", 5)]),
    dict(waiting=4, drop=True, objective="Grab the magic props along the road.",
         items=[("Prop", 6)]),
    dict(waiting=3, drop=True, objective="Keep out of the lake and away from the barriers.",
         items=[("Hurdle", 4), ("Failed", 1)]),
    dict(waiting=5, drop=True, objective="Score at least 70 before the last passenger gets off.",
         items=[("Coin", 6), ("Gift", 3), ("Star", 2)]),
    dict(waiting=2, drop=True, objective="A quiet shift: collect what you find on the way.",
         items=[("Coin", 4), ("GreenDiamond", 2), ("PurpleDiamond", 2)]),
    dict(waiting=4, drop=True, objective="Beat the clock. Clocks on the road give you 10 more seconds.",
         items=[("Time", 3), ("Coin", 4)]),
    dict(waiting=3, drop=True, objective="The bus takes damage now: drive carefully.",
         items=[("Hurdle", 5)]),
    dict(waiting=2, drop=True, objective="Watch the health bar. First-aid kits repair the bus.",
         items=[("Hurdle", 5), ("Health", 2)]),
    dict(waiting=3, drop=False, objective="A bomb is ticking on board! Pick up the passengers in time.",
         items=[("Coin", 4), ("Bomb", 2)]),
    dict(waiting=4, drop=True, objective="Everything at once: hurdles, bombs and first-aid kits.",
         items=[("Coin", 4), ("Hurdle", 4), ("Bomb", 2), ("Health", 2), ("Failed", 1)]),
]

# Alighting passenger groups of the level manager, and how many templates each needs.
GROUPS = {"CharacterLevel2": 4, "CharacterLevel3": 3, "CharacterLevel4": 4,
          "CharacterLevel5": 5, "CharacterLevel7": 4, "CharacterLevel9": 5}
OUTER_PATHS = 5

PASSENGER_COLORS = ["#e57373", "#64b5f6", "#81c784", "#ffb74d", "#ba68c8", "#4db6ac", "#f06292"]

ITEM_LOOKS = {
    "Coin": ("cylinder", [1.2, 0.2, 1.2], "#ffd600"),
    "Gift": ("box", [1.2, 1.2, 1.2], "#e91e63"),
    "GreenDiamond": ("sphere", [1.0, 1.4, 1.0], "#00e676"),
    "BlueDiamond": ("sphere", [1.0, 1.4, 1.0], "#40c4ff"),
    "PurpleDiamond": ("sphere", [1.0, 1.4, 1.0], "#d500f9"),
    "Star": ("sphere", [1.2, 1.2, 1.2], "#ffea00"),
    "Prop": ("cylinder", [0.8, 1.6, 0.8], "#7c4dff"),
    "Fuel": ("box", [2.0, 3.0, 2.0], "#ff6d00"),
    "Health": ("box", [1.2, 1.2, 1.2], "#f5f5f5"),
    "Time": ("cylinder", [1.4, 1.4, 0.3], "#18ffff"),
    "Bomb": ("sphere", [1.4, 1.4, 1.4], "#212121"),
}


# ---- small builders ----------------------------------------------------------------------------
def obj(name, pos=None, **kw):
    # Level coordinates come out of float arithmetic; millimetres are plenty.
    return scenebuild.obj(name, pos=None if pos is None else [round(v, 3) for v in pos], **kw)


def label(name, rect, value, size=26, color="#ffffff", active=True):
    return scenebuild.label(name, rect, value, size, color, active)


def call(operation, arg=None, script="GamePlayScript", target=MANAGER):
    return scenebuild.call(operation, arg, target, script)


def button(name, rect, caption, click=None, down=None, up=None, color="#37474fdd", size=24):
    """click, down and up are one binding each."""
    return scenebuild.button(name, rect, caption, *([b] if b else () for b in (click, down, up)),
                             color=color, size=size)


def image(name, rect, color, fill=1.0, active=True, sprite=None):
    img = {"type": "Image", "color": color, "fillAmount": fill}
    if sprite:
        img["sprite"] = sprite
    return obj(name, active=active, looks=ui(rect, color), components=[img])


def particle(name, pos=(0, 0, 0), color="#ffffff", size=1.5):
    return obj(name, pos=list(pos), active=False, looks=shape("sphere", [size, size, size], color),
               components=[{"type": "ParticleSystem", "playOnAwake": True}])


# ---- one level -----------------------------------------------------------------------------------
def level_root(index, plan):
    n = index + 1
    root = f"/Level{n}"
    has_pick = plan["waiting"] > 0
    has_drop = plan["drop"]
    pick_and_drop = has_pick and has_drop
    children = []

    children.append(obj("StartPoint", pos=[LANE, 0, 0], rot=[0, 0, 0]))
    finish = [DROP_X, 0, EAST_Z - LANE] if has_drop else [LANE, 0, PICK_Z]
    children.append(obj("FinishPoint", pos=finish))

    # Roads: solid and flush with the ground, so the bus drives across the joins.
    roads = [obj("RoadNorth", pos=[0, -0.045, NORTH_LENGTH / 2 - 10],
                 looks=shape("box", [ROAD_WIDTH, 0.1, NORTH_LENGTH], "#3c3f41"),
                 components=[box_collider([ROAD_WIDTH, 0.1, NORTH_LENGTH])])]
    for k in range(12):
        roads.append(obj(f"LineNorth{k + 1}", pos=[0, 0.01, 10 + 32 * k],
                         looks=shape("box", [0.2, 0.02, 12], "#fafafa")))
    if has_drop:
        roads.append(obj("RoadEast", pos=[EAST_LENGTH / 2 - 5, -0.045, EAST_Z],
                         looks=shape("box", [EAST_LENGTH, 0.1, ROAD_WIDTH], "#3c3f41"),
                         components=[box_collider([EAST_LENGTH, 0.1, ROAD_WIDTH])]))
        for k in range(9):
            roads.append(obj(f"LineEast{k + 1}", pos=[20 + 34 * k, 0.01, EAST_Z],
                             looks=shape("box", [12, 0.02, 0.2], "#fafafa")))
    # Past the end of the route the road stops at a barrier wall.
    end = [0, 1.5, NORTH_LENGTH - 15] if not has_drop else [EAST_LENGTH - 6, 1.5, EAST_Z]
    end_size = [ROAD_WIDTH, 3, 1] if not has_drop else [1, 3, ROAD_WIDTH]
    roads.append(obj("RoadEnd", pos=end, looks=shape("box", end_size, "#b71c1c"),
                     components=[box_collider(end_size)]))
    children.append(obj("Roads", children=roads))

    # Every bay of a level names the same markers: whichever bay was set up last lends them out.
    pick_marks = (f"{root}/PickStop/pickpoint1", f"{root}/PickStop/PickPointPlane1") if has_pick else (None, None)
    drop_marks = (f"{root}/DropStop/pickpoint2", f"{root}/DropStop/PickPointPlane2") if has_drop else (None, None)

    def bay(name, centre, size, heading, kind, passengers, drop_point):
        marker = "pickpoint1" if kind == "pick" else "pickpoint2"
        plane = "PickPointPlane1" if kind == "pick" else "PickPointPlane2"
        colour = "#2e7d32" if kind == "pick" else "#1565c0"
        path = f"{root}/{name}"
        record = {"type": "charcterAssignation",
                  "Charcters": passengers,
                  "Target": f"{path}/Target",
                  "DropParkingPoint": drop_point,
                  "pickpoint1": pick_marks[0], "PickPointPlane1": pick_marks[1],
                  "pickpoint2": drop_marks[0], "PickPointPlane2": drop_marks[1],
                  "isPickPoint": kind == "pick",
                  "isDropPoint": kind == "drop",
                  "ParkingNo": 1 if kind == "pick" else 2}
        return obj(name, pos=centre, tag="parking", active=(kind == "pick" or not pick_and_drop),
                   components=[box_collider(size, trigger=True),
                               {"type": "MinimapMarker", "color": colour, "size": 2}, record],
                   children=[obj("Target", pos=[0, -1.45, 0], rot=[0, heading, 0],
                                 looks=shape("box", [0.8, 0.05, 4], "#ffffff")),
                             obj(plane, pos=[0, -1.48, 0],
                                 looks=shape("plane", [size[0], 0.02, size[2]], colour + "aa")),
                             obj(marker, pos=[0, 5, 0], looks=shape("cylinder", BEACON, colour + "cc"))])

    # Pavements beside the bays: passengers wait and get off there.
    children.append(obj("PavementNorth", pos=[7.5, 0.1, PICK_Z],
                        looks=shape("box", [5, 0.2, 40], "#9e9e9e")))
    if has_drop:
        children.append(obj("PavementEast", pos=[DROP_X, 0.1, EAST_Z - 7.5],
                            looks=shape("box", [40, 0.2, 5], "#9e9e9e")))

    drop_path = f"{root}/DropStop" if pick_and_drop else None
    if has_pick:
        waiting = []
        people = []
        for k in range(plan["waiting"]):
            p = f"{root}/Passengers/Passenger{k + 1}"
            waiting.append(p)
            people.append(obj(f"Passenger{k + 1}", pos=[8.5, 0.2, PICK_Z - 3 + 2 * k], rot=[0, 270, 0],
                              looks=shape("capsule", [0.6, 1.8, 0.6], PASSENGER_COLORS[(k + index) % 7]),
                              components=[{"type": "PathFollower", "speed": 1.6, "endOperation": "SetParentObj"},
                                          {"type": "charcterMovement"}]))
        children.append(obj("Passengers", children=people))
        children.append(bay("PickStop", [LANE, 1.5, PICK_Z], [4.5, 3, 16], 0, "pick", waiting, drop_path))
    if has_drop:
        children.append(bay("DropStop", [DROP_X, 1.5, EAST_Z - LANE], [16, 3, 4.5], 90, "drop", [], None))

    # The route, as points the bus passes in order, for placing what it meets on the way.
    route = [(LANE, 30 + 14 * k) for k in range(12)]                      # up to the pick-up bay
    route += [(LANE, PICK_Z + 25 + 12 * k) for k in range(12)]             # on to the junction
    if has_drop:
        route += [(18 + 12 * k, EAST_Z - LANE) for k in range(12)]         # east to the drop-off bay
    items = []
    slot = 0
    counts = {}
    for tag, count in plan["items"]:
        for _ in range(count):
            counts[tag] = counts.get(tag, 0) + 1
            name = f"{tag}{counts[tag]}"
            if tag == "Failed":
                # A lake beside the north road: leaving the road there ends the level.
                items.append(obj("Lake", pos=[-14, 0.5, 120], tag="Failed",
                                 looks=shape("box", [16, 1, 60], "#0277bd"),
                                 components=[box_collider([16, 2, 60], trigger=True)]))
                continue
            x, z = route[(slot * 5 + 2) % len(route)]
            slot += 1
            if tag == "Fuel" and has_drop and counts[tag] == count:
                # The last pump stands on the way to the drop-off: filled before the pick-up, the tank
                # of a driver on the keys ran dry while the passengers got off.
                x, z = route[-10]
            if tag in ("Hurdle", "Bomb") and has_pick and PICK_Z - 45 < z < PICK_Z + 15:
                # Keep the way into the pick-up bay clear: a bus swerving back cannot square up in time.
                x, z = route[(slot * 5 + 2) % len(route)]
                slot += 1
            if tag == "Hurdle":
                # Barriers sit in the driving lane; the bus swerves into the other lane to pass.
                items.append(obj(name, pos=[x, 0.6, z], tag="Hurdle", looks=shape("box", [2.4, 1.2, 0.6], "#ff9800"),
                                 components=[box_collider([2.4, 1.2, 0.6])]))
                continue
            kind, size, colour = ITEM_LOOKS[tag]
            items.append(obj(name, pos=[x, 1.2, z], tag=tag, looks=shape(kind, size, colour),
                             components=[box_collider([2.5, 2.5, 2.5], trigger=True)]))
    if plan.get("pos_glide"):
        items.append(obj("CameraGlide", pos=[LANE, 1.5, PICK_Z - 40], tag="Pos",
                         components=[box_collider([4.5, 3, 2], trigger=True)]))
    children.append(obj("Pickups", children=items))
    hazards = [(i["position"][0], i["position"][2]) for i in items if i.get("tag") in ("Hurdle", "Bomb")]
    children.append(autoroute.pickup(index, root, globals(), has_pick, has_drop, hazards))

    record = {"levelno": str(n), "PlayerStartPoint": f"{root}/StartPoint",
              "PlayerFinishPoint": f"{root}/FinishPoint", "Time": 120.0, "isPickAndDropMission": pick_and_drop}
    return scenebuild.with_play_area(root, obj(f"Level{n}", pos=[LEVEL_SPACING * index, 0, 0], active=False,
                                               children=children)), record


# ---- the bus -----------------------------------------------------------------------------------------
def bus():
    effects = [particle("CoinParticle", (0, 4, 0), "#ffd600"),
               particle("GiftParticle", (0, 4, 0), "#e91e63"),
               particle("GreenDiamondParticle", (0, 4, 0), "#00e676"),
               particle("SkyBlueDiamondParticle", (0, 4, 0), "#40c4ff"),
               particle("PurpleDiamondParticle", (0, 4, 0), "#d500f9"),
               particle("StarParticle", (0, 4, 0), "#ffea00"),
               particle("WellDone", (0, 4, 0), "#76ff03", 3),
               particle("BlastParticles", (0, 1, 0), "#ff3d00", 6),
               particle("BombBlastParticle", (0, 2, 0), "#ff6e40", 8),
               particle("Spell1", (0, 3.5, 0), "#b388ff", 2.5),
               particle("Spell2", (0, 3.5, 0), "#84ffff", 2.5),
               particle("Spell3", (0, 3.5, 0), "#ccff90", 2.5)]
    outer = []
    for k in range(OUTER_PATHS):
        outer.append(obj(f"OuterPath{k + 1}", components=[{"type": "PathContainer"}],
                         children=[obj("Door", pos=[1.9, 0, 3]),
                                   obj("Kerb", pos=[5.8, 0.2, 3 - 2.2 * k])]))
    e = BUS + "/Effects/"
    points = {
        "type": "GetPoints",
        "CollectSound": "collect", "BlastSound": "blast", "BusDoorSound": "bus_door",
        "checkpointSound": "checkpoint",
        "BusDoor": BUS + "/Door",
        "parkingImage": CANVAS + "/ParkingImage",
        "CoinImg": CANVAS + "/CoinImg", "FadeImg": CANVAS + "/FadeImg",
        "HealthImg": CANVAS + "/HealthBar/HealthFill", "fuelRefillImg": CANVAS + "/FuelBar/FuelFill",
        "OutofFuel": CANVAS + "/OutofFuel", "TankIsFull": CANVAS + "/TankIsFull",
        "wellDonePartice": e + "WellDone",
        "CoinParticle": e + "CoinParticle", "GiftParticle": e + "GiftParticle",
        "GreenDiamondParticle": e + "GreenDiamondParticle", "SkyBlueDiamondParticle": e + "SkyBlueDiamondParticle",
        "PurpleDiamondParticle": e + "PurpleDiamondParticle", "StarParticle": e + "StarParticle",
        "BlastParticles": e + "BlastParticles", "BombBlastParticle": e + "BombBlastParticle",
        "SpellParticle": [e + "Spell1", e + "Spell2", e + "Spell3"],
        "WrongPark": CANVAS + "/WrongPark",
        "paths": [BUS + "/BoardPath"],
        "OuterPath": [f"{BUS}/OuterPath{k + 1}" for k in range(OUTER_PATHS)],
        "characterPoint": BUS + "/CharacterPoint",
        "isBusInFreeMode": False,
    }
    return obj("Bus", tag="PlayerCar", pos=[LANE, 0, 0],
               components=[{"type": "Rigidbody", "mass": 6000, "drag": 0.05, "angularDrag": 0.5, "isKinematic": True},
                           box_collider([2.6, 3.2, 12], center=[0, 1.7, 0]),
                           {"type": "VehicleController", "maxspeed": 70, "maxEngineTorque": 10000,
                            "brakeTorque": 16000, "wheelbase": 6.5, "steerAngle": 35},
                           {"type": "AudioSource"},
                           points,
                           {"type": "Get_Postion", "Rcc_Cam": "/RCCCamera/Pivot/Camera",
                            "Pos": BUS + "/CameraPoses/BayView", "Re_Pos": BUS + "/CameraPoses/ChaseView"},
                           {"type": "ParkingScript", "enabled": False, "door": BUS + "/Door",
                            "parkingImage": CANVAS + "/ParkingImage"}],
               children=[
                   # Child 0: the view at a stop; child 1: the coin effect the camera target shows.
                   obj("StopView", pos=[9, 4, 10], rot=[12, 215, 0], active=False,
                       components=[{"type": "Camera", "fieldOfView": 55}]),
                   particle("CoinEffect", (0, 5, 0), "#ffd600", 2),
                   obj("Body", pos=[0, 1.8, 0], looks=shape("box", [2.6, 3.0, 12], "#fbc02d")),
                   obj("Windows", pos=[0, 2.5, 0.3], looks=shape("box", [2.65, 1.0, 10.5], "#263238")),
                   obj("Door", pos=[1.31, 1.5, 3], looks=shape("box", [0.05, 2.4, 1.2], "#5d4037"),
                       components=[{"type": "Animator"}]),
                   obj("Horn", components=[{"type": "AudioSource"}]),
                   obj("CharacterPoint", pos=[0.6, 0, 3]),
                   obj("BoardPath", components=[{"type": "PathContainer"}],
                       children=[obj("Door", pos=[1.9, 0, 3]), obj("Aisle", pos=[0.6, 0, 3])]),
                   *outer,
                   obj("Effects", children=effects),
                   obj("CameraPoses", children=[obj("BayView", pos=[14, 9, 6], rot=[25, 250, 0]),
                                                obj("ChaseView", pos=[0, 3.8, -11.6], rot=[10, 0, 0])]),
               ])


# ---- cameras -------------------------------------------------------------------------------------------
def cameras():
    rcc = obj("RCCCamera", pos=[LANE, 3.8, -11.6],
              components=[{"type": "ChaseCamera", "playerCar": BUS, "TPSDistance": 11.6, "TPSHeight": 3.8,
                           "TPSAutoReverse": True, "useOrbitInTPSCameraMode": True}],
              children=[obj("Pivot", children=[
                  obj("Camera", tag="MainCamera",
                      components=[{"type": "Camera", "enabled": False, "fieldOfView": 60, "farClipPlane": 1500},
                                  {"type": "CameraShake", "enabled": False, "shakeDuration": 1.2,
                                   "shakeAmount": 0.7, "decreaseFactor": 1.0}])])])
    intro = obj("StartAnimCam", pos=[LANE + 20, 30, -45], rot=[28, -20, 0],
                components=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 1500}])
    parking = obj("ParkingCam", pos=[LANE + 12, 18, PICK_Z - 10], rot=[50, -45, 0], active=False,
                  components=[{"type": "Camera", "fieldOfView": 50}])
    return [rcc, intro, parking]


# ---- HUD pieces the free-mode canvas shares ------------------------------------------------------------
def gauges():
    """The fuel and health bars the bus script refers to."""
    def gauge(name, y, caption, size, colour, fill):
        return obj(f"{name}Bar", active=False, looks=ui([20, y, 260, 40], "#000000dd"), children=[
            label(f"{name}Label", [25, y + 2, 80, 36], caption, size, colour),
            image(f"{name}Fill", [105, y + 8, 165, 24], fill),
        ])
    return [gauge("Fuel", 90, "FUEL", 22, "#ffab40", "#ff9100"),
            gauge("Health", 140, "HEALTH", 20, "#ef9a9a", "#e53935")]


def engine_panel(call, active):
    return obj("StartEnginePanel", active=active, looks=ui([440, 250, 400, 260], "#102027ee"), children=[
        obj("Icons", children=[image("EngineOff", [590, 280, 100, 100], "#9e9e9e", sprite="engine"),
                               image("EngineOn", [590, 280, 100, 100], "#76ff03", active=False, sprite="engine")]),
        button("StartEngineBtn", [500, 410, 280, 70], "START ENGINE", click=call("StartEngineClick"),
               color="#2e7d32ee", size=28),
    ])


def pause_dialog(call):
    return obj("pauseDialog", active=False, looks=ui([390, 160, 500, 400], "#102027ee"), children=[
        label("Title", [390, 180, 500, 60], "PAUSED", 40),
        button("ResumeButton", [490, 270, 300, 70], "RESUME", click=call("Resume"), color="#2e7d32ee"),
        button("RestartButton", [490, 360, 300, 70], "RESTART", click=call("Restart"), color="#ef6c00ee"),
        button("HomeButton", [490, 450, 300, 70], "HOME", click=call("Home"), color="#1565c0ee"),
    ])


def loading_panel():
    return obj("LoadingPanel", active=False, looks=ui([0, 0, 1280, 720], "#000000f0"), children=[
        label("LoadingTitle", [340, 280, 600, 60], "LOADING...", 40),
        obj("LoadingSlider", looks=ui([340, 360, 600, 30], "#ffd54f"),
            components=[{"type": "Slider", "interactable": False}]),
        label("LoadingTxt", [340, 400, 600, 50], "0%", 30),
    ])


def notices():
    """Parking progress, wrong-way, fuel and coin notices, and the fade; all hidden until wanted."""
    return [
        image("ParkingImage", [590, 300, 100, 100], "#76ff03", fill=0.0, active=False, sprite="progress_ring"),
        label("WrongPark", [340, 200, 600, 60], "WRONG WAY: FACE THE ARROW IN THE BAY", 28, "#ff5252", active=False),
        label("OutofFuel", [20, 190, 300, 40], "LOW FUEL!", 26, "#ff5252", active=False),
        label("TankIsFull", [20, 190, 300, 40], "TANK IS FULL", 26, "#76ff03", active=False),
        # Beside the score, clear of the coach's roof in the chase view.
        image("CoinImg", [790, 12, 60, 60], "#ffd600", active=False, sprite="coin"),
        image("FadeImg", [0, 0, 1280, 720], "#000000cc", active=False),
    ]


# ---- HUD and panels --------------------------------------------------------------------------------------
def hud():
    controls = obj("AllControlls", active=False, children=[
        button("PauseButton", [1180, 20, 80, 80], "II", click=call("PauseClick")),
        button("CameraButton", [1080, 20, 80, 80], "CAM", click=call("switchCameraFunction")),
        button("InfoButton", [980, 20, 80, 80], "?", click=call("ObjectiveInfo")),
        button("HornButton", [1040, 470, 110, 110], "HORN", down=call("OnPointerDown"), up=call("OnPointerUp")),
        button("HandBrakeButton", [1160, 470, 100, 110], "P", down=call("HandBreakDown"), up=call("HandBreakUp"),
               color="#c62828dd"),
        button("AccelerateButton", [1160, 600, 100, 100], "GO", color="#2e7d32dd"),
        button("BrakeButton", [1040, 600, 110, 100], "BRAKE", color="#6d4c41dd"),
        button("SteerLeftButton", [30, 600, 110, 100], "<"),
        button("SteerRightButton", [160, 600, 110, 100], ">"),
        button("WheelControl", [30, 20, 100, 50], "WHEEL", click=call("SWitchCtrl", 0), size=18),
        button("ButtonsControl", [140, 20, 100, 50], "BUTTONS", click=call("SWitchCtrl", 1), size=18),
        button("TiltControl", [250, 20, 100, 50], "TILT", click=call("SWitchCtrl", 2), size=18),
    ])
    score_bar = obj("ScoreBar", active=False, looks=ui([500, 10, 280, 60], "#000000aa"), children=[
        label("ScoreLabel", [510, 15, 120, 50], "SCORE", 24, "#ffd54f"),
        label("ScoreTxt", [630, 15, 70, 50], "0", 30),
        image("GiftIcon", [700, 22, 36, 36], "#e91e63", sprite="gift"),
        label("GiftCountTxt", [740, 15, 40, 50], "0", 26),
    ])
    time_bar = obj("Timebar", active=False, looks=ui([500, 80, 280, 50], "#000000aa"), children=[
        label("TimeLabel", [510, 85, 120, 40], "TIME", 24, "#80deea"),
        label("timeRemaning", [630, 85, 140, 40], "0Sec", 28),
    ])
    objectives = []
    for k, plan in enumerate(LEVELS):
        objectives.append(obj(f"Objective{k + 1}", active=False, looks=ui([340, 180, 600, 360], "#102027ee"),
                              children=[label("Title", [340, 200, 600, 60], f"LEVEL {k + 1}", 40, "#ffd54f"),
                                        label("Text", [380, 280, 520, 140], plan["objective"], 26),
                                        button("OkButton", [540, 440, 200, 70], "OK", click=call("ObjectiveOkClick"),
                                               color="#2e7d32ee", size=30)]))
    failed = scenebuild.modal("youlos", [390, 220, 500, 240], "#b71c1cee", [
        label("Title", [390, 290, 500, 80], "LEVEL FAILED", 48)])
    complete = scenebuild.modal("congrats", [390, 220, 500, 240], "#1b5e20ee", [
        label("Title", [390, 290, 500, 80], "LEVEL COMPLETE", 48)])
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        controls, score_bar, time_bar, *gauges(),
        *notices(),
        engine_panel(call, False), *objectives, pause_dialog(call), failed, complete, loading_panel(),
    ])


# ---- alighting passenger templates -------------------------------------------------------------------------
def templates():
    out = []
    groups = {}
    for group, count in GROUPS.items():
        names = []
        for k in range(count):
            name = f"{group}_{k + 1}"
            names.append("#" + name)
            out.append(obj(name, looks=shape("capsule", [0.6, 1.8, 0.6], PASSENGER_COLORS[(k + len(group)) % 7]),
                           components=[{"type": "PathFollower", "speed": 1.6, "endOperation": "CheckAllPassenger"},
                                       {"type": "charcterMovement"}]))
        groups[group] = names
    return out, groups


def main():
    roots, records = [], []
    for k, plan in enumerate(LEVELS):
        root, record = level_root(k, plan)
        roots.append(root)
        records.append(record)
    tmpl, groups = templates()

    manager = {
        "type": "GamePlayScript",
        "Vehicles": [BUS],
        "Level": records,
        "ObjectiveDialogs": [f"{CANVAS}/Objective{k + 1}" for k in range(len(LEVELS))],
        "AllControlls": CANVAS + "/AllControlls",
        "youlos": CANVAS + "/youlos",
        "congrats": CANVAS + "/congrats",
        "pauseDialog": CANVAS + "/pauseDialog",
        "StartAnimCam": "/StartAnimCam",
        "RCCCamera": "/RCCCamera",
        "ParkingCam": "/ParkingCam",
        "StartEnginePanel": CANVAS + "/StartEnginePanel",
        "StartEngineBtn": CANVAS + "/StartEnginePanel/StartEngineBtn",
        "StartEngineSound": "engine_start",
        "HornSound": BUS + "/Horn",
        "BusHorn": ["horn_1", "horn_2", "horn_3"],
        "LoadingPanel": CANVAS + "/LoadingPanel",
        "LoadingSlider": CANVAS + "/LoadingPanel/LoadingSlider",
        "LoadingTxt": CANVAS + "/LoadingPanel/LoadingTxt",
        "TotalTime": 120.0,
        "BombBlastTime": 90.0,
        "timeRemaning": CANVAS + "/Timebar/timeRemaning",
        "Timebar": CANVAS + "/Timebar",
        "FuelBar": CANVAS + "/FuelBar",
        "HealthBar": CANVAS + "/HealthBar",
        "ScoreBar": CANVAS + "/ScoreBar",
        "ScoreTxt": CANVAS + "/ScoreBar/ScoreTxt",
        "GiftCountTxt": CANVAS + "/ScoreBar/GiftCountTxt",
        "CameraTarget": "/RCCCamera",
        "cameraPosition": 1,
        **groups,
    }
    ground_width = LEVEL_SPACING * len(LEVELS) + 1000
    scene = {
        "scene": "GamePlay",
        "objects": [
            obj("GameManager", components=[{"type": "AudioSource"}, manager]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            obj("Ground", pos=[ground_width / 2 - 500, -0.5, 200],
                looks=shape("box", [ground_width, 1, 1400], "#558b2f"),
                components=[box_collider([ground_width, 1, 1400])]),
            *roots,
            bus(),
            *cameras(),
            hud(),
            scenebuild.guide_arrow("/GuideArrow", [BUS], markers=True),
        ],
        "templates": tmpl,
    }
    scenebuild.write_scene("GamePlay.json", scene)


if __name__ == "__main__":
    main()
