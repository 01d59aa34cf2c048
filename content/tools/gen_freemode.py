#!/usr/bin/env python3
"""Writes content/scenes/FreeMode.json and content/resources/Environment.json: the free mode.

Run from anywhere: python3 content/tools/gen_freemode.py

The free-mode world ("Environment", copied in by the manager when the scene starts) is a square ring
road driven clockwise, with pavements beside every bay, collectables in the driving lane and a lake
beside the west road that ends the run. The scene holds the manager, the bus, its camera, the HUD and
the stop templates the manager copies in one at a time: pick-up stop i with its waiting passengers,
and drop-off stop i, whose ParkingNo picks the group of passengers that get off there.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_gameplay as gp  # noqa: E402  (shared builders and the pick-up bus)
from gen_gameplay import obj, shape, box_collider, ui, label, button  # noqa: E402
import scenebuild  # noqa: E402
from scenebuild import write_json  # noqa: E402

MANAGER = "/GameManager"
SCRIPT = "FreeModeGameManager"
BUS = "/Bus"
CANVAS = "/Canvas"

HALF = 200.0        # the ring's centre lines run at x = +-200 and z = +-200
ROAD_WIDTH = 10.0
LANE = 2.5          # right-hand lane offset from a road's centre line
KERB = 6.0          # from a bay's centre to where its passengers wait
START = (-HALF + LANE, 0.0, -150.0)

# The four sides, driven clockwise: heading (degrees about the vertical) and the lane's fixed coordinate.
SIDES = {
    "west": dict(heading=0, axis="z", fixed=("x", -HALF + LANE)),
    "north": dict(heading=90, axis="x", fixed=("z", HALF - LANE)),
    "east": dict(heading=180, axis="z", fixed=("x", HALF - LANE)),
    "south": dict(heading=270, axis="x", fixed=("z", -HALF + LANE)),
}

# Stop pairs: pick-up stop i (side, place along it, passengers waiting) and its drop-off stop i.
STOPS = [
    dict(pick=("west", -50.0), waiting=3, drop=("north", 50.0)),
    dict(pick=("east", 100.0), waiting=4, drop=("south", 0.0)),
    dict(pick=("north", -100.0), waiting=2, drop=("east", -100.0)),
]

# Collectables in the driving lane: (tag, side, place along it).
ITEMS = [("Coin", "west", -120), ("Coin", "west", -100), ("Coin", "west", 20), ("Coin", "north", -150),
         ("Gift", "north", 0), ("Coin", "north", 120), ("Star", "east", 150), ("Coin", "east", 30),
         ("GreenDiamond", "east", -40), ("Coin", "south", 120), ("Prop", "south", 60), ("Coin", "south", -80),
         ("Time", "south", -150)]


def lane_point(side, along, offset=0.0):
    """World (x, z) of a point `along` a side's lane, moved `offset` metres to the kerb (right) side."""
    s = SIDES[side]
    h = math.radians(s["heading"])
    right = (math.cos(h), -math.sin(h))
    x, z = (s["fixed"][1], along) if s["axis"] == "z" else (along, s["fixed"][1])
    return x + right[0] * offset, z + right[1] * offset


def local_offset(heading, across, along):
    """A bay's local (x, z) for a point `across` to its kerb side and `along` its road."""
    h = math.radians(heading)
    right = (math.cos(h), -math.sin(h))
    forward = (math.sin(h), math.cos(h))
    return right[0] * across + forward[0] * along, right[1] * across + forward[1] * along


