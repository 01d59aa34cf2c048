#!/usr/bin/env python3
"""Writes content/scenes/Gameplay_mode3.json: the mode-3 off-road variant.

Each level is a straight dirt track on one ground plane, running north from its
start pose, with the tagged volumes the vehicle's contact script reacts to. Every
volume has children 0 marker or item model, 1 effect, 2 stop scene, 3 extra. The
passenger-stop pose of a level sits on its "1sttrigger" volume, its end pose on its
last stop, so a stop snaps the vehicle where it already stands.
Run from anywhere: python3 content/tools/gen_mode3.py
"""
from scenebuild import (VEHICLES, obj, shape, box, ui, label, picture,
                        body, bus_cameras, door, drive, loading, result_panel, TERRAINS, terrains)
import autoroute
import scenebuild

MANAGER = "/Gameplay3_Lumbrix"
CANVAS = "/Canvas"
SCRIPT = "Gameplay3_Lumbrix"
LEVEL_SPACING = 200
# Per level: volumes along the track as (tag, z). The last stop ends the level.
LEVELS = [
    [("coin", 30), ("1sttrigger", 60), ("coin", 90), ("dropp", 130)],
    [("coin", 30), ("diamond", 55), ("fuel", 85), ("filling", 130)],
    [("heart", 30), ("1sttrigger", 60), ("Fail", 95), ("comp", 130)],
    [("coin", 30), ("vilage", 50), ("coin", 90), ("comp", 130)],
    [("fuel", 40), ("coin", 70), ("filling", 130)],
    [("l_10cam", 30), ("1sttrigger", 60), ("dropp", 130)],
    [("coin", 30), ("L__8CAM", 60), ("comp", 130)],
    [("tenlevel", 30), ("1sttrigger", 60), ("coin", 95), ("dropp", 130)],
]
LEVELS += scenebuild.extra_levels("mode3")  # `--extra-levels FILE`: levels of this form, in JSON
STOPS = ("dropp", "filling", "comp")
VOLUME_LOOKS = {
    "coin": ("cylinder", [1, 1, 1], "#ffd600"), "diamond": ("box", [1, 1, 1], "#4dd0e1"),
    "heart": ("box", [1, 1, 0.4], "#e53935"), "1sttrigger": ("plane", [6, 0.02, 8], "#66bb6a99"),
    "dropp": ("plane", [6, 0.02, 8], "#ffa72699"), "filling": ("plane", [6, 0.02, 8], "#ff704399"),
    "comp": ("plane", [6, 0.02, 8], "#00e67699"), "fuel": ("plane", [8, 0.02, 10], "#ffab0099"),
    "Fail": ("plane", [6, 0.02, 6], "#1565c0"), "vilage": ("plane", [8, 0.02, 2], "#ab47bc55"),
    "l_10cam": ("plane", [8, 0.02, 2], "#ab47bc55"), "L__8CAM": ("plane", [8, 0.02, 2], "#ab47bc55"),
    "tenlevel": ("plane", [8, 0.02, 2], "#ab47bc55"),
}
VOLUME_SIZES = {"1sttrigger": [6, 4, 8], "dropp": [6, 4, 8], "filling": [6, 4, 8], "comp": [6, 4, 8],
                "fuel": [8, 4, 10], "Fail": [6, 4, 6]}


def call(op, arg=None, target=MANAGER, script=SCRIPT):
    return scenebuild.call(op, arg, target, script)


def button(name, rect, caption, click, color="#37474fdd", size=24, active=True, bindings=None):
    return scenebuild.button(name, rect, caption, bindings or [call(click)], color=color, size=size, active=active)


def camera(name, pos, rot, active=False, depth=5):
    return obj(name, active=active, pos=pos, rot=rot,
               components=[{"type": "Camera", "fieldOfView": 55, "depth": depth}])


