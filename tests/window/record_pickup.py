#!/usr/bin/env python3
"""Plays pick-up level 1 in the window with synthetic mouse and key events, records the
session with --record, and replays the recording headless.

    record_pickup.py GAME WORKDIR

Run on an X display (xvfb-run). The game's clock starts with the level's first print
("This is level 1"); the events are timed from that line: the engine button after the
intro, the objective's OK, then W held up the road, S to stop in the pick-up bay. The
level ends on the result screen; the window is closed with SIGTERM (SDL's quit).
Checks: the recording holds the presses, the keyboard driving and the end it saw, and
the headless replay of it passes with 0 failures.
"""
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

INTRO = 13.1            # level 1's intro camera, in game seconds
THROTTLE = 11.5         # W held: the bus reaches the bay at about 200 m
BRAKE = 2.5             # S held: it stops inside the bay
LEVEL_END = 45.0        # from pulling away: the result screen is up well before this


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def main():
    game, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    recording = os.path.join(work, "session.scn")
    cmd = ["stdbuf", "-oL", game, "--record", recording, "--scene", "GamePlay",
           "--data-dir", os.path.join(work, "window-data"), "--fresh", "--verbose"]
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    started = threading.Event()
    over = threading.Event()
    output = []

    def read():
        for line in p.stdout:
            output.append(line)
            if line.strip() == "This is level 1":
                started.set()
            elif started.is_set() and line.strip().isdigit():
                over.set()  # the result screen prints the earnings as it opens

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        if not started.wait(60):
            sys.exit("the level did not start:\n" + "".join(output[-40:]))
        t0 = time.monotonic()

        def at(t):
            time.sleep(max(0.0, t0 + t - time.monotonic()))

        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^Coachway$"], capture_output=True,
                             text=True, check=True).stdout.split()[0]
        xdo("windowfocus", "--sync", wid)

        def click(x, y):
            xdo("mousemove", "--window", wid, str(x), str(y))
            time.sleep(0.15)
            xdo("mousedown", "1")
            time.sleep(0.15)
            xdo("mouseup", "1")

        def press(x, y, path):
            """Clicks until the recording shows the press (a slow machine may be late)."""
            for _ in range(20):
                click(x, y)
                time.sleep(0.5)
                with open(recording) as f:
                    if "press " + path + "\n" in f.read():
                        return time.monotonic() - t0
            sys.exit("the window never took the press on " + path)

        xdo("mousemove", "--window", wid, "640", "300")
        at(INTRO + 0.9)
        press(640, 445, "/Canvas/StartEnginePanel/StartEngineBtn")
        at(INTRO + 2.3)
        drive = press(640, 475, "/Canvas/Objective1/OkButton") + 0.2
        xdo("mousemove", "--window", wid, "640", "120")
        at(drive)
        xdo("keydown", "w")
        at(drive + THROTTLE)
        xdo("keyup", "w")
        xdo("keydown", "s")
        at(drive + THROTTLE + BRAKE)
        xdo("keyup", "s")
        # A slow machine ends the level late: wait for the result screen, then a moment more.
        over.wait(max(1.0, t0 + drive + 3 * LEVEL_END - time.monotonic()))
        time.sleep(2)
    finally:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
        try:
            p.wait(30)
        except subprocess.TimeoutExpired:
            p.kill()
            sys.exit("the window did not close on SIGTERM")
        reader.join(5)
    with open(os.path.join(work, "window.txt"), "w") as f:
        f.write("".join(output))
    if p.returncode != 0:
        sys.exit("the window exited with %d:\n%s" % (p.returncode, "".join(output[-40:])))

    text = open(recording).read()
    wanted = ["scene GamePlay", "store fresh", "press /Canvas/StartEnginePanel/StartEngineBtn",
              "press /Canvas/Objective1/OkButton", "drive 1 0 0", "drive 0 0 1", "expect scene GameOver",
              'expect pref string GameOver "LevelComplete"', "expect no-quit"]
    missing = [w for w in wanted if w not in text]
    if missing:
        sys.exit("the recording lacks %s:\n%s" % (missing, text))

    replay = subprocess.run([game, "--headless", "--scenario", recording, "--data-dir",
                             os.path.join(work, "replay-data")], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, timeout=120)
    with open(os.path.join(work, "replay.txt"), "w") as f:
        f.write(replay.stdout)
    last = replay.stdout.strip().splitlines()[-1] if replay.stdout.strip() else ""
    if replay.returncode != 0 or not last.endswith(" passed, 0 failed"):
        sys.exit("the replay of the recording failed (exit %d):\n%s" % (replay.returncode, replay.stdout[-3000:]))
    print("recorded %d lines; replayed headless: %s" % (len(text.splitlines()), last))


if __name__ == "__main__":
    main()
