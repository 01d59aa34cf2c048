#!/usr/bin/env python3
"""Prints the autoplay table, MODE:LEVELS;..., from the scenes of a content folder: a mode has
as many levels as the highest `level` of its `AutoRoute` components, plus one. CMake reads it
at configure time to make one test per level and seed."""
import json
import os
import sys


def routes(objects):
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "AutoRoute":
                yield c.get("mode", ""), int(c.get("level", 0))
        yield from routes(o.get("children", []))


def table(content):
    with open(os.path.join(content, "build.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    levels = {}
    for name in scenes:
        with open(os.path.join(content, "scenes", name + ".json"), encoding="utf-8") as f:
            scene = json.load(f)
        for mode, level in routes(scene.get("objects", [])):
            levels[mode] = max(levels.get(mode, 0), level + 1)
    return levels


if __name__ == "__main__":
    print(";".join(f"{m}:{n}" for m, n in table(sys.argv[1]).items()), end="")
