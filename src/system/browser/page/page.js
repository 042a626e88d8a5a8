// The page around the game: the screen's size, the loading line, and what the page shows
// when the game ends. The game itself (gallery.js) reads Module when it starts.
'use strict';

var canvas = document.getElementById('screen');
var statusLine = document.getElementById('status');
var errorLines = [];
// A word to the player that outlasts the loader's messages.
var pageNote = '';
// Set when the game has ended: from then on the page is the browser's alone.
var gameEnded = false;

// The screen's size: the largest whole number of the display's own pixels per game pixel
// that fits the page's width (without its scrollbar) and the window's height under the name,
// so that game pixels stay even at any desktop scaling; placed on whole display pixels. A
// window too small for one display pixel per game pixel gets the screen shrunk to fit it.
// Where the name above the screen would cost a whole step, it goes beside the screen with
// the page's controls (or, beside the console's face, out of sight but still read out). In
// full screen the screen has the whole display.
function ScreenSteps(wide, high, ratio) {
  return Math.floor(Math.min(wide * ratio / 320, high * ratio / 240) + 1e-6);
}

// The console's face takes its room beside or below the screen, at its full size where
// that leaves the screen at least 2 display pixels a game pixel and the face fits the
// page's width; smaller (every button still 44 CSS pixels or more) where not; and where even
// that leaves too little, its two hands lie over the screen's edges, see-through.
var FACE_SIZES = [[], ['face-small'], ['face-small', 'face-over']];

function FitScreen() {
  var ratio = window.devicePixelRatio || 1;
  var page = document.documentElement;
  var full = !!document.fullscreenElement;
  var body = document.body;
  body.classList.remove('name-beside', 'name-hidden', 'face-small', 'face-over');
  var heading = full ? 0 : document.querySelector('h1').getBoundingClientRect().bottom + window.scrollY;
  var face, wide, tall, high, steps;
  for (var size = 0; size < FACE_SIZES.length; ++size) {
    body.classList.add.apply(body.classList, FACE_SIZES[size]);
    face = typeof ConsoleFaceRoom === 'function' ? ConsoleFaceRoom() : {across: 0, down: 0, shown: false};
    wide = (full ? window.innerWidth : page.clientWidth) - face.across;
    tall = full ? window.innerHeight : page.clientHeight;
    high = Math.max(tall - (face.across > 0 ? 0 : heading) - face.down, 120);
    steps = ScreenSteps(wide, high, ratio);
    // Under the screen (upright) the face need only fit; the screen has the width anyway.
    var upright = typeof portrait !== 'undefined' && portrait.matches;
    if (!face.shown || ((steps >= 2 || upright) && face.fits) || size === FACE_SIZES.length - (upright ? 2 : 1)) break;
    body.classList.remove.apply(body.classList, FACE_SIZES[size]);
  }
  high = Math.max(tall - heading - face.down, 120);
  steps = ScreenSteps(wide, high, ratio);
  if (!full && heading > 0 && ScreenSteps(wide, Math.max(tall - face.down, 120), ratio) > steps) {
    var beside = (wide - 320 * ScreenSteps(wide, tall - face.down, ratio) / ratio) / 2;
    document.body.classList.add(face.across === 0 && beside >= 150 ? 'name-beside' : 'name-hidden');
    heading = 0;
    high = Math.max(tall - face.down, 120);
    steps = ScreenSteps(wide, high, ratio);
  }
  var scale = steps >= 1 ? steps / ratio : Math.min(wide / 320, high / 240);
  var left = Math.floor((wide - 320 * scale) / 2 * ratio) / ratio;
  var top = full ? Math.floor((high - 240 * scale) / 2 * ratio) / ratio
    : (Math.ceil(heading * ratio) - heading * ratio) / ratio;
  page.style.setProperty('--scale', scale);
  page.style.setProperty('--left', Math.max(0, left) + 'px');
  page.style.setProperty('--top', Math.max(0, top) + 'px');
  page.style.setProperty('--beside', Math.max(0, left) + 'px');
  // The keys at a glance in the room left of the screen, where there is room for them.
  body.classList.toggle('keys-beside', !full && face.across === 0 && left >= 150 && high >= 300);
  page.style.setProperty('--card-top', (body.classList.contains('name-beside') ? 110 : heading + 8) + 'px');
  if (typeof PlaceOverlays === 'function') PlaceOverlays();
}

