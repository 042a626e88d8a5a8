// Keeps the page's files for play without a network. Each version of the page keeps its own
// files under its own name, all in before it takes over; the old version's go as a whole
// once the new one is in place. The page itself is asked of the network first, so an update
// is seen at once; every other file has its content in its name and never changes.
'use strict';

var VERSION = 'penga-' + /*SITE_VERSION*/'dev';
var KEPT = /*SITE_KEPT*/[];

// Only what the page has not already put in the cache (loader.js keeps the files it fetched)
// is fetched. Files named after their content may come from the browser's HTTP cache, where
// the page's own fetch just left them; the page and the manifest, whose names stay, come
// from the server.
var FIXED = ['./', 'index.html', 'manifest.webmanifest'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(VERSION).then(function (kept) {
    return Promise.all(KEPT.map(function (name) {
      var request = new Request(name, {cache: FIXED.indexOf(name) >= 0 ? 'reload' : 'default'});
      return kept.match(request).then(function (already) {
        return already || kept.add(request);
      });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('penga-') === 0 && name !== VERSION;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function FromKept(request) {
  return caches.open(VERSION).then(function (kept) {
    return kept.match(request, {ignoreSearch: true});
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // A retry after a failure asks the network for the file itself.
  var fresh = request.mode === 'navigate' || request.cache === 'reload' || request.cache === 'no-store';
  if (fresh) {
    event.respondWith(fetch(request).catch(function (offline) {
      return FromKept(request).then(function (kept) {
        if (kept) return kept;
        throw offline;
      });
    }));
    return;
  }
  event.respondWith(FromKept(request).then(function (kept) {
    return kept || fetch(request);
  }));
});
