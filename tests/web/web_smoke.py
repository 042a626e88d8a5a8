"""The page made by tools/web-build.sh, played in headless Chromium as a person would.

usage: /usr/bin/python3 web_smoke.py SOURCE_DIR WORK_DIR

Builds the page into WORK_DIR with tools/web-build.sh, serves it on 127.0.0.1, opens it in
Debian's chromium through the DevTools protocol, presses keys and clicks as a player, and
checks each step from the canvas's own pixels and the sounds the page starts. The steps are
the table STEPS at the end. The frames they saw and the page's console land in
$TEST_ARTIFACTS/web_smoke (under CTest, test-artifacts/ in the build folder).
"""
import base64
import functools
import hashlib
import io
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import wave

import websocket
from PIL import Image

# The picture checks of the desktop's whole-game test: the same screens, the same rules.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "whole_game"))
from whole_game import MENU_REGION, SCORE_REGION, SLOTS, mismatched, picture, raised_slot, region_box, room_scene  # noqa: E402

# The page is given this long to reach each expected screen.
PATIENCE = 30.0
# A player's fastest presses one after the other, seconds apart: name entry takes the
# character shown on the last frame, so two presses within one pass would spell another name.
PACE = 0.1
# The high-score screen's heading and its first entry (name and score).
TABLE_HEADING_REGION = (100, 20, 120, 20)
# The high-score screen's first entry: its name and its score.
TOP_ENTRY_REGION = (100, 55, 160, 20)
# Where a player clicks a target standing up in each slot: its middle above the scenery.
SLOT_MIDDLES = {slot: (x + 25, (top + edge) // 2) for slot, (_, x, top, edge) in SLOTS.items()}

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--mute-audio", "--window-size=1000,800", "--remote-debugging-port=0", "about:blank",
]

# DOM key values for the keys the steps press: (key, code, keyCode).
KEYS = {
    "Enter": ("Enter", "Enter", 13), "Space": (" ", "Space", 32), "Escape": ("Escape", "Escape", 27),
    "a": ("a", "KeyA", 65), "b": ("b", "KeyB", 66), "x": ("x", "KeyX", 88), "y": ("y", "KeyY", 89),
    "Tab": ("Tab", "Tab", 9), "Minus": ("-", "Minus", 189), "Backquote": ("`", "Backquote", 192),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37),
    "p": ("p", "KeyP", 80), "m": ("m", "KeyM", 77), "f": ("f", "KeyF", 70),
}

# The console's buttons as the page's on-screen controls name them (data-button).
BUTTONS = {
    "UP": 0, "UP_LEFT": 1, "LEFT": 2, "DOWN_LEFT": 3, "DOWN": 4, "DOWN_RIGHT": 5, "RIGHT": 6,
    "UP_RIGHT": 7, "START": 8, "SELECT": 9, "L": 10, "R": 11, "A": 12, "B": 13, "Y": 14, "X": 15,
    "VOL_UP": 16, "VOL_DOWN": 17, "CLICK": 18,
}
# The stick's button that aims at each slot.
STICK_FOR_SLOT = {1: "UP_LEFT", 2: "UP", 3: "UP_RIGHT", 4: "LEFT", 5: "CLICK", 6: "RIGHT",
                  7: "DOWN_LEFT", 8: "DOWN", 9: "DOWN_RIGHT"}
# The page's own storage: the score file's bytes, and whether the on-screen buttons show.
SCORES_KEPT = "penga-shooting-gallery/scores.dat"
FACE_KEPT = "penga-shooting-gallery/buttons"
# The devices the steps play on: (width, height, pixel ratio, a touch screen).
PHONE_PORTRAIT = (390, 844, 3, True)
PHONE_LANDSCAPE = (844, 390, 3, True)
LAPTOP = (1366, 768, 1, False)

# Runs in the page before the game: notes the sounds the game starts, as a listener would.
AUDIO_WATCH = """
window.heard = {contexts: [], sounds: [], gains: {}, tuneStopped: false};
const PageAudioContext = window.AudioContext;
window.AudioContext = class extends PageAudioContext {
  constructor(...options) { super(...options); window.heard.contexts.push(this); }
};
const gain = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
Object.defineProperty(AudioParam.prototype, 'value', {
  get() { return gain.get.call(this); },
  set(value) { window.heard.gains[value.toFixed(3)] = true; gain.set.call(this, value); }
});
const startSound = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (...when) {
  window.heard.sounds.push({loop: this.loop, seconds: this.buffer ? this.buffer.duration : 0});
  return startSound.apply(this, when);
};
const stopSound = AudioBufferSourceNode.prototype.stop;
AudioBufferSourceNode.prototype.stop = function (...when) {
  if (this.loop) window.heard.tuneStopped = true;
  return stopSound.apply(this, when);
};
// What reaches the speakers: everything connected to a context's destination, also heard
// by an analyser. window.loudness() is its loudest sample now (0 for silence).
const connect = AudioNode.prototype.connect;
AudioNode.prototype.connect = function (target, ...rest) {
  if (target instanceof AudioDestinationNode) {
    const context = target.context;
    if (!context.speakers) context.speakers = context.createAnalyser();
    connect.call(this, context.speakers);
  }
  return connect.call(this, target, ...rest);
};
window.loudness = () => Math.max(0, ...window.heard.contexts.map(context => {
  if (!context.speakers) return 0;
  const samples = new Float32Array(context.speakers.fftSize);
  context.speakers.getFloatTimeDomainData(samples);
  return samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
}));
"""

# Runs in the page before the game: forgets the table and the choice of on-screen buttons.
FRESH_VISIT = f"""
localStorage.removeItem({json.dumps(SCORES_KEPT)});
localStorage.removeItem({json.dumps(FACE_KEPT)});
"""

# A gamepad in the standard layout that the test holds in its hand: it appears to the page
# (navigator.getGamepads, announced by gamepadconnected as a browser does) only once
# installed, after the page has loaded.
STAND_IN_PAD = """
window.pad = {index: 0, id: 'Stand-in pad', connected: true, mapping: 'standard', timestamp: 0,
              buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})), axes: [0, 0, 0, 0]};
window.padButton = (number, down) => {
  pad.buttons[number] = {pressed: down, value: down ? 1 : 0};
  pad.timestamp += 1;
};
window.padPlugged = true;
navigator.getGamepads = () => [window.padPlugged ? window.pad : null, null, null, null];
window.dispatchEvent(new Event('gamepadconnected'));
"""

# Notes every input the page hands the game, with when: [[kind, button or x, y], time].
NOTE_PAGE_INPUTS = """
window.pageInputs = [];
(() => {
  const queue = Module.pageInputs, push = queue.push;
  queue.push = function (...inputs) {
    inputs.forEach(input => window.pageInputs.push([input, performance.now()]));
    return push.apply(this, inputs);
  };
})();
"""

# What the page's polite live region says of the screen.
SCREEN_SAYS = ("(e => e.getAttribute('aria-live') === 'polite' ? e.textContent : 'no polite live region')"
               "(document.getElementById('screen-says'))")
# Whether the page shows the pointer as a crosshair over the screen.
CROSSHAIR = "getComputedStyle(document.getElementById('screen')).cursor === 'crosshair'"

# Runs in the page before the game: a browser whose storage refuses the page.
STORAGE_REFUSED = """
Object.defineProperty(window, 'localStorage', {
  get() { throw new DOMException('The page may not keep data.', 'SecurityError'); }
});
"""

# Runs in the page before the game: a storage that is full for the first save of the table,
# and has room again after it.
STORAGE_FULL_ONCE = """
(() => {
  const setItem = Storage.prototype.setItem;
  let refused = false;
  Storage.prototype.setItem = function (key, value) {
    if (key === %s && !refused) {
      refused = true;
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    return setItem.call(this, key, value);
  };
})();
""" % json.dumps(SCORES_KEPT)


class Failure(Exception):
    pass


# A page function from a Uint8Array to its bytes in base64, in parts small enough for
# String.fromCharCode's arguments.
IN_BASE64 = ("d => { let s = '';"
             " for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
             " return btoa(s); }")


