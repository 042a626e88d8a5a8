"""A game of sixty shots fired with the mouse at the targets the player sees up (run with
Debian's /usr/bin/python3 and its PIL).

  play DISPLAY WINDOW X Y SCALE LOG    clicks at the middle of the slot whose target stands
                                       up (the next slot in turn when none is seen within a
                                       second), with real pointer moves and clicks through
                                       xdotool; after each click waits for the score line to
                                       change and checks the room is still shown, until the
                                       sixtieth, after which it must be gone. One line per
                                       shot to LOG.
"""
import os
import subprocess
import sys
import time

from PIL import ImageGrab

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_game as wg  # noqa: E402


def cmd_play(display, window, wx, wy, scale, log_path):
    wx, wy, scale = int(wx), int(wy), int(scale)
    scene = wg.room_scene(wg.MEDIA)
    box = (wx, wy, wx + 320 * scale, wy + 240 * scale)
    room_box = wg.region_box(0, 0, 320, 120)

    def grab():
        return wg.game_pixels(ImageGrab.grab(bbox=box, xdisplay=display), scale)

    def room_shown(frame):
        return wg.mismatched(frame, scene, room_box) <= 320 * 120 * 0.15

    def score_line(frame):
        return frame.crop(wg.region_box(*wg.SCORE_REGION))

    def target_seen():
        # A hit's sparks fly over its slot for 15 passes: the slot just shot at counts again
        # only once they are gone.
        slot = wg.raised_slot(frame, scene)
        return None if slot == last_slot and time.monotonic() < last_click + 0.35 else slot

    problems = []
    log = open(log_path, "w")
    frame = grab()
    last_slot, last_click = None, 0.0
    for shot in range(1, wg.SHOTS + 1):
        deadline = time.monotonic() + 1.0
        slot = target_seen()
        while slot is None and time.monotonic() < deadline:
            time.sleep(0.01)
            frame = grab()
            slot = target_seen()
        seen = slot is not None
        if not seen:
            slot = (shot - 1) % 9 + 1
        _, x, top, edge = wg.SLOTS[slot]
        # The middle of the slot's area, in the window's own pixels.
        px, py = (x + 25) * scale + scale // 2, (top + edge) // 2 * scale + scale // 2
        before = score_line(frame)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(px), str(py), "click", "1"], check=True)
        last_slot, last_click = slot, time.monotonic()
        deadline = time.monotonic() + 5
        changed = False
        while time.monotonic() < deadline:
            frame = grab()
            if wg.mismatched(score_line(frame), before, (0, 0) + before.size) > 5:
                changed = True
                break
            time.sleep(0.02)
        if shot < wg.SHOTS:
            if not changed:
                problems.append(f"shot {shot}: the score line did not change")
            time.sleep(0.05)
            frame = grab()
            if not room_shown(frame):
                problems.append(f"shot {shot}: the room is gone before the sixtieth shot")
                break
        log.write(f"{shot} {slot} {'seen' if seen else 'turn'} at {px},{py}\n")
        log.flush()
    deadline = time.monotonic() + 5
    while room_shown(grab()) and time.monotonic() < deadline:
        time.sleep(0.05)
    if room_shown(grab()):
        problems.append("the game goes on after the sixtieth click")
    log.close()
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


def main(argv):
    wg.MEDIA = os.environ.get("GALLERY_MEDIA", "media")
    if len(argv) == 8 and argv[1] == "play":
        return cmd_play(*argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
