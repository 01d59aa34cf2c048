#!/usr/bin/python3
"""Plays the browser build in Debian's headless Chromium through its DevTools protocol.

    web_check.py CASE BUILD_DIR PICTURE_CHECK OUT_DIR
    CASE: menu | autoplay | touch | tabs | sound | gamepad | back

menu      the page loads, its loading bar gives way to the splash and the main menu; a screenshot
          of the menu is neither blank nor one colour; a game that stops (an abort), or cannot draw
          (no WebGL 2), is said so over the page.
autoplay  ?autoplay=pickup:1 drives pick-up level 1 to its result screen, the engine and the doors
          heard on the way; the page is reloaded and the coins earned are still in saved progress
          (the browser's IndexedDB).
touch     on a 390x844 phone page with touch (told to turn it sideways), a tap on the main menu's play button opens the garage
          (after a tap on the instructions' GOT IT); in pick-up level 1 one finger holds the pedal and
          another the left arrow: full throttle and full left lock at once, both gone when lifted; with
          the pedal still held, a tap of another finger on pause pauses.
tabs      two tabs on one profile: the first holds saved progress and saves a setting; the second says
          the progress is in use by another tab, reads it, changes the setting and is closed without
          writing it; after the first tab crashes, a new tab holds the progress, with the first's setting;
          a tab opened beside that one offers a reload once it closes, and holds the progress after it.
          Without Web Locks a tab plays and saves as before and says so on the console.
sound     without autoplay permission: the sound is suspended and silent, with a hint, until a key,
          a tap or a click; then it runs, the hint goes and the menu music is heard (peak of the
          page's output); hidden, the game's clock stands still and nothing is heard until it is shown
          again; with "sound off" saved it is silent.
gamepad   a browser gamepad (a fake one behind navigator.getGamepads): its B button opens the main
          menu's exit question, in pick-up level 1 its D-pad and A press the engine's start, its
          stick steers and its triggers drive and brake; the engine is heard (silent before it
          starts, idling, louder driving).
back      Escape and the browser's back each open the main menu's exit question.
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


class Tab:
    """One page of the browser, over its own DevTools connection."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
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

    def said(self, text):
        """The console lines so far that hold `text`."""
        self.eval("0")  # reads what the page said meanwhile
        return [line for line in self.console if text in line]

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Browser:
    # gesture: the browser's own rule for sound (it starts only after a click, a tap or a key)
    # rather than the tests' usual leave to play at once.
    def __init__(self, out_dir, gesture=False):
        self.profile = tempfile.mkdtemp(prefix="cw-chromium-", dir=out_dir)
        policy = "document-user-activation-required" if gesture else "no-user-gesture-required"
        args = [find_chromium(), "--headless", "--remote-debugging-port=0", "--enable-unsafe-swiftshader",
                "--use-angle=swiftshader", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--autoplay-policy=" + policy,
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
        self.port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json"))
        page = next(t for t in targets if t.get("type") == "page")
        self.tabs = [(page["id"], Tab(page["webSocketDebuggerUrl"]))]
        self.tab = self.tabs[0][1]

    # The first tab's calls, as the cases that use one tab make them.
    def call(self, method, **params):
        return self.tab.call(method, **params)

    def eval(self, expr):
        return self.tab.eval(expr)

    def wait_for(self, expr, seconds, what):
        return self.tab.wait_for(expr, seconds, what)

    def screenshot(self, path):
        return self.tab.screenshot(path)

    def new_tab(self):
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        t = json.load(urllib.request.urlopen(req))
        tab = Tab(t["webSocketDebuggerUrl"])
        self.tabs.append((t["id"], tab))
        return tab

    def close_tab(self, tab):
        """Closes the tab as a person does (its page is told it is going)."""
        for i, (tid, t) in enumerate(self.tabs):
            if t is tab:
                t.close()
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{tid}").read()
                del self.tabs[i]
                return

    def crash_tab(self, tab):
        """Ends the tab's page at once, as a crash does (no unload, nothing more written)."""
        tab.ws.send(json.dumps({"id": 0, "method": "Page.crash", "params": {}}))
        time.sleep(1.0)
        self.close_tab(tab)

    def close(self):
        for _, t in self.tabs:
            t.close()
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
    if b.eval("getComputedStyle(document.getElementById('turn')).display") != "none":
        raise AssertionError("a desktop page is told to turn the phone")
    time.sleep(9)  # the menu's own loading panel
    shot = os.path.join(out, "web-menu.png")
    b.screenshot(shot)
    check_picture(picture_check, shot)
    # A game that stops says why over the page, instead of leaving a still picture.
    b.eval("setTimeout(() => abort('a check stops the game'), 0)")
    b.wait_for("window.coachwayStopped !== undefined", 10, "the page to say the game stopped")
    said = b.eval("window.coachwayStopped + ' / ' + getComputedStyle(document.getElementById('loading')).display")
    print(f"stopped: {said}")
    if "stopped with an error" not in said or not said.endswith("flex"):
        raise AssertionError(f"a stopped game is not said so: {said!r}")
    # A browser without WebGL 2: the page says so rather than hang at its loading bar.
    b.call("Page.addScriptToEvaluateOnNewDocument", source="""
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };""")
    b.call("Page.navigate", url=url)
    b.wait_for("window.coachwayStopped !== undefined", 60, "the page to say it cannot draw")
    said = b.eval("window.coachwayStopped")
    print(f"without WebGL 2: {said}")
    b.screenshot(os.path.join(out, "web-no-webgl2.png"))
    if "WebGL 2" not in said:
        raise AssertionError(f"without WebGL 2 the page does not say so: {said!r}")


def case_autoplay(b, url, picture_check, out):
    b.call("Page.navigate", url=url + "?autoplay=pickup:1")
    b.wait_for(SCENE + " === 'GameOver'", 240, "pick-up level 1's result screen")
    # The doors open at the stop: heard on the page's output as on the desktop.
    heard = b.eval("Module.coachwayHeard()")
    print("heard on the page: " + ", ".join(f"{k} {v:.2f}" for k, v in sorted(heard.items())))
    for clip in ("bus_door", "engine_loop"):
        if not heard.get(clip, 0) > 0.01:
            raise AssertionError(f"{clip} was not heard on the page: {heard}")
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
    # A first start asks for a profile: OK, then the avatar and the flag, each by finger.
    menu_ready(b.tab, press=tap)
    b.screenshot(os.path.join(out, "web-touch-menu.png"))
    turn = "getComputedStyle(document.getElementById('turn')).display"
    if b.eval(turn) != "block":
        raise AssertionError("a phone held upright is not told to turn sideways")
    tap(b, play)
    b.wait_for("Module.coachwayShown('/Canvas/GaragePanel')", 10, "the garage after a tap on PLAY")
    shot = os.path.join(out, "web-touch-garage.png")
    b.screenshot(shot)
    check_picture(picture_check, shot)

    # Two fingers at once in a level, as a player drives: one holds the pedal, the other an arrow.
    b.call("Page.navigate", url=url + "?scene=GamePlay")
    b.wait_for(SCENE + " === 'GamePlay'", 60, "pick-up level 1")
    for path, what in (("/Canvas/StartEnginePanel/StartEngineBtn", "the engine's start"),
                       ("/Canvas/Objective1/OkButton", "the objective's OK"),
                       ("/Canvas/AllControlls/ButtonsControl", "the arrows' scheme")):
        b.wait_for(f"Module.coachwayShown('{path}') && Module.coachwayTapTarget('{path}') !== null", 30, path)
        tap(b, path)
        if path != "/Canvas/AllControlls/ButtonsControl":
            b.wait_for(f"!Module.coachwayShown('{path}')", 10, f"a tap on {what}")
    gas = target(b.tab, "/Canvas/AllControlls/AccelerateButton")
    left = target(b.tab, "/Canvas/AllControlls/SteerLeftButton")
    one = {"x": gas[0], "y": gas[1], "id": 1}
    b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[one])
    time.sleep(0.3)
    b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[one, {"x": left[0], "y": left[1], "id": 2}])
    b.wait_for(f"{DRIVE} && {DRIVE}.throttle > 0.9 && {DRIVE}.steer < -0.9", 20,
               "full throttle and full left lock from two fingers at once")
    print(f"two fingers, the pedal and <: {b.eval(DRIVE)}")
    shot = os.path.join(out, "web-touch-two-fingers.png")
    b.screenshot(shot)
    b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    b.wait_for(f"{DRIVE}.throttle === 0 && Math.abs({DRIVE}.steer) < 0.05", 20, "both fingers lifted to let go")
    print("two fingers lifted: no pedal, no steering")
    # The pedal held again, another finger taps pause. The browser's own touch emulation lifts
    # every finger at once, so this finger's press and lift are made in the page.
    b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[one])
    b.wait_for(f"{DRIVE}.throttle > 0.9", 20, "the pedal held again")
    pause = target(b.tab, "/Canvas/AllControlls/PauseButton")
    b.eval(f"""(() => {{
      const c = Module.canvas, t = (id, x, y) => new Touch({{identifier: id, target: c, clientX: x, clientY: y}});
      const p = t(3, {pause[0]}, {pause[1]}), g = t(1, {gas[0]}, {gas[1]});
      const send = (type, touches) => c.dispatchEvent(new TouchEvent(type, {{changedTouches: [p], touches,
        targetTouches: touches, bubbles: true, cancelable: true}}));
      send('touchstart', [g, p]);
      setTimeout(() => send('touchend', [g]), 150);
    }})()""")
    b.wait_for("Module.coachwayShown('/Canvas/pauseDialog')", 10, "the pause dialog from a second finger's tap")
    print("a second finger's tap on pause while the pedal is held: paused")
    b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def target(t, path):
    """The middle of a widget in the page, once it is shown."""
    t.wait_for(f"Module.coachwayTapTarget('{path}') !== null", 30, f"{path} on screen")
    return t.eval(f"Module.coachwayTapTarget('{path}')")


