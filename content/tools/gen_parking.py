#!/usr/bin/env python3
"""Writes content/scenes/Parking.json: the parking mode, its levels and vehicles.

Each level is a walled yard on one ground plane: a start point, an intro camera,
a goal marker holding the "complet" volume, and obstacles tagged "parkingfail".
Run from anywhere: python3 content/tools/gen_parking.py
"""
from scenebuild import VEHICLES, obj, shape, box, ui, label, body, drive, result_panel
import autoroute
import scenebuild

MANAGER = "/GameManager"
CANVAS = "/Canvas"
SCRIPT = "GamePlay_Lumbrix"
LEVEL_SPACING = 300
# Per level: goal bay centre (x, z) and heading, obstacles as (kind, x, z, yaw).
LEVELS = [
    {"goal": (0, 60), "yaw": 0,
     "obstacles": [("cone", -4, 25, 0), ("cone", 4, 25, 0), ("cone", -4, 45, 0), ("cone", 4, 45, 0)]},
    {"goal": (20, 70), "yaw": 90,
     "obstacles": [("barrier", 0, 35, 0), ("cone", 12, 55, 0), ("cone", 12, 75, 0), ("car", 20, 80, 90)]},
    {"goal": (-18, 80), "yaw": 180,
     "obstacles": [("car", -10, 80, 0), ("car", -26, 80, 0), ("barrier", -5, 50, 30), ("cone", 0, 65, 0)]},
    {"goal": (15, 95), "yaw": 270,
     "obstacles": [("car", 15, 86, 90), ("car", 15, 104, 90), ("barrier", 0, 40, -20), ("barrier", 8, 62, 20),
                   ("cone", 5, 75, 0)]},
    {"goal": (-20, 100), "yaw": 0,
     "obstacles": [("car", -26, 100, 0), ("car", -14, 100, 0), ("barrier", -10, 45, 0), ("cone", 10, 60, 0)]},
    {"goal": (25, 40), "yaw": 90,
     "obstacles": [("car", 25, 32, 90), ("car", 25, 48, 90), ("barrier", 0, 70, 0), ("cone", -10, 30, 0)]},
    {"goal": (0, 105), "yaw": 0,
     "obstacles": [("barrier", -8, 40, 0), ("barrier", 8, 70, 0), ("car", -6, 105, 0), ("car", 6, 105, 0)]},
    {"goal": (-25, 55), "yaw": 270,
     "obstacles": [("car", -25, 47, 90), ("car", -25, 63, 90), ("cone", -5, 40, 0), ("cone", -5, 70, 0),
                   ("barrier", 10, 55, 90)]},
    {"goal": (18, 110), "yaw": 0,
     "obstacles": [("barrier", 0, 30, 0), ("barrier", 20, 60, 0), ("car", 12, 110, 0), ("car", 24, 110, 0),
                   ("cone", -15, 80, 0)]},
    {"goal": (-15, 60), "yaw": 0,
     "obstacles": [("car", -21, 60, 0), ("car", -9, 60, 0), ("barrier", 0, 85, 0), ("cone", 15, 40, 0)]},
    {"goal": (30, 90), "yaw": 0,
     "obstacles": [("barrier", 10, 40, 30), ("barrier", 20, 70, -30), ("car", 24, 92, 0), ("car", 36, 92, 0)]},
    {"goal": (-28, 110), "yaw": 270,
     "obstacles": [("car", -28, 102, 90), ("car", -28, 118, 90), ("barrier", -5, 50, 0), ("barrier", 5, 80, 0),
                   ("cone", -15, 95, 0)]},
    {"goal": (10, 75), "yaw": 180,
     "obstacles": [("car", 4, 75, 0), ("car", 16, 75, 0), ("barrier", -10, 30, 0), ("barrier", 10, 40, 0),
                   ("cone", 0, 100, 0)]},
    {"goal": (-10, 65), "yaw": 270,
     "obstacles": [("car", -10, 57, 90), ("car", -10, 73, 90), ("barrier", -25, 95, 0), ("cone", 10, 30, 0),
                   ("cone", 10, 100, 0)]},
    {"goal": (0, 85), "yaw": 180,
     "obstacles": [("car", -6, 85, 0), ("car", 6, 85, 0), ("barrier", 0, 40, 0), ("barrier", -20, 60, 20),
                   ("barrier", 20, 60, -20), ("cone", 0, 110, 0)]},
]
LEVELS += scenebuild.extra_levels("parking")  # `--extra-levels FILE`: levels of this form, in JSON
OBSTACLE_LOOKS = {
    "cone": ("cylinder", [0.6, 1.0, 0.6], "#ff6d00"),
    "barrier": ("box", [6, 1.2, 0.5], "#eeeeee"),
    "car": ("box", [2.0, 1.5, 4.5], "#607d8b"),
}


