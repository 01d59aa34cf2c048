"""The off-road world of scene "Gameplay" (used by gen_gameplay_scene.py).

Eleven levels side by side, each a dirt road given by its centre line, with the tagged
volumes the vehicle's contact script `Player` reacts to, placed by their distance along
the road. A volume has children 0 marker (or, for the two end-cut tags, its own
camera), 1 effect, 2 waiting scene. Level 0 opens with the driver walking to the coach,
level 4 with a camera tour; the clock runs in levels 0 to 9.
"""
from scenebuild import (obj, shape, box, ui, label, body, door, drive, figure, modal, TERRAINS, terrains,
                        with_play_area, guide_arrow)
import autoroute
import scenebuild
from gen_gameplay_common import (VEHICLES, VERGE, at, button, call, camera, length, look_at, panel, picture,
                                 pose, road_pieces, rocks, walker)

ROOT = "/Offroad"
M = f"{ROOT}/Gameplay"
CANVAS = f"{ROOT}/Canvas"
SCRIPT = "Gameplay"
SPACING = 400

# Per level: the road's centre line and its events as (tag, distance along the road[, side]).
LEVELS = [
    {"road": [(0, 0), (0, 110), (30, 200), (30, 300)],
     "events": [("coin", 45), ("1sttrigger", 100), ("coin", 150), ("gift", 185), ("dropp", 270)],
     "text": "Walk to your coach, pick up the passengers and drop them at the end of the road."},
    {"road": [(0, 0), (0, 90), (-40, 180), (-40, 290)],
     "events": [("coin", 40), ("heart", 80), ("fuel", 140), ("coin", 190), ("filling", 262)],
     "text": "Cross the desert to the filling station. Buy fuel on the way."},
    {"road": [(0, 0), (0, 120), (35, 215), (35, 330)],
     "events": [("L2DUST", 50), ("L2CAMEND", 110), ("1sttrigger", 170), ("coin", 220), ("dropp", 300)],
     "text": "Snow! Mind the falling trees, pick up the passengers, drop them in the village."},
    {"road": [(0, 0), (0, 100), (-30, 190), (-30, 280)],
     "events": [("heart", 40), ("vilage", 80), ("Fail", 140, 17), ("coin", 170), ("comp", 252)],
     "text": "Through the rocks to the village. Stay on the road: the ravine is deep."},
    {"road": [(0, 0), (0, 130), (40, 225), (40, 300)],
     "events": [("coin", 50), ("L4endcam", 110), ("diamond", 160), ("comp", 272)],
     "text": "The mountain pass. Reach the lookout at the end of the road."},
    {"road": [(0, 0), (0, 100), (-35, 185), (-35, 280)],
     "events": [("1sttrigger", 80), ("diamond", 130), ("coin", 170), ("dropp", 252)],
     "text": "Pick up the hikers and drop them at the camp."},
    {"road": [(0, 0), (0, 120), (30, 210), (30, 290)],
     "events": [("coin", 40), ("l_6anim", 90), ("gift", 150), ("comp", 262)],
     "text": "Watch the herd cross, then drive on to the farm."},
    {"road": [(0, 0), (0, 110), (-30, 200), (-30, 300)],
     "events": [("L__8CAM", 50), ("1sttrigger", 110), ("coin", 170), ("dropp", 272)],
     "text": "Pick up the villagers and take them to the market."},
    {"road": [(0, 0), (0, 100), (35, 190), (35, 290)],
     "events": [("l__9", 50), ("coin", 110), ("fuel", 160), ("filling", 262)],
     "text": "A long way to the filling station: buy fuel when you can."},
    {"road": [(0, 0), (0, 110), (-35, 200), (-35, 300)],
     "events": [("l_10cam", 40), ("1sttrigger", 100), ("heart", 160), ("dropp", 272)],
     "text": "Pick up the fair-goers and drop them at the fair."},
    {"road": [(0, 0), (0, 120), (40, 215), (40, 310)],
     "events": [("tenlevel", 50), ("gift", 100), ("Fail", 150, -17), ("coin", 190), ("comp", 282)],
     "text": "The high road. Keep away from the edge and reach the summit."},
]
LEVELS += scenebuild.extra_levels("offroad")  # `--extra-levels FILE`: levels of this form, in JSON
TERRAIN = {0: "maintexture", 1: "deserttexture", 2: "terraintexture", 3: "rockterrain", 4: "rocktern2"}
ROAD_COLOURS = {1: "#c9a66b", 2: "#e0e0e0", 3: "#8d8d8d", 4: "#7b7b7b"}
CLOCK_LEVELS = range(10)  # above 9 the clock would start from whatever the last one left
# The manager's single cut-scene cameras: field, level, trigger tag.
CUT_CAMERAS = [("L2CAM", 2, "L2DUST"), ("l9", 3, "vilage"), ("cam_6", 6, "l_6anim"), ("L8CAM", 7, "L__8CAM"),
               ("l__9cam", 8, "l__9"), ("caml101", 9, "l_10cam"), ("cam102", 10, "tenlevel")]
