#!/usr/bin/env python3
"""Adds levels to a copy of the game's content with the generators alone and plays them.

    add_level.py COACHWAY SOURCE_DIR WORK_DIR [MODE ...]

MODE "route" (the default) adds the level of tests/fixtures/levels/route_extra.json; any other
mode ("offroad", "mode3", "city", "maze", "parking") gets one more level like its last one,
taken from its generator's own table. Every generator writes its scene into
WORK_DIR/content/scenes (`--extra-levels FILE --out DIR`), beside links to the rest of the
game's content. Then only the modes' scenes and their menus have changed, each new level has
its button in its level list, wholly on the 1280 x 720 screen, `--check-content` passes, the
autoplay driver completes each new level, and the main menu's route list opens the new route
level."""
import importlib
import json
import os
import shutil
import subprocess
import sys

coachway, source, work = sys.argv[1:4]
modes = sys.argv[4:] or ["route"]
content = os.path.join(source, "content")
tools = os.path.join(content, "tools")
sys.path.insert(0, tools)
sys.dont_write_bytecode = True
copy = os.path.join(work, "content")
failures = []

# Per mode: its generator module (whose LEVELS the level joins), its scene, and the list
# (scene, panel) that offers its levels.
MODES = {
    "route": ("gen_gameplay_route", "Gameplay.json", "MainMenu", "Canvas/RouteLevels"),
    "offroad": ("gen_gameplay_offroad", "Gameplay.json", "Privicypanel", "Canvas/Hub/OffroadLevels"),
    "mode3": ("gen_mode3", "Gameplay_mode3.json", "MainMenu", "Canvas/OffroadLevels"),
    "city": ("gen_citymode", "Citymode.json", "MainMenu", "Canvas/CityLevels"),
    "maze": ("gen_mazemode", "Mazemode.json", "Privicypanel", "Canvas/Hub/MazeLevels"),
    "parking": ("gen_parking", "Parking.json", "MainMenu", "Canvas/ParkingLevels"),
}
GENERATORS = ("gen_gameplay_scene.py", "gen_mode3.py", "gen_citymode.py", "gen_mazemode.py", "gen_parking.py",
              "gen_mainmenu.py", "gen_privicypanel.py")


def fail(what):
    failures.append(what)
    print("FAIL " + what, flush=True)


def run(args):
    print("$ " + " ".join(args), flush=True)
    r = subprocess.run(args, capture_output=True, text=True)
    print(r.stdout + r.stderr, end="", flush=True)
    return r


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return o if not rest else find(o.get("children", []), rest)
    return None


shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(copy, "scenes"))
for name in os.listdir(content):
    if name not in ("scenes", "tools"):
        os.symlink(os.path.join(content, name), os.path.join(copy, name))
for name in os.listdir(os.path.join(content, "scenes")):
    shutil.copy(os.path.join(content, "scenes", name), os.path.join(copy, "scenes", name))

extra, first_new = {}, {}
with open(os.path.join(source, "tests", "fixtures", "levels", "route_extra.json"), encoding="utf-8") as f:
    route_fixture = json.load(f)["route"]
for mode in modes:
    table = importlib.import_module(MODES[mode][0]).LEVELS
    first_new[mode] = len(table) + 1  # 1-based, as the lists and autoplay count
    extra[mode] = route_fixture if mode == "route" else [table[-1]]
extra_file = os.path.join(work, "extra_levels.json")
with open(extra_file, "w", encoding="utf-8") as f:
    json.dump(extra, f)

for gen in GENERATORS:
    if run([sys.executable, os.path.join(tools, gen), "--extra-levels", extra_file,
            "--out", os.path.join(copy, "scenes")]).returncode != 0:
        fail(gen + " did not write its scene")
changed = sorted(n for n in os.listdir(os.path.join(copy, "scenes"))
                 if open(os.path.join(copy, "scenes", n), "rb").read()
                 != open(os.path.join(content, "scenes", n), "rb").read())
want = sorted({MODES[m][1] for m in modes} | {MODES[m][2] + ".json" for m in modes})
print("regenerated scenes that changed: " + ", ".join(changed), flush=True)
if changed != want:
    fail("the new levels changed " + ", ".join(changed) + " rather than " + ", ".join(want))

for mode in modes:
    _, _, scene, panel = MODES[mode]
    with open(os.path.join(copy, "scenes", scene + ".json"), encoding="utf-8") as f:
        menu = json.load(f)
    last = first_new[mode] + len(extra[mode]) - 1
    for n in range(first_new[mode], last + 1):
        button = find(menu["objects"], f"{panel}/Level{n}")
        if not button:
            fail(f"{scene} /{panel} has no button Level{n}")
            continue
        x, y, w, h = button["looks"]["rect"]
        print(f"{mode}: /{panel}/Level{n} at {x}, {y}, {w} x {h}")
        if x < 0 or y < 0 or x + w > 1280 or y + h > 720:
            fail(f"{scene} /{panel}/Level{n} at {x}, {y}, {w} x {h} is off the 1280 x 720 screen")
    if find(menu["objects"], f"{panel}/Level{last + 1}"):
        fail(f"{scene} /{panel} has a button Level{last + 1} for a level that is not there")

if run([coachway, "--check-content", "--content", copy]).returncode != 0:
    fail("--check-content found errors in the content with the new levels")

for mode in modes:
    for n in range(first_new[mode], first_new[mode] + len(extra[mode])):
        r = run([coachway, "--headless", "--autoplay", mode, str(n), "--content", copy, "--seed", "1"])
        if r.returncode != 0 or " completed " not in r.stdout:
            fail(f"autoplay did not complete {mode} level {n}")

if "route" in modes:
    # From the menu: the level before it done, its button opens it in the route world.
    new = first_new["route"]
    scenario = os.path.join(work, "menu_new_level.scn")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write(f"""scene MainMenu
store fresh
before pref int LevelsTt{new - 2} 1
wait-until shown /Canvas/MainMenuPanel/PlayButton within 10
wait 0.1
press /Canvas/InstructionPanel/Box/OkButton
press /Canvas/ProfilePanel/ProfileForm/NextButton
press /Canvas/ProfilePanel/AvatarGrid/DoneButton
press /Canvas/ProfilePanel/FlagGrid/DoneButton
press /Canvas/MainMenuPanel/PlayButton
wait 0.1
press /Canvas/GaragePanel/PriceTags/PriceTag0/ForSale/FreeButton
press /Canvas/GaragePanel/NextButton
press /Canvas/ModePanel/Cards/RouteCard
wait 0.1
expect shown /Canvas/RouteLevels/Level{new}
expect interactable /Canvas/RouteLevels/Level{new}
press /Canvas/RouteLevels/Level{new}
expect static LevelSelection_Lumbrix.LevelNo {new - 1}
wait-until scene Gameplay within 5
expect shown /Route/Level{new - 1}
expect shown /Route/Canvas/Instructions/Ins{new - 1}
expect no-warnings
expect no-errors
""")
    if run([coachway, "--headless", "--scenario", scenario, "--content", copy,
            "--data-dir", os.path.join(work, "data"), "--fresh"]).returncode != 0:
        fail("the main menu's route list did not open the new level")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