# ---- the free-mode world ------------------------------------------------------------------------------
def environment():
    span = 2 * HALF + ROAD_WIDTH
    roads = [
        obj("RoadWest", pos=[-HALF, -0.045, 0], looks=shape("box", [ROAD_WIDTH, 0.1, span], "#3c3f41"),
            components=[box_collider([ROAD_WIDTH, 0.1, span])]),
        obj("RoadEast", pos=[HALF, -0.045, 0], looks=shape("box", [ROAD_WIDTH, 0.1, span], "#3c3f41"),
            components=[box_collider([ROAD_WIDTH, 0.1, span])]),
        obj("RoadNorth", pos=[0, -0.045, HALF], looks=shape("box", [span, 0.1, ROAD_WIDTH], "#3c3f41"),
            components=[box_collider([span, 0.1, ROAD_WIDTH])]),
        obj("RoadSouth", pos=[0, -0.045, -HALF], looks=shape("box", [span, 0.1, ROAD_WIDTH], "#3c3f41"),
            components=[box_collider([span, 0.1, ROAD_WIDTH])]),
    ]
    for k in range(12):
        along = -HALF + 20 + 33 * k
        roads.append(obj(f"LineWest{k + 1}", pos=[-HALF, 0.01, along], looks=shape("box", [0.2, 0.02, 12], "#fafafa")))
        roads.append(obj(f"LineEast{k + 1}", pos=[HALF, 0.01, along], looks=shape("box", [0.2, 0.02, 12], "#fafafa")))
        roads.append(obj(f"LineNorth{k + 1}", pos=[along, 0.01, HALF], looks=shape("box", [12, 0.02, 0.2], "#fafafa")))
        roads.append(obj(f"LineSouth{k + 1}", pos=[along, 0.01, -HALF], looks=shape("box", [12, 0.02, 0.2], "#fafafa")))

    pavements = []
    for n, pair in enumerate(STOPS, start=1):
        for kind, (side, along) in (("Pick", pair["pick"]), ("Drop", pair["drop"])):
            x, z = lane_point(side, along, LANE + 2.5)
            size = [5, 0.2, 40] if SIDES[side]["axis"] == "z" else [40, 0.2, 5]
            pavements.append(obj(f"Pavement{kind}{n}", pos=[x, 0.1, z], looks=shape("box", size, "#9e9e9e")))

    items = []
    counts = {}
    for tag, side, along in ITEMS:
        counts[tag] = counts.get(tag, 0) + 1
        x, z = lane_point(side, along)
        kind, size, colour = gp.ITEM_LOOKS[tag]
        items.append(obj(f"{tag}{counts[tag]}", pos=[x, 1.2, z], tag=tag, looks=shape(kind, size, colour),
                         components=[box_collider([2.5, 2.5, 2.5], trigger=True)]))
    # Leaving the west road to the left ends the run in the lake.
    items.append(obj("Lake", pos=[-HALF - 14, 0.5, 60], tag="Failed", looks=shape("box", [16, 1, 80], "#0277bd"),
                     components=[box_collider([16, 2, 80], trigger=True)]))

    ground = 2 * HALF + 400
    return obj("Environment", children=[
        obj("Ground", pos=[0, -0.5, 0], looks=shape("box", [ground, 1, ground], "#558b2f"),
            components=[box_collider([ground, 1, ground])]),
        obj("Roads", children=roads),
        obj("Pavements", children=pavements),
        obj("Pickups", children=items),
    ])