OWN_CAMERA = ("L2CAMEND", "L4endcam")  # levelanimation: child 0 is the trigger's camera
STOP_TAGS = ("1sttrigger", "dropp", "filling", "comp", "fuel")
LOOKS = {
    "coin": ("cylinder", [1, 1, 1], "#ffd600"), "gift": ("box", [1.2, 1.2, 1.2], "#ec407a"),
    "diamond": ("box", [1, 1, 1], "#4dd0e1"), "heart": ("box", [1, 1, 0.4], "#e53935"),
    "1sttrigger": ("plane", [10, 0.02, 8], "#66bb6a99"), "dropp": ("plane", [10, 0.02, 8], "#ffa72699"),
    "filling": ("plane", [10, 0.02, 8], "#ff704399"), "comp": ("plane", [10, 0.02, 8], "#00e67699"),
    "fuel": ("plane", [10, 0.02, 12], "#ffab0055"), "Fail": ("plane", [14, 0.02, 30], "#263238"),
}
CUT_LOOKS = ("plane", [10, 0.02, 2], "#ab47bc55")


def level_path(k):
    return f"{ROOT}/Level{k}"


def world_pose(k, s, side=0.0, y=0.1):
    x, z, yaw = at(LEVELS[k]["road"], s, side)
    return [SPACING * k + x, y, z], [0, yaw, 0]


def volume(k, index, tag, s, side=0.0):
    road = LEVELS[k]["road"]
    name = f"{tag}{index}"
    size = [10, 4, 8] if tag in STOP_TAGS else [14, 4, 30] if tag == "Fail" else [10, 4, 2] if tag[0] in "LlVvt" \
        else [2.5, 3, 2.5]
    if tag == "fuel":
        size = [10, 4, 12]
    p, r = pose(road, s, side, size[1] / 2)
    kind, look, colour = LOOKS.get(tag, CUT_LOOKS)
    if tag in OWN_CAMERA:
        first = obj("Camera", active=False, pos=[18, 7, -10], rot=look_at([18, 7, -10], [0, -1, 0]),
                    components=[{"type": "Camera", "fieldOfView": 55, "depth": 10}])
    else:
        first = obj("Marker", pos=[0, -size[1] / 2 + (0.02 if kind == "plane" else 1), 0], looks=shape(kind, look, colour))
    waiting = []
    if tag == "1sttrigger":  # the passengers waiting at the stop; they board from the door
        waiting = [obj(f"Waiting{j}", pos=[VERGE + 3, -1.1, -2 + 2 * j], looks=shape("capsule", [0.6, 1.8, 0.6], "#8d6e63"))
                   for j in range(3)]
    return obj(name, tag=tag, pos=p, rot=r, components=[box(size, trigger=True)], children=[
        first,
        obj("Effect", active=False, pos=[0, 0, 0], looks=shape("box", [0.3, 0.3, 0.3], "#ffffff"),
            components=[{"type": "ParticleSystem", "playOnAwake": True}]),
        obj("Scene", children=waiting),
    ])


