// SPDX-License-Identifier: MIT
// What the browser tests and the measurement share: the site served on a free port of
// 127.0.0.1 by the same server start-web.sh uses, and Debian's Chromium driven headless. Every
// test of a file that starts through startForTests fails on any breach of the page's content
// security policy that a browser reports to any server served here.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before } from 'node:test';
import puppeteer from 'puppeteer-core';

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
        if (server.exitCode !== null || server.signalCode !== null) done();
        else { server.once('exit', done); server.kill(); }
    });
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

// `extra`: more Chromium switches, for a browser that lacks something; `protocolTimeout`: how
// long a call may take (0: as long as it takes, for a measurement).
export async function launch(extra = [], { protocolTimeout = DEADLINE } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'ht-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.HT_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        timeout: DEADLINE,
        protocolTimeout,
        // The page as a player sees it, the answer line's scroll bar included.
        ignoreDefaultArgs: ['--hide-scrollbars'],
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`, ...extra],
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

// The site's server and Chromium of a test file, set by startForTests (live bindings: a file's
// tests read them once its `before` has run).
export let server;
export let chromium;

// Serves `site` and starts Chromium before the calling file's tests, and stops both after them;
// each test fails on a policy violation reported while it ran (or, reported late, the next one).
export function startForTests(site) {
    before(async () => {
        server = await serve(site);
        chromium = await launch();
    });
    afterEach(() => {
        const reported = takeReports();
        if (reported.length) throw new Error(`content security policy violations:\n${reported.join('\n')}`);
    });
    after(async () => {
        const reported = takeReports();
        await chromium?.close();
        await server?.stop();
        if (reported.length) throw new Error(`content security policy violations:\n${reported.join('\n')}`);
    });
}
