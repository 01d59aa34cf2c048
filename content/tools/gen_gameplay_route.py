"""The route world of scene "Gameplay" (used by gen_gameplay_scene.py).

The route levels side by side, each a road given by its centre line, with the
tagged volumes the bus's contact script `Main_Buses_Lumbrix` reacts to ("parking",
"Drop", "Drop1", "Pump", "Coin"), placed by their distance along the road. Each stop
volume carries its row of the stop tables (`RouteStop`); the stop poses (`MIDPOS`),
passengers, alighting groups and coaches shown after a stop are numbered from the
rows in level order, stop by stop, as the scripts number them at set-up.
"""
from scenebuild import obj, shape, box, ui, label, modal, with_play_area, fallback_camera, guide_arrow
import autoroute
import scenebuild
from gen_gameplay_common import (VEHICLES, VERGE, ROAD_WIDTH, at, button, call, camera, length, look_at, panel,
                                 picture, pose, road_pieces, rocks, walker)

ROOT = "/Route"
M = f"{ROOT}/Gamemanger_Lumbrix"
CANVAS = f"{ROOT}/Canvas"
SCRIPT = "Gamemanger_Lumbrix"
SPACING = 400
Z0 = 1000  # the route world lies north of the off-road one

# Per level: the road's centre line and its events as (tag, distance along the road), a stop
# with its row of the stop tables as a third item (defaults in STOP_DEFAULTS):
#   "board": how many passengers get on, "wait": how many more stand there and never do,
#   "settle": seconds snapped before the door opens, "door": seconds it stays open,
#   "after": seconds after it closes, "then": "Drive", "DriveWithVehicleCamera" or "Complete",
#   "shows": the name of a coach shown once the door closes (stops of one level naming the same
#   coach share it), "stands": how many more coaches stand in the level and are never shown.
# Passengers, poses, coaches and alighting groups are numbered from these, in level order.
LEVELS = [
    {"road": [(0, 0), (0, 140), (40, 240), (40, 330)],
     "events": [("Coin", 50), ("parking", 110, {"board": 2, "wait": 1, "settle": 1.5, "door": 8, "shows": "Coach"}),
                ("Coin", 170), ("cash", 200), ("Coin", 230), ("Drop", 300, {"door": 5})]},
    {"road": [(0, 0), (0, 120), (-40, 220), (-40, 340)],
     "events": [("Coin", 40), ("parking", 100, {"board": 3, "door": 8, "shows": "Coach", "stands": 1, "after": 2}),
                ("cash", 160), ("Coin", 200), ("Drop", 310, {"door": 10})]},
    {"road": [(0, 0), (0, 150), (45, 250), (45, 360)],
     "events": [("Coin", 50), ("parking", 120, {"board": 4, "door": 10, "shows": "Coach"}), ("Coin", 190),
                ("Coin", 230), ("Drop", 330, {"door": 10})]},
    {"road": [(0, 0), (0, 130), (-35, 230), (-35, 300)],
     "events": [("Coin", 45), ("cash", 90), ("Coin", 150),
                ("parking", 270, {"board": 2, "door": 8, "after": 4, "then": "Complete"})]},
    {"road": [(0, 0), (0, 120), (40, 210), (40, 300)],
     "events": [("Coin", 40), ("Coin", 100), ("cash", 160), ("Drop", 270, {"door": 7})]},
    {"road": [(0, 0), (0, 140), (-40, 240), (-40, 330)],
     "events": [("Coin", 50), ("parking", 110, {"board": 3, "door": 10, "shows": "Coach"}), ("Coin", 180),
                ("Pump", 300)]},
    {"road": [(0, 0), (0, 130), (40, 230), (40, 360)],
     "events": [("Coin", 40), ("Drop", 110, {"door": 8, "then": "Drive", "shows": "Coach"}), ("cash", 170),
                ("Coin", 220), ("Drop1", 330, {"door": 10})]},
    {"road": [(0, 0), (0, 120), (-45, 215), (-45, 340)],
     "events": [("Coin", 40), ("parking", 100, {"board": 3, "door": 10, "shows": "Coach"}), ("Coin", 170),
                ("Coin", 220), ("Drop", 310, {"door": 10})]},
    {"road": [(0, 0), (0, 150), (35, 250), (35, 350)],
     "events": [("Coin", 45),
                ("parking", 120, {"board": 2, "door": 8, "shows": "Coach", "then": "DriveWithVehicleCamera"}),
                ("cash", 180), ("Coin", 240), ("Drop", 320, {"door": 10})]},
    {"road": [(0, 0), (0, 130), (-40, 230), (-40, 350)],
     "events": [("Coin", 50),
                ("parking", 110, {"board": 4, "door": 15, "shows": "Coach", "then": "DriveWithVehicleCamera"}),
                ("Coin", 180), ("Coin", 230), ("Drop", 320, {"door": 10})]},
    {"road": [(0, 0), (0, 140), (40, 240), (40, 340)],
     "events": [("Coin", 40),
                ("parking", 110, {"board": 3, "door": 8, "shows": "Coach", "then": "DriveWithVehicleCamera"}),
                ("cash", 170), ("Coin", 230), ("Drop", 310, {"door": 10})]},
    {"road": [(0, 0), (0, 120), (-35, 215), (-35, 290)],
     "events": [("Coin", 50), ("Coin", 120), ("cash", 170),
                ("parking", 260, {"board": 1, "wait": 1, "door": 5, "after": 2, "then": "Complete"})]},
    {"road": [(0, 0), (0, 130), (45, 230), (45, 350)],
     "events": [("Coin", 40),
                ("parking", 100, {"board": 1, "door": 5, "shows": "Coach", "then": "DriveWithVehicleCamera"}),
                ("Coin", 180), ("Coin", 230), ("Drop", 320, {"door": 10})]},
    {"road": [(0, 0), (0, 140), (-40, 240), (-40, 360)],
     "events": [("Coin", 40), ("parking", 100, {"board": 2, "door": 10, "shows": "Coach"}), ("Coin", 160),
                ("cash", 200), ("parking", 330, {"board": 2, "door": 10, "shows": "Coach", "after": 3,
                                                 "then": "Complete"})]},
    {"road": [(0, 0), (0, 130), (40, 225), (40, 320)],
     "events": [("Coin", 45), ("Coin", 110), ("cash", 170), ("Coin", 220), ("Drop", 290, {"door": 10})]},
]
# Levels added from a file (`--extra-levels FILE`, {"route": [level, ...]}): the same form, in JSON.
LEVELS += scenebuild.extra_levels("route")
STOPS = ("parking", "Drop", "Drop1", "Pump")
STOP_DEFAULTS = {"parking": {"settle": 2, "after": 0, "then": "Drive"},
                 "Drop": {"settle": 2, "after": 3, "then": "Complete"},
                 "Drop1": {"settle": 2, "after": 3, "then": "Complete"},
                 "Pump": {}}