def passengers(k, group, tag, boarding):
    """Who boards at the level's stop (walk from the kerb to the door) or alights at its end."""
    path = f"{level_path(k)}/{group}"
    spot = next((s for t, s, *_ in LEVELS[k]["events"] if t == tag), None)
    children = []
    if spot is not None:
        road = LEVELS[k]["road"]
        for j in range(3):
            kerb = at(road, spot - 2 + 2 * j, VERGE + 3)[:2]
            door = at(road, spot + 4, 1.5)[:2]
            a, b = (kerb, door) if boarding else (door, kerb)
            children += walker(f"P{j}", a, b, spot_parent=path, color="#5d4037" if boarding else "#6d4c41")
    return obj(group, active=False, children=children)


def spinners(k):
    road = LEVELS[k]["road"]
    end = length(road)
    p, _ = pose(road, end * 0.35, -VERGE - 14, 6)
    q, _ = pose(road, end * 0.7, VERGE + 14, 0.5)
    mill = obj("Windmill", pos=p, children=[
        obj("Tower", pos=[0, -3, 0], looks=shape("box", [1.5, 12, 1.5], "#bcaaa4")),
        obj("Blades", pos=[0, 3, -1], components=[{"type": "Rotation", "z": True, "angle": 60}], children=[
            obj("Blade0", looks=shape("box", [0.6, 9, 0.2], "#fafafa")),
            obj("Blade1", rot=[0, 0, 90], looks=shape("box", [0.6, 9, 0.2], "#fafafa"))])])
    sign = obj("Sign", pos=q, components=[{"type": "Rotator", "speed": 1, "curve": [
        {"time": 0, "value": 0}, {"time": 5, "value": 1}, {"time": 10, "value": 0}]}],
        looks=shape("box", [3, 1, 0.2], "#ffb300"))
    return [mill, sign]


def level(k):
    d = LEVELS[k]
    path = level_path(k)
    terrain = TERRAIN.get(k, "maintexture")
    road = d["road"]
    parts = road_pieces(road, ROAD_COLOURS.get(k, "#795548")) + rocks(road)
    parts += [volume(k, i, *e) for i, e in enumerate(d["events"])]
    parts += [passengers(k, "Boarding", "1sttrigger", True), passengers(k, "Alighting", "dropp", False)]
    parts += spinners(k)
    parts.append(guide(k))
    parts.append(autoroute.offroad(k, road, d["events"], [f"{ROOT}/Vehicles/{v[0]}" for v in VEHICLES], CANVAS))
    for field, lk, tag in CUT_CAMERAS:
        if lk == k:
            s = next(e[1] for e in d["events"] if e[0] == tag)
            x, z, _ = at(road, s + 20)
            parts.append(camera(field, [x - 25, 14, z - 15], [x, 1, z]))
    if k == 2:  # the falling trees of the dust cut-scene
        s = next(e[1] for e in d["events"] if e[0] == "L2DUST")
        for name, side, ds in (("TreeL2", VERGE + 4, 25), ("TreeL03", -VERGE - 4, 32)):
            p, r = pose(road, s + ds, side, 5)
            parts.append(obj(name, pos=p, rot=r, looks=shape("cylinder", [1, 10, 1], "#4e342e"),
                             components=[{"type": "Animator", "enabled": False}]))
    if k in CLOCK_LEVELS:
        parts.append(obj("Clock", components=[{
            "type": "timer", "countdown": f"{CANVAS}/Ui/Clock/Seconds", "mint_txt": f"{CANVAS}/Ui/Clock/Minutes",
            "fail_panel": f"{CANVAS}/TimeUp", "time_img": f"{CANVAS}/Ui/Clock"}]))
    if k == 0:
        parts.append(driver_scene())
    if k == 4:
        parts.append(opening())
    return with_play_area(path, obj(f"Level{k}", active=False, pos=[SPACING * k, 0, 0], children=parts)), terrain


