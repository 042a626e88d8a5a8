// What the screen is, for a screen reader: a polite live region (#screen-says) names the
// screen whenever the page learns that it changed: the title as the game first shows it,
// play, name entry, a pause and the end. The game's own pictures (its score, the table, the
// credits) are not read out.
'use strict';

var screenSays = document.getElementById('screen-says');
var playedYet = false;

function ScreenSays() {
  var words = '';
  if (gameEnded) {
    words = 'The game has ended.';
  } else if (Module.paused) {
    words = 'Paused. P, Enter or Space plays on.';
  } else if (Module.nameEntry) {
    words = 'A high score: type your name; Backspace takes a letter back.';
  } else if (Module.playing) {
    playedYet = true;
    words = 'Playing: aim with the arrow keys or the keypad, fire with Space.';
  } else if (!playedYet && !canvas.hidden) {
    words = 'Title screen: Enter plays, Y shows the instructions, B the high scores.';
  }
  if (words && screenSays.textContent !== words) screenSays.textContent = words;
  if (typeof FollowNameEntry === 'function') FollowNameEntry();
}
Module.screenChanged = ScreenSays;
