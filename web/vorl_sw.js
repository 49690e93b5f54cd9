// The page's service worker: keeps the page's files, so that after a first
// visit the page plays offline. The build writes its version into the
// cache's name; a new build is a new worker, which the browser takes up
// at the next visit, dropping the old build's files.
'use strict';

var Version = '@VORL_WEB_VERSION@';
var Cache = 'vorl-' + Version;
var Files = ['./', 'index.html', 'vorl_page.css', 'vorl_store.js', 'vorl_tabs.js', 'vorl_kept.js', 'vorl_open.js',
  'vorl_page.js', 'vorl.js', 'vorl.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(Cache).then(function (cache) {
    return cache.addAll(Files.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('vorl-') === 0 && name !== Cache; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's own files from the cache (the address with its query left
// off); anything else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(caches.open(Cache).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