class Browser:
    """One headless Chromium, one tab, spoken to over the DevTools websocket."""

    def __init__(self, profile, log):
        self.log = log
        self.process = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if not address:
            self.process.kill()
            raise Failure("chromium did not open its DevTools port")
        # Chromium keeps writing to stderr; keep the pipe drained.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(address, timeout=30)
        self.next_id = 0
        # The kinds of the dialogs the page opened ("beforeunload"), each accepted.
        self.dialogs = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)

    def call(self, method, session=False, **params):
        self.next_id += 1
        # Its own number: a dialog answered while this call waits takes the next one.
        own_id = self.next_id
        message = {"id": own_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == own_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.note(reply)

    def note(self, event):
        method = event.get("method", "")
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"])
            self.log.write(f"console.{params['type']}: {text}\n")
        elif method == "Runtime.exceptionThrown":
            self.log.write(f"exception: {params['exceptionDetails']}\n")
        elif method == "Page.javascriptDialogOpening":
            # The player leaves when asked (a reload mid-game asks first): the answer goes
            # unawaited, from within whatever call is waiting.
            self.dialogs.append(params.get("type"))
            self.next_id += 1
            self.socket.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                         "params": {"accept": True}, "sessionId": self.session}))
        self.log.flush()

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"page script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def evaluate_while_navigating(self, expression):
        """evaluate, or None while the page is going (a navigation that had to ask first, as a
        reload mid-game does, goes on after Page.navigate has answered)."""
        try:
            return self.evaluate(expression)
        except Failure as failure:
            if "navigated or closed" in str(failure) or "context" in str(failure):
                return None
            raise

    def open(self, url, *scripts):
        """Loads url afresh, with scripts run in the page before its own."""
        added = [self.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=script)["identifier"]
                 for script in scripts]
        self.call("Page.navigate", session=True, url=url)
        wait_for(lambda: self.evaluate_while_navigating(
            f"location.href === {json.dumps(url)} && document.readyState === 'complete'"), f"the page {url} to load")
        for identifier in added:
            try:
                self.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=identifier)
            except Failure as failure:
                # Gone already with the page it was added for (seen once, right after a
                # game was left): nothing is left to run on the next page.
                if "Script not found" not in str(failure):
                    raise

    def press(self, name):
        key, code, key_code = KEYS[name]
        # What the key types: a button takes Enter's as a press.
        typed = "\r" if key == "Enter" else key if len(key) == 1 else ""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code,
                      text=typed if kind == "keyDown" else "")

    def screen_point(self, x, y):
        """Where the game's own pixel (x, y) is in the window, wherever the page shows the canvas."""
        box = self.evaluate("(() => { const r = document.getElementById('screen')"
                            ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = box[2] / 320
        return box[0] + (x + 0.5) * scale, box[1] + (y + 0.5) * scale

    def centre_of(self, selector):
        """The middle of the page's element in the window, scrolled into it if need be."""
        return self.evaluate(f"(() => {{ const e = document.querySelector({json.dumps(selector)});"
                             " e.scrollIntoView({block: 'nearest'}); const r = e.getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })()")

    def click(self, x, y):
        """A left click at the game's own pixel (x, y)."""
        self.click_at(*self.screen_point(x, y))

    def click_at(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y,
                      button="left", clickCount=1)

    def touch(self, *points):
        """The fingers on the touch screen from now on, at window points (x, y): one more than
        before puts a finger down, none lifts them all."""
        if not points:
            self.call("Input.dispatchTouchEvent", session=True, type="touchEnd", touchPoints=[])
            return
        self.call("Input.dispatchTouchEvent", session=True, type="touchStart",
                  touchPoints=[{"x": x, "y": y, "id": number} for number, (x, y) in enumerate(points)])

    def tap_at(self, x, y):
        self.touch((x, y))
        self.touch()

    def emulate(self, width, height, ratio, touch):
        """The tab as a device: its window in CSS pixels, its pixel ratio, and a touch screen
        (the primary pointer coarse) or a mouse."""
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=ratio, mobile=touch)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=touch, maxTouchPoints=5)

    def click_element(self, element_id):
        """A left click in the middle of the page's element."""
        x, y = self.evaluate(f"(() => {{ const r = document.getElementById({json.dumps(element_id)})"
                             ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left", clickCount=1)

    def frame(self, boxes=((0, 0, 320, 240),)):
        """The canvas's pixels as the game drew them, at its own 320x240; only the boxes
        (left, top, right, bottom) are read, the rest stays black."""
        parts = self.evaluate(
            f"Promise.all({json.dumps([list(box) for box in boxes])}.map(box => Module.readScreen(box).then({IN_BASE64})))")
        frame = Image.new("RGB", (320, 240))
        for box, part in zip(boxes, parts):
            size = (box[2] - box[0], box[3] - box[1])
            frame.paste(Image.frombytes("RGBA", size, base64.b64decode(part)).convert("RGB"), box[:2])
        return frame

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def wait_for(condition, what, patience=PATIENCE, interval=0.05):
    """Polls condition every interval seconds until it holds; fails naming what was awaited."""
    deadline = time.monotonic() + patience
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {patience:.0f} s for {what}")
        time.sleep(interval)


class Player:
    """The steps' shared state: the browser, the page's address, the reference pictures and
    the frames kept from earlier steps."""

    def __init__(self, browser, url, media, golden, artifacts):
        self.browser, self.url, self.media, self.golden, self.artifacts = browser, url, media, golden, artifacts
        self.scene = room_scene(media)
        self.effects = {name: effect_seconds(media, name) for name in ("pop.wav", "miss.wav")}
        self.kept = {}
        self.frame = None

    def look(self, *regions):
        self.frame = self.browser.frame(*[[region_box(*region) for region in regions]] if regions else [])
        return self.frame

    def shows(self, name, region=MENU_REGION, share=0.15):
        """Whether the canvas shows the media picture (or "room") in the region."""
        box = region_box(*region)
        bad = mismatched(self.look(region), picture(self.media, name), box)
        return bad <= share * (box[2] - box[0]) * (box[3] - box[1])

    def wait_for_picture(self, name, region=MENU_REGION):
        wait_for(lambda: self.shows(name, region), f"the screen to show {name}")

    def score_line(self):
        return self.look(SCORE_REGION).crop(region_box(*SCORE_REGION))

    def wait_for_score_change(self, before):
        box = (0, 0) + before.size
        wait_for(lambda: mismatched(self.score_line(), before, box) > 5, "the score line to change")

    def raised_slot(self):
        """The slot whose target a player sees standing up, or None."""
        return raised_slot(self.look(*[(x, top, 50, edge - top) for _, x, top, edge in SLOTS.values()]), self.scene)

    def heard(self):
        return self.browser.evaluate("window.heard")

    def effects_heard(self):
        """How many pops and misses have started."""
        sounds = self.browser.evaluate("window.heard.sounds.filter(s => !s.loop).map(s => s.seconds)")
        return tuple(sum(abs(seconds - self.effects[name]) < 0.01 for seconds in sounds)
                     for name in ("pop.wav", "miss.wav"))

    def shoot(self, fire):
        """One shot, fired by fire(); waits for its pop or miss. Returns 1 for a hit, -1 for a miss."""
        pops, misses = self.effects_heard()
        fire()
        heard = wait_for(lambda: (lambda now: now != (pops, misses) and now)(self.effects_heard()),
                         "the shot's pop or miss")
        return 1 if heard[0] > pops else -1

    def save(self, name):
        self.frame.save(os.path.join(self.artifacts, f"{name}.png"))

    def face(self, name):
        """The middle of a console button on the page, by its name in BUTTONS."""
        return self.browser.centre_of(f'.hand button[data-button="{BUTTONS[name]}"]')

    def tap(self, *names):
        """Taps the on-screen console buttons, one after the other at a player's pace."""
        for name in names:
            self.browser.tap_at(*self.face(name))
            time.sleep(PACE)

    def click_buttons(self, *names):
        """Clicks the on-screen console buttons with the mouse, one after the other at a
        player's pace."""
        for name in names:
            self.browser.click_at(*self.face(name))
            time.sleep(PACE)

    def loudness(self, seconds):
        """The loudest sample reaching the speakers over the next seconds."""
        loudest, until = 0.0, time.monotonic() + seconds
        while time.monotonic() < until:
            loudest = max(loudest, self.browser.evaluate("window.loudness()"))
            time.sleep(0.05)
        return loudest

    def stored(self, key):
        return self.browser.evaluate(f"localStorage.getItem({json.dumps(key)})")


def effect_seconds(media, name):
    with wave.open(os.path.join(media, "audio", name)) as sound:
        return sound.getnframes() / sound.getframerate()


# ---------------------------------------------------------------------------------- steps

# Runs in the page before the game: notes whether it asked the browser to keep its storage.
PERSIST_WATCH = """
window.persistAsked = false;
if (navigator.storage && navigator.storage.persist) {
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => { window.persistAsked = true; return persist(); };
}
"""


def open_title(player, *scripts):
    player.browser.open(player.url, AUDIO_WATCH, PERSIST_WATCH, *scripts)
    player.wait_for_picture("title_320.png")


def title_before_any_gesture(player):
    open_title(player)
    # Browsers keep sound off until the player's first key or click.
    contexts = player.browser.evaluate("window.heard.contexts.map(c => c.state)")
    if contexts != ["suspended"]:
        raise Failure(f"audio before any gesture: {contexts}, expected one suspended context")
    if player.browser.evaluate(CROSSHAIR):
        raise Failure("a crosshair over the title")
    # Chromium lets a worker paint the screen, which spares the page's own thread.
    said = player.browser.evaluate(SCREEN_SAYS)
    if not said.startswith("Title screen"):
        raise Failure(f"the live region says {said!r} on the title")
    painter = player.browser.evaluate("Module.screenPaintedBy()")
    if painter != "worker":
        raise Failure(f"the screen painted by the {painter}, not by its worker")


def the_consoles_pace(player):
    # A pass of play has no wait of its own: unpaced, it would run as fast as the machine can.
    count = "Module.passes"
    first, started = player.browser.evaluate(count), time.monotonic()
    time.sleep(3)
    rate = (player.browser.evaluate(count) - first) / (time.monotonic() - started)
    print(f"     {rate:.1f} passes a second in play")
    if not 0 < rate <= 61:
        raise Failure(f"{rate:.1f} passes a second, not at most 60")


def high_scores_of_a_new_player(player):
    player.browser.press("b")
    player.wait_for_picture("instructions_320.png")
    player.kept["empty table"] = player.look()
    player.browser.press("a")
    player.wait_for_picture("title_320.png")


def sound_after_the_first_key(player):
    wait_for(lambda: player.browser.evaluate("window.heard.contexts[0].state") == "running",
             "the first key to start the sound")
    tune = wait_for(lambda: [s for s in player.heard()["sounds"] if s["loop"]], "the tune to start")
    # The module plays for 46 s before it loops back to its first order.
    if len(tune) != 1 or not 40 < tune[0]["seconds"] < 50:
        raise Failure(f"the tune as started: {tune}")


def game_starts_at_0_60(player):
    player.browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    golden_path = os.path.join(player.golden, "score_0_60.png")
    if not os.path.exists(golden_path):
        player.score_line().save(os.path.join(player.artifacts, "score_0_60.png"))
        raise Failure(f"no {golden_path}; the score line seen is in the artifacts")
    golden = Image.open(golden_path).convert("RGB")
    box = (0, 0) + golden.size
    try:
        wait_for(lambda: mismatched(player.score_line(), golden, box) == 0, "the score line 0/60")
    except Failure:
        player.score_line().save(os.path.join(player.artifacts, "score_0_60.png"))
        raise
    # The pointer is a crosshair during play only.
    wait_for(lambda: player.browser.evaluate(CROSSHAIR), "the crosshair over the playfield")
    said = wait_for(lambda: player.browser.evaluate(SCREEN_SAYS).startswith("Playing") and player.browser.evaluate(SCREEN_SAYS),
                    "the live region to say the game is on")
    print(f"     the live region says: {said!r}")
    wait_for(lambda: "score 0, 60 shots left" in player.browser.evaluate(SCREEN_SAYS),
             "the live region to say the score and the shots left")


def a_shot_changes_the_score_line(player):
    before = player.score_line()
    player.shoot(lambda: player.browser.press("Space"))
    player.wait_for_score_change(before)


def a_click_aims_and_fires(player):
    before = player.score_line()
    player.shoot(lambda: player.browser.click(*SLOT_MIDDLES[5]))
    player.wait_for_score_change(before)


def volume_keys(player):
    # The effects' volume steps down by 10 of the mixer's 128 with each press of minus.
    player.browser.press("Minus")
    player.shoot(lambda: player.browser.press("Space"))
    wait_for(lambda: f"{110 / 128:.3f}" in player.heard()["gains"], "the effects a step quieter")


def a_game_that_enters_the_table(player):
    """A new game in which the player clicks on the targets seen standing up until the score
    outlasts the shots left, then fires those at nothing: a score of 0 or more enters the
    empty table, under a name typed on the keyboard. Another window of the page saves an
    entry while the name is typed: the save keeps both."""
    player.browser.press("Escape")
    player.wait_for_picture("title_320.png")
    player.browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    play_sixty_shots(player, lambda slot, shot: player.browser.click(*SLOT_MIDDLES[slot]),
                     lambda: player.browser.press("Space"))
    wait_for_name_entry(player)
    # The name typed: letters that are buttons or the page's own keys elsewhere (P, M and
    # F) type here.
    player.browser.press("p")
    player.browser.press("m")
    # The live region reads the name as far as it is spelled.
    wait_for(lambda: "High Score!" in player.browser.evaluate(SCREEN_SAYS) and
             "PM" in player.browser.evaluate(SCREEN_SAYS), "the live region to say the name so far")
    # The other window's save, as it stores it.
    player.browser.evaluate(f"localStorage.setItem({json.dumps(SCORES_KEPT)}, 'OTH 99\\n 0\\n 0\\n')")
    player.browser.press("f")
    player.kept["saved table"] = wait_for_a_new_entry(player)
    wait_for(lambda: all(words in player.browser.evaluate(SCREEN_SAYS) for words in ("HIGH SCORES", "PMF")),
             "the live region to read the table's entries")
    wait_for(lambda: "PMF" in (player.stored(SCORES_KEPT) or ""), "the name PMF in the kept table", patience=5)
    kept = player.stored(SCORES_KEPT) or ""
    if not kept.startswith("OTH 99\nPMF "):
        raise Failure(f"the other window's entry and PMF are not both in the kept table {kept!r}")
    if player.browser.evaluate("!!Module.paused || !!document.fullscreenElement"):
        raise Failure("P or F acted as the page's keys on name entry")


def play_sixty_shots(player, shoot_at, shoot):
    """A game in which the player fires at the targets seen standing up (shoot_at(slot, shot))
    until the score outlasts the shots left, then fires those at nothing (shoot()): a score
    of 0 or more enters the empty table. Returns the hits."""
    score = hits = 0
    for shot in range(60):
        if score >= 60 - shot:
            score += player.shoot(shoot)
            continue
        slot = wait_for(player.raised_slot, "a target to stand up")
        outcome = player.shoot(lambda: shoot_at(slot, shot))
        score += outcome
        hits += outcome > 0
        # A hit's burst flies over the slots for 15 passes; a target is not told from it.
        time.sleep(0.3)
    if score < 0:
        raise Failure(f"the game ended at {score}")
    return hits


def wait_for_name_entry(player):
    """Waits for name entry after the last shot. A hit's pop is heard while the gallery
    freezes, before the shot ends the game: presses made on hearing it come within the same
    pass, before name entry begins, and are lost."""
    player.wait_for_picture("instructions_320.png")


def wait_for_a_new_entry(player):
    """The table: its heading as in the empty one, and a first entry that was not there.
    Returns the frame that shows it."""
    wait_for(lambda: mismatched(player.look(), player.kept["empty table"], region_box(*TABLE_HEADING_REGION)) == 0 and
             mismatched(player.frame, player.kept["empty table"], region_box(*TOP_ENTRY_REGION)) > 20,
             "the table with the new entry")
    return player.frame


def the_table_after_a_reload(player):
    open_title(player)
    player.browser.press("b")
    # The new entry's row: the rows under it read back from the file as the design says
    # (the two empty slots' lone zeros pair up into one entry).
    box = region_box(*TOP_ENTRY_REGION)
    wait_for(lambda: player.shows("instructions_320.png") and
             mismatched(player.look(), player.kept["saved table"], box) == 0,
             "the saved entry after a reload")
    player.browser.press("a")
    player.wait_for_picture("title_320.png")


def type_a_high_score(player, name):
    """From the title, a game that enters the table, under the name typed (of the letters the
    steps press: A, B, X and Y); returns when the table shows."""
    player.browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    play_sixty_shots(player, lambda slot, shot: player.browser.click(*SLOT_MIDDLES[slot]),
                     lambda: player.browser.press("Space"))
    wait_for_name_entry(player)
    for key in name.lower():
        player.browser.press(key)
    wait_for_a_new_entry(player)


def storage_full_once(player):
    """A save that the full storage will not take is named as such, and the next save, with
    room again, keeps the table with both entries."""
    kept_before = player.stored(SCORES_KEPT)
    player.browser.evaluate(f"localStorage.removeItem({json.dumps(SCORES_KEPT)})")
    open_title(player, STORAGE_FULL_ONCE)
    type_a_high_score(player, "BAY")
    note = player.browser.evaluate("document.getElementById('status').textContent")
    if "storage for this page is full" not in note:
        raise Failure(f"no word of the full storage: {note!r}")
    if "BAY" in (player.stored(SCORES_KEPT) or ""):
        raise Failure("the full storage took the table")
    player.browser.press("a")
    player.wait_for_picture("title_320.png")
    type_a_high_score(player, "ABY")
    wait_for(lambda: "ABY" in (player.stored(SCORES_KEPT) or ""), "the next save kept", patience=5)
    kept = player.stored(SCORES_KEPT)
    if "BAY" not in kept:
        raise Failure(f"the entry the full storage missed is not in the next save: {kept!r}")
    # The steps after this one find the table as it was.
    if kept_before is None:
        player.browser.evaluate(f"localStorage.removeItem({json.dumps(SCORES_KEPT)})")
    else:
        player.browser.evaluate(f"localStorage.setItem({json.dumps(SCORES_KEPT)}, {json.dumps(kept_before)})")
    player.browser.press("a")
    player.wait_for_picture("title_320.png")


def storage_refused(player):
    open_title(player, STORAGE_REFUSED)
    note = player.browser.evaluate("document.getElementById('status').textContent")
    if "high scores last until the page is closed" not in note:
        raise Failure(f"no word of the refused storage: {note!r}")
    player.browser.press("b")
    box = region_box(*MENU_REGION)
    wait_for(lambda: mismatched(player.look(), player.kept["empty table"], box) == 0,
             "the empty table in memory")
    player.browser.press("a")
    player.wait_for_picture("title_320.png")


ENDED = "!document.getElementById('ended').hidden && document.getElementById('screen').hidden"


FOCUSED = "document.activeElement.id || document.activeElement.tagName"


def keys_reach_the_game_or_the_control(player):
    """Tab moves the focus through the page, and during a game it is no SELECT. The game's
    screen comes first, named for a screen reader and with a ring that shows it has the
    focus; keys given to it (or to nothing) are the game's. Space and Enter on a focused
    page control are that control's: Pause pauses, Mute mutes, and the game takes neither."""
    browser = player.browser
    browser.evaluate("document.activeElement.blur()")
    browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    browser.press("Tab")
    if browser.evaluate(FOCUSED) != "screen":
        raise Failure(f"Tab gave the focus to {browser.evaluate(FOCUSED)}, not the screen")
    named = browser.evaluate("document.getElementById('screen').getAttribute('aria-label')")
    ring = browser.evaluate("getComputedStyle(document.getElementById('screen')).outlineStyle")
    if not named or ring in ("none", ""):
        raise Failure(f"the focused screen: name {named!r}, outline {ring!r}")
    before = player.score_line()
    player.shoot(lambda: browser.press("Space"))
    player.wait_for_score_change(before)
    # Tab onwards reaches the page's controls (past the console's face when it shows).
    for _ in range(25):
        browser.press("Tab")
        if browser.evaluate(FOCUSED) == "pause":
            break
    else:
        raise Failure("Tab from the screen never reached Pause")
    passes = browser.evaluate("Module.passes")
    sounds = len(player.heard()["sounds"])
    browser.press("Space")
    wait_for(lambda: browser.evaluate("Module.paused === true"), "Space on Pause to pause")
    if len(player.heard()["sounds"]) != sounds:
        raise Failure("Space on Pause fired a shot")
    browser.press("Enter")
    wait_for(lambda: browser.evaluate("!Module.paused && Module.passes > " + str(passes)), "Enter on Pause to play on")
    browser.evaluate("document.getElementById('mute').focus()")
    browser.press("Enter")
    if browser.evaluate("document.getElementById('mute').getAttribute('aria-pressed')") != "true":
        raise Failure("Enter on Mute did not mute")
    browser.press("Space")
    if browser.evaluate("document.getElementById('mute').getAttribute('aria-pressed')") != "false":
        raise Failure("Space on Mute did not unmute")
    time.sleep(0.5)
    if not player.shows("room", (0, 0, 320, 120)) or browser.evaluate(ENDED) or len(player.heard()["sounds"]) != sounds:
        raise Failure("keys on the page's controls reached the game")
    browser.evaluate("document.activeElement.blur()")
    browser.press("Escape")
    player.wait_for_picture("title_320.png")


def a_pause_that_is_not_a_quit(player):
    """P, the Pause button and the page losing the focus pause a game: no pass runs, the sound
    is suspended and a word over the screen says how to go on (P, a click on it, a pad's
    Start). A reload mid-game asks first. On name entry P, M and F type."""
    browser = player.browser
    browser.evaluate("document.activeElement.blur()")
    browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    shown = "(p => !p.hidden && p.getBoundingClientRect().width > 0 && p.innerText)(document.getElementById('paused'))"

    def paused_now(how):
        word = wait_for(lambda: browser.evaluate(shown), f"{how} to pause")
        wait_for(lambda: browser.evaluate("window.heard.contexts[0].state") == "suspended", f"{how}: the sound suspended")
        passes = browser.evaluate("Module.passes")
        time.sleep(0.5)
        if browser.evaluate("Module.passes") != passes:
            raise Failure(f"{how}: the game ran on while paused")
        # The word lies over the screen, not in the game's pixels.
        over = browser.evaluate("""(() => { const p = document.getElementById('paused').getBoundingClientRect(),
          s = document.getElementById('screen').getBoundingClientRect();
          return Math.abs(p.left - s.left) < 1 && Math.abs(p.top - s.top) < 1 && Math.abs(p.width - s.width) < 1; })()""")
        if not over:
            raise Failure(f"{how}: the word is not over the screen")
        return word

    def playing_again(how):
        passes = browser.evaluate("Module.passes")
        wait_for(lambda: browser.evaluate(f"Module.passes > {passes} + 10 && document.getElementById('paused').hidden"),
                 f"{how} to play on")

    browser.press("p")
    word = paused_now("P")
    print(f"     paused: {' / '.join(word.split(chr(10)))!r}")
    if not browser.evaluate(SCREEN_SAYS).startswith("Paused"):
        raise Failure(f"paused, the live region says {browser.evaluate(SCREEN_SAYS)!r}")
    browser.press("p")
    playing_again("P")
    browser.click_at(*browser.centre_of("#pause"))
    paused_now("the Pause button")
    browser.click_at(*browser.centre_of("#paused"))
    playing_again("a click on the word")
    browser.evaluate("window.dispatchEvent(new Event('blur'))")
    paused_now("losing the focus")
    browser.evaluate(STAND_IN_PAD)
    browser.evaluate(f"padButton({PAD_START}, true)")
    playing_again("a pad's Start")
    browser.evaluate(f"padButton({PAD_START}, false)")
    time.sleep(0.2)
    if not player.shows("room", (0, 0, 320, 120)):
        raise Failure("the pad's Start that played on reached the game")
    # A reload mid-game asks first (the test says yes).
    browser.evaluate("window.padPlugged = false")
    asked = len(browser.dialogs)
    open_title(player)
    if browser.dialogs[asked:] != ["beforeunload"]:
        raise Failure(f"a reload mid-game asked {browser.dialogs[asked:]}, not whether to leave")


def m_mutes_and_f_fills_the_screen(player):
    """M mutes and unmutes; F puts the screen on the whole display at its largest whole
    scale, and F again comes back."""
    browser = player.browser
    browser.evaluate("document.activeElement.blur()")
    muted = "document.getElementById('mute').getAttribute('aria-pressed')"
    browser.press("m")
    if browser.evaluate(muted) != "true":
        raise Failure("M did not mute")
    browser.press("m")
    if browser.evaluate(muted) != "false":
        raise Failure("M did not unmute")
    browser.press("f")
    wait_for(lambda: browser.evaluate("document.fullscreenElement === document.querySelector('main')"), "F to fill the screen")
    time.sleep(0.3)
    fit = browser.evaluate("""(() => { const r = document.getElementById('screen').getBoundingClientRect(), d = devicePixelRatio;
      return [r.width * d / 320, Math.floor(Math.min(innerWidth * d / 320, innerHeight * d / 240)), innerWidth, innerHeight,
              r.left, r.top]; })()""")
    print(f"     full screen {fit[2]}x{fit[3]}: {fit[0]:g} display pixels a game pixel")
    if abs(fit[0] - fit[1]) > 0.01 or fit[4] < 0 or fit[5] < 0:
        raise Failure(f"in full screen the screen is at {fit[0]:g}, not the largest whole scale {fit[1]}")
    browser.press("f")
    wait_for(lambda: browser.evaluate("document.fullscreenElement === null"), "F to leave the full screen")


def passes_wake_without_timers(player):
    """Browsers hold back a page's timers for a moment after each finger-down: with every
    timer held back 200 ms (a stand-in), the game still runs its passes, woken by the frames
    the browser draws."""
    browser = player.browser
    browser.evaluate("""window.pageSetTimeout = window.setTimeout;
      window.setTimeout = (run, ms, ...rest) => pageSetTimeout(run, (ms || 0) + 200, ...rest);""")
    try:
        first, started = browser.evaluate("Module.passes"), time.monotonic()
        time.sleep(2)
        rate = (browser.evaluate("Module.passes") - first) / (time.monotonic() - started)
    finally:
        browser.evaluate("window.setTimeout = window.pageSetTimeout")
    print(f"     {rate:.1f} passes a second with the timers held back")
    # Woken by timers alone, held 200 ms, it would run 5 a second; a busy machine may draw
    # fewer frames than 60, so the floor is well above 5, not near 60.
    if not 20 <= rate <= 61:
        raise Failure(f"{rate:.1f} passes a second with the timers held back")


def the_credits_end_the_game(player):
    # SELECT is the key above Tab on the page.
    player.browser.press("Backquote")
    wait_for(lambda: "Thanks to the following" in player.browser.evaluate(SCREEN_SAYS), "the live region to read the credits")
    wait_for(lambda: player.browser.evaluate(ENDED), "the page saying the game has ended")
    # A still page: the tune stops with the game.
    if not player.heard()["tuneStopped"]:
        raise Failure("the tune plays on after the game ended")
    player.browser.screenshot(os.path.join(player.artifacts, "ended.png"))


def play_again_by_enter(player):
    """Enter presses the focused "Play again", which the game's keys no longer keep."""
    if player.browser.evaluate("document.activeElement.id") != "play-again":
        raise Failure("\"Play again\" has not the focus")
    player.browser.evaluate("window.before = true")
    player.browser.press("Enter")
    wait_for(lambda: player.browser.evaluate("window.before === undefined && document.readyState === 'complete'"),
             "the page to load again")
    player.wait_for_picture("title_320.png")


def mute_silences_music_and_effects(player):
    open_title(player)
    # The first click on the screen starts the sound; the title takes no click.
    player.browser.click(160, 120)
    wait_for(lambda: player.loudness(0.5) > 0.01, "the tune to reach the speakers")
    player.browser.click_at(*player.browser.centre_of("#mute"))
    player.browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    pops, misses = player.effects_heard()
    player.browser.press("Space")
    loudest = player.loudness(1.5)
    if player.effects_heard() == (pops, misses):
        raise Failure("the shot played no effect")
    if loudest != 0:
        raise Failure(f"muted, the speakers still got {loudest:.3f}")
    # Remembered: muted again after a reload, until the button is pressed again.
    open_title(player)
    player.browser.click(160, 120)
    wait_for(lambda: player.browser.evaluate("window.heard.contexts[0].state") == "running", "the sound to start")
    if player.loudness(1) != 0 or player.browser.evaluate("document.getElementById('mute').getAttribute('aria-pressed')") != "true":
        raise Failure("the mute forgotten after a reload")
    player.browser.click_at(*player.browser.centre_of("#mute"))
    wait_for(lambda: player.loudness(0.5) > 0.01, "the tune back on the speakers")
    # The volume slider takes its own keys: a step down sets music and effects at 95 %.
    player.browser.evaluate("document.getElementById('volume').focus()")
    player.browser.press("ArrowLeft")
    wait_for(lambda: "0.950" in player.heard()["gains"], "the volume a step down")
    player.browser.press("Tab")
    player.browser.evaluate("document.getElementById('volume').value = 100;"
                            "document.getElementById('volume').dispatchEvent(new Event('input'))")


# The standard layout's buttons by position, and the console's buttons they press.
PAD_LOWER, PAD_RIGHT, PAD_LEFT, PAD_TOP, PAD_BACK, PAD_START, PAD_STICK_CLICK = 0, 1, 2, 3, 8, 9, 10
PAD_TABLE = [(PAD_LOWER, "X"), (PAD_RIGHT, "B"), (PAD_LEFT, "A"), (PAD_TOP, "Y"), (4, "L"), (5, "R"),
             (PAD_BACK, "SELECT"), (PAD_START, "START")]
SOUND_HINT = "(h => !h.hidden && h.getBoundingClientRect().height > 0 && h.textContent)(document.getElementById('sound-hint'))"


def a_gamepad_found_after_load(player):
    """A pad that appears once the page runs, on a laptop, before any key or click: its face
    buttons are the console's by position; its Start starts a game within a second; its stick
    aims and the lower face button fires. The sound the browser holds back meanwhile: the
    page says what brings it, and the shots' effects are dropped, not saved up for a blast
    when a click brings it. Unplugged while held, the pad lets go of every button."""
    player.browser.emulate(*LAPTOP)
    open_title(player)
    browser = player.browser
    browser.evaluate(NOTE_PAGE_INPUTS)
    browser.evaluate(STAND_IN_PAD)
    # Each button by position, pressed and let go on the title, where the game ignores
    # most: every one reaches the game as its console button.
    for number, name in PAD_TABLE:
        if name in ("START", "SELECT", "Y", "B"):
            continue
        browser.evaluate(f"padButton({number}, true)")
        wait_for(lambda: browser.evaluate(
            f"window.pageInputs.some(([input]) => input[0] === 1 && input[1] === {BUTTONS[name]})"),
            f"the pad's button {number} to press {name}", patience=2.0)
        browser.evaluate(f"padButton({number}, false)")
    pressed = time.monotonic()
    browser.evaluate(f"padButton({PAD_START}, true)")
    wait_for(lambda: browser.evaluate("window.pageInputs.some(([input]) => input[0] === 1 && input[1] === 8)"),
             "the pad's Start", patience=1.0)
    print(f"     the pad's Start reached the game after {time.monotonic() - pressed:.2f} s")
    browser.evaluate(f"padButton({PAD_START}, false)")
    player.wait_for_picture("room", (0, 0, 320, 120))
    hint = wait_for(lambda: browser.evaluate(SOUND_HINT), "the page to say what brings the sound")
    directions = {1: (-1, -1), 2: (0, -1), 3: (1, -1), 4: (-1, 0), 6: (1, 0), 7: (-1, 1), 8: (0, 1), 9: (1, 1)}

    def aim_and_fire(slot):
        if slot == 5:
            browser.evaluate(f"padButton({PAD_STICK_CLICK}, true)")
            time.sleep(0.1)
            browser.evaluate(f"padButton({PAD_STICK_CLICK}, false)")
        else:
            browser.evaluate(f"pad.axes = [{directions[slot][0]}, {directions[slot][1]}, 0, 0]")
        browser.evaluate(f"padButton({PAD_LOWER}, true)")
        time.sleep(0.1)
        browser.evaluate(f"padButton({PAD_LOWER}, false); pad.axes = [0, 0, 0, 0]")

    # Silent shots: the score moves, no effect starts (play takes shots once a target is up).
    wait_for(player.raised_slot, "a target to stand up")
    # A press while the gun is not ready fires nothing: the player presses again.
    def fired(before):
        browser.evaluate(f"padButton({PAD_LOWER}, true)")
        time.sleep(0.1)
        browser.evaluate(f"padButton({PAD_LOWER}, false)")
        for _ in range(5):
            if mismatched(player.score_line(), before, (0, 0) + before.size) > 5:
                return True
            time.sleep(0.1)
        return False

    for _ in range(3):
        before = player.score_line()
        wait_for(lambda: fired(before), "the pad's lower face button to fire a shot")
    if player.effects_heard() != (0, 0):
        raise Failure(f"effects kept while the sound was held back: {player.effects_heard()}")
    # A click beside the screen brings the sound, with no burst of saved-up effects.
    browser.click_at(*browser.centre_of("#how-to-start"))
    wait_for(lambda: browser.evaluate("window.heard.contexts[0].state") == "running", "a click to start the sound")
    # One effect peaks under 0.5 and the tune about there; twenty saved up reached 4.5.
    loudest = player.loudness(1.0)
    if loudest > 1.0:
        raise Failure(f"a burst of {loudest:.2f} on the speakers as the sound started")
    if browser.evaluate(SOUND_HINT):
        raise Failure("the sound hint stays once the sound runs")
    print(f"     said while silent: {hint!r}; loudest as the sound came: {loudest:.2f}")
    before = player.score_line()
    hits = 0
    for _ in range(4):
        slot = wait_for(player.raised_slot, "a target to stand up")
        hits += player.shoot(lambda: aim_and_fire(slot)) > 0
        time.sleep(0.3)
    player.wait_for_score_change(before)
    if hits == 0:
        raise Failure("the pad's stick and lower face button hit nothing in 4 shots")
    # Held: the lower face button, the D-pad up and the stick right; then the pad is gone.
    browser.evaluate(f"padButton({PAD_LOWER}, true); padButton(12, true); pad.axes = [1, 0, 0, 0]")
    time.sleep(0.3)
    browser.evaluate("window.padPlugged = false; window.dispatchEvent(new Event('gamepaddisconnected'))")
    time.sleep(0.3)
    held = browser.evaluate("""(() => {
      const held = {};
      window.pageInputs.forEach(([[kind, button]]) => { held[button] = (held[button] || 0) + (kind === 1 ? 1 : -1); });
      return Object.keys(held).filter(button => held[button] !== 0);
    })()""")
    if held:
        raise Failure(f"buttons still held after the pad went: {held}")
    browser.press("Escape")
    player.wait_for_picture("title_320.png")
    # Back is SELECT: on the title, the credits, which end the game; then the pad's Start
    # presses "Play again".
    browser.evaluate(f"window.padPlugged = true; padButton({PAD_LOWER}, false); padButton(12, false); pad.axes = [0, 0, 0, 0]")
    browser.evaluate(f"padButton({PAD_BACK}, true)")
    time.sleep(0.2)
    browser.evaluate(f"padButton({PAD_BACK}, false)")
    wait_for(lambda: browser.evaluate(ENDED), "the pad's Back to reach the credits and the end")
    browser.evaluate("window.before = true")
    browser.evaluate(f"padButton({PAD_START}, true)")
    wait_for(lambda: browser.evaluate("window.before === undefined && document.readyState === 'complete'"),
             "the pad's Start to play again")
    player.wait_for_picture("title_320.png")


def sound_after_the_first_tap(player):
    """A phone held upright: the console's buttons show under the screen, and the first tap
    on the screen starts the sound."""
    player.browser.emulate(*PHONE_PORTRAIT)
    open_title(player, FRESH_VISIT)
    if not player.browser.evaluate("document.body.classList.contains('with-face')"):
        raise Failure("no on-screen buttons on a touch screen")
    player.browser.screenshot(os.path.join(player.artifacts, "page-portrait.png"))
    player.browser.tap_at(*player.browser.screen_point(160, 120))
    wait_for(lambda: player.browser.evaluate("window.heard.contexts[0].state") == "running",
             "the first tap to start the sound")
    wait_for(lambda: player.loudness(0.5) > 0.01, "the tune on the speakers")


def a_whole_game_by_touch(player):
    """Touch alone: START on screen, sixty shots (a tap on a target's slot, or the stick held
    towards it while another finger presses X), a name begun with the stick and X and ended
    on the phone's keyboard."""
    player.tap("START")
    player.wait_for_picture("room", (0, 0, 320, 120))

    def shoot_at(slot, shot):
        if shot % 2 == 0:
            player.browser.tap_at(*player.browser.screen_point(*SLOT_MIDDLES[slot]))
            return
        stick, fire = player.face(STICK_FOR_SLOT[slot]), player.face("X")
        player.browser.touch(stick)
        player.browser.touch(stick, fire)
        player.browser.touch()

    hits = play_sixty_shots(player, shoot_at, lambda: player.tap("X"))
    print(f"     {hits} hits by touch")
    wait_for_name_entry(player)
    browser = player.browser
    # The face says which buttons spell, take back and leave.
    words = browser.evaluate("[15, 13, 12].map(b => getComputedStyle(document.querySelector("
                             "`.hand button[data-button=\"${b}\"]`), '::after').content)")
    if words != ['"spell"', '"back"', '"leave"']:
        raise Failure(f"on name entry X, B and A say {words}")
    # C: right twice from A, taken with X; then A and B on the phone's keyboard, which a tap
    # on the screen brings (its field focused), with a slip taken back.
    player.tap("RIGHT", "RIGHT", "X")
    browser.tap_at(*browser.screen_point(160, 200))
    if browser.evaluate(FOCUSED) != "name-field":
        raise Failure(f"a tap on name entry gave the focus to {browser.evaluate(FOCUSED)}, not the name's field")
    browser.call("Input.insertText", session=True, text="q")
    time.sleep(PACE)
    browser.call("Input.dispatchKeyEvent", session=True, type="keyDown", key="Backspace", code="Backspace",
                 windowsVirtualKeyCode=8)
    browser.call("Input.dispatchKeyEvent", session=True, type="keyUp", key="Backspace", code="Backspace",
                 windowsVirtualKeyCode=8)
    for text in ("a", "b"):
        time.sleep(PACE)
        browser.call("Input.insertText", session=True, text=text)
    player.kept["touched table"] = wait_for_a_new_entry(player)
    try:
        wait_for(lambda: "CAB" in (player.stored(SCORES_KEPT) or ""), "the name CAB in the kept table", patience=5)
    except Failure:
        raise Failure(f"the kept table is {player.stored(SCORES_KEPT)!r}, with no CAB")


def title_instructions_and_credits_by_touch(player):
    player.tap("A")
    player.wait_for_picture("title_320.png")
    player.tap("Y")
    player.wait_for_picture("instructions_320.png")
    player.tap("A")
    player.wait_for_picture("title_320.png")
    player.tap("SELECT")
    wait_for(lambda: player.browser.evaluate(ENDED), "the page saying the game has ended")
    player.browser.evaluate("window.before = true")
    player.browser.tap_at(*player.browser.centre_of("#play-again"))
    wait_for(lambda: player.browser.evaluate("window.before === undefined && document.readyState === 'complete'"),
             "the page to load again")
    player.wait_for_picture("title_320.png")
    # The table holds the name after the reload.
    player.tap("B")
    box = region_box(*TOP_ENTRY_REGION)
    wait_for(lambda: player.shows("instructions_320.png") and
             mismatched(player.look(), player.kept["touched table"], box) == 0,
             "the touched name after a reload")


def taps_on_a_scrolled_page(player):
    """A phone on its side, the page scrolled 100 pixels: taps land on the slot tapped."""
    player.browser.emulate(*PHONE_LANDSCAPE)
    open_title(player)
    player.browser.screenshot(os.path.join(player.artifacts, "page-landscape.png"))
    player.tap("START")
    player.wait_for_picture("room", (0, 0, 320, 120))
    player.browser.evaluate("window.scrollTo(0, 100)")
    if player.browser.evaluate("window.scrollY") != 100:
        raise Failure("the page does not scroll 100 pixels")
    player.browser.evaluate(NOTE_PAGE_INPUTS)
    hits = 0
    for _ in range(12):
        slot = wait_for(player.raised_slot, "a target to stand up")
        hits += player.shoot(lambda: player.browser.tap_at(*player.browser.screen_point(*SLOT_MIDDLES[slot]))) > 0
        # Each tap reaches the game at the pixel tapped.
        tapped = player.browser.evaluate("window.pageInputs.filter(([input]) => input[0] === 3).pop()[0]")
        if tapped[1:] != list(SLOT_MIDDLES[slot]):
            raise Failure(f"a tap at {SLOT_MIDDLES[slot]} reached the game at {tapped[1:]}")
        time.sleep(0.3)
    print(f"     {hits} hits of 12 taps on the scrolled page")
    if player.browser.evaluate("window.scrollY") != 100:
        raise Failure("the taps scrolled the page")
    # Taps 100 pixels off hit only when aimed at the top row, a third of them; some taps
    # at a target seen falling miss.
    if hits < 6:
        raise Failure(f"{hits} hits of 12 taps on the scrolled page")
    player.tap("A")
    player.wait_for_picture("title_320.png")


def the_on_screen_buttons_by_mouse(player):
    """A mouse player: the buttons hidden at first, one click on "Buttons" shows them (and
    the page remembers), and the game plays by clicks on them alone."""
    player.browser.emulate(*LAPTOP)
    open_title(player)
    shown = "document.body.classList.contains('with-face')"
    if player.browser.evaluate(shown):
        raise Failure("on-screen buttons shown for a mouse")
    player.browser.click_at(*player.browser.centre_of("#face-toggle"))
    open_title(player)
    if not player.browser.evaluate(shown):
        raise Failure("the Buttons choice forgotten after a reload")
    player.click_buttons("START")
    player.wait_for_picture("room", (0, 0, 320, 120))
    before = player.score_line()
    hits = 0
    for _ in range(5):
        slot = wait_for(player.raised_slot, "a target to stand up")
        hits += player.shoot(lambda: player.click_buttons(STICK_FOR_SLOT[slot], "X")) > 0
        time.sleep(0.3)
    player.wait_for_score_change(before)
    if hits == 0:
        raise Failure("the stick and X clicked hit nothing in 5 shots")
    # Space and Enter on a focused on-screen button press it, as a click does.
    player.browser.evaluate(f"document.querySelector('.hand button[data-button=\"{BUTTONS['X']}\"]').focus()")
    for key in ("Space", "Enter"):
        before = player.score_line()
        player.shoot(lambda: player.browser.press(key))
        player.wait_for_score_change(before)
    player.browser.evaluate("document.activeElement.blur()")
    for name, picture_shown in (("A", "title_320.png"), ("Y", "instructions_320.png"), ("A", "title_320.png"),
                                ("B", "instructions_320.png")):
        player.click_buttons(name)
        player.wait_for_picture(picture_shown)
    box = region_box(*TOP_ENTRY_REGION)
    wait_for(lambda: mismatched(player.look(), player.kept["touched table"], box) == 0, "the table by mouse")
    player.click_buttons("A")
    player.wait_for_picture("title_320.png")
    player.browser.click_at(*player.browser.centre_of("#face-toggle"))


def the_page_rests_while_hidden(player):
    """Hidden (its window minimised), the game's loop sleeps and its sound is suspended; shown
    again, the game is paused, and P has both go on from where they were."""
    browser = player.browser
    wait_for(lambda: browser.evaluate("window.heard.contexts[0].state") == "running", "the sound to run")
    window = browser.call("Browser.getWindowForTarget", session=True)["windowId"]

    def pace():
        first, started = browser.evaluate("Module.passes"), time.monotonic()
        time.sleep(2)
        return (browser.evaluate("Module.passes") - first) / (time.monotonic() - started), \
            browser.evaluate("window.heard.contexts[0].state")

    try:
        browser.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "minimized"})
        wait_for(lambda: browser.evaluate("document.hidden"), "the page to be hidden")
        hidden = pace()
    finally:
        browser.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "normal"})
    wait_for(lambda: browser.evaluate("!document.hidden"), "the page to be shown")
    # Hidden mid-game, it comes back paused: P plays on.
    wait_for(lambda: browser.evaluate("!document.getElementById('paused').hidden"), "the game to come back paused")
    browser.press("p")
    time.sleep(0.5)
    shown = pace()
    print(f"     hidden: {hidden[0]:.1f} passes a second, sound {hidden[1]}; shown: {shown[0]:.1f}, sound {shown[1]}")
    if hidden[0] > 1 or hidden[1] != "suspended":
        raise Failure(f"hidden, the page ran {hidden[0]:.1f} passes a second with its sound {hidden[1]}")
    # Shown, it runs again (a busy machine may not give it all 60); hidden, it ran none.
    if not 20 <= shown[0] <= 61 or shown[1] != "running":
        raise Failure(f"shown again, the page ran {shown[0]:.1f} passes a second with its sound {shown[1]}")
    player.wait_for_picture("room", (0, 0, 320, 120))


