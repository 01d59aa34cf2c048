#!/usr/bin/env python3
"""Writes content/scenes/profile.json: the profile screen the "SPLASH" splash leads
to. Three steps: name and country, an avatar, a flag; the last step's button moves
on to the loading screen in front of "MainMenu". The top bar's OFF-ROAD button
leads instead to the off-road, city and maze menu ("Privicypanel") behind its own
loading cover.

Rects are [x, y, width, height] on the 1280 x 720 reference screen.
Run from anywhere: python3 content/tools/gen_profile.py
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_mainmenu as mm  # noqa: E402  (tree and UI builders, palette, grid sizes)
from gen_mainmenu import Node, on, panel, label, picture, button, audio, ui_looks  # noqa: E402
from scenebuild import write_json  # noqa: E402

OUT = os.path.join(mm.ROOT, "content", "scenes", "profile.json")
P = "PROFILE"


def bind(btn, *bindings):
    for c in btn.components:
        if c["type"] == "Button":
            c["onClick"].extend(bindings)


def build():
    canvas = Node("Canvas", True, ui_looks((0, 0, 1280, 720), mm.BG),
                  [{"type": "Image", "color": mm.BG}, {"type": "PanelSwitch"}])
    label(canvas, "Title", (440, 30, 400, 50), "CREATE YOUR PROFILE", 36, mm.ACCENT)

    form = panel(canvas, "ProfileForm", (290, 120, 700, 480), mm.CARD)
    label(form, "NameLabel", (330, 200, 140, 48), "Name", 26)
    name_field = form.add(Node("NameField", True, ui_looks((480, 200, 460, 48), mm.GREY, 24),
                               [{"type": "InputField", "text": "", "characterLimit": 16}]))
    label(form, "CountryLabel", (330, 280, 140, 48), "Country", 26)
    country_field = form.add(Node("CountryField", True, ui_looks((480, 280, 460, 48), mm.GREY, 24),
                                  [{"type": "InputField", "text": "", "characterLimit": 24}]))
    form_next = button(form, "NextButton", (520, 520, 240, 56), "NEXT", [], mm.GREEN)

    def grid(name, sprite, count, title):
        g = panel(canvas, name, (190, 100, 900, 520), mm.CARD, active=False)
        label(g, "Title", (490, 116, 300, 40), title, 30, mm.ACCENT)
        frames, cells = [], []
        for i in range(count):
            x, y = 240 + (i % 4) * 210, 180 + (i // 4) * 180
            frames.append(panel(g, f"Frame{i}", (x - 6, y - 6, 172, 152), mm.ACCENT, active=False))
            cells.append(button(g, f"{sprite.capitalize()}{i}", (x, y, 160, 140), "", [], mm.BG,
                                first_child=lambda b, i=i, x=x, y=y: picture(b, "Picture", (x + 20, y + 10, 120, 120),
                                                                             f"{sprite}_{i}")))
        done = button(g, "DoneButton", (520, 550, 240, 56), "DONE", [], mm.GREEN)
        return g, frames, cells, done

    avatar_grid, img_frames, avatar_cells, avatar_done = grid("AvatarGrid", "avatar", mm.AVATARS, "CHOOSE AN AVATAR")
    flag_grid, flag_frames, flag_cells, flag_done = grid("FlagGrid", "flag", mm.FLAGS, "CHOOSE YOUR COUNTRY")

    # Switched on by the last step; loads the next screen after its own delay.
    # Opaque: the form it covers would show through "Loading...".
    leaving = audio(Node("Leaving", False, ui_looks((0, 0, 1280, 720), mm.BG)), "loading_music", 1.0, loop=True)
    leaving.components[0:0] = [{"type": "Image", "color": mm.BG}]
    leaving.components.append({"type": "Loading", "sound": leaving, "scenename": "Splash_LOdings2"})
    label(leaving, "Text", (440, 330, 400, 60), "Loading...", 40)

    script = Node("ProfileScript", components=[{
        "type": P, "profile_pnls": avatar_grid, "flag_pnls": flag_grid, "main_profile_pnl": form,
        "Fild_name": name_field, "Fild_country": country_field,
        "img_fram": img_frames, "flag_fram": flag_frames}])

    bind(form_next, on(script, P, "Save_Load_img"), on(canvas, "PanelSwitch", "Hide", flag_grid))
    for i, cell in enumerate(avatar_cells):
        bind(cell, on(script, P, "Get_profile", i))
    for i, cell in enumerate(flag_cells):
        bind(cell, on(script, P, "Get_flag", i))
    bind(avatar_done, on(script, P, "edit_flag"))
    bind(flag_done, on(script, P, "Save_Load_flag"), on(canvas, "PanelSwitch", "Show", leaving))

    # The way to the other menu: a cover that loads "Privicypanel" once it is up.
    to_hub = Node("ToOffroadMenu", False, ui_looks((0, 0, 1280, 720), mm.BG), [{"type": "Image", "color": mm.BG}])
    label(to_hub, "Title", (340, 280, 600, 80), "OFF-ROAD COACH", 60, mm.ACCENT)
    label(to_hub, "Text", (440, 380, 400, 40), "Loading...", 30)
    to_hub.components.append({"type": "FirstLoading", "loading": to_hub})
    offroad = button(canvas, "OffroadButton", (1000, 30, 240, 56), "OFF-ROAD", [], mm.GREY, text_size=24)
    canvas.add(to_hub)
    canvas.add(leaving)  # over the OFF-ROAD button too: nothing is pressed while it loads
    bind(offroad, on(canvas, "PanelSwitch", "Show", to_hub))

    camera = Node("Camera", components=[{"type": "Camera"}])
    return {"scene": "profile", "objects": [r.json() for r in (camera, script, canvas)]}


def main():
    write_json(OUT, build())


if __name__ == "__main__":
    main()