def volume(tag, z, index):
    kind, size, color = VOLUME_LOOKS[tag]
    trigger = VOLUME_SIZES.get(tag, [2, 3, 2])
    return obj(f"{tag}{index}", pos=[0, trigger[1] / 2, z], tag=tag,
               components=[box(trigger, trigger=True)], children=[
        obj("Marker", looks=shape(kind, size, color)),
        obj("Effect", active=False, pos=[0, 1, 0], looks=shape("box", [0.3, 0.3, 0.3], "#ffffff"),
            components=[{"type": "ParticleSystem", "playOnAwake": True}]),
        obj("Scene", active=False, pos=[5, 0, 0], looks=shape("box", [1, 0.2, 4], "#a1887f")),
        obj("Extra", pos=[-5, 1, 0], looks=shape("cylinder", [0.6, 2, 0.6], "#00e676cc")),
    ])


def level(index, plan):
    track = [obj("Track", pos=[0, 0.01, 75], looks=shape("plane", [10, 0.02, 170], "#795548")),
             *[obj(f"Rock{k}", pos=[side * 12, 1.5, 20 + 35 * (k // 2)], looks=shape("box", [4, 3, 4], "#616161"),
                   components=[box([4, 3, 4])]) for k, side in enumerate([-1, 1] * 4)]]
    volumes = [volume(tag, z, k) for k, (tag, z) in enumerate(plan)]
    instruction = obj("Instruction", active=False, looks=ui([290, 180, 700, 360], "#1b2733ee"), children=[
        label("Text", [310, 220, 660, 200], f"OFF-ROAD LEVEL {index + 1}: pick up the passengers and reach the end", 28),
        button("OkButton", [540, 450, 200, 70], "OK", "INFOOK", color="#43a047")])
    return scenebuild.with_play_area(f"/Level{index}", obj(f"Level{index}", pos=[LEVEL_SPACING * index, 0, 0], active=False,
               children=[*track, *volumes, instruction,
                         autoroute.mode3(index, f"/Level{index}", plan, ["/" + v[0] for v in VEHICLES]),
                         guide(index, plan)]))


def guide(index, plan):
    """The arrow over the coach to the level's next stop: the passengers, then the end."""
    stops = [f"/Level{index}/{tag}{k}" for k, (tag, _) in enumerate(plan) if tag == "1sttrigger" or tag in STOPS]
    return scenebuild.guide_arrow(f"/Level{index}/GuideArrow", ["/" + v[0] for v in VEHICLES], targets=stops)


def poses(name, pick):
    children = []
    for k, plan in enumerate(LEVELS):
        z = pick(plan)
        children.append(obj(f"{name}{k}", pos=[LEVEL_SPACING * k, 0.1, z]))
    return obj(name, children=children)


def vehicle(index, color, size):
    name = VEHICLES[index][0]
    return obj(name, tag="PlayerCar", active=False, components=[
        *drive(size),
        {"type": "Animator"},
        {"type": "Playermode3_Lumbrix", "game": MANAGER,
         "PICKPASNGER": [f"/Passengers/Pick{k}" for k in range(len(LEVELS))],
         "Droppasnger": [f"/Passengers/Drop{k}" for k in range(len(LEVELS))],
         "Note": [f"{CANVAS}/Notes/Note{k}" for k in range(5)],
         "buscam": [f"/{name}/Chase", f"/{name}/Inside", f"/{name}/Top"],
         "Door": f"/{name}/Door", "dooranimator": f"/{name}",
         "Coins": f"{CANVAS}/Ui/Coins",
         "earncoin": f"{CANVAS}/CompletePanel/EarnCoin", "totalcoin": f"{CANVAS}/CompletePanel/TotalCoin",
         "failearn": f"{CANVAS}/FailedPanel/FailEarn", "failtotalcoin": f"{CANVAS}/FailedPanel/FailTotal",
         "distance": 12, "height": 4.5},
    ], children=[
        body(size, color),
        door(size),
        *bus_cameras(name, size, 2),
    ])


def hud():
    speed = []
    for k, v in enumerate(VEHICLES):
        # The camera button works the driven vehicle's cameras only. Exactly one of its two speed
        # toggles shows at a time, so each toggle carries a copy bound to that vehicle alone.
        for toggle, text, call_name in ((f"Default{k}", "BOOST", "default1"), (f"Boost{k}", "NORMAL", "X2")):
            b = button(toggle, [1140, 500, 120, 70], text, call_name, active=False)
            b.setdefault("children", []).append(
                button("CameraButton", [1160, 20, 100, 60], "CAMERA", "CameraSwitch",
                       bindings=[call("CameraSwitch", None, "/" + v[0], "Playermode3_Lumbrix")]))
            speed.append(b)
    controls = obj("Ui", looks=ui([0, 0, 1280, 720]), children=[
        button("PauseButton", [20, 20, 100, 60], "PAUSE", "Pause"),
        button("ControlButton", [1040, 20, 110, 60], "CONTROL", "SWitchCtrl_2"),
        button("HoldButton", [1000, 600, 120, 80], "HOLD", "Up", color="#c62828dd"),
        button("GoButton", [1140, 600, 120, 80], "GO", "own", color="#2e7d32dd"),
        button("ButtonsButton", [20, 600, 110, 60], "BUTTONS", "button"),
        button("TiltButton", [140, 600, 110, 60], "TILT", "tilt"),
        button("WheelButton", [260, 600, 110, 60], "WHEEL", "streeng"),
        picture("ButtonsOn", [20, 664, 110, 8], "#00e676", active=False),
        picture("TiltOn", [140, 664, 110, 8], "#00e676", active=False),
        picture("WheelOn", [260, 664, 110, 8], "#00e676", active=False),
        label("Coins", [140, 20, 200, 50], "0", 30, "#ffd54f"),
        *speed,
    ])

    pause = result_panel("PausePanel", "PAUSED", "#ffffff", [
        button("ResumeButton", [360, 470, 180, 70], "RESUME", "resume", color="#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", "Retsart", color="#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", "Home", color="#3a6fb0")])
    complete = result_panel("CompletePanel", "LEVEL COMPLETE", "#8bc34a", [
        button("NextButton", [360, 470, 180, 70], "NEXT", "Next", color="#43a047"),
        button("GarageButton", [550, 470, 180, 70], "GARAGE", "togarage", color="#d08a1e"),
        button("ModeButton", [740, 470, 180, 70], "MODES", "GAMEPLAYTOMODE", color="#3a6fb0")],
        extra=[scenebuild.figure("EarnCoin", [340, 250, 600, 50], "EARNED"),
               scenebuild.figure("TotalCoin", [340, 310, 600, 50], "TOTAL"),
               scenebuild.figure("TotalCoins", [340, 370, 600, 50], "REWARD", color="#8bc34a")])
    failed = result_panel("FailedPanel", "LEVEL FAILED", "#ff7a70", [
        button("RestartButton", [400, 470, 220, 70], "RESTART", "Retsart", color="#d08a1e"),
        button("HomeButton", [660, 470, 220, 70], "HOME", "Home", color="#3a6fb0")],
        extra=[scenebuild.figure("FailEarn", [340, 260, 600, 50], "EARNED"),
               scenebuild.figure("FailTotal", [340, 320, 600, 50], "TOTAL")])
    fuel = obj("fuelpanel", active=False, looks=ui([900, 200, 360, 300], "#263238ee"), children=[
        label("Title", [900, 210, 360, 50], "FUEL", 36),
        button("Fuel500", [920, 270, 100, 80], "500", "FIVEHUMD", color="#f57c00"),
        button("Fuel700", [1030, 270, 100, 80], "700", "sevenHUMD", color="#f57c00"),
        button("Fuel1000", [1140, 270, 100, 80], "1000", "tenhundrd", color="#f57c00"),
        obj("FuelBar", looks=ui([920, 370, 320, 30], "#ffab00"), components=[{"type": "Animator"}])])
    notes = obj("Notes", children=[label(f"Note{k}", [440, 120, 400, 50], t, 30, "#ff8a80", active=False)
                                   for k, t in enumerate(["Careful!", "Watch the track!", "Ouch!",
                                                          "Drive safely!", "Slow down!"])])
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        controls,
        button("startbtnnn", [560, 560, 160, 100], "START", "startbtn", color="#f57c00dd"),
        button("INFO", [20, 100, 100, 60], "INFO", "INFORMATOIN", active=False),
        button("doorclosebtn", [540, 460, 200, 80], "CLOSE DOOR", "doorclosee", color="#43a047", active=False),
        button("dropdoorclosebtn", [540, 460, 200, 80], "CLOSE DOOR", "drop", color="#43a047", active=False),
        button("skipbtn", [1140, 100, 120, 60], "SKIP", "skip", active=False),
        notes, pause, complete, failed, fuel,
        picture("imagefilling", [440, 300, 400, 60], "#ff7043", active=False, sprite="filling"),
        picture("lossimage", [0, 0, 1280, 720], "#b71c1c99", active=False),
        picture("fade", [0, 0, 1280, 720], "#000000cc", active=False),
        picture("FADESHUTTER", [0, 0, 1280, 90], "#000000", active=False),
        picture("l8fade", [0, 0, 1280, 720], "#000000ee", active=False),
        loading(),
    ])