# The windows a player brings: (width, height, display pixels per CSS pixel, a phone).
VIEWPORTS = [
    (390, 844, 3, True), (844, 390, 3, True), (280, 653, 2, True),
    (1366, 768, 1, False), (1920, 1080, 1, False), (1280, 1024, 1, False), (960, 800, 1, False),
    (1536, 864, 1.25, False), (1280, 720, 1.5, False),
]


def the_screen_fits(player):
    """At each window the screen is a whole number of display pixels per game pixel, lies
    within the page's width, and the page adds no horizontal scrollbar."""
    browser = player.browser
    try:
        for width, height, ratio, phone in VIEWPORTS:
            browser.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                         deviceScaleFactor=ratio, mobile=phone)
            wait_for(lambda: browser.evaluate(f"innerWidth === {width} && devicePixelRatio === {ratio}"),
                     f"the window at {width}x{height}")
            time.sleep(0.3)
            box = browser.evaluate(
                "(() => { const r = document.getElementById('screen').getBoundingClientRect(),"
                " p = document.documentElement; return {left: r.left, right: r.right, width: r.width,"
                " height: r.height, client: p.clientWidth, scroll: p.scrollWidth}; })()")
            steps = box["width"] * ratio / 320
            where = f"{width}x{height} at {ratio}x: the screen {box}"
            if abs(steps - round(steps)) > 0.01 or round(steps) < 1 or abs(box["height"] * ratio - 240 * round(steps)) > 0.01:
                raise Failure(f"{where}, {steps:.3f} display pixels per game pixel")
            if box["left"] < 0 or box["right"] > box["client"] + 0.01 or box["scroll"] > box["client"]:
                raise Failure(f"{where} does not fit the page's width")
            print(f"     {width}x{height} at {ratio}x: {round(steps)} display pixels per game pixel")
            browser.screenshot(os.path.join(player.artifacts, f"fit-{width}x{height}-{ratio}.png"))
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride", session=True)