def click_at(t, x, y):
    # The game reads where the mouse is from its moves: it is moved there first.
    t.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    time.sleep(0.1)
    for kind in ("mousePressed", "mouseReleased"):
        t.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
        time.sleep(0.1)
    time.sleep(0.3)


def click(t, path):
    x, y = target(t, path)
    click_at(t, x, y)


MENU_LOADING = "/Canvas/MenuLoadingPanel"
EXIT_DIALOG = "/Canvas/ExitDialog"


def menu_ready(t, press=None):
    """Brings an open main menu to its buttons: past its own loading panel and a first start's
    instructions and profile, by mouse (or by `press`, such as `tap`)."""
    press = press or click
    t.wait_for(f"!Module.coachwayShown('{MENU_LOADING}')", 30, "the menu's own loading panel to close")
    ok = "/Canvas/InstructionPanel/Box/OkButton"
    if t.eval(f"Module.coachwayShown('{ok}')"):
        press(t, ok)
        t.wait_for(f"!Module.coachwayShown('{ok}')", 10, "the instructions to close after GOT IT")
    profile = "/Canvas/ProfilePanel"
    steps = [profile + "/ProfileForm/NextButton", profile + "/AvatarGrid/DoneButton", profile + "/FlagGrid/DoneButton"]
    # A panel may take a moment before its button answers: each is pressed until it goes.
    end = time.time() + 30
    while time.time() < end and t.eval(f"Module.coachwayShown('{profile}')"):
        for step in steps:
            if t.eval(f"Module.coachwayShown('{step}')"):
                press(t, step)
                time.sleep(0.5)
                break
    if t.eval(f"Module.coachwayShown('{profile}')"):
        raise AssertionError("the profile panel did not close")


