// Names on a touch screen: on name entry a tap on the screen shows and focuses a text field,
// which brings up the phone's own keyboard; what is typed there reaches the game as typed
// characters, as a desktop's keys do (letters, the full stop and the exclamation mark), and
// a deletion takes a letter back as B does. The console's face meanwhile says which of its
// buttons spell, take back and leave (controls.css shows each one's word).
'use strict';

var nameField = document.getElementById('name-field');
var TYPE = 4;

function ShowNameField(shown) {
  nameField.hidden = !shown;
  if (!shown && document.activeElement === nameField) nameField.blur();
  if (typeof PlaceOverlays === 'function') PlaceOverlays();
}

// Called as the screen changes (screen_says.js): the face's words and the field follow name
// entry; the field shows at once where the pointer is a finger.
function FollowNameEntry() {
  var entering = !!Module.nameEntry && !gameEnded;
  document.body.classList.toggle('name-entry', entering);
  if (!entering) ShowNameField(false);
  else if (window.matchMedia('(pointer: coarse)').matches) ShowNameField(true);
}

// A tap on the screen during name entry: the field, focused within the tap, brings the
// keyboard (browsers open it only from a gesture).
canvas.addEventListener('pointerup', function (event) {
  if (!Module.nameEntry || event.pointerType === 'mouse') return;
  ShowNameField(true);
  nameField.focus();
});

nameField.addEventListener('input', function (event) {
  if (event.inputType && event.inputType.indexOf('delete') === 0) {
    PressButton(Buttons.B, true);
    PressButton(Buttons.B, false);
  } else {
    Array.prototype.forEach.call((event.data || nameField.value).toUpperCase(), function (character) {
      if (/^[A-Z.!]$/.test(character)) QueuePageInput([TYPE, character.charCodeAt(0)]);
    });
  }
  // The field only carries the keyboard: the name is the game's, on its screen.
  nameField.value = '';
});
// On the window, where the page keeps keys from the game (page.js): they go no further.
window.addEventListener('keydown', function (event) {
  if (event.target !== nameField) return;
  // A deletion in an empty field makes no input: the key itself takes a letter back.
  if (event.key === 'Backspace' && nameField.value === '') {
    event.preventDefault();
    PressButton(Buttons.B, true);
    PressButton(Buttons.B, false);
  } else if (event.key === 'Enter') {
    nameField.blur();
  }
}, true);
