"""Picture and sound checks of the played game (run with Debian's /usr/bin/python3 and its PIL).

  differ A B SCALE [X Y W H]        exit 0 when the two screenshots differ in the region
                                    (default: rows 0-189, above the interference patch)
  screen DISPLAY WINDOW SCALE SHOT PICTURE PREVIOUS TIMEOUT
                                    waits (up to TIMEOUT seconds) until the window shows
                                    PICTURE (a media PNG, or "room" for the playfield's
                                    scenery) above the interference and differs from the screenshot PREVIOUS (none
                                    for -), lets it settle, saves it as SHOT and checks both
                                    on it; the exit status is the number of failed checks
  play DISPLAY X Y SCALE MEDIA AUDIO RATE LOG SHOTS_DIR
                                    fires the sixty shots at the window at (X, Y), as a
                                    player who watches the targets would, each once the sound
                                    of the last one has ended in the stream AUDIO (RATE
                                    frames a second); writes one line per shot to LOG
  audio GAME REFERENCE RATE LOG     the music from start-up on, and one pop or miss per shot
"""
import array
import math
import os
import subprocess
import sys
import time
import wave

from PIL import Image, ImageChops, ImageGrab

MEDIA = None
# The menu screens' own pixels: rows above the interference patch, which flickers.
MENU_REGION = (0, 0, 320, 190)
# The score line "%d/%d" at x 127, y 38 in the score font.
SCORE_REGION = (122, 35, 84, 26)
# Colours within this distance per channel count as equal: the 16-bit screen rounds them.
TOLERANCE = 12

# Slot: (keypad key, x, top of the rise, top edge of the scenery drawn over the row).
SLOTS = {
    1: ("KP_7", 54, 91, 120), 2: ("KP_8", 129, 91, 120), 3: ("KP_9", 213, 91, 120),
    4: ("KP_4", 50, 123, 160), 5: ("KP_5", 133, 123, 160), 6: ("KP_6", 228, 123, 160),
    7: ("KP_1", 35, 169, 206), 8: ("KP_2", 134, 169, 206), 9: ("KP_3", 249, 169, 206),
}
SHOTS = 60


