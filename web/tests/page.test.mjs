// SPDX-License-Identifier: MIT
// The browser version played in headless Chromium with real mouse, keyboard and touch input.
// HT_SITE names the built site and HT_TEXTS the texts the build wrote for it (web/tests/run.sh):
// the expected texts and coin names are taken from there by name, so the page cannot drift from
// the desktop's texts library.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, serve } from './browser.mjs';

const site = process.env.HT_SITE;
assert.ok(site, 'HT_SITE must name the built site');
assert.ok(process.env.HT_TEXTS, 'HT_TEXTS must name the texts the build wrote (texts.json)');
const { languages: { en: englishTexts, tr: turkishTexts } } = JSON.parse(readFileSync(process.env.HT_TEXTS, 'utf8'));

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const INITIAL = 'HHTH/THTH/TTTT/HHHH';
const SOLUTION = [2, 4, 7, 10, 11, 12, 13];
// The five texts a flag writes, in the order texts() reads them from the page.
const shown = (language) => [language.answerLabel, language.reset, language.instructions, language.caption,
    language.credit];

let server;
let chromium;
before(async () => {
    server = await serve(site);
    chromium = await launch();
});
after(async () => {
    await chromium?.close();
    server?.stop();
});

const open = (viewport) => openPage(chromium.browser, server.url, viewport);

// A point of the window in page coordinates, whatever the window's zoom.
async function at(page, x, y) {
    return page.$eval('#Form1', (form, x, y) => {
        const box = form.getBoundingClientRect();
        const scale = box.width / form.offsetWidth;
        return { x: box.left + x * scale, y: box.top + y * scale };
    }, x, y);
}

function cellCentre(cell) {
    const row = Math.floor((cell - 1) / 4);
    const column = (cell - 1) % 4;
    return [8 + 104 * column + 52, 41 + 104 * row + 52];
}

async function clickCell(page, cell) {
    const point = await at(page, ...cellCentre(cell));
    await page.mouse.click(point.x, point.y);
}

async function clickControl(page, id) {
    await page.click(`#${id}`);
}

const answer = (page) => page.$eval('#Memo1', (memo) => memo.value);

// Rows of H and T, read from whichever of each cell's buttons is shown.
function faces(page) {
    return page.evaluate(() => {
        const rows = [];
        for (let row = 0; row < 4; ++row) {
            let faces = '';
            for (let column = 1; column <= 4; ++column) {
                const cell = 4 * row + column;
                const front = document.getElementById(`BitBtn${cell}`);
                const back = document.getElementById(`BitBtn${cell + 16}`);
                if (front.hidden === back.hidden) return `cell ${cell}: both buttons alike`;
                const shown = front.hidden ? back : front;
                faces += shown.querySelector('img').getAttribute('src').startsWith('tails') ? 'T' : 'H';
            }
            rows.push(faces);
        }
        return rows.join('/');
    });
}

// What a pointer at the cell's centre would hit: a coin button's id, or the solved panel.
function hitAt(page, point) {
    return page.evaluate(({ x, y }) => {
        const hit = document.elementFromPoint(x, y);
        return hit.closest('button, #Panel1')?.id ?? hit.id;
    }, point);
}

async function texts(page) {
    return page.evaluate(() => [
        document.getElementById('Label3').textContent,
        document.getElementById('BitBtn33').textContent,
        document.getElementById('BitBtn34').textContent,
        document.title,
        document.getElementById('StatusBar1').textContent,
    ]);
}

async function seriousViolations(page) {
    if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
    const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
    return result.violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('start', () => {
    test('shows the initial faces, an empty focused answer line and the English texts', async () => {
        const page = await open();
        assert.equal(await faces(page), INITIAL);
        for (let cell = 1; cell <= 16; ++cell)
            assert.equal(await hitAt(page, await at(page, ...cellCentre(cell))), `BitBtn${cell}`);
        assert.equal(await answer(page), '');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Memo1');
        assert.deepEqual(await texts(page), shown(englishTexts));
        assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), true);
        await page.close();
    });
});

