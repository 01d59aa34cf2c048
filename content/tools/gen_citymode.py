#!/usr/bin/env python3
"""Writes content/scenes/Citymode.json: the city mode, its levels and vehicles.

Each level is a straight city street on one ground plane, running north from its
start pose, with the tagged volumes the vehicle's contact script reacts to. Every
volume has children 0 marker or item model, 1 effect, 2 stop scene, 3 extra.
Run from anywhere: python3 content/tools/gen_citymode.py
"""
from scenebuild import (VEHICLES, obj, shape, box, ui, label, picture,
                        body, bus_cameras, drive, loading, result_panel)
import autoroute
import scenebuild

MANAGER = "/GMcity"
CANVAS = "/Canvas"
LEVEL_SPACING = 200
# Seconds, by the older level number: one entry per button of the "Privicypanel" city list.
LEVEL_TIMES = [240, 260, 280, 300, 320, 240, 260, 280, 300, 320]
GROUPS = len(LEVEL_TIMES)  # passenger groups, by the same number
# Per level: volumes along the street as (tag, x, z). The level ends at its last event.
LEVELS = [
    [("coin", 0, 30), ("gift", 0, 45), ("npick", 0, 70), ("LFuel", 0, 100), ("fail", 14, 110),
     ("carwash", 0, 140)],
    [("heart", 0, 30), ("Mpick", 0, 60), ("coin", 0, 90), ("mdROP", 0, 130)],
    [("diamond", 0, 30), ("npick", 0, 60), ("levl02", 0, 95), ("carwash", 0, 140)],
    [("L_3FF", 0, 35), ("coin", 0, 60), ("Mpick", 0, 85), ("PALACEGATE", 0, 110), ("carwash", 0, 140)],
    [("l_4gam", 0, 35), ("npick", 0, 70), ("gift", 0, 95), ("l_3", 0, 135)],
    [("coin", 0, 30), ("npick", 0, 60), ("heart", 0, 90), ("mdROP", 0, 130)],
    [("gift", 0, 30), ("LFuel", 0, 55), ("Mpick", 0, 80), ("fail", -14, 100), ("carwash", 0, 140)],
    [("diamond", 0, 30), ("coin", 0, 50), ("npick", 0, 75), ("gift", 0, 105), ("carwash", 0, 140)],
    [("heart", 0, 30), ("Mpick", 0, 65), ("fail", 14, 90), ("coin", 0, 100), ("mdROP", 0, 130)],
    [("coin", 0, 30), ("gift", 0, 45), ("npick", 0, 70), ("diamond", 0, 100), ("carwash", 0, 140)],
]
LEVELS += scenebuild.extra_levels("city")  # `--extra-levels FILE`: levels of this form, in JSON
VOLUME_LOOKS = {
    "coin": ("cylinder", [1, 1, 1], "#ffd600"), "gift": ("box", [1.2, 1.2, 1.2], "#ec407a"),
    "diamond": ("box", [1, 1, 1], "#4dd0e1"), "heart": ("box", [1, 1, 0.4], "#e53935"),
    "npick": ("plane", [5, 0.02, 14], "#66bb6a99"), "Mpick": ("plane", [5, 0.02, 14], "#26a69a99"),
    "mdROP": ("plane", [5, 0.02, 14], "#ffa72699"), "LFuel": ("plane", [8, 0.02, 10], "#ff704399"),
    "L_3FF": ("box", [3, 4, 3], "#d84315"), "carwash": ("box", [6, 5, 14], "#29b6f6aa"),
    "fail": ("plane", [8, 0.02, 12], "#1565c0"), "l_4gam": ("plane", [8, 0.02, 6], "#ab47bc99"),
    "levl02": ("plane", [8, 0.02, 6], "#ab47bc99"), "PALACEGATE": ("box", [10, 6, 1], "#8d6e63"),
    "l_3": ("plane", [5, 0.02, 14], "#7e57c299"),
}
VOLUME_SIZES = {"carwash": [6, 5, 14], "npick": [5, 4, 14], "Mpick": [5, 4, 14], "mdROP": [5, 4, 14],
                "l_3": [5, 4, 14], "LFuel": [8, 4, 10], "fail": [8, 4, 12], "PALACEGATE": [10, 6, 2]}


