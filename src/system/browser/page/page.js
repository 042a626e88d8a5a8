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
function FitScreen() {
  var ratio = window.devicePixelRatio || 1;
  var page = document.documentElement;
  var heading = document.querySelector('h1').getBoundingClientRect().bottom + window.scrollY;
  // The console's face, when shown, takes its room beside or below the screen.
  var face = typeof ConsoleFaceRoom === 'function' ? ConsoleFaceRoom() : {across: 0, down: 0};
  var wide = page.clientWidth - face.across;
  var high = Math.max(page.clientHeight - heading - face.down, 120);
  var steps = Math.floor(Math.min(wide * ratio / 320, high * ratio / 240) + 1e-6);
  var scale = steps >= 1 ? steps / ratio : Math.min(wide / 320, high / 240);
  var left = Math.floor((wide - 320 * scale) / 2 * ratio) / ratio;
  var top = (Math.ceil(heading * ratio) - heading * ratio) / ratio;
  page.style.setProperty('--scale', scale);
  page.style.setProperty('--left', Math.max(0, left) + 'px');
  page.style.setProperty('--top', top + 'px');
}

window.addEventListener('resize', FitScreen);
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
    document.getElementById('play-again').focus();
  },
  // Called by the loader with a line the player should see beside what the page says.
  addNote: function (text) {
    pageNote = pageNote ? pageNote + ' ' + text : text;
    statusLine.textContent = pageNote;
  },
  // Called by the game as play starts and stops: the crosshair shows only while aiming.
  showCrosshair: function (shown) {
    canvas.classList.toggle('aiming', !!shown);
  }
};

document.getElementById('play-again').addEventListener('click', function () {
  window.location.reload();
});

// The game takes every key it is given and keeps it from the browser; the browser's own
// keys never reach it: shortcuts (F-keys, Ctrl, Alt and Meta combinations), Tab that moves
// the focus, keys typed into the page's own controls, and every key once the game has
// ended (Enter and Space then press "Play again").
function BrowserShortcut(event) {
  return gameEnded || event.key === 'Tab' || event.target instanceof HTMLInputElement ||
    event.ctrlKey || event.altKey || event.metaKey || /^F\d+$/.test(event.key);
}
['keydown', 'keyup', 'keypress'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (BrowserShortcut(event)) event.stopPropagation();
  }, true);
});
