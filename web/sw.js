// SPDX-License-Identifier: MIT
// The offline copy of the game: every file of the site is stored when the worker installs, and
// then served from there first, so a reload and a later visit play with no network. web/make_site.py
// fills in the file list and a version that changes with the files.
const CACHE = 'heads-tails-{{version}}';
const FILES = {{files}};

self.addEventListener('install', (event) => {
    // `no-cache` asks the server whether a file the page just loaded is still this version's: an
    // unchanged one costs a short answer, not its bytes again.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith(caches.open(CACHE).then((cache) =>
        cache.match(event.request, { ignoreSearch: true }).then((stored) => stored ?? fetch(event.request))));
});
