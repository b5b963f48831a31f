// SPDX-License-Identifier: MIT
// What the browser tests and the measurement share: the site served on a free port of
// 127.0.0.1 by the same server start-web.sh uses, a gate in front of it that holds, fails or
// counts chosen requests, and one of Debian's three browser engines behind puppeteer's Page API:
// Chromium headless over CDP, Firefox ESR headless over WebDriver BiDi (both puppeteer-core), and
// WebKitGTK's MiniBrowser through WebKitWebDriver (webdriver.mjs), which needs an X server. Every
// test of a file that starts through startForTests fails on any breach of the page's content
// security policy that a browser reports to any server served here.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, test as nodeTest } from 'node:test';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webdriver.mjs';

// The engine a test run drives: HT_ENGINE=chromium (the default), firefox or webkit.
export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const ENGINE = process.env.HT_ENGINE || 'chromium';
if (!ENGINES.includes(ENGINE)) throw new Error(`HT_ENGINE must be one of ${ENGINES.join(', ')}, not ${ENGINE}`);

// How long a start, a load or a wait may take on a busy machine, in milliseconds.
export const DEADLINE = 120000;

// Rejects with a message naming what was awaited when `promise` takes longer than DEADLINE.
export function within(promise, what) {
    let timer;
    const expired = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`timed out after ${DEADLINE} ms waiting for ${what}`)), DEADLINE);
    });
    return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

// A file's name as written in the page's source, without the hash of its content the build puts
// in it ("game.0123abcdef.wasm" → "game.wasm"), in an address or a longer text.
export const unhashed = (name) => name.replace(/\.[0-9a-f]{8,64}(?=\.\w+(\W|$))/g, '');

// The content security policy's violations the browser reported to any server served here, as
// the reports' JSON texts; a test that provokes one on purpose takes it out (takeReports).
const reports = [];
export const takeReports = () => reports.splice(0);

// The servers still running, which a test file's `after` stops, so that a test that failed
// before stopping its own does not keep the run from ending.
const running = new Set();

// Serves `site` on `port` (0: one the system picks); resolves to { url, stop, pause, resume }.
export function serve(site, port = 0) {
    const server = spawn('/usr/bin/python3', [new URL('../serve.py', import.meta.url).pathname, site, String(port)],
        { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, HT_CSP_REPORTS: '1' } });
    let lines = '';
    server.stdout.on('data', (chunk) => {
        lines += chunk;
        for (let end; (end = lines.indexOf('\n')) >= 0; lines = lines.slice(end + 1)) {
            const line = lines.slice(0, end);
            if (line.startsWith('csp-report ')) reports.push(line.slice('csp-report '.length));
        }
    });
    // Resolves once the server has ended, so its port is closed.
    const stop = () => new Promise((done) => {
        running.delete(stop);
        if (server.exitCode !== null || server.signalCode !== null) done();
        else { server.once('exit', done); server.kill(); }
    });
    running.add(stop);
    return within(new Promise((resolve, reject) => {
        let output = '';
        server.stdout.on('data', (chunk) => {
            output += chunk;
            const port = /port (\d+)/.exec(output);
            // pause and resume: a server that takes connections and answers none, as a stalled link.
            if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop,
                pause: () => server.kill('SIGSTOP'), resume: () => server.kill('SIGCONT') });
        });
        server.on('exit', (code) => reject(new Error(`serve.py ended (${code}): ${output}`)));
    }), 'serve.py to report its port').catch((error) => { server.kill(); throw error; });
}

