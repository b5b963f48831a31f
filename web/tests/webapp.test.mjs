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
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DEADLINE, engine as chromium, serve, server, startForTests, takeReports, unhashed, within } from './browser.mjs';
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
        board: [...document.querySelectorAll('.coin:not([hidden])')].map((coin) => coin.id),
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

    test('an inline script, a string written as markup and a script from elsewhere do not run, and are reported', async () => {
        const context = await chromium.browser.createBrowserContext();
        try {
            const page = await newPage(context);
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
        } finally {
            await context.close();
        }
    });

    test('markup and script hidden in a saved game are shown as text and never run', async () => {
        const context = await chromium.browser.createBrowserContext();
        try {
            const page = await newPage(context);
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
        } finally {
            await context.close();
        }
    });
});

// A site folder of the next version: the page built again by make_site.py from the same module
// and pictures, with every language's credit line changed.
function buildNextVersion() {
    const folder = mkdtempSync(join(tmpdir(), 'ht-next-'));
    const texts = JSON.parse(readFileSync(textsFile, 'utf8'));
    for (const language of Object.values(texts.languages)) language.pageCredit += ' 2';
    writeFileSync(join(folder, 'texts.json'), JSON.stringify(texts));
    const { name, description } = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    execFileSync('/usr/bin/python3', [join(source, 'web/make_site.py'), source, join(folder, 'site'),
        join(folder, 'texts.json'), process.env.HT_MODULE, name, description], { stdio: 'inherit' });
    return { folder, site: join(folder, 'site'), credit: (code) => texts.languages[code].pageCredit };
}

describe('updates', () => {
    let next;
    before(() => { next = buildNextVersion(); });
    after(() => rmSync(next.folder, { recursive: true, force: true }));
    const first = { site, credit: (code) => languages[code].pageCredit };

    // A host serving a copy of the first version, and `deploy` putting a version's files over it
    // (the hashed files of the version before stay, as on any host that keeps them).
    async function host() {
        const served = mkdtempSync(join(tmpdir(), 'ht-served-'));
        cpSync(site, served, { recursive: true });
        const own = await serve(served);
        return {
            ...own,
            deploy: (version) => cpSync(version.site, served, { recursive: true }),
            remove: () => rmSync(served, { recursive: true, force: true }),
        };
    }

    const credit = (page) => page.$eval('#StatusBar1', (bar) => bar.textContent);

    test('an online reload right after each deploy shows that version, the game kept; offline, the last one plays',
        async () => {
            const hosted = await host();
            const context = await chromium.browser.createBrowserContext();
            try {
                const page = await newPage(context);
                await page.goto(hosted.url);
                await within(page.waitForSelector('body[data-offline]'), 'the offline copy');
                for (const cell of [2, 4, 7]) await clickCell(page, cell);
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
                    shown = version;
                }
                await hosted.stop();
                await page.reload();
                await ready(page);
                assert.equal(await credit(page), shown.credit('tr'), 'offline, the version last seen');
                assert.deepEqual(await gameState(page), played);
                await clickCell(page, 10);
                assert.equal((await gameState(page)).answer, '4:2,4,7,10');
            } finally {
                await context.close();
                await hosted.stop();
                hosted.remove();
            }
        });

    test('after a deploy the page never loads itself again in 60 s of play', async () => {
        const hosted = await host();
        const context = await chromium.browser.createBrowserContext();
        try {
            const page = await newPage(context);
            await page.goto(hosted.url);
            await within(page.waitForSelector('body[data-offline]'), 'the offline copy');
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
        } finally {
            await context.close();
            await hosted.stop();
            hosted.remove();
        }
    });
});

describe('a failed load', () => {
    for (const file of ['game.wasm', 'game.js']) {
        test(`without ${file} the tab's language, answer line and message show; Try again brings the game back`,
            async () => {
                const context = await chromium.browser.createBrowserContext();
                await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write',
                    'clipboard-sanitized-write']);
                try {
                    const page = await newPage(context);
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
                } finally {
                    await context.close();
                }
            });
    }
});
