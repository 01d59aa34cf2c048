#!/usr/bin/env python3
"""Writes content/scenes/SPLASH.json: the splash the garage's Home button opens. A
progress bar runs for 3 s (and writes the sound and quality defaults on a first start); after 6 s
the profile screen follows. A top-left banner shows while it is up on a device
with the memory for it.

Rects are [x, y, width, height] on the 1280 x 720 reference screen.
Run from anywhere: python3 content/tools/gen_splash.py
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_mainmenu as mm  # noqa: E402  (tree and UI builders, palette)
from gen_mainmenu import Node, label, slider, ui_looks  # noqa: E402
from scenebuild import write_json  # noqa: E402

OUT = os.path.join(mm.ROOT, "content", "scenes", "SPLASH.json")


def build():
    camera = Node("Camera", components=[{"type": "Camera"}])
    canvas = Node("Canvas", True, ui_looks((0, 0, 1280, 720), mm.BG),
                  [{"type": "Image", "color": mm.BG}, {"type": "ractangal"}])
    label(canvas, "Title", (340, 230, 600, 100), "COACHWAY", 84, mm.ACCENT)
    label(canvas, "Subtitle", (340, 340, 600, 40), "Coach bus driving", 28, "#9fb3c8ff")
    bar = slider(canvas, "Slider", (290, 480, 700, 28), 0, interactable=False)
    percent = label(canvas, "Percent", (590, 520, 100, 36), "0%", 28)
    splash = Node("Splash", components=[{"type": "Splash", "slider": bar, "LoadingText": percent},
                                        {"type": "splash2_Lumbrix"}])
    return {"scene": "SPLASH", "objects": [r.json() for r in (camera, splash, canvas)]}


def main():
    write_json(OUT, build())


if __name__ == "__main__":
    main()