def mid_z(plan):
    """Where the "levl02" scene leaves the coach: at the mouth of the car wash, since the scene
    leaves it on a drag of 50, at which it only creeps."""
    wash = next((z for tag, _, z in plan if tag == "carwash"), None)
    if wash is None or not any(tag == "levl02" for tag, _, _ in plan):
        return 110
    return wash - VOLUME_SIZES["carwash"][2] / 2 - VEHICLES[0][2][2] / 2 - 1


def call(op, arg=None, target=MANAGER, script="GMcity"):
    return scenebuild.call(op, arg, target, script)


def button(name, rect, caption, click, arg=None, color="#37474fdd", size=24, target=MANAGER, script="GMcity"):
    return scenebuild.button(name, rect, caption, [call(click, arg, target, script)], color=color, size=size)


def walkers(scene_path, count):
    """Passengers who walk from the kerb to the door while their stop scene shows."""
    out = []
    for k in range(count):
        name, z = f"Walker{k}", -4 + 2.5 * k
        out.append(obj(name, pos=[6, 0.9, z], looks=shape("capsule", [0.6, 1.8, 0.6], "#8d6e63"),
                       components=[{"type": "passengerpath", "walingSpeed": 1.4, "rotationSpeed": 3,
                                    "Distance": 0.2, "Way": [f"{scene_path}/{name}Point"],
                                    "start_point": f"{scene_path}/{name}Spot"}]))
        out.append(obj(f"{name}Point", pos=[2, 0.9, z]))
        out.append(obj(f"{name}Spot", pos=[6, 0.02, z], looks=shape("plane", [0.8, 0.02, 0.8], "#ffffff55")))
    return out


def volume(level_path, tag, x, z, index):
    name = f"{tag}{index}"
    kind, size, color = VOLUME_LOOKS[tag]
    trigger = VOLUME_SIZES.get(tag, [2, 3, 2])
    scene_children = walkers(f"{level_path}/{name}/Scene", 3) if tag in ("npick", "Mpick") else []
    return obj(name, pos=[x, trigger[1] / 2, z], tag=tag, components=[box(trigger, trigger=True)], children=[
        obj("Marker", looks=shape(kind, size, color)),
        obj("Effect", active=False, pos=[0, 1, 0], looks=shape("box", [0.3, 0.3, 0.3], "#ffffff"),
            components=[{"type": "ParticleSystem", "playOnAwake": True}]),
        obj("Scene", active=False, children=scene_children),
        obj("Extra", active=False, pos=[4, 0, 0], looks=shape("box", [1, 2, 1], "#bdbdbd")),
    ])


