// SPDX-License-Identifier: MIT
// The offline copy of the game, so a reload and a later visit play with no network. When the
// worker installs it stores every file of the site but the pictures drawn at two pixel densities;
// of those the page hands over the ones it shows (it has them already), so a first visit does
// not fetch a second set of pictures for a screen it is not on. Offline, a picture of the other
// density stands in for one never stored: the browser scales it. web/make_site.py fills in the
// file lists and a version that changes with the files.
const CACHE = 'heads-tails-{{version}}';
const FILES = {{files}};
// [one-density name, two-density name] of each picture drawn at both.
const TWINS = {{twins}};
const twinOf = new Map(TWINS.flatMap(([one, two]) => [[one, two], [two, one]]));
const nameOf = (url) => new URL(url, self.location).pathname.split('/').pop();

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

// { pictures: [address…] } from the page: the pictures it shows, stored from the browser's own
// cache; the answer on the message's port says they are stored (or why not).
self.addEventListener('message', (event) => {
    const pictures = (event.data?.pictures ?? []).filter((url) => twinOf.has(nameOf(url))
        && new URL(url, self.location).origin === self.location.origin);
    const reply = event.ports[0];
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(pictures))
        .then(() => reply?.postMessage({ stored: pictures.length }),
            (error) => reply?.postMessage({ error: String(error) })));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    event.respondWith(caches.open(CACHE).then(async (cache) => {
        const stored = await cache.match(event.request, { ignoreSearch: true });
        if (stored) return stored;
        const name = nameOf(event.request.url);
        try {
            const response = await fetch(event.request);
            // A picture of the other density, asked for after a zoom, is kept for offline play too.
            if (response.ok && twinOf.has(name)) await cache.put(event.request, response.clone());
            return response;
        } catch (error) {
            const twin = twinOf.has(name) && await cache.match(new URL(twinOf.get(name), self.location));
            if (twin) return twin;
            throw error;
        }
    }));
});