def guide(k):
    """The arrow over the coach to the level's next stop: boarding, drop-off, filling station, the end."""
    stops = [f"{level_path(k)}/{tag}{i}" for i, (tag, *_) in enumerate(LEVELS[k]["events"])
             if tag in ("1sttrigger", "dropp", "filling", "comp")]
    return guide_arrow(f"{level_path(k)}/GuideArrow", [f"{ROOT}/Vehicles/{v[0]}" for v in VEHICLES], targets=stops)


def driver_scene():
    """Level 0's opening: the driver walks to the parked coach and gets in."""
    path = f"{level_path(0)}/DriverScene"
    kids = [camera("IntroCam", [16, 6, -8], [2, 1.5, 4], depth=6, active=True)]
    for v, (name, colour, size) in enumerate(VEHICLES):
        kids.append(obj(f"Bus{v}", active=False, pos=[0, 0.1, 0], components=[{"type": "Animator"}], children=[
            obj("Body", pos=[0, size[1] / 2 + 0.3, 0], looks=shape("box", size, colour))]))
        kids.append(obj(f"Driver{v}", active=False, pos=[9, 0.9, 3], looks=shape("capsule", [0.6, 1.8, 0.6], "#1a237e")))
        kids += walker(f"Walker{v}", (9, 3), (1.6, size[2] / 2 - 1.5), enabled=False, active=False,
                       color="#1a237e", spot_parent=path)
    return obj("DriverScene", children=kids, components=[{
        "type": "DRIVERSCENE",
        "DRIVER": [f"{path}/Driver{v}" for v in range(len(VEHICLES))],
        "DRIVER2": [f"{path}/Walker{v}" for v in range(len(VEHICLES))],
        "BUSES": [f"{path}/Bus{v}" for v in range(len(VEHICLES))],
        "player": [f"{ROOT}/Vehicles/{v[0]}" for v in VEHICLES],
        "fade": f"{CANVAS}/IntroFade", "strtbtn": f"{CANVAS}/startbtnnn",
        "busAmins": [f"{path}/Bus{v}" for v in range(len(VEHICLES))],
        "driveramin": [f"{path}/Walker{v}" for v in range(len(VEHICLES))]}])


def opening():
    """Level 4's camera tour (`l_88`) and the scenery it swaps."""
    road = LEVELS[4]["road"]
    kids = []
    for c in range(6):
        x, z, _ = at(road, 40 * c + 20)
        kids.append(camera(f"Cam{c}", [x + (20 if c % 2 else -20), 12, z - 20], [x, 1, z]))
    p, _ = pose(road, 60, VERGE + 10, 2)
    kids += [obj("Sound", active=False, components=[{"type": "AudioSource", "clip": "opening", "playOnAwake": True}]),
             obj("Scenery1", pos=p, looks=shape("box", [6, 4, 6], "#8d6e63")),
             obj("Scenery2", active=False, pos=p, looks=shape("box", [6, 6, 6], "#5d4037")),
             obj("Population", active=False, pos=pose(road, 90, -VERGE - 4, 0.9)[0],
                 looks=shape("capsule", [0.6, 1.8, 0.6], "#3949ab")),
             obj("Extra", active=False, pos=pose(road, 130, VERGE + 6, 1)[0], looks=shape("box", [2, 2, 2], "#ffb300"))]
    return obj("Opening", children=kids)


def op(name, arg=None):
    return [call(M, SCRIPT, name, arg)]


