"""Builders shared by the content generators: objects, looks, colliders and UI
pieces as the scene files spell them (docs/scenes.md), the parts every mode's
scene repeats (garage, vehicle, result panels), and the SVG-to-PNG step of the
picture generators."""
import json
import os
import subprocess
import sys
import tempfile


def put(d, **fields):
    """Adds the fields that are set, in order: the scene files leave defaults out."""
    d.update((k, v) for k, v in fields.items() if v)
    return d


def obj(name, pos=None, rot=None, active=True, tag=None, components=None, children=None, looks=None, scale=None):
    o = put({"name": name}, tag=tag)
    if not active:
        o["active"] = False
    return put(o, position=pos, rotation=rot, scale=scale, looks=looks, components=components, children=children)


def shape(kind, size, color):
    return {"shape": kind, "size": size, "color": color}


def box(size, trigger=False, center=None):
    return put({"type": "BoxCollider", "size": size}, isTrigger=bool(trigger), center=center)


def ui(rect, color=None, size=None, text_color=None):
    return put({"rect": rect}, color=color, textSize=size, textColor=text_color)


def label(name, rect, value, size=28, color="#ffffff", active=True):
    return obj(name, active=active, looks=ui(rect, size=size, text_color=color),
               components=[{"type": "Text", "text": value}])


# Every scene generator's garage: the index is VehicleSelection_Lumbrix._index.
VEHICLES = [
    ("Coach0", "#fbc02d", [2.6, 3.0, 12]),
    ("Coach1", "#1e88e5", [2.6, 3.2, 12.5]),
    ("Coach2", "#e53935", [2.5, 3.0, 11]),
    ("Coach3", "#43a047", [2.6, 3.4, 13]),
    ("Coach4", "#8e24aa", [2.55, 3.1, 12]),
]

# The off-road grounds a level switches between, with the colour each is drawn in.
TERRAINS = [("maintexture", "#6d8b3a"), ("deserttexture", "#d7b377"), ("terraintexture", "#eceff1"),
            ("rockterrain", "#8d8d8d"), ("rocktern2", "#6d6d6d")]


def terrains(pos, size, snow_pos):
    """One hidden ground plane per terrain, all in one place, and the hidden snowfall."""
    planes = [obj(t, active=False, pos=pos, looks=shape("plane", size, c)) for t, c in TERRAINS]
    planes.append(obj("snowpart", active=False, pos=snow_pos,
                      components=[{"type": "ParticleSystem", "playOnAwake": True}]))
    return planes


