// The page's service worker: keeps the page's files, so that after a first
// visit the page plays offline. The build writes its version into the
// cache's name; a new build is a new worker, which the browser takes up
// at the next visit, dropping the old build's files.
'use strict';

const Version = '@VORL_WEB_VERSION@';
const Cache = 'vorl-' + Version;
// The page's modules are vorl_*.js (scripts/web.sh versions them all).
const Modules = ['vorl_main.js', 'vorl_page.js', 'vorl_store.js', 'vorl_tabs.js', 'vorl_kept.js', 'vorl_open.js',
  'vorl_field.js', 'vorl_input.js', 'vorl_menu.js', 'vorl_dialogs.js', 'vorl_files.js', 'vorl_strip.js', 'vorl_share.js',
  'vorl_shelf.js', 'vorl_scenes.js', 'vorl_box.js', 'vorl_help.js'];
const Files = ['./', 'index.html', 'vorl_page.css', ...Modules, 'vorl.js', 'vorl.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache)
    .then((cache) => cache.addAll(Files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('vorl-') && name !== Cache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address with its query left
// off); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
