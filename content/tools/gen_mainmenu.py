#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.json: the loading cover, the main menu with its
settings tabs, exit dialog, profile and instruction panels, the garage, both mode
screens and the pick-up, route, parking, mode-3 and city level lists.

Rects are [x, y, width, height] on the 1280 x 720 reference screen.

Scripts written later are wired in as soon as their header exists in src/frontend/
(`loding`, `PROFILE`); run this again and commit the output when one lands.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_citymode  # noqa: E402  each list offers one button per level of its mode's scene
import gen_gameplay  # noqa: E402
import gen_gameplay_route  # noqa: E402
import gen_mode3  # noqa: E402
import gen_parking  # noqa: E402
from scenebuild import write_json  # noqa: E402
from menubuild import *  # noqa: E402,F401,F403  (the other menu generators read the palette and builders here)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "MainMenu.json")


def have(script):
    return os.path.exists(os.path.join(ROOT, "src", "frontend", script + ".h"))


WITH_LODING = have("loding")
WITH_PROFILE = have("PROFILE")

PICKUP_LEVELS = len(gen_gameplay.LEVELS)
ROUTE_LEVELS = len(gen_gameplay_route.LEVELS)
PARKING_LEVELS = len(gen_parking.LEVELS)

# ---- scene ---------------------------------------------------------------------