describe('coin clicks', () => {
    const cases = [
        { clicks: [5], line: '1:5' },
        { clicks: [5, 12], line: '2:5,12' },
        { clicks: [1], line: '1:1', faces: 'TTHT/HHTH/HTTT/THHH' },
        // The second click lands on the cell's back button and records the same cell.
        { clicks: [3, 3], line: '2:3,3', faces: INITIAL },
        { clicks: [16, 1, 16, 1], line: '4:16,1,16,1', faces: INITIAL },
        { clicks: [6, 11], line: '2:6,11', faces: 'HTHH/HTTT/HTHH/HTTH' },
    ];
    for (const { clicks, line, faces: expected } of cases) {
        test(`clicks ${clicks.join(',')} give ${line}`, async () => {
            const page = await open();
            for (const cell of clicks) await clickCell(page, cell);
            assert.equal(await answer(page), line);
            if (expected) assert.equal(await faces(page), expected);
            assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), true);
            await page.close();
        });
    }

    test('the solving clicks turn the line green, lay the picture over the coins, end the game',
        async () => {
            const page = await open();
            for (const cell of SOLUTION) await clickCell(page, cell);
            const line = `7:${SOLUTION.join(',')}`;
            assert.equal(await answer(page), line);
            assert.equal(await faces(page), 'TTTT/TTTT/TTTT/TTTT');
            assert.equal(await page.$eval('#Memo1', (m) => getComputedStyle(m).color), 'rgb(0, 128, 0)');
            for (let cell = 1; cell <= 16; ++cell)
                assert.equal(await hitAt(page, await at(page, ...cellCentre(cell))), 'Panel1');
            // Neither the mouse nor a coin reached with the keyboard adds to a solved answer.
            await clickCell(page, 1);
            await page.focus('#BitBtn3');
            await page.keyboard.press('Space');
            await page.keyboard.press('Enter');
            assert.equal(await answer(page), line);
            assert.equal(await faces(page), 'TTTT/TTTT/TTTT/TTTT');
            await page.close();
        });

    test('Reset restores the coins, the record and the colour', async () => {
        const page = await open();
        await clickControl(page, 'BitBtn33');
        assert.equal(await answer(page), '', 'Reset at start changes nothing');
        await clickCell(page, 5);
        await clickCell(page, 12);
        await clickControl(page, 'BitBtn33');
        assert.equal(await answer(page), '0:');
        assert.equal(await faces(page), INITIAL);
        const ordinary = await page.$eval('#Memo1', (m) => getComputedStyle(m).color);
        for (const cell of SOLUTION) await clickCell(page, cell);
        await clickControl(page, 'BitBtn33');
        assert.equal(await answer(page), '0:');
        assert.equal(await faces(page), INITIAL);
        assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), true);
        assert.equal(await page.$eval('#Memo1', (m) => getComputedStyle(m).color), ordinary);
        await clickCell(page, 9);
        assert.equal(await answer(page), '1:9');
        await page.close();
    });

    test('what the player types into the answer line stays until the next click rewrites it',
        async () => {
            const page = await open();
            await clickCell(page, 5);
            await clickCell(page, 12);
            await page.click('#Memo1');
            await page.keyboard.press('End');
            await page.keyboard.type('şx');
            assert.equal(await answer(page), '2:5,12şx');
            await clickCell(page, 3);
            assert.equal(await answer(page), '3:5,12,3');
            await page.click('#Memo1');
            await page.keyboard.press('Home');
            await page.keyboard.type('ü');
            await clickControl(page, 'BitBtn33');
            assert.equal(await answer(page), '0:');
            await clickCell(page, 9);
            assert.equal(await answer(page), '1:9');
            await page.close();
        });

    test('a script\'s click on a hidden coin button changes nothing', async () => {
        const page = await open();
        await page.$eval('#BitBtn21', (button) => button.click());
        assert.equal(await answer(page), '');
        assert.equal(await faces(page), INITIAL);
        await page.close();
    });

    test('2,000 clicks give the exact answer line', async () => {
        const page = await open();
        // Cells outside the one solving set never solve the board, whatever their order.
        const cells = [1, 3, 5, 6, 8, 9, 14, 15, 16];
        let seed = 12345;
        const clicks = [];
        for (let i = 0; i < 2000; ++i) {
            seed = (seed * 1103515245 + 12345) % 2147483648;
            clicks.push(cells[seed % cells.length]);
        }
        for (const cell of clicks) await clickCell(page, cell);
        assert.equal(await answer(page), `2000:${clicks.join(',')}`);
        await page.close();
    });
});

