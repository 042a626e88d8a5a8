// The console's face on the page: its buttons as real buttons around the screen (beside it
// in landscape, below it in portrait), shown where the pointer is a finger and one click
// away for mouse players (the "On-screen buttons" toggle, remembered). Each press and release reaches
// the game as that console button's, as a key's would; several fingers press at once.
'use strict';

var FACE_KEY = 'penga-shooting-gallery/buttons';
var faceToggle = document.getElementById('face-toggle');
var portrait = window.matchMedia('(orientation: portrait)');

// Each hand, top to bottom: rows of [button, what it shows, what a screen reader reads, style].
var STICK = 'stick', DIAMOND = 'diamond', ROW = 'row';
var LEFT_HAND = [
  [ROW, [[Buttons.L, 'L', 'L', 'shoulder']]],
  [STICK, [
    [Buttons.UP_LEFT, '\u2196', 'stick up and left'], [Buttons.UP, '\u2191', 'stick up'],
    [Buttons.UP_RIGHT, '\u2197', 'stick up and right'], [Buttons.LEFT, '\u2190', 'stick left'],
    [Buttons.CLICK, '\u25cf', 'stick click, aim at the centre'], [Buttons.RIGHT, '\u2192', 'stick right'],
    [Buttons.DOWN_LEFT, '\u2199', 'stick down and left'], [Buttons.DOWN, '\u2193', 'stick down'],
    [Buttons.DOWN_RIGHT, '\u2198', 'stick down and right']]],
  [ROW, [[Buttons.VOL_DOWN, 'VOL \u2212', 'effects volume down', 'small'],
    [Buttons.VOL_UP, 'VOL +', 'effects volume up', 'small']]]
];
var RIGHT_HAND = [
  [ROW, [[Buttons.R, 'R', 'R', 'shoulder']]],
  [DIAMOND, [[Buttons.Y, 'Y', 'Y'], [Buttons.A, 'A', 'A'], [Buttons.B, 'B', 'B'], [Buttons.X, 'X', 'X, fire']]],
  [ROW, [[Buttons.SELECT, 'SELECT', 'SELECT', 'small'], [Buttons.START, 'START', 'START', 'small']]]
];

// Shows a console button pressed or let go, and tells the game.
function HoldFaceButton(element, down) {
  element.classList.toggle('held', down);
  PressButton(Number(element.dataset.button), down);
}

function MakeFaceButton([button, shown, spoken, style]) {
  var element = document.createElement('button');
  element.type = 'button';
  element.textContent = shown;
  element.setAttribute('aria-label', spoken);
  element.dataset.button = button;
  if (style) element.className = style;
  // A screen reader's activation, or Space or Enter on the focused button, is a click with no
  // pointer behind it: a press and release.
  element.addEventListener('click', function (event) {
    if (event.detail !== 0) return;
    HoldFaceButton(element, true);
    HoldFaceButton(element, false);
  });
  return element;
}

function Pressing(event) {
  return event.pointerType !== 'mouse' || event.button === 0;
}

// Follows each pointer from its press to its release over part, giving the button it is
// over at each step (at, from the pointer's position); held until the pointer lets go,
// leaves the page or is taken by the browser.
function FollowPointers(part, at) {
  var held = {};
  part.addEventListener('pointerdown', function (event) {
    var element = at(event);
    if (!Pressing(event) || !element) return;
    event.preventDefault();
    part.setPointerCapture(event.pointerId);
    held[event.pointerId] = element;
    HoldFaceButton(element, true);
  });
  part.addEventListener('pointermove', function (event) {
    var before = held[event.pointerId];
    if (!before) return;
    var element = at(event) || before;
    if (element === before) return;
    HoldFaceButton(before, false);
    HoldFaceButton(element, true);
    held[event.pointerId] = element;
  });
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
    part.addEventListener(type, function (event) {
      var element = held[event.pointerId];
      if (!element) return;
      delete held[event.pointerId];
      HoldFaceButton(element, false);
    });
  });
}

// The stick's cell under a pointer: a thumb slides from one direction to the next, and one
// that strays past the stick's edge keeps pushing that way.
function StickCell(stick, event) {
  var box = stick.getBoundingClientRect();
  var column = Math.min(2, Math.max(0, Math.floor((event.clientX - box.left) * 3 / box.width)));
  var row = Math.min(2, Math.max(0, Math.floor((event.clientY - box.top) * 3 / box.height)));
  return stick.children[row * 3 + column];
}

function MakeHand(name, rows) {
  var hand = document.createElement('div');
  hand.className = 'hand ' + name;
  rows.forEach(function ([kind, buttons]) {
    var part = document.createElement('div');
    part.className = kind;
    buttons.forEach(function (button) { part.appendChild(MakeFaceButton(button)); });
    if (kind === STICK) {
      part.setAttribute('role', 'group');
      part.setAttribute('aria-label', 'stick');
      FollowPointers(part, function (event) { return StickCell(part, event); });
    } else {
      Array.prototype.forEach.call(part.children, function (element) {
        FollowPointers(element, function () { return element; });
      });
    }
    hand.appendChild(part);
  });
  hand.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  return hand;
}

var leftHand = MakeHand('left-hand', LEFT_HAND);
var rightHand = MakeHand('right-hand', RIGHT_HAND);
document.querySelector('main').append(leftHand, rightHand);

function FaceShown() {
  return document.body.classList.contains('with-face');
}

// Called by FitScreen: the room the face takes beside the screen (across) or below it
// (down), whether it is shown, and whether it fits the page's width.
function ConsoleFaceRoom() {
  if (!FaceShown()) return {across: 0, down: 0, shown: false, fits: true};
  var gap = parseFloat(getComputedStyle(document.querySelector('main')).columnGap) || 0;
  var left = leftHand.getBoundingClientRect(), right = rightHand.getBoundingClientRect();
  // Side by side under the screen, the hands must fit the page's width; beside it, the
  // screen's size is what is left.
  var fits = left.width + right.width + gap <= document.documentElement.clientWidth + 0.5;
  if (document.body.classList.contains('face-over')) return {across: 0, down: 0, shown: true, fits: true};
  if (portrait.matches) return {across: 0, down: Math.max(left.height, right.height) + gap, shown: true, fits: fits};
  return {across: left.width + right.width + 2 * gap, down: 0, shown: true, fits: true};
}

function ShowFace(shown) {
  document.body.classList.toggle('with-face', shown);
  faceToggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
  FitScreen();
}

function KeptFaceChoice() {
  try {
    var kept = window.localStorage.getItem(FACE_KEY);
    if (kept === 'shown' || kept === 'hidden') return kept === 'shown';
  } catch (refused) {
    // A browser that keeps nothing: the choice lasts for this visit.
  }
  return window.matchMedia('(pointer: coarse)').matches;
}

faceToggle.addEventListener('click', function () {
  var shown = !FaceShown();
  try {
    window.localStorage.setItem(FACE_KEY, shown ? 'shown' : 'hidden');
  } catch (refused) {
    // As above.
  }
  ShowFace(shown);
});
ShowFace(KeptFaceChoice());
