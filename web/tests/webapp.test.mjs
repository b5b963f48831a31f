// SPDX-License-Identifier: MIT
// The page as a web app over time, in headless Chromium: its content security policy and safety
// headers, a new version deployed while a player is on the page, and a load that fails with a
// game in the tab. HT_SITE names the built site, HT_MODULE the module it was made from and
// HT_TEXTS the texts (web/tests/run.sh); a second version is made from them by make_site.py with
// one text changed, as a new build would be.
// Catches a page that runs or loads anything foreign, shows an old version on an online reload,
// reloads itself under the player, loses the game across an update, or hides the tab's game and
// language when its rules cannot load.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DEADLINE, engine as chromium, launch, serve, server, startForTests, takeReports, unhashed, within } from './browser.mjs';
import { readFacts } from './facts.mjs';

const site = process.env.HT_SITE;
assert.ok(site, 'HT_SITE must name the built site');
assert.ok(process.env.HT_MODULE, 'HT_MODULE must name the folder of the built module (game.js, game.wasm)');
assert.ok(process.env.HT_TEXTS, 'HT_TEXTS must name the texts the build wrote (texts.json)');
const textsFile = process.env.HT_TEXTS;
const { languages } = JSON.parse(readFileSync(textsFile, 'utf8'));
const { centres } = readFacts();
const source = new URL('../..', import.meta.url).pathname;

startForTests(site);

async function clickCell(page, cell) {
    const [x, y] = centres[`BitBtn${cell}`];
    const point = await page.$eval('#Form1', (form, x, y) => {
        const box = form.getBoundingClientRect();
        const scale = box.width / form.offsetWidth;
        return { x: box.left + x * scale, y: box.top + y * scale };
    }, x, y);
    await page.mouse.click(point.x, point.y);
}

// What a player sees of the game, and the fields behind the answer line.
const gameState = (page) => page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    return {
        language: document.documentElement.lang,
        texts: ['Label3', 'BitBtn33', 'BitBtn34', 'Caption'].map((id) => byId(id).textContent),
        answer: byId('Memo1').value, count: byId('Edit2').value, sequence: byId('Edit1').value,
        board: [...document.querySelectorAll('.coin img:not([hidden])')].map((face) => face.id),
        solved: !byId('Panel1').hidden, green: byId('Memo1').classList.contains('solved'),
    };
});

const ready = (page) => within(page.waitForSelector('body[data-ready]'), 'the game to be ready (body[data-ready])');

async function newPage(context) {
    const page = await context.newPage();
    page.setDefaultTimeout(DEADLINE);
    await page.setViewport({ width: 800, height: 600 });
    return page;
}

// Runs `run` with a page in a browser context of its own (no storage, cache or offline copy
// shared with another test), and closes the context after, however `run` ends.
async function withOwnPage(run) {
    const context = await chromium.browser.createBrowserContext();
    try {
        await run({ context, page: await newPage(context) });
    } finally {
        await context.close();
    }
}