def save_sound(t, on):
    """Settings, sound on or off, save: the main menu's own buttons."""
    click(t, "/Canvas/MainMenuPanel/SettingsButton")
    click(t, "/Canvas/SettingsPanel/General/" + ("SoundOn" if on else "SoundOff"))
    click(t, "/Canvas/SettingsPanel/SaveButton")
    want = 0 if on else 1
    t.wait_for(f"Module.coachwayPrefInt('SoundSetting') === {want}", 10, f"SoundSetting {want} after Save")


SYNCED = "(Module.coachwaySynced || 0)"
IN_USE = "is in use by another running copy of the game (another tab of this page)"


def case_tabs(b, url, picture_check, out):
    first = b.tab
    first.call("Page.navigate", url=url + "?scene=MainMenu")
    first.wait_for(SCENE + " === 'MainMenu'", 60, "the first tab's main menu")
    menu_ready(first)
    if first.eval("Module.coachwayTabLock") != "taken" or first.eval("Module.coachwayNotice()") != "":
        raise AssertionError(f"the only tab does not hold the progress: lock {first.eval('Module.coachwayTabLock')!r}, "
                             f"notice {first.eval('Module.coachwayNotice()')!r}")
    # The second tab reads the progress before the first saves more: what it would write is older.
    second = b.new_tab()
    second.call("Page.navigate", url=url + "?scene=MainMenu")
    second.wait_for("window.coachwayReady === true", 60, "the second tab's first frame")
    notice = second.eval("Module.coachwayNotice()")
    print(f"second tab: lock {second.eval('Module.coachwayTabLock')!r}; on screen: {notice}")
    if second.eval("Module.coachwayTabLock") != "held" or IN_USE not in notice or "without saving" not in notice:
        raise AssertionError(f"the second tab does not say the progress is in use: {notice!r}")
    if not second.said(IN_USE):
        raise AssertionError("the second tab's console does not say the progress is in use")
    # A tab behind another stands still, as the browser hides it: each is brought to the front to be played.
    print("tabs shown: first " + first.eval("document.visibilityState") + ", second " +
          second.eval("document.visibilityState"))
    first.call("Page.bringToFront")
    before = first.eval(SYNCED)
    save_sound(first, on=False)
    first.wait_for(f"{SYNCED} > {before}", 10, "the first tab's setting in the browser's storage")

    second.call("Page.bringToFront")
    second.wait_for(SCENE + " === 'MainMenu'", 60, "the second tab's main menu")
    menu_ready(second)
    shot = os.path.join(out, "web-tabs-second.png")
    second.screenshot(shot)
    check_picture(picture_check, shot)
    save_sound(second, on=True)  # its own, never kept
    second.eval("document.dispatchEvent(new Event('visibilitychange')); window.dispatchEvent(new Event('pagehide'))")
    time.sleep(1.0)  # four times the longest a write waits for the browser's storage
    if second.eval(SYNCED) != 0:
        raise AssertionError("the second tab wrote to the browser's storage")
    b.close_tab(second)  # as a person closes it: the page is told it is going
    if first.eval("Module.coachwayPrefInt('SoundSetting')") != 1 or first.eval("Module.coachwayNotice()") != "":
        raise AssertionError("the first tab lost its progress or its hold while the second was open")
    # The first tab ends without a word (its page crashes): it writes nothing more, and lets go.
    b.crash_tab(first)

    third = b.new_tab()
    third.call("Page.navigate", url=url)
    third.wait_for("window.coachwayReady === true", 60, "a new tab's first frame")
    lock, notice, sound = (third.eval("Module.coachwayTabLock"), third.eval("Module.coachwayNotice()"),
                           third.eval("Module.coachwayPrefInt('SoundSetting')"))
    print(f"a new tab after both went: lock {lock!r}, notice {notice!r}, SoundSetting {sound}")
    if lock != "taken" or notice != "":
        raise AssertionError("a new tab does not hold the progress after the first one went")
    if sound != 1:
        raise AssertionError(f"the first tab's setting did not survive the second tab: SoundSetting {sound}")
    # A tab that plays without saving is told when the holder goes, and keeps progress once reloaded.
    fourth = b.new_tab()
    fourth.call("Page.navigate", url=url)
    fourth.wait_for("window.coachwayReady === true", 60, "a fourth tab's first frame")
    if fourth.eval("Module.coachwayTabLock") != "held" or "This browser's saved progress" not in fourth.eval(
            "Module.coachwayNotice()"):
        raise AssertionError(f"a tab beside a holder does not say so: {fourth.eval('Module.coachwayNotice()')!r}")
    b.close_tab(third)
    fourth.wait_for("Module.coachwayTabLock === 'free'", 10, "the fourth tab seeing the holder go")
    banner = fourth.eval("getComputedStyle(document.getElementById('reload')).display + ' ' + "
                         "document.getElementById('reload').textContent")
    print(f"the holder closed: fourth tab shows {banner!r}")
    if not banner.startswith("block") or "reload" not in banner:
        raise AssertionError(f"the fourth tab does not offer a reload once the holder went: {banner!r}")
    shot = os.path.join(out, "web-tabs-free.png")
    fourth.screenshot(shot)
    fourth.eval("document.querySelector('#reload button').click()")
    time.sleep(1.0)
    fourth.wait_for("window.coachwayReady === true", 60, "the fourth tab after its reload")
    lock, notice = fourth.eval("Module.coachwayTabLock"), fourth.eval("Module.coachwayNotice()")
    print(f"the fourth tab reloaded: lock {lock!r}, notice {notice!r}")
    if lock != "taken" or notice != "":
        raise AssertionError("a reloaded tab does not hold the progress after the holder went")
    b.close_tab(fourth)

    # A browser without Web Locks: as before there were any, and the console says so.
    bare = b.new_tab()
    bare.call("Page.addScriptToEvaluateOnNewDocument",
              source="Object.defineProperty(navigator, 'locks', { configurable: true, value: undefined });")
    bare.call("Page.navigate", url=url)
    bare.wait_for("window.coachwayReady === true", 60, "the first frame without Web Locks")
    lock, notice = bare.eval("Module.coachwayTabLock"), bare.eval("Module.coachwayNotice()")
    said = bare.said("no Web Locks")
    print(f"without Web Locks: lock {lock!r}, notice {notice!r}, console: {said[:1]}")
    if lock != "none" or notice != "" or not said:
        raise AssertionError("a browser without Web Locks does not play on as before, saying so")


