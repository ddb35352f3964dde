// sw.js — keeps the game playable offline once it has been loaded.
//
// Online, every request goes to the network, so a new build is picked up on the next visit.
// The build stamps its version into kCache; installing a new version stores that build's files
// as one consistent set, which answers the requests that fail while offline.
const kCache = 'skytally-@VERSION@';
const kFiles = ['./', 'index.html', 'page.js', 'skyAudio.js', 'skytally.js', 'skytally.wasm',
  'manifest.webmanifest'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kCache).then((c) => c.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('skytally-') && k != kCache)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method != 'GET') return;
  e.respondWith(fetch(e.request).catch(() =>
    caches.open(kCache).then((c) => c.match(e.request, { ignoreSearch: true }))
      .then((hit) => hit || Response.error())));
});
