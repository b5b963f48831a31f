// SPDX-License-Identifier: MIT
// Measures what the page costs a player in hard places (not a test: the numbers depend on the
// machine): how long after the start of a load on slow 3G a tap on a coin is answered, at
// 360 × 640 and scale 3 (`slow3g`); the text size, the smallest target and the board's place on
// phones held sideways (`landscape`); and a paste of 75 KB, 1 MB and 5 MB into the answer line
// and a key typed after it, against a plain text box of the same size on the same page
// (`paste`). usage: node measure-page.mjs SITE_DIR [RUNS] [slow3g|landscape|paste …]
import { PredefinedNetworkConditions } from 'puppeteer-core';
import { launch, openPage, serve } from './browser.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] ?? 3);
const wanted = process.argv.slice(4);
const measures = (name) => wanted.length === 0 || wanted.includes(name);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(site);
const chromium = await launch();
try {
    if (measures('slow3g')) {
        // A first visit (fresh profile, nothing cached); the test taps cell 7 every 50 ms from the
        // first paint until the answer line shows the tap.
        const times = [];
        for (let run = 0; run < runs; ++run) {
            const context = await chromium.browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
            await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 3G']);
            // Not awaited: the taps begin as soon as there is a coin to tap.
            const loaded = page.goto(server.url, { waitUntil: 'load' });
            await page.waitForSelector('.coin[data-cell="7"]');
            for (;;) {
                const answered = await page.evaluate(() => {
                    const memo = document.getElementById('Memo1');
                    if (memo.value) return performance.now();
                    document.querySelector('.coin[data-cell="7"]').click();
                    return memo.value ? performance.now() : 0;
                });
                if (answered) { times.push(answered); break; }
                await new Promise((next) => setTimeout(next, 50));
            }
            await loaded;
            await context.close();
        }
        console.log(`Slow 3G, 360 × 640 at scale 3: a tap answered ${times.map((t) => (t / 1000).toFixed(1)).join(', ')} s after the load began`);
    }

    if (measures('landscape')) {
        for (const size of [{ width: 640, height: 360 }, { width: 915, height: 412 }]) {
            const page = await openPage(chromium.browser, server.url, { ...size, isMobile: true, hasTouch: true });
            const found = await page.evaluate(() => {
                const shown = (e) => e.checkVisibility() && e.getClientRects().length > 0;
                const texts = [...document.querySelectorAll('#Window *')].filter(shown)
                    .filter((e) => [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()))
                    .map((e) => parseFloat(getComputedStyle(e).fontSize));
                const targets = [...document.querySelectorAll('#Window button, #Window [role="textbox"]')].filter(shown)
                    .map((e) => e.getBoundingClientRect()).map((r) => Math.min(r.width, r.height));
                const rows = [...document.querySelectorAll('.coin')].map((e) => e.getBoundingClientRect().bottom);
                return { text: Math.min(...texts), target: Math.min(...targets),
                    board: Math.max(...rows), height: innerHeight };
            });
            console.log(`${size.width} × ${size.height} with touch: smallest text ${found.text} px, smallest target`
                + ` ${found.target.toFixed(0)} px, board bottom ${found.board.toFixed(0)} of ${found.height} px`);
            await page.close();
        }
    }

    if (measures('paste')) {
        const context = await chromium.browser.createBrowserContext();
        await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        for (const kilobytes of [75, 1024, 5 * 1024]) {
            const costs = { Memo1: { paste: [], key: [] }, Plain: { paste: [], key: [] } };
            for (let run = 0; run < runs; ++run) {
                for (const id of ['Memo1', 'Plain']) {
                    const page = await context.newPage();
                    await page.setViewport({ width: 800, height: 600 });
                    await page.goto(server.url);
                    await page.waitForSelector('body[data-ready]');
                    // The plain text box: the answer line's size, the browser's own look.
                    await page.evaluate((kilobytes) => {
                        const memo = document.getElementById('Memo1');
                        const plain = document.createElement('textarea');
                        plain.id = 'Plain';
                        plain.style.cssText = `position:fixed;left:0;bottom:0;box-sizing:border-box;`
                            + `width:${memo.offsetWidth}px;height:${memo.offsetHeight}px`;
                        document.body.append(plain);
                        // An answer line of that size: digits and commas, no spaces.
                        const cells = [];
                        for (let i = 0, length = 0; length < kilobytes * 1024; ++i) {
                            cells.push(String((i * 7) % 16 + 1));
                            length += cells.at(-1).length + 1;
                        }
                        return navigator.clipboard.writeText(`${cells.length}:${cells.join(',')}`.slice(0, kilobytes * 1024));
                    }, kilobytes);
                    await page.focus(`#${id}`);
                    // From the key's event to the end of the frame that shows what it did.
                    const measure = async (press) => {
                        await page.evaluate(() => {
                            window.measured = new Promise((done) => {
                                let start;
                                addEventListener('keydown', (event) => { start = event.timeStamp; }, { once: true, capture: true });
                                addEventListener('input', () => requestAnimationFrame(() => setTimeout(
                                    () => done(performance.now() - start))), { once: true, capture: true });
                            });
                        });
                        await press();
                        return page.evaluate(() => window.measured);
                    };
                    costs[id].paste.push(await measure(async () => {
                        await page.keyboard.down('Control');
                        await page.keyboard.press('v');
                        await page.keyboard.up('Control');
                    }));
                    const length = await page.$eval(`#${id}`, (e) => e.value.length);
                    if (length < kilobytes * 1024) throw new Error(`${id}: pasted ${length} characters`);
                    costs[id].key.push(await measure(() => page.keyboard.press('x')));
                    await page.close();
                }
            }
            const ms = (values) => `${median(values).toFixed(0)} ms`;
            console.log(`Paste of ${kilobytes} KB: answer line ${ms(costs.Memo1.paste)} (a key after it ${ms(costs.Memo1.key)}),`
                + ` plain text box ${ms(costs.Plain.paste)} (${ms(costs.Plain.key)})`);
        }
        await context.close();
    }
} finally {
    await chromium.close();
    await server.stop();
}