describe('keyboard', () => {
    test('Tab reaches the coins in cell order and Space and Enter press them', async () => {
        const page = await open();
        // A click on the window's face, below the grid, moves the start of the Tab order there.
        const face = await at(page, 4, 460);
        await page.mouse.click(face.x, face.y);
        const order = [];
        for (let i = 0; i < 19; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        const coins = Array.from({ length: 16 }, (_, i) => `BitBtn${i + 1}`);
        assert.deepEqual(order, [...coins, 'BitBtn33', 'Memo1', 'BitBtn34']);
        await page.mouse.click(face.x, face.y);
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'BitBtn1');
        await page.keyboard.press('Space');
        assert.equal(await answer(page), '1:1');
        // The pressed button is now hidden: no control keeps the focus.
        assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
        // Tab goes on from there to the next coin still shown, in cell order.
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'BitBtn6');
        await page.keyboard.press('Enter');
        assert.equal(await answer(page), '2:1,6');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'BitBtn5');
        await page.keyboard.press('Space');
        assert.equal(await answer(page), '3:1,6,5');
        assert.equal(await faces(page), 'HHHT/HHTH/THTT/HTHH');
        await page.close();
    });
});

describe('languages', () => {
    test('the flags switch the five texts and nothing else', async () => {
        const page = await open();
        await clickCell(page, 5);
        const board = await faces(page);
        const flag = async (id) => {
            const point = await at(page, id === 'Image1' ? 386 : 413, 7);
            await page.mouse.click(point.x, point.y);
        };
        await flag('Image2');
        assert.deepEqual(await texts(page), shown(turkishTexts));
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'tr');
        // Every coin is named in the language shown, as the desktop names it.
        const coinNames = () => page.evaluate(() => [...document.querySelectorAll('.coin')]
            .map((coin) => coin.getAttribute('aria-label')));
        assert.deepEqual(await coinNames(), turkishTexts.coinNames);
        await flag('Image2');
        assert.deepEqual(await texts(page), shown(turkishTexts));
        // The label keeps its right edge; every caption fits its control.
        const layout = () => page.evaluate(() => {
            const form = document.getElementById('Form1').getBoundingClientRect();
            const label = document.getElementById('Label3').getBoundingClientRect();
            const clipped = [...document.querySelectorAll('button.text, #StatusBar1')]
                .filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight)
                .map((e) => e.id);
            return { right: label.right - form.left, left: label.left - form.left, clipped };
        });
        const turkish = await layout();
        assert.equal(turkish.right, 75);
        assert.deepEqual(turkish.clipped, []);
        await flag('Image1');
        assert.deepEqual(await texts(page), shown(englishTexts));
        assert.deepEqual(await coinNames(), englishTexts.coinNames);
        const english = await layout();
        assert.equal(english.right, 75);
        assert.ok(english.left >= 0 && english.left < turkish.left, JSON.stringify(english));
        assert.deepEqual(english.clipped, []);
        assert.equal(await answer(page), '1:5');
        assert.equal(await faces(page), board);
        await page.close();
    });
});