def level(index, plan):
    base = LEVEL_SPACING * index
    root = f"/Level{index}"
    legs = [obj(f"Leg{k}", active=(k == 0), pos=[0, 6, 30 + 45 * k],
                looks=shape("cylinder", [1, 3, 1], "#00e676cc")) for k in range(3)]
    street = [obj("Road", pos=[0, 0.01, 75], looks=shape("plane", [12, 0.02, 170], "#424242")),
              obj("KerbWest", pos=[-7, 0.15, 75], looks=shape("box", [2, 0.3, 170], "#9e9e9e")),
              obj("KerbEast", pos=[7, 0.15, 75], looks=shape("box", [2, 0.3, 170], "#9e9e9e"))]
    blocks = [obj(f"Block{k}", pos=[side * 20, 6, 20 + 40 * (k // 2)],
                  looks=shape("box", [14, 12, 30], "#78909c"), components=[box([14, 12, 30])])
              for k, side in enumerate([-1, 1] * 4)]
    volumes = [volume(root, tag, x, z, k) for k, (tag, x, z) in enumerate(plan)]
    # Under its level root, so only the chosen level's instructions show.
    instruction = obj("Instruction", looks=ui([290, 180, 700, 360], "#1b2733ee"), children=[
        label("Text", [310, 220, 660, 200], f"CITY LEVEL {index + 1}: follow the arrows, pick up the passengers", 28),
        button("OkButton", [540, 450, 200, 70], "OK", "ok", color="#43a047")])
    # One stop-alignment per level: only the live level's registers, aimed at its drop point.
    drop_z = next((z for tag, _, z in plan if tag in ("mdROP", "l_3")), 140)
    align = obj("StopAlign", components=[{"type": "TATARGETPOINTRGET", "GM": MANAGER,
                                          "pos": f"{root}/StopAlign/Target"}],
                children=[obj("Target", pos=[0, 0.1, drop_z])])
    # Level 4 opens on a camera of its own; under the root, so no other level sees it.
    opening = [obj("Level4Cam", pos=[30, 25, 0], rot=[30, -40, 0],
                   components=[{"type": "Camera", "fieldOfView": 55, "depth": 5}])] if index == 4 else []
    return scenebuild.with_play_area(root, obj(f"Level{index}", pos=[base, 0, 0], active=False,
               children=[obj("Path", children=legs), *street, *blocks, *volumes, instruction, align, *opening,
                         autoroute.city(index, root, plan, ["/" + v[0] for v in VEHICLES]), guide(root, plan)]))


# Where the arrow over the coach points, stop after stop: the volumes that hold the coach.
GUIDED = ("npick", "Mpick", "mdROP", "LFuel", "levl02", "l_4gam", "l_3", "carwash")


def guide(root, plan):
    stops = [f"{root}/{tag}{k}" for k, (tag, _, _) in enumerate(plan) if tag in GUIDED]
    return scenebuild.guide_arrow(f"{root}/GuideArrow", ["/" + v[0] for v in VEHICLES], targets=stops)


def vehicle(index, color, size):
    name = VEHICLES[index][0]
    return obj(name, tag="PlayerCar", active=False, components=[
        *drive(size),
        {"type": "Animator"},
        {"type": "playermode2", "GM": MANAGER,
         "PASNGERPICK": [f"/Passengers/Pick{k}" for k in range(GROUPS)],
         "DROPPASNGER": [f"/Passengers/Drop{k}" for k in range(GROUPS)],
         "Note": [f"{CANVAS}/Notes/Note{k}" for k in range(5)],
         "DUMMYS": [f"/Dummies/Dummy{k}" for k in range(len(VEHICLES))],
         "buscam": [f"/{name}/Chase", f"/{name}/Inside", f"/{name}/Top"],
         "CHARACTER": "/Character",
         "screenGift": f"{CANVAS}/Popups/Gift", "screenDiamond": f"{CANVAS}/Popups/Diamond",
         "screenCoin": f"{CANVAS}/Popups/Coin", "screenHeart": f"{CANVAS}/Popups/Heart",
         "randomSound": "/Sounds/Crash", "audioSources": ["crash0", "crash1", "crash2"],
         "coinsCount": 150,
         "EARNCOIN": f"{CANVAS}/CompletePanel/EarnCoin", "TOTALCOIN": f"{CANVAS}/CompletePanel/TotalCoin",
         "dooranimator": f"/{name}", "leve_2_dorr": "/LeveDoor"},
    ], children=[
        body(size, color),
        obj("Riders", pos=[0, size[1] * 0.7, 0], looks=shape("box", [size[0] - 0.4, 0.6, size[2] - 2], "#ffccbc")),
        *bus_cameras(name, size, 1, body_hidden_inside=False),
        camera_button(name),
    ])


def camera_button(name):
    """The vehicle's own camera button: it shows with the vehicle and works its cameras alone."""
    return button("CameraButton", [1160, 20, 100, 60], "CAMERA", "CameraSwitch", target="/" + name,
                  script="playermode2")


def hud():
    controls = obj("Uimain", active=False, looks=ui([0, 0, 1280, 720]), children=[
        button("PauseButton", [20, 20, 100, 60], "PAUSE", "pause"),
        button("ControlButton", [1040, 20, 110, 60], "CONTROL", "controlchange"),
        button("MusicButton", [920, 20, 110, 60], "MUSIC", "buttonfunction", arg="nextmusic"),
        button("HoldButton", [1000, 600, 120, 80], "HOLD", "Up", color="#c62828dd"),
        button("GoButton", [1140, 600, 120, 80], "GO", "own", color="#2e7d32dd"),
        button("WheelButton", [20, 600, 110, 60], "WHEEL", "steering"),
        button("TiltButton", [140, 600, 110, 60], "TILT", "tilt"),
        button("ButtonsButton", [260, 600, 110, 60], "BUTTONS", "buttons"),
        picture("WheelOn", [20, 664, 110, 8], "#00e676"),
        picture("TiltOn", [140, 664, 110, 8], "#00e676", active=False),
        picture("ButtonsOn", [260, 664, 110, 8], "#00e676", active=False),
    ])

    pause = result_panel("PausePanel", "PAUSED", "#ffffff", [
        button("ResumeButton", [360, 470, 180, 70], "RESUME", "resume", color="#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", "Retsart", color="#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", "Home", color="#3a6fb0")])
    complete = result_panel("CompletePanel", "LEVEL COMPLETE", "#8bc34a", [
        button("NextButton", [360, 470, 180, 70], "NEXT", "next", color="#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", "Restart", color="#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", "Home", color="#3a6fb0")],
        extra=[scenebuild.figure("EarnCoin", [340, 260, 600, 60], "EARNED", size=40, active=False),
               scenebuild.figure("TotalCoin", [340, 330, 600, 60], "TOTAL", size=40, active=False)])
    failed = result_panel("FailedPanel", "LEVEL FAILED", "#ff7a70", [
        button("RestartButton", [400, 470, 220, 70], "RESTART", "Restart", color="#d08a1e"),
        button("HomeButton", [660, 470, 220, 70], "HOME", "Home", color="#3a6fb0")])
    fuel = scenebuild.modal("FUELMAIN", [340, 140, 600, 440], "#263238ee", [
        label("Title", [340, 170, 600, 60], "BUY FUEL", 40),
        obj("FullPanel", looks=ui([360, 240, 560, 200]), children=[
            button("Fuel500", [380, 260, 160, 80], "500", "fule500", color="#f57c00"),
            button("Fuel750", [560, 260, 160, 80], "750", "fule700", color="#f57c00"),
            button("Fuel1000", [740, 260, 160, 80], "1000", "fule1000", color="#f57c00")]),
        button("DoneButton", [540, 480, 200, 70], "DONE", "PETROLPASY", color="#43a047"),
    ])
    # PETROLPASY releases the vehicle but leaves the panel up; DONE closes it too.
    fuel["children"][-1]["components"][2]["onClick"].append(call("Hide", f"{CANVAS}/FUELMAIN", CANVAS, "PanelSwitch"))
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), components=[{"type": "PanelSwitch"}], children=[
        controls,
        label("Timer", [560, 20, 160, 50], "00:00", 36),
        label("Earning", [140, 20, 200, 50], "0", 30, "#ffd54f"),
        picture("Avatar", [360, 16, 56, 56], "#ffffff", sprite="avatar0"),
        button("EngineButton", [560, 560, 160, 100], "ENGINE", "ok", color="#f57c00dd"),
        picture("lowfuelimage", [1180, 100, 80, 80], "#ff7043", active=False, sprite="fuel"),
        picture("imageblackfuel", [1180, 190, 80, 80], "#212121", active=False, sprite="fuel"),
        obj("UI", active=False, looks=ui([0, 0, 1280, 720]), children=[
            label("Hint", [340, 90, 600, 50], "DRIVE TO THE END POINT", 30, "#ffea00")]),
        obj("Popups", children=[picture(n, [560, 260, 160, 160], c, active=False, sprite=n.lower())
                                for n, c in (("Gift", "#ec407a"), ("Diamond", "#4dd0e1"), ("Coin", "#ffd600"),
                                             ("Heart", "#e53935"))]),
        obj("Notes", children=[label(f"Note{k}", [440, 120, 400, 50], t, 30, "#ff8a80", active=False)
                               for k, t in enumerate(["Careful!", "Watch the road!", "Ouch!", "Drive safely!",
                                                      "Slow down!"])]),
        pause, complete, failed, fuel,
        picture("lossss", [0, 0, 1280, 720], "#b71c1c99", active=False),
        picture("FADE", [0, 0, 1280, 720], "#000000cc", active=False),
        picture("fade2", [0, 0, 1280, 720], "#000000ee", active=False),
        loading(),
    ])


