// The installed game's offline copy. scripts/web.sh fills in the version (a hash of every file)
// and the file list; a new version is a new sw.js, which the browser installs beside the old:
// it fetches the new files, takes over, and drops the old copy.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'ashgrove-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('ashgrove-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the copy (the address's ?args= do not matter to a file);
// anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