const { start, side } = readFacts();
const { buttons } = JSON.parse(readFileSync(textsFile, 'utf8'));
const frontFace = (cell) => buttons.find((button) => button.button === cell).face[0].toUpperCase();
// The faces the rules' model gives after the cells clicked, and each cell's shown button.
const faces = (cells) => {
    const shown = [...start.replace(/\//g, '')];
    for (const cell of cells) {
        const [row, column] = [Math.floor((cell - 1) / side), (cell - 1) % side];
        for (let other = 0; other < shown.length; ++other)
            if (Math.floor(other / side) === row || other % side === column) shown[other] = shown[other] === 'H' ? 'T' : 'H';
    }
    return shown;
};
const shownButton = (cells, cell) => `BitBtn${faces(cells)[cell - 1] === frontFace(cell) ? cell : cell + faces(cells).length}`;

describe('policy', () => {
    test('every response carries the policy and the safety headers; no folder is listed', async () => {
        const response = await fetch(server.url);
        const policy = response.headers.get('content-security-policy') ?? '';
        const directives = new Map(policy.split(';').map((part) => part.trim().split(/\s+/))
            .map(([name, ...values]) => [name, values]));
        assert.deepEqual(directives.get('default-src'), ["'self'"], policy);
        assert.deepEqual(directives.get('script-src'), ["'self'", "'wasm-unsafe-eval'"], policy);
        for (const [name, value] of [['object-src', "'none'"], ['base-uri', "'none'"], ['form-action', "'none'"],
            ['frame-ancestors', "'none'"], ['require-trusted-types-for', "'script'"]])
            assert.deepEqual(directives.get(name), [value], `${name} in ${policy}`);
        assert.ok(!/unsafe-inline|unsafe-eval'/.test(policy.replace("'wasm-unsafe-eval'", '')), policy);
        assert.equal(response.headers.get('x-content-type-options'), 'nosniff');
        assert.equal(response.headers.get('referrer-policy'), 'no-referrer');
        // The page carries the same policy for any host, but for what only a header can say.
        const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(await response.text());
        assert.ok(meta, 'the page has the policy as a <meta>');
        const withoutHeaderOnly = policy.split('; ').filter((part) => !part.startsWith('frame-ancestors')
            && !part.startsWith('report-uri')).join('; ');
        assert.equal(meta[1].replaceAll('&#x27;', "'"), withoutHeaderOnly);
        for (const path of ['fonts/', '_headers']) {
            const other = await fetch(new URL(path, server.url));
            assert.equal(other.status, 404, path);
            assert.ok(other.headers.get('content-security-policy'), `${path} carries the policy`);
        }
    });

    test('an inline script, a string written as markup and a script from elsewhere do not run, and are reported', () => withOwnPage(async ({ page }) => {
        await page.goto(server.url);
        await ready(page);
        const ran = await page.evaluate(async () => {
            const outcomes = {};
            const script = document.createElement('script');
            script.append(document.createTextNode('window.inlineRan = true;'));
            try { document.body.append(script); } catch { /* refused */ }
            outcomes.inline = window.inlineRan === true;
            try {
                document.getElementById('Caption').innerHTML = '<img src="none" onerror="window.markupRan = true">';
                outcomes.markup = true;
            } catch { outcomes.markup = false; }
            // The same server under another name is another origin.
            const elsewhere = new URL(document.querySelector('#Rules').href);
            elsewhere.hostname = 'localhost';
            outcomes.elsewhere = await import(elsewhere.href).then(() => true, () => false);
            return outcomes;
        });
        assert.deepEqual(ran, { inline: false, markup: false, elsewhere: false });
        // The reporting the other tests rely on works: these breaches reach the server. (What
        // the module itself would need, eval or inline code, every other test would report.)
        const reported = [];
        const seen = (directive) => reported.some((report) => report.includes(`"violated-directive":"${directive}"`));
        const wanted = ['script-src-elem', 'require-trusted-types-for'];
        for (const end = Date.now() + DEADLINE; !wanted.every(seen) && Date.now() < end;) {
            reported.push(...takeReports());
            await new Promise((resolve) => { setTimeout(resolve, 50); });
        }
        assert.ok(wanted.every(seen), `reports of ${wanted.join(' and ')}:\n${reported.join('\n')}`);
    }));

    test('markup and script hidden in a saved game are shown as text and never run', () => withOwnPage(async ({ page }) => {
        await page.goto(server.url);
        await ready(page);
        for (const cell of [2, 4, 7]) await clickCell(page, cell);
        const payload = '</div><img src="none" onerror="window.injected = 1"><script>window.injected = 1</script>';
        const key = 'heads-tails-game';
        // Written from another page of the site in the same tab, and the game opened again.
        await page.goto(`${server.url}manifest.webmanifest`);
        await page.evaluate((key, payload) => {
            const state = JSON.parse(sessionStorage.getItem(key));
            sessionStorage.setItem(key, JSON.stringify({ ...state, answer: `3:2,4,7${payload}` }));
        }, key, payload);
        await page.goto(server.url);
        await ready(page);
        assert.equal((await gameState(page)).answer, `3:2,4,7${payload}`);
        assert.equal(await page.evaluate(() => window.injected), undefined);
        assert.equal(await page.$('#Memo1 img, #Memo1 script'), null);
    }));
});

// A site folder of the next version: the page built again by make_site.py from the same module
// and pictures, with every language's credit line changed and page.js another script.
function buildNextVersion(mark = ' 2') {
    const folder = mkdtempSync(join(tmpdir(), 'ht-next-'));
    const texts = JSON.parse(readFileSync(textsFile, 'utf8'));
    for (const language of Object.values(texts.languages)) language.pageCredit += mark;
    writeFileSync(join(folder, 'texts.json'), JSON.stringify(texts));
    const tree = join(folder, 'source');
    mkdirSync(tree);
    for (const part of ['forms', 'resources']) symlinkSync(join(source, part), join(tree, part));
    cpSync(join(source, 'web'), join(tree, 'web'), { recursive: true, filter: (path) => !path.includes('node_modules') });
    appendFileSync(join(tree, 'web', 'page.js'), `// The version after the first:${mark}.\n`);
    const { name, description } = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    execFileSync('/usr/bin/python3', [join(tree, 'web/make_site.py'), tree, join(folder, 'site'),
        join(folder, 'texts.json'), process.env.HT_MODULE, name, description], { stdio: 'inherit' });
    return { folder, site: join(folder, 'site'), credit: (code) => texts.languages[code].pageCredit };
}

// The first version and the next, each with the credit line it shows in each language.
const first = { site, credit: (code) => languages[code].pageCredit };
// A third, for two updates the player never loads.
let next;
let third;
before(() => { next = buildNextVersion(); third = buildNextVersion(' 3'); });
after(() => {
    for (const version of [next, third]) rmSync(version.folder, { recursive: true, force: true });
});

// A host serving a copy of the first version on a port of its own, `deploy` putting a version's
// files over it (the hashed files of the version before stay, as on any host that keeps them),
// and `restart` serving it again on the same port after `stop`.
async function host() {
    const served = mkdtempSync(join(tmpdir(), 'ht-served-'));
    cpSync(site, served, { recursive: true });
    const hosted = { ...await serve(served) };
    return Object.assign(hosted, {
        deploy: (version) => cpSync(version.site, served, { recursive: true }),
        restart: async () => { Object.assign(hosted, await serve(served, new URL(hosted.url).port)); },
        remove: () => rmSync(served, { recursive: true, force: true }),
    });
}

const credit = (page) => page.$eval('#StatusBar1', (bar) => bar.textContent);

// The scripts and WebAssembly a page loaded that its own document does not name.
const foreignScripts = (page) => page.evaluate(() => {
    const named = new Set([...document.querySelectorAll('script[src], link[rel="modulepreload"], link[as="fetch"]')]
        .map((element) => element.src || element.href));
    return performance.getEntriesByType('resource').map((entry) => entry.name.split('?')[0])
        .filter((name) => /\.(js|wasm)$/.test(name) && !named.has(name));
});

// The cells the update tests play before they deploy.
const playedCells = [2, 4, 7];

// Plays `cells` on a page of its own (withOwnPage) from a host of its own (`host`) once its
// offline copy is stored, then runs `run` with the host, the page and the game as played; the
// host goes after the page, however `run` ends (answering again first if `run` paused it, so
// that it can stop).
async function withPlayedPage(run, cells = playedCells) {
    const hosted = await host();
    try {
        await withOwnPage(async ({ page }) => {
            await page.goto(hosted.url);
            await within(page.waitForSelector('body[data-offline]'), 'the offline copy');
            for (const cell of cells) await clickCell(page, cell);
            await run({ hosted, page, played: await gameState(page) });
        });
    } finally {
        hosted.resume();
        await hosted.stop();
        hosted.remove();
    }
}

// With the host stopped, a reload shows the page whose credit line is `shownCredit` (`what`
// names that version), the game as played, and the game plays on.
async function playsOffline({ hosted, page, played }, shownCredit, what) {
    await hosted.stop();
    await page.reload();
    await ready(page);
    assert.equal(await credit(page), shownCredit, what);
    assert.deepEqual(await gameState(page), played);
    await clickCell(page, 10);
    assert.equal((await gameState(page)).answer, `${playedCells.length + 1}:${[...playedCells, 10].join(',')}`);
}

describe('updates', () => {

    test('an online reload right after each deploy shows that version, the game kept; offline, the last one plays',
        () => withPlayedPage(async ({ hosted, page }) => {
            await page.click('#Image2');
            const played = await gameState(page);
            // Four deploys, the new version and back, each seen on the reload just after it.
            let shown = first;
            for (const version of [next, first, next, first]) {
                hosted.deploy(version);
                await page.reload();
                await ready(page);
                assert.equal(await credit(page), version.credit('tr'),
                    `the reload after deploying ${version === next ? 'the next' : 'the first'} version`);
                assert.deepEqual(await gameState(page), played);
                assert.deepEqual(await foreignScripts(page), [], 'scripts of another version');
                shown = version;
            }
            await playsOffline({ hosted, page, played }, shown.credit('tr'), 'offline, the version last seen');
        }));

    test('a worker of a new version installed while the page plays leaves offline on the version last seen',
        () => withPlayedPage(async ({ hosted, page, played }) => {
            // The browser looks for a new worker now and then by itself; here, at once, twice
            // over, so that the store of the page's own version is no longer the newest old one.
            for (const version of [next, third]) {
                hosted.deploy(version);
                await within(page.evaluate(async () => {
                    const registration = await navigator.serviceWorker.getRegistration();
                    const stores = new Set(await caches.keys());
                    await registration.update();
                    // Until the new version's store is made and its worker is the active one.
                    for (;;) {
                        const made = (await caches.keys()).some((key) => !stores.has(key));
                        if (made && !registration.installing && !registration.waiting
                            && registration.active?.state === 'activated') return;
                        await new Promise((later) => { setTimeout(later, 20); });
                    }
                }), 'the new worker to take over');
            }
            await playsOffline({ hosted, page, played }, first.credit('en'), 'offline, the version the player saw');
        }));

    test('a network that does not answer shows the offline copy after a short wait, the next load the new version',
        () => withPlayedPage(async ({ hosted, page, played }) => {
            hosted.deploy(next);
            hosted.pause();
            await page.reload();
            await ready(page);
            assert.equal(await credit(page), first.credit('en'), 'the version last seen, while the network says nothing');
            assert.deepEqual(await gameState(page), played);
            hosted.resume();
            await page.reload();
            await ready(page);
            assert.equal(await credit(page), next.credit('en'));
            assert.deepEqual(await gameState(page), played);
        }));

    test('after a deploy the page never loads itself again in 60 s of play', () => withPlayedPage(async ({ hosted, page }) => {
        await page.reload();
        await ready(page);
        hosted.deploy(next);
        await page.reload();
        await ready(page);
        let loads = 0;
        page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) ++loads; });
        await page.evaluate(() => { window.sameDocument = true; });
        const start = Date.now();
        const cells = [];
        while (Date.now() - start < 60000) {
            const cell = 1 + (cells.length * 7) % 16;
            // A click is never made on a solved board, so each one counts.
            if ((await gameState(page)).solved) {
                await page.click('#BitBtn33');
                cells.length = 0;
            }
            await clickCell(page, cell);
            cells.push(cell);
            assert.equal((await gameState(page)).answer, `${cells.length}:${cells.join(',')}`);
        }
        assert.equal(loads, 0, 'the page loaded again by itself');
        assert.equal(await page.evaluate(() => window.sameDocument), true);
        assert.equal(await credit(page), next.credit('en'));
    }, []));
});

