#!/usr/bin/env python3
"""Writes content/scenes/Mazemode.json: the maze mode, its levels and vehicles.

Each level is a walled maze on one shared ground, 300 m east of the previous one.
Walls are solid, untagged boxes (a hit plays a crash and a remark); the floor is
tagged so that resting on it is no crash. A level holds its "Finish" volume (child 0
is the finish marker), wrong-way pockets, fire and drum volumes (child 0 is the
effect) and, in the first level, the tutorial camera volume and the shutter gate.
Run from anywhere: python3 content/tools/gen_mazemode.py
"""
from scenebuild import obj, shape, box, ui, label, button, body, drive, result_panel
import autoroute
import scenebuild

MANAGER = "/GameManager"
CANVAS = "/Canvas"
SCRIPT = "Mazemode"
LEVEL_SPACING = 300
WALL_HEIGHT = 3
VEHICLES = [  # garage order: the index is VehicleSelection_Lumbrix._index
    ("Coach0", "#fbc02d", [2.5, 3.0, 10]),
    ("Coach1", "#1e88e5", [2.5, 3.2, 10.5]),
    ("Coach2", "#e53935", [2.4, 3.0, 9.5]),
    ("Coach3", "#43a047", [2.5, 3.3, 11]),
    ("Coach4", "#8e24aa", [2.45, 3.1, 10]),
]

# Walls are segments (x1, z1, x2, z2) along one axis, local to the level root.
# Volumes are (x, z, size x, size z). Headings are degrees about the vertical axis.
LEVEL1_WALLS = [
    (-30, -10, 30, -10), (-30, -10, -30, 90), (30, -10, 30, 90), (-30, 90, 30, 90),   # outer
    (-10, -10, -10, 20), (-10, 40, -10, 60), (-10, 60, 10, 60), (10, -10, 10, 60),   # middle block
    (-10, 20, 4, 20), (-10, 40, 4, 40), (4, 20, 4, 40),                               # dead-end pocket
]
LEVEL3_WALLS = [
    (-40, -10, 40, -10), (-40, -10, -40, 110), (40, -10, 40, 110), (-40, 110, 40, 110),
    (-16, -10, -16, 40), (-16, 52, -16, 85), (16, 15, 16, 110),
    (-16, 40, 0, 40), (0, 40, 0, 52), (-16, 52, 0, 52),                              # dead-end pocket off the first run
]


def mirror(walls):
    return [(-x1, z1, -x2, z2) for (x1, z1, x2, z2) in walls]


LEVELS = [
    {"time": 120, "size": (60, 100), "centre": (0, 40), "walls": LEVEL1_WALLS,
     "start": (-20, 0, 0), "finish": (20, 5, 18, 8),
     "wrong": [(-3, 30, 12, 18)], "fire": [(0, 75)], "drum": [(20, 40)],
     "tutorial": (-20, 8, 18, 4), "shutter": (-20, 45)},
    {"time": 150, "size": (60, 100), "centre": (0, 40), "walls": mirror(LEVEL1_WALLS),
     "start": (20, 0, 0), "finish": (-20, 5, 18, 8),
     "wrong": [(3, 30, 12, 18)], "fire": [(-20, 40), (0, 75)], "drum": [(20, 70)]},
    {"time": 180, "size": (80, 120), "centre": (0, 50), "walls": LEVEL3_WALLS,
     "start": (-28, 0, 0), "finish": (28, 98, 22, 8),
     "wrong": [(-28, -8, 22, 3), (-8, 46, 15, 11)], "fire": [(0, 70), (28, 50)], "drum": [(-28, 60), (0, 20)]},
]
LEVELS += scenebuild.extra_levels("maze")  # `--extra-levels FILE`: levels of this form, in JSON


def picture(name, rect, sprite, color="#ffffff", active=True):
    return obj(name, active=active, looks=ui(rect, color), components=[{"type": "Image", "sprite": sprite,
                                                                        "color": color}])


def call(op, arg=None, target=MANAGER, script=SCRIPT):
    return scenebuild.call(op, arg, target, script)


def hide(path):
    return call("Hide", path, target=CANVAS, script="PanelSwitch")


def wall(k, seg):
    x1, z1, x2, z2 = seg
    length = abs(x2 - x1) + abs(z2 - z1) + 1
    size = [length, WALL_HEIGHT, 1] if z1 == z2 else [1, WALL_HEIGHT, length]
    return obj(f"Wall{k + 1}", pos=[(x1 + x2) / 2, WALL_HEIGHT / 2, (z1 + z2) / 2],
               looks=shape("box", size, "#8d6e63"), components=[box(size)])


