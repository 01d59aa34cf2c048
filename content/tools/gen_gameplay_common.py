"""Road geometry and UI pieces for the "Gameplay" levels (used by gen_gameplay_scene.py).

A road is a list of centre-line points (x, z) in its level's own frame, driven from
the first point to the last. Everything placed along a road (volumes, stop poses,
walkers, props) is placed by its distance along that line and an offset to the
right of it, so a driver's route follows from the same points.
"""
import math

import scenebuild
from scenebuild import obj, shape, ui, label, picture  # noqa: F401  (re-exported to the two halves)

ROAD_WIDTH = 12
VERGE = ROAD_WIDTH / 2


def heading(a, b):
    """Yaw in degrees of the way from a to b (0 faces +z, 90 faces +x)."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def at(points, s, side=0.0):
    """(x, z, yaw) at distance s along the road, `side` metres to its right."""
    s = max(0.0, min(s, length(points)))
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        if s <= seg or b == points[-1]:
            t = 0 if seg == 0 else s / seg
            yaw = heading(a, b)
            r = math.radians(yaw)
            x = a[0] + (b[0] - a[0]) * t + math.cos(r) * side
            z = a[1] + (b[1] - a[1]) * t - math.sin(r) * side
            return round(x, 3), round(z, 3), round(yaw, 3)
        s -= seg
    raise ValueError("empty road")


def look_at(eye, target):
    """Euler degrees [pitch, yaw, 0] for a camera at eye looking at target (x, y, z)."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def road_pieces(points, color, material="road", name="Road"):
    """The road surface: one strip per stretch, a square at each bend."""
    pieces = []
    for k, (a, b) in enumerate(zip(points, points[1:])):
        mid = [(a[0] + b[0]) / 2, 0.02, (a[1] + b[1]) / 2]
        pieces.append(obj(f"{name}{k}", pos=[round(v, 3) for v in mid], rot=[0, round(heading(a, b), 3), 0],
                          looks=shape("plane", [ROAD_WIDTH, 0.02, round(math.dist(a, b), 3)], color),
                          components=[{"type": "MeshRenderer", "material": material}]))
    for k, p in enumerate(points[1:-1]):
        pieces.append(obj(f"{name}Bend{k}", pos=[p[0], 0.021, p[1]],
                          looks=shape("plane", [ROAD_WIDTH, 0.02, ROAD_WIDTH], color),
                          components=[{"type": "MeshRenderer", "material": material}]))
    return pieces


def pose(points, s, side=0.0, y=0.1):
    """Position and rotation lists for something standing on the road at s."""
    x, z, yaw = at(points, s, side)
    return [x, y, z], [0, yaw, 0]


def rocks(points, every=45, side=VERGE + 5, color="#616161"):
    """Untagged boulders along both verges: hitting one shows a notice."""
    out = []
    total = length(points)
    s, k = 25.0, 0
    while s < total - 10:
        for sign in (-1, 1):
            p, r = pose(points, s, sign * side, 1.5)
            out.append(obj(f"Rock{k}", pos=p, rot=r, looks=shape("box", [3, 3, 3], color),
                           components=[{"type": "BoxCollider", "size": [3, 3, 3]}]))
            k += 1
        s += every
    return out


# Garage order: the index is VehicleSelection_Lumbrix._index.
VEHICLES = [
    ("Coach0", "#e8b923", [2.6, 3.0, 12]),
    ("Coach1", "#2f80ed", [2.6, 3.2, 12.5]),
    ("Coach2", "#d63031", [2.5, 4.2, 11]),
    ("Coach3", "#27ae60", [2.6, 3.4, 13]),
    ("Coach4", "#dfe6e9", [2.55, 3.1, 12]),
]


def call(target, script, op, arg=None):
    return scenebuild.call(op, arg, target, script)


def button(name, rect, caption, bindings, color="#37474fdd", size=24, active=True, children=None):
    return scenebuild.button(name, rect, caption, bindings, color=color, size=size, active=active, children=children)


def panel(name, rect, color, children, active=False):
    return obj(name, active=active, looks=ui(rect, color), children=children)


def camera(name, eye, target, depth=10, active=False, fov=55):
    return obj(name, active=active, pos=[round(v, 3) for v in eye], rot=look_at(eye, target),
               components=[{"type": "Camera", "fieldOfView": fov, "depth": depth, "farClipPlane": 1500}])


def walker(name, start, end, speed=1.4, enabled=True, active=True, color="#8d6e63", spot_parent=""):
    """A person walking from start to end (Part of the level, local points), then gone."""
    return [
        obj(name, active=active, pos=[start[0], 0.9, start[1]], looks=shape("capsule", [0.6, 1.8, 0.6], color),
            components=[{"type": "Animator"},
                        {"type": "passengerpath", "enabled": enabled, "walingSpeed": speed, "rotationSpeed": 4,
                         "Distance": 0.2, "Way": [f"{spot_parent}/{name}To"], "start_point": f"{spot_parent}/{name}Spot"}]),
        obj(f"{name}To", pos=[end[0], 0.9, end[1]]),
        obj(f"{name}Spot", pos=[start[0], 0.03, start[1]], looks=shape("plane", [0.8, 0.02, 0.8], "#ffffff55")),
    ]
