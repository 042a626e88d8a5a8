// What the screen is, for a screen reader: a polite live region (#screen-says) says which
// screen shows and the words the game draws on it (the instructions, the table, the
// credits, the name so far), whenever they change; in play, the score and the shots left at
// most every few seconds, so that a reader is not talking over every shot.
'use strict';

var screenSays = document.getElementById('screen-says');
var playedYet = false;
var lastWasText = false;
var PLAY_WORDS_EVERY = 4000;  // ms between two readings of the score in play
var playSaidAt = -Infinity;
var playWordsLater = 0;

// The texts the game drew in its last frame, one a line.
var shownLines = [];

function PlayingWords() {
  var score = /^(-?\d+)\/(\d+)$/.exec(shownLines[0] || '');
  if (!score) return 'Playing: aim with the arrow keys or the keypad, fire with Space.';
  return 'Playing: score ' + score[1] + ', ' + score[2] + ' shots left.';
}

function ScreenSays() {
  var words = '';
  var text = shownLines.join(' ');
  if (gameEnded) {
    words = 'The game has ended.';
  } else if (Module.paused) {
    words = 'Paused. P, Enter or Space plays on.';
  } else if (Module.nameEntry) {
    words = 'A high score: type your name; Backspace takes a letter back. ' + text;
  } else if (Module.playing) {
    playedYet = true;
    // A change of score waits for its turn, then the newest figures are read.
    var wait = playSaidAt + PLAY_WORDS_EVERY - performance.now();
    if (wait > 0 && screenSays.textContent.indexOf('Playing') === 0) {
      if (!playWordsLater) {
        playWordsLater = setTimeout(function () {
          playWordsLater = 0;
          ScreenSays();
        }, wait);
      }
      return;
    }
    words = PlayingWords();
  } else if (text) {
    words = text;
  } else if ((!playedYet || lastWasText) && !canvas.hidden) {
    // The title is a picture: back from a screen of words (A), or at the start.
    words = 'Title screen: Enter plays, Y shows the instructions, B the high scores.';
  }
  if (!words) return;
  lastWasText = !!text && !Module.playing && !Module.nameEntry;
  if (words.indexOf('Playing') === 0) playSaidAt = performance.now();
  if (screenSays.textContent !== words) screenSays.textContent = words;
  if (typeof FollowNameEntry === 'function') FollowNameEntry();
}
Module.screenChanged = ScreenSays;

// Called by the game's flip when the words on the screen changed.
Module.screenText = function (text) {
  shownLines = text.split('\n').filter(function (line) { return line !== ''; });
  ScreenSays();
};
