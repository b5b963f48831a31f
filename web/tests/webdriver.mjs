// SPDX-License-Identifier: MIT
// WebKitGTK's MiniBrowser driven by WebKitWebDriver over W3C WebDriver (plain HTTP through Node's
// fetch), behind the part of puppeteer's Browser and Page API that the page tests use, so that one
// test drives Chromium, Firefox and WebKit alike. Input goes through WebDriver Actions, which
// WebKit turns into real mouse and key events of the web view.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// Where Debian's libwebkit2gtk-4.1-0 puts MiniBrowser (in its multiarch folder).
export function miniBrowser() {
    const found = readdirSync('/usr/lib').map((arch) => join('/usr/lib', arch, 'webkit2gtk-4.1', 'MiniBrowser'))
        .find((path) => existsSync(path));
    if (!found) throw new Error('no MiniBrowser: install libwebkit2gtk-4.1-0 (scripts/deps.sh test)');
    return found;
}

// Puppeteer's key names as WebDriver's key values.
const KEYS = {
    Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017', Escape: '\uE00C', Space: ' ',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Home: '\uE011',
    End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
    Meta: '\uE03D', F2: '\uE032',
};
function keyValue(name) {
    if (KEYS[name]) return KEYS[name];
    const letter = /^Key([A-Z])$/.exec(name) ?? /^Digit([0-9])$/.exec(name);
    if (letter) return letter[1].toLowerCase();
    if ([...name].length === 1) return name;
    throw new Error(`no WebDriver key for ${name}`);
}

function freePort() {
    return new Promise((resolve, reject) => {
        const probe = createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        }).on('error', reject);
    });
}

