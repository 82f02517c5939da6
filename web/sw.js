// The service worker: keeps every file of the game, so the page opens and
// plays offline after the first visit. The version is stamped at build time
// from the files' contents: a new build fills a new cache and drops the old.
'use strict';

const VERSION = '@NL_PAGE_VERSION@';
const CACHE = 'nitrolanes-' + VERSION;
const FILES = [
  './', 'index.html', 'shell.js', 'manifest.webmanifest', 'icon.svg', 'LStrings.xml',
  'nitrolanes.js', 'nitrolanes.wasm', 'nitrolanes.data',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('nitrolanes-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's files come from the cache first (they change only with a new
// build, which brings a new worker); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
