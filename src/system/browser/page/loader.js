// The game's loading: fetches the game's files with their bytes counted on the progress bar,
// checks each against the table the build wrote into the page (SiteFiles: address, size and
// SHA-256), and starts the game once all but the tune are in; the tune, the largest, comes
// after (the game's mixer plays it once it has come, browser_media.cpp). When a file does not
// come or does not match, or the game cannot start, the page says what failed and offers a
// Retry; the tune alone may fail, and the game then plays without it. Keeps the page's files for offline play through
// the service worker.
'use strict';

(function () {
  // Without page.js there is no page to start the game in; the page has said so.
  if (typeof Module === 'undefined') return;
  var loading = document.getElementById('loading');
  var bar = document.getElementById('progress');
  var percent = document.getElementById('percent');
  var failed = document.getElementById('failed');
  var screen = document.getElementById('screen');
  var RETRY_KEY = 'penga-shooting-gallery/retry';
  // After a Retry every file comes from the server, past any cache on the way.
  var retrying = false;
  try {
    retrying = sessionStorage.getItem(RETRY_KEY) !== null;
    sessionStorage.removeItem(RETRY_KEY);
  } catch (refused) {
    retrying = false;
  }
  var hasFailed = false;
  // A failure stops the fetches still under way: the Retry fetches all afresh.
  var fetches = window.AbortController ? new AbortController() : null;

  // Shows what failed in place of the screen, with the Retry; the first failure is the one told.
  function Fail(headline, detail) {
    console.error(headline + ' ' + detail);
    if (hasFailed || Module.ended) return;
    hasFailed = true;
    if (fetches) fetches.abort();
    loading.hidden = true;
    screen.hidden = true;
    document.body.classList.add('failed');
    document.getElementById('ended').hidden = true;
    document.getElementById('failure-headline').textContent = headline;
    document.getElementById('failure').textContent = detail;
    failed.hidden = false;
    FitScreen();
    document.getElementById('retry').focus();
  }
  Module.loadFailed = Fail;

  document.getElementById('retry').addEventListener('click', function () {
    try {
      sessionStorage.setItem(RETRY_KEY, '1');
    } catch (refused) {
      // The reload then takes what the caches hold.
    }
    // The kept files may be the ones that failed: they are all fetched again.
    var cleared = window.caches ? caches.keys().then(function (names) {
      return Promise.all(names.map(function (name) { return caches.delete(name); }));
    }) : Promise.resolve();
    cleared.catch(function () {}).then(function () { window.location.reload(); });
  });

  var total = 0;
  var received = 0;
  ['gallery.js', 'gallery.wasm', 'gallery.data', 'screen_worker.js'].forEach(function (name) {
    if (SiteFiles[name]) total += SiteFiles[name].size;
  });

  function ShowProgress(bytes) {
    received += bytes;
    var share = total ? Math.min(100, Math.floor(100 * received / total)) : 0;
    bar.value = share;
    percent.textContent = share + ' %';
  }

  function Hex(bytes) {
    return Array.prototype.map.call(new Uint8Array(bytes), function (b) {
      return (b < 16 ? '0' : '') + b.toString(16);
    }).join('');
  }

  // The file's bytes, once all have come and match the table; rejects with why otherwise.
  function Fetch(name) {
    var file = SiteFiles[name];
    if (!file) return Promise.reject(name + ' is not in this page\'s list of files.');
    var bytes = new Uint8Array(file.size);
    var options = {cache: retrying ? 'reload' : 'default'};
    if (fetches) options.signal = fetches.signal;
    return fetch(file.url, options).catch(function () {
      throw name + ' could not be fetched: the network gave no answer.';
    }).then(function (response) {
      if (!response.ok) {
        throw name + ' could not be fetched: the server answered ' +
          (response.status + ' ' + response.statusText).trim() + '.';
      }
      var length = 0;
      var reader = response.body.getReader();
      function Read() {
        return reader.read().then(function (part) {
          if (part.done) return length;
          if (length + part.value.length <= bytes.length) bytes.set(part.value, length);
          length += part.value.length;
          ShowProgress(part.value.length);
          return Read();
        });
      }
      return Read().catch(function () {
        throw name + ' could not be fetched: the connection broke off.';
      });
    }).then(function (length) {
      if (length !== file.size) {
        throw name + ' does not match this page: ' + length + ' bytes where ' + file.size +
          ' were expected (an old or broken copy).';
      }
      return bytes;
    }).then(function () {
      // Browsers hash only on secure pages; elsewhere the size is the check.
      if (!window.crypto || !crypto.subtle) return bytes;
      return crypto.subtle.digest('SHA-256', bytes).then(function (sum) {
        if (Hex(sum) !== file.sha256) throw name + ' does not match this page: its content differs (an old or broken copy).';
        return bytes;
      });
    });
  }

  // The tune's bytes once they have come (rejected with why they did not).
  var tuneComing = null;

  function Start(files) {
    ['gallery.js', 'gallery.wasm', 'gallery.data', 'screen_worker.js'].forEach(function (name, i) {
      if (files[i]) fetched[name] = files[i];
    });
    tuneComing = Fetch('pik.ogg');
    tuneComing.then(function (bytes) { fetched['pik.ogg'] = bytes; }, function (why) {
      console.warn(why + ' The game plays without its tune.');
    });
    Module.comingSounds = {'media/audio/pik.ogg': tuneComing};
    // The game itself takes a moment to start (its code compiled, its pictures and sounds decoded).
    loading.querySelector('p').textContent = 'Starting the game\u2026';
    var script = new TextDecoder().decode(files[0]);
    Module.wasmBinary = files[1].buffer;
    Module.getPreloadedPackage = function () { return files[2].buffer; };
    Module.locateFile = function (name) { return SiteFiles[name] ? SiteFiles[name].url : name; };
    if (files[3] && Module.paintScreenOffPage) Module.paintScreenOffPage(files[3]);
    var element = document.createElement('script');
    element.textContent = script;
    document.body.appendChild(element);
  }

  Promise.all([
    Fetch('gallery.js'), Fetch('gallery.wasm'), Fetch('gallery.data'),
    // Without it the page paints the screen itself.
    Fetch('screen_worker.js').catch(function (why) {
      console.warn(why);
      return null;
    })
  ]).then(Start, function (why) {
    Fail('The game could not load.', why);
  });

  // The loading stays until the game's first picture is on the screen; a version of the page
  // that has come that far is kept for offline play.
  Module.screenShown = function () {
    loading.hidden = true;
    if (hasFailed) return;
    screen.hidden = false;
    if (Module.screenChanged) Module.screenChanged();
    KeepForOffline();
  };

  var pagePrintErr = Module.printErr;
  Module.printErr = function (text) {
    pagePrintErr(text);
    // A picture the browser cannot decode never reaches the game, which would wait for it.
    var broken = /^Preloading file \/?(.*) failed$/.exec(text);
    if (broken) Fail('The game could not load.', broken[1] + ' in gallery.data will not decode.');
    // The game plays on without a sound that will not play, and says so, as on a desktop.
    if (/^Playing without /.test(text)) Module.addNote(text);
  };
  Module.onAbort = function (what) {
    Fail('The game stopped.', String(what));
  };
  // The game's own end unwinds its script with an exit, which is no failure.
  window.addEventListener('error', function (event) {
    if (event.error && event.error.name === 'ExitStatus') return;
    Fail('The game stopped.', event.message || 'a script failed.');
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason && event.reason.name === 'ExitStatus') return;
    Fail('The game stopped.', String(event.reason));
  });

  // The page's files kept for play without a network, from the second visit on. The files
  // the loader fetched go into the service worker's cache as they came, so that it need not
  // fetch them a second time; it fetches only the rest.
  var fetched = {};

  function KeepFetched() {
    if (!window.caches || !window.Response) return Promise.resolve();
    return caches.open(SiteVersion).then(function (kept) {
      return Promise.all(Object.keys(fetched).map(function (name) {
        var address = new URL(SiteFiles[name].url, location.href).href;
        return kept.match(address).then(function (already) {
          if (already) return null;
          return kept.put(address, new Response(fetched[name], {headers: {'Content-Length': String(fetched[name].length)}}));
        });
      }));
    }).catch(function (why) {
      console.warn('The fetched files could not be kept: ' + why);
    });
  }

  function KeepForOffline() {
    // The table lives in the browser's storage: asked to keep it through a clean-up.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    if (!('serviceWorker' in navigator)) return;
    // The tune too, once it has come or failed.
    Promise.resolve(tuneComing).catch(function () {}).then(KeepFetched).then(function () {
      fetched = {};
      return navigator.serviceWorker.register('sw.js');
    }).catch(function (why) {
      console.warn('This browser keeps no copy of the page for offline play: ' + why);
    });
  }
})();