// Calls `fn` until it returns something truthy; rejects after `timeout` ms with the last error.
async function poll(fn, timeout, what) {
    const deadline = Date.now() + timeout;
    let last;
    for (;;) {
        try {
            const value = await fn();
            if (value) return value;
        } catch (error) {
            last = error;
        }
        if (Date.now() > deadline) {
            throw new Error(`timed out after ${timeout} ms waiting for ${what}${last ? `: ${last.message}` : ''}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// One WebKitWebDriver with one session (one MiniBrowser, whose website data lives as long as the
// session): a browser context of its own. `env` is given to the driver and the browser it starts,
// `args` to MiniBrowser.
export async function startSession({ timeout, env = {}, args = [] }) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`],
        { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, ...env } });
    let output = '';
    driver.stderr.on('data', (chunk) => { output += chunk; });
    const ended = new Promise((resolve) => driver.once('exit', resolve));
    const base = `http://127.0.0.1:${port}`;
    const request = async (method, path, body) => {
        const response = await fetch(base + path, {
            method, headers: { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
        return value;
    };
    try {
        await poll(() => {
            if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${output}`);
            return request('GET', '/status').then((status) => status.ready);
        }, timeout, 'WebKitWebDriver to listen');
        const { sessionId, capabilities } = await request('POST', '/session', { capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation', ...args] },
        } } });
        const session = new Session(request, sessionId, timeout);
        session.version = capabilities.browserVersion;
        await session.command('POST', '/timeouts', { script: timeout, pageLoad: timeout });
        session.home = await session.command('GET', '/window');
        session.current = session.home;
        let stopped;
        session.stop = () => (stopped ??= (async () => {
            await request('DELETE', `/session/${sessionId}`).catch(() => undefined);
            driver.kill();
            await ended;
        })());
        return session;
    } catch (error) {
        driver.kill();
        throw error;
    }
}

class Session {
    constructor(request, id, timeout) {
        this.request = request;
        this.id = id;
        this.timeout = timeout;
    }

    command(method, path, body) {
        return this.request(method, `/session/${this.id}${path}`, body);
    }
}

// A browser as puppeteer's tests see one. Each page of the browser is the first window of a
// session of its own (a context of its own): a window the driver opens later is not given the
// focus by the window manager, and an unfocused WebKit page neither matches :focus-visible nor
// says it has the focus. A context's further pages are such windows.
export async function launchWebKit(options) {
    const sessions = new Set();
    const start = async () => {
        const session = await startSession(options);
        sessions.add(session);
        const stop = session.stop;
        session.stop = () => { sessions.delete(session); return stop(); };
        return session;
    };
    const createBrowserContext = async () => {
        const session = await start();
        let first = true;
        return {
            newPage: async () => {
                if (!first) return newWindow(session);
                first = false;
                return new WebDriverPage(session, session.home, () => session.stop());
            },
            close: () => session.stop(),
        };
    };
    return {
        newPage: async () => (await createBrowserContext()).newPage(),
        createBrowserContext,
        version: async () => {
            const session = await start();
            await session.stop();
            return `WebKitGTK ${session.version}`;
        },
        close: () => Promise.all([...sessions].map((session) => session.stop())),
    };
}

async function newWindow(session) {
    const { handle } = await session.command('POST', '/window/new', { type: 'window' });
    const page = new WebDriverPage(session, handle, async () => {
        await session.command('DELETE', '/window');
        session.current = null;
    });
    await page.use();
    return page;
}

// The subset of puppeteer's Page used by the tests. Functions passed to evaluate run in the page
// as their source text, as puppeteer's do.
export class WebDriverPage {
    #session;
    #handle;
    #close;
    #timeout;
    #pointer = { x: 0, y: 0 };

    // `close` closes the page's window (or its session, for the first window).
    constructor(session, handle, close) {
        this.#session = session;
        this.#handle = handle;
        this.#close = close;
        this.#timeout = session.timeout;
        this.keyboard = {
            down: (key) => this.#keys([{ type: 'keyDown', value: keyValue(key) }]),
            up: (key) => this.#keys([{ type: 'keyUp', value: keyValue(key) }]),
            press: (key) => this.#keys([{ type: 'keyDown', value: keyValue(key) }, { type: 'keyUp', value: keyValue(key) }]),
            type: (text) => this.#keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
        };
        this.mouse = {
            move: (x, y) => this.#pointer_([this.#move(x, y)]),
            down: () => this.#pointer_([{ type: 'pointerDown', button: 0 }]),
            up: () => this.#pointer_([{ type: 'pointerUp', button: 0 }]),
            click: (x, y, { count = 1 } = {}) => this.#pointer_([this.#move(x, y),
                ...Array.from({ length: count }, () => [{ type: 'pointerDown', button: 0 },
                    { type: 'pointerUp', button: 0 }]).flat()]),
        };
    }

    // Makes this page's window the one the session's commands go to.
    async use() {
        if (this.#session.current === this.#handle) return;
        await this.#session.command('POST', '/window', { handle: this.#handle });
        this.#session.current = this.#handle;
    }

    async #command(method, path, body) {
        await this.use();
        return this.#session.command(method, path, body);
    }

    #move(x, y) {
        this.#pointer = { x: Math.round(x), y: Math.round(y) };
        return { type: 'pointerMove', origin: 'viewport', ...this.#pointer, duration: 0 };
    }

    #keys(actions) {
        return this.#command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }

    #pointer_(actions) {
        return this.#command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
            parameters: { pointerType: 'mouse' }, actions }] });
    }

    setDefaultTimeout(timeout) { this.#timeout = timeout; }

    async goto(url) { await this.#command('POST', '/url', { url }); }
    async reload() { await this.#command('POST', '/refresh', {}); }
    async goBack() { await this.#command('POST', '/back', {}); }
    async bringToFront() { await this.use(); }
    async url() { return this.#command('GET', '/url'); }

    async close() {
        await this.use();
        await this.#close();
    }

    // Runs `fn` with `args` in the page; resolves to its result, a promise's value included. A
    // string is run as a script (its value is not returned).
    async evaluate(fn, ...args) {
        if (typeof fn !== 'function') {
            await this.#command('POST', '/execute/sync', { script: fn, args: [] });
            return undefined;
        }
        return this.#run(fn.toString(), args);
    }

    // Runs the function whose source is `source`.
    async #run(source, args) {
        const script = `const done = arguments[arguments.length - 1];
            const args = Array.prototype.slice.call(arguments, 0, -1);
            Promise.resolve().then(() => (${source}).apply(null, args)).then(
                (value) => done({ value: value === undefined ? null : value }),
                (error) => done({ error: String(error && error.stack ? error.message + '\\n' + error.stack : error) }));`;
        const result = await this.#command('POST', '/execute/async', { script, args });
        if (result && 'error' in result) throw new Error(`in the page: ${result.error}`);
        return result?.value ?? undefined;
    }

    $eval(selector, fn, ...args) {
        return this.#run(`(selector, ...args) => {
            const element = document.querySelector(selector);
            if (!element) throw new Error('no element matches ' + selector);
            return (${fn})(element, ...args);
        }`, [selector, ...args]);
    }

    $$eval(selector, fn, ...args) {
        return this.#run(`(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`,
            [selector, ...args]);
    }

    async waitForFunction(fn, options = {}, ...args) {
        const timeout = options.timeout ?? this.#timeout;
        return poll(() => this.evaluate(fn, ...args), timeout, `${fn}`);
    }

    waitForSelector(selector) {
        return poll(() => this.evaluate((s) => document.querySelector(s) !== null, selector), this.#timeout,
            `an element matching ${selector}`);
    }

    async focus(selector) {
        await this.$eval(selector, (element) => element.focus());
    }

    // A click in the middle of the element, scrolled into sight first, as puppeteer's.
    async click(selector, { count = 1 } = {}) {
        const { x, y } = await this.$eval(selector, (element) => {
            const inside = (r) => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
            if (!inside(element.getBoundingClientRect())) element.scrollIntoView({ block: 'center', inline: 'center' });
            const r = element.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await this.mouse.click(x, y, { count });
    }

    // A picture of the element, as PNG bytes.
    async screenshotOf(selector) {
        const element = await this.#command('POST', '/element', { using: 'css selector', value: selector });
        return Buffer.from(await this.#command('GET', `/element/${element[ELEMENT]}/screenshot`), 'base64');
    }

    // The window is sized until the page's own viewport is `width` × `height` (the window has a
    // toolbar); WebKitGTK's driver emulates no pixel density and no touch, so those are refused.
    async setViewport({ width, height, deviceScaleFactor = 1, isMobile = false, hasTouch = false }) {
        if (deviceScaleFactor !== 1 || isMobile || hasTouch) {
            throw new Error('WebKitGTK through WebDriver has no pixel density, mobile or touch emulation');
        }
        const inner = () => this.evaluate(() => [innerWidth, innerHeight]);
        for (let tries = 0; tries < 4; ++tries) {
            const [w, h] = await inner();
            if (w === width && h === height) return;
            const rect = await this.#command('GET', '/window/rect');
            await this.#command('POST', '/window/rect', { width: rect.width + width - w, height: rect.height + height - h });
            // The web view takes its new size once the window manager has answered.
            await poll(async () => {
                const [nw, nh] = await inner();
                return nw !== w || nh !== h || (nw === width && nh === height);
            }, 5000, 'the window to take its new size').catch(() => undefined);
        }
        const [w, h] = await inner();
        if (w !== width || h !== height) throw new Error(`WebKitGTK's window gives a ${w} × ${h} viewport, not ${width} × ${height}`);
    }
}