LOOKS = {"parking": ("plane", [ROAD_WIDTH, 0.02, 8], "#42a5f599"), "Drop": ("plane", [ROAD_WIDTH, 0.02, 8], "#ffa72699"),
         "Drop1": ("plane", [ROAD_WIDTH, 0.02, 8], "#ff704399"), "Pump": ("plane", [ROAD_WIDTH, 0.02, 8], "#e5393599"),
         "Coin": ("cylinder", [1.2, 1.2, 0.3], "#ffd600"), "cash": ("box", [1.4, 0.8, 0.1], "#66bb6a")}


def level_path(k):
    return f"{ROOT}/Level{k}"


def base(k):
    return SPACING * k, Z0


def world_pose(k, s, side=0.0, y=0.1):
    x, z, yaw = at(LEVELS[k]["road"], s, side)
    bx, bz = base(k)
    return [round(bx + x, 3), y, round(bz + z, 3)], [0, yaw, 0]


def events(k):
    """(tag, distance, row) for each event of level k; a stop's row has its defaults filled in."""
    out = []
    for e in LEVELS[k]["events"]:
        row = dict(STOP_DEFAULTS.get(e[0], {}))
        row.update(e[2] if len(e) > 2 else {})
        out.append((e[0], e[1], row))
    return out


def numbering():
    """Every stop in level order, with the numbers of its pose, passengers, coaches and group."""
    stops = []
    n = {"pose": 0, "passenger": 0, "coach": 0, "group": 0}

    def take(kind, count=1):
        first = n[kind]
        n[kind] += count
        return list(range(first, first + count))

    for k in range(len(LEVELS)):
        coaches = {}  # stops of one level naming the same coach share it
        for i, (tag, s, row) in enumerate(events(k)):
            if tag not in STOPS:
                continue
            st = {"level": k, "index": i, "tag": tag, "s": s, "row": row, "pose": take("pose")[0],
                  "board": take("passenger", row.get("board", 0)), "wait": take("passenger", row.get("wait", 0)),
                  "group": take("group")[0] if tag in ("Drop", "Drop1") else None, "shown": None, "new": False}
            name = row.get("shows")
            if name:
                st["new"] = name not in coaches
                if st["new"]:
                    coaches[name] = take("coach")[0]
                st["shown"] = coaches[name]
            st["stands"] = take("coach", row.get("stands", 0))
            stops.append(st)
    return stops