describe('a failed load', () => {
    for (const file of ['game.wasm', 'game.js']) {
        test(`without ${file} the tab's language, answer line and message show; Try again brings the game back`,
            () => withOwnPage(async ({ context, page }) => {
                await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write',
                    'clipboard-sanitized-write']);
                // The page's own requests only, not its offline copy's.
                await page.setBypassServiceWorker(true);
                await page.goto(server.url);
                await ready(page);
                for (const cell of [2, 4, 7]) await clickCell(page, cell);
                await page.click('#Image2');
                const played = await gameState(page);
                let blocked = true;
                await page.setRequestInterception(true);
                page.on('request', (request) => {
                    if (blocked && unhashed(new URL(request.url()).pathname) === `/${file}`) request.abort();
                    else request.continue();
                });
                await page.reload();
                await within(page.waitForSelector('body[data-failed]'), 'the failure message');
                const failed = await gameState(page);
                assert.deepEqual([failed.language, failed.texts, failed.answer],
                    [played.language, played.texts, played.answer]);
                assert.equal(await page.$eval('#MessageText', (m) => m.textContent), languages.tr.loadFailed);
                assert.equal(await page.$eval('#Retry', (b) => b.textContent), languages.tr.retry);
                await page.click('#Copy');
                await within(page.waitForFunction((copied) => document.getElementById('Copy').textContent === copied,
                    {}, languages.tr.copied), 'the copy button to say it copied');
                assert.equal(await page.evaluate(() => navigator.clipboard.readText()), played.answer);
                blocked = false;
                await page.click('#Retry');
                await ready(page);
                assert.deepEqual(await gameState(page), played);
                await clickCell(page, 10);
                assert.equal((await gameState(page)).answer, '4:2,4,7,10');
            }));
    }
});

