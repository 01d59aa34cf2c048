"""Routes for the autoplay driver, built from the same layout numbers that place a level's roads
and volumes (docs/scenes.md, "Autoplay routes").

A route is an `AutoRoute` object placed under its level's root, so its points are in the level's
frame: ordered points with target speeds (km/h, below 0 in reverse), halts at some of them with what
to wait for there, the buttons a player presses when they show, and what tells the level is over.
"""
import math

from scenebuild import put

CRUISE = 45.0      # km/h on a clear straight
BEND = 20.0        # km/h through a right-angle bend
APPROACH = 15.0    # km/h into a halt
SWERVE = 25.0      # km/h past a hazard in the other lane


def stop(point, volume=None, heading=0.0, tolerance=180.0, slow=1.0, until="seconds", what=None, seconds=0.0,
         reach=None, named=None):
    s = {"point": point, "heading": heading, "tolerance": tolerance, "slow": slow, "until": until,
         "seconds": seconds}
    if reach is not None:
        s["reach"] = reach
    return put(s, named=named, volume=volume, what=what)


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


# ---- open yards: a path found around the obstacles -------------------------------------------------
def _blocked(x, z, boxes, margin):
    for cx, cz, hx, hz, yaw in boxes:
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        dx, dz = x - cx, z - cz
        # Into the box's frame (yaw turns +z towards +x).
        lx, lz = dx * c - dz * s, dx * s + dz * c
        if abs(lx) <= hx + margin and abs(lz) <= hz + margin:
            return True
    return False


def _clear_line(a, b, boxes, margin, bounds):
    n = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.5))
    for k in range(n + 1):
        x = a[0] + (b[0] - a[0]) * k / n
        z = a[1] + (b[1] - a[1]) * k / n
        if _blocked(x, z, boxes, margin) or not (bounds[0] + margin <= x <= bounds[1] - margin
                                                  and bounds[2] + margin <= z <= bounds[3] - margin):
            return False
    return True


def find_path(start, goal, boxes, bounds, margin=3.5, cell=1.0):
    """Shortest way on a grid from `start` to `goal` (x, z) that keeps `margin` from every box
    (cx, cz, half x, half z, yaw degrees) and inside `bounds` (x0, x1, z0, z1); then the corners
    that a straight line can skip are dropped."""
    import heapq
    nx = int((bounds[1] - bounds[0]) / cell) + 1
    nz = int((bounds[3] - bounds[2]) / cell) + 1

    def cell_of(p):
        return (round((p[0] - bounds[0]) / cell), round((p[1] - bounds[2]) / cell))

    def at(c):
        return (bounds[0] + c[0] * cell, bounds[2] + c[1] * cell)

    def free(c):
        x, z = at(c)
        return (0 <= c[0] < nx and 0 <= c[1] < nz and not _blocked(x, z, boxes, margin)
                and bounds[0] + margin <= x <= bounds[1] - margin and bounds[2] + margin <= z <= bounds[3] - margin)

    s, g = cell_of(start), cell_of(goal)
    todo = [(0.0, s)]
    cost = {s: 0.0}
    came = {}
    steps = [(dx, dz) for dx in (-1, 0, 1) for dz in (-1, 0, 1) if dx or dz]
    while todo:
        _, c = heapq.heappop(todo)
        if c == g:
            break
        for dx, dz in steps:
            n = (c[0] + dx, c[1] + dz)
            if n != g and not free(n):
                continue
            new = cost[c] + math.hypot(dx, dz)
            if new < cost.get(n, 1e18):
                cost[n] = new
                came[n] = c
                heapq.heappush(todo, (new + math.hypot(n[0] - g[0], n[1] - g[1]), n))
    if g not in came and g != s:
        raise ValueError(f"no way from {start} to {goal}")
    cells = [g]
    while cells[-1] != s:
        cells.append(came[cells[-1]])
    pts = [start] + [at(c) for c in reversed(cells[1:-1])] + [goal]
    out = [pts[0]]
    i = 0
    while i < len(pts) - 1:
        j = len(pts) - 1
        while j > i + 1 and not _clear_line(pts[i], pts[j], boxes, margin, bounds):
            j -= 1
        out.append(pts[j])
        i = j
    return out