def volume(name, tag, x, z, sx, sz, children=None, height=4):
    return obj(name, pos=[x, height / 2, z], tag=tag, components=[box([sx, height, sz], trigger=True)],
               children=children)


def effect(name, color, size):
    # Shown by the contact script; the particles play as it appears.
    return obj(name, active=False, looks=shape("cylinder", size, color),
               components=[{"type": "ParticleSystem", "playOnAwake": True}])


def level(index, plan):
    base = LEVEL_SPACING * index
    sx, sz = plan["size"]
    cx, cz = plan["centre"]
    fx, fz, fsx, fsz = plan["finish"]
    children = [
        obj("Floor", pos=[cx, 0.01, cz], tag="Road", looks=shape("plane", [sx, 0.02, sz], "#455a64")),
        *[wall(k, seg) for k, seg in enumerate(plan["walls"])],
        volume("Finish", "Finish", fx, fz, fsx, fsz, children=[
            obj("FinishMarker", pos=[0, -1.95, 0], looks=shape("plane", [fsx, 0.02, fsz], "#eeeeee")),
            obj("FinishFlag", pos=[0, 3, 0], looks=shape("box", [fsx, 0.6, 0.2], "#00e676"))]),
    ]
    for k, (x, z, wx, wz) in enumerate(plan["wrong"]):
        children.append(volume(f"WrongWay{k + 1}", "WORNGWAY", x, z, wx, wz))
    for k, (x, z) in enumerate(plan["fire"]):
        children.append(volume(f"Fire{k + 1}", "fire", x, z, 10, 6,
                               children=[effect("Flames", "#ff6d00cc", [3, 4, 3])]))
    for k, (x, z) in enumerate(plan["drum"]):
        children.append(obj(f"DrumStack{k + 1}", pos=[x + 7, 0.6, z], looks=shape("cylinder", [1.2, 1.2, 1.2], "#b71c1c")))
        children.append(volume(f"Drum{k + 1}", "particledrum", x, z, 12, 6,
                               children=[effect("Blast", "#ffab00cc", [5, 5, 5])]))
    if "tutorial" in plan:
        x, z, wx, wz = plan["tutorial"]
        children.append(volume("TutorialCam", "tutrioalcam", x, z, wx, wz))
    if "shutter" in plan:
        x, z = plan["shutter"]
        children.append(volume("ShutterVolume", "SHUTER", x, z - 6, 18, 4))
        # The shutter rolls up when its animator is enabled; it never blocks the road.
        children.append(obj("ShutterGate", pos=[x, 6.5, z], looks=shape("box", [19, 1, 0.5], "#90a4ae"),
                            components=[{"type": "Animator", "enabled": False}]))
    children.append(autoroute.maze(index, plan, ["/" + v[0] for v in VEHICLES]))
    x0, z0 = cx - sx / 2, cz - sz / 2  # the maze's own walls close it
    return scenebuild.with_play_area(f"/Level{index + 1}", obj(f"Level{index + 1}", pos=[base, 0, 0], active=False,
                                                               children=children),
                                     fence=False, clip=(x0, z0, x0 + sx, z0 + sz))


def destination_camera(index, plan):
    fx, fz = plan["finish"][0], plan["finish"][1]
    return obj(f"Destination{index + 1}", active=False, pos=[LEVEL_SPACING * index + fx, 28, fz - 24],
               rot=[48, 0, 0], components=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 800, "depth": 5}])


def start_pose(index, plan):
    x, z, yaw = plan["start"]
    return obj(f"Level{index + 1}Start", pos=[LEVEL_SPACING * index + x, 0.1, z], rot=[0, yaw, 0])


def vehicle(index, color, size):
    name = VEHICLES[index][0]
    return obj(name, tag="PlayerCar", active=False, components=[
        *drive(size, 45, 40),
        {"type": "MazePlayer", "mode3": MANAGER,
         "Notes": [f"{CANVAS}/Notes/Note{k + 1}" for k in range(5)],
         "distance": 9 + 0.5 * index, "height": 3.5 + 0.2 * index,
         "image": f"/{name}/Flag", "randomSound": f"/{name}/CrashSound",
         "audioSources": ["crash_metal", "crash_thud", "crash_scrape"]},
    ], children=[
        body(size, color),
        obj("Flag", pos=[0, size[1] + 0.5, -size[2] / 2 + 0.5], components=[{"type": "Image", "sprite": "flag0"}]),
        # A crash is heard over the engine and the music without piling up past full scale.
        obj("CrashSound", components=[{"type": "AudioSource", "clip": "crash_metal", "volume": 0.7}]),
    ])


