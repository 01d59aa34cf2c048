#!/usr/bin/env python3
"""Writes content/scenes/GameOver.json: the result screen of the pick-up and free modes.

Run from anywhere: python3 content/tools/gen_gameover.py
"""
import scenebuild
from scenebuild import obj, ui, label as text

SCREEN = "/ResultScreen"


def button(name, rect, caption, op, color):
    # The result screen's buttons are plain text on a colour, without an image.
    return obj(name, looks=ui(rect, scenebuild.READABLE.get(color, color), 30, "#ffffff"), components=[
        {"type": "Text", "text": caption},
        {"type": "Button", "onClick": [scenebuild.call(op, None, SCREEN, "GameOverScript")]}])


def panel(name, title, title_color, children):
    return obj(name, active=False, looks=ui([290, 110, 700, 500], "#1b2733ee"),
               children=[text("Title", [290, 130, 700, 70], title, 48, title_color)] + children)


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
failed = panel("LevelFailed", "LEVEL FAILED", "#ff7a70",
               [text("Message", [290, 260, 700, 60], "The passengers are still waiting.", 30, "#cfd8dc")]
               + retry_and_home(480))
time_up = panel("TimeUp", "TIME UP", "#ffb74d",
                [text("Message", [290, 260, 700, 60], "The clock ran out before the last stop.", 30, "#cfd8dc")]
                + retry_and_home(480))
loading = obj("LoadingPanel", active=False, looks=ui([0, 0, 1280, 720], "#000000f0"), children=[
    text("LoadingTitle", [340, 280, 600, 60], "LOADING...", 40),
    obj("LoadingSlider", looks=ui([340, 360, 600, 30]), components=[{"type": "Slider", "interactable": False}]),
    text("LoadingTxt", [340, 400, 600, 50], "0%", 30)])

canvas = "/Canvas"
scene = {
    "scene": "GameOver",
    "objects": [
        obj("ResultScreen", components=[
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
             "LerpSpeed": 3}]),
        obj("Canvas", looks=ui([0, 0, 1280, 720], "#0d1620"), children=[complete, failed, time_up, loading]),
    ],
}

scenebuild.write_scene("GameOver.json", scene)