// Starts `engine`; resolves to { browser, close }, `browser` as puppeteer's (createBrowserContext,
// newPage). Options: `webAssembly: false` starts it without WebAssembly, `backForwardCache:
// false` without its back/forward cache, `touch` (Firefox) with a coarse pointer that does not
// hover, as a phone's, for the whole browser (Firefox emulates no touch screen per page);
// `protocolTimeout` (Chromium, Firefox) how long a call may take (0: as long as it takes, for a
// measurement).
export async function launch(engine = ENGINE,
    { webAssembly = true, backForwardCache = true, touch = false, protocolTimeout = DEADLINE } = {}) {
    if (engine === 'webkit') {
        const args = backForwardCache ? [] : ['--enable-page-cache=false'];
        // JavaScriptCore takes its options from the environment of the web process.
        const env = webAssembly ? {} : { JSC_useWasm: '0' };
        const browser = await launchWebKit({ timeout: DEADLINE, env, args });
        return { browser, close: () => browser.close() };
    }
    const profile = mkdtempSync(join(tmpdir(), `ht-${engine}-`));
    const common = { headless: true, timeout: DEADLINE, protocolTimeout, userDataDir: profile };
    const browser = engine === 'firefox'
        ? await puppeteer.launch({
            ...common,
            browser: 'firefox',
            executablePath: process.env.HT_FIREFOX || '/usr/bin/firefox-esr',
            extraPrefsFirefox: {
                // The clipboard is read without the paste menu Firefox shows a person.
                'dom.events.testing.asyncClipboard': true,
                ...(webAssembly ? {} : { 'javascript.options.wasm': false }),
                ...(backForwardCache ? {} : { 'browser.sessionhistory.max_total_viewers': 0 }),
                // 1: a coarse pointer, no hover (the bits of Firefox's pointer capabilities).
                ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 } : {}),
            },
        })
        : await puppeteer.launch({
            ...common,
            executablePath: process.env.HT_CHROMIUM || '/usr/bin/chromium',
            // The page as a player sees it, the answer line's scroll bar included.
            ignoreDefaultArgs: ['--hide-scrollbars'],
            args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', ...(webAssembly ? [] : ['--js-flags=--jitless']),
                ...(backForwardCache ? [] : ['--disable-features=BackForwardCache'])],
        });
    return {
        browser,
        close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); },
    };
}

// Opens the page and waits until the game module has wired the coins.
export async function openPage(browser, url, viewport = { width: 800, height: 600 }) {
    const page = await browser.newPage();
    page.setDefaultTimeout(DEADLINE);
    await page.setViewport(viewport);
    await within(page.goto(url), `the page ${url} to load`);
    await within(page.waitForSelector('body[data-ready]'), 'the game module to wire the coins (body[data-ready])');
    return page;
}