def passengers():
    groups = []
    for k in range(GROUPS):
        x = LEVEL_SPACING * (k % len(LEVELS)) + 5
        groups.append(obj(f"Pick{k}", active=False, pos=[x, 0, 70],
                          children=[obj(f"P{j}", pos=[0, 0.9, 2.0 * j], looks=shape("capsule", [0.6, 1.8, 0.6], "#5d4037"))
                                    for j in range(3)]))
        groups.append(obj(f"Drop{k}", active=False, pos=[x, 0, 130],
                          children=[obj(f"P{j}", pos=[0, 0.9, 2.0 * j], looks=shape("capsule", [0.6, 1.8, 0.6], "#6d4c41"))
                                    for j in range(3)]))
    return obj("Passengers", children=groups)


def main():
    n = len(LEVELS)
    manager = {
        "type": "GMcity",
        "levels": [f"/Level{k}" for k in range(n)],
        "instruction": [f"/Level{k}/Instruction" for k in range(n)],
        "player": ["/" + v[0] for v in VEHICLES],
        "plyar_mesh": [f"/{v[0]}/Body" for v in VEHICLES],
        "panels": [f"{CANVAS}/PausePanel", f"{CANVAS}/CompletePanel", f"{CANVAS}/FailedPanel"],
        "active_png": [f"{CANVAS}/Uimain/WheelOn", f"{CANVAS}/Uimain/TiltOn", f"{CANVAS}/Uimain/ButtonsOn"],
        "full_panal": [f"{CANVAS}/FUELMAIN/FullPanel"],
        "startpos": "/StartPos", "mid_pss": "/MidPos",
        "levelTime": LEVEL_TIMES,
        "uimain": f"{CANVAS}/Uimain", "LoadingL": f"{CANVAS}/LoadingL", "FADE": f"{CANVAS}/FADE",
        "fade2": f"{CANVAS}/fade2", "lossss": f"{CANVAS}/lossss", "enignstratbtn": f"{CANVAS}/EngineButton",
        "l_1cam": "/Level4/Level4Cam", "Triger02": "/Level2Trigger", "l_2scn": "/Level2Scene", "arow02": "/FuelArrow",
        "imageblackfuel": f"{CANVAS}/imageblackfuel", "UI": f"{CANVAS}/UI", "rcccamera": "/RccCamera",
        "lowfuelimage": f"{CANVAS}/lowfuelimage", "FUELMAIN": f"{CANVAS}/FUELMAIN",
        "panchercamera": "/PancherCamera", "l_3scn": "/EndScene", "washmac": "/WashMachine",
        "washmacidle": "/WashMachineIdle", "leve2_end_point": "/EndPoint", "lev1_end_bus": "/EndBus",
        "GATE01": "/PalaceGate/Gate01", "GATE02": "/PalaceGate/Gate02",
        "musicplay": "/Sounds/Music", "audios": ["city_track0", "city_track1", "city_track2"],
        "horn": "/Sounds/Horn", "hornclip": ["horn0", "horn1"],
        "timer": f"{CANVAS}/Timer", "EarningTxt": f"{CANVAS}/Earning", "MenuProfileImage": f"{CANVAS}/Avatar",
        "Picture": ["avatar0", "avatar1", "avatar2", "avatar3", "avatar4", "avatar5"],
    }
    ground_width = LEVEL_SPACING * n + 200
    end_bus = obj("EndBus", pos=[LEVEL_SPACING * 4 + 4, 0, 150], looks=shape("box", [2.6, 3, 12], "#ff7043"),
                  components=[{"type": "passengerpath", "enabled": False, "walingSpeed": 6, "rotationSpeed": 1,
                               "Distance": 0.5, "Way": ["/EndBusRoute/P0", "/EndBusRoute/P1"],
                               "start_point": "/EndBusRoute/Stand"}])
    scene = {
        "scene": "Citymode",
        "objects": [
            obj("GMcity", components=[manager]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            obj("Ground", pos=[ground_width / 2 - 100, -0.5, 75], tag="ground",
                looks=shape("box", [ground_width, 1, 400], "#6d8b3a"),
                components=[box([ground_width, 1, 400])]),
            obj("StartPos", children=[obj(f"Start{k}", pos=[LEVEL_SPACING * k, 0.1, 5]) for k in range(n)]),
            obj("MidPos", children=[obj(f"Mid{k}", pos=[LEVEL_SPACING * k, 0.1, mid_z(plan)])
                                    for k, plan in enumerate(LEVELS)]),
            *[level(k, plan) for k, plan in enumerate(LEVELS)],
            *[vehicle(k, v[1], v[2]) for k, v in enumerate(VEHICLES)],
            obj("RccCamera", pos=[0, 60, -40], rot=[45, 0, 0],
                components=[{"type": "Camera", "fieldOfView": 55, "depth": 0}]),
            obj("PancherCamera", active=False, pos=[LEVEL_SPACING * 2 + 20, 10, 95], rot=[20, -90, 0],
                components=[{"type": "Camera", "fieldOfView": 55, "depth": 5}]),
            obj("Level2Trigger", active=False, pos=[LEVEL_SPACING * 2, 0, 120]),
            obj("Level2Scene", pos=[LEVEL_SPACING * 2 + 10, 1, 20], looks=shape("box", [2, 2, 2], "#ce93d8")),
            obj("FuelArrow", active=False, pos=[LEVEL_SPACING * 4, 6, 60], looks=shape("cylinder", [1, 3, 1], "#ffab00")),
            obj("EndScene", active=False, pos=[LEVEL_SPACING * 4, 0, 135]),
            obj("WashMachine", active=False, pos=[0, 2.5, 140], looks=shape("box", [7, 5, 3], "#4fc3f7")),
            obj("WashMachineIdle", pos=[0, 2.5, 140], looks=shape("box", [7, 5, 3], "#90a4ae")),
            obj("EndPoint", active=False, pos=[LEVEL_SPACING, 6, 130], looks=shape("cylinder", [1, 3, 1], "#00e676")),
            end_bus,
            obj("EndBusRoute", children=[obj("P0", pos=[LEVEL_SPACING * 4 + 4, 0, 175]),
                                         obj("P1", pos=[LEVEL_SPACING * 4 + 4, 0, 220]),
                                         obj("Stand", pos=[LEVEL_SPACING * 4 + 4, 0.02, 150])]),
            obj("PalaceGate", pos=[LEVEL_SPACING * 3, 0, 112], children=[
                obj("Gate01", pos=[-3, 3, 0], looks=shape("box", [5, 6, 0.5], "#a1887f"),
                    components=[{"type": "Animator", "enabled": False}]),
                obj("Gate02", pos=[3, 3, 0], looks=shape("box", [5, 6, 0.5], "#a1887f"),
                    components=[{"type": "Animator", "enabled": False}])]),
            obj("Character", active=False, pos=[LEVEL_SPACING * 2 + 4, 0.9, 97],
                looks=shape("capsule", [0.6, 1.8, 0.6], "#3949ab")),
            obj("LeveDoor", pos=[0, 1, 0]),
            obj("Dummies", children=[obj(f"Dummy{k}", active=False, pos=[LEVEL_SPACING * 4 - 4, 1.5, 135],
                                         looks=shape("box", v[2], v[1])) for k, v in enumerate(VEHICLES)]),
            passengers(),
            obj("Sounds", children=[
                # Under the engine and the crashes, as loud as the off-road music.
                obj("Music", components=[{"type": "AudioSource", "clip": "city_track0", "loop": True,
                                          "playOnAwake": True, "volume": 0.5}]),
                obj("Horn", components=[{"type": "AudioSource"}]),
                # A crash is heard over the engine and the music without piling up past full scale.
                obj("Crash", components=[{"type": "AudioSource", "volume": 0.7}])]),
            hud(),
        ],
    }
    scenebuild.write_scene("Citymode.json", scene)


if __name__ == "__main__":
    main()
