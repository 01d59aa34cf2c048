"""Routes for the autoplay driver, built from the same layout numbers that place a level's roads
and volumes (docs/scenes.md, "Autoplay routes").

A route is an `AutoRoute` object placed under its level's root, so its points are in the level's
frame: ordered points with target speeds (km/h, below 0 in reverse), halts at some of them with what
to wait for there, the buttons a player presses when they show, and what tells the level is over.
"""
import math

CRUISE = 45.0      # km/h on a clear straight
BEND = 20.0        # km/h through a right-angle bend
APPROACH = 15.0    # km/h into a halt
SWERVE = 25.0      # km/h past a hazard in the other lane


def stop(point, volume=None, heading=0.0, tolerance=180.0, slow=1.0, until="seconds", what=None, seconds=0.0):
    s = {"point": point, "heading": heading, "tolerance": tolerance, "slow": slow, "until": until,
         "seconds": seconds}
    if volume:
        s["volume"] = volume
    if what:
        s["what"] = what
    return s


def route(mode, level, vehicles, path, stops=(), buttons=(), completed=(), failed=(), loop=False, name="AutoRoute",
          pos=None, rot=None):
    """The route object. `path` is a list of (x, z, speed) in the parent's frame."""
    comp = {"type": "AutoRoute", "mode": mode, "level": level, "vehicles": list(vehicles),
            "points": [{"position": [round(x, 3), 0, round(z, 3)], "speed": round(v, 2)} for x, z, v in path],
            "stops": list(stops), "buttons": list(buttons), "completed": list(completed), "failed": list(failed)}
    if loop:
        comp["loop"] = True
    o = {"name": name, "components": [comp]}
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    return o


def index_of(path, x, z):
    """Index of the path point nearest (x, z): where a halt goes."""
    return min(range(len(path)), key=lambda i: (path[i][0] - x) ** 2 + (path[i][1] - z) ** 2)


def fillet(path, radius, speed=BEND, steps=6, keep=()):
    """Rounds every corner of a polyline with an arc of `radius` (less where the legs are short),
    driven at `speed`. Points whose index is in `keep` stay sharp (halts, reversing points)."""
    out = [path[0]]
    for i in range(1, len(path) - 1):
        (ax, az, _), (bx, bz, bv), (cx, cz, cv) = path[i - 1], path[i], path[i + 1]
        d1 = (bx - ax, bz - az)
        d2 = (cx - bx, cz - bz)
        l1, l2 = math.hypot(*d1), math.hypot(*d2)
        if i in keep or l1 < 1e-6 or l2 < 1e-6:
            out.append(path[i])
            continue
        u1 = (d1[0] / l1, d1[1] / l1)
        u2 = (d2[0] / l2, d2[1] / l2)
        turn = math.atan2(u1[0] * u2[1] - u1[1] * u2[0], u1[0] * u2[0] + u1[1] * u2[1])
        if abs(turn) < math.radians(8):
            out.append(path[i])
            continue
        cut = min(radius * math.tan(abs(turn) / 2), 0.45 * l1, 0.45 * l2)
        r = cut / math.tan(abs(turn) / 2)
        start = (bx - u1[0] * cut, bz - u1[1] * cut)
        # The arc's centre lies to the side the route turns to.
        side = 1 if turn > 0 else -1
        normal = (-u1[1] * side, u1[0] * side)
        centre = (start[0] + normal[0] * r, start[1] + normal[1] * r)
        a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
        v = min(speed, bv) if bv >= 0 else max(-speed, bv)
        for k in range(steps + 1):
            a = a0 + turn * k / steps
            out.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a), v))
    out.append(path[-1])
    return out


def lane_changes(a, b, lane, other, hazards, speed=CRUISE, slow=SWERVE, clear=9.5, ramp=15.0):
    """Points along a straight from `a` to `b` (distances along the axis) at offset `lane`, moving
    to offset `other` past each hazard (distance along). Returns (along, offset, speed)."""
    sign = 1 if b >= a else -1
    spans = []
    for h in sorted(hazards, key=lambda h: sign * h):
        lo, hi = sorted((h - sign * clear, h + sign * clear), key=lambda v: sign * v)
        if spans and sign * (lo - spans[-1][1]) < 2 * ramp:
            spans[-1][1] = hi
        else:
            spans.append([lo, hi])
    pts = [(a, lane, speed)]
    for lo, hi in spans:
        pts += [(lo - sign * ramp, lane, slow), (lo, other, slow), (hi, other, slow), (hi + sign * ramp, lane, speed)]
    pts.append((b, lane, speed))
    return [p for p in pts if sign * (p[0] - a) >= 0 and sign * (b - p[0]) >= 0]


# ---- pick-up mode ---------------------------------------------------------------------------------
def pickup(index, root, lay, has_pick, has_drop, hazards):
    """The pick-up level `index` (0-based): north up the lane to the pick-up bay, on to the junction,
    east to the drop-off bay, passing hazards in the other lane. `lay` holds the layout numbers."""
    lane, pick_z, east_z, drop_x = lay["LANE"], lay["PICK_Z"], lay["EAST_Z"], lay["DROP_X"]
    north = [z for x, z in hazards if abs(x - lane) < 3 and z < east_z - 8]
    east = [x for x, z in hazards if z >= east_z - 8]
    path = []
    end_z = east_z - lane if has_drop else pick_z
    legs = lane_changes(0.0, end_z, lane, -lane, north)
    for z, x, v in legs:
        path.append((x, z, v))
    if has_pick:
        # Into the bay slowly and straight.
        path = [p for p in path if not (pick_z - 25 < p[1] < pick_z + 12)]
        k = next(i for i, p in enumerate(path) if p[1] >= pick_z + 12) if has_drop else len(path)
        path[k:k] = [(lane, pick_z - 25, CRUISE), (lane, pick_z - 10, APPROACH), (lane, pick_z, APPROACH),
                     (lane, pick_z + 12, CRUISE)]
        if not has_drop:
            path = path[:k + 3]
    if has_drop:
        turn_in = (lane, east_z - lane, BEND)
        path = [p for p in path if p[1] < east_z - lane - 1] + [turn_in]
        for x, z, v in lane_changes(lane, drop_x, east_z - lane, east_z + lane, east):
            if x > lane + 1:
                path.append((x, z, v))
        path = [p for p in path if not (p[1] >= east_z - lane - 1 and drop_x - 25 < p[0])]
        path += [(drop_x - 25, east_z - lane, CRUISE), (drop_x - 10, east_z - lane, APPROACH),
                 (drop_x, east_z - lane, APPROACH)]
    keep = {i for i, p in enumerate(path) if p[2] == APPROACH}
    path = fillet(path, 12.0, keep=keep)
    stops = []
    canvas = "/Canvas"
    if has_pick:
        stops.append(stop(index_of(path, lane, pick_z), volume=f"{root}/PickStop", heading=0, tolerance=20,
                          until="cycle", what=f"{canvas}/AllControlls", seconds=60))
    if has_drop:
        stops.append(stop(index_of(path, drop_x, east_z - lane), volume=f"{root}/DropStop", heading=90, tolerance=20,
                          until="shown", what=f"{canvas}/congrats", seconds=60))
    return route("pickup", index, ["/Bus"], path, stops,
                 buttons=[f"{canvas}/StartEnginePanel/StartEngineBtn", f"{canvas}/Objective{index + 1}/OkButton"],
                 completed=[f"{canvas}/congrats"], failed=[f"{canvas}/youlos"])
