// SPDX-License-Identifier: MIT
// The offline copy of the game, so a reload and a later visit play with no network, and a reload
// online shows the newest version. The page is asked of the network first and the stored copy
// shown only when the network fails or is slower than DOCUMENT_WAIT; every other file the page
// names holds its content's hash in its name, so it never changes and is taken from the store
// first, stored as it is fetched. A page therefore runs the files of its own version, whichever
// worker answers; a new worker takes over at once and the page is never loaded again under the
// player. When the worker installs it stores every file of its version but the pictures drawn at
// two pixel densities; of those the page hands over the ones it shows (it has them already), so
// a first visit does not fetch a second set of pictures for a screen it is not on. Offline, a
// picture of the other density stands in for one never stored: the browser scales it.
// web/make_site.py fills in the file lists, the form of a hashed name and a version that changes
// with the files.
const CACHE = 'heads-tails-{{version}}';
// The page last fetched, of whichever version: what offline shows.
const PAGE_CACHE = 'heads-tails-page';
const PAGE = new URL('./', self.location).href;
const FILES = {{files}};
// [one-density name, two-density name] of each picture drawn at both.
const TWINS = {{twins}};
const HASHED = new RegExp({{hashed_name}});
// How long a reload waits for the network's page before it shows the stored one, in ms; the
// network's answer is still stored for the next load.
const DOCUMENT_WAIT = 3000;
const twinOf = new Map(TWINS.flatMap(([one, two]) => [[one, two], [two, one]]));
const nameOf = (url) => new URL(url, self.location).pathname.split('/').pop();

self.addEventListener('install', (event) => {
    // A hashed file the page just loaded comes from the browser's cache; `no-cache` asks the
    // server whether an unhashed one (the page, the font licence) is still this version's.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => (HASHED.test(file) ? file
            : new Request(file, { cache: 'no-cache' })))))
        // Offline shows the page last loaded: a worker the browser installs by itself, after a
        // deploy the player has not loaded, stores a page only on the first visit.
        .then(() => caches.open(PAGE_CACHE))
        .then(async (cache) => (await cache.match(PAGE)) || cache.add(new Request(PAGE, { cache: 'no-cache' })))
        .then(() => self.skipWaiting()));
});

const hashedNames = async (key) => (await (await caches.open(key)).keys())
    .map((request) => nameOf(request.url)).filter((name) => HASHED.test(name));

// Besides this version's store, the one of the version before is kept, since a page of it may
// still be open and ask for a picture of the other density or, after a failed load, its rules;
// and so is any older store that holds a file of the page offline shows, which may be older
// still after updates the player never loaded.
self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        const older = (await caches.keys())
            .filter((key) => key.startsWith('heads-tails-') && key !== CACHE && key !== PAGE_CACHE).reverse();
        const page = await (await caches.open(PAGE_CACHE)).match(PAGE);
        const pageText = page ? await page.text() : '';
        const held = new Set(await hashedNames(CACHE));
        const kept = new Set(older.slice(0, 1));
        for (const key of older) {
            const names = await hashedNames(key);
            if (kept.has(key) || names.some((name) => !held.has(name) && pageText.includes(name))) {
                kept.add(key);
                for (const name of names) held.add(name);
            }
        }
        await Promise.all(older.filter((key) => !kept.has(key)).map((key) => caches.delete(key)));
        await self.clients.claim();
    })());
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

// The network's page, stored for offline use; the stored one if the network fails or is slow.
// Asked afresh even on Back and Forward, which would take the browser's cached copy unasked: the
// page of any load is the newest the network has.
async function documentFirst(event) {
    const cache = await caches.open(PAGE_CACHE);
    const network = fetch(event.request.url, { cache: 'no-cache' }).then(async (response) => {
        if (response.ok) await cache.put(PAGE, response.clone());
        return response;
    });
    event.waitUntil(network.catch(() => undefined));
    let timer;
    const slow = new Promise((resolve) => { timer = setTimeout(resolve, DOCUMENT_WAIT); });
    const first = await Promise.race([network.then((response) => ({ response }), () => ({ failed: true })),
        slow.then(() => ({ slow: true }))]);
    clearTimeout(timer);
    if (first.response) return first.response;
    return (await cache.match(PAGE)) ?? network;
}

// A file with a hash in its name never changes: from any version's store, else fetched and
// stored. Anything else (the manifest, the font licence) is fetched, the stored copy offline.
async function storedFirst(request) {
    const name = nameOf(request.url);
    const stored = await caches.match(request, { ignoreSearch: true });
    if (stored && HASHED.test(name)) return stored;
    try {
        const response = await fetch(request);
        if (response.ok && HASHED.test(name)) await (await caches.open(CACHE)).put(request, response.clone());
        return response;
    } catch (error) {
        const twin = twinOf.has(name) && await caches.match(new URL(twinOf.get(name), self.location));
        if (stored || twin) return stored || twin;
        throw error;
    }
}

self.addEventListener('fetch', (event) => {
    const { request } = event;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    const page = request.mode === 'navigate' && ['', 'index.html'].includes(nameOf(request.url));
    event.respondWith(page ? documentFirst(event) : storedFirst(request));
});
