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


def write_json(out, data):
    """Writes a content file with a one-space indent and a final newline; with --check, only says
    whether the committed one is current."""
    text = json.dumps(data, indent=1) + "\n"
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


def bus_cameras(name, size, chase_depth):
    """Chase, Inside and Top: the vehicle's own cameras, so only the driven vehicle's are live."""
    return [
        obj("Chase", components=[
            {"type": "ChaseCamera", "playerCar": f"/{name}", "TPSDistance": 12, "TPSHeight": 4.5},
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "depth": chase_depth}]),
        obj("Inside", active=False, pos=[0.7, 2.4, size[2] / 2 - 1.2],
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
    """Renders {name: svg text} to content/pictures with rsvg-convert (Debian package librsvg2-bin)."""
    os.makedirs(PICTURES, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in sorted(drawings.items()):
            src = os.path.join(tmp, name + ".svg")
            with open(src, "w") as f:
                f.write(text)
            subprocess.run(["rsvg-convert", "-o", os.path.join(PICTURES, name + ".png"), src], check=True)
    print(f"{tool}: {len(drawings)} {what} in {os.path.normpath(PICTURES)}", file=sys.stderr)