describe('a long saved game', () => {
    test('a saved game of 30,000 clicks comes back exactly, and one click more after its win is dropped whole', async () => {
        // Cells of a game that never solves the board, then the solution's cells that win it.
        const { neverSolving, solution } = readFacts();
        const cells = Array.from({ length: 30000 }, (_, index) => neverSolving[(index * 7) % neverSolving.length]);
        const board = (played) => faces(played).map((_, index) => shownButton(played, index + 1));
        const saved = (played, extra = []) => {
            const sequence = [...played, ...extra].join(',');
            const count = String(played.length + extra.length);
            const solved = faces(played).every((face) => face === 'T');
            return { language: 'tr', count, sequence, board: board(played), solved, green: solved, answer: `${count}:${sequence}` };
        };
        await withOwnPage(async ({ page }) => {
            const reopen = async (state) => {
                await page.goto(`${server.url}manifest.webmanifest`);
                await page.evaluate((saved) => sessionStorage.setItem('heads-tails-game', saved), JSON.stringify(state));
                await page.goto(server.url);
                await ready(page);
                return gameState(page);
            };
            const long = saved(cells);
            const { answer, count, sequence, board: shown, solved, green, language } = await reopen(long);
            assert.deepEqual({ answer, count, sequence, board: shown, solved, green, language },
                { answer: long.answer, count: long.count, sequence: long.sequence, board: long.board,
                    solved: false, green: false, language: 'tr' });
            // Won at its end, the game comes back won; a click recorded after the win cannot be.
            // Each cell twice undoes itself, so the half and its mirror leave the start for the solution.
            const half = cells.slice(0, Math.floor((30000 - solution.length) / 2));
            const won = [...half, ...[...half].reverse(), ...solution];
            const wonState = saved(won);
            assert.equal(wonState.solved, true, 'the model wins the game');
            assert.deepEqual((await reopen(wonState)).solved, true);
            const after = await reopen({ ...saved(won, [1]), board: board(won), solved: true, green: true });
            assert.deepEqual([after.answer, after.count, after.solved, after.language], ['', '0', false, 'en']);
        });
    });
});

