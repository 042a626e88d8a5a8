// Puts the game's frames on the page's screen. Where the browser can hand the canvas to a
// worker (an OffscreenCanvas), screen_worker.js paints it there and the page's own thread
// only copies the changed rectangle out of the game's memory: it then never has to lay out
// and paint the page for a new frame, which cost several times the game itself. Elsewhere
// the page paints the canvas itself. Either way the frame is the game's RGBA bytes
// (browser.cpp converts its 16-bit screen into them) and nothing is read back.
'use strict';

var SCREEN_WIDTH = 320, SCREEN_HEIGHT = 240;
var screenWorker = null;
// Reads of the screen under way: their resolutions, by number.
var screenReads = {};
var nextScreenRead = 1;
// The page's own painting: the canvas's context, and a picture over the game's frame.
var pageContext = null;
var pageFrame = null;

// Called by the loader, with the worker's script, before the game starts. Where the canvas
// can go to a worker, the game's SDL gets a canvas of its own that nobody sees, for its sizes.
Module.paintScreenOffPage = function (script) {
  try {
    if (typeof canvas.transferControlToOffscreen !== 'function' || typeof OffscreenCanvas === 'undefined' ||
        !new OffscreenCanvas(1, 1).getContext('2d')) return;
    var address = URL.createObjectURL(new Blob([script], {type: 'text/javascript'}));
    var worker = new Worker(address);
    var screen = canvas.transferControlToOffscreen();
    worker.postMessage({screen: screen}, [screen]);
    worker.onmessage = function (message) {
      var what = message.data;
      if (what.read && screenReads[what.read]) {
        screenReads[what.read](new Uint8ClampedArray(what.pixels));
        delete screenReads[what.read];
      }
    };
    screenWorker = worker;
    Module.canvas = document.createElement('canvas');
  } catch (refused) {
    // A browser that will not: the page paints the screen itself.
    screenWorker = null;
  }
};

// Shows the rectangle (left, top) to (right, bottom) of the frame at address in the game's
// memory (heap), a whole screen of RGBA bytes.
Module.paintScreen = function (heap, address, left, top, right, bottom) {
  if (!screenWorker) {
    if (!pageFrame || pageFrame.data.buffer !== heap.buffer) {
      pageFrame = new ImageData(new Uint8ClampedArray(heap.buffer, address, SCREEN_WIDTH * SCREEN_HEIGHT * 4),
                                SCREEN_WIDTH, SCREEN_HEIGHT);
      pageContext = canvas.getContext('2d');
    }
    pageContext.putImageData(pageFrame, 0, 0, left, top, right - left, bottom - top);
    return;
  }
  var width = right - left, height = bottom - top;
  // A buffer of its own, handed over whole: the worker answers nothing back.
  var pixels = new ArrayBuffer(width * height * 4);
  var into = new Uint8Array(pixels);
  for (var y = 0; y < height; ++y) {
    var from = address + ((top + y) * SCREEN_WIDTH + left) * 4;
    into.set(heap.subarray(from, from + width * 4), y * width * 4);
  }
  screenWorker.postMessage({pixels: pixels, left: left, top: top, width: width, height: height}, [pixels]);
};

// The screen's RGBA bytes within the box [left, top, right, bottom], as the canvas holds them.
Module.readScreen = function (box) {
  if (!screenWorker) {
    // Before the first frame the canvas is clear; asking it for a context then would keep it
    // from going to the worker.
    if (!pageContext) return Promise.resolve(new Uint8ClampedArray((box[2] - box[0]) * (box[3] - box[1]) * 4));
    return Promise.resolve(pageContext.getImageData(box[0], box[1], box[2] - box[0], box[3] - box[1]).data);
  }
  return new Promise(function (resolve) {
    var read = nextScreenRead++;
    screenReads[read] = resolve;
    screenWorker.postMessage({read: read, box: box});
  });
};

// Who paints the screen: 'worker' or 'page'.
Module.screenPaintedBy = function () {
  return screenWorker ? 'worker' : 'page';
};