def hud():
    drive = [
        # The gear's two indicators above its button, clear of the window's pedals below it.
        picture("Drive", [1140, 290, 100, 150], "pedal_drive_on", "#2e7d32dd"),
        picture("Reverse", [1020, 330, 100, 110], "pedal_reverse", "#c62828dd"),
        obj("Gear", looks=ui([1020, 460, 220, 60], "#263238cc"), components=[{"type": "GearButton"}]),
        picture("Steering", [40, 500, 200, 200], "wheel0", "#cfd8dccc"),
        button("HoldButton", [880, 600, 120, 80], "HOLD", down=[call("Up")], up=[call("Down")], color="#6d4c41dd"),
        button("PauseButton", [20, 20, 100, 60], "PAUSE", click=[call("Pause")]),
        button("CameraButton", [1160, 20, 100, 60], "GOAL", click=[call("Camerachange")]),
        button("MapButton", [1040, 20, 110, 60], "MAP", click=[call("cambtn2")]),
        button("ControlButton", [920, 20, 110, 60], "CONTROL", click=[call("controlchange")]),
        button("MusicButton", [800, 20, 110, 60], "MUSIC", click=[call("buttonfunction", "nextmusic")]),
    ]
    controls = obj("Ui", active=False, looks=ui([0, 0, 1280, 720]), children=drive)
    profile = obj("ProfileBox", looks=ui([140, 20, 300, 70], "#00000066"), children=[
        picture("Avatar", [145, 25, 60, 60], "avatar0"),
        label("PlayerName", [215, 35, 220, 40], "", 24)])
    notes = obj("Notes", looks=ui([390, 120, 500, 80]), children=[
        label(f"Note{k + 1}", [390, 120, 500, 80], text, 44, "#ffca28", active=False)
        for k, text in enumerate(["OOPS!", "CAREFUL!", "WATCH OUT!", "DRIVE SAFE!", "OUCH!"])])

    restart = lambda x: button("RestartButton", [x, 470, 180, 70], "RESTART", click=[call("Restart")], color="#d08a1e")
    home = lambda x: button("HomeButton", [x, 470, 180, 70], "HOME", click=[call("HOME")], color="#3a6fb0")
    pause = result_panel("PausePanel", "PAUSED", "#ffffff", [
        button("ResumeButton", [360, 470, 180, 70], "RESUME", click=[call("resume")], color="#43a047"),
        restart(550), home(740)])
    complete = result_panel("CompletePanel", "MAZE CLEARED!", "#8bc34a", [], extra=[
        picture("Image1", [390, 260, 150, 150], "result_star1", "#ffd54f", active=False),
        picture("Image2", [565, 260, 150, 150], "result_star2", "#ffd54f", active=False),
        picture("Image3", [740, 260, 150, 150], "result_star3", "#ffd54f", active=False),
        picture("Bomb", [340, 140, 600, 440], "result_burst", "#ffffff33", active=False),
        obj("Buttons", active=False, looks=ui([340, 460, 600, 90]), children=[
            button("NextButton", [360, 470, 180, 70], "NEXT", click=[call("next")], color="#43a047"),
            restart(550), home(740)])])
    failed = result_panel("FailedPanel", "TIME UP!", "#ff7a70", [restart(400), home(660)])
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), components=[{"type": "PanelSwitch"}], children=[
        controls,
        label("Timer", [560, 20, 160, 60], "00:00", 40, "#ffffff"),
        profile,
        button("StartButton", [540, 560, 200, 100], "START", active=False, color="#f57c00dd",
               click=[call("ok"), hide(CANVAS + "/StartButton")]),
        obj("WrongWayImage", active=False, looks=ui([390, 220, 500, 120], "#d50000cc"),
            components=[{"type": "Text", "text": "WRONG WAY"}]),
        obj("TutorialImage", active=False, looks=ui([290, 120, 700, 300], "#0d47a1ee"), children=[
            label("TutorialText", [310, 140, 660, 200], "Find the finish before the clock runs out. "
                  "GOAL shows the finish again, MAP shows the whole maze.", 26),
            button("TutorialOk", [560, 350, 160, 60], "OK", click=[hide(CANVAS + "/TutorialImage")])]),
        obj("FullViewImage", active=False, looks=ui([0, 0, 1280, 720], "#00000000"), children=[
            obj("Frame", looks=ui([20, 20, 1240, 680], "#ffffff22")),
            button("MapOk", [1100, 620, 160, 70], "OK", click=[call("ok")], color="#43a047")]),
        notes,
        label("Lose", [290, 260, 700, 120], "TIME UP", 72, "#ff5252", active=False),  # readable on its plate
        pause, complete, failed,
        obj("Fade", active=False, looks=ui([0, 0, 1280, 720], "#000000d0")),
        obj("Loading", active=False, looks=ui([0, 0, 1280, 720], "#000000f0"),
            children=[label("LoadingTitle", [340, 320, 600, 60], "LOADING...", 40)]),
    ])


