// SPDX-License-Identifier: MIT
// Measures how long a reload takes to bring a long saved game back (not a test: the numbers depend
// on the machine): from the reload's start to the page ready to play (body[data-ready]), with the
// saved game of 1,000, 10,000, 30,000 and 300,000 clicks, at a 360 × 640 phone's size, with the CPU
// at full speed and slowed fourfold (Chromium's CPU throttling, as Lighthouse's phone). The saved
// game is made as the page saves one, its board played by the board model from facts.json.
// usage: HT_FACTS=FACTS_JSON HT_TEXTS=TEXTS_JSON node restore_cost.mjs SITE_DIR [RUNS]
//   (HT_CLICKS=1000,10000,30000,300000 and HT_RATES=1,4 by default; RUNS reloads each, 5 by
//   default, medians printed; HT_LONGEST_RUNS caps the runs of the 300,000-click game)
import { readFileSync } from 'node:fs';
import os from 'node:os';
import { launch, serve } from './browser.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const clickCounts = (process.env.HT_CLICKS ?? '1000,10000,30000,300000').split(',').map(Number);
const rates = (process.env.HT_RATES ?? '1,4').split(',').map(Number);
const longestRuns = Number(process.env.HT_LONGEST_RUNS ?? runs);
const { start, side } = JSON.parse(readFileSync(process.env.HT_FACTS, 'utf8'));
const { buttons } = JSON.parse(readFileSync(process.env.HT_TEXTS, 'utf8'));

// A game of `clicks` clicks that never solves the board, as the page saves it.
function savedGame(clicks) {
    const faces = [...start.replace(/\//g, '')];
    const cells = [];
    let seed = 12345;
    const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    const flip = (cell) => {
        const [row, column] = [Math.floor((cell - 1) / side), (cell - 1) % side];
        for (let other = 0; other < faces.length; ++other)
            if (Math.floor(other / side) === row || other % side === column) faces[other] = faces[other] === 'H' ? 'T' : 'H';
    };
    while (cells.length < clicks) {
        const cell = 1 + Math.floor(random() * faces.length);
        flip(cell);
        if (faces.every((face) => face === 'T')) { flip(cell); continue; }
        cells.push(cell);
    }
    const front = (cell) => buttons.find((button) => button.button === cell).face[0].toUpperCase();
    const board = faces.map((face, index) => `BitBtn${face === front(index + 1) ? index + 1 : index + 1 + faces.length}`);
    const sequence = cells.join(',');
    return { language: 'en', count: String(clicks), sequence, board, solved: false, green: false,
        answer: `${clicks}:${sequence}` };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(site);
// No deadline on a call: an old page restoring 300,000 clicks is busy for minutes.
const chromium = await launch('chromium', { protocolTimeout: 0 });
const rows = [];
try {
    for (const clicks of clickCounts) {
        const state = savedGame(clicks);
        const row = { clicks, characters: state.answer.length };
        for (const rate of rates) {
            const context = await chromium.browser.createBrowserContext();
            const page = await context.newPage();
            page.setDefaultTimeout(0);
            await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
            // When the page says it is ready, on the page's own clock.
            await page.evaluateOnNewDocument(() => {
                new MutationObserver((_, observer) => {
                    if (document.body?.hasAttribute('data-ready')) {
                        window.readyAt = performance.now();
                        observer.disconnect();
                    }
                }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
            });
            // The saved game, written from another page of the site in the same tab.
            await page.goto(`${server.url}manifest.webmanifest`);
            await page.evaluate((saved) => sessionStorage.setItem('heads-tails-game', saved), JSON.stringify(state));
            const cdp = await page.createCDPSession();
            await cdp.send('Emulation.setCPUThrottlingRate', { rate });
            await page.goto(server.url, { waitUntil: 'load' });
            await page.waitForFunction(() => window.readyAt !== undefined, { polling: 100 });
            const times = [];
            for (let run = 0; run < (clicks >= 300000 ? longestRuns : runs); ++run) {
                await page.reload({ waitUntil: 'load' });
                await page.waitForFunction(() => window.readyAt !== undefined, { polling: 100 });
                const answer = await page.evaluate(() => document.getElementById('Memo1').value);
                if (answer !== state.answer) throw new Error(`the ${clicks}-click game did not come back`);
                times.push(await page.evaluate(() => window.readyAt));
                console.error(`${clicks} clicks, CPU ${rate}x: ${times.at(-1).toFixed(0)} ms`);
            }
            row[`${rate}x`] = median(times);
            await context.close();
        }
        rows.push(row);
    }
} finally {
    await chromium.close();
    await server.stop();
}
console.log(`load average ${os.loadavg().map((load) => load.toFixed(1)).join(' ')}`);
console.log(`| clicks | answer characters | ${rates.map((rate) => `CPU ${rate}×, ms`).join(' | ')} |`);
for (const row of rows)
    console.log(`| ${row.clicks} | ${row.characters} | ${rates.map((rate) => row[`${rate}x`].toFixed(0)).join(' | ')} |`);
