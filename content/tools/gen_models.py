"""Writes content/models/models.json: the window's models built from parts, and
the rules that say which scene object is drawn with which model or texture.

A part sits in its object's looks box: `at` and `size` are fractions of the
box (-0.5..0.5 on each axis), so one coach model fits every coach. `color` is a
colour or "body" (the object's own colour). Roles: "wheel" turns with the
distance the object travels, "steer" also turns with its heading; "door"
slides open while its door animator says open.
A rule matches an object by name (exact, or `prefix`) and, if given, shape.
Run: python3 content/tools/gen_models.py
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models", "models.json")

GLASS = "#1d2b36"
TYRE = "#1b1b1b"


def part(shape, at, size, color, **kw):
    p = {"shape": shape, "at": at, "size": size, "color": color}
    p.update(kw)
    return p


def wheels(length_m, height_m, width_m, axles, radius=0.52, track=0.42, clearance=0.0):
    """Wheels of a vehicle whose box is width x height x length metres and whose
    bottom is `clearance` metres above the road: the tyres reach down to the road."""
    ps = []
    ry = radius / height_m
    for z, front in axles:
        for side in (-1, 1):
            ps.append(part("wheel", [side * track, -0.5 + (radius - clearance) / height_m, z],
                           [0.34 / width_m, 2 * ry, 2 * radius / length_m], TYRE,
                           role="steer" if front else "wheel"))
    return ps


# Coach looks: what sets the garage's coaches apart.
COACHES = [
    # stripe colour, window style, roof unit, rear axles, skirt colour
    dict(stripe="#ffffff", windows="band", roof="ac", rear=1, skirt="#263238"),
    dict(stripe="#ffca28", windows="panes", roof="none", rear=1, skirt="#37474f"),
    dict(stripe="#e53935", windows="band", roof="luggage", rear=2, skirt="#212121"),
    dict(stripe="#29b6f6", windows="tall", roof="ac", rear=2, skirt="#455a64"),
    dict(stripe="#66bb6a", windows="panes", roof="luggage", rear=1, skirt="#3e2723"),
]


def coach(v, clearance=0.0):
    # Box 2.55 x 3.1 x 12 m; +z is the front. `clearance`: the box's bottom above the road.
    c = COACHES[v]
    ps = [
        part("box", [0, 0.06, 0], [1.0, 0.84, 1.0], "body"),
        part("box", [0, 0.49, 0], [0.98, 0.03, 0.99], "#eceff1"),          # roof
        part("box", [0, -0.37, 0], [1.004, 0.08, 0.97], c["skirt"]),
        part("box", [0, -0.2, 0], [1.012, 0.05, 1.006], c["stripe"]),       # round the sides and the back
        # Front: windscreen, route sign, lamps, grille, bumper.
        part("box", [0, 0.25, 0.503], [0.9, 0.34, 0.01], GLASS, role="glass"),
        part("box", [0, 0.455, 0.503], [0.7, 0.05, 0.012], "#ff9800"),
        part("box", [-0.36, -0.26, 0.503], [0.16, 0.05, 0.012], "#fff9c4"),
        part("box", [0.36, -0.26, 0.503], [0.16, 0.05, 0.012], "#fff9c4"),
        part("box", [0, -0.1, 0.503], [0.5, 0.08, 0.012], "#37474f"),
        part("box", [0, -0.33, 0.506], [0.98, 0.07, 0.02], "#9e9e9e"),
        # Back: window, engine grille with slats, lamps, plate, bumper.
        part("box", [0, 0.26, -0.503], [0.84, 0.26, 0.01], GLASS, role="glass"),
        part("box", [0, -0.04, -0.503], [0.62, 0.16, 0.012], "#37474f"),
        *[part("box", [0, -0.1 + k * 0.04, -0.505], [0.6, 0.012, 0.012], "#90a4ae") for k in range(4)],
        part("box", [-0.43, -0.08, -0.503], [0.08, 0.16, 0.012], "#d50000"),
        part("box", [0.43, -0.08, -0.503], [0.08, 0.16, 0.012], "#d50000"),
        part("box", [-0.43, 0.03, -0.503], [0.08, 0.05, 0.012], "#ffab00"),
        part("box", [0.43, 0.03, -0.503], [0.08, 0.05, 0.012], "#ffab00"),
        part("box", [0, -0.25, -0.505], [0.2, 0.045, 0.012], "#fafafa"),     # plate
        part("box", [0, -0.33, -0.506], [0.98, 0.07, 0.02], "#9e9e9e"),
        # Mirrors out front.
        part("box", [-0.54, 0.2, 0.47], [0.05, 0.1, 0.02], "#263238"),
        part("box", [0.54, 0.2, 0.47], [0.05, 0.1, 0.02], "#263238"),
    ]
    if c["windows"] == "band":
        ps.append(part("box", [0, 0.26, -0.04], [1.012, 0.26, 0.86], GLASS, role="glass"))
    elif c["windows"] == "tall":
        ps.append(part("box", [0, 0.22, -0.04], [1.012, 0.36, 0.86], GLASS, role="glass"))
        ps.append(part("box", [0, 0.05, -0.04], [1.014, 0.02, 0.86], c["stripe"]))
    else:
        for k in range(7):
            ps.append(part("box", [0, 0.26, -0.42 + k * 0.118], [1.012, 0.24, 0.1], GLASS, role="glass"))
    if c["roof"] == "ac":
        ps.append(part("box", [0, 0.53, -0.08], [0.6, 0.06, 0.28], "#cfd8dc"))
    elif c["roof"] == "luggage":
        ps.append(part("box", [0, 0.52, -0.1], [0.8, 0.03, 0.6], "#5d4037"))
        ps.append(part("box", [0, 0.55, -0.1], [0.7, 0.04, 0.5], "#8d6e63"))
    axles = [(0.33, True), (-0.3, False)] + ([(-0.2, False)] if c["rear"] == 2 else [])
    ps += wheels(12, 3.1, 2.55, axles, track=0.445, clearance=clearance)
    # Dark arches over the wheels.
    for z, _ in axles:
        for side in (-1, 1):
            ps.append(part("box", [side * 0.5, -0.3, z], [0.012, 0.2, 0.1], "#212121"))
    return ps


def car():
    # Box 2 x 1.5 x 4.5 m.
    ps = [
        part("box", [0, -0.08, 0], [1.0, 0.5, 1.0], "body"),
        part("box", [0, 0.3, -0.06], [0.86, 0.36, 0.5], "body"),
        part("box", [0, 0.3, -0.06], [0.88, 0.28, 0.46], GLASS, role="glass"),
        part("box", [0, 0.3, 0.19], [0.8, 0.28, 0.02], GLASS, role="glass"),
        part("box", [-0.33, 0.02, 0.503], [0.2, 0.08, 0.01], "#fff9c4"),
        part("box", [0.33, 0.02, 0.503], [0.2, 0.08, 0.01], "#fff9c4"),
        part("box", [-0.36, 0.02, -0.503], [0.16, 0.08, 0.01], "#d50000"),
        part("box", [0.36, 0.02, -0.503], [0.16, 0.08, 0.01], "#d50000"),
    ]
    ps += wheels(4.5, 1.5, 2.0, [(0.3, True), (-0.3, False)], radius=0.34, track=0.4)
    return ps


def door():
    # A box on the coach's right side (+x out). The doorway stays dark behind the
    # leaf when it slides away; shut, the leaf holds it inside.
    return [part("box", [0.2, 0, 0], [0.08, 0.98, 0.98], "#0b0f12"),
            part("box", [0, 0, 0], [1, 1, 1], "#263238", role="door"),
            part("box", [0, 0.12, 0], [1.3, 0.62, 0.8], GLASS, role="door"),
            part("box", [0, -0.02, 0], [1.4, 0.02, 0.9], "#90a4ae", role="door")]


def person():
    # Capsule 0.6 x 1.8 x 0.6 m: shirt in the object's colour.
    return [
        part("box", [-0.17, -0.27, 0], [0.26, 0.46, 0.3], "#37474f"),
        part("box", [0.17, -0.27, 0], [0.26, 0.46, 0.3], "#37474f"),
        part("box", [0, 0.12, 0], [0.72, 0.36, 0.42], "body"),
        part("box", [-0.44, 0.1, 0], [0.16, 0.34, 0.22], "body"),
        part("box", [0.44, 0.1, 0], [0.16, 0.34, 0.22], "body"),
        part("sphere", [0, 0.4, 0], [0.5, 0.17, 0.5], "#e0ac69"),
        part("sphere", [0, 0.44, -0.02], [0.52, 0.1, 0.5], "#3b2a20"),
    ]


def tree(kind):
    # A thin box or cylinder 1 x 10 x 1 m: trunk, then the crown much wider.
    ps = [part("cylinder", [0, -0.3, 0], [0.45, 0.4, 0.45], "#5d4037")]
    if kind == "pine":
        for k, (y, w) in enumerate([(-0.05, 4.2), (0.15, 3.2), (0.33, 2.0)]):
            ps.append(part("cone", [0, y, 0], [w, 0.3, w], ["#2e7d32", "#388e3c", "#43a047"][k]))
    else:
        ps.append(part("sphere", [0, 0.12, 0], [4.6, 0.5, 4.6], "#558b2f"))
        ps.append(part("sphere", [0.8, 0.28, 0.4], [3.0, 0.32, 3.0], "#689f38"))
        ps.append(part("sphere", [-0.9, 0.22, -0.5], [2.8, 0.3, 2.8], "#7cb342"))
    return ps


def cone():
    return [part("box", [0, -0.48, 0], [1.0, 0.04, 1.0], "#ff6d00"),
            part("cone", [0, 0.02, 0], [0.7, 0.96, 0.7], "#ff6d00"),
            part("cylinder", [0, 0.0, 0], [0.5, 0.14, 0.5], "#fafafa")]


def building(v):
    faces = ["facade0", "facade1", "facade2"][v % 3]
    return [part("box", [0, 0, 0], [1, 1, 1], "#ffffff", texture=faces, tile=[10, 3]),
            part("box", [0, 0.505, 0], [0.96, 0.01, 0.96], "#546e7a"),
            part("box", [0.2, 0.53, 0.1], [0.2, 0.05, 0.15], "#b0bec5")]


def shelter():
    # Box 2 x 3 x 5 m: a bus stop.
    return [part("box", [0, 0.47, 0], [1.2, 0.06, 1.05], "#546e7a"),
            part("box", [-0.45, 0, 0], [0.05, 0.9, 1.0], "#b3e5fc", role="glass"),
            part("box", [-0.45, 0, 0.49], [0.1, 1.0, 0.04], "#37474f"),
            part("box", [-0.45, 0, -0.49], [0.1, 1.0, 0.04], "#37474f"),
            part("box", [0.45, 0, 0.49], [0.1, 1.0, 0.04], "#37474f"),
            part("box", [0.45, 0, -0.49], [0.1, 1.0, 0.04], "#37474f"),
            part("box", [-0.2, -0.35, 0], [0.4, 0.05, 0.8], "#8d6e63"),
            part("box", [0.5, 0.3, 0.4], [0.04, 0.3, 0.16], "#1565c0")]


def rock():
    return [part("sphere", [0, -0.1, 0], [1.0, 0.8, 1.0], "body"),
            part("sphere", [0.25, -0.25, 0.2], [0.55, 0.5, 0.6], "#757575")]


def models():
    m = {f"coach{v}": coach(v) for v in range(len(COACHES))}
    # The driven coaches' body boxes sit 0.3 m up on their vehicle; the tyres still meet the road.
    m.update({f"bus{v}": coach(v, clearance=0.3) for v in range(len(COACHES))})
    m["car"] = car()
    m["door"] = door()
    m["person"] = person()
    m["tree"] = tree("broad")
    m["pine"] = tree("pine")
    m["cone"] = cone()
    for v in range(3):
        m[f"building{v}"] = building(v)
    m["shelter"] = shelter()
    m["rock"] = rock()
    m["fence"] = [part("box", [0, 0, 0], [1, 1, 1], "#ffffff", texture="fence", tile=[4, 2])]
    m["barrier"] = [part("box", [0, 0, 0], [1, 1, 1], "#ffffff", texture="kerb", tile=[2, 1])]
    return m


def rule(name, prefix=False, shape=None, **kw):
    r = {"name": name}
    if prefix:
        r["prefix"] = True
    if shape:
        r["shape"] = shape
    r.update(kw)
    return r


# `variant`: the model name gets the object's number (or its parent's), modulo `variants`.
RULES = [
    rule("Body", shape="box", model="bus", variants=len(COACHES)),
    rule("Vehicle", prefix=True, shape="box", model="coach", variants=len(COACHES)),
    rule("Dummy", prefix=True, shape="box", model="coach", variants=len(COACHES)),
    rule("EndBus", shape="box", model="coach2"),
    rule("Shown", prefix=True, shape="box", model="coach", variants=len(COACHES)),
    rule("Car", prefix=True, shape="box", model="car"),
    rule("Door", shape="box", model="door"),
    rule("Cone", prefix=True, model="cone"),
    rule("Tree", prefix=True, model="pine"),
    rule("Block", prefix=True, shape="box", model="building", variants=3),
    rule("Shelter", shape="box", model="shelter"),
    rule("Scenery", prefix=True, shape="box", model="building", variants=3),
    rule("Rock", prefix=True, shape="box", model="rock"),
    rule("Wall", prefix=True, shape="box", model="fence"),
    rule("Barrier", prefix=True, shape="box", model="barrier"),
    rule("P", shape="capsule", model="person"),
    rule("W", shape="capsule", model="person"),
    rule("Walker", prefix=True, shape="capsule", model="person"),
    rule("Waiting", prefix=True, shape="capsule", model="person"),
    rule("Driver", prefix=True, shape="capsule", model="person"),
    rule("Character", prefix=True, shape="capsule", model="person"),
    rule("Population", prefix=True, shape="capsule", model="person"),
    # Flat ground: texture tiles of `tile` metres; `along` says which texture
    # axis follows the long side; `tint` false keeps the paint its own colour.
    rule("Road", prefix=True, shape="plane", texture="road", tile=[12, 12], along="v"),
    rule("Kerb", prefix=True, shape="box", texture="kerb", tile=[4, 1], wall=True),
    rule("LastPoint", shape="plane", texture="bay", stretch=True, along="v", tint=False, layer=2),
    rule("Marker", shape="plane", texture="bay_stop", stretch=True, along="u", tint=False, layer=2),
    rule("Yard", shape="plane", texture="yard", tile=[8, 8], tint=False),
    rule("Track", prefix=True, shape="plane", texture="mainroad", tile=[12, 12], along="v"),
    rule("maintexture", shape="plane", texture="grass", tile=[16, 16], layer=0),
    rule("deserttexture", shape="plane", texture="sand", tile=[16, 16], layer=0),
    rule("terraintexture", shape="plane", texture="snowfield", tile=[16, 16], layer=0),
    rule("rockterrain", shape="plane", texture="rock", tile=[16, 16], layer=0),
    rule("rocktern", prefix=True, shape="plane", texture="rock2", tile=[16, 16], layer=0),
    rule("Ground", shape="box", texture="grass", tile=[16, 16], layer=0),
    rule("Floor", shape="plane", texture="yard", tile=[4, 4]),
]


def main():
    text = json.dumps({"rules": RULES, "models": models()}, indent=1) + "\n"
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{OUT} is out of date: run {sys.argv[0]}")
        return
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(text)
    print(f"gen_models: {len(models())} models, {len(RULES)} rules in {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