def main():
    manager = {
        "type": SCRIPT,
        "levelz": [f"/Level{k + 1}" for k in range(len(LEVELS))],
        "player": ["/" + v[0] for v in VEHICLES],
        "Destinationcameras": [f"/Destinations/Destination{k + 1}" for k in range(len(LEVELS))],
        "PANELS": [CANVAS + "/PausePanel", CANVAS + "/CompletePanel", CANVAS + "/FailedPanel"],
        "startpos": "/StartPositions",
        "levelTime": [plan["time"] for plan in LEVELS],
        "timer": CANVAS + "/Timer",
        "fade": CANVAS + "/Fade",
        "strtbtn": CANVAS + "/StartButton",
        "ui": CANVAS + "/Ui",
        "LOAD": CANVAS + "/Loading",
        "fullscncamera": "/FullViewCamera",
        "fullviewimage": CANVAS + "/FullViewImage",
        "IMAGE1": CANVAS + "/CompletePanel/Image1",
        "IMAGE2": CANVAS + "/CompletePanel/Image2",
        "IMAGE3": CANVAS + "/CompletePanel/Image3",
        "bomb": CANVAS + "/CompletePanel/Bomb",
        "BTN": CANVAS + "/CompletePanel/Buttons",
        "lossss": CANVAS + "/Lose",
        "WORNGIMAGE": CANVAS + "/WrongWayImage",
        "tutrioalimage": CANVAS + "/TutorialImage",
        "rcccamera": "/RccCamera",
        "SHUTTERGATE": "/Level1/ShutterGate",
        "flagsprit": ["flag0", "flag1", "flag2", "flag3", "flag4", "flag5"],
        "scroller": CANVAS + "/Ui/Gear",
        "driveBtn": CANVAS + "/Ui/Drive",
        "reverseBtn": CANVAS + "/Ui/Reverse",
        "driveSprite": "pedal_drive", "driveSpieActive": "pedal_drive_on",
        "reverseSprite": "pedal_reverse", "reverseSpriteActive": "pedal_reverse_on",
        "musicplay": MANAGER + "/Music",
        "audios": ["maze_theme", "maze_drive", "maze_chase"],
        "horn": MANAGER + "/Horn",
        "hornclip": ["horn_coach", "horn_truck", "horn_bugle"],
        "MenuProfileImage": CANVAS + "/ProfileBox/Avatar",
        "Picture": [f"avatar{k}" for k in range(8)],
        "Nameholder": CANVAS + "/ProfileBox/PlayerName",
        "steringimage": CANVAS + "/Ui/Steering",
        "steringSprites": ["wheel0", "wheel1", "wheel2"],
    }
    ground_width = LEVEL_SPACING * len(LEVELS) + 200
    scene = {
        "scene": "Mazemode",
        "objects": [
            obj("GameManager", components=[manager], children=[
                obj("Music", components=[{"type": "AudioSource", "clip": "maze_theme", "loop": True,
                                          "playOnAwake": True, "volume": 0.6}]),
                obj("Horn", components=[{"type": "AudioSource", "clip": "horn_coach"}])]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            obj("Ground", pos=[ground_width / 2 - 100, -0.5, 50], tag="Ground",
                looks=shape("box", [ground_width, 1, 400], "#558b2f"),
                components=[box([ground_width, 1, 400])]),
            *[level(k, plan) for k, plan in enumerate(LEVELS)],
            obj("StartPositions", children=[start_pose(k, plan) for k, plan in enumerate(LEVELS)]),
            obj("Destinations", children=[destination_camera(k, plan) for k, plan in enumerate(LEVELS)]),
            *[vehicle(k, v[1], v[2]) for k, v in enumerate(VEHICLES)],
            # Follows whichever vehicle is set up (its contact script points the camera at it).
            obj("RccCamera", components=[
                {"type": "ChaseCamera", "playerCar": None, "TPSDistance": 10, "TPSHeight": 4},
                {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": 1}]),
            obj("FullViewCamera", active=False, pos=[LEVEL_SPACING * (len(LEVELS) - 1) / 2, 420, 50],
                rot=[90, 0, 0], components=[{"type": "Camera", "fieldOfView": 70, "farClipPlane": 1000,
                                             "depth": 6}]),
            hud(),
        ],
    }
    scenebuild.write_scene("Mazemode.json", scene)


if __name__ == "__main__":
    main()
