// The page's sound: Web Audio starts at the player's first gesture, and the player's volume
// and mute act on the music and the effects together, remembered across visits. The game's
// volume buttons still step the effects alone, under these, as on the console.
'use strict';

var SOUND_KEY = 'penga-shooting-gallery/sound';
var muteButton = document.getElementById('mute');
var volumeSlider = document.getElementById('volume');
// The game's Web Audio context and the gain every sound of the game passes through; set
// once the game opens its sound.
var soundContext = null;
var soundGain = null;
// {volume: 0 to 100, muted}, as last kept.
var soundSettings = LoadSoundSettings();

function LoadSoundSettings() {
  var settings = {volume: 100, muted: false};
  try {
    var kept = JSON.parse(window.localStorage.getItem(SOUND_KEY) || '{}');
    if (typeof kept.volume === 'number') settings.volume = Math.min(100, Math.max(0, kept.volume));
    settings.muted = kept.muted === true;
  } catch (refused) {
    // A browser that keeps nothing, or a damaged entry: the settings last for this visit.
  }
  return settings;
}

function KeepSoundSettings() {
  try {
    window.localStorage.setItem(SOUND_KEY, JSON.stringify(soundSettings));
  } catch (refused) {
    // As above: nothing is remembered.
  }
}

function ShowSoundSettings() {
  muteButton.setAttribute('aria-pressed', soundSettings.muted ? 'true' : 'false');
  volumeSlider.value = soundSettings.volume;
  if (soundGain) soundGain.gain.value = soundSettings.muted ? 0 : soundSettings.volume / 100;
}

// Browsers let a page start its sound only from a user activation (a key, a click, the end
// of a tap or a pointer's release), never from a touch's start. Every such gesture anywhere
// on the page tries again until the sound runs.
function StartSound() {
  if (Module.paused) return;
  if (soundContext && soundContext.state === 'suspended') soundContext.resume().catch(function () {});
}
['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(type, StartSound, true);
});

// Called by the game once it has opened its sound (browser.cpp), with the context and
// emscripten's SDL. emscripten's mixer connects every sound it plays to the context's
// destination: the page's gain stands in for it there, in front of the speakers. An effect
// played while the sound is held back (before the first gesture, while paused) would wait
// and sound with every other one at once when it starts: it is dropped, its channel freed
// as if it had played. The tune, which loops, waits and starts with the sound.
Module.soundOpened = function (context, sdl) {
  soundContext = context;
  soundGain = context.createGain();
  soundGain.connect(context.destination);
  Object.defineProperty(context, 'destination', {value: soundGain});
  var play = sdl.playWebAudio;
  sdl.playWebAudio = function (sound) {
    if (context.state !== 'running' && sound && !sound.loop && typeof sound.onended === 'function') {
      sound.onended();
      return;
    }
    play.call(sdl, sound);
  };
  context.addEventListener('statechange', ShowSoundHint);
  ShowSoundSettings();
};

// A pad is no gesture a browser starts sound for: a pad player with the sound still held
// back is told, over the screen, what brings it.
var soundHint = document.getElementById('sound-hint');
var padWithoutSound = false;

function PadPressedWithoutSound() {
  if (padWithoutSound || !soundContext || soundContext.state === 'running' || Module.paused) return;
  padWithoutSound = true;
  ShowSoundHint();
}

function ShowSoundHint() {
  soundHint.hidden = !padWithoutSound || !soundContext || soundContext.state === 'running';
  if (typeof PlaceOverlays === 'function') PlaceOverlays();
}

function ToggleMute() {
  soundSettings.muted = !soundSettings.muted;
  KeepSoundSettings();
  ShowSoundSettings();
}

muteButton.addEventListener('click', ToggleMute);
OnPageKey('KeyM', ToggleMute);
volumeSlider.addEventListener('input', function () {
  soundSettings.volume = Number(volumeSlider.value);
  soundSettings.muted = false;
  KeepSoundSettings();
  ShowSoundSettings();
});
ShowSoundSettings();
