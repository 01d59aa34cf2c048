#!/usr/bin/env python3
"""Adds a level to a copy of the game's content with the generators alone and plays it.

    add_level.py COACHWAY SOURCE_DIR WORK_DIR

The route mode gets the level of tests/fixtures/levels/route_extra.json: the route world's
generator and the main menu's (whose route list counts the route levels) write their scenes
into WORK_DIR/content/scenes, beside links to the rest of the game's content. Then the main
menu's route list shows the new level's button on the 720-pixel screen and plays it,
`--check-content` passes, and the autoplay driver completes it."""
import json
import os
import shutil
import subprocess
import sys

coachway, source, work = sys.argv[1:4]
content = os.path.join(source, "content")
fixture = os.path.join(source, "tests", "fixtures", "levels", "route_extra.json")
copy = os.path.join(work, "content")
failures = []


def fail(what):
    failures.append(what)
    print("FAIL " + what)


def run(args, **kw):
    print("$ " + " ".join(args), flush=True)
    r = subprocess.run(args, capture_output=True, text=True, **kw)
    print(r.stdout + r.stderr, end="", flush=True)
    return r


shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(copy, "scenes"))
for name in os.listdir(content):
    if name not in ("scenes", "tools"):
        os.symlink(os.path.join(content, name), os.path.join(copy, name))
for name in os.listdir(os.path.join(content, "scenes")):
    shutil.copy(os.path.join(content, "scenes", name), os.path.join(copy, "scenes", name))

levels = len(json.load(open(fixture))["route"])
before = len([o for o in json.load(open(os.path.join(content, "scenes", "Gameplay.json")))["objects"]
              if o["name"] == "Route"][0]["children"])
for gen in ("gen_gameplay_scene.py", "gen_mainmenu.py"):
    r = run([sys.executable, os.path.join(content, "tools", gen), "--extra-levels", fixture,
             "--out", os.path.join(copy, "scenes")])
    if r.returncode != 0:
        fail(gen + " did not write its scene")
changed = [n for n in sorted(os.listdir(os.path.join(copy, "scenes")))
           if open(os.path.join(copy, "scenes", n), "rb").read() != open(os.path.join(content, "scenes", n), "rb").read()]
print("regenerated scenes that changed: " + ", ".join(changed))
if changed != ["Gameplay.json", "MainMenu.json"]:
    fail("the new level changed other scenes than Gameplay and MainMenu: " + ", ".join(changed))

# The new level is the list's last button, wholly on the 1280 x 720 screen.
new = 15 + levels  # 1-based
menu = json.load(open(os.path.join(copy, "scenes", "MainMenu.json")))


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return o if not rest else find(o.get("children", []), rest)
    return None


button = find(menu["objects"], f"Canvas/RouteLevels/Level{new}")
if not button:
    fail(f"the route list has no button Level{new}")
else:
    x, y, w, h = button["looks"]["rect"]
    print(f"Level{new} button at {x}, {y}, {w} x {h}")
    if x < 0 or y < 0 or x + w > 1280 or y + h > 720:
        fail(f"the route list's button Level{new} at {x}, {y}, {w} x {h} is off the 1280 x 720 screen")
if find(menu["objects"], f"Canvas/RouteLevels/Level{new + 1}"):
    fail(f"the route list has a button Level{new + 1} for a level that is not there")

r = run([coachway, "--check-content", "--content", copy])
if r.returncode != 0:
    fail("--check-content found errors in the content with the new level")

# From the menu: the level before it done, its button opens it in the route world.
scenario = os.path.join(work, "menu_new_level.scn")
with open(scenario, "w") as f:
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
press /Canvas/GaragePanel/PriceTags/PriceTag0/FreeButton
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
r = run([coachway, "--headless", "--scenario", scenario, "--content", copy, "--data-dir", os.path.join(work, "data"),
         "--fresh"])
if r.returncode != 0:
    fail("the route list did not open the new level")

r = run([coachway, "--headless", "--autoplay", "route", str(new), "--content", copy, "--seed", "1"])
if r.returncode != 0 or " completed " not in r.stdout:
    fail(f"autoplay did not complete route level {new}")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