def stop_row(st):
    """The row of the stop tables that the stop's volume carries (`RouteStop`)."""
    k, row, tag = st["level"], st["row"], st["tag"]
    out = {"type": "RouteStop", "pose": f"{ROOT}/Poses/Pose{st['pose']}"}
    if tag == "Pump":
        return out
    out["settle"] = row["settle"]
    if tag == "parking":
        out["passengers"] = [f"{level_path(k)}/Passengers/P{p}" for p in st["board"]]
        if st["wait"]:
            out["waiting"] = [f"{level_path(k)}/Passengers/P{p}" for p in st["wait"]]
    else:
        out["group"] = f"{level_path(k)}/Downs{st['group']}"
    out["doorOpen"] = row["door"]
    if st["shown"] is not None:
        out["shown"] = f"{level_path(k)}/Shown{st['shown']}"
    if st["stands"]:
        out["standing"] = [f"{level_path(k)}/Shown{n}" for n in st["stands"]]
    out["afterClose"] = row["after"]
    out["then"] = row["then"]
    return out


def volume(k, i, tag, s, st=None):
    road = LEVELS[k]["road"]
    size = [ROAD_WIDTH, 4, 8] if tag in STOPS else [2.5, 3, 2.5]
    p, r = pose(road, s, 0, size[1] / 2)
    kind, look, colour = LOOKS[tag]
    marker_y = -size[1] / 2 + (0.02 if kind == "plane" else 1.2)
    rot = [90, 0, 0] if tag == "Coin" else None
    children = [obj("Marker", pos=[0, marker_y, 0], rot=rot, looks=shape(kind, look, colour),
                    components=[{"type": "Rttotez"}] if tag == "Coin" else None)]
    if tag in STOPS:  # a shelter on the kerb
        children.append(obj("Shelter", pos=[VERGE + 3, 0.5, 0], looks=shape("box", [2, 3, 5], "#90a4ae")))
    components = [box(size, trigger=True)] + ([stop_row(st)] if st else [])
    return obj(f"{tag}{i}", tag=tag, pos=p, rot=r, components=components, children=children)


def bus_door(k, s):
    """Kerb, door and inside points (level-local x, z) of a bus snapped at s."""
    road = LEVELS[k]["road"]
    return at(road, s + 4.5, VERGE + 3)[:2], at(road, s + 4.5, 1.9)[:2], at(road, s + 4.5, 0)[:2]


def passenger(k, p, s, j, walks=True):
    path = f"{level_path(k)}/Passengers"
    kerb, door, inside = bus_door(k, s)
    kerb = at(LEVELS[k]["road"], s + 1 + 1.6 * j, VERGE + 3)[:2]
    name = f"P{p}"
    return [obj(name, pos=[kerb[0], 0.9, kerb[1]], looks=shape("capsule", [0.6, 1.8, 0.6], "#8d6e63"), components=[
        {"type": "Animator"},
        {"type": "PathFollower", "enabled": False, "onStart": walks, "speed": 1.5,
         "pathContainer": f"{path}/{name}Path"}]),
        obj(f"{name}Path", components=[{"type": "PathContainer"}], children=[
            obj("Door", pos=[door[0], 0.9, door[1]]), obj("Inside", pos=[inside[0], 0.9, inside[1]])])]