describe('instructions', () => {
    test('open in the language shown, block the page, keep edits', async () => {
        const page = await open();
        const openState = () => page.evaluate(() => ['Form2', 'Form3'].map(
            (id) => document.getElementById(id).open));
        const memo = (id) => page.$eval(`#${id} textarea`, (t) => t.value);
        // Every line of the text fits, as in the desktop's window, and none wraps.
        const fits = (id) => page.$eval(`#${id} textarea`, (t) => {
            const style = getComputedStyle(t);
            const room = t.clientHeight;
            t.style.height = '0';  // scrollHeight is then the height the text needs
            const needed = t.scrollHeight - parseFloat(style.paddingTop)
                - parseFloat(style.paddingBottom);
            t.style.height = '';
            return needed <= room
                && needed <= t.value.split('\n').length * parseFloat(style.lineHeight);
        });
        await clickCell(page, 5);

        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await openState(), [false, true]);
        assert.equal(await memo('Form3'), englishTexts.instructionsText);
        const lines = (await memo('Form3')).split('\n');
        assert.equal(lines.length, 15);
        assert.ok(await fits('Form3'), 'the English text fits without wrapping');
        assert.ok(lines[0].endsWith(' '), 'a line keeps its trailing space');
        // The page under the dialog takes no clicks: coins, Reset, flags.
        await clickCell(page, 6);
        for (const [x, y] of [[400, 25], [413, 7]]) {
            const point = await at(page, x, y);
            await page.mouse.click(point.x, point.y);
        }
        assert.equal(await answer(page), '1:5');
        assert.equal((await texts(page))[0], englishTexts.answerLabel);
        // Typing goes to the dialog's text; Escape closes it, and the edit is there next time.
        await page.click('#Form3 textarea');
        await page.keyboard.press('End');
        await page.keyboard.type('!');
        await page.keyboard.press('Escape');
        assert.deepEqual(await openState(), [false, false]);
        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await openState(), [false, true]);
        assert.notEqual(await memo('Form3'), englishTexts.instructionsText);
        assert.ok((await memo('Form3')).includes('!'));
        await page.click('#Form3 .close');
        assert.deepEqual(await openState(), [false, false]);

        // In Turkish the same button opens the Turkish window.
        const flag = await at(page, 413, 7);
        await page.mouse.click(flag.x, flag.y);
        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await openState(), [true, false]);
        assert.equal(await memo('Form2'), turkishTexts.instructionsText);
        assert.equal((await memo('Form2')).split('\n').length, 14);
        assert.ok(await fits('Form2'), 'the Turkish text fits without wrapping');
        await page.click('#Form2 .close');
        await clickCell(page, 12);
        assert.equal(await answer(page), '2:5,12');
        await page.close();
    });
});

describe('small screens', () => {
    test('at 360 × 640 the whole window shows and a tap presses a coin', async () => {
        const page = await open({ width: 360, height: 640, isMobile: true, hasTouch: true,
            deviceScaleFactor: 2 });
        const box = await page.$eval('#Form1', (form) => {
            const r = form.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
        });
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= 360 && box.bottom <= 640,
            JSON.stringify(box));
        assert.ok(box.width > 340, `the window uses the width: ${box.width}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
        const point = await at(page, ...cellCentre(7));
        assert.equal(await hitAt(page, point), 'BitBtn7');
        await page.touchscreen.tap(point.x, point.y);
        assert.equal(await answer(page), '1:7');
        assert.equal(await faces(page), 'HHHH/HTHT/TTHT/HHTH');
        // The instructions, text and all, fit as well.
        const instructions = await page.$eval('#BitBtn34', (b) => {
            const r = b.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await page.touchscreen.tap(instructions.x, instructions.y);
        const dialog = await page.$eval('#Form3', (d) => {
            const r = d.querySelector('textarea').getBoundingClientRect();
            return { open: d.open, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        });
        assert.ok(dialog.open && dialog.left >= 0 && dialog.top >= 0 && dialog.right <= 360
            && dialog.bottom <= 640, JSON.stringify(dialog));
        await page.close();
    });
});

describe('accessibility', () => {
    test('axe finds nothing serious in either language or with a dialog open', async () => {
        const page = await open();
        assert.deepEqual(await seriousViolations(page), [], 'English');
        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await seriousViolations(page), [], 'English instructions');
        await page.keyboard.press('Escape');
        const flag = await at(page, 413, 7);
        await page.mouse.click(flag.x, flag.y);
        assert.deepEqual(await seriousViolations(page), [], 'Turkish');
        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await seriousViolations(page), [], 'Turkish instructions');
        await page.keyboard.press('Escape');
        for (const cell of SOLUTION) await clickCell(page, cell);
        assert.deepEqual(await seriousViolations(page), [], 'solved');
        await page.close();
    });
});
