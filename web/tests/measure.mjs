// SPDX-License-Identifier: MIT
// Measures the browser version in headless Chromium (not a test: the numbers depend on the
// machine): bytes of a first visit, first contentful paint, and one coin click's cost after
// 0 and 10,000 clicks, in a game that never ends (the cells that never solve the board, from the
// facts the desktop build writes).
// usage: HT_FACTS=build-test/tests/facts.json node measure.mjs SITE_DIR [RUNS]
import { launch, openPage, serve, visitBytes } from './browser.mjs';
import { readFacts } from './facts.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] ?? 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(site);
const chromium = await launch();
try {
    // A first visit: a fresh profile each time (nothing cached, no offline copy), every response
    // counted as it came over the wire, the offline copy's own fetches included.
    const paints = [];
    let bytes;
    for (let run = 0; run < runs; ++run) {
        const context = await chromium.browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 800, height: 600 });
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready]');
        paints.push(await page.evaluate(() =>
            performance.getEntriesByName('first-contentful-paint')[0].startTime));
        if (run === 0) bytes = await visitBytes(context, page, server.url);
        await context.close();
    }
    console.log('First visit, bytes transferred:');
    for (const [name, size] of bytes) console.log(`  ${String(size).padStart(7)}  ${name}`);
    console.log(`  ${String(bytes.reduce((sum, [, size]) => sum + size, 0)).padStart(7)}  in all`);
    console.log(`First contentful paint: median ${median(paints).toFixed(0)} ms of ${runs}`);

    // One click: the click event, the game's sequence, and the style and layout it causes.
    const page = await openPage(chromium.browser, server.url);
    const cells = readFacts().neverSolving;
    const timeClicks = (history, samples) => page.evaluate((history, samples, cells) => {
        const memo = document.getElementById('Memo1');
        const press = (i) => {
            const cell = cells[i % cells.length];
            document.querySelector(`.coin[data-cell="${cell}"]`).click();
        };
        for (let i = 0; i < history; ++i) press(i);
        const times = [];
        for (let i = 0; i < samples; ++i) {
            const start = performance.now();
            press(history + i);
            void memo.scrollHeight;  // the layout the next frame would do
            times.push(performance.now() - start);
        }
        document.getElementById('BitBtn33').click();
        times.sort((a, b) => a - b);
        return times[Math.floor(times.length / 2)];
    }, history, samples, cells);
    await timeClicks(0, 200);  // warm up
    for (const history of (process.env.HT_HISTORIES ?? "0,1000,10000").split(",").map(Number)) {
        const ms = await timeClicks(history, 301);
        console.log(`One click after ${history} clicks: median ${(ms * 1000).toFixed(0)} µs`);
    }
} finally {
    await chromium.close();
    server.stop();
}
