// SPDX-License-Identifier: MIT
// Measures what one coin click costs the page after 0, 10,000 and 30,000 clicks (not a test: the
// numbers depend on the machine): the click's script with the style and layout it causes, and
// what Chromium's layout of a plain text box of the answer line's size costs when a value as long
// is written into it in other ways.
// usage: node answer_line_cost.mjs SITE_DIR [SAMPLES] (HT_HISTORIES=0,10000,30000 by default;
// SAMPLES runs of 10 clicks, 21 by default, so that the clicks after 0 stay a short game)
import os from 'node:os';
import { launch, openPage, serve } from './browser.mjs';

const site = process.argv[2];
const samples = Number(process.argv[3] ?? 21);
const histories = (process.env.HT_HISTORIES ?? '0,10000,30000').split(',').map(Number);

const server = await serve(site);
const chromium = await launch();
try {
    const page = await openPage(chromium.browser, server.url);
    // One click as the player makes it, then the style and layout the next frame would do
    // (forced by reading the answer line's height): medians in ms.
    await page.evaluate(() => {
        // The answer line's text as the player would copy it.
        window.answerText = () => document.getElementById('Memo1').value;
        const cells = [1, 3, 5, 6, 8, 9, 14, 15, 16];  // never solves the board
        window.press = (i) => {
            const cell = cells[i % cells.length];
            const front = document.getElementById(`BitBtn${cell}`);
            (front.hidden ? document.getElementById(`BitBtn${cell + 16}`) : front).click();
        };
    });
    // The history in pieces, each well within the browser's deadline for one call.
    const play = async (history) => {
        await page.evaluate(() => document.getElementById('BitBtn33').click());  // a new game
        for (let done = 0; done < history; done += 1000)
            await page.evaluate((from, to) => { for (let i = from; i < to; ++i) window.press(i); },
                done, Math.min(history, done + 1000));
    };
    // performance.now() is coarsened to 0.1 ms on a page that is not cross-origin isolated, about
    // what a whole click costs: each sample is the mean of a run of clicks.
    const timeClicks = (history, samples, run = 10) => page.evaluate((history, samples, run) => {
        const memo = document.getElementById('Memo1');
        const press = window.press;
        void memo.scrollHeight;
        const script = [], layout = [];
        for (let i = 0; i < samples; ++i) {
            let s = 0, l = 0;
            for (let j = 0; j < run; ++j) {
                const t0 = performance.now();
                press(history + i * run + j);
                const t1 = performance.now();
                void memo.scrollHeight;
                const t2 = performance.now();
                s += t1 - t0;
                l += t2 - t1;
            }
            script.push(s / run);
            layout.push(l / run);
        }
        const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
        const total = script.map((s, i) => s + layout[i]);
        return { chars: answerText().length, total: median(total), script: median(script), layout: median(layout) };
    }, history, samples, run);

    // The same answer line written straight into a plain text box of the answer line's size and
    // style in other ways, to see which part of the value's length Chromium's style and layout
    // pay for.
    const timeWrites = (chars, samples) => page.evaluate((chars, samples) => {
        const line = document.getElementById('Memo1');
        const memo = document.createElement('textarea');
        memo.style.cssText = `position:absolute;left:${line.offsetLeft}px;top:${line.offsetTop}px;`
            + `width:${line.offsetWidth}px;height:${line.offsetHeight}px`;
        memo.className = line.className;
        memo.id = 'PlainAnswerLine';
        line.after(memo);
        const cells = '1,12,7,16,3,'.repeat(Math.ceil(chars / 12)).slice(0, chars);
        const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
        const ways = {
            'value = whole text': (n, text) => { memo.value = `${n}:${text}`; },
            'setRangeText: count and end': (n, text) => {
                const colon = memo.value.indexOf(':');
                memo.setRangeText(String(n), 0, colon);
                memo.setRangeText(text.slice(memo.value.length - String(n).length - 1), memo.value.length, memo.value.length);
            },
            'setRangeText: end only': (n, text) => {
                memo.setRangeText(text.slice(memo.value.length - 2), memo.value.length, memo.value.length);
            },
        };
        const result = {};
        for (const [name, write] of Object.entries(ways)) {
            let text = cells;
            memo.value = `10000:${text}`;
            void memo.scrollHeight;
            const times = [];
            for (let i = 0; i < samples; ++i) {
                text += ',7';
                const t0 = performance.now();
                write(10001 + i, text);
                void memo.scrollHeight;
                times.push(performance.now() - t0);
            }
            result[name] = median(times);
        }
        memo.remove();
        return result;
    }, chars, samples);

    console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}, ${samples} samples of 10 clicks`);
    console.log('| clicks before | answer characters | click: script + style and layout, ms (median) | script | style and layout |');
    console.log('| ---: | ---: | ---: | ---: | ---: |');
    const rows = [];
    for (const history of histories) {
        await play(history);
        const r = await timeClicks(history, samples);
        rows.push(r);
        console.log(`| ${history} | ${r.chars} | ${r.total.toFixed(2)} | ${r.script.toFixed(2)} | ${r.layout.toFixed(2)} |`);
    }
    console.log('\nThe answer line written straight into a plain text box, with the layout it causes (median ms):');
    for (const r of rows) {
        const writes = await timeWrites(r.chars, samples);
        console.log(`  ${r.chars} characters: ` + Object.entries(writes).map(([k, v]) => `${k} ${v.toFixed(2)}`).join('; '));
    }
} finally {
    await chromium.close();
    await server.stop();
}
