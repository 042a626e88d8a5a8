// Paints the game's frames on the page's screen away from the page's own thread: the page
// hands over the screen (an OffscreenCanvas) once, then each frame's changed rectangle as
// RGBA bytes. The browser shows the canvas as it is after each message, without the page
// having to draw anything itself.
'use strict';

var screenContext = null;

self.onmessage = function (message) {
  var what = message.data;
  if (what.screen) {
    screenContext = what.screen.getContext('2d', {alpha: false});
  } else if (what.pixels) {
    var part = new ImageData(new Uint8ClampedArray(what.pixels), what.width, what.height);
    screenContext.putImageData(part, what.left, what.top);
  } else if (what.read) {
    // The screen as it shows, for whoever checks it.
    var box = what.box;
    var shown = screenContext.getImageData(box[0], box[1], box[2] - box[0], box[3] - box[1]).data;
    self.postMessage({read: what.read, pixels: shown.buffer}, [shown.buffer]);
  }
};