def call(op, arg=None):
    return scenebuild.call(op, arg, MANAGER, SCRIPT)


def button(name, rect, caption, click=None, down=None, up=None, color="#37474fdd", size=24):
    """click, down and up name a manager operation each."""
    return scenebuild.button(name, rect, caption, *([call(op)] if op else () for op in (click, down, up)),
                             color=color, size=size)


def level(index, plan):
    gx, gz = plan["goal"]
    base = LEVEL_SPACING * index
    walls = []
    for name, pos, size in (("WallWest", [-40, 1, 60], [1, 2, 130]), ("WallEast", [40, 1, 60], [1, 2, 130]),
                            ("WallNorth", [0, 1, 125], [81, 2, 1]), ("WallSouth", [0, 1, -5], [81, 2, 1])):
        walls.append(obj(name, pos=pos, tag="parkingfail", looks=shape("box", size, "#8d6e63"),
                         components=[box(size)]))
    obstacles = []
    for k, (kind, x, z, yaw) in enumerate(plan["obstacles"]):
        look = OBSTACLE_LOOKS[kind]
        obstacles.append(obj(f"{kind.capitalize()}{k + 1}", pos=[x, look[1][1] / 2, z], rot=[0, yaw, 0],
                             tag="parkingfail", looks=shape(*look), components=[box(look[1])]))
    goal = obj("LastPoint", pos=[gx, 0.05, gz], rot=[0, plan["yaw"], 0],
               looks=shape("plane", [4, 0.02, 13], "#00e67699"),
               children=[obj("Goal", pos=[0, 1.5, 0], tag="complet", components=[box([3.5, 3, 12.5], trigger=True)]),
                         obj("Arrow", pos=[0, 6, 0], looks=shape("cylinder", [1, 3, 1], "#00e676cc"))])
    # The yard's walls close it: the play area is the yard.
    return scenebuild.with_play_area(f"/Level{index + 1}", obj(f"Level{index + 1}", pos=[base, 0, 0], active=False, children=[
        obj("Start", pos=[0, 0.1, 5]),
        obj("StarCam", pos=[30, 40, -20], rot=[40, -30, 0],
            components=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 1500, "depth": 2}]),
        obj("Yard", pos=[0, 0.01, 60], looks=shape("plane", [80, 0.02, 130], "#424242")),
        goal,
        *walls,
        *obstacles,
        autoroute.parking(index, plan, OBSTACLE_LOOKS, ["/" + v[0] for v in VEHICLES]),
    ]), fence=False, clip=(-40, -5, 40, 125))


def vehicle(index, color, size):
    name = VEHICLES[index][0]
    driven = drive(size, 50)
    driven[2]["engineRunning"] = False  # started by the ENGINE button
    return obj(name, tag="PlayerCar", active=False, components=[
        *driven,
        {"type": "Player_Lumbrix", "game": MANAGER, "endcam": "/EndCam"},
    ], children=[
        body(size, color),
        obj("Interior", pos=[0.7, 2.4, size[2] / 2 - 1.2], active=False,
            components=[{"type": "Camera", "fieldOfView": 70, "depth": 3}]),
    ])


