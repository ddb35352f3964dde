// sw.js — keeps the page to one build at a time, and playable offline once it has been loaded.
//
// The build stamps its id and its file list in (platform/web/stamp.js). Installing stores that
// whole list, fetched past the HTTP cache, in the build's own cache, and fails as a whole when any
// file fails or the page fetched is not of this build: the worker running before stays, and the
// page tries again on its next update check. The page and its files are then always answered
// from the installed build's cache, online or not, so a page never mixes two builds: a new
// build's files only ever come from a complete set. Every other file of the site (the large app
// icons, a file of an older build still open in a tab) comes from any cache that has it, else
// from the network. A language pack (lang-CODE.HASH.pack) is not installed with the rest, as a
// player needs only one: fetched, it is kept in the build's cache, so the language the player
// chose plays offline from then on; the page names it once the worker runs ({keepPack}), so the
// pack it fetched before the worker was there is kept too. Activating a new build deletes the
// caches of older ones.
const kBuild = '@SKY_BUILD_ID@';
const kCache = 'skytally-' + kBuild;
const kFiles = '@SKY_FILES@'; // stamp.js puts the list of the build's files here
const kIndex = new URL('index.html', self.location).href;
const kRoot = new URL('./', self.location).href;
const kPack = /\/lang-[^/]+\.pack$/;

function strip(url) {
  const u = new URL(url);
  u.search = '';
  u.hash = '';
  return u.href;
}

self.addEventListener('install', (e) => {
  e.waitUntil(
    (async () => {
      const cache = await caches.open(kCache);
      try {
        await cache.addAll(kFiles.map((f) => new Request(f, { cache: 'reload' })));
        // A host or proxy could still hand out another build's page under the same name.
        for (const key of ['./', 'index.html']) {
          const page = await (await cache.match(key)).text();
          if (!page.includes(`content="${kBuild}"`))
            throw new Error(`sw.js: ${key} is not of build ${kBuild}`);
        }
      } catch (err) {
        await caches.delete(kCache);
        throw err;
      }
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    (async () => {
      const keys = await caches.keys();
      await Promise.all(
        keys.filter((k) => k.startsWith('skytally-') && k != kCache).map((k) => caches.delete(k)),
      );
      await self.clients.claim();
    })(),
  );
});

// Stores the language pack at `url` in the build's cache unless it is there already (from the
// cache of an older build when that has it, which activating this one deletes).
async function keepPack(url) {
  const own = await caches.open(kCache);
  if (await own.match(url)) return;
  const response = (await caches.match(url)) || (await fetch(url));
  if (response.ok) await own.put(url, response);
}

self.addEventListener('message', (e) => {
  const name = e.data && e.data.keepPack;
  if (typeof name != 'string') return;
  const url = strip(new URL(name, self.location).href);
  if (new URL(url).origin == self.location.origin && kPack.test(url))
    e.waitUntil(keepPack(url).catch(() => {}));
});

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method != 'GET' || new URL(request.url).origin != self.location.origin) return;
  let url = strip(request.url);
  if (request.mode == 'navigate' && url == kRoot) url = kIndex;
  e.respondWith(
    (async () => {
      const own = await caches.open(kCache);
      const hit = (await own.match(url)) || (await caches.match(url));
      if (hit) return hit;
      const response = await fetch(request);
      if (kPack.test(url) && response.ok) await own.put(url, response.clone());
      return response;
    })(),
  );
});
