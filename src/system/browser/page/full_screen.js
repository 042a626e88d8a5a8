// Full screen: the button and F (on every screen but name entry) put the screen, with the
// console's face when shown, on the whole display at its largest whole scale (page.js fits
// it); the same again, or Escape, comes back.
'use strict';

var fullScreenButton = document.getElementById('full-screen');

function ToggleFullScreen() {
  var main = document.querySelector('main');
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(function () {});
  } else if (main.requestFullscreen) {
    main.requestFullscreen().catch(function (why) {
      console.warn('The browser kept the page from the full screen: ' + why);
    });
  }
}

fullScreenButton.hidden = !document.fullscreenEnabled;
fullScreenButton.addEventListener('click', ToggleFullScreen);
OnPageKey('KeyF', ToggleFullScreen);
document.addEventListener('fullscreenchange', function () {
  fullScreenButton.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
});