def build():
    roots = []

    # The showcase camera circles the turntable (CameraRotate, wired below).
    camera = Node("MenuCamera", position=[0, 3, -11], rotation=[8, 0, 0],
                  components=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 300}])
    roots.append(camera)

    music = audio(Node("Music"), "menu_music", 0.8, loop=True)
    roots.append(music)

    # The menu script's own object: its source plays the click and seeds the sound slider.
    menu_obj = audio(Node("MainMenuScript"), "click", 1.0)
    roots.append(menu_obj)

    # ---- garage showroom (3D) ----
    showroom = Node("Showroom")
    roots.append(showroom)
    showroom.add(Node("Floor", looks={"shape": "plane", "size": [30, 1, 30], "color": "#2b2f36"}))
    turntable = showroom.add(Node("Turntable", position=[0, 0.1, 0],
                                  looks={"shape": "cylinder", "size": [9, 0.2, 9], "color": "#3d4654"}))
    vehicle_looks = [
        ("CityCoach", "#e8b923"), ("TouristCoach", "#2f80ed"), ("DoubleDecker", "#d63031"),
        ("MountainCoach", "#27ae60"), ("LuxuryLiner", "#dfe6e9"),
    ]
    vehicles = [turntable.add(Node(f"Vehicle{i}", active=(i == 0), position=[0, 1.6, 0],
                                   looks={"shape": "box", "size": [2.5, 3.2 if i != 2 else 4.2, 11],
                                          "color": color}))
                for i, (_, color) in enumerate(vehicle_looks)]
    camera.components.append({"type": "CameraRotate", "cameraRotateSpeed": 5, "vehicleRoot": turntable})
    # The driver beside the turntable turns to face the way the coach is turned.
    driver = showroom.add(Node("Driver", position=[-2.6, 0.9, -4.2],
                               looks={"shape": "capsule", "size": [0.7, 1.8, 0.7], "color": "#f0c27b"},
                               components=[{"type": "Rotatedriver", "target": 0}]))

    canvas = Node("Canvas", looks=ui_looks((0, 0, 1280, 720)), components=[{"type": "PanelSwitch"}])
    roots.append(canvas)

    # ---- main menu ----
    main = panel(canvas, "MainMenuPanel", (0, 0, 1280, 720), None, active=not WITH_LODING)
    panel(main, "TopBar", (0, 0, 1280, 88), BAR)
    label(main, "Title", (440, 110, 400, 80), "COACHWAY", 64, ACCENT)
    label(main, "Subtitle", (440, 190, 400, 32), "Coach bus driving", 24)
    main_avatars, main_flags, main_name = badge(main, 16, 8)
    edit_btn = button(main, "EditProfile", (384, 22, 120, 44), "Edit", [], GREY, text_size=22)
    main_cash = cash(main, 1044, 16)
    play_btn = button(main, "PlayButton", (490, 420, 300, 96), "PLAY", [], GREEN, text_size=40)
    settings_btn = button(main, "SettingsButton", (40, 600, 96, 96), "Settings", [], CARD, text_size=18)
    rate_btn = button(main, "RateUsButton", (160, 600, 96, 96), "Rate", [], CARD, text_size=18)
    more_btn = button(main, "MoreAppsButton", (280, 600, 96, 96), "More", [], CARD, text_size=18)
    privacy_btn = button(main, "PrivacyButton", (1024, 600, 96, 96), "Privacy", [], CARD, text_size=18)
    exit_btn = button(main, "ExitButton", (1144, 600, 96, 96), "Exit", [], RED, text_size=18)

    # ---- settings ----
    settings = panel(canvas, "SettingsPanel", (160, 60, 960, 600), BG, active=False)
    label(settings, "Title", (480, 76, 320, 48), "SETTINGS", 40, ACCENT)
    set_badge = panel(settings, "ProfileBox", (180, 76, 200, 48))
    set_avatars = [picture(set_badge, f"Avatar{i}", (180, 76, 48, 48), f"avatar_{i}", active=(i == 0))
                   for i in range(AVATARS)]
    set_flags = [picture(set_badge, f"Flag{i}", (236, 84, 48, 32), f"flag_{i}", active=(i == 0))
                 for i in range(FLAGS)]
    tab_names = ["General", "Controls", "Quality", "Credits"]
    tab_ops = ["genral_seting", "control_pnl", "quailty_pnls", "cridet_panl"]
    tabs_bar = panel(settings, "TabButtons", (180, 140, 920, 56))
    # The open tab is marked under its caption (the tab buttons look alike otherwise).
    tab_marks = []

    def tab_mark(i):
        return lambda b: tab_marks.append(panel(b, "Selected", (200 + i * 232, 186, 180, 6), ACCENT, active=(i == 0)))
    tab_buttons = [button(tabs_bar, f"{n}Tab", (180 + i * 232, 140, 220, 56), n, [], CARD, text_size=24,
                          first_child=tab_mark(i))
                   for i, n in enumerate(tab_names)]
    tab_area = (180, 210, 920, 360)
    tabs = [panel(settings, n, tab_area, CARD, active=(i == 0)) for i, n in enumerate(tab_names)]

    general = tabs[0]
    label(general, "SoundLabel", (220, 240, 200, 32), "Sound", 26)
    sound_slider = slider(general, "SoundSlider", (440, 244, 600, 24), 1.0)
    label(general, "MusicLabel", (220, 300, 200, 32), "Music", 26)
    music_slider = slider(general, "MusicSlider", (440, 304, 600, 24), 1.0)

    def check_mark(rect, active):
        return lambda b: picture(b, "Check", rect, "check", GREEN, active=active)

    sound_on = button(general, "SoundOn", (440, 380, 260, 64), "Sound on", [], CARD,
                      first_child=check_mark((444, 392, 40, 40), True))
    sound_off = button(general, "SoundOff", (740, 380, 260, 64), "Sound off", [], CARD,
                       first_child=check_mark((744, 392, 40, 40), False))

    controls = tabs[1]
    label(controls, "Hint", (220, 240, 840, 32), "Steering", 26)
    # The chosen steering is lit behind its button, as the chosen quality is.
    c_bgs, control_buttons = [], []
    for i, (name, caption) in enumerate([("Buttons", "Buttons"), ("Wheel", "Steering wheel")]):
        rect = (260 + i * 400, 320, 360, 160)
        c_bgs.append(panel(controls, f"{name}BG", (rect[0] - 8, rect[1] - 8, rect[2] + 16, rect[3] + 16),
                           ACCENT, active=(i == 0)))
        control_buttons.append(button(controls, f"{name}Control", rect, caption, [], GREY))

    quality = tabs[2]
    label(quality, "Hint", (220, 240, 840, 32), "Graphics quality", 26)
    q_bgs, q_buttons = [], []
    for i, name in enumerate(["Low", "Medium", "High"]):
        rect = (240 + i * 280, 320, 240, 120)
        q_bgs.append(panel(quality, f"{name}BG", (rect[0] - 8, rect[1] - 8, rect[2] + 16, rect[3] + 16),
                           ACCENT, active=(i == 1)))
        q_buttons.append(button(quality, f"{name}Button", rect, name, [], GREY))

    credits = tabs[3]
    label(credits, "Text", (220, 260, 840, 200),
          "Coachway\nA coach bus driving game\nThanks for playing!", 28)

    save_btn = button(settings, "SaveButton", (520, 590, 240, 56), "SAVE", [], GREEN)
    close_btn = button(settings, "CloseButton", (1040, 76, 56, 56), "X", [], RED)

    # ---- exit dialog ----

    # ---- profile (first use and Edit) ----
    # Over the menu it opens on: nothing under it can be pressed.
    profile = panel(canvas, "ProfilePanel", (0, 0, 1280, 720), DIM, active=False)
    form = panel(profile, "ProfileForm", (290, 120, 700, 480), BG)
    label(form, "Title", (490, 136, 300, 44), "YOUR PROFILE", 34, ACCENT)
    form_avatars_root = form.add(Node("Avatars", True, ui_looks((330, 200, 120, 120))))
    form_avatars = [picture(form_avatars_root, f"Avatar{i}", (330, 200, 120, 120), f"avatar_{i}", active=(i == 0))
                    for i in range(AVATARS)]
    # Each field says what it asks for: on a first start both are empty.
    label(form, "NameLabel", (480, 184, 80, 28), "Name", 22)
    name_field = form.add(Node("NameField", True, ui_looks((480, 214, 460, 48), GREY, 24),
                               [{"type": "InputField", "text": "", "characterLimit": 16}]))
    label(form, "CountryLabel", (480, 276, 110, 28), "Country", 22)
    country_field = form.add(Node("CountryField", True, ui_looks((480, 306, 460, 48), GREY, 24),
                                  [{"type": "InputField", "text": "", "characterLimit": 24}]))
    form_next = button(form, "NextButton", (520, 520, 240, 56), "OK", [], GREEN)

    def grid(parent, name, sprite, count, title):
        g = panel(parent, name, (190, 100, 900, 520), BG, active=False)
        label(g, "Title", (490, 116, 300, 40), title, 30, ACCENT)
        frames, cells = [], []
        for i in range(count):
            x, y = 240 + (i % 4) * 210, 180 + (i // 4) * 180
            frames.append(panel(g, f"Frame{i}", (x - 6, y - 6, 172, 152), ACCENT, active=False))
            cells.append(button(g, f"{sprite.capitalize()}{i}", (x, y, 160, 140), "", [], CARD,
                                first_child=lambda b, i=i, x=x, y=y: picture(b, "Picture", (x + 20, y + 10, 120, 120),
                                                                             f"{sprite}_{i}")))
        done = button(g, "DoneButton", (520, 550, 240, 56), "DONE", [], GREEN)
        return g, frames, cells, done

    avatar_grid, img_frames, avatar_cells, avatar_done = grid(profile, "AvatarGrid", "avatar", AVATARS, "AVATAR")
    flag_grid, flag_frames, flag_cells, flag_done = grid(profile, "FlagGrid", "flag", FLAGS, "COUNTRY")

    instruction = panel(canvas, "InstructionPanel", (0, 0, 1280, 720), DIM)
    ibox = panel(instruction, "Box", (240, 120, 800, 480), BG)
    label(ibox, "Title", (440, 140, 400, 44), "HOW TO PLAY", 34, ACCENT)
    label(ibox, "Text", (280, 210, 720, 280),
          "Pick a coach in the garage, choose a mode and a level.\n"
          "Drive carefully, stop at the marked bays and keep your passengers happy.", 26)
    instruction_ok = button(ibox, "OkButton", (520, 520, 240, 56), "GOT IT", [], GREEN)

    # ---- garage ----
    garage = panel(canvas, "GaragePanel", (0, 0, 1280, 720), None, active=False)
    panel(garage, "TopBar", (0, 0, 1280, 88), BAR)
    label(garage, "Title", (540, 24, 200, 40), "GARAGE", 34, ACCENT)
    g_avatars, g_flags, g_name = badge(garage, 16, 8)
    g_cash = cash(garage, 1044, 16)
    g_back = button(garage, "BackButton", (16, 100, 120, 56), "Back", [], GREY, text_size=22)
    g_home = button(garage, "HomeButton", (148, 100, 120, 56), "Home", [], GREY, text_size=22)
    g_left = button(garage, "LeftButton", (40, 320, 80, 120), "<", [], CARD, text_size=48)
    g_right = button(garage, "RightButton", (1160, 320, 80, 120), ">", [], CARD, text_size=48)
    g_next = button(garage, "NextButton", (1000, 600, 240, 80), "SELECT", [], GREEN, active=False)
    g_turn_left = button(garage, "TurnLeftButton", (40, 620, 140, 56), "TURN", [], CARD, text_size=22)
    g_turn_right = button(garage, "TurnRightButton", (190, 620, 140, 56), "SPIN", [], CARD, text_size=22)
    specs_root = panel(garage, "Specs", (140, 160, 300, 300))
    stats = [  # name, speed, power, seats (0..1 for the bars)
        ("City Coach", 0.45, 0.40, 0.60), ("Tourist Coach", 0.60, 0.55, 0.70),
        ("Double Decker", 0.50, 0.60, 1.00), ("Mountain Coach", 0.65, 0.85, 0.55),
        ("Luxury Liner", 0.90, 0.80, 0.75),
    ]
    specs = []
    for i, (title, speed, power, seats) in enumerate(stats):
        card = panel(specs_root, f"Spec{i}", (140, 160, 300, 300), BAR, active=(i == 0))
        label(card, "Name", (156, 172, 268, 36), title, 28, ACCENT)
        for row, (stat, v) in enumerate([("Speed", speed), ("Power", power), ("Seats", seats)]):
            y = 230 + row * 70
            label(card, stat, (156, y, 120, 28), stat, 22)
            panel(card, f"{stat}Track", (156, y + 32, 268, 14), GREY)
            picture(card, f"{stat}Bar", (156, y + 32, 268, 14), "bar", ACCENT, fill=v)
        specs.append(card)
    prices = [1000, 8000, 15000, 25000, 40000]
    tags_root = panel(garage, "PriceTags", (440, 560, 400, 140))
    tags, for_sale = [], []
    for i in range(len(vehicles)):
        tag = panel(tags_root, f"PriceTag{i}", (440, 560, 400, 140), active=(i == 0))
        # What only a coach not yet owned shows, card and all; the garage hides it once owned.
        sale = panel(tag, "ForSale", (440, 560, 400, 140), BAR)
        picture(sale, "Lock", (456, 576, 48, 48), "lock", ACCENT)
        tags.append(tag)
        for_sale.append(sale)
    price_label = label(garage, "PriceLabel", (520, 580, 240, 40), "", 32, ACCENT)
    buy_buttons = [button(for_sale[i], "BuyButton", (520, 630, 240, 56), "BUY", [], GREEN)
                   for i in range(len(vehicles))]
    free_btn = button(for_sale[0], "FreeButton", (780, 630, 120, 56), "FREE", [], ACCENT, text_size=22)
    messages = []
    for i, text in enumerate(["Not enough cash", "Coach bought!"]):
        m = panel(garage, f"Message{i}", (440, 260, 400, 200), BG, active=False)
        label(m, "Text", (460, 290, 360, 40), text, 30)
        messages.append((m, button(m, "OkButton", (540, 380, 200, 56), "OK", [], GREEN)))
    garage_script = garage.add(Node("Script", active=False))

    # ---- mode panel: both mode screens share it ----
    modes = panel(canvas, "ModePanel", (0, 0, 1280, 720), BG, active=False)
    audio(modes, "click", 1.0)
    panel(modes, "TopBar", (0, 0, 1280, 88), BAR)
    label(modes, "Title", (490, 24, 300, 40), "SELECT MODE", 34, ACCENT)
    m_strip = profile_strip(modes)
    m_back = button(modes, "BackButton", (16, 100, 120, 56), "Back", [], GREY, text_size=22)
    cards = panel(modes, "Cards", (40, 170, 1200, 520), None, components=[{"type": "Animator"}])
    route_cards = []
    for i, (name, caption) in enumerate([("RouteCard", "Route driving"), ("ParkingCard", "Parking"),
                                          ("OffroadCard", "Off-road"), ("CityCard", "City")]):
        route_cards.append(button(cards, name, (40 + i * 305, 170, 285, 250), caption, [], CARD, text_size=30))
    pickup_cards = []
    for i, (name, caption) in enumerate([("PickupCard", "Passenger pick-up"), ("FreeModeCard", "Free ride"),
                                          ("HighwayCard", "Highway")]):
        pickup_cards.append(button(cards, name, (40 + i * 407, 440, 387, 230), caption, [], CARD, text_size=30))

    sub_modes = panel(canvas, "SubModesPanel", (0, 0, 1280, 720), BG, active=False)
    label(sub_modes, "Title", (440, 200, 400, 48), "HIGHWAY", 40, ACCENT)
    label(sub_modes, "Text", (340, 300, 600, 40), "Coming soon", 30)
    sub_back = button(sub_modes, "BackButton", (16, 100, 120, 56), "Back", [], GREY, text_size=22)
    sub_script = sub_modes.add(Node("Script", active=False))

    # ---- level lists ----
    def level_list(name, title):
        p = panel(canvas, name, (0, 0, 1280, 720), BG, active=False)
        panel(p, "TopBar", (0, 0, 1280, 88), BAR)
        label(p, "Title", (440, 24, 400, 40), title, 34, ACCENT)
        return p

    def level_buttons(p, target, script, call, count, with_selection=False, first_open=1):
        buttons, selected = [], []
        for n, (x, y, k) in enumerate(level_grid(count, (190, 170), (160, 130), (190, 160))):
            is_open = n < first_open
            r = lambda dx, dy, w, h, x=x, y=y, k=k: (x + round(dx * k), y + round(dy * k), round(w * k), round(h * k))  # noqa: E731

            def children(b, r=r, is_open=is_open):
                # In the corner, clear of the number.
                picture(b, "Lock", r(114, 6, 40, 40), "lock", ACCENT, active=not is_open)

            b = button(p, f"Level{n + 1}", r(0, 0, 160, 130), str(n + 1),
                       [on(target, script, call, n)], CARD, interactable=is_open, text_size=round(40 * k),
                       first_child=children)
            if with_selection:
                selected.append(picture(b, "Selected", r(-4, -4, 168, 138), "frame", ACCENT, active=False))
            buttons.append(b)
        return buttons, selected

    def list_back(p):
        return button(p, "BackButton", (16, 100, 120, 56), "Back", [], GREY, text_size=22)

    pickup_list = level_list("PickupLevels", "PASSENGER PICK-UP")
    pickup_script = pickup_list.add(Node("Script", active=False))
    pickup_buttons, _ = level_buttons(pickup_list, pickup_script, "PickupLevelList", "SelectLevel",
                                      PICKUP_LEVELS)
    pickup_back = list_back(pickup_list)

    route_list = level_list("RouteLevels", "ROUTE DRIVING")
    route_strip = profile_strip(route_list)
    route_script = route_list.add(Node("Script", active=False))
    route_buttons, _ = level_buttons(route_list, route_script, "LevelSelection_Lumbrix", "SelectLevel",
                                     ROUTE_LEVELS)
    route_back = list_back(route_list)

    parking_list = level_list("ParkingLevels", "PARKING")
    park_strip = profile_strip(parking_list)
    parking_script = parking_list.add(Node("Script", active=False))
    park_buttons, park_selected = level_buttons(parking_list, parking_script, "Levels2_Lumbrix", "SLevel",
                                                 PARKING_LEVELS, True)
    park_back = list_back(parking_list)

    offroad_list = level_list("OffroadLevels", "OFF-ROAD")
    off_strip = profile_strip(offroad_list)
    off_buttons, off_selected = level_buttons(offroad_list, offroad_list, "Levels3_Lumbrix", "SLevel",
                                               len(gen_mode3.LEVELS), True)
    off_back = list_back(offroad_list)

    city_list = level_list("CityLevels", "CITY")
    city_strip = profile_strip(city_list)
    city_buttons, _ = level_buttons(city_list, city_list, "Levels4_Lumbrix", "SLevel", len(gen_citymode.LEVELS))
    city_back = list_back(city_list)

    # ---- loading covers (drawn last, on top) ----
    level_loading = panel(canvas, "LevelLoadingPanel", (0, 0, 1280, 720), BG, active=False)
    label(level_loading, "Text", (440, 330, 400, 60), "LOADING...", 48, ACCENT)
    bar_loading = panel(canvas, "LoadingBarPanel", (0, 0, 1280, 720), BG, active=False)
    label(bar_loading, "Title", (440, 280, 400, 60), "LOADING", 48, ACCENT)
    bar_slider = slider(bar_loading, "Slider", (290, 380, 700, 28), 0, interactable=False)
    bar_text = label(bar_loading, "Percent", (590, 420, 100, 36), "0%", 28)
    menu_loading = panel(canvas, "MenuLoadingPanel", (0, 0, 1280, 720), BG, active=WITH_LODING)
    label(menu_loading, "Title", (440, 300, 400, 80), "COACHWAY", 64, ACCENT)
    label(menu_loading, "Text", (440, 400, 400, 40), "Loading...", 30)
    # Counts 0 to 100 over the cover's eight seconds, ticking as it goes.
    # The number and its sign side by side: boxes just wide enough, so "97 %" does not gap.
    percent = label(menu_loading, "Percent", (586, 460, 60, 40), "0", 30, ACCENT)
    audio(percent, "tick", 0.3, loop=True)
    percent.components[-1]["playOnAwake"] = True
    percent.components.append({"type": "AddText", "resultText": percent, "animationDuration": 8,
                               "Audio": percent, "value1": 50, "value2": 50})
    label(menu_loading, "PercentSign", (646, 460, 34, 40), "%", 30, ACCENT)

    # The back key asks this over whatever screen is up: drawn last, so it is never hidden
    # under a panel to show up later.
    exit_dialog = panel(canvas, "ExitDialog", (0, 0, 1280, 720), DIM, active=False,
                        components=[{"type": "Animator"}])
    box = panel(exit_dialog, "Box", (390, 220, 500, 280), BG)
    label(box, "Question", (410, 260, 460, 48), "Do you want to quit?", 32)
    yes_btn = button(box, "Yes", (430, 400, 180, 64), "YES", [], RED)
    no_btn = button(box, "No", (670, 400, 180, 64), "NO", [], GREEN)

    # ---- scripts and bindings ----
    MM = "MainMenuScript_Quorvel"
    menu_obj.components.append({
        "type": MM, "enabled": not WITH_LODING,
        "Click": "click", "MainMenuMusic": "menu_music",
        "EarningTxt": main_cash, "user_name": main_name,
        "SoundSlider": sound_slider, "MusicSlider": music_slider,
        "QIndex": 1, "CIndex": 0, "SIndex": 0,
        "ExitDialog": exit_dialog, "SettingsPanel": settings, "MainmenuPanel": main,
        "VehicleSelectionPanel": garage, "Vehicleselectionscript": garage_script,
        "profile_pnl": profile, "instration_pnl": instruction, "main_profile_pnl": form,
        "MainmenuScript": menu_obj,
        "LowBG": q_bgs[0], "MediumBG": q_bgs[1], "HighBG": q_bgs[2],
        "ButtonsBG": c_bgs[0], "WheelBG": c_bgs[1],
        "SoundOn": sound_on, "SoundOff": sound_off,
        "ExitDialogAnimator": exit_dialog,
        "ButtonsSound": menu_obj, "MusicSound": music,
        "stting_pnls": tabs,
        "Profile_Pic": main_avatars, "main_profile_img": form_avatars, "setting_prof_img": set_avatars,
        "Flag_pic": main_flags, "setting_flag_img": set_flags,
    })

    def bind(btn, *bindings):
        for c in btn.components:
            if c["type"] == "Button":
                c["onClick"].extend(bindings)

    bind(play_btn, on(menu_obj, MM, "PlayClick"))
    bind(settings_btn, on(menu_obj, MM, "SettingBtn"))
    bind(rate_btn, on(menu_obj, MM, "RateUsClick"))
    bind(more_btn, on(menu_obj, MM, "MoreAppClick"))
    bind(privacy_btn, on(menu_obj, MM, "PrivacyPolicyClick"))
    bind(exit_btn, on(menu_obj, MM, "ExitClick"))
    bind(edit_btn, on(menu_obj, MM, "Edit"))
    for i, (btn, op) in enumerate(zip(tab_buttons, tab_ops)):
        bind(btn, on(menu_obj, MM, op), *[on(canvas, "PanelSwitch", "Show" if j == i else "Hide", mark)
                                          for j, mark in enumerate(tab_marks)])
    bind(sound_on, on(menu_obj, MM, "SoundControl", 0))
    bind(sound_off, on(menu_obj, MM, "SoundControl", 1))
    for i, btn in enumerate(control_buttons):
        bind(btn, on(menu_obj, MM, "GameControls", i))
    for i, btn in enumerate(q_buttons):
        bind(btn, on(menu_obj, MM, "GameQuality", i))
    bind(save_btn, on(menu_obj, MM, "SettingSave"))
    sound_slider.components[0]["onValueChanged"] = [on(menu_obj, MM, "UpdateSound")]
    music_slider.components[0]["onValueChanged"] = [on(menu_obj, MM, "UpdateMusic")]
    bind(close_btn, on(menu_obj, MM, "SettingOffBtn"))
    bind(yes_btn, on(menu_obj, MM, "ExitYesClick"))
    bind(no_btn, on(menu_obj, MM, "ExitNoClick"))
    bind(instruction_ok, on(menu_obj, MM, "value"), on(canvas, "PanelSwitch", "Hide", instruction))

    # The sliders drive the click and music sources; the menu saves and restores them.
    settings.components.append({"type": "setting", "gamesound": menu_obj, "clicksound": music,
                                "volumeslider": sound_slider, "musicslider": music_slider})

    if WITH_PROFILE:
        form.components.append({"type": "PROFILE", "profile_pnls": avatar_grid, "flag_pnls": flag_grid,
                                "main_profile_pnl": form, "Fild_name": name_field, "Fild_country": country_field,
                                "img_fram": img_frames, "flag_fram": flag_frames})
        bind(form_next, on(form, "PROFILE", "Save_Load_img"), on(canvas, "PanelSwitch", "Hide", flag_grid))
        for i, cell in enumerate(avatar_cells):
            bind(cell, on(form, "PROFILE", "Get_profile", i))
        for i, cell in enumerate(flag_cells):
            bind(cell, on(form, "PROFILE", "Get_flag", i))
        bind(avatar_done, on(form, "PROFILE", "edit_flag"))
        bind(flag_done, on(form, "PROFILE", "Save_Load_flag"), on(canvas, "PanelSwitch", "Hide", profile))
    else:
        bind(form_next, on(canvas, "PanelSwitch", "Hide", profile))

    VS = "VehicleSelection_Lumbrix"
    garage_script.components.append({
        "type": VS,
        "Panel": [m for m, _ in messages], "Vehicle": vehicles, "Spec": specs, "price_tag": tags,
        "buy_pnl": for_sale,
        "VehiclePrice": prices, "next_button": g_next,
        "EarningTxt": g_cash, "user_name": g_name, "price": price_label,
        "Profile_Pic": g_avatars, "Flag_pic": g_flags,
        "MainMenuPanel": main, "modeselection_pnl": modes, "garage_pnls": garage,
    })
    bind(g_left, on(garage_script, VS, "Left"))
    bind(g_right, on(garage_script, VS, "Right"))
    # A coach that can be afforded is bought the moment it is shown, so BUY is only ever pressed
    # short of cash: it says so.
    for b in buy_buttons:
        bind(b, on(garage_script, VS, "Buy"), on(canvas, "PanelSwitch", "Show", messages[0][0]))
    bind(free_btn, on(garage_script, VS, "skp"))
    for _, ok in messages:
        bind(ok, on(garage_script, VS, "Ok"))
    bind(g_next, on(garage_script, VS, "SelectVehicle"))
    bind(g_back, on(garage_script, VS, "Back"))
    bind(g_home, on(garage_script, VS, "Home"))
    turntable.components.append({"type": "driverrotation", "objectToRotate": turntable, "rotationSpeed": 20})
    bind(g_turn_left, on(turntable, "driverrotation", "Rotate"), on(driver, "Rotatedriver", "chnageangle", -90))
    bind(g_turn_right, on(turntable, "driverrotation", "rotateR"), on(driver, "Rotatedriver", "chnageangle", 90))

    # Banner switches: the custom top-left banner while the settings or the garage
    # show, and a rectangle over the level loading cover on a device with the memory.
    settings.components.append({"type": "ads"})
    garage.components += [{"type": "largon"}, {"type": "adss"}]
    level_loading.components.append({"type": "ractangal_lodind_lev"})

    MS, M1 = "ModeSelection", "Modeselection1_Lumbrix"
    modes.components.append({
        "type": MS,
        "LoadingPanel": bar_loading, "LoadingSlider": bar_slider, "LoadingText": bar_text,
        "VehicleSelecionPanel": garage, "Vehicleselectionscript": garage_script,
        "ModeSelectionPanel": modes, "Modeselectionscript": modes,
        "LevelSelectionPanel": pickup_list, "Levelselectionscript": pickup_script,
        "SubModesPanel": sub_modes, "subModeSelectionScript": sub_script,
        "ClickSource": modes,
    })
    modes.components.append({
        "type": M1,
        "MSP": modes, "LSP": route_list, "LSS": route_script, "LSPP": parking_list, "parkingscript": parking_script,
        "mode3_level_selection": offroad_list, "level_selection_mode4": city_list,
        "vehical_selection_pnl": garage, "modeselection_pnl": modes, "slider": cards,
        "Profile_Pic": m_strip["Profile_Pic"], "Flag_pic": m_strip["Flag_pic"], "EarningTxt": m_strip["EarningTxt"],
        "user_name": m_strip["user_name"],
    })
    bind(m_back, on(modes, MS, "BackBtn"))
    for card, op in zip(route_cards, ["Driving", "Parking", "mode3_off_road", "mode4_city"]):
        bind(card, on(modes, M1, op))
    for card, op in zip(pickup_cards, ["LoadLevelSelection", "LoadFreeMode", "LoadHighwayRacerMode"]):
        bind(card, on(modes, MS, op))
    bind(sub_back, on(canvas, "PanelSwitch", "Hide", sub_modes), on(canvas, "PanelSwitch", "Show", modes))

    pickup_script.components.append({
        "type": "PickupLevelList", "LevelButtons": pickup_buttons, "LevelSelectionPanel": pickup_list,
        "ModeSelectionPanel": modes, "Modeselectionscript": modes,
        "LoadingPanel": bar_loading, "LoadingSlider": bar_slider, "LoadingText": bar_text, "ClickSource": modes,
    })
    bind(pickup_back, on(pickup_script, "PickupLevelList", "BackBtn"))

    # Marker lists: completing level n opens array position n, so position n holds the
    # button of level n + 1; the first level's button sits outside the array, opened here.
    route_script.components.append({
        "type": "LevelSelection_Lumbrix", "LevelButton": route_buttons[1:], "Loading": level_loading,
        "mode_selection": modes, "level_selecton": route_list, "EarningTxt": route_strip["EarningTxt"],
        "user_name": route_strip["user_name"], "Profile_Pic": route_strip["Profile_Pic"],
        "Flag_pic": route_strip["Flag_pic"], "k": 0,
    })
    bind(route_back, on(route_script, "LevelSelection_Lumbrix", "back"))

    parking_script.components.append({
        "type": "Levels2_Lumbrix", "lodingpnl": level_loading, "mode_selection": modes,
        "level_selecton": parking_list, "LevelButton1": park_buttons[1:], "SELECTEDIMG": park_selected,
        **park_strip,
    })
    bind(park_back, on(parking_script, "Levels2_Lumbrix", "back"))

    offroad_list.components.append({
        "type": "Levels3_Lumbrix", "lodingpnl": level_loading, "mode_selection": modes,
        "level_selecton": offroad_list, "LevelButton1": off_buttons[1:], "SELECTEDIMG": off_selected,
        **off_strip,
    })
    bind(off_back, on(offroad_list, "Levels3_Lumbrix", "back"))

    city_list.components.append({
        "type": "Levels4_Lumbrix", "lodingpnl": level_loading, "mode_selection": modes,
        "level_selecton": city_list, "LevelButton1": city_buttons[1:],
        **city_strip,
    })
    bind(city_back, on(city_list, "Levels4_Lumbrix", "back"))

    if WITH_LODING:
        loader = audio(Node("Loader"), "loading_music", 1.0, loop=True)
        loader.components.append({"type": "loding", "lodingpnl": menu_loading, "mainmanu": main,
                                  "mainsp": menu_obj, "sound": loader})
        roots.append(loader)

    return {"scene": "MainMenu", "objects": [r.json() for r in roots]}


def main():
    write_json(OUT, build())


if __name__ == "__main__":
    main()