def game_pixels(image, scale):
    """The window's picture at the game's own 320x240, whatever the window's scaling."""
    image = image.convert("RGB")
    if scale != 1:
        image = image.resize((image.width // scale, image.height // scale), Image.NEAREST)
    return image


def load_shot(path, scale):
    return game_pixels(Image.open(path), int(scale))


def region_box(x, y, w, h):
    return (x, y, x + w, y + h)


def mismatched(a, b, box):
    """How many pixels of the box differ by more than TOLERANCE in some channel."""
    diff = ImageChops.difference(a.crop(box), b.crop(box))
    bands = [band.point(lambda v: 255 if v > TOLERANCE else 0) for band in diff.split()]
    mask = ImageChops.lighter(ImageChops.lighter(bands[0], bands[1]), bands[2])
    return mask.histogram()[255]


def room_scene(media):
    """The playfield with no target up: the four scenery layers, magenta transparent."""
    scene = Image.new("RGB", (320, 240))
    for name, y in (("room.png", 0), ("f160_120.png", 120), ("f2_20_80.png", 160), ("f3_0_34.png", 206)):
        layer = Image.open(os.path.join(media, name)).convert("RGB")
        key = Image.new("RGB", layer.size, (255, 0, 255))
        opaque = ImageChops.difference(layer, key).convert("L").point(lambda v: 255 if v else 0)
        scene.paste(layer, (0, y), None if name == "room.png" else opaque)
    return scene


def picture(media, name):
    if name == "room":
        return room_scene(media)
    return Image.open(os.path.join(media, name)).convert("RGB")


def cmd_differ(a, b, scale, *region):
    box = region_box(*map(int, region)) if region else region_box(*MENU_REGION)
    bad = mismatched(load_shot(a, scale), load_shot(b, scale), box)
    print(f"{os.path.basename(a)} / {os.path.basename(b)}: {bad} pixels apart")
    return 0 if bad > 20 else 1


def window_box(display, window, scale):
    """The window's place on the screen, for grabbing it."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                              capture_output=True, text=True, env=dict(os.environ, DISPLAY=display)).stdout
    at = dict(line.split("=", 1) for line in geometry.split())
    x, y = int(at["X"]), int(at["Y"])
    return (x, y, x + 320 * scale, y + 240 * scale)


def cmd_screen(display, window, scale, shot, name, previous, timeout):
    scale = int(scale)
    box = window_box(display, window, scale)
    wanted = picture(MEDIA, name)
    before = None if previous == "-" else load_shot(previous, scale)
    # The room's rows above the score line's board and the nearest scenery; the menu
    # screens' rows above the interference. Texts cover a few per cent of a backdrop.
    region = region_box(0, 0, 320, 120) if name == "room" else region_box(*MENU_REGION)

    def grab():
        raw = ImageGrab.grab(bbox=box, xdisplay=display)
        return raw, game_pixels(raw, scale)

    def share_apart(frame):
        return mismatched(frame, wanted, region) / ((region[2] - region[0]) * (region[3] - region[1]))

    def apart(frame):
        return mismatched(frame, before, region_box(*MENU_REGION))

    def showing(frame):
        return share_apart(frame) <= 0.15 and (before is None or apart(frame) > 20)

    deadline = time.monotonic() + float(timeout)
    raw, frame = grab()
    while not showing(frame) and time.monotonic() < deadline:
        time.sleep(0.05)
        raw, frame = grab()
    # Settled: the checked rows the same in two grabs a tenth of a second apart (the room's
    # targets may never stand still: three tenths at most).
    settle = time.monotonic() + 0.3
    while True:
        time.sleep(0.1)
        raw, now = grab()
        if mismatched(now, frame, region) == 0 or time.monotonic() >= settle:
            frame = now
            break
        frame = now
    raw.convert("RGB").save(shot)

    failed = 0
    checks = [(f"matches {shot} {name}", share_apart(frame) <= 0.15,
               f"{share_apart(frame):.1%} of the pixels apart from {name}")]
    if before is not None:
        checks.append((f"differs {shot} {previous}", apart(frame) > 20, f"{apart(frame)} pixels apart"))
    for check, passed, measure in checks:
        print(f"[xvfb] {'ok' if passed else 'FAILED'}: {check} ({measure})", file=sys.stderr)
        failed += not passed
    return failed


def raised_slot(frame, scene):
    """The slot whose target stands above its scenery, as a player sees it; None if none."""
    best, best_count = None, 40
    for slot, (_, x, top, edge) in SLOTS.items():
        count = mismatched(frame, scene, (x + 5, top, x + 45, edge))
        if count > best_count:
            best, best_count = slot, count
    return best


def cmd_play(display, wx, wy, scale, media, audio, rate, log_path, shots_dir):
    wx, wy, scale = int(wx), int(wy), int(scale)
    # Effects of consecutive shots must not overlap in the stream, and the level the loose
    # check takes before a shot should hold little of the last one: the next shot waits until
    # the stream holds the longest effect (a miss) and a tenth of a second more past the
    # point where the last shot showed. The stream, not the clock: the game's sound may
    # run slower than the clock on a busy machine.
    spacing = (effect_frames("miss.wav", int(rate)) + int(rate) // 10) * 4
    scene = room_scene(media)
    box = (wx, wy, wx + 320 * scale, wy + 240 * scale)

    def grab():
        return game_pixels(ImageGrab.grab(bbox=box, xdisplay=display), scale)

    def score_line(frame):
        return frame.crop(region_box(*SCORE_REGION))

    # Only the score line is grabbed while waiting for it to change: a tenth of the window.
    sx, sy, sw, sh = (v * scale for v in SCORE_REGION)
    score_box = (wx + sx, wy + sy, wx + sx + sw, wy + sy + sh)

    def grab_score_line():
        return game_pixels(ImageGrab.grab(bbox=score_box, xdisplay=display), scale)

    def audio_position():
        return os.path.getsize(audio) if os.path.exists(audio) else 0

    order = [1, 2, 3, 4, 5, 6, 7, 8, 9]
    log = open(log_path, "w")
    frame = grab()
    frame.save(os.path.join(shots_dir, "shot-00.png"))
    frozen = 0
    seen_shots = 0
    next_at = 0
    for shot in range(SHOTS):
        # Every third shot goes to the next slot of the keypad in turn, the others at the
        # target the player sees up (or the next slot when none stands up just then).
        slot = order[(shot // 3) % 9]
        seen = None
        if shot % 3:
            seen = raised_slot(frame, scene)
            if seen:
                slot = seen
                seen_shots += 1
        if audio_position() < next_at:
            deadline = time.monotonic() + 10
            while audio_position() < next_at and time.monotonic() < deadline:
                time.sleep(0.01)
            frame = grab()
            if seen:
                slot = raised_slot(frame, scene) or slot
        before = score_line(frame)
        position = audio_position()
        subprocess.run(["xdotool", "key", "--delay", "30", SLOTS[slot][0], "x"], check=True)
        # The score line shows the shot: the shots left change with every shot.
        deadline = time.monotonic() + 5
        changed = False
        while time.monotonic() < deadline:
            if mismatched(grab_score_line(), before, (0, 0) + before.size) > 5:
                changed = True
                break
            time.sleep(0.02)
        frame = grab()
        if not changed:
            frozen += 1
        if shot % 10 == 9 and shot < SHOTS - 1:
            frame.save(os.path.join(shots_dir, f"shot-{shot + 1:02d}.png"))
        shown = audio_position()
        next_at = shown + spacing
        log.write(f"{shot + 1} {slot} {'seen' if seen else 'turn'} {position} {shown}\n")
        log.flush()
    log.close()
    print(f"shots: {SHOTS}, {seen_shots} at a target seen up, score line unchanged after {frozen}")
    return 0 if frozen == 0 else 1


def load_stream(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def first_sound(samples):
    for i, v in enumerate(samples):
        if v:
            return i - i % 2
    return None


def differing_frames(game, g0, reference, r0, frames):
    """The stereo frames, counted from the samples g0 and r0, where the two streams differ;
    long equal stretches are passed over a block at a time."""
    game_bytes, reference_bytes = game.tobytes(), reference.tobytes()
    block = 256
    for first in range(0, frames, block):
        count = min(block, frames - first)
        g, r = 2 * (g0 + 2 * first), 2 * (r0 + 2 * first)
        if game_bytes[g:g + 4 * count] == reference_bytes[r:r + 4 * count]:
            continue
        for f in range(first, first + count):
            i = 2 * f
            if game[g0 + i] != reference[r0 + i] or game[g0 + i + 1] != reference[r0 + i + 1]:
                yield f


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


def effect_frames(name, rate):
    with wave.open(os.path.join(MEDIA, "audio", name)) as w:
        return w.getnframes() * rate // w.getframerate()


def rise_at_shots(game, g0, reference, r0, rate, shots, longest):
    """For each shot, how much louder the game's stream is than the music alone at the same
    place, where its effect must be: the RMS ratio of the loudest 0.1 s stretch of the game
    against the music alone there, between the stream written before the key press and the
    stream written 0.3 s after the score line showed the shot, plus the longest effect. The
    stretch is sought, not fixed, so that a busy machine that takes a while to act on the key
    (its sound thread running on ahead) moves the effect later, not out of view; the music
    alone beside it, not the game's own stream a moment earlier, is the level it must rise
    above."""
    step = rate // 100 * 2  # stereo samples in 10 ms
    blocks = 10  # 0.1 s
    slack = rate * 3 // 10 * 2
    rises = []
    for before, after in shots:
        first = max(before // 2 - g0 - 512, 0) // 2 * 2
        last = min(after // 2 - g0 + slack + longest * 2, len(game) - g0, len(reference) - r0)
        count = (last - first) // step
        if count < blocks:
            continue

        def energies(stream, origin):
            start = origin + first
            return [sum(v * v for v in stream[start + b * step:start + (b + 1) * step]) for b in range(count)]

        played, music = energies(game, g0), energies(reference, r0)
        best = 0.0
        for b in range(count - blocks + 1):
            alone = sum(music[b:b + blocks])
            if alone:
                best = max(best, math.sqrt(sum(played[b:b + blocks]) / alone))
        rises.append(best)
    return rises


def cmd_audio(game_path, reference_path, rate, log_path, mode="exact"):
    """mode "loose": should the stream not match the music alone sample for sample (SDL 2
    resamples below sdl12-compat, in pieces that depend on timing), it is enough that nine
    shots in ten each raise the level above the music alone where their effect must be."""
    rate = int(rate)
    game = load_stream(game_path)
    reference = load_stream(reference_path)
    problems = []

    # The music from start-up on: every half second of the first three is heard.
    half = rate  # stereo samples in half a second
    blocks = [round(rms(game[i * half:(i + 1) * half])) for i in range(6)]
    print(f"music: RMS of the first 3 s by half seconds: {blocks}")
    if min(blocks) < 500:
        problems.append("the music is not heard from start-up on")

    # The same game minus the music alone, rendered by a run with no shots: what is left
    # is the effects. Both streams are aligned at the music's first sample.
    g0, r0 = first_sound(game), first_sound(reference)
    if g0 is None or r0 is None:
        print("FAIL: a stream is silent")
        return 1
    frames = min(len(game) - g0, len(reference) - r0) // 2
    if (len(game) - g0) // 2 > frames:
        problems.append("the music-alone stream is shorter than the game's")
    bursts = []
    gap = rate // 50  # 20 ms of silence ends an effect
    start = end = None
    for f in differing_frames(game, g0, reference, r0, frames):
        if start is None or f - end > gap:
            if start is not None:
                bursts.append((start, end))
            start = f
        end = f
    if start is not None:
        bursts.append((start, end))

    pop, miss = effect_frames("pop.wav", rate), effect_frames("miss.wav", rate)
    kinds = []
    for s, e in bursts:
        length = e - s + 1
        residual = [game[g0 + 2 * f] - reference[r0 + 2 * f] for f in range(s, e + 1)]
        level = round(rms(residual))
        kind = min(("pop", pop), ("miss", miss), key=lambda k: abs(length - k[1]))
        if abs(length - kind[1]) > kind[1] * 0.15:
            kind = ("other", length)
        kinds.append((kind[0], (g0 // 2 + s) * 4, level))

    # The shots as the player fired them: stream positions (bytes) around each key press.
    shots = []
    with open(log_path) as log:
        for line in log:
            number, slot, how, before, after = line.split()
            shots.append((int(before), int(after)))
    pops = [k for k in kinds if k[0] == "pop"]
    misses = [k for k in kinds if k[0] == "miss"]
    others = [k for k in kinds if k[0] == "other"]
    print(f"effects: {len(kinds)} over the music ({len(pops)} pops, {len(misses)} misses, "
          f"{len(others)} unlike either); shots fired: {len(shots)}")
    if pops:
        print(f"pop level (RMS over the music): {round(sum(k[2] for k in pops) / len(pops))}")
    if misses:
        print(f"miss level (RMS over the music): {round(sum(k[2] for k in misses) / len(misses))}")
    if len(kinds) != len(shots):
        problems.append(f"{len(kinds)} effects for {len(shots)} shots")
    if others:
        problems.append(f"effects of unknown lengths: {[k[1] for k in others][:5]}")
    # Each effect starts right after its shot: past the stream written before the key
    # press, and within 0.3 s of the stream written once the score line showed the shot.
    slack = rate * 4 * 3 // 10
    for n, ((before, after), kind) in enumerate(zip(shots, kinds), 1):
        if not before - 4 * 256 <= kind[1] <= after + slack:
            problems.append(f"shot {n}: its {kind[0]} starts at byte {kind[1]}, "
                            f"the shot came at {before}..{after}")
            break
    if problems and mode == "loose":
        for p in problems:
            print(f"not matched sample for sample: {p}")
        rises = sorted(rise_at_shots(game, g0, reference, r0, rate, shots, max(pop, miss))) or [0.0]
        print(f"level at the shots over the music alone there: median {rises[len(rises) // 2]:.2f}, "
              f"least {rises[0]:.2f} (RMS ratio, {len(rises)} shots)")
        quiet = sum(1 for r in rises if r <= 1.2)
        problems = [] if quiet <= len(rises) // 10 else [f"the shots add no sound ({quiet} of {len(rises)} not heard)"]
        print("hits heard: not told apart")
    else:
        print(f"hits heard: {len(pops)}")
    for p in problems:
        print(f"FAIL: {p}")
    return 1 if problems else 0


def main(argv):
    global MEDIA
    MEDIA = os.environ.get("GALLERY_MEDIA", "media")
    command, args = argv[1], argv[2:]
    if command == "differ":
        return cmd_differ(*args)
    if command == "screen":
        return cmd_screen(*args)
    if command == "play":
        return cmd_play(*args)
    if command == "audio":
        return cmd_audio(*args)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
