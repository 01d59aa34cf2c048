#!/usr/bin/python3
"""Plays the browser build in Debian's headless Chromium through its DevTools protocol.

    web_check.py CASE BUILD_DIR PICTURE_CHECK OUT_DIR
    CASE: menu | autoplay | touch

menu      the page loads, its loading bar gives way to the splash and the main menu; a screenshot
          of the menu is neither blank nor one colour.
autoplay  ?autoplay=pickup:1 drives pick-up level 1 to its result screen; the page is reloaded and
          the coins earned are still in saved progress (the browser's IndexedDB).
touch     on a 390x844 phone page with touch, a tap on the main menu's play button opens the garage
          (after a tap on the instructions' GOT IT).
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian: python3-websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402


def find_chromium():
    for name in (os.environ.get("COACHWAY_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("web_check: no chromium on PATH (Debian: apt-get install chromium)")


class Browser:
    def __init__(self, out_dir):
        self.profile = tempfile.mkdtemp(prefix="cw-chromium-", dir=out_dir)
        args = [find_chromium(), "--headless", "--remote-debugging-port=0", "--enable-unsafe-swiftshader",
                "--use-angle=swiftshader", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
                "--user-data-dir=" + self.profile, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.1)
        else:
            self.close()
            sys.exit("web_check: chromium did not open its DevTools port")
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
        page = next(t for t in targets if t.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in msg["params"]["args"]))
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def eval(self, expr):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            return None
        return r["result"].get("value")

    def wait_for(self, expr, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if self.eval(expr):
                return
            time.sleep(0.2)
        tail = "\n  ".join(self.console[-15:])
        raise AssertionError(f"gave up after {seconds} s waiting for {what} ({expr}); last console lines:\n  {tail}")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


SCENE = "(Module.coachwayScene && Module.coachwayScene())"


def check_picture(picture_check, path):
    r = subprocess.run([picture_check, path], capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{path}: {r.stdout.strip()} {r.stderr.strip()}")


def case_menu(b, url, picture_check, out):
    t0 = time.time()
    b.call("Page.navigate", url=url)
    b.wait_for("window.coachwayReady === true", 60, "the first frame")
    b.wait_for(SCENE + " === 'MainMenu'", 90, "the main menu")
    print(f"main menu after {time.time() - t0:.1f} s")
    time.sleep(9)  # the menu's own loading panel
    shot = os.path.join(out, "web-menu.png")
    b.screenshot(shot)
    check_picture(picture_check, shot)


def case_autoplay(b, url, picture_check, out):
    b.call("Page.navigate", url=url + "?autoplay=pickup:1")
    b.wait_for(SCENE + " === 'GameOver'", 240, "pick-up level 1's result screen")
    shot = os.path.join(out, "web-result.png")
    b.screenshot(shot)
    check_picture(picture_check, shot)
    # The result screen counts its bonuses into the earnings over a few seconds.
    b.wait_for("Module.coachwayPrefInt('TotalEarning') > 0", 30, "the level's earnings")
    time.sleep(6)
    coins = b.eval("Module.coachwayPrefInt('TotalEarning')")
    print(f"earnings at the result screen: {coins}")
    # Saved progress reaches the browser's storage at most a quarter second after it is written.
    time.sleep(1.0)
    b.call("Page.navigate", url=url)
    b.wait_for(SCENE, 60, "the game after a reload")
    after = b.eval("Module.coachwayPrefInt('TotalEarning')")
    print(f"earnings after a reload: {after}")
    if not coins or after != coins:
        raise AssertionError(f"earnings {coins} before the reload, {after} after")


def tap(b, path):
    """One finger down and up on the middle of a widget."""
    x, y = b.eval(f"Module.coachwayTapTarget('{path}')")
    b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    time.sleep(0.15)
    b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.3)


def case_touch(b, url, picture_check, out):
    b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    b.call("Page.navigate", url=url)
    b.wait_for(SCENE + " === 'MainMenu'", 90, "the main menu")
    play = "/Canvas/MainMenuPanel/PlayButton"
    b.wait_for(f"Module.coachwayTapTarget('{play}') !== null", 30, "the play button")
    time.sleep(9)  # the menu's own loading panel
    ok = "/Canvas/InstructionPanel/Box/OkButton"
    if b.eval(f"Module.coachwayShown('{ok}')"):
        tap(b, ok)
        b.wait_for(f"!Module.coachwayShown('{ok}')", 10, "the instructions to close after a tap on GOT IT")
    # A first start asks for a profile: OK, then the avatar and the flag, each by finger.
    profile = "/Canvas/ProfilePanel"
    steps = [profile + "/ProfileForm/NextButton", profile + "/AvatarGrid/DoneButton", profile + "/FlagGrid/DoneButton"]
    for _ in range(6):
        if not b.eval(f"Module.coachwayShown('{profile}')"):
            break
        for step in steps:
            if b.eval(f"Module.coachwayShown('{step}')"):
                tap(b, step)
                break
    b.screenshot(os.path.join(out, "web-touch-menu.png"))
    if b.eval(f"Module.coachwayShown('{profile}')"):
        raise AssertionError("the profile panel did not close by finger")
    tap(b, play)
    b.wait_for("Module.coachwayShown('/Canvas/GaragePanel')", 10, "the garage after a tap on PLAY")
    shot = os.path.join(out, "web-touch-garage.png")
    b.screenshot(shot)
    check_picture(picture_check, shot)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    case, build, picture_check, out = sys.argv[1:]
    if not os.path.isfile(os.path.join(build, "coachway.html")):
        sys.exit(f"web_check: no browser build in {build} (scripts/web-build.sh makes it)")
    os.makedirs(out, exist_ok=True)
    server = web_serve.make_server(build, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/coachway.html"
    b = Browser(out)
    try:
        {"menu": case_menu, "autoplay": case_autoplay, "touch": case_touch}[case](b, url, picture_check, out)
    except AssertionError as e:
        print(f"web check {case} FAILED: {e}")
        sys.exit(1)
    finally:
        b.close()
        server.shutdown()
    print(f"web check {case} passed")


if __name__ == "__main__":
    main()