# Every node that plays into the page's speakers plays through one analyser, read by the check.
AUDIO_TAP = """
(() => {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (dest, ...rest) {
    if (dest instanceof AudioDestinationNode && !(this instanceof AnalyserNode)) {
      const ctx = this.context;
      if (!ctx.coachwayTap) {
        ctx.coachwayTap = ctx.createAnalyser();
        ctx.coachwayTap.fftSize = 2048;
        connect.call(ctx.coachwayTap, dest);
        window.coachwayTap = ctx.coachwayTap;
      }
      return connect.call(this, ctx.coachwayTap, ...rest);
    }
    return connect.call(this, dest, ...rest);
  };
})();
"""
SOUND_HINT = "getComputedStyle(document.getElementById('sound')).display"
AUDIO_STATE = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')"


def output_peak(t, seconds):
    """The loudest sample the page played over `seconds` (0 is silence)."""
    return t.eval(f"""new Promise((done) => {{
      const tap = window.coachwayTap, buf = new Float32Array(2048);
      let peak = 0;
      const end = performance.now() + {seconds * 1000};
      const look = () => {{
        if (tap) {{ tap.getFloatTimeDomainData(buf); for (const v of buf) peak = Math.max(peak, Math.abs(v)); }}
        if (performance.now() < end) setTimeout(look, 20); else done(peak);
      }};
      look();
    }})""")