def yard(start, start_yaw, goal, goal_yaw, boxes, bounds, speed=25.0, straight=20.0, margin=4.5, radius=9.0):
    """From `start` facing `start_yaw` to `goal`, coming in along `goal_yaw` for the last `straight`
    metres. Returns (x, z, speed) points."""
    gy = math.radians(goal_yaw)
    sy = math.radians(start_yaw)
    lead = (start[0] + math.sin(sy) * 10, start[1] + math.cos(sy) * 10)
    entry = (goal[0] - math.sin(gy) * straight, goal[1] - math.cos(gy) * straight)
    # The way in is lined up a bus length further back, where there is room, so the bend before it
    # can be rounded off and the coach still comes in straight.
    middle, back = None, straight
    for extra in (14.0, 10.0, 6.0, 0.0):
        back = straight + extra
        pre = (goal[0] - math.sin(gy) * back, goal[1] - math.cos(gy) * back)
        if extra and not _clear_line(pre, entry, boxes, margin * 0.7, bounds):
            continue
        try:
            middle = find_path(lead, pre, boxes, bounds, margin)
            break
        except ValueError:
            if not extra:
                raise
    pts = [start] + middle + ([entry] if back > straight else []) + [goal]
    path = [(x, z, speed) for x, z in pts]
    path[-1] = (goal[0], goal[1], APPROACH)
    path[-2] = (path[-2][0], path[-2][1], APPROACH)
    # With no room to line up further back, the bend onto the way in is rounded too: taken sharp,
    # a driver on the keys swings wide of it into the cars beside the goal.
    keep = {len(path) - 2} if back > straight else set()
    return fillet(path, radius, speed=min(BEND, speed), keep=keep)