def passengers():
    groups = []
    for k, plan in enumerate(LEVELS):
        x = LEVEL_SPACING * k + 5
        pick_z = next((z for tag, z in plan if tag == "1sttrigger"), 60)
        drop_z = next((z for tag, z in plan if tag in STOPS), 130)
        for name, z, colour in ((f"Pick{k}", pick_z, "#5d4037"), (f"Drop{k}", drop_z, "#6d4c41")):
            groups.append(obj(name, active=False, pos=[x, 0, z], children=[
                obj(f"P{j}", pos=[0, 0.9, 2.0 * j], looks=shape("capsule", [0.6, 1.8, 0.6], colour))
                for j in range(3)]))
    return obj("Passengers", children=groups)


def main():
    n = len(LEVELS)
    cams = {name: f"/Cameras/{name}" for name in
            ("L2CAM", "cam_6", "L8CAM", "l__9cam", "l9", "caml101", "cam102")}
    manager = {
        "type": SCRIPT,
        "panels": [f"{CANVAS}/PausePanel", f"{CANVAS}/FailedPanel", f"{CANVAS}/CompletePanel"],
        "Level": [f"/Level{k}" for k in range(n)],
        "Instruction": [f"/Level{k}/Instruction" for k in range(n)],
        "particls": ["/Celebration"],
        "l_8cams": [f"/Opening/Cam{k}" for k in range(6)],
        "player": ["/" + v[0] for v in VEHICLES],
        "camskip": [cams["l__9cam"], cams["cam102"], cams["L2CAM"]],
        "defaltsped": [f"{CANVAS}/Ui/Default{k}" for k in range(len(VEHICLES))],
        "Speedbost": [f"{CANVAS}/Ui/Boost{k}" for k in range(len(VEHICLES))],
        "plyar_mesh": [f"/{v[0]}/Body" for v in VEHICLES],
        "controal_select_img": [f"{CANVAS}/Ui/ButtonsOn", f"{CANVAS}/Ui/TiltOn", f"{CANVAS}/Ui/WheelOn"],
        "doorclosebtn": f"{CANVAS}/doorclosebtn", "ui": f"{CANVAS}/Ui",
        "dropdoorclosebtn": f"{CANVAS}/dropdoorclosebtn", "fade": f"{CANVAS}/fade",
        "imagefilling": f"{CANVAS}/imagefilling", "rcccam": "/RccCamera", "LoadingL": f"{CANVAS}/LoadingL",
        "lossimage": f"{CANVAS}/lossimage", "l8fade": f"{CANVAS}/l8fade", "l8sound": "/Opening/Sound",
        "l81st": "/Opening/Scenery1", "l82nd": "/Opening/Scenery2", "POPULATIONL8": "/Opening/Population",
        "FADESHUTTER": f"{CANVAS}/FADESHUTTER", "INFO": f"{CANVAS}/INFO", "startbtnnn": f"{CANVAS}/startbtnnn",
        "skipbtn": f"{CANVAS}/skipbtn", "EXTRAL_8": "/Opening/Extra",
        **{t: f"/Terrain/{t}" for t, _ in TERRAINS}, "snowpart": "/Terrain/snowpart",
        "fuelpanel": f"{CANVAS}/fuelpanel", "cows": "/Cows",
        "startPositins": "/StartPos", "midd_postion": "/MidPos", "end_position": "/EndPos",
        "TREEL2": "/Trees/TreeL2", "TREEL03": "/Trees/TreeL03", "FUELimagebar": f"{CANVAS}/fuelpanel/FuelBar",
        "mycamera": "/RccCamera", "horn": "/Sounds/Horn", "hornclip": ["horn0", "horn1"],
        "skysnow": "skysnow", "TotalCoins": f"{CANVAS}/CompletePanel/TotalCoins", "game": "/" + VEHICLES[0][0],
        **cams,
    }
    width = LEVEL_SPACING * n + 200
    terrain = terrains([width / 2 - 100, 0.005, 75], [width, 0.01, 400], [LEVEL_SPACING * 2, 20, 75])
    opening_x = LEVEL_SPACING * 6
    opening = obj("Opening", children=[
        *[camera(f"Cam{k}", [opening_x + 30 - 10 * k, 20, 10 * k], [25, -30 + 10 * k, 0]) for k in range(6)],
        obj("Sound", active=False, components=[{"type": "AudioSource", "clip": "opening", "playOnAwake": True}]),
        obj("Scenery1", pos=[opening_x + 15, 2, 40], looks=shape("box", [6, 4, 6], "#8d6e63")),
        obj("Scenery2", active=False, pos=[opening_x + 15, 2, 40], looks=shape("box", [6, 4, 6], "#5d4037")),
        obj("Population", active=False, pos=[opening_x - 12, 0.9, 60],
            looks=shape("capsule", [0.6, 1.8, 0.6], "#3949ab")),
        obj("Extra", active=False, pos=[opening_x - 12, 1, 100], looks=shape("box", [2, 2, 2], "#ffb300")),
    ])
    scene = {
        "scene": "Gameplay_mode3",
        "objects": [
            obj("Gameplay3_Lumbrix", components=[manager]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            obj("Ground", pos=[width / 2 - 100, -0.5, 75], tag="ground",
                looks=shape("box", [width, 1, 400], "#6d8b3a"), components=[box([width, 1, 400])]),
            obj("Terrain", children=terrain),
            obj("StartPos", children=[obj(f"Start{k}", pos=[LEVEL_SPACING * k, 0.1, 5]) for k in range(n)]),
            poses("MidPos", lambda plan: next((z for tag, z in plan if tag == "1sttrigger"), 60)),
            poses("EndPos", lambda plan: next((z for tag, z in plan if tag in STOPS), 130)),
            *[level(k, plan) for k, plan in enumerate(LEVELS)],
            *[vehicle(k, v[1], v[2]) for k, v in enumerate(VEHICLES)],
            scenebuild.fallback_camera(),
            # Follows whichever vehicle is driven: vehicle 3's refuelling stop hands the view to it.
            obj("RccCamera", active=False, pos=[0, 8, -14], components=[
                {"type": "ChaseCamera", "TPSDistance": 12, "TPSHeight": 4.5},
                {"type": "Camera", "fieldOfView": 55, "depth": 1}]),
            obj("Cameras", children=[camera(name, [0, 25, 40], [35, 0, 0]) for name in cams]),
            obj("Trees", children=[
                obj("TreeL2", pos=[LEVEL_SPACING + 8, 5, 100], looks=shape("cylinder", [1, 10, 1], "#4e342e"),
                    components=[{"type": "Animator", "enabled": False}]),
                obj("TreeL03", pos=[LEVEL_SPACING - 8, 5, 110], looks=shape("cylinder", [1, 10, 1], "#4e342e"),
                    components=[{"type": "Animator", "enabled": False}])]),
            obj("Celebration", active=False, components=[{"type": "ParticleSystem", "playOnAwake": True}]),
            obj("Cows", active=False, looks=shape("box", [1, 1, 2], "#ffffff")),
            opening,
            passengers(),
            obj("Sounds", children=[obj("Horn", components=[{"type": "AudioSource"}])]),
            hud(),
        ],
    }
    scenebuild.write_scene("Gameplay_mode3.json", scene)


if __name__ == "__main__":
    main()