# Windows where the name above the screen would cost a step: (width, height, pixel ratio)
# in CSS pixels, and the steps the screen alone gets there (1280x720 and 1366x768 displays at
# 100 % and 125 %).
NAME_COSTS_NO_STEP = [((1280, 720, 1), 3), ((1366, 768, 1), 3), ((1024, 576, 1.25), 3), ((1093, 614, 1.25), 3)]
SCREEN_BOX = ("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
              " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")
# Every console button on the page: its box, and whether the page is wider than the window.
FACE_BOXES = ("(() => ({buttons: [...document.querySelectorAll('.hand button')].map(b => {"
              " const r = b.getBoundingClientRect(); return [b.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom]; }),"
              " wide: document.documentElement.scrollWidth > document.documentElement.clientWidth}))()")


def check_face(where, boxes):
    """Every console button at least 44 CSS pixels a side, within the page's width."""
    width = boxes["width"]
    for name, left, top, right, bottom in boxes["buttons"]:
        if right - left < 44 - 0.01 or bottom - top < 44 - 0.01:
            raise Failure(f"{where}: the button {name} is {right - left:.0f}x{bottom - top:.0f} CSS pixels")
        if left < 0 or right > width + 0.01:
            raise Failure(f"{where}: the button {name} is cut off ({left:.0f} to {right:.0f} of {width})")


