#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.json: the level scene of the off-road and the route
driving modes. Both level lists load this one scene; `LevelWorlds`, set up first,
switches on the world of the list the player chose (gen_gameplay_offroad.py,
gen_gameplay_route.py). Each level's road is a list of centre-line points there.
Run from anywhere: python3 content/tools/gen_gameplay_scene.py
"""

from scenebuild import obj
import gen_gameplay_offroad as offroad
import gen_gameplay_route as route
import scenebuild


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
    scenebuild.write_scene("Gameplay.json", scene)


if __name__ == "__main__":
    main()