def gesture_click(t):
    click_at(t, 4, 4)  # the bar above the game's picture: a click that presses nothing


def gesture_key(t):
    for kind in ("keyDown", "keyUp"):
        t.call("Input.dispatchKeyEvent", type=kind, key="x", code="KeyX", text="x" if kind == "keyDown" else "",
               windowsVirtualKeyCode=88)
        time.sleep(0.1)


def gesture_tap(t):
    t.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    t.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 4, "y": 4}])
    time.sleep(0.15)
    t.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.3)
    t.call("Emulation.setTouchEmulationEnabled", enabled=False)


def open_menu_for_sound(t, url):
    t.call("Page.navigate", url=url + "?scene=MainMenu")
    t.wait_for(SCENE + " === 'MainMenu'", 90, "the main menu")
    t.wait_for("window.coachwayTap !== undefined", 10, "the game's sound device")
    if t.eval("Module.coachwayTabLock") != "taken":  # a reload is the same player, not a second tab
        raise AssertionError(f"a reloaded page does not hold the progress: {t.eval('Module.coachwayTabLock')!r}")


def set_hidden(t, hidden):
    """The page as the browser hides and shows it, for the page and the game."""
    state = "hidden" if hidden else "visible"
    t.eval(f"""(() => {{
      Object.defineProperty(document, 'hidden', {{ configurable: true, get: () => {str(hidden).lower()} }});
      Object.defineProperty(document, 'visibilityState', {{ configurable: true, get: () => '{state}' }});
      document.dispatchEvent(new Event('visibilitychange'));
    }})()""")


