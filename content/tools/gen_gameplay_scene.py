#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.json: the level scene of the off-road and the route
driving modes. Both level lists load this one scene; `LevelWorlds`, set up first,
switches on the world of the list the player chose (gen_gameplay_offroad.py,
gen_gameplay_route.py). Each level's road is a list of centre-line points there.
Run from anywhere: python3 content/tools/gen_gameplay_scene.py
"""
import json
import os

from scenebuild import obj
import gen_gameplay_offroad as offroad
import gen_gameplay_route as route


def main():
    scene = {
        "scene": "Gameplay",
        "objects": [
            obj("LevelWorlds", components=[{"type": "LevelWorlds", "offroad": offroad.ROOT, "route": route.ROOT}]),
            obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.1, "color": "#fff8e1"}]),
            offroad.world(),
            route.world(),
        ],
        "templates": route.TEMPLATES,
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "Gameplay.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