def the_first_sight_of_the_page(player):
    """A desktop's first sight says how to start, under the screen, with the keys beside it,
    in view at 1280x800, and names the on-screen buttons' toggle for what it does; the name above the screen costs no
    step of its size. A small phone on its side gets at least 2 display pixels a game pixel,
    its buttons around or over the screen; every button is at least 44 CSS pixels a side and
    within the page, on the narrowest phone upright too."""
    browser = player.browser
    try:
        browser.emulate(1280, 800, 1, False)
        open_title(player, FRESH_VISIT)
        line = browser.evaluate("(e => { const r = e.getBoundingClientRect(); return [e.innerText, r.top, r.bottom, innerHeight]; })"
                                "(document.getElementById('how-to-start'))")
        if line[0] != "Enter or click to play; keys below" or line[1] <= 0 or line[2] > line[3]:
            raise Failure(f"at 1280x800 the line under the screen is {line}")
        # The keys at a glance beside the screen, in view.
        card = browser.evaluate("(e => { const r = e.getBoundingClientRect(), s = document.getElementById('screen')"
                                ".getBoundingClientRect(); return [e.innerText, r.width > 0 && r.right <= s.left &&"
                                " r.bottom <= innerHeight]; })(document.getElementById('key-card'))")
        if "Space fires" not in card[0] or not card[1]:
            raise Failure(f"at 1280x800 the keys beside the screen are {card}")
        toggle = browser.evaluate("document.getElementById('face-toggle').innerText")
        if toggle != "On-screen buttons":
            raise Failure(f"the on-screen buttons' toggle reads {toggle!r}")
        for (width, height, ratio), steps in NAME_COSTS_NO_STEP:
            browser.emulate(width, height, ratio, False)
            wait_for(lambda: browser.evaluate(f"innerWidth === {width} && devicePixelRatio === {ratio}"), f"{width}x{height}")
            time.sleep(0.3)
            box = browser.evaluate(SCREEN_BOX)
            seen = box["width"] * ratio / 320
            if abs(seen - steps) > 0.01 or box["top"] + box["height"] > height + 0.01:
                raise Failure(f"{width}x{height} at {ratio}x: the screen at {seen:g}, {box}, not {steps}")
            if browser.evaluate("document.documentElement.scrollWidth > document.documentElement.clientWidth"):
                raise Failure(f"{width}x{height} at {ratio}x: the page is wider than the window")
            print(f"     {width}x{height} at {ratio}x: {seen:g} display pixels a game pixel")
            browser.screenshot(os.path.join(player.artifacts, f"first-sight-{width}x{height}-{ratio}.png"))
        for device in ((640, 360, 2, True), (568, 320, 2, True), (280, 653, 2, True)):
            browser.emulate(*device)
            open_title(player, FRESH_VISIT)
            where = "{}x{} at {}x".format(*device)
            box = browser.evaluate(SCREEN_BOX)
            steps = box["width"] * device[2] / 320
            boxes = {**browser.evaluate(FACE_BOXES), "width": device[0]}
            if boxes["wide"]:
                raise Failure(f"{where}: the page is wider than the window")
            check_face(where, boxes)
            if device[0] > device[1] and steps < 2:
                raise Failure(f"{where}: the screen at {steps:g} display pixels a game pixel")
            print(f"     {where}: the screen at {steps:g} display pixels a game pixel, {len(boxes['buttons'])} buttons"
                  f" ({browser.evaluate('document.body.className')})")
            browser.screenshot(os.path.join(player.artifacts, f"small-{device[0]}x{device[1]}.png"))
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride", session=True)
        browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=False)