def case_sound(b, url, picture_check, out):
    t = b.tab
    t.call("Page.addScriptToEvaluateOnNewDocument", source=AUDIO_TAP)
    # Each first gesture on a fresh page: nothing heard before it, the menu music after it.
    for what, gesture in (("a key", gesture_key), ("a tap", gesture_tap), ("a click", gesture_click)):
        open_menu_for_sound(t, url)
        state, peak = t.eval(AUDIO_STATE), output_peak(t, 1.5)
        if state != "suspended" or peak != 0:
            raise AssertionError(f"sound before {what}: audio {state}, peak {peak}")
        t.wait_for(f"{SOUND_HINT} === 'block'", 5, "the page's hint to tap or click for sound")
        if what == "a key":
            t.screenshot(os.path.join(out, "web-sound-hint.png"))
        gesture(t)
        t.wait_for(AUDIO_STATE + " === 'running'", 10, f"the sound to start after {what}")
        t.wait_for(f"{SOUND_HINT} === 'none'", 5, f"the hint to go after {what}")
        peak = output_peak(t, 2)
        print(f"before {what}: audio {state}; after it: audio {t.eval(AUDIO_STATE)}, menu music peak {peak:.4f}")
        if not peak > 0.01:
            raise AssertionError(f"the menu is silent after {what} (peak {peak})")
    # A hidden page (another tab in front, a phone's other app): the game stands still and is silent.
    clock = "Module.coachwayTime()"
    set_hidden(t, True)
    time.sleep(0.5)
    start, peak = t.eval(clock), output_peak(t, 1.5)
    stood = t.eval(clock) - start
    print(f"hidden: the game's clock moved {stood:.2f} s in 1.5 s, output peak {peak:.4f}")
    if stood > 0.05 or peak > 1e-4:
        raise AssertionError(f"a hidden page plays on: clock {stood:.2f} s, peak {peak}")
    set_hidden(t, False)
    start, peak = t.eval(clock), output_peak(t, 1.5)
    moved = t.eval(clock) - start
    print(f"shown again: the clock moved {moved:.2f} s in 1.5 s, output peak {peak:.4f}")
    if moved < 0.5 or not peak > 0.01:
        raise AssertionError(f"the page does not play on once shown again: clock {moved:.2f} s, peak {peak}")
    menu_ready(t)
    before = t.eval(SYNCED)
    save_sound(t, on=False)
    t.wait_for(f"{SYNCED} > {before}", 10, "the setting in the browser's storage")
    peak = output_peak(t, 1.5)
    print(f"sound off: peak {peak:.4f}")
    if peak > 1e-4:
        raise AssertionError(f"sound off is heard (peak {peak})")
    # Saved: a new page starts silent, even once it may play.
    open_menu_for_sound(t, url)
    gesture_click(t)
    t.wait_for(AUDIO_STATE + " === 'running'", 10, "the sound device to start after a click")
    peak = output_peak(t, 2)
    print(f"reloaded with sound off saved: audio {t.eval(AUDIO_STATE)}, peak {peak:.4f}")
    if peak > 1e-4:
        raise AssertionError(f"sound off saved, yet the page is heard (peak {peak})")


