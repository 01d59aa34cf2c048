#!/usr/bin/env python3
"""The screenshot key pressed in the window by a synthetic key event.

    screenshot_key.py GAME PICTURE_CHECK WORKDIR

Run on an X display (xvfb-run). The main menu is up; F12 is pressed twice within a
second, then once more. Checks: three pictures in DATA/screenshots, none over another,
each named coachway-YYYYMMDD-HHMMSS[-N].png, each the window's size and showing
something; stderr says where each went.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time


def main():
    game, check, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    shots = os.path.join(data, "screenshots")
    err_path = os.path.join(work, "stderr.txt")
    with open(err_path, "w") as err:
        p = subprocess.Popen([game, "--data-dir", data, "--fresh", "--scene", "MainMenu"],
                             stdout=subprocess.DEVNULL, stderr=err)
    try:
        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^Coachway$"], capture_output=True,
                             text=True, check=True, timeout=60).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
        subprocess.run(["xdotool", "mousemove", "--window", wid, "640", "360"], check=True)
        time.sleep(3)

        def count():
            return len(os.listdir(shots)) if os.path.isdir(shots) else 0

        def wait_for(n):
            end = time.monotonic() + 30
            while count() < n and time.monotonic() < end:
                time.sleep(0.1)

        for _ in range(2):
            subprocess.run(["xdotool", "key", "--window", wid, "F12"], check=True)
            time.sleep(0.2)
        wait_for(2)
        time.sleep(1.5)
        subprocess.run(["xdotool", "key", "--window", wid, "F12"], check=True)
        wait_for(3)
        time.sleep(1)
    finally:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
        try:
            p.wait(30)
        except subprocess.TimeoutExpired:
            p.kill()
    said = open(err_path).read()
    files = sorted(os.listdir(shots)) if os.path.isdir(shots) else []
    if len(files) != 3:
        sys.exit("expected 3 pictures, found %s\n%s" % (files, said))
    for f in files:
        if not re.fullmatch(r"coachway-\d{8}-\d{6}(-\d+)?\.png", f):
            sys.exit("badly named picture " + f)
        path = os.path.join(shots, f)
        if "screenshot saved to " + path not in said:
            sys.exit("stderr does not say where %s went:\n%s" % (path, said))
        with open(path, "rb") as png:
            head = png.read(24)
        w, h = struct.unpack(">II", head[16:24])
        if head[:8] != b"\x89PNG\r\n\x1a\n" or (w, h) != (1280, 720):
            sys.exit("%s is not a 1280x720 PNG (%dx%d)" % (f, w, h))
        if subprocess.run([check, path]).returncode != 0:
            sys.exit(f + " shows nothing")
    print("screenshot key check passed: " + " ".join(files))


if __name__ == "__main__":
    main()
