#!/usr/bin/env python3
"""Writes content/scenes/Privicypanel.json: the menu of the off-road, city and maze
modes. The policy panel comes first; once it is done with, the hub opens: main
buttons with the coin balance and the profile badge, settings, exit dialog, a
garage, the mode panel, the three level lists and the profile card and form.

The hub object starts switched off and is the policy panel's `load`, so the hub
reads the return flags and the coin balance only once the panel is out of the way.

Rects are [x, y, width, height] on the 1280 x 720 reference screen.
Run from anywhere: python3 content/tools/gen_privicypanel.py
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the generators
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_mainmenu as mm  # noqa: E402  (tree and UI builders, palette, avatar count)
from gen_mainmenu import Node, on, panel, label, picture, button, audio, ui_looks  # noqa: E402
from scenebuild import write_json  # noqa: E402

OUT = os.path.join(mm.ROOT, "content", "scenes", "Privicypanel.json")

import gen_citymode  # noqa: E402
import gen_gameplay_offroad  # noqa: E402
import gen_mazemode  # noqa: E402

# One button per level the scene has. The city list's number picks the level's time
# (the city scene's own level comes from the main menu's list), so it has one per time.
OFFROAD_LEVELS = len(gen_gameplay_offroad.LEVELS)
CITY_LEVELS = len(gen_citymode.LEVEL_TIMES)
MAZE_LEVELS = len(gen_mazemode.LEVELS)
# Editor-set names of the analytics events the mode cards log.
MODE_EVENTS = ("offroad_mode", "city_mode", "maze_mode")

HUB, LS, PR, MS, CR, PS = "MainMenu", "LevelSelection", "Profile", "MOODSSELECTION", "CLAIMREWARD", "PanelSwitch"


def bind(btn, *bindings):
    for c in btn.components:
        if c["type"] == "Button":
            c["onClick"].extend(bindings)


def image(parent, name, rect, sprite, active=True):
    return picture(parent, name, rect, sprite, active=active)


def build():
    camera = Node("MenuCamera", components=[{"type": "Camera"}])
    policy_script = Node("PolicyScript")

    canvas = Node("Canvas", True, ui_looks((0, 0, 1280, 720), mm.BG),
                  [{"type": "Image", "color": mm.BG}, {"type": PS}])
    sw = canvas  # target of the plain show / hide bindings

    def show(p):
        return on(sw, PS, "Show", p)

    def hide(p):
        return on(sw, PS, "Hide", p)

    # ---- hub ----
    hub = canvas.add(Node("Hub", False, ui_looks((0, 0, 1280, 720))))
    level_sound = audio(hub, "level_chosen", 1.0)

    main = panel(hub, "MainButtons", (0, 0, 1280, 720))
    panel(main, "TopBar", (0, 0, 1280, 88), mm.BAR)
    badge = button(main, "ProfileButton", (16, 8, 360, 72), "", [], mm.BAR)
    badge.components.append({"type": "Animator"})
    menu_image = image(badge, "Avatar", (20, 12, 64, 64), "avatar_0")
    menu_name = label(badge, "PlayerName", (96, 28, 270, 32), "", 24)
    coin_box = panel(main, "Coins", (1004, 16, 260, 56), mm.BAR)
    picture(coin_box, "CoinIcon", (1012, 24, 40, 40), "coin", mm.ACCENT)
    coin_label = label(coin_box, "Amount", (1060, 28, 196, 32), "0", 28, mm.ACCENT)
    # The hub writes the balance as it opens; the label then counts up to it.
    coin_label.components.append({"type": "textCoins", "speeed": 0.1})
    label(main, "Title", (390, 150, 500, 70), "OFF-ROAD COACH", 54, mm.ACCENT)
    play = button(main, "PlayButton", (490, 300, 300, 80), "PLAY", [], mm.GREEN, text_size=36)
    settings_btn = button(main, "SettingsButton", (490, 400, 300, 64), "SETTINGS", [])
    rate = button(main, "RateUsButton", (490, 480, 145, 56), "RATE US", [], text_size=22)
    privacy = button(main, "PrivacyButton", (645, 480, 145, 56), "PRIVACY", [], text_size=22)
    exit_btn = button(main, "ExitButton", (490, 550, 300, 56), "EXIT", [], mm.RED)

    settings = panel(hub, "SettingsPanel", (290, 110, 700, 500), mm.CARD, active=False)
    label(settings, "Title", (490, 126, 300, 44), "SETTINGS", 34, mm.ACCENT)
    label(settings, "SoundLabel", (330, 200, 200, 44), "Sound", 26)
    sound_on = button(settings, "SoundOn", (560, 196, 180, 52), "ON", [], mm.GREEN)
    sound_off = button(settings, "SoundOff", (760, 196, 180, 52), "OFF", [], mm.GREY)
    label(settings, "SteeringLabel", (330, 300, 200, 44), "Steering", 26)
    steer_touch = button(settings, "Buttons", (330, 360, 190, 60), "BUTTONS", [], text_size=22)
    steer_tilt = button(settings, "Tilt", (545, 360, 190, 60), "TILT", [], text_size=22)
    steer_wheel = button(settings, "Wheel", (760, 360, 190, 60), "WHEEL", [], text_size=22)
    settings_back = button(settings, "BackButton", (520, 530, 240, 56), "BACK", [], mm.GREEN)

    exit_dialog = panel(hub, "ExitDialog", (0, 0, 1280, 720), mm.DIM, active=False)
    box = panel(exit_dialog, "Box", (390, 220, 500, 280), mm.BG)
    label(box, "Question", (410, 260, 460, 48), "Do you want to quit?", 32)
    yes = button(box, "Yes", (430, 400, 180, 64), "YES", [], mm.RED)
    no = button(box, "No", (670, 400, 180, 64), "NO", [], mm.GREEN)

    garage = panel(hub, "GaragePanel", (0, 0, 1280, 720), None, active=False)
    panel(garage, "TopBar", (0, 0, 1280, 88), mm.BAR)
    label(garage, "Title", (540, 24, 200, 40), "GARAGE", 34, mm.ACCENT)
    garage_image = image(garage, "Avatar", (20, 12, 64, 64), "avatar_0")
    garage_name = label(garage, "PlayerName", (96, 28, 270, 32), "", 24)
    picture(garage, "Coach", (340, 200, 600, 300), "coach_offroad")
    garage_back = button(garage, "BackButton", (16, 100, 120, 56), "Back", [], mm.GREY, text_size=22)
    garage_next = button(garage, "NextButton", (1000, 600, 240, 80), "SELECT", [], mm.GREEN)

    modes = panel(hub, "ModePanel", (0, 0, 1280, 720), None, active=False)
    label(modes, "Title", (490, 40, 300, 50), "SELECT MODE", 38, mm.ACCENT)
    cards = [button(modes, name, (110 + i * 370, 180, 320, 360), caption, [], mm.CARD, text_size=32)
             for i, (name, caption) in enumerate((("OffroadCard", "OFF-ROAD"), ("CityCard", "CITY"),
                                                   ("MazeCard", "MAZE")))]
    modes_back = button(modes, "BackButton", (16, 20, 120, 56), "Back", [], mm.GREY, text_size=22)
    more_games = button(modes, "MoreGames", (1000, 600, 240, 64), "MORE GAMES", [], text_size=22)

    def level_list(name, title, count, call, back_op):
        lst = panel(hub, name, (0, 0, 1280, 720), None, active=False)
        label(lst, "Title", (440, 40, 400, 50), title, 38, mm.ACCENT)
        buttons = []
        for k, (x, y, s) in enumerate(mm.level_grid(count, (140, 160), (180, 170), (210, 200))):
            r = lambda dx, dy, w, h, x=x, y=y, s=s: (x + round(dx * s), y + round(dy * s), round(w * s), round(h * s))  # noqa: E731

            # The marks in the corner, clear of the number.
            def marks(b, r=r):
                picture(b, "Lock", r(130, 8, 40, 40), "lock", active=True)
                picture(b, "Open", r(130, 8, 40, 40), "play", active=False)
                picture(b, "Done", r(130, 8, 40, 40), "tick", mm.GREEN, active=False)
            buttons.append(button(lst, f"Level{k + 1}", r(0, 0, 180, 170), str(k + 1), [], mm.CARD,
                                  interactable=False, text_size=round(40 * s), first_child=marks))
        back = button(lst, "BackButton", (16, 20, 120, 56), "Back", [], mm.GREY, text_size=22)
        return lst, buttons, back, call, back_op

    lists = [level_list("OffroadLevels", "OFF-ROAD LEVELS", OFFROAD_LEVELS, "SelectLevel", "back"),
             level_list("CityLevels", "CITY LEVELS", CITY_LEVELS, "selectlevelss", "back2"),
             level_list("MazeLevels", "MAZE LEVELS", MAZE_LEVELS, "SELECTMODE3LEVELS", "back3")]

    # Opaque: the list it opens over would show through "Loading...".
    loading = panel(hub, "LoadingPanel", (0, 0, 1280, 720), mm.BG, active=False)
    label(loading, "Text", (440, 330, 400, 60), "Loading...", 40)

    # ---- profile card, second card and edit form ----
    card = mm.modal(hub, "ProfileCard", (390, 140, 500, 440), mm.CARD, active=False)
    card_image = image(card, "Avatar", (580, 170, 120, 120), "avatar_0")
    card_name = label(card, "PlayerName", (410, 310, 460, 44), "", 30)
    card_edit = button(card, "EditButton", (410, 500, 140, 56), "EDIT", [], mm.GREEN, text_size=22)
    card_more = button(card, "MoreButton", (570, 500, 140, 56), "MORE", [], mm.GREY, text_size=22)  # not the card's own colour
    card_close = button(card, "CloseButton", (730, 500, 140, 56), "CLOSE", [], mm.RED, text_size=22)

    card2 = mm.modal(hub, "ProfileCard2", (390, 140, 500, 440), mm.CARD, active=False)
    card2_image = image(card2, "Avatar", (580, 170, 120, 120), "avatar_0")
    label(card2, "Text", (410, 310, 460, 100), "Drive safely and\ncollect every coin!", 26)
    card2_back = button(card2, "BackButton", (570, 500, 140, 56), "BACK", [], text_size=22)

    edit = panel(hub, "EditProfile", (190, 80, 900, 580), mm.BG, active=False)
    label(edit, "Title", (490, 96, 300, 44), "EDIT PROFILE", 34, mm.ACCENT)
    edit_image = image(edit, "Avatar", (230, 160, 120, 120), "avatar_0")
    label(edit, "NameLabel", (380, 142, 80, 26), "Name", 22)  # what the field asks for
    name_input = edit.add(Node("NameInput", True, ui_looks((380, 170, 460, 48), mm.GREY, 24),
                               [{"type": "InputField", "text": "", "characterLimit": 16}]))
    marks = []
    gender_buttons = []
    for i, caption in enumerate(("MALE", "FEMALE")):
        x = 380 + i * 240
        def check(b, x=x, i=i):
            marks.append(picture(b, "Check", (x + 8, 246, 32, 32), "tick", mm.GREEN, active=False))
        gender_buttons.append(button(edit, caption.capitalize(), (x, 240, 220, 44), caption, [], mm.CARD,
                                     text_size=22, first_child=check))
    avatar_buttons = []
    for i in range(mm.AVATARS):
        x, y = 230 + (i % 4) * 210, 310 + (i // 4) * 130
        avatar_buttons.append(button(edit, f"Avatar{i}", (x, y, 120, 120), "", [], mm.CARD,
                                     first_child=lambda b, i=i, x=x, y=y: picture(b, "Picture", (x, y, 120, 120),
                                                                                  f"avatar_{i}")))
    edit_save = button(edit, "SaveButton", (520, 580, 240, 56), "SAVE", [], mm.GREEN)

    # ---- policy panel ----
    policy = panel(canvas, "PolicyPanel", (0, 0, 1280, 720), mm.DIM)
    pbox = panel(policy, "Box", (240, 120, 800, 480), mm.BG)
    label(pbox, "Title", (440, 140, 400, 44), "PRIVACY POLICY", 34, mm.ACCENT)
    label(pbox, "Text", (280, 210, 720, 220),
          "We use advertising and analytics services.\n"
          "Accept the privacy policy and get 2000 coins to start with.", 26)
    grant = label(pbox, "Grant", (540, 420, 200, 48), "0", 40, mm.ACCENT)
    audio(grant, "tick", 0.3, loop=True)
    grant.components[-1]["playOnAwake"] = True
    grant.components.append({"type": "AddText", "resultText": grant, "animationDuration": 2, "Audio": grant,
                             "value1": 2000, "value2": 0})
    accept = button(pbox, "AcceptButton", (300, 500, 300, 64), "ACCEPT", [], mm.GREEN)
    close = button(pbox, "CloseButton", (680, 500, 300, 64), "LATER", [], mm.GREY)

    # ---- scripts ----
    policy_script.components.append({"type": CR, "policypannel": policy, "load": hub})
    bind(accept, on(policy_script, CR, "acceptpermission"))
    bind(close, on(policy_script, CR, "close"))

    hub.components.append({"type": HUB, "setting": settings, "exit": exit_dialog, "mainbtn": main,
                           "mode": modes, "garage": garage, "coin": coin_label})
    bind(play, on(hub, HUB, "Play"))
    bind(settings_btn, on(hub, HUB, "SettingP"))
    bind(settings_back, on(hub, HUB, "settingback"))
    bind(exit_btn, on(hub, HUB, "ExitE"))
    bind(yes, on(hub, HUB, "Yes"))
    bind(no, on(hub, HUB, "No"))
    bind(rate, on(hub, HUB, "Rateus"))
    bind(privacy, on(hub, HUB, "PrivacyPolicy"))
    bind(sound_on, on(hub, HUB, "SoundOn"))
    bind(sound_off, on(hub, HUB, "Soundoff"))
    bind(steer_touch, on(hub, HUB, "touch"))
    bind(steer_tilt, on(hub, HUB, "tilt"))
    bind(steer_wheel, on(hub, HUB, "steering"))
    bind(garage_back, hide(garage), show(main))
    bind(garage_next, hide(garage), show(modes))

    modes.components.append({"type": MS, "MOODE": modes, "level": lists[0][0], "CITYLEVELS": lists[1][0],
                             "mazelevel": lists[2][0]})
    for card_btn, op, event in zip(cards, ("single", "citylevels2", "mode3"), MODE_EVENTS):
        bind(card_btn, on(modes, MS, op), on(modes, MS, "EventCall", event))
    bind(modes_back, on(modes, MS, "back1"), hide(modes), show(garage))
    bind(more_games, on(modes, MS, "add"))

    hub.components.append({"type": LS, "levelbutton": lists[0][1], "levelbtnmode2": lists[1][1],
                           "LEVELBTNMODE3": lists[2][1], "mood": modes, "level": lists[0][0],
                           "level2": lists[1][0], "level3": lists[2][0], "LOAD": loading, "sound": level_sound})
    for _, buttons, back, call, back_op in lists:
        for k, b in enumerate(buttons):
            bind(b, on(hub, LS, call, k))
        bind(back, on(hub, LS, back_op))

    hub.components.append({"type": PR, "Nametext": name_input, "Nameholder": card_name,
                           "Menunameholder": menu_name, "garagenameholder": garage_name,
                           "ProfilePanel": card, "editprofilepnl": edit, "mainpnl": main, "pfEMAILE": card2,
                           "ProfileImage": card_image, "MenuProfileImage": menu_image,
                           "garageimage": garage_image, "Imagepro": edit_image, "IMAGE2": card2_image,
                           "Picture": [f"avatar_{i}" for i in range(mm.AVATARS)],
                           "CheckMarkGender": marks, "profilbtn": badge})
    bind(badge, on(hub, PR, "Mmm"))
    # A card request shows its card every frame, so each way off a card clears it first.
    bind(card_edit, on(hub, PR, "Save1"), hide(card), on(hub, PR, "SelectProfile"))
    bind(card_more, on(hub, PR, "Fmm"))
    bind(card_close, on(hub, PR, "Save1"), hide(card))
    bind(card2_back, on(hub, PR, "Save2"), hide(card2))
    for g, b in enumerate(gender_buttons, start=1):
        bind(b, on(hub, PR, "Gender", g), show(marks[g - 1]), hide(marks[2 - g]))
    for i, b in enumerate(avatar_buttons):
        bind(b, on(hub, PR, "SelectProfile", i))
    bind(edit_save, on(hub, PR, "save"), show(main))

    return {"scene": "Privicypanel", "objects": [r.json() for r in (camera, policy_script, canvas)]}


def main():
    write_json(OUT, build())


if __name__ == "__main__":
    main()