window.addEventListener('resize', FitScreen);
document.addEventListener('fullscreenchange', FitScreen);
// A new desktop scaling (or the window moved to another display) fires no resize everywhere.
(function WatchPixelRatio() {
  var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', function Changed() {
    query.removeEventListener('change', Changed);
    FitScreen();
    WatchPixelRatio();
  });
})();
FitScreen();

var Module = {
  canvas: canvas,
  // The tune and the effects are decoded by Web Audio when the game loads them.
  noAudioDecoding: true,
  print: function (text) { console.log(text); },
  printErr: function (text) {
    console.error(text);
    errorLines.push(text);
  },
  // Called by the loader while it fetches the game, and with '' once it runs.
  setStatus: function (text) {
    statusLine.textContent = text ? text.replace(/\(.*\)/, '') : pageNote;
  },
  // Called by the game when its storage cannot be reached, or would not take a save, with
  // what it means for the table.
  storageRefused: function (note) {
    pageNote = note;
    statusLine.textContent = pageNote;
  },
  // Called by the game when it ends: after the credits, or when it could not start, with
  // what it wrote on its error stream.
  showEndPage: function (started) {
    gameEnded = true;
    document.body.classList.add('ended');
    canvas.hidden = true;
    document.getElementById('ended').hidden = false;
    if (!started) {
      Module.loadFailed('The game could not start.', errorLines.join(' '));
      return;
    }
    Module.ended = true;
    if (Module.screenChanged) Module.screenChanged();
    document.getElementById('play-again').focus();
    if (typeof WatchPadsOnEndPage === 'function') WatchPadsOnEndPage();
  },
  // Called by the loader with a line the player should see beside what the page says.
  addNote: function (text) {
    pageNote = pageNote ? pageNote + ' ' + text : text;
    statusLine.textContent = pageNote;
  },
  // Called by the game as play starts and stops: the crosshair shows only while aiming.
  showCrosshair: function (shown) {
    canvas.classList.toggle('aiming', !!shown);
    Module.playing = !!shown;
    if (Module.screenChanged) Module.screenChanged();
  }
};

document.getElementById('play-again').addEventListener('click', function () {
  window.location.reload();
});

// The game takes the keys given to its screen, or to the page with nothing focused, and
// keeps them from the browser. The rest are the browser's: keys on the page's own controls
// (Space and Enter press a focused button), shortcuts (F-keys, Ctrl, Alt and Meta
// combinations), Tab that moves the focus, and every key once the game has ended (Enter and
// Space then press "Play again").
function KeyForGame(event) {
  var target = event.target;
  var unfocused = target === canvas || target === document.body || target === document.documentElement ||
    target === document || target === window || target === document.querySelector('main');
  return !gameEnded && unfocused && event.key !== 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey &&
    !/^F\d+$/.test(event.key);
}
function BrowserShortcut(event) {
  return !KeyForGame(event);
}
['keydown', 'keyup', 'keypress'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (BrowserShortcut(event)) event.stopPropagation();
  }, true);
});

// The page's own keys among the game's (P, M, F): the key with that code runs action,
// on every screen but name entry, where letters type the name.
function OnPageKey(code, action) {
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.code !== code || !KeyForGame(event) || Module.nameEntry) return;
      event.stopPropagation();
      event.preventDefault();
      if (type === 'keydown' && !event.repeat) action();
    }, true);
  });
}

// A click or tap on one of the page's own buttons or the console's leaves the focus where it
// was, so that the keys go on reaching the game; Tab and a screen reader still reach every
// button.
document.addEventListener('mousedown', function (event) {
  var button = event.target.closest && event.target.closest('#page-controls button, .hand button');
  if (button) event.preventDefault();
});