# ---- stop templates --------------------------------------------------------------------------------------
def stop(name, side, along, kind, parking_no, waiting=0):
    heading = SIDES[side]["heading"]
    x, z = lane_point(side, along)
    size = [4.5, 3, 16] if SIDES[side]["axis"] == "z" else [16, 3, 4.5]
    marker = "pickpoint1" if kind == "pick" else "pickpoint2"
    plane = "PickPointPlane1" if kind == "pick" else "PickPointPlane2"
    colour = "#2e7d32" if kind == "pick" else "#1565c0"
    here = "#" + name
    people = []
    for k in range(waiting):
        px, pz = local_offset(heading, KERB, -3 + 2 * k)
        people.append(obj(f"Passenger{k + 1}", pos=[px, -1.3, pz], rot=[0, (heading + 270) % 360, 0],
                          looks=shape("capsule", [0.6, 1.8, 0.6], gp.PASSENGER_COLORS[(k + parking_no) % 7]),
                          components=[{"type": "PathFollower", "speed": 1.6, "endOperation": "SetParentObj"},
                                      {"type": "charcterMovement"}]))
    record = {"type": "charcterAssignation",
              "Charcters": [f"{here}/Passenger{k + 1}" for k in range(waiting)],
              "Target": f"{here}/Target",
              "DropParkingPoint": None,
              "pickpoint1": f"{here}/pickpoint1" if kind == "pick" else None,
              "PickPointPlane1": f"{here}/PickPointPlane1" if kind == "pick" else None,
              "pickpoint2": f"{here}/pickpoint2" if kind == "drop" else None,
              "PickPointPlane2": f"{here}/PickPointPlane2" if kind == "drop" else None,
              "isPickPoint": kind == "pick",
              "isDropPoint": kind == "drop",
              "ParkingNo": parking_no}
    return obj(name, pos=[x, 1.5, z], tag="parking",
               components=[box_collider(size, trigger=True), {"type": "MinimapMarker", "color": colour, "size": 2},
                           record],
               children=[obj("Target", pos=[0, -1.45, 0], rot=[0, heading, 0],
                             looks=shape("box", [0.8, 0.05, 4], "#ffffff")),
                         obj(plane, pos=[0, -1.48, 0], looks=shape("plane", [size[0], 0.02, size[2]], colour + "aa")),
                         obj(marker, pos=[0, 5, 0], looks=shape("cylinder", gp.BEACON, colour + "cc")),
                         *people])


def templates():
    out, picks, drops, groups = [], [], [], []
    for n, pair in enumerate(STOPS, start=1):
        out.append(stop(f"PickUpPoint{n}", *pair["pick"], "pick", n, pair["waiting"]))
        out.append(stop(f"DropPoint{n}", *pair["drop"], "drop", n))
        picks.append(f"#PickUpPoint{n}")
        drops.append(f"#DropPoint{n}")
        names = []
        for k in range(pair["waiting"]):
            name = f"FreeModeCharacter{n}_{k + 1}"
            names.append("#" + name)
            out.append(obj(name, looks=shape("capsule", [0.6, 1.8, 0.6], gp.PASSENGER_COLORS[(k + n + 3) % 7]),
                           components=[{"type": "PathFollower", "speed": 1.6, "endOperation": "CheckAllPassenger"},
                                       {"type": "charcterMovement"}]))
        groups.append({"CharactersInDropPoint": names})
    return out, picks, drops, groups


# ---- the bus and its camera ------------------------------------------------------------------------------
def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def free_mode_bus():
    # The pick-up bus, marked as the free-mode bus: free to roll from the start, without the
    # pick-up scene's parking-camera stop, and with its own horn clip.
    b = gp.bus()
    b["position"] = list(START)
    component(b, "GetPoints")["isBusInFreeMode"] = True
    component(b, "Rigidbody")["isKinematic"] = False
    b["components"] = [c for c in b["components"] if c["type"] != "ParkingScript"]
    horn = next(c for c in b["children"] if c["name"] == "Horn")
    horn["components"] = [{"type": "AudioSource", "clip": "horn_1"}]
    return b