def call(op, arg=None, target=None, script=None):
    b = {"target": target, "script": script, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def picture(name, rect, color, active=True, sprite=None, children=None):
    return obj(name, active=active, looks=ui(rect, color), children=children,
               components=[put({"type": "Image", "color": color}, sprite=sprite)])


# Button colours too light for their white caption (under 4.5:1), and the darker shade
# of each drawn in their place.
READABLE = {"#43a047": "#2e7d32", "#2e7d32dd": "#1b5e20dd", "#d08a1e": "#a35f00", "#f57c00": "#a84f00",
            "#f57c00dd": "#9a4a00dd"}


def button(name, rect, caption, click=(), down=(), up=(), color="#37474fdd", size=24, active=True, children=None):
    """A captioned button; click, down and up are lists of bindings (see call)."""
    color = READABLE.get(color, color)
    btn = put({"type": "Button"}, onClick=list(click), onDown=list(down), onUp=list(up))
    return obj(name, active=active, looks=ui(rect, color, size, "#ffffff"), children=children,
               components=[{"type": "Text", "text": caption}, {"type": "Image", "color": color}, btn])


def option(name):
    """The value after `name` on the command line, or None."""
    args = sys.argv[1:]
    return args[args.index(name) + 1] if name in args and args.index(name) + 1 < len(args) else None


def extra_levels(mode):
    """Levels of `mode` added from the JSON file given by `--extra-levels FILE` ({"route": [...]}),
    in the form of the mode's own level table; none without the option."""
    path = option("--extra-levels")
    if not path:
        return []
    with open(path, encoding="utf-8") as f:
        return json.load(f).get(mode, [])


def write_json(out, data):
    """Writes a content file with a one-space indent and a final newline; with --check, only says
    whether the committed one is current; with `--out DIR`, writes it into DIR instead."""
    text = json.dumps(data, indent=1) + "\n"
    if option("--out"):
        out = os.path.join(option("--out"), os.path.basename(out))
    if "--check" in sys.argv:
        with open(out, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{out} is out of date: run {sys.argv[0]}")
        return
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def write_scene(file_name, scene):
    write_json(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", file_name), scene)


# ---- the driven vehicle ---------------------------------------------------------------------------
def drive(size, maxspeed=60, steer=38):
    """Rigidbody, hull collider and controller of a driven coach whose body box is `size`."""
    return [
        {"type": "Rigidbody", "mass": 6000, "drag": 0.01, "angularDrag": 0.5},
        box([size[0], size[1] + 0.2, size[2]], center=[0, size[1] / 2 + 0.3, 0]),
        {"type": "VehicleController", "maxspeed": maxspeed, "maxEngineTorque": 9000, "brakeTorque": 16000,
         "wheelbase": size[2] * 0.55, "steerAngle": steer, "engineRunning": True},
    ]


def body(size, color):
    return obj("Body", pos=[0, size[1] / 2 + 0.3, 0], looks=shape("box", size, color),
               components=[{"type": "MeshRenderer"}])


def door(size):
    return obj("Door", pos=[size[0] / 2, 1.5, size[2] / 2 - 1.5], looks=shape("box", [0.1, 2.4, 1.2], "#263238"),
               components=[{"type": "Animator"}])


def bus_cameras(name, size, chase_depth, body_hidden_inside=True):
    """Chase, Inside and Top: the vehicle's own cameras, so only the driven vehicle's are live.
    Inside sits at the driver's seat where the rules hide the body for it; where the body stays
    drawn, a lens at the seat would see only the inside of the body, so it sits at the driver's
    eye height just past the windscreen."""
    inside_z = size[2] / 2 - 1.2 if body_hidden_inside else size[2] / 2 + 0.5
    return [
        obj("Chase", components=[
            {"type": "ChaseCamera", "playerCar": f"/{name}", "TPSDistance": 12, "TPSHeight": 4.5},
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": chase_depth}]),
        obj("Inside", active=False, pos=[-0.7, 2.4, inside_z],
            components=[{"type": "Camera", "fieldOfView": 70, "depth": 3}]),
        obj("Top", active=False, pos=[0, 30, -10], rot=[70, 0, 0],
            components=[{"type": "Camera", "fieldOfView": 60, "depth": 3}]),
    ]


# ---- the level managers' panels -------------------------------------------------------------------
BACKDROP = "#0000008c"


def modal(name, rect, colour, children, active=False):
    """A panel that takes the screen: a dimmed backdrop over all under it (which no press
    then reaches, and which hides the window's driving controls), its card, its parts."""
    return obj(name, active=active, looks=ui([0, 0, 1280, 720], BACKDROP),
               children=[obj("Card", looks=ui(rect, colour)), *children])


def figure(name, rect, caption, value="0", size=36, color="#ffd54f", active=True):
    """A number on a result card with what it counts beside it: the number on the right
    half of the row, its caption (a child, so it shows and hides with it) on the left."""
    x, y, w, h = rect
    return obj(name, active=active, looks=ui([x + w // 2, y, w // 2 - 40, h], size=size, text_color=color),
               components=[{"type": "Text", "text": value}],
               children=[label("Caption", [x + 40, y, w // 2 - 40, h], caption, 26, "#cfd8dc")])


def result_panel(name, title, colour, buttons, extra=()):
    """Pause, complete and failed panels: a titled card with its buttons last."""
    return modal(name, [340, 140, 600, 440], "#1b2733",
                 [label("Title", [340, 170, 600, 70], title, 46, colour), *extra, *buttons])


def loading():
    return obj("LoadingL", active=False, looks=ui([0, 0, 1280, 720], "#000000f0"),
               children=[label("LoadingTitle", [340, 320, 600, 60], "LOADING...", 40)])


# ---- pictures: SVG drawn here, rendered to content/pictures/NAME.png ---------------------------------
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")


def svg(w, h, body, defs=None):
    """An SVG document of w x h pixels; defs, when given, come first (an empty string still writes <defs>)."""
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
    return head + (f"<defs>{defs}</defs>" if defs is not None else "") + f"{body}</svg>"


def render_pngs(drawings, what, tool):
    """Renders {name: svg text} to content/pictures with rsvg-convert (Debian package librsvg2-bin);
    with --check, renders them aside and only says whether the committed ones are current."""
    check = "--check" in sys.argv
    os.makedirs(PICTURES, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in sorted(drawings.items()):
            src = os.path.join(tmp, name + ".svg")
            with open(src, "w") as f:
                f.write(text)
            out = os.path.join(PICTURES, name + ".png")
            subprocess.run(["rsvg-convert", "-o", os.path.join(tmp, name + ".png") if check else out, src], check=True)
            if check:
                with open(os.path.join(tmp, name + ".png"), "rb") as new, open(out, "rb") as old:
                    if new.read() != old.read():
                        sys.exit(f"{out} is out of date: run {sys.argv[0]}")
    print(f"{tool}: {len(drawings)} {what} in {os.path.normpath(PICTURES)}", file=sys.stderr)


# ---- world bounds ---------------------------------------------------------------------------------
BOUNDS_MARGIN = 40     # m of open ground kept round a level's route
FENCE_HEIGHT = 2.0


def play_area(route, margin=BOUNDS_MARGIN, fence=True, road_width=12, floor=-3.0, clip=None):
    """The play area of a level, from its autoplay route: the route's points (the way the level is
    driven) are the road a coach is set back on, and the area is their extent with `margin` round it,
    cut to `clip` (x0, z0, x1, z1) where the level's own walls already stand. With `fence` a fence
    stands on each edge, so a player meets the edge rather than the set-back."""
    comp = next(c for c in route["components"] if c["type"] == "AutoRoute")
    pts = [(p["position"][0], p["position"][2]) for p in comp["points"]]
    x0, x1 = min(p[0] for p in pts) - margin, max(p[0] for p in pts) + margin
    z0, z1 = min(p[1] for p in pts) - margin, max(p[1] for p in pts) + margin
    if clip:
        x0, z0, x1, z1 = max(x0, clip[0]), max(z0, clip[1]), min(x1, clip[2]), min(z1, clip[3])
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    children = [label("SetBackMessage", [440, 210, 400, 56], "Back on the road", 30, active=False)]
    children[0]["looks"]["color"] = "#000000cc"
    if fence:
        t, h = 0.5, FENCE_HEIGHT
        for name, pos, size in (("WallBoundNorth", [cx, h / 2, z1], [w + t, h, t]),
                                ("WallBoundSouth", [cx, h / 2, z0], [w + t, h, t]),
                                ("WallBoundEast", [x1, h / 2, cz], [t, h, d + t]),
                                ("WallBoundWest", [x0, h / 2, cz], [t, h, d + t])):
            children.append(obj(name, pos=[round(v, 3) for v in pos], looks=shape("box", [round(v, 3) for v in size],
                                                                                   "#8d6e63"),
                                components=[box([round(v, 3) for v in size])]))
    area = {"type": "PlayArea", "vehicles": list(comp["vehicles"]), "center": [round(cx, 3), 0, round(cz, 3)],
            "size": [round(w, 3), 0, round(d, 3)], "floor": floor,
            "road": [[round(x, 3), 0, round(z, 3)] for x, z in pts], "roadWidth": road_width}
    o = obj("PlayArea", pos=route.get("position"), rot=route.get("rotation"), components=[area], children=children)
    # The message is this object's child: a path the scene file resolves once the parent is placed.
    return o


def with_play_area(parent_path, level, **kw):
    """Adds the play area beside the autoplay route among `level`'s children (a level object)."""
    route = next(c for c in level["children"] if any(k.get("type") == "AutoRoute" for k in c.get("components", [])))
    area = play_area(route, **kw)
    area["components"][0]["message"] = f"{parent_path}/PlayArea/SetBackMessage"
    level["children"].append(area)
    return level


# ---- guidance ---------------------------------------------------------------------------------------
def guide_arrow(path, vehicles, targets=(), markers=False, colour="#ffd600a0", height=4.4, reach=12.0):
    """An arrow floating over the driven coach, turned towards the next of `targets` (object paths,
    in driving order) or, with `markers`, the nearest stop with a minimap marker. `path` is where
    this object will sit in the scene."""
    # Nose up, so the chase camera, about level with it, sees its face rather than its edge; see-through,
    # so the stop it points at (right behind it, seen from the chase camera) still shows.
    head = [obj("GuideTilt", rot=[-50, 0, 0], children=[
        obj("GuideShaft", pos=[0, 0, -0.8], looks=shape("box", [0.7, 0.25, 2.6], colour)),
        obj("GuideHeadLeft", pos=[-0.55, 0, 0.6], rot=[0, 40, 0], looks=shape("box", [0.6, 0.25, 2.0], colour)),
        obj("GuideHeadRight", pos=[0.55, 0, 0.6], rot=[0, -40, 0], looks=shape("box", [0.6, 0.25, 2.0], colour))])]
    comp = put({"type": "GuideArrow", "vehicles": list(vehicles), "pointer": f"{path}/Pointer", "height": height,
                "reach": reach}, targets=list(targets), markers=markers)
    return obj(path.rsplit("/", 1)[1], components=[comp], children=[obj("Pointer", active=False, children=head)])


def fallback_camera():
    """A chase view below every other camera: it draws only while the level's own cameras are all
    off (a stop that switches the coach's camera off before its cut-scene one comes), so the screen
    never shows an empty frame. With no `playerCar` it follows the coach being driven."""
    return obj("FallbackCamera", pos=[0, 8, -14], components=[
        {"type": "ChaseCamera", "TPSDistance": 14, "TPSHeight": 6},
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": -10}])
