// What the page itself hands the game: the console's button presses and releases (from the
// on-screen controls, the gamepads and the page's own keys) and taps and clicks on the
// screen. They wait in Module.pageInputs, which the game empties at every pass
// (SDL_PollEvent in sdl_stand_ins.cpp), and reach it as the presses a key or a click makes
// (browser.cpp's event filter).
'use strict';

// The console's buttons as the game numbers them (system/buttons.h).
var Buttons = {
  UP: 0, UP_LEFT: 1, LEFT: 2, DOWN_LEFT: 3, DOWN: 4, DOWN_RIGHT: 5, RIGHT: 6, UP_RIGHT: 7,
  START: 8, SELECT: 9, L: 10, R: 11, A: 12, B: 13, Y: 14, X: 15, VOL_UP: 16, VOL_DOWN: 17,
  CLICK: 18
};

// The kinds of input, as sdl_stand_ins.h numbers them (TYPE, a typed character, in
// name_field.js).
var PRESS = 1, RELEASE = 2, TAP = 3;
// Inputs made while the game is still loading wait for it, up to this many.
var MOST_WAITING = 256;

Module.pageInputs = [];

// While paused the game takes no presses; releases still come, so nothing stays held.
function QueuePageInput(input) {
  if (gameEnded || Module.pageInputs.length >= MOST_WAITING) return;
  if (Module.paused && input[0] !== RELEASE) return;
  Module.pageInputs.push(input);
}

// Called for every press (down) and release of a console button the page makes.
function PressButton(button, down) {
  QueuePageInput([down ? PRESS : RELEASE, button]);
}

// A tap or a left click on the screen, at the game's own pixel. The position comes from the
// canvas's rectangle, right whatever the page's scroll, zoom or scale (emscripten's SDL
// reads a touch's position on the screen as one on the page).
canvas.addEventListener('pointerdown', function (event) {
  if (event.pointerType === 'mouse' && event.button !== 0) return;
  var box = canvas.getBoundingClientRect();
  if (box.width === 0 || box.height === 0) return;
  var x = Math.floor((event.clientX - box.left) * 320 / box.width);
  var y = Math.floor((event.clientY - box.top) * 240 / box.height);
  QueuePageInput([TAP, Math.min(319, Math.max(0, x)), Math.min(239, Math.max(0, y))]);
});

// emscripten's SDL listens on the canvas too: kept from it, it neither reads those
// positions nor cancels a touch's start (the page's style already keeps taps on the canvas
// from scrolling or zooming), so the tap's end and its click follow, which start the sound.
['mousedown', 'mouseup', 'mousemove', 'mouseout', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
  'wheel', 'mousewheel', 'DOMMouseScroll'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (event.target === canvas) event.stopPropagation();
  }, true);
});
canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

// Tab is the browser's on the page: SELECT has the key above it (Backquote wherever the
// keyboard's layout puts its letters).
['keydown', 'keyup'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (event.code !== 'Backquote' || BrowserShortcut(event)) return;
    event.stopPropagation();
    event.preventDefault();
    if (!event.repeat) PressButton(Buttons.SELECT, type === 'keydown');
  }, true);
});