def vehicle(v):
    name, colour, size = VEHICLES[v]
    path = f"{ROOT}/Vehicles/{name}"
    n = len(LEVELS)
    return obj(name, tag="Player", active=False, components=[
        *drive(size),
        {"type": "Player", "game": M,
         "PICKPASNGER": [f"{level_path(k)}/Boarding" for k in range(n)],
         "Droppasnger": [f"{level_path(k)}/Alighting" for k in range(n)],
         "Note": [f"{CANVAS}/Notes/Note{j}" for j in range(5)], "image": f"{path}/Flag",
         "distance": 12, "height": 4.5,
         "screenGift": f"{CANVAS}/Notices/Gift", "screenDiamond": f"{CANVAS}/Notices/Diamond",
         "screenCoin": f"{CANVAS}/Notices/Coin", "screenHeart": f"{CANVAS}/Notices/Heart",
         "dooranimator": f"{path}/Door", "Coins": f"{CANVAS}/Ui/Coins",
         "earncoin": f"{CANVAS}/CompletePanel/EarnCoin", "totalcoin": f"{CANVAS}/CompletePanel/TotalCoin",
         "failearn": f"{CANVAS}/FailedPanel/FailEarn", "failtotalcoin": f"{CANVAS}/FailedPanel/FailTotal"},
    ], children=[
        body(size, colour),
        door(size),
        obj("Flag", pos=[-size[0] / 2 - 0.05, 2.2, 0], looks=shape("box", [0.05, 0.8, 1.2], "#1565c0"),
            components=[{"type": "Image"}]),
    ])


# Speed toggles by vehicle: (shown at first: boosts, shown after: back to normal).
SPEED_OPS = [("default1", "X2"), ("default1", "X2"), ("default2", "speedboost2"), ("default2", "speedboost2"),
             ("default3", "speedboost3")]