# A standard-mapping gamepad the page finds through the Gamepad API once coachwayPad.connect()
# plugs it in (as a browser shows a pad only after its first press); coachwayPad.set() moves it.
FAKE_PAD = """
(() => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Coachway check pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 1, axes: [0, 0, 0, 0], buttons };
  let plugged = false;
  Object.defineProperty(navigator, 'getGamepads', { configurable: true,
                                                    value: () => [plugged ? pad : null, null, null, null] });
  window.coachwayPad = {
    connect() {
      plugged = true;
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    set(axes, pressed) {
      axes.forEach((v, i) => { pad.axes[i] = v; });
      for (const [i, on] of Object.entries(pressed)) { buttons[i].pressed = on; buttons[i].value = on ? 1 : 0; }
      pad.timestamp = performance.now();
    },
  };
})();
"""
PAD_A, PAD_B, PAD_LT, PAD_RT, PAD_DOWN = 0, 1, 6, 7, 13
DRIVE = "Module.coachwayDrive()"


def pad(t, axes=(0, 0, 0, 0), **pressed):
    buttons = {str(k): v for k, v in pressed.items()}
    t.eval(f"coachwayPad.set({json.dumps(list(axes))}, {json.dumps(buttons)})")


def pad_tap(t, button):
    pad(t, **{str(button): True})
    time.sleep(0.2)
    pad(t, **{str(button): False})
    time.sleep(0.3)


def plug_pad(t):
    t.eval("coachwayPad.connect()")
    # The game opens the pad at its next frame; a press before that is the one that woke it.
    time.sleep(0.5)