# Upright phones from the narrowest: (width, height, pixel ratio).
UPRIGHT_PHONES = [(280, 653, 2), (320, 568, 2), (360, 740, 3), (390, 844, 3)]
WORDS_FIT = ("(box => { const page = document.documentElement.clientWidth;"
             " return [...box.querySelectorAll('p, button, progress')].filter(e => e.getClientRects().length).every(e => {"
             " const r = e.getBoundingClientRect(); return r.left >= 0 && r.right <= page + 0.01 && e.scrollWidth <= e.clientWidth + 1; })"
             " && document.documentElement.scrollWidth <= page; })")


def loading_and_failure_on_upright_phones(player):
    """On every upright phone from 280 CSS pixels wide the loading and a failure fit the
    page's width, and the first frame takes the loading's place: the screen and the buttons
    do not move."""
    server = serve(player.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    table = site_table(player.site)
    try:
        # Each phone a first visit: nothing kept by an earlier one's service worker.
        for width, height, ratio in UPRIGHT_PHONES:
            with FreshBrowser(player, url) as tester:
                browser = tester.browser
                browser.emulate(width, height, ratio, True)
                server.faults, server.delays = blocked("gallery.data")(player.site, table), {}
                browser.open(url)
                wait_for(lambda: browser.evaluate("!document.getElementById('failed').hidden"), "the failure")
                if not browser.evaluate(f"({WORDS_FIT})(document.getElementById('failed'))"):
                    browser.screenshot(os.path.join(player.artifacts, f"failed-{width}.png"))
                    raise Failure(f"{width}x{height}: the failure's words are cut off")
                server.faults, server.delays = {}, {table["gallery.data"]["url"]: 1.5}
                browser.open(url, AUDIO_WATCH)
                wait_for(lambda: browser.evaluate("!document.getElementById('loading').hidden"), "the loading")
                loading = browser.evaluate("(() => { const r = document.getElementById('loading').getBoundingClientRect();"
                                           " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")
                hands = browser.evaluate(FACE_BOXES)["buttons"]
                if not browser.evaluate(f"({WORDS_FIT})(document.getElementById('loading'))"):
                    raise Failure(f"{width}x{height}: the loading does not fit the page")
                tester.wait_for_picture("title_320.png")
                if browser.evaluate(SCREEN_BOX) != loading or browser.evaluate(FACE_BOXES)["buttons"] != hands:
                    raise Failure(f"{width}x{height}: the screen or the buttons moved as the game started: "
                                  f"{loading} then {browser.evaluate(SCREEN_BOX)}")
                print(f"     {width}x{height}: the loading and the failure fit, nothing moved as the game started")
    finally:
        server.shutdown()
        server.server_close()


def the_page_installs(player):
    browser = player.browser
    wait_for(lambda: browser.evaluate("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"),
             "the service worker")
    errors = browser.call("Page.getInstallabilityErrors", session=True)["installabilityErrors"]
    if errors:
        raise Failure(f"installability errors: {errors}")
    # A link to the page shows the title screen as the game draws it.
    preview = browser.evaluate(
        "fetch(document.querySelector('meta[property=\"og:image\"]').content).then(r => r.arrayBuffer())"
        f".then(b => new Uint8Array(b)).then({IN_BASE64})")
    shown = Image.open(io.BytesIO(base64.b64decode(preview))).convert("RGB")
    box = region_box(*MENU_REGION)
    if shown.size != (320, 240) or mismatched(shown, picture(player.media, "title_320.png"), box) > 0:
        raise Failure(f"the preview ({shown.size[0]}x{shown.size[1]}) is not the title screen")
    the_manifest_and_its_icons(player)


def fetched_picture(browser, address):
    data = browser.evaluate(f"fetch({json.dumps(address)}).then(r => r.arrayBuffer()).then(b => new Uint8Array(b))"
                            f".then({IN_BASE64})")
    return Image.open(io.BytesIO(base64.b64decode(data)))


def the_manifest_and_its_icons(player):
    """The manifest names the app (id), has 192 and 512 pixel icons and a maskable one, and
    shows the game's own frames as its screenshots; a phone's home screen gets a 180 pixel
    icon; the page asks the browser to keep its storage."""
    browser = player.browser
    manifest = browser.evaluate("fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
    if not manifest.get("id"):
        raise Failure("the manifest has no id")
    icons = {(icon["sizes"], icon.get("purpose", "any")): icon["src"] for icon in manifest["icons"]}
    for sizes, purpose in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
        if (sizes, purpose) not in icons:
            raise Failure(f"the manifest has no {purpose} icon of {sizes}")
        size = fetched_picture(browser, icons[(sizes, purpose)]).size
        if f"{size[0]}x{size[1]}" != sizes:
            raise Failure(f"the {purpose} icon of {sizes} is {size}")
    golden = os.path.join(player.media, "..", "tests", "replay", "golden")
    frames = [Image.open(os.path.join(golden, name)).convert("RGB") for name in ("title.png", "playfield_target.png")]
    shots = [fetched_picture(browser, shot["src"]).convert("RGB") for shot in manifest.get("screenshots", [])]
    if len(shots) != 2 or any(shot.tobytes() != frame.tobytes() for shot, frame in zip(shots, frames)):
        raise Failure("the manifest's screenshots are not the game's own title and playfield frames")
    apple = browser.evaluate("document.querySelector('link[rel=apple-touch-icon]').href")
    if fetched_picture(browser, apple).size != (180, 180):
        raise Failure("the apple touch icon is not 180 pixels")
    if not browser.evaluate("window.persistAsked"):
        raise Failure("the page never asked for its storage to be kept")


def a_first_visit_fetches_each_file_once(player):
    """A first visit, in a browser of its own: the game starts before its tune has come (the
    server holds it back until the title shows), which then plays; until the service worker keeps the page, the
    server sends every file named after its content at most once (the worker's copy is the
    one the page fetched)."""
    server = serve(player.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    table = site_table(player.site)
    sizes = {entry["url"]: entry["size"] for entry in table.values()}
    try:
        tune = table["pik.ogg"]["url"]
        server.held = {tune: threading.Event()}
        with FreshBrowser(player, url) as tester:
            open_title(tester)
            server.held[tune].set()
            tester.browser.press("y")
            wait_for(lambda: [s for s in tester.heard()["sounds"] if s["loop"]], "the tune to come and play")
            wait_for(lambda: tester.browser.evaluate("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"),
                     "the service worker")
            twice = sorted({name for name in server.sent if name in sizes and server.sent.count(name) > 1})
            sent = sum(sizes.get(name, os.path.getsize(os.path.join(player.site, name))) for name in server.sent)
            print(f"     a first visit: {len(server.sent)} files, {sent} bytes for a {sum(sizes.values())}-byte page and"
                  " its fixed files")
            if twice:
                raise Failure(f"a first visit fetched {twice} twice")
    finally:
        server.shutdown()
        server.server_close()


def a_second_visit_offline(player):
    """With the server gone and the browser offline, the page kept from the visit before
    starts and plays."""
    browser = player.browser
    wait_for(lambda: browser.evaluate("navigator.serviceWorker.controller !== null"),
             "the service worker to keep the page")
    player.server.shutdown()
    player.server.server_close()
    browser.call("Network.enable", session=True)
    browser.call("Network.emulateNetworkConditions", session=True, offline=True, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
    try:
        open_title(player)
        a_shot_in_a_new_game(player)
    finally:
        browser.call("Network.emulateNetworkConditions", session=True, offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)


def a_shot_in_a_new_game(player):
    player.browser.press("Enter")
    player.wait_for_picture("room", (0, 0, 320, 120))
    before = player.score_line()
    player.shoot(lambda: player.browser.press("Space"))
    player.wait_for_score_change(before)


# What the server answers in place of the page's files: each fault maker takes the site's
# folder and its table of files and gives {address: bytes, or None for a 404}.
def site_table(site):
    with open(os.path.join(site, "index.html")) as page:
        return json.loads(re.search(r"var SiteFiles = (\{.*?\n\});", page.read(), re.S).group(1))


def site_bytes(site, table, name):
    with open(os.path.join(site, table[name]["url"] if name in table else name), "rb") as file:
        return file.read()


def blocked(name):
    return lambda site, table: {table[name]["url"]: None}


def cut_short(name):
    return lambda site, table: {table[name]["url"]: site_bytes(site, table, name)[:table[name]["size"] // 2]}


def replaced(name, change):
    """The file's bytes changed, and the page's table with them, as a build would write it."""
    def faults(site, table):
        content = change(site, site_bytes(site, table, name))
        page = site_bytes(site, table, "index.html").decode()
        page = page.replace(table[name]["sha256"], hashlib.sha256(content).hexdigest())
        page = page.replace(f'"size": {table[name]["size"]}', f'"size": {len(content)}')
        return {table[name]["url"]: content, "index.html": page.encode()}
    return faults


def corrupt_picture(picture):
    """gallery.data with the picture's PNG signature wiped."""
    def change(site, data):
        script = site_bytes(site, site_table(site), "gallery.js").decode()
        start = int(re.search(r'"filename":\s*"/' + re.escape(picture) + r'",\s*"start":\s*(\d+)', script).group(1))
        return data[:start] + bytes(8) + data[start + 8:]
    return change


# Each failing file: (case, faults, what the page must say). A Retry with the file back plays.
FAILURES = [
    ("gallery.data blocked", blocked("gallery.data"), "gallery.data could not be fetched: the server answered 404"),
    ("gallery.wasm blocked", blocked("gallery.wasm"), "gallery.wasm could not be fetched: the server answered 404"),
    ("gallery.js blocked", blocked("gallery.js"), "gallery.js could not be fetched: the server answered 404"),
    ("page.js blocked", blocked("page.js"), "page.js could not be fetched"),
    ("gallery.data cut short", cut_short("gallery.data"), "gallery.data does not match this page"),
    ("a corrupt picture", replaced("gallery.data", corrupt_picture("media/title_320.png")),
     "media/title_320.png in gallery.data will not decode"),
]

# A tune that does not come or will not decode: the game plays on silently and says so.
SILENT_TUNES = [
    ("the tune blocked", blocked("pik.ogg")),
    ("the tune will not decode", replaced("pik.ogg", lambda site, data: b"not a tune " * 1000)),
]
PLAYING_WITHOUT = "Playing without media/audio/pik.mod: "


def each_failure_says_what_failed(player):
    """Each failing file, in a browser of its own: the page says what failed and offers a
    Retry, which plays once the file is back; and a missing tune leaves the game silent with
    the desktop's line."""
    server = serve(player.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    table = site_table(player.site)
    failed = "(f => !f.hidden && f.innerText)(document.getElementById('failed'))"
    try:
        for case, faults, says in FAILURES:
            server.faults = faults(player.site, table)
            with FreshBrowser(player, url) as tester:
                browser = tester.browser
                browser.open(url, AUDIO_WATCH)
                text = wait_for(lambda: browser.evaluate(failed), f"{case}: the page to say what failed")
                browser.screenshot(os.path.join(player.artifacts, f"failed-{re.sub(r'[^a-z0-9]+', '-', case)}.png"))
                if says not in text or "Retry" not in text:
                    raise Failure(f"{case}: the page says {text!r}")
                detail = browser.evaluate("document.getElementById('failure').textContent")
                server.faults = {}
                # A player reads the message before pressing Retry.
                time.sleep(1)
                browser.click_element("retry")
                try:
                    wait_for(lambda: browser.evaluate("(window.Module && Module.passes) > 0"),
                             "the game to run after a Retry", 2 * PATIENCE, 1.0)
                    tester.wait_for_picture("title_320.png")
                except Failure:
                    browser.screenshot(os.path.join(player.artifacts, "failed-retry.png"))
                    state = browser.evaluate(
                        "JSON.stringify({loading: document.getElementById('loading').innerText,"
                        " failed: document.getElementById('failed').innerText, started: !!Module.calledRun, hidden: document.hidden,"
                        " waiting: typeof runDependencies === 'undefined' ? null : runDependencies,"
                        " passes: Module.passes})")
                    state += " " + str(browser.evaluate("Promise.race([new Promise(r => setTimeout(() => r('timers run'), 100)), new Promise(r => requestAnimationFrame(() => r('frames run'))), new Promise(r => queueMicrotask(() => setTimeout(() => r('late'), 3000)))])"))
                    raise Failure(f"{case}: no title after a Retry with the file back: {state}")
                print(f"     {case}: {detail!r}, then played after a Retry")
        for case, faults in SILENT_TUNES:
            server.faults = faults(player.site, table)
            with FreshBrowser(player, url) as tester:
                open_title(tester)
                status = "document.getElementById('status').textContent"
                try:
                    note = wait_for(lambda: PLAYING_WITHOUT in tester.browser.evaluate(status) and
                                    tester.browser.evaluate(status), f"{case}: the page to say so", patience=10)
                except Failure:
                    raise Failure(f"{case}: the page says {tester.browser.evaluate(status)!r}")
                a_shot_in_a_new_game(tester)
                if [s for s in tester.heard()["sounds"] if s["loop"]]:
                    raise Failure(f"{case}: a tune started")
                print(f"     {case}: {note!r}, and a silent shot")
    finally:
        server.shutdown()
        server.server_close()


# Where the screen cannot go to a worker, the page paints it itself: (case, script run
# before the page's own, faults).
PAGE_PAINTS = [
    ("a browser without OffscreenCanvas", "delete HTMLCanvasElement.prototype.transferControlToOffscreen;", {}),
    ("screen_worker.js blocked", "", blocked("screen_worker.js")),
]


def the_page_paints_where_it_must(player):
    server = serve(player.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    table = site_table(player.site)
    try:
        for case, script, faults in PAGE_PAINTS:
            server.faults = faults(player.site, table) if faults else {}
            with FreshBrowser(player, url) as tester:
                open_title(tester, *([script] if script else []))
                painter = tester.browser.evaluate("Module.screenPaintedBy()")
                if painter != "page":
                    raise Failure(f"{case}: the screen painted by the {painter}")
                a_shot_in_a_new_game(tester)
    finally:
        server.shutdown()
        server.server_close()


class FreshBrowser:
    """A player in a browser of its own, with nothing kept from another visit."""

    def __init__(self, player, url):
        self.profile = tempfile.mkdtemp(prefix="web-smoke-fresh-")
        self.browser = Browser(self.profile, player.browser.log)
        self.player = Player(self.browser, url, player.media, player.golden, player.artifacts)

    def __enter__(self):
        return self.player

    def __exit__(self, *failure):
        self.browser.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# Each step: (name, what it does and checks). They run in order, each from where the last left.
STEPS = [
    ("title, silent before any gesture", title_before_any_gesture),
    ("high scores of a new player", high_scores_of_a_new_player),
    ("sound after the first key", sound_after_the_first_key),
    ("game starts at 0/60", game_starts_at_0_60),
    ("the console's pace", the_consoles_pace),
    ("passes wake without timers", passes_wake_without_timers),
    ("the page rests while hidden", the_page_rests_while_hidden),
    ("a shot changes the score line", a_shot_changes_the_score_line),
    ("a click aims and fires", a_click_aims_and_fires),
    ("volume keys", volume_keys),
    ("a game that enters the table", a_game_that_enters_the_table),
    ("the table after a reload", the_table_after_a_reload),
    ("storage full once: said, and the next save keeps the table", storage_full_once),
    ("storage refused: play on in memory", storage_refused),
    ("the screen fits every window", the_screen_fits),
    ("the first sight of the page", the_first_sight_of_the_page),
    ("the page installs as an app", the_page_installs),
    ("keys reach the game or the focused control", keys_reach_the_game_or_the_control),
    ("a pause that is not a quit", a_pause_that_is_not_a_quit),
    ("M mutes, F fills the screen", m_mutes_and_f_fills_the_screen),
    ("the credits end the game", the_credits_end_the_game),
    ("Enter on Play again", play_again_by_enter),
    ("the mute silences music and effects", mute_silences_music_and_effects),
    ("a gamepad found after load", a_gamepad_found_after_load),
    ("sound after the first tap", sound_after_the_first_tap),
    ("a whole game by touch", a_whole_game_by_touch),
    ("title, instructions and credits by touch", title_instructions_and_credits_by_touch),
    ("taps on a scrolled page", taps_on_a_scrolled_page),
    ("the on-screen buttons by mouse", the_on_screen_buttons_by_mouse),
    ("a first visit fetches each file once", a_first_visit_fetches_each_file_once),
    ("a second visit offline", a_second_visit_offline),
    ("each failing file says what failed", each_failure_says_what_failed),
    ("loading and failure on upright phones", loading_and_failure_on_upright_phones),
    ("the page paints the screen where a worker cannot", the_page_paints_where_it_must),
]


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    # What the server answers in place of a file: its address -> None (404) or the bytes.
    server.faults = {}
    # How long the server takes before answering a file: its address -> seconds.
    server.delays = {}
    # Files the server answers only once the test lets them go: address -> threading.Event.
    server.held = {}
    # Every file the server sent whole (an answer 200), by its address, in order.
    server.sent = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/") or "index.html"
        time.sleep(self.server.delays.get(name, 0))
        if name in self.server.held:
            self.server.held[name].wait(60)
        if name not in self.server.faults:
            return super().do_GET()
        content = self.server.faults[name]
        if content is None:
            return self.send_error(404)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(name))
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def log_request(self, code="-", size="-"):
        if str(code) == "200":
            self.server.sent.append(self.path.split("?")[0].lstrip("/") or "index.html")

    def log_message(self, *args):
        pass


def build_page(source, work):
    """Runs the README's web build into work; returns the page's folder."""
    build = os.path.join(work, "build-web")
    started = time.monotonic()
    environment = {**os.environ, "WEB_BUILD_DIR": build}
    done = subprocess.run(["bash", os.path.join(source, "tools", "web-build.sh")], env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print(done.stdout[-4000:])
        raise Failure("tools/web-build.sh failed")
    site = os.path.join(build, "site")
    size = sum(os.path.getsize(os.path.join(site, name)) for name in os.listdir(site))
    print(f"page built in {time.monotonic() - started:.0f} s: {size // 1024} KiB in {site}")
    return site


def main(source, work):
    artifacts = os.path.join(os.environ.get("TEST_ARTIFACTS", "/tmp/gallery-test-artifacts"), "web_smoke")
    os.makedirs(artifacts, exist_ok=True)
    try:
        site = build_page(source, work)
    except Failure as failure:
        print(f"FAIL building the page: {failure}")
        return 1
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="web-smoke-profile-")
    log = open(os.path.join(artifacts, "console.log"), "w")
    try:
        browser = Browser(profile, log)
    except Failure as failure:
        print(f"FAIL starting chromium: {failure}")
        return 1
    player = Player(browser, url, os.path.join(source, "media"), os.path.join(source, "tests", "web", "golden"),
                    artifacts)
    player.site, player.server = site, server
    passed = failed = 0
    # WEB_SMOKE_STEPS="words|words" runs only the steps whose names hold one of the words, in
    # order, for a developer working on them (the run then counts as failed).
    chosen = [word for word in os.environ.get("WEB_SMOKE_STEPS", "").split("|") if word]
    steps = [(name, step) for name, step in STEPS if not chosen or any(word in name for word in chosen)]
    try:
        for number, (name, step) in enumerate(steps, 1):
            started = time.monotonic()
            try:
                step(player)
                passed += 1
                print(f"ok   {name} ({time.monotonic() - started:.1f} s)")
            except Failure as failure:
                failed += 1
                print(f"FAIL {name}: {failure} (frames in {artifacts})")
                if player.frame:
                    player.save(f"{number:02d}-failed")
                break
            if player.frame:
                player.save(f"{number:02d}-{re.sub(r'[^a-z0-9]+', '-', name)}")
    finally:
        browser.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed == len(STEPS) else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