# ---- parking mode -----------------------------------------------------------------------------------
def parking(index, plan, looks, vehicles, start=(0.0, 5.0), bounds=(-40.0, 40.0, -5.0, 125.0)):
    """The parking level `index`: from the start round the obstacles into the goal, which completes
    the level as soon as the coach touches it."""
    boxes = [(x, z, looks[kind][1][0] / 2, looks[kind][1][2] / 2, yaw) for kind, x, z, yaw in plan["obstacles"]]
    path = yard(start, 0.0, plan["goal"], plan["yaw"], boxes, bounds)
    canvas = "/Canvas"
    return route("parking", index, vehicles, path, buttons=[f"{canvas}/EngineButton"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailPanel"])


# ---- city mode --------------------------------------------------------------------------------------
def city(index, root, plan, vehicles, start_z=5.0, speed=30.0):
    """The city level `index`: up its street through every volume in turn; the volumes themselves
    hold the coach at the stops, the fuel station and the wash, and the last one ends the level."""
    end_z = max(z for _, _, z in plan) + 10
    path = [(0.0, start_z, speed)]
    for tag, x, z in sorted(plan, key=lambda v: v[2]):
        if abs(x) < 4:
            path.append((0.0, z - 8, speed))
            path.append((0.0, z + 2, APPROACH if tag in ("npick", "Mpick", "mdROP", "l_3", "carwash") else speed))
    path.append((0.0, end_z, APPROACH))
    canvas = "/Canvas"
    return route("city", index, vehicles, path,
                 buttons=[f"{root}/Instruction/OkButton", f"{canvas}/EngineButton",
                          f"{canvas}/FUELMAIN/FullPanel/Fuel500", f"{canvas}/FUELMAIN/DoneButton"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailedPanel"])


# ---- maze mode --------------------------------------------------------------------------------------
def maze(index, plan, vehicles, margin=4.0, speed=30.0):
    """The maze level `index`: the shortest way between the walls from the start into the finish."""
    cx, cz = plan["centre"]
    sx, sz = plan["size"]
    bounds = (cx - sx / 2, cx + sx / 2, cz - sz / 2, cz + sz / 2)
    boxes = [((x1 + x2) / 2, (z1 + z2) / 2, abs(x2 - x1) / 2 + 0.5, abs(z2 - z1) / 2 + 0.5, 0)
             for x1, z1, x2, z2 in plan["walls"]]
    x, z, yaw = plan["start"]
    lead = (x + math.sin(math.radians(yaw)) * 8, z + math.cos(math.radians(yaw)) * 8)
    fx, fz = plan["finish"][:2]
    pts = [(x, z)] + find_path(lead, (fx, fz), boxes, bounds, margin)
    path = fillet([(px, pz, speed) for px, pz in pts], 8.0, speed=BEND)
    canvas = "/Canvas"
    return route("maze", index, vehicles, path, buttons=[f"{canvas}/StartButton", f"{canvas}/TutorialImage/TutorialOk"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailedPanel"])


# ---- mode-3 off-road ----------------------------------------------------------------------------------
def mode3(index, root, plan, vehicles, start_z=5.0, speed=30.0, side=4.6):
    """The mode-3 level `index`: up its track through every volume, past the "Fail" pools on the
    verge; the stop volumes hold the vehicle and the last one ends the level."""
    fails = [z for tag, z in plan if tag == "Fail"]
    end_z = max(z for _, z in plan) + 10
    path = [(x, z, v) for z, x, v in lane_changes(start_z, end_z, 0.0, side, fails, speed=speed, clear=8.0)]
    canvas = "/Canvas"
    return route("mode3", index, vehicles, path,
                 buttons=[f"{root}/Instruction/OkButton", f"{canvas}/startbtnnn", f"{canvas}/doorclosebtn",
                          f"{canvas}/dropdoorclosebtn", f"{canvas}/skipbtn", f"{canvas}/fuelpanel/Fuel500"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailedPanel"])


# ---- scene "Gameplay": roads given by their centre line -------------------------------------------
def _along(road, s, side=0.0):
    """(x, z) at distance s along a centre line, `side` metres to its right."""
    s = max(0.0, min(s, sum(math.dist(a, b) for a, b in zip(road, road[1:]))))
    for a, b in zip(road, road[1:]):
        seg = math.dist(a, b)
        if s <= seg or b == road[-1]:
            t = 0 if seg == 0 else s / seg
            yaw = math.atan2(b[0] - a[0], b[1] - a[1])
            return (a[0] + (b[0] - a[0]) * t + math.cos(yaw) * side, a[1] + (b[1] - a[1]) * t - math.sin(yaw) * side)
        s -= seg
    raise ValueError("empty road")


def _road_path(road, halts, end, speed, side=0.0, radius=25.0):
    """Points up a road's centre line from its start to distance `end`, slowing into each halt
    (distances along). Returns (path, index of each halt's point)."""
    marks = sorted(set([0.0, end] + [s for h in halts for s in (h - 25, h - 10, h)] +
                       [sum(math.dist(a, b) for a, b in zip(road[:i + 1], road[1:i + 1])) for i in range(1, len(road) - 1)]))
    marks = [m for m in marks if 0 <= m <= end]
    path = []
    for m in marks:
        v = APPROACH if any(h - 10 <= m <= h for h in halts) else speed
        path.append((*_along(road, m, side), v))
    keep = {i for i, m in enumerate(marks) if m in halts}
    path = fillet(path, radius, keep=keep)
    where = [index_of(path, *_along(road, h, side)) for h in halts]
    return path, where


def offroad(index, road, events, vehicles, canvas, speed=35.0):
    """The off-road level `index`: up its road through every volume; at the passenger and drop-off
    stops the coach halts in the bay until the door has closed, and a refuelling stop or the
    completion point ends the level."""
    ends = [s for tag, s, *_ in events if tag in ("filling", "comp")]
    end = (min(ends) if ends else max(s for _, s, *_ in events)) + 6
    halts = [s for tag, s, *_ in events if tag in ("1sttrigger", "dropp")]
    halts += [min(ends) + 2] if ends else []
    path, where = _road_path(road, halts, end, speed)
    stops, k = [], 0
    for tag, s, *_ in events:
        if tag not in ("1sttrigger", "dropp"):
            continue
        i = where[halts.index(s)]
        # The door's drag holds the coach as soon as it is in the bay, short of its middle; the
        # controls going away tells the driver it is there.
        stops.append(stop(i, heading=0, reach=3.0, until="cycle", what=f"{canvas}/Ui", seconds=60))
    return route("offroad", index, vehicles, path, stops,
                 buttons=[f"{canvas}/Instructions/Instruction{index}/OkButton", f"{canvas}/startbtnnn",
                          f"{canvas}/doorclosebtn", f"{canvas}/dropdoorclosebtn", f"{canvas}/fuelpanel/Fuel500"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailedPanel", f"{canvas}/TimeUp"])


def routed(index, road, events, vehicles, canvas, ui, speed=35.0):
    """The route level `index`: up its road, halting at each stop; the bay snaps the bus in and
    lets it go when the passengers are done, and the last stop ends the level."""
    halts = [s for tag, s in events if tag in ("parking", "Drop", "Drop1", "Pump")]
    path, where = _road_path(road, halts, max(halts) + 4, speed)
    stops = [stop(i, reach=3.0, until="cycle", what=ui, seconds=60) for i in where]
    return route("route", index, vehicles, path, stops,
                 buttons=[f"{canvas}/Instructions/Ins{index}/OkButton"],
                 completed=[f"{canvas}/CompletePanel"], failed=[f"{canvas}/FailPanel"])


# ---- free mode ------------------------------------------------------------------------------------------
def free(corners, start, stops, vehicles, canvas, speed=40.0, radius=14.0):
    """Round the ring from `start` through `corners` (the lane's corners in driving order) and
    back, for good. Every bay lies on the way: `stops` lists (x, z, heading, path of the stop
    once it is copied in); a halt applies only while its stop is in the world. One pick-up and
    its drop-off, seen through, make the one stop cycle that wins."""
    ring = [start] + list(corners) + [start]

    def place(x, z):
        # (leg, distance along it) of a point on the ring.
        best = None
        for k, (a, b) in enumerate(zip(ring, ring[1:])):
            d = (b[0] - a[0], b[1] - a[1])
            n = math.hypot(*d)
            t = max(0.0, min(1.0, ((x - a[0]) * d[0] + (z - a[1]) * d[1]) / (n * n)))
            off = math.hypot(a[0] + d[0] * t - x, a[1] + d[1] * t - z)
            if best is None or off < best[0]:
                best = (off, k, t * n)
        return best[1], best[2]

    marks = []
    for k, (a, b) in enumerate(zip(ring, ring[1:])):
        marks.append((k, 0.0, a, speed, None))
    for x, z, heading, named in stops:
        k, s = place(x, z)
        a, b = ring[k], ring[k + 1]
        n = math.dist(a, b)
        for back, v in ((25.0, speed), (10.0, APPROACH)):
            if s - back > 2:
                t = (s - back) / n
                marks.append((k, s - back, (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), v, None))
        marks.append((k, s, (x, z), APPROACH, (heading, named)))
    marks.sort(key=lambda m: (m[0], m[1]))
    path = [(p[0], p[1], v) for _, _, p, v, _ in marks]
    keep = {i for i, m in enumerate(marks) if m[4] or m[3] == APPROACH}
    path = fillet(path, radius, keep=keep)
    halts = []
    for _, _, p, _, h in marks:
        if h:
            halts.append(stop(index_of(path, *p), named=h[1], heading=h[0], tolerance=20, until="cycle",
                              what=f"{canvas}/AllControlls", seconds=60))
    r = route("free", 0, vehicles, path, halts,
              buttons=[f"{canvas}/StartEnginePanel/StartEngineBtn", f"{canvas}/ObjectiveDialog/OkButton"],
              loop=True)
    r["components"][0]["cycles"] = 2
    return r