def alighting(k, g, s):
    path = f"{level_path(k)}/Downs{g}"
    kids = []
    for j in range(3):
        _, door, _ = bus_door(k, s)
        out = at(LEVELS[k]["road"], s + 2 + 2.5 * j, VERGE + 5)[:2]
        kids += walker(f"W{j}", door, out, speed=1.2, spot_parent=path, color="#6d4c41")
    return obj(f"Downs{g}", active=False, children=kids)


def shown_after(k, n, s):
    """A coach pulling into the bay once the passengers are on board."""
    p, r = pose(LEVELS[k]["road"], s - 16, VERGE + 3, 1.6)
    return obj(f"Shown{n}", active=False, pos=p, rot=r, looks=shape("box", [2.5, 3, 10], "#b0bec5"))


def clear_spots(k, n, gap=18):
    """n places along the road, spread out, at least `gap` metres from every event."""
    road, events = LEVELS[k]["road"], [e[1] for e in LEVELS[k]["events"]]
    total = length(road)
    spots = []
    for frac in [i / (n + 1) for i in range(1, n + 1)]:
        s = total * frac
        while any(abs(s - e) < gap for e in events) and s < total - gap:
            s += 3
        spots.append(round(s, 1))
    return spots


def signs(k):
    """Blinking arrows before each bend, checkpoints between the stops, rides by the road."""
    road = LEVELS[k]["road"]
    path = level_path(k)
    out, s = [], 0.0
    for b, (a, c) in enumerate(zip(road, road[1:-1])):
        s += ((a[0] - c[0]) ** 2 + (a[1] - c[1]) ** 2) ** 0.5
        p, r = pose(road, s - 25, -VERGE - 2, 3)
        arrow = f"{path}/Arrow{b}"
        out.append(obj(f"Arrow{b}", pos=p, rot=r, components=[
            {"type": "Arrow", "one": f"{arrow}/A0", "two": f"{arrow}/A1", "three": f"{arrow}/A2",
             "four": f"{arrow}/A3", "speed": 0.25}],
            children=[obj(f"A{j}", pos=[0, 0, -1.5 + j], looks=shape("box", [1.2, 0.8, 0.3], "#ffeb3b"))
                      for j in range(4)]))
    total = length(road)
    for c, at_s in enumerate(clear_spots(k, 2)):
        p, r = pose(road, at_s, 0, 2)
        out.append(obj(f"Checkpoint{c}", pos=p, rot=r, components=[
            box([ROAD_WIDTH, 4, 2], trigger=True),
            {"type": "CheckpointsN", "second": f"{path}/Checkpoint{c}Passed", "Sound": "#CheckpointSound"}],
            children=[obj("Flash", active=False, looks=shape("box", [ROAD_WIDTH, 0.2, 0.5], "#00e676"))]))
        q, _ = pose(road, at_s, VERGE + 1, 3)
        out.append(obj(f"Checkpoint{c}Passed", active=False, pos=q, looks=shape("box", [0.5, 6, 0.5], "#00e676")))
    p, r = pose(road, total * 0.45, -VERGE - 16, 9)
    out.append(obj("Wheel", pos=p, rot=r, components=[{"type": "rotationjhula"}], children=[
        obj("Spoke0", looks=shape("box", [0.5, 16, 0.5], "#e91e63")),
        obj("Spoke1", rot=[0, 0, 90], looks=shape("box", [0.5, 16, 0.5], "#e91e63"))]))
    q, r = pose(road, total * 0.8, VERGE + 12, 4)
    out.append(obj("Fan", pos=q, rot=r, components=[{"type": "ROTATIONz"}],
                   looks=shape("box", [6, 0.5, 0.2], "#eceff1")))
    lamp = pose(road, total * 0.15, VERGE + 2, 4)
    out.append(obj("Lights", pos=lamp[0], rot=lamp[1], components=[{"type": "arrows", "childCount": 0}],
                   children=[obj(f"L{j}", active=(j == 0), pos=[0, 0, j * 1.2], looks=shape("box", [0.6, 0.6, 0.6], c))
                             for j, c in enumerate(("#f44336", "#ffeb3b", "#4caf50"))]))
    return out


