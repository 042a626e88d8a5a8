#!/usr/bin/env python3
"""How long a key, a click and a tap take to reach the screen: for each site folder given
(the page as tools/web-build.sh makes it, build-web/site), served locally and opened in one
headless Chromium as a phone on its side (844x390, touch emulation), a game is started and
shots are fired by Space, by a left click on the screen and by a tap on it, in turn. Each
shot's latency runs from the input's event (its timeStamp, as the page sees it) to the first
frame the game hands the canvas after the shot's effect started, the frame that shows it.

  benchmarks/page_latency.py [--shots N] [--held-timers MS] SITE...

Headless Chromium does not hold a page's timers back after a finger-down as it does on a
phone (about 105 ms measured there): --held-timers MS stands in for that, holding every
timer that comes due within MS of a finger-down until then.

Prints the median and the slowest of each kind per site. Needs the page-test group
(tools/setup.sh page-test). Figures on a shared machine move from run to run: compare
builds side by side in one run, never one figure."""
import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import web_smoke  # noqa: E402

PHONE = (844, 390, 3, True)

# Runs in the page before the game: notes when each input came (its event's time), each
# effect started and each frame went to the canvas.
TIMES = """
window.latency = {inputs: [], effects: [], frames: []};
['keydown', 'pointerdown'].forEach(type => window.addEventListener(type, event => {
  if (event.type === 'keydown' || event.target.id === 'screen') window.latency.inputs.push(event.timeStamp);
}, true));
const startEffect = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (...when) {
  if (!this.loop) window.latency.effects.push(performance.now());
  return startEffect.apply(this, when);
};
window.addEventListener('load', () => {
  const paint = Module.paintScreen;
  Module.paintScreen = function (...frame) {
    window.latency.frames.push(performance.now());
    return paint.apply(this, frame);
  };
});
"""

# The latency of the last shot: from its input to the first frame after its effect.
LAST_SHOT = """(() => {
  const l = window.latency, input = l.inputs[l.inputs.length - 1];
  const effect = l.effects.find(time => time >= input);
  if (effect === undefined) return null;
  const frame = l.frames.find(time => time >= effect);
  return frame === undefined ? null : frame - input;
})()"""


# Runs in the page before the game: timers held back for HELD ms after each finger-down.
HELD_TIMERS = """
window.timersHeldUntil = 0;
window.addEventListener('pointerdown', event => {
  if (event.pointerType === 'touch') window.timersHeldUntil = performance.now() + HELD;
}, true);
const pageSetTimeout = window.setTimeout;
window.setTimeout = (run, ms, ...rest) => pageSetTimeout(function due() {
  const held = window.timersHeldUntil - performance.now();
  if (held > 0) return pageSetTimeout(due, held);
  run(...rest);
}, ms);
"""


def site_latency(browser, url, shots, held):
    """{kind: [milliseconds]} for a key, a click and a tap on the screen."""
    browser.emulate(*PHONE)
    scripts = [HELD_TIMERS.replace("HELD", str(held))] if held else []
    browser.open(url, web_smoke.AUDIO_WATCH, web_smoke.FRESH_VISIT, TIMES, *scripts)
    web_smoke.wait_for(lambda: browser.evaluate("(Module.passes || 0) > 30"), "the title")
    # A tap on START starts the game and the sound, whose effects mark each shot.
    browser.tap_at(*browser.centre_of('.hand button[data-button="8"]'))
    web_smoke.wait_for(lambda: browser.evaluate("window.heard.contexts[0].state") == "running", "the sound")
    time.sleep(1)
    kinds = {
        "key": lambda: browser.press("Space"),
        "click": lambda: browser.click_at(*browser.screen_point(*web_smoke.SLOT_MIDDLES[5])),
        "tap": lambda: browser.tap_at(*browser.screen_point(*web_smoke.SLOT_MIDDLES[5])),
    }
    found = {kind: [] for kind in kinds}
    for _ in range(shots):
        for kind, fire in kinds.items():
            effects = browser.evaluate("window.latency.effects.length")
            fire()
            web_smoke.wait_for(lambda: browser.evaluate(f"window.latency.effects.length > {effects}"), "the shot")
            time.sleep(0.1)
            found[kind].append(browser.evaluate(LAST_SHOT))
            # A game has sixty shots: a new one before they run out.
            if browser.evaluate("window.latency.effects.length") % 50 == 0:
                browser.press("Escape")
                time.sleep(0.5)
                browser.press("Enter")
                time.sleep(1)
            time.sleep(0.3)
    return {kind: [ms for ms in times if ms is not None] for kind, times in found.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--shots", type=int, default=15, help="shots of each kind per site (default 15)")
    parser.add_argument("--held-timers", type=int, default=0, metavar="MS",
                        help="hold timers back this long after each finger-down (default 0)")
    parser.add_argument("sites", nargs="+")
    options = parser.parse_args()
    profile = tempfile.mkdtemp(prefix="page-latency-")
    browser = web_smoke.Browser(profile, open(os.devnull, "w"))
    try:
        for site in options.sites:
            server = web_smoke.serve(site)
            url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
            try:
                found = site_latency(browser, url, options.shots, options.held_timers)
            finally:
                server.shutdown()
                server.server_close()
            figures = ", ".join(f"{kind} {statistics.median(times):.0f} ms (slowest {max(times):.0f})"
                                for kind, times in found.items() if times)
            print(f"{site}: {figures}")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