def case_gamepad(b, url, picture_check, out):
    t = b.tab
    t.call("Page.addScriptToEvaluateOnNewDocument", source=FAKE_PAD)
    t.call("Page.addScriptToEvaluateOnNewDocument", source=AUDIO_TAP)
    t.call("Page.navigate", url=url + "?scene=MainMenu")
    t.wait_for(SCENE + " === 'MainMenu'", 60, "the main menu")
    t.wait_for(f"!Module.coachwayShown('{MENU_LOADING}')", 30, "the menu's own loading panel to close")
    plug_pad(t)
    # The pad's B is the back key: the main menu asks whether to leave.
    pad(t, **{str(PAD_B): True})
    t.wait_for(f"Module.coachwayShown('{EXIT_DIALOG}')", 10, "the exit question after the pad's B")
    pad(t, **{str(PAD_B): False})
    print("pad B at the main menu: the exit question is shown")

    t.call("Page.navigate", url=url + "?scene=GamePlay")
    t.wait_for(SCENE + " === 'GamePlay'", 60, "pick-up level 1")
    plug_pad(t)
    # What a player presses first: on the pad, the D-pad highlights the engine's start and A
    # presses it; then the objective's OK, by mouse. The level is silent until the engine starts.
    peaks = {}
    start = "/Canvas/StartEnginePanel/StartEngineBtn"
    t.wait_for(f"Module.coachwayShown('{start}')", 30, start)
    peaks["before the engine starts"] = output_peak(t, 1)
    pad_tap(t, PAD_DOWN)
    pad_tap(t, PAD_A)
    t.wait_for(f"!Module.coachwayShown('{start}')", 10, "the pad's D-pad and A to start the engine")
    print("pad D-pad and A: the engine's start pressed")
    click(t, "/Canvas/Objective1/OkButton")
    peaks["idling"] = output_peak(t, 1.5)
    # Each pad input as the level reads it (a pad at rest is no pedal: browser pads have no
    # trigger axes, and another layout read them as half pressed).
    rest = f"{DRIVE}.throttle === 0 && {DRIVE}.brake === 0 && Math.abs({DRIVE}.steer) < 0.05"
    table = [("at rest", (0, 0, 0, 0), {}, rest),
             ("the stick left", (-1, 0, 0, 0), {}, f"{DRIVE}.steer < -0.9"),
             ("the stick right", (1, 0, 0, 0), {}, f"{DRIVE}.steer > 0.9"),
             ("the right trigger", (0, 0, 0, 0), {PAD_RT: True},
              f"{DRIVE}.throttle > 0.9 && {DRIVE}.brake === 0 && {DRIVE}.kmh > 5"),
             ("the left trigger", (0, 0, 0, 0), {PAD_RT: False, PAD_LT: True},
              f"{DRIVE}.brake > 0.9 && {DRIVE}.throttle === 0"),
             ("let go", (0, 0, 0, 0), {PAD_LT: False}, rest)]
    for what, axes, buttons, expect in table:
        pad(t, axes, **{str(k): v for k, v in buttons.items()})
        t.wait_for(f"{DRIVE} && {expect}", 20, f"the level to read {what}")
        print(f"pad, {what}: {t.eval(DRIVE)}")
        if what == "the right trigger":
            peaks["driving"] = output_peak(t, 1.5)
            shot = os.path.join(out, "web-gamepad.png")
            t.screenshot(shot)
            check_picture(picture_check, shot)
    print("the page's output peak: " + ", ".join(f"{k} {v:.3f}" for k, v in peaks.items()))
    if peaks["before the engine starts"] != 0 or not 0.01 < peaks["idling"] < peaks["driving"]:
        raise AssertionError(f"the engine is not heard as on the desktop: {peaks}")


def press_escape(t):
    for kind in ("keyDown", "keyUp"):
        t.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27,
               nativeVirtualKeyCode=27)
        time.sleep(0.1)


def case_back(b, url, picture_check, out):
    t = b.tab
    t.call("Page.navigate", url=url + "?scene=MainMenu")
    t.wait_for(SCENE + " === 'MainMenu'", 60, "the main menu")
    menu_ready(t)  # a first start's panels would lie over the question
    no = EXIT_DIALOG + "/Box/No"
    for how, act in (("Escape", press_escape), ("the browser's back", lambda t: t.eval("history.back()")),
                     ("the browser's back again", lambda t: t.eval("history.back()"))):
        if t.eval(f"Module.coachwayShown('{EXIT_DIALOG}')"):
            raise AssertionError(f"the exit question is up before {how}")
        act(t)
        t.wait_for(f"Module.coachwayShown('{EXIT_DIALOG}')", 10, f"the exit question after {how}")
        if not t.eval("location.pathname.endsWith('/coachway.html') && " + SCENE + " === 'MainMenu'"):
            raise AssertionError(f"{how} left the game")
        print(f"{how}: the exit question is shown, the page stays")
        click(t, no)
        t.wait_for(f"!Module.coachwayShown('{EXIT_DIALOG}')", 10, "the exit question to close on No")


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
    b = Browser(out, gesture=case == "sound")
    try:
        cases = {"menu": case_menu, "autoplay": case_autoplay, "touch": case_touch, "tabs": case_tabs,
                 "sound": case_sound, "gamepad": case_gamepad, "back": case_back}
        cases[case](b, url, picture_check, out)
    except AssertionError as e:
        print(f"web check {case} FAILED: {e}")
        sys.exit(1)
    finally:
        b.close()
        server.shutdown()
    print(f"web check {case} passed")


if __name__ == "__main__":
    main()