def levels():
    stops = numbering()
    roots = []
    for k, d in enumerate(LEVELS):
        road = d["road"]
        mine = [st for st in stops if st["level"] == k]
        by_index = {st["index"]: st for st in mine}
        kids = road_pieces(road, "#424242", material="route_road") + rocks(road, every=60, color="#8d6e63")
        kids += [volume(k, i, tag, s, by_index.get(i)) for i, (tag, s, _) in enumerate(events(k))]
        walkers = []
        for st in mine:
            walkers += [part for j, p in enumerate(st["board"]) for part in passenger(k, p, st["s"], j)]
            walkers += [part for j, p in enumerate(st["wait"]) for part in passenger(k, p, st["s"], 4 + j, walks=False)]
        kids.append(obj("Passengers", children=walkers))
        kids += [alighting(k, st["group"], st["s"]) for st in mine if st["group"] is not None]
        for st in mine:
            if st["new"]:
                kids.append(shown_after(k, st["shown"], st["s"]))
            kids += [shown_after(k, n, st["s"]) for n in st["stands"]]
        kids += signs(k)
        kids.append(autoroute.routed(k, road, [e[:2] for e in d["events"]],
                                     [f"{ROOT}/Buses/{v[0]}" for v in VEHICLES], CANVAS, f"{CANVAS}/UI"))
        kids.append(guide(k, [e[:2] for e in events(k)]))
        bx, bz = base(k)
        roots.append(with_play_area(level_path(k), obj(f"Level{k}", active=False, pos=[bx, 0, bz], children=_dedupe(kids))))
    return roots, [(st["level"], st["s"]) for st in stops]


def guide(k, events):
    """The arrow over the bus to the level's next stop: its bays, the drop-offs and the pump, in order."""
    stops = [f"{level_path(k)}/{tag}{i}" for i, (tag, _) in enumerate(events) if tag in STOPS]
    return guide_arrow(f"{level_path(k)}/GuideArrow", [f"{ROOT}/Buses/{v[0]}" for v in VEHICLES], targets=stops)


def _dedupe(kids):
    # A level with two boarding stops shows the same object after both: build it once.
    seen, out = set(), []
    for o in kids:
        if o["name"] in seen:
            continue
        seen.add(o["name"])
        out.append(o)
    return out


