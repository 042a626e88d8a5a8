// A pause that is not a quit: P (on every screen but name entry, where it types), the Pause
// button, a pad's Start while paused, and the page losing the focus mid-game pause the game.
// The game's pass then stops and its sound is suspended (browser.cpp rests while
// Module.paused), and a word over the screen says how to go on. Leaving the page mid-game
// asks first.
'use strict';

var pauseButton = document.getElementById('pause');
var pausedWord = document.getElementById('paused');

// Whether the game runs: loaded, started and not ended.
function GameRunning() {
  return !gameEnded && (Module.passes || 0) > 0;
}

// Tells the game's rest (browser.cpp) that the pause changed.
function SetPaused(paused) {
  if (!!Module.paused === paused) return;
  Module.paused = paused;
  pausedWord.hidden = !paused;
  pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
  pauseButton.textContent = paused ? 'Play on' : 'Pause';
  PlaceOverlays();
  window.dispatchEvent(new Event('pagepausechange'));
  if (paused) WatchPadsWhilePaused();
  if (Module.screenChanged) Module.screenChanged();
}

function Pause() {
  if (GameRunning()) SetPaused(true);
}

function PlayOn() {
  SetPaused(false);
}

// The page's overlays lie over the screen: placed on the canvas's rectangle within main.
function PlaceOverlays() {
  var main = document.querySelector('main').getBoundingClientRect();
  var screen = canvas.getBoundingClientRect();
  [pausedWord, document.getElementById('sound-hint')].forEach(function (overlay) {
    if (!overlay || overlay.hidden) return;
    overlay.style.left = (screen.left - main.left) + 'px';
    overlay.style.top = (screen.top - main.top) + 'px';
    overlay.style.width = screen.width + 'px';
    overlay.style.height = (overlay === pausedWord ? screen.height : 0) + 'px';
  });
  // The name's field lies along the screen's lower edge.
  var field = document.getElementById('name-field');
  if (field && !field.hidden) {
    field.style.left = (screen.left - main.left) + 'px';
    field.style.top = (screen.bottom - main.top - field.offsetHeight) + 'px';
    field.style.width = screen.width + 'px';
  }
}

pauseButton.addEventListener('click', function () {
  if (Module.paused) PlayOn(); else Pause();
});
pausedWord.addEventListener('click', PlayOn);
OnPageKey('KeyP', function () {
  if (Module.paused) PlayOn(); else Pause();
});

// While paused the game takes no keys: P, Enter and Space play on, the rest wait.
['keydown', 'keyup', 'keypress'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (!Module.paused || !KeyForGame(event)) return;
    event.stopPropagation();
    event.preventDefault();
    if (type === 'keydown' && !event.repeat && (event.key === 'Enter' || event.key === ' ')) PlayOn();
  }, true);
});

// Another window or tab taking the focus mid-game pauses it, as does the page being hidden.
window.addEventListener('blur', function () {
  if (Module.playing) Pause();
});
document.addEventListener('visibilitychange', function () {
  if (document.hidden && Module.playing) Pause();
});

// The browser asks before a reload or a closed tab ends a game under way.
window.addEventListener('beforeunload', function (event) {
  if (!Module.playing || gameEnded) return;
  event.preventDefault();
  event.returnValue = '';
});

// The game reads no pad while paused: the page looks for Start (or X, A) itself, and the
// game then takes the pads as they are, so the press that played on is not the game's.
function WatchPadsWhilePaused() {
  var before = PadButtonsDown();
  function Look() {
    if (!Module.paused) return;
    var now = PadButtonsDown();
    if ([9, 0].some(function (number) { return now[number] && !before[number]; })) {
      TakePadsAsTheyAre();
      PlayOn();
      return;
    }
    before = now;
    requestAnimationFrame(Look);
  }
  requestAnimationFrame(Look);
}
window.addEventListener('resize', PlaceOverlays);
