#!/usr/bin/env python3
"""Writes content/scenes/GameOver.json: the result screen of the pick-up and free modes.

Run from anywhere: python3 content/tools/gen_gameover.py
"""
import scenebuild

SCREEN = "/ResultScreen"


def text(name, rect, value, size=28, color="#ffffff"):
    return {"name": name, "looks": {"rect": rect, "textSize": size, "textColor": color},
            "components": [{"type": "Text", "text": value}]}


def button(name, rect, label, call, color):
    return {"name": name,
            "looks": {"rect": rect, "color": color, "textSize": 30, "textColor": "#ffffff"},
            "components": [{"type": "Text", "text": label},
                           {"type": "Button",
                            "onClick": [{"target": SCREEN, "script": "GameOverScript", "call": call}]}]}


def panel(name, title, title_color, children):
    return {"name": name, "active": False,
            "looks": {"rect": [290, 110, 700, 500], "color": "#1b2733ee"},
            "children": [text("Title", [290, 130, 700, 70], title, 48, title_color)] + children}


def retry_and_home(y):
    return [button("RestartButton", [400, y, 220, 70], "RESTART", "Restart", "#d08a1e"),
            button("HomeButton", [660, y, 220, 70], "HOME", "Home", "#3a6fb0")]


def bonus_row(label, name, y):
    return [text(label + "Label", [330, y, 300, 60], label.replace("Bonus", " Bonus"), 30, "#cfd8dc"),
            text(name, [650, y, 280, 60], "00$", 34, "#ffd54f")]


complete = panel("LevelComplete", "LEVEL COMPLETE", "#8bc34a",
                 bonus_row("ScoreBonus", "CoinBonusText", 230)
                 + bonus_row("TimeBonus", "TimeBonusText", 300)
                 + bonus_row("TotalBonus", "TotalBonusText", 370)
                 + [button("NextButton", [300, 500, 220, 70], "NEXT", "NextBtnClick", "#43a047"),
                    button("RestartButton", [530, 500, 220, 70], "RESTART", "Restart", "#d08a1e"),
                    button("HomeButton", [760, 500, 220, 70], "HOME", "Home", "#3a6fb0")])
failed = panel("LevelFailed", "LEVEL FAILED", "#ef5350",
               [text("Message", [290, 260, 700, 60], "The passengers are still waiting.", 30, "#cfd8dc")]
               + retry_and_home(480))
time_up = panel("TimeUp", "TIME UP", "#ffb74d",
                [text("Message", [290, 260, 700, 60], "The clock ran out before the last stop.", 30, "#cfd8dc")]
                + retry_and_home(480))
loading = {"name": "LoadingPanel", "active": False,
           "looks": {"rect": [0, 0, 1280, 720], "color": "#000000f0"},
           "children": [text("LoadingTitle", [340, 280, 600, 60], "LOADING...", 40),
                        {"name": "LoadingSlider", "looks": {"rect": [340, 360, 600, 30]},
                         "components": [{"type": "Slider", "interactable": False}]},
                        text("LoadingTxt", [340, 400, 600, 50], "0%", 30)]}

canvas = "/Canvas"
scene = {
    "scene": "GameOver",
    "objects": [
        {"name": "ResultScreen",
         "components": [
             {"type": "AudioSource"},
             {"type": "GameOverScript",
              "LevelCompleteSound": "level_complete",
              "LevelFailedSound": "level_failed",
              "LevelComplete": canvas + "/LevelComplete",
              "LevelFailed": canvas + "/LevelFailed",
              "TimeUp": canvas + "/TimeUp",
              "LoadingPanel": canvas + "/LoadingPanel",
              "LoadingSlider": canvas + "/LoadingPanel/LoadingSlider",
              "LoadingTxt": canvas + "/LoadingPanel/LoadingTxt",
              "CoinBonusText": canvas + "/LevelComplete/CoinBonusText",
              "TimeBonusText": canvas + "/LevelComplete/TimeBonusText",
              "TotalBonusText": canvas + "/LevelComplete/TotalBonusText",
              "LerpSpeed": 3}]},
        {"name": "Canvas",
         "looks": {"rect": [0, 0, 1280, 720], "color": "#0d1620"},
         "children": [complete, failed, time_up, loading]},
    ],
}

scenebuild.write_scene("GameOver.json", scene)