def bus(v):
    name, colour, size = VEHICLES[v]
    path = f"{ROOT}/Buses/{name}"
    return obj(name, tag="Player", active=False, components=[
        {"type": "Rigidbody", "mass": 6000, "drag": 0.01, "angularDrag": 0.5, "isKinematic": True},
        box([size[0], size[1] + 0.2, size[2]], center=[0, size[1] / 2 + 0.3, 0]),
        {"type": "VehicleController", "maxspeed": 70, "maxEngineTorque": 9000, "brakeTorque": 16000,
         "wheelbase": size[2] * 0.55, "steerAngle": 38, "engineRunning": True},
        {"type": "Main_Buses_Lumbrix", "Door": f"{path}/Door", "Cam": f"{path}/StopCam",
         "MoveCoin": f"{CANVAS}/MoveCoin", "Coin": f"{path}/Sparkle",
         "buscam": [f"{path}/Behind", f"{path}/Inside", f"{path}/Top"]},
        {"type": "COINS", "cashamount": f"{CANVAS}/UI/Cash"},
    ], children=[
        obj("Body", pos=[0, size[1] / 2 + 0.3, 0], looks=shape("box", size, colour), components=[{"type": "MeshRenderer"}]),
        obj("Door", pos=[size[0] / 2, 1.5, size[2] / 2 - 1.5], looks=shape("box", [0.1, 2.4, 1.2], "#263238"),
            components=[{"type": "Animator"}]),
        obj("Sparkle", pos=[0, size[1] + 1, 0], components=[{"type": "ParticleSystem", "playOnAwake": True}]),
        obj("Behind", components=[
            {"type": "ChaseCamera", "playerCar": path, "TPSDistance": 13, "TPSHeight": 5},
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": 2}]),
        obj("Inside", active=False, pos=[-0.7, 2.4, size[2] / 2 - 1.2],
            components=[{"type": "Camera", "fieldOfView": 70, "depth": 3}]),
        obj("Top", active=False, pos=[0, 30, -12], rot=[65, 0, 0],
            components=[{"type": "Camera", "fieldOfView": 60, "depth": 3}]),
        # Looks at the door while passengers get on or off.
        obj("StopCam", active=False, pos=[9, 3.5, size[2] / 2 + 6], rot=look_at([9, 3.5, size[2] / 2 + 6],
                                                                                 [1.3, 1.5, size[2] / 2 - 1.5]),
            components=[{"type": "Camera", "fieldOfView": 55, "depth": 5}]),
        # One per bus, so it works the cameras of the bus being driven.
        button("CameraButton", [1160, 20, 100, 60], "CAMERA", [call(path, "Main_Buses_Lumbrix", "CameraSwitch")]),
    ])


def op(name, arg=None):
    return [call(M, SCRIPT, name, arg)]


def hud():
    controls = obj("UI1", active=False, children=[
        button("WheelButton", [20, 600, 110, 60], "WHEEL", op("streeng")),
        button("ButtonsButton", [140, 600, 110, 60], "BUTTONS", op("button")),
        button("TiltButton", [260, 600, 110, 60], "TILT", op("tilt")),
        button("SwitchButton", [380, 600, 110, 60], "SWITCH", op("SWitchCtrl_2")),
        button("BrakeButton", [1140, 600, 120, 80], "BRAKE", op("Dragsss"), "#c62828dd"),
        picture("Highlight0", [20, 664, 110, 8], "#00e676", active=False),
        picture("Highlight1", [140, 664, 110, 8], "#00e676", active=False),
        picture("Highlight2", [260, 664, 110, 8], "#00e676", active=False)])
    ui_layer = obj("UI", looks=ui([0, 0, 1280, 720]), children=[
        button("PauseButton", [20, 20, 100, 60], "PAUSE", op("Pause")),
        button("InfoButton", [20, 100, 100, 60], "INFO", op("Ins_on")),
        label("Coins", [140, 20, 200, 50], "00$", 30, "#ffd54f"),
        label("MainCoin", [360, 20, 220, 50], "0$", 30, "#8bc34a"),
        label("Cash", [600, 20, 160, 50], " 0", 26, "#a5d6a7"),
        controls])

    def result(name, title, colour, buttons):
        return modal(name, [340, 140, 600, 440], "#1b2733", [label("Title", [340, 170, 600, 70], title, 46, colour),
                                                              *buttons])

    restart = lambda x: button("RestartButton", [x, 470, 180, 70], "RESTART", op("Restart"), "#d08a1e")  # noqa: E731
    home = lambda x: button("HomeButton", [x, 470, 180, 70], "HOME", op("Home"), "#3a6fb0")  # noqa: E731
    return obj("Canvas", looks=ui([0, 0, 1280, 720]), children=[
        ui_layer,
        # Outside the driving overlay: a coin taken as a stop begins still shows its effect.
        label("MoveCoin", [540, 300, 200, 60], "+25$", 40, "#ffd54f", active=False),
        obj("Instructions", children=[
            panel(f"Ins{k}", [290, 180, 700, 360], "#1b2733", [
                label("Text", [310, 220, 660, 200], f"ROUTE {k + 1}: " + instruction(k), 28),
                button("OkButton", [540, 450, 200, 70], "OK", op("Insok"), "#43a047")])
            for k in range(len(LEVELS))]),
        # GIVE UP on the pause panel opens the failed panel with the pause panel still up: over it.
        result("PausePanel", "PAUSED", "#ffffff", [
            button("ResumeButton", [360, 470, 180, 70], "RESUME", op("Resume"), "#43a047"), restart(550), home(740),
            button("GiveUpButton", [550, 390, 180, 60], "GIVE UP", op("Fail"), "#6d4c41")]),
        result("FailPanel", "LEVEL FAILED", "#ff7a70", [restart(450), home(650)]),
        result("CompletePanel", "ROUTE COMPLETE", "#8bc34a", [
            button("NextButton", [360, 470, 180, 70], "NEXT", op("Next"), "#43a047"), restart(550), home(740)]),
        panel("Congrats", [340, 260, 600, 120], "#2e7d32ee", [label("Text", [340, 280, 600, 80], "WELL DONE!", 48)]),
        panel("LODING", [0, 0, 1280, 720], "#000000f0", [label("Text", [340, 320, 600, 60], "LOADING...", 40)]),
    ])


def instruction(k):
    tags = [e[0] for e in LEVELS[k]["events"]]
    steps = []
    if "parking" in tags:
        steps.append("stop in the blue bay to pick up the passengers")
    if "Drop" in tags or "Drop1" in tags:
        steps.append("let them off at the orange bay")
    if "Pump" in tags:
        steps.append("then fill up at the red pump")
    return ", ".join(steps).capitalize() + ". Collect the coins on the way."


def manager():
    # `Pasengers`, `MIDPOS` and `OtherParking` are read from the stop rows at set-up.
    return {
        "type": SCRIPT,
        "panels": [f"{CANVAS}/FailPanel", f"{CANVAS}/PausePanel", f"{CANVAS}/CompletePanel"],
        "Players": [f"{ROOT}/Buses/{v[0]}" for v in VEHICLES],
        "levels": [level_path(k) for k in range(len(LEVELS))],
        "Starpos": [f"{ROOT}/Starts/Start{k}" for k in range(len(LEVELS))],
        "Inspnl": [f"{CANVAS}/Instructions/Ins{k}" for k in range(len(LEVELS))],
        "UI": f"{CANVAS}/UI", "Rcc_Cam": f"{ROOT}/RccCamera", "Door_Sound": f"{ROOT}/Sounds/Door",
        "plyar_mesh": [f"{ROOT}/Buses/{v[0]}/Body" for v in VEHICLES],
        "LODING": f"{CANVAS}/LODING", "UI1": f"{CANVAS}/UI/UI1", "congrats": f"{CANVAS}/Congrats",
        "controal_select_img": [f"{CANVAS}/UI/UI1/Highlight{j}" for j in range(3)],
        "coins": f"{CANVAS}/UI/Coins", "MainCoin": f"{CANVAS}/UI/MainCoin", "LerpSpeed": 3,
    }


def world():
    """The route world's root, switched on by `LevelWorlds` when a route level was chosen."""
    roots, poses = levels()
    n = len(LEVELS)
    width = SPACING * n
    starts = []
    for k in range(n):
        p, r = world_pose(k, 0)
        starts.append(obj(f"Start{k}", pos=p, rot=r))
    # Snapped a little to the kerb side of the stop, facing along the road.
    stop_poses = []
    for j, (k, s) in enumerate(poses):
        p, r = world_pose(k, s, 2)
        stop_poses.append(obj(f"Pose{j}", pos=p, rot=r))
    return obj("Route", active=False, children=[
        obj("Gamemanger_Lumbrix", components=[manager()]),
        obj("Ground", pos=[width / 2 - SPACING / 2, -0.5, Z0 + 150], tag="ground",
            looks=shape("box", [width, 1, 500], "#7cb342"), components=[box([width, 1, 500])]),
        obj("Starts", children=starts),
        obj("Poses", children=stop_poses),
        *roots,
        obj("Buses", tag="PlayerCar", children=[bus(v) for v in range(len(VEHICLES))]),
        fallback_camera(),
        obj("RccCamera", pos=[0, 8, Z0 - 14], components=[
            {"type": "ChaseCamera", "TPSDistance": 13, "TPSHeight": 5},
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": 1}]),
        obj("Sounds", children=[obj("Door", components=[{"type": "AudioSource", "clip": "door"}])]),
        hud(),
    ])


TEMPLATES = [obj("CheckpointSound", components=[{"type": "AudioSource", "clip": "checkpoint", "playOnAwake": True}])]