def camera():
    return obj("RCCCamera", pos=[START[0], 3.8, START[2] - 11.6],
               components=[{"type": "ChaseCamera", "playerCar": BUS, "TPSDistance": 11.6, "TPSHeight": 3.8,
                            "TPSAutoReverse": True, "useOrbitInTPSCameraMode": True}],
               children=[obj("Pivot", children=[
                   obj("Camera", tag="MainCamera",
                       components=[{"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500},
                                   {"type": "CameraShake", "enabled": False, "shakeDuration": 1.2,
                                    "shakeAmount": 0.7, "decreaseFactor": 1.0}])])])


# ---- HUD and panels ------------------------------------------------------------------------------------------
def call(operation):
    return gp.call(operation, script=SCRIPT, target=MANAGER)


def hud():
    controls = obj("AllControlls", active=False, children=[
        button("PauseButton", [1180, 20, 80, 80], "II", click=call("PauseClick")),
        button("HornButton", [1040, 470, 110, 110], "HORN", click=call("HornClick")),
        button("AccelerateButton", [1160, 600, 100, 100], "GO", color="#2e7d32dd"),
        button("BrakeButton", [1040, 600, 110, 100], "BRAKE", color="#6d4c41dd"),
        button("SteerLeftButton", [30, 600, 110, 100], "<"),
        button("SteerRightButton", [160, 600, 110, 100], ">"),
    ])
    score_bar = obj("ScoreBar", looks=ui([500, 10, 280, 60], "#000000aa"), children=[
        label("ScoreLabel", [510, 15, 120, 50], "SCORE", 24, "#ffd54f"),
        label("ScoreTxt", [630, 15, 140, 50], "0", 30),
    ])
    # The gauges the bus script refers to; free mode neither drains nor watches them.
    objective = obj("ObjectiveDialog", active=False, looks=ui([340, 180, 600, 360], "#102027ee"), children=[
        label("Title", [340, 200, 600, 60], "FREE MODE", 40, "#ffd54f"),
        label("Text", [380, 280, 520, 140],
              "Drive the ring road. Pick up the passengers at the green stop and take them to the blue one. "
              "Go home from the pause menu to bank your score.", 24),
        button("OkButton", [540, 440, 200, 70], "OK", click=call("ObjectiveOkClick"), color="#2e7d32ee", size=30),
    ])
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        controls, score_bar, *gp.gauges(),
        *gp.notices(),
        gp.engine_panel(call, True), objective, gp.pause_dialog(call), gp.loading_panel(),
    ])


def free_route():
    """The autoplay driver's way round the ring, clockwise in the driving lane."""
    import autoroute
    corners = [lane_point("west", HALF - LANE), lane_point("north", HALF - LANE), lane_point("east", -HALF + LANE),
               lane_point("south", -HALF + LANE)]
    stops = []
    for n, pair in enumerate(STOPS, start=1):
        for kind, (side, along) in (("PickUpPoint", pair["pick"]), ("DropPoint", pair["drop"])):
            stops.append((*lane_point(side, along), SIDES[side]["heading"], f"/{kind}{n}"))
    return autoroute.free(corners, (START[0], START[2]), stops, [BUS], CANVAS)


def bounds():
    """The ring's play area: fenced round the route, set back on the ring's lane."""
    area = scenebuild.play_area(free_route())
    area["components"][0]["message"] = "/PlayArea/SetBackMessage"
    return area


def main():
    tmpl, picks, drops, groups = templates()
    manager = {
        "type": SCRIPT,
        "Vehicles": [BUS],
        "PlayerStartPoint": "/PlayerStartPoint",
        "AllControlls": CANVAS + "/AllControlls",
        "ObjectiveDialog": CANVAS + "/ObjectiveDialog",
        "pauseDialog": CANVAS + "/pauseDialog",
        "RCCCamera": "/RCCCamera",
        "StartEnginePanel": CANVAS + "/StartEnginePanel",
        "StartEngineBtn": CANVAS + "/StartEnginePanel/StartEngineBtn",
        "StartEngineSound": "engine_start",
        "BusHorn": BUS + "/Horn",
        "LoadingPanel": CANVAS + "/LoadingPanel",
        "LoadingSlider": CANVAS + "/LoadingPanel/LoadingSlider",
        "LoadingTxt": CANVAS + "/LoadingPanel/LoadingTxt",
        "ScoreTxt": CANVAS + "/ScoreBar/ScoreTxt",
        "PickUpPoints": picks,
        "DropPoints": drops,
        "Characters": groups,
    }
    scene = {
        "scene": "FreeMode",
        "objects": [
            obj("GameManager", components=[{"type": "AudioSource"}, manager]),
            obj("PlayerStartPoint", pos=list(START), rot=[0, 0, 0]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            free_mode_bus(),
            camera(),
            hud(),
            free_route(),
            bounds(),
            scenebuild.guide_arrow("/GuideArrow", [BUS], markers=True),
        ],
        "templates": tmpl,
    }
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    write_json(os.path.join(content, "scenes", "FreeMode.json"), scene)
    write_json(os.path.join(content, "resources", "Environment.json"), {"templates": [environment()]})


if __name__ == "__main__":
    main()