// A random play-through checked against a model of the game after every action: coin clicks,
// Reset, the flags, reloads online and offline, Back and Forward (with the browser's page cache
// and without), a new tab in place of the old one, and the other version deployed meanwhile.
// HT_PLAY_SEEDS and HT_PLAY_ACTIONS choose the seeds and the actions per seed.
describe('a random play-through', () => {
    const seeds = (process.env.HT_PLAY_SEEDS ?? '1,2,3,4').split(',').map(Number);
    const actionCount = Number(process.env.HT_PLAY_ACTIONS ?? 200);
    const codes = Object.keys(languages);
    // How long a load may take to become playable before the page counts as stalled: far more
    // than any load here takes, far less than the deadline of a wait.
    const PLAYABLE = DEADLINE / 6;

    const expected = (tab) => {
        const shown = faces(tab.cells);
        const solved = shown.every((face) => face === 'T');
        const language = languages[tab.language];
        return {
            language: tab.language,
            texts: [language.answerLabel, language.reset, language.instructions, language.caption],
            answer: `${tab.cells.length}:${tab.cells.join(',')}`.replace(/^0:$/, tab.everClicked ? '0:' : ''),
            count: String(tab.cells.length), sequence: tab.cells.join(','),
            board: shown.map((_, index) => shownButton(tab.cells, index + 1)),
            solved, green: solved,
            credit: tab.version.credit(tab.language), focus: tab.focus,
        };
    };
    const observed = async (page) => ({
        ...await gameState(page), credit: await credit(page),
        focus: await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName),
    });

    for (const seed of seeds) {
        const withPageCache = seed % 2 === 1;
        test(`seed ${seed}: ${actionCount} actions, ${withPageCache ? 'with' : 'without'} the page cache`, async () => {
            let random = seed;
            const next01 = () => { random = (random * 1103515245 + 12345) % 2147483648; return random / 2147483648; };
            const pick = (list) => list[Math.floor(next01() * list.length)];
            const browser = withPageCache ? chromium : await launch('chromium', { backForwardCache: false });
            const hosted = await host();
            const context = await browser.browser.createBrowserContext();
            const done = [];
            // What the host serves, and what the offline copy would show.
            let served = first;
            let stored = first;
            let page;
            let tab;
            // Visits away and Back, and how many of them the browser's page cache brought back.
            let historyVisits = 0;
            let fromPageCache = 0;
            const freshTab = async () => {
                page = await newPage(context);
                await page.goto(hosted.url);
                tab = { cells: [], language: codes[0], version: served, focus: 'Memo1', everClicked: false };
                stored = served;
            };
            // A load of the tab's page, online or not: the game kept, the focus in the answer line.
            const loaded = (version) => { tab.version = version; tab.focus = 'Memo1'; };
            const actions = {
                async click() {
                    if (expected(tab).solved) return actions.reset();
                    const cell = 1 + Math.floor(next01() * 16);
                    done.push(`click ${cell}`);
                    await clickCell(page, cell);
                    tab.cells.push(cell);
                    tab.everClicked = true;
                    // A press by pointer leaves the focus where it was; the win gives it to Copy.
                    if (expected(tab).solved) tab.focus = 'Copy';
                },
                async reset() {
                    done.push('Reset');
                    await page.click('#BitBtn33');
                    tab.cells = [];
                    tab.focus = 'BitBtn33';
                },
                async flag() {
                    const code = pick(codes);
                    done.push(`flag ${code}`);
                    const flag = await page.$(`.flag[lang="${code}"]`);
                    await flag.click();
                    tab.language = code;
                    tab.focus = await flag.evaluate((button) => button.id);
                },
                async reload() {
                    done.push('reload');
                    await page.reload();
                    loaded(served);
                    stored = served;
                },
                async offlineReload() {
                    done.push('offline reload');
                    await hosted.stop();
                    await page.reload();
                    await ready(page);
                    loaded(stored);
                    await check();
                    await hosted.restart();
                },
                async history() {
                    const forward = next01() < 0.5;
                    done.push(forward ? 'away, Back, Forward, Back' : 'away and Back');
                    await page.evaluate(() => { window.sameDocument = true; });
                    await page.goto(`${hosted.url}manifest.webmanifest`);
                    await page.goBack();
                    if (forward) {
                        await page.goForward();
                        await page.goBack();
                    }
                    await ready(page);
                    if (await page.evaluate(() => window.sameDocument === true)) {
                        ++fromPageCache;
                    } else {
                        loaded(served);
                        stored = served;
                    }
                    ++historyVisits;
                },
                async newTab() {
                    done.push('new tab, the old one closed');
                    const old = page;
                    await freshTab();
                    await old.close();
                },
                async deploy() {
                    served = served === first ? next : first;
                    done.push(`deploy the ${served === first ? 'first' : 'next'} version`);
                    hosted.deploy(served);
                },
            };
            const weights = [['click', 50], ['reset', 4], ['flag', 8], ['reload', 10], ['offlineReload', 6],
                ['history', 10], ['newTab', 4], ['deploy', 8]];
            const choose = () => {
                let left = next01() * weights.reduce((sum, [, weight]) => sum + weight, 0);
                return weights.find(([, weight]) => (left -= weight) < 0)[0];
            };
            async function check() {
                const what = `after ${done.slice(-8).join('; ')} (action ${done.length} of seed ${seed})`;
                const waited = Date.now();
                await within(page.waitForSelector('body[data-ready]', { timeout: PLAYABLE }), `the page to be ready ${what}`)
                    .catch((error) => { throw new Error(`not ready ${what}, after ${Date.now() - waited} ms: ${error.message}`); });
                assert.deepEqual(await observed(page), expected(tab), what);
            }
            try {
                await freshTab();
                await within(page.waitForSelector('body[data-offline]'), 'the offline copy');
                await check();
                while (done.length < actionCount) {
                    await actions[choose()]();
                    await check();
                }
                // Each way back was taken: from the page cache when it is on, never when it is off.
                assert.ok(historyVisits > 0, 'no visit away and Back');
                if (withPageCache) assert.ok(fromPageCache > 0, `none of ${historyVisits} visits came back from the page cache`);
                else assert.equal(fromPageCache, 0);
            } finally {
                await context.close();
                if (browser !== chromium) await browser.close();
                await hosted.stop();
                hosted.remove();
            }
        });
    }
});