def hud():
    speed = []
    for v in range(len(VEHICLES)):
        boost, normal = SPEED_OPS[v]
        speed.append(button(f"Default{v}", [1140, 420, 120, 60], "BOOST", op(boost), active=False))
        speed.append(button(f"Boost{v}", [1140, 420, 120, 60], "NORMAL", op(normal), active=False))
    clock = obj("Clock", active=False, looks=ui([560, 10, 160, 56], "#000000aa"),
                components=[{"type": "Image", "color": "#000000aa"}],
                children=[label("Minutes", [570, 14, 60, 48], "0", 36), label("Colon", [630, 14, 20, 48], ":", 36),
                          label("Seconds", [650, 14, 60, 48], "00", 36)])
    time_up = modal("TimeUp", [340, 140, 600, 440], "#1b2733", [
        label("Title", [340, 170, 600, 70], "TIME UP", 46, "#ff7a70"),
        button("RestartButton", [400, 470, 220, 70], "RESTART", op("Retsart"), "#d08a1e"),
        button("HomeButton", [660, 470, 220, 70], "HOME", op("Home"), "#3a6fb0")])
    controls = obj("Ui", looks=ui([0, 0, 1280, 720]), children=[
        button("PauseButton", [20, 20, 100, 60], "PAUSE", op("Pause")),
        button("ControlButton", [1040, 20, 110, 60], "CONTROL", op("controlchange")),
        button("HoldButton", [1000, 600, 120, 80], "HOLD", op("Up"), "#c62828dd"),
        button("GoButton", [1140, 600, 120, 80], "GO", op("own"), "#2e7d32dd"),
        button("PrevMusic", [20, 520, 60, 50], "<<", op("buttonfunction", "previousmusic")),
        button("musicplaybtn", [90, 520, 80, 50], "MUSIC", op("buttonfunction", "musicpuse")),
        button("musicstopbtn", [90, 520, 80, 50], "MUTED", op("buttonfunction", "musicresume"), active=False),
        button("NextMusic", [180, 520, 60, 50], ">>", op("buttonfunction", "nextmusic")),
        picture("Drive", [880, 610, 50, 60], "#43a047"), picture("Reverse", [940, 610, 50, 60], "#e53935"),
        obj("Gear", components=[{"type": "GearButton"}]),
        picture("Steering", [20, 600, 100, 100], "#455a64"),
        obj("Profile", looks=ui([140, 20, 260, 60], "#00000088"), children=[
            picture("Avatar", [144, 24, 52, 52], "#90a4ae"), label("Name", [204, 24, 190, 52], "", 22)]),
        label("Coins", [420, 20, 140, 50], "0", 30, "#ffd54f"),
        clock, *speed,
    ])

    def result(name, title, colour, buttons, extra=()):
        return modal(name, [340, 140, 600, 440], "#1b2733",
                     [label("Title", [340, 170, 600, 70], title, 46, colour), *extra, *buttons])

    pause = result("PausePanel", "PAUSED", "#ffffff", [
        button("ResumeButton", [360, 470, 180, 70], "RESUME", op("resume"), "#43a047"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", op("Retsart"), "#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", op("Home"), "#3a6fb0")])
    failed = result("FailedPanel", "LEVEL FAILED", "#ff7a70", [
        button("RetryButton", [360, 470, 180, 70], "RETRY", op("reee"), "#d08a1e"),
        button("RestartButton", [550, 470, 180, 70], "RESTART", op("Retsart"), "#d08a1e"),
        button("HomeButton", [740, 470, 180, 70], "HOME", op("Home"), "#3a6fb0")],
        extra=[figure("FailEarn", [340, 250, 600, 50], "EARNED"),
               figure("FailTotal", [340, 310, 600, 50], "TOTAL"),
               figure("FailDistance", [340, 370, 600, 50], "DISTANCE", size=30, color="#ffffff")])
    complete = result("CompletePanel", "LEVEL COMPLETE", "#8bc34a", [
        button("NextButton", [360, 470, 180, 70], "NEXT", op("Next"), "#43a047"),
        button("GarageButton", [550, 470, 180, 70], "GARAGE", op("togarage"), "#d08a1e"),
        button("ModeButton", [740, 470, 180, 70], "MODES", op("GAMEPLAYTOMODE"), "#3a6fb0")],
        extra=[figure("EarnCoin", [340, 260, 600, 50], "EARNED"),
               figure("TotalCoin", [340, 330, 600, 50], "TOTAL")])
    fuel = panel("fuelpanel", [900, 200, 360, 300], "#263238ee", [
        label("Title", [900, 210, 360, 50], "FUEL", 36),
        button("Fuel500", [920, 270, 100, 80], "500", op("FIVEHUMD"), "#f57c00"),
        button("Fuel700", [1030, 270, 100, 80], "700", op("sevenHUMD"), "#f57c00"),
        button("Fuel1000", [1140, 270, 100, 80], "1000", op("tenhundrd"), "#f57c00"),
        obj("FuelBar", looks=ui([920, 370, 320, 30], "#ffab00"), components=[{"type": "Animator"}])])
    notes = obj("Notes", children=[label(f"Note{k}", [440, 120, 400, 50], t, 30, "#ff8a80", active=False)
                                   for k, t in enumerate(["Careful!", "Watch the road!", "Ouch!", "Drive safely!",
                                                          "Slow down!"])])
    notices = obj("Notices", children=[label(n, [440, 180, 400, 50], t, 30, "#ffd54f", active=False) for n, t in
                                       (("Gift", "GIFT +100"), ("Diamond", "DIAMOND!"), ("Coin", "COIN +100"),
                                        ("Heart", "HEART +100"))])
    instructions = obj("Instructions", children=[
        panel(f"Instruction{k}", [290, 180, 700, 360], "#1b2733", [
            label("Text", [310, 220, 660, 200], f"LEVEL {k + 1}: {d['text']}", 28),
            button("OkButton", [540, 450, 200, 70], "OK", op("INFOOK"), "#43a047")]) for k, d in enumerate(LEVELS)])
    ads_panels = obj("AdsPanels", children=[
        panel(f"AdsPanel{k}", [340, 600, 600, 100], "#0d47a1ee", [
            label("Text", [350, 610, 580, 80], "More roads to explore: try the route mode!", 24)])
        for k in range(len(LEVELS))])
    # The time-up panel outside the driving overlay and over it: time may run out while
    # the overlay is hidden for a stop or a cut-scene.
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        controls,
        button("startbtnnn", [560, 560, 160, 100], "START", op("startbtn"), "#f57c00dd"),
        button("INFO", [20, 100, 100, 60], "INFO", op("INFORMATOIN"), active=False),
        button("doorclosebtn", [540, 460, 200, 80], "CLOSE DOOR", op("doorclosee"), "#43a047", active=False),
        button("dropdoorclosebtn", [540, 460, 200, 80], "CLOSE DOOR", op("drop"), "#43a047", active=False),
        button("skipbtn", [1140, 100, 120, 60], "SKIP", op("skip"), active=False),
        notes, notices, instructions, ads_panels, fuel,
        picture("imagefilling", [440, 300, 400, 60], "#ff7043", active=False, sprite="filling"),
        picture("lossimage", [0, 0, 1280, 720], "#b71c1c99", active=False),
        picture("fade", [0, 0, 1280, 720], "#000000cc", active=False),
        picture("IntroFade", [0, 0, 1280, 720], "#000000", active=False),
        picture("FADESHUTTER", [0, 0, 1280, 90], "#000000", active=False),
        picture("l8fade", [0, 0, 1280, 720], "#000000ee", active=False),
        # Over the cut-scenes' fades: a level may end while one shows.
        pause, failed, complete, time_up,
        panel("LoadingL", [0, 0, 1280, 720], "#000000f0", [label("Text", [340, 320, 600, 60], "LOADING...", 40)]),
    ])


def manager():
    n, nv = len(LEVELS), len(VEHICLES)
    cams = {f: f"{level_path(k)}/{f}" for f, k, _ in CUT_CAMERAS}
    l2end = next(i for i, e in enumerate(LEVELS[2]["events"]) if e[0] == "L2CAMEND")
    ui_path = f"{CANVAS}/Ui"
    return {
        "type": SCRIPT,
        "panels": [f"{CANVAS}/PausePanel", f"{CANVAS}/FailedPanel", f"{CANVAS}/CompletePanel"],
        "Level": [level_path(k) for k in range(n)],
        "Instruction": [f"{CANVAS}/Instructions/Instruction{k}" for k in range(n)],
        "adsPanel": [f"{CANVAS}/AdsPanels/AdsPanel{k}" for k in range(n)],
        "particls": [f"{ROOT}/Celebration"],
        "l_8cams": [f"{level_path(4)}/Opening/Cam{c}" for c in range(6)],
        "camskip": [cams["l__9cam"], cams["cam102"], f"{level_path(2)}/L2CAMEND{l2end}/Camera"],
        "player": [f"{ROOT}/Vehicles/{v[0]}" for v in VEHICLES],
        "defaltsped": [f"{ui_path}/Default{v}" for v in range(nv)],
        "Speedbost": [f"{ui_path}/Boost{v}" for v in range(nv)],
        "startPositins": f"{ROOT}/StartPos", "ui": ui_path, "rcccam": f"{ROOT}/RccCamera",
        "INFO": f"{CANVAS}/INFO", "startbtnnn": f"{CANVAS}/startbtnnn", "skipbtn": f"{CANVAS}/skipbtn",
        "LoadingL": f"{CANVAS}/LoadingL", "lossimage": f"{CANVAS}/lossimage", "fade": f"{CANVAS}/fade",
        "fuelpanel": f"{CANVAS}/fuelpanel", "musicstopbtn": f"{ui_path}/musicstopbtn",
        "musicplaybtn": f"{ui_path}/musicplaybtn", "l8fade": f"{CANVAS}/l8fade",
        "l8sound": f"{level_path(4)}/Opening/Sound", "l81st": f"{level_path(4)}/Opening/Scenery1",
        "l82nd": f"{level_path(4)}/Opening/Scenery2", "POPULATIONL8": f"{level_path(4)}/Opening/Population",
        "EXTRAL_8": f"{level_path(4)}/Opening/Extra", "FADESHUTTER": f"{CANVAS}/FADESHUTTER",
        "doorclosebtn": f"{CANVAS}/doorclosebtn", "dropdoorclosebtn": f"{CANVAS}/dropdoorclosebtn",
        "imagefilling": f"{CANVAS}/imagefilling", **cams,
        **{t: f"{ROOT}/Terrain/{t}" for t, _ in TERRAINS}, "snowpart": f"{ROOT}/Terrain/snowpart",
        "road": "road", "mainroad": "mainroad", "snow": "snow", "skysnow": "skysnow",
        "TREEL2": f"{level_path(2)}/TreeL2", "TREEL03": f"{level_path(2)}/TreeL03",
        "FUELimagebar": f"{CANVAS}/fuelpanel/FuelBar", "mycamera": f"{ROOT}/RccCamera",
        "horn": f"{ROOT}/Sounds/Horn", "hornclip": ["horn0", "horn1", "horn2"],
        "congratsound": f"{ROOT}/Sounds/Congrats", "musicplay": f"{ROOT}/Sounds/Music",
        "audios": ["music0", "music1", "music2"], "musicL": 0, "arrowcontrol": True,
        "steringimage": f"{ui_path}/Steering", "steringSprites": ["wheel0", "wheel1"],
        "MenuProfileImage": f"{ui_path}/Profile/Avatar", "Picture": [f"avatar_{a}" for a in range(8)],
        "Nameholder": f"{ui_path}/Profile/Name", "faildistance": f"{CANVAS}/FailedPanel/FailDistance",
        "flagsprit": [f"flag_{a}" for a in range(8)], "scroller": f"{ui_path}/Gear",
        "driveBtn": f"{ui_path}/Drive", "reverseBtn": f"{ui_path}/Reverse",
        "driveSprite": "drive", "driveSpieActive": "drive_active",
        "reverseSprite": "reverse", "reverseSpriteActive": "reverse_active",
    }


def world():
    """The off-road world's root, switched on by `LevelWorlds` when off-road was chosen."""
    n = len(LEVELS)
    width = SPACING * n
    levels = [level(k) for k in range(n)]
    terrain = terrains([width / 2 - SPACING / 2, 0.005, 150], [width, 0.01, 500], [SPACING * 2, 25, 150])
    starts = []
    for k in range(n):
        p, r = world_pose(k, 0)
        starts.append(obj(f"Start{k}", pos=p, rot=r))
    return obj("Offroad", active=False, children=[
        obj("Gameplay", components=[manager()]),
        obj("Ground", pos=[width / 2 - SPACING / 2, -0.5, 150], tag="ground",
            looks=shape("box", [width, 1, 500], "#6d8b3a"), components=[box([width, 1, 500])]),
        obj("Terrain", children=terrain, components=[{
            "type": "terrain", "terrainLayers": [{"name": "ground", "diffuseTexture": "grass"},
                                                 {"name": "verge", "diffuseTexture": "grass_dry"}],
            "textures": ["ground_offroad", "verge_offroad"]}]),
        obj("StartPos", children=starts),
        *[lv for lv, _ in levels],
        obj("Vehicles", tag="PlayerCar", children=[vehicle(v) for v in range(len(VEHICLES))]),
        # The chase camera follows whichever vehicle was chosen.
        obj("RccCamera", pos=[0, 8, -14], components=[
            {"type": "ChaseCamera", "TPSDistance": 12, "TPSHeight": 4.5},
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": 1}]),
        obj("Celebration", active=False, components=[{"type": "ParticleSystem", "playOnAwake": True}]),
        obj("Sounds", children=[
            obj("Horn", components=[{"type": "AudioSource"}]),
            obj("Congrats", components=[{"type": "AudioSource", "clip": "congrats"}]),
            obj("Music", components=[{"type": "AudioSource", "clip": "music0", "loop": True, "playOnAwake": True,
                                      "volume": 0.5}])]),
        hud(),
    ])
