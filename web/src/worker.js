// The page's service worker: keeps every file of this version of the site in
// one cache, so that after one visit the page opens and computes offline. A
// new version (a new cache name) is fetched whole in the background and waits:
// it takes over only once no page of the old version is open (the next
// start), so that an open page never loads a file of another version (its
// planner's worker and module, the chart's script). The old cache is then
// removed.
/* global self, caches */

const CACHE = 'vendrel-__VERSION__';
const FILES = __FILES__;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('vendrel-') && name !== CACHE).map((name) => caches.delete(name)),
  )));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // A page address with a query or fragment is still the page.
  const lookup = request.mode === 'navigate' ? caches.match('./', { cacheName: CACHE }) : caches.match(request, { cacheName: CACHE });
  event.respondWith(lookup.then((cached) => cached ?? fetch(request)));
});
