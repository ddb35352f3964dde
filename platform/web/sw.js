// sw.js — keeps the game playable offline once it has been loaded.
//
// Online, every request for the page's files goes to the network, revalidating past the HTTP
// cache, so a new build is picked up on the next visit whole (never a new page with an old
// script). The build stamps its version into kCache: installing a new version stores that build's
// files, fetched fresh, as one set, and activating it deletes every older set. Offline, the
// current set answers.
const kCache = 'skytally-@VERSION@';
// The large icons are left to the browser, which keeps its own copy of an installed app's icon.
const kFiles = ['./', 'index.html', 'page.js', 'skyAudio.js', 'skytally.js', 'skytally.wasm',
  'manifest.webmanifest', 'icon-192.png', 'apple-touch-icon.png', 'favicon-32.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kCache)
    .then((c) => c.addAll(kFiles.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('skytally-') && k != kCache)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method != 'GET' || new URL(e.request.url).origin != self.location.origin) return;
  e.respondWith(fetch(e.request, { cache: 'no-cache' }).catch(() =>
    caches.open(kCache).then((c) => c.match(e.request, { ignoreSearch: true }))
      .then((hit) => hit || Response.error())));
});
