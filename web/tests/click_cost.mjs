// SPDX-License-Identifier: MIT
// Measures a coin click's cost on the page beside the platform's floor, in one run of one engine
// (not a test: the numbers depend on the machine): the click's script with the style and layout
// it causes, and the same change given to a bare <textarea> of the answer line's size and font on
// the same page (the count rewritten and one cell appended by setRangeText, scrolled to the end,
// its layout read), after each history of clicks, the two timed in turns.
// usage: HT_FACTS=build-test/tests/facts.json node click_cost.mjs SITE_DIR [chromium|firefox|webkit] [SAMPLES]
// (webkit under an X server: ../../scripts/with-x.sh node click_cost.mjs SITE_DIR webkit)
// (HT_HISTORIES=0,100,1000,10000,30000 by default; each sample is the mean of a run of 10 clicks,
// as Firefox's clock counts whole milliseconds and Chromium's tenths; medians of SAMPLES, 21 by
// default)
import os from 'node:os';
import puppeteer from 'puppeteer-core';
import { DEADLINE, launch, openPage, serve } from './browser.mjs';
import { readFacts } from './facts.mjs';

const site = process.argv[2];
const engine = process.argv[3] ?? 'chromium';
const samples = Number(process.argv[4] ?? 21);
const histories = (process.env.HT_HISTORIES ?? '0,100,1000,10000,30000').split(',').map(Number);
const RUN = 10;
const FRAME = 1000 / 60;

async function start() {
    if (engine === 'chromium' || engine === 'webkit') return launch(engine);
    if (engine !== 'firefox') throw new Error(`no engine ${engine}: chromium, firefox or webkit`);
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
        headless: true, timeout: DEADLINE, protocolTimeout: DEADLINE });
    return { browser, close: () => browser.close() };
}

const server = await serve(site);
const { browser, close } = await start();
try {
    const page = await openPage(browser, server.url);
    const version = await browser.version();
    await page.evaluate((cells) => {
        const memo = document.getElementById('Memo1');
        const style = getComputedStyle(memo);
        // The bare text box: the answer line's size and font, nothing of the page's around it.
        const bare = document.createElement('textarea');
        bare.id = 'Bare';
        for (const name of ['width', 'height', 'box-sizing', 'padding', 'border', 'font', 'line-height'])
            bare.style.setProperty(name, style.getPropertyValue(name));
        Object.assign(bare.style, { position: 'absolute', left: '0', top: `${Math.ceil(scrollY + innerHeight)}px`,
            margin: '0', resize: 'none' });
        document.body.append(bare);
        const cellOf = (i) => cells[i % cells.length];
        window.press = (i) => {
            const cell = cellOf(i);
            document.querySelector(`.coin[data-cell="${cell}"]`).click();
        };
        // The same change on the bare box: the next count, and the next cell.
        window.change = (i) => {
            const colon = bare.value.indexOf(':');
            bare.setRangeText(String(Number(bare.value.slice(0, colon)) + 1), 0, colon);
            bare.setRangeText(`,${cellOf(i)}`, bare.value.length, bare.value.length);
            bare.scrollTop = bare.scrollHeight;
        };
        window.timeRun = (which, from, run) => {
            const box = which === 'page' ? memo : bare;
            const act = which === 'page' ? window.press : window.change;
            void box.scrollHeight;
            const t0 = performance.now();
            for (let j = 0; j < run; ++j) {
                act(from + j);
                void box.scrollHeight;  // the style and layout the next frame would do
            }
            return (performance.now() - t0) / run;
        };
    }, readFacts().neverSolving);

    // A new game played to `history` clicks, in pieces well within the browser's deadline for one
    // call, and the bare box given the same answer line.
    const play = async (history) => {
        await page.evaluate(() => document.getElementById('BitBtn33').click());
        for (let done = 0; done < history; done += 1000)
            await page.evaluate((from, to) => { for (let i = from; i < to; ++i) window.press(i); },
                done, Math.min(history, done + 1000));
        await page.evaluate(() => {
            const bare = document.getElementById('Bare');
            bare.value = document.getElementById('Memo1').value;
            bare.scrollTop = bare.scrollHeight;
        });
    };

    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    console.log(`${version}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')},`
        + ` ${samples} samples of ${RUN} clicks each`);
    console.log('| clicks before | answer characters | page click, ms | bare text box, ms | ratio | the rest of the click, ms | within a frame |');
    console.log('| ---: | ---: | ---: | ---: | ---: | ---: | :---: |');
    for (const history of histories) {
        await play(history);
        const times = { page: [], bare: [] };
        for (let sample = 0, at = history; sample < samples; ++sample, at += RUN) {
            // In turns, so that a busy moment of the machine falls on both alike.
            for (const which of sample % 2 ? ['bare', 'page'] : ['page', 'bare'])
                times[which].push(await page.evaluate((which, at, run) => window.timeRun(which, at, run), which, at, RUN));
        }
        const characters = await page.$eval('#Memo1', (memo) => memo.value.length);
        const [clicked, bare] = [median(times.page), median(times.bare)];
        console.log(`| ${history} | ${characters} | ${clicked.toFixed(2)} | ${bare.toFixed(2)} |`
            + ` ${bare > 0 ? (clicked / bare).toFixed(2) : '—'} | ${(clicked - bare).toFixed(2)} | ${clicked <= FRAME ? 'yes' : 'no'} |`);
    }
} finally {
    await close();
    await server.stop();
}
