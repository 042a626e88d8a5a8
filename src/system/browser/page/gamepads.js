// Gamepads on the page. Browsers show a pad to a page only once a button is pressed on it
// with the page open, and say so (gamepadconnected); from then on the game looks at the pads
// at every pass, as it reads its other input (Module.lookAtPads, from browser.cpp). A page
// without a pad never asks for them. The standard layout numbers the face buttons by
// position, and they are the console's by position: the lower one is X (fire), the left A,
// the right B, the top Y; the shoulders L and R, Back SELECT, Start START. A pad that goes
// away lets go of everything it held.
'use strict';

// The standard layout's buttons: lower, right, left and top face buttons, the shoulders,
// Back, Start, the left stick's click.
var PAD_BUTTONS = {
  0: Buttons.X, 1: Buttons.B, 2: Buttons.A, 3: Buttons.Y, 4: Buttons.L, 5: Buttons.R,
  8: Buttons.SELECT, 9: Buttons.START, 10: Buttons.CLICK
};
// Its D-pad: up, down, left, right.
var PAD_UP = 12, PAD_DOWN = 13, PAD_LEFT = 14, PAD_RIGHT = 15;
// The left stick within this much of the middle counts as centred (the desktop's dead zone).
var PAD_DEAD_ZONE = 16000 / 32767;

// The stick's button for a vertical (-1 up, 1 down) and horizontal (-1 left, 1 right) push.
var PAD_DIRECTIONS = [
  [Buttons.UP_LEFT, Buttons.UP, Buttons.UP_RIGHT],
  [Buttons.LEFT, -1, Buttons.RIGHT],
  [Buttons.DOWN_LEFT, Buttons.DOWN, Buttons.DOWN_RIGHT]
];

// What each pad holds now, by its index: its buttons, and the direction its D-pad and its
// stick each push (-1 for none), as two stick-like sources as on the desktop.
var padsHeld = {};

function PadPressed(pad, number) {
  var button = pad.buttons[number];
  return !!button && (typeof button === 'object' ? button.pressed : button > 0.5);
}

function AxisSign(value) {
  return value < -PAD_DEAD_ZONE ? -1 : value > PAD_DEAD_ZONE ? 1 : 0;
}

// Lets the source go of its old direction and presses the new one.
function MovePadStick(held, source, next) {
  if (held[source] === next) return;
  if (held[source] >= 0) PressButton(held[source], false);
  if (next >= 0 && !held.quiet) PressButton(next, true);
  held[source] = next;
}

// Reads the pad and tells the game what changed; quiet, only notes it (the press that ended
// a pause is not the game's).
function ReadPad(pad, quiet) {
  var held = padsHeld[pad.index];
  if (!held) held = padsHeld[pad.index] = {buttons: {}, dpad: -1, stick: -1};
  held.quiet = !!quiet;
  // The aim before the buttons: a stick pushed and X pressed within one frame aim, then fire.
  var up = PadPressed(pad, PAD_UP), down = PadPressed(pad, PAD_DOWN);
  var left = PadPressed(pad, PAD_LEFT), right = PadPressed(pad, PAD_RIGHT);
  var vertical = up === down ? 0 : up ? -1 : 1;
  var horizontal = left === right ? 0 : left ? -1 : 1;
  MovePadStick(held, 'dpad', PAD_DIRECTIONS[vertical + 1][horizontal + 1]);
  var axes = pad.axes || [];
  MovePadStick(held, 'stick', PAD_DIRECTIONS[AxisSign(axes[1] || 0) + 1][AxisSign(axes[0] || 0) + 1]);
  Object.keys(PAD_BUTTONS).forEach(function (number) {
    var button = PAD_BUTTONS[number];
    var pressed = PadPressed(pad, Number(number));
    if (pressed === !!held.buttons[button]) return;
    held.buttons[button] = pressed;
    if (!quiet || !pressed) PressButton(button, pressed);
    if (pressed && !quiet && typeof PadPressedWithoutSound === 'function') PadPressedWithoutSound();
  });
  held.quiet = false;
}

function LetGoOfPad(index) {
  var held = padsHeld[index];
  Object.keys(held.buttons).forEach(function (button) {
    if (held.buttons[button]) PressButton(Number(button), false);
  });
  MovePadStick(held, 'dpad', -1);
  MovePadStick(held, 'stick', -1);
  delete padsHeld[index];
}

// Set once the browser has shown the page a pad.
var padsAnnounced = false;
window.addEventListener('gamepadconnected', function () { padsAnnounced = true; });

// The pads present now.
function PresentPads() {
  var pads = [];
  try {
    pads = navigator.getGamepads ? navigator.getGamepads() : [];
  } catch (refused) {
    // A page the browser keeps from the pads (a policy) plays without them.
  }
  return Array.prototype.filter.call(pads || [], function (pad) { return pad && pad.connected !== false; });
}

function LookAtPads(quiet) {
  if (gameEnded || !padsAnnounced) return;
  var present = {};
  PresentPads().forEach(function (pad) {
    present[pad.index] = true;
    ReadPad(pad, quiet);
  });
  Object.keys(padsHeld).forEach(function (index) {
    if (!present[index]) LetGoOfPad(index);
  });
}
Module.lookAtPads = function () { LookAtPads(false); };

// The standard buttons pressed now on any pad, by number.
function PadButtonsDown() {
  var down = {};
  if (!padsAnnounced) return down;
  PresentPads().forEach(function (pad) {
    for (var number = 0; number < (pad.buttons || []).length; ++number) {
      if (PadPressed(pad, number)) down[number] = true;
    }
  });
  return down;
}

// The pads as they are now become what the game holds, without telling it of new presses.
function TakePadsAsTheyAre() {
  LookAtPads(true);
}

// Once the game has ended the page answers a pad: Start, or the button a pad's maker calls A
// (the lower face button) or the console's A (the left one), press "Play again".
function WatchPadsOnEndPage() {
  var before = PadButtonsDown();
  function Look() {
    var now = PadButtonsDown();
    if ([9, 0, 2].some(function (number) { return now[number] && !before[number]; })) {
      document.getElementById('play-again').click();
      return;
    }
    before = now;
    requestAnimationFrame(Look);
  }
  requestAnimationFrame(Look);
}