// Every response of a visit to `url` in `context` as [address, bytes over the wire], the offline
// copy's own fetches included (named "… (offline copy)"), once the page has stored that copy.
export async function visitBytes(context, page, url) {
    await within(page.waitForSelector('body[data-offline]'), 'the offline copy (body[data-offline])');
    const named = (entries, suffix) => entries.map(([address, size]) =>
        [(address.replace(url, '') || '/') + suffix, size]);
    const entries = () => [...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource')].map((entry) => [entry.name, entry.transferSize]);
    const worker = await (await within(context.waitForTarget((target) => target.type() === 'service_worker'),
        'the service worker')).worker();
    return [...named(await page.evaluate(entries), ''), ...named(await worker.evaluate(entries), ' (offline copy)')];
}

// The site's server and the browser of a test file, set by startForTests (live bindings: a file's
// tests read them once its `before` has run).
export let server;
export let engine;

// Serves `site` and starts the engine before the calling file's tests, and stops both after them;
// each test fails on a policy violation reported while it ran (or, reported late, the next one).
export function startForTests(site) {
    before(async () => {
        server = await serve(site);
        engine = await launch();
        // The engine's version, in the run's output.
        process.stdout.write(`# ${ENGINE}: ${await engine.browser.version()}\n`);
    });
    afterEach(() => {
        const reported = takeReports();
        if (reported.length) throw new Error(`content security policy violations:\n${reported.join('\n')}`);
    });
    after(async () => {
        const reported = takeReports();
        await engine?.close();
        await server?.stop();
        await Promise.all([...running].map((stop) => stop()));
        if (reported.length) throw new Error(`content security policy violations:\n${reported.join('\n')}`);
    });
}

// node:test's `test`, with the engine's name before every failure's message. `{ engines, why }`
// as options runs it only in those engines; the others list it as skipped, with the reason.
// `{ known: { ENGINE: fault } }` runs it in ENGINE as a to-do whose failure is that known fault of
// the page, reported but not failing the run, until the page is fixed and the entry goes.
export function test(name, ...rest) {
    const fn = rest.pop();
    const { engines = ENGINES, why, known = {}, ...options } = rest[0] ?? {};
    if (!engines.includes(ENGINE)) return nodeTest(name, { ...options, skip: why ?? `not in ${ENGINE}` }, fn);
    if (known[ENGINE]) options.todo = known[ENGINE];
    return nodeTest(name, options, async (...context) => {
        try {
            await fn(...context);
        } catch (error) {
            if (error instanceof Error) error.message = `${ENGINE}: ${error.message}`;
            throw error;
        }
    });
}

// A server in front of `upstream` (the site's server), for what a browser's own request
// interception would do in one engine only: `hold(name)` keeps the requests for files named
// `name` (as the page's source names it, without the build's hash) until the returned function is called with 'pass' or 'fail'; `fail(name, { times, status
// })` fails the first `times` of them (all until the returned function is called, by default) as
// a lost connection, or with the HTTP status `status`; `served` lists every answered request as
// [path, bytes sent]. Resolves to { url, hold, fail, served, stop }.
export function gate(upstream) {
    const rules = [];
    const served = [];
    const named = (path, name) => unhashed(new URL(path, 'http://gate/').pathname).endsWith(`/${name}`);
    const server = createServer((incoming, outgoing) => {
        const rule = rules.find(({ name }) => named(incoming.url, name));
        const forward = () => {
            const target = new URL(incoming.url, upstream);
            const ahead = httpRequest(target, { method: incoming.method, headers: incoming.headers }, (answer) => {
                outgoing.writeHead(answer.statusCode, answer.headers);
                let bytes = 0;
                answer.on('data', (chunk) => { bytes += chunk.length; });
                answer.on('end', () => served.push([unhashed(incoming.url), bytes]));
                answer.pipe(outgoing);
            });
            ahead.on('error', () => outgoing.destroy());
            incoming.pipe(ahead);
        };
        if (!rule) forward();
        else if (rule.times !== undefined) {
            if (rule.times-- <= 0) forward();
            else if (rule.status) outgoing.writeHead(rule.status, { 'content-length': 0 }).end();
            else outgoing.destroy();
        } else rule.released.then((how) => (how === 'fail' ? outgoing.destroy() : forward()));
    });
    const hold = (name) => {
        let release;
        rules.push({ name, released: new Promise((resolve) => { release = resolve; }) });
        return release;
    };
    const fail = (name, { times = Infinity, status } = {}) => {
        const rule = { name, times, status };
        rules.push(rule);
        return () => { rule.times = 0; };
    };
    const stop = () => new Promise((done) => { server.closeAllConnections(); server.close(done); });
    return within(new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
        resolve({ url: `http://127.0.0.1:${server.address().port}/`, hold, fail, served, stop }))), 'the gate to listen');
}

// A fresh context of the engine (no storage, cache or offline copy shared with other pages):
// resolves to { context, page } with the page at `viewport`. In Chromium the page may read and
// write the clipboard without asking.
export async function freshPage(viewport = { width: 800, height: 600 }, url = server.url) {
    const context = await engine.browser.createBrowserContext();
    if (ENGINE === 'chromium') {
        await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
    const page = await context.newPage();
    page.setDefaultTimeout(DEADLINE);
    await page.setViewport(viewport);
    return { context, page };
}

// A picture of the element `selector` shows, as PNG bytes.
export async function screenshotOf(page, selector) {
    if (page.screenshotOf) return page.screenshotOf(selector);
    return (await page.$(selector)).screenshot();
}

// What the clipboard holds, read as a person would: pasted (Ctrl+V) into a scratch text box, which
// is then removed and the focus given back.
export async function clipboardText(page) {
    await page.evaluate(() => {
        window.scratchFocus = document.activeElement;
        const box = document.createElement('textarea');
        box.id = 'ClipboardScratch';
        document.body.append(box);
        box.focus();
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
    return page.evaluate(() => {
        const box = document.getElementById('ClipboardScratch');
        const text = box.value;
        box.remove();
        window.scratchFocus?.focus();
        return text;
    });
}