def hud():
    pedals = [
        button("Gas", [1130, 520, 110, 160], "GAS", down="RceDown", up="Rceup", color="#2e7d32dd"),
        button("Brake", [1000, 560, 110, 120], "BRAKE", down="brkDown", up="brkup", color="#c62828dd"),
    ]
    controls = obj("Ui", active=False, looks=ui([0, 0, 1280, 720]), children=pedals + [
        button("ViewButton", [1160, 20, 100, 60], "VIEW", click="Count"),
        button("ControlButton", [1040, 20, 110, 60], "CONTROL", click="SWitchCtrl_2"),
        button("PauseButton", [20, 20, 100, 60], "PAUSE", click="Pause"),
        button("HoldButton", [860, 600, 120, 80], "HOLD", click="Dragsss"),
    ])
    hearts = obj("Hearts", looks=ui([520, 20, 240, 60]), children=[
        obj(f"Heart{k + 1}", looks=ui([520 + 80 * k, 20, 60, 60], "#e53935"),
            components=[{"type": "Image", "color": "#e53935", "sprite": "heart"}]) for k in range(3)])

    fail = result_panel("FailPanel", "LEVEL FAILED", "#ff7a70", [
        button("RestartButton", [400, 470, 220, 70], "RESTART", click="Restart", color="#d08a1e"),
        button("HomeButton", [660, 470, 220, 70], "HOME", click="Home", color="#3a6fb0")])
    pause = result_panel("PausePanel", "PAUSED", "#ffffff", [
        button("ResumeButton", [360, 470, 180, 70], "RESUME", click="Resume", color="#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", click="Restart", color="#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", click="Home", color="#3a6fb0")])
    complete = result_panel("CompletePanel", "PARKED!", "#8bc34a", [
        button("NextButton", [360, 470, 180, 70], "NEXT", click="Next", color="#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", click="Restart", color="#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", click="Home", color="#3a6fb0")],
        extra=[label("TotalCoins", [340, 300, 600, 80], "0$", 52, "#ffd54f")])
    loading = obj("Loading", active=False, looks=ui([0, 0, 1280, 720], "#000000f0"),
                  children=[label("LoadingTitle", [340, 320, 600, 60], "LOADING...", 40)])
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        controls,
        hearts,
        obj("RCCCanvas", active=False, looks=ui([20, 500, 300, 200], "#00000055"), children=[
            scenebuild.picture("SteeringWheel", [95, 525, 150, 150], "#eceff1", sprite="wheel0")]),
        button("EngineButton", [560, 560, 160, 100], "ENGINE", click="StartEngineClick", color="#f57c00dd"),
        # The banners take the screen too: the level is over while they show.
        scenebuild.modal("Youloss", [290, 260, 700, 120], "#1b2733",
                         [label("Text", [290, 260, 700, 120], "YOU LOSE", 72, "#ff5c6c")]),
        scenebuild.modal("Congrates", [290, 260, 700, 120], "#1b2733",
                         [label("Text", [290, 260, 700, 120], "CONGRATULATIONS", 64, "#ffea00")]),
        fail, pause, complete, loading,
    ])


def main():
    canvas = hud()
    # The engine button, banner and celebration start hidden.
    for child in canvas["children"]:
        if child["name"] in ("EngineButton", "Youloss", "Congrates"):
            child["active"] = False
    manager = {
        "type": SCRIPT,
        "Ui": CANVAS + "/Ui", "gas": CANVAS + "/Ui/Gas", "brack": CANVAS + "/Ui/Brake",
        "Youloss": CANVAS + "/Youloss", "RccCam": "/RccCam", "RCCanbves": CANVAS + "/RCCCanvas",
        "congrates": CANVAS + "/Congrates", "loding": CANVAS + "/Loading",
        "panels": [CANVAS + "/FailPanel", CANVAS + "/PausePanel", CANVAS + "/CompletePanel"],
        "levelstwo": [f"/Level{k + 1}" for k in range(len(LEVELS))],
        "Starpos": [f"/Level{k + 1}/Start" for k in range(len(LEVELS))],
        "Players": ["/" + v[0] for v in VEHICLES],
        "starCams": [f"/Level{k + 1}/StarCam" for k in range(len(LEVELS))],
        "lastpoint": [f"/Level{k + 1}/LastPoint" for k in range(len(LEVELS))],
        "interiour": [f"/{v[0]}/Interior" for v in VEHICLES],
        "bushmeshh": [f"/{v[0]}/Body" for v in VEHICLES],
        "TotalCoins": CANVAS + "/CompletePanel/TotalCoins",
        "Heart1": CANVAS + "/Hearts/Heart1", "Heart2": CANVAS + "/Hearts/Heart2", "Heart3": CANVAS + "/Hearts/Heart3",
        "EMoJI": "/GameManager/Emoji",
        "enggen_btn": CANVAS + "/EngineButton",
    }
    # One chase camera, on whichever vehicle was chosen: cameras of equal depth draw
    # by which was switched on last, so one per vehicle would show a parked coach.
    chase = [obj("Chase", components=[
        {"type": "ChaseCamera", "TPSDistance": 12, "TPSHeight": 4.5},
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": 1}])]
    ground_width = LEVEL_SPACING * len(LEVELS) + 200
    scene = {
        "scene": "Parking",
        "objects": [
            obj("GameManager", components=[manager],
                children=[obj("Emoji", components=[{"type": "AudioSource", "clip": "emoji"}])]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            obj("Ground", pos=[ground_width / 2 - 100, -0.5, 60],
                looks=shape("box", [ground_width, 1, 400], "#558b2f"),
                components=[box([ground_width, 1, 400])]),
            *[level(k, plan) for k, plan in enumerate(LEVELS)],
            *[vehicle(k, v[1], v[2]) for k, v in enumerate(VEHICLES)],
            obj("RccCam", children=chase),
            obj("EndCam", pos=[0, 30, 40], rot=[60, 0, 0], active=False,
                components=[{"type": "Camera", "fieldOfView": 55, "depth": 4}]),
            canvas,
        ],
    }
    scenebuild.write_scene("Parking.json", scene)


if __name__ == "__main__":
    main()
