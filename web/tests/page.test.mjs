// SPDX-License-Identifier: MIT
// The browser version played in one browser engine (HT_ENGINE: chromium, firefox or webkit; see
// browser.mjs) with real mouse, keyboard and, where the engine emulates it, touch input.
// HT_SITE names the built site and HT_TEXTS the texts the build wrote for it (web/tests/run.sh):
// the expected texts and coin names are taken from there by name, so the page cannot drift from
// the desktop's texts library.
// Catches a page that plays, reads, lays out or loads differently from the desktop game.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe } from 'node:test';
import { PredefinedNetworkConditions } from 'puppeteer-core';
import { clipboardText, DEADLINE, engine, ENGINE, freshPage, gate, launch, openPage, screenshotOf, serve, server,
    startForTests, test, unhashed, visitBytes } from './browser.mjs';
import { cssColour, readFacts } from './facts.mjs';

const site = process.env.HT_SITE;
assert.ok(site, 'HT_SITE must name the built site');
assert.ok(process.env.HT_TEXTS, 'HT_TEXTS must name the texts the build wrote (texts.json)');
const { languages: allTexts, palette } = JSON.parse(readFileSync(process.env.HT_TEXTS, 'utf8'));
const { en: englishTexts, tr: turkishTexts } = allTexts;
// The start position, the solution, the cells that never solve the board, and where the window's
// controls lie and their colours, written by the desktop build (tests/facts.cpp) from their homes.
const { start: INITIAL, solution: SOLUTION, neverSolving: NEVER_SOLVING, centres, colours } = readFacts();

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The five texts a flag writes, in the order texts() reads them from the page (the page's credit
// line, which names no Qt).
const shown = (language) => [language.answerLabel, language.reset, language.instructions, language.caption,
    language.pageCredit];

startForTests(site);

// What an engine can show of a phone. Chromium emulates the device; Firefox its size, density and
// touch (taps come as touch pointer events, from a browser started with a phone's coarse pointer,
// since it sets that for the whole browser); WebKitGTK's driver emulates neither, and its window is
// no narrower than 447 pixels, so there the phone sizes are its smallest window, played by mouse.
const TOUCH = ENGINE !== 'webkit';
const DENSITY = ENGINE !== 'webkit';
const SMALLEST = { width: 447, height: 640 };
// The accessibility tree is read through CDP, which only Chromium speaks (Orca hears the page in
// test_orca_page_speech).
const TREE = ENGINE === 'chromium';

let touchFirefox;
after(() => touchFirefox?.close());
async function open(viewport) {
    if (ENGINE === 'firefox' && viewport?.hasTouch) {
        touchFirefox ??= await launch('firefox', { touch: true });
        return openPage(touchFirefox.browser, server.url, viewport);
    }
    return openPage(engine.browser, server.url, viewport);
}

// A tap where the engine emulates touch, a click where it does not.
const tap = (page, point) => (TOUCH ? page.touchscreen.tap(point.x, point.y) : page.mouse.click(point.x, point.y));

// A point of the window in page coordinates, whatever the window's zoom.
async function at(page, x, y) {
    return page.$eval('#Form1', (form, x, y) => {
        const box = form.getBoundingClientRect();
        const scale = box.width / form.offsetWidth;
        return { x: box.left + x * scale, y: box.top + y * scale };
    }, x, y);
}

// A cell's coin on the page: one button for each cell, carrying its cell's number; its two face
// pictures are the window's two coin buttons of the cell, and each lies where they lie.
const coin = (cell) => `.coin[data-cell="${cell}"]`;
const cellCentre = (cell) => centres[`BitBtn${cell}`];
// A coin's name in a language, by its cell and the face it shows (H or T).
const coinName = (texts, cell, face) => texts.coinName.replace('%1', cell)
    .replace('%2', face === 'H' ? texts.heads : texts.tails);
// Every coin's name in cell order for a board written as faces() writes it.
const coinNames = (texts, board) => [...board.replaceAll('/', '')].map((face, at) => coinName(texts, at + 1, face));

async function clickCell(page, cell) {
    const point = await at(page, ...cellCentre(cell));
    await page.mouse.click(point.x, point.y);
}

async function clickControl(page, id) {
    await page.click(`#${id}`);
}

const answer = (page) => page.$eval('#Memo1', (memo) => memo.value);

// Rows of H and T, read from the face picture each cell's coin shows (one of its two).
function faces(page) {
    return page.evaluate(() => {
        const rows = [];
        for (let row = 0; row < 4; ++row) {
            let faces = '';
            for (let column = 1; column <= 4; ++column) {
                const cell = 4 * row + column;
                const coins = document.querySelectorAll(`.coin[data-cell="${cell}"]`);
                if (coins.length !== 1) return `cell ${cell}: ${coins.length} coins`;
                const shown = coins[0].querySelectorAll('img:not([hidden])');
                if (shown.length !== 1) return `cell ${cell}: ${shown.length} faces shown`;
                faces += shown[0].getAttribute('src').startsWith('tails') ? 'T' : 'H';
            }
            rows.push(faces);
        }
        return rows.join('/');
    });
}

// What a pointer at the cell's centre would hit: a coin, by its cell ("cell 5"), a button's id,
// or the solved panel.
function hitAt(page, point) {
    return page.evaluate(({ x, y }) => {
        const hit = document.elementFromPoint(x, y);
        const control = hit.closest('button, #Panel1');
        if (control?.classList.contains('coin')) return `cell ${control.dataset.cell}`;
        return control?.id ?? hit.id;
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

// Every violation axe finds, whatever its impact, WCAG 2.2's target size included (axe leaves
// that rule off unless asked).
async function violations(page) {
    if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
    const result = await page.evaluate(() => window.axe.run(document,
        { rules: { 'target-size': { enabled: true } }, resultTypes: ['violations'] }));
    return result.violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The focused control: a coin by its cell ("cell 5"), any other by its id.
const focused = (page) => page.evaluate(() => (document.activeElement.classList.contains('coin')
    ? `cell ${document.activeElement.dataset.cell}` : document.activeElement.id));

// The page's whole Tab order, by Tab from a marker before its first control to one after its
// last: past the last, Firefox's Tab goes on to the browser's own controls, and the keys do not
// come back to the page.
async function tabStops(page) {
    await page.evaluate(() => {
        const marker = (id) => Object.assign(document.createElement('button'), { id, textContent: id });
        document.body.prepend(marker('TabStart'));
        document.body.append(marker('TabEnd'));
    });
    await page.focus('#TabStart');
    const stops = [];
    while (stops.length < 100) {
        await page.keyboard.press('Tab');
        const id = await focused(page);
        if (id === 'TabEnd') break;
        stops.push(id);
    }
    await page.evaluate(() => ['TabStart', 'TabEnd'].forEach((id) => document.getElementById(id).remove()));
    assert.ok(stops.length < 100, `Tab never reached the page's end: ${stops.slice(0, 20).join()}`);
    return stops;
}
const focusedCell = (page) => page.evaluate(() => Number(document.activeElement.dataset.cell));

// A mouse click on the middle of the cell's coin, wherever the layout has put it.
async function pressCell(page, cell) {
    const point = await page.$eval(coin(cell), (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(point.x, point.y);
}

// A page of its own context that may read and write the clipboard, loaded and ready.
async function pageWithClipboard() {
    const { context, page } = await freshPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]');
    return { context, page };
}

// Whether the solved picture is shown and drawn, and which file it is.
const solvedPicture = async (page) => {
    const { shown, file } = await page.evaluate(() => {
        const image = document.getElementById('Image3');
        return { shown: !document.getElementById('Panel1').hidden && image.complete
            && image.naturalWidth > 0, file: image.currentSrc.replace(/.*\//, '') };
    });
    return { shown, file: unhashed(file) };
};

describe('start', () => {
    test('shows the initial faces, an empty focused answer line and the English texts', async () => {
        const page = await open();
        assert.equal(await faces(page), INITIAL);
        for (let cell = 1; cell <= 16; ++cell)
            assert.equal(await hitAt(page, await at(page, ...cellCentre(cell))), `cell ${cell}`);
        assert.equal(await answer(page), '');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Memo1');
        assert.deepEqual(await texts(page), shown(englishTexts));
        assert.doesNotMatch(await page.$eval('#Window', (w) => w.textContent), /\bQt\b/,
            'the page is made without Qt');
        assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), true);
        await page.close();
    });
});

describe('coin clicks', () => {
    const cases = [
        { clicks: [5], line: '1:5' },
        { clicks: [5, 12], line: '2:5,12' },
        { clicks: [1], line: '1:1', faces: 'TTHT/HHTH/HTTT/THHH' },
        // The second click turns the same coin back and records the same cell.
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
            const line = `${SOLUTION.length}:${SOLUTION.join(',')}`;
            assert.equal(await answer(page), line);
            assert.equal(await faces(page), 'TTTT/TTTT/TTTT/TTTT');
            assert.equal(await page.$eval('#Memo1', (m) => getComputedStyle(m).color),
                cssColour(colours.Memo1.solvedFontColor));
            for (let cell = 1; cell <= 16; ++cell)
                assert.equal(await hitAt(page, await at(page, ...cellCentre(cell))), 'Panel1');
            // Neither the mouse nor a coin reached with the keyboard adds to a solved answer.
            await clickCell(page, 1);
            await page.focus(coin(3));
            await page.keyboard.press(' ');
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

    test('the answer line takes typing, a new line and deleting as a text box does', async () => {
        const page = await open();
        await page.focus('#Memo1');
        await page.keyboard.type('ab');
        await page.keyboard.press('Enter');
        await page.keyboard.type('c');
        assert.equal(await answer(page), 'ab\nc');
        await page.keyboard.press('Backspace');
        assert.equal(await answer(page), 'ab\n', 'the empty line the player made stays, once');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyA');
        await page.keyboard.up('Control');
        await page.keyboard.press('Backspace');
        assert.equal(await answer(page), '');
        await clickCell(page, 5);
        assert.equal(await answer(page), '1:5');
        await page.close();
    });

    test('a script\'s click on a coin\'s hidden face presses that coin once, as a click anywhere on it', async () => {
        const page = await open();
        await page.$eval(`${coin(5)} img[hidden]`, (face) => face.click());
        assert.equal(await answer(page), '1:5');
        await page.$eval(`${coin(5)} img[hidden]`, (face) => face.click());
        assert.equal(await answer(page), '2:5,5');
        assert.equal(await faces(page), INITIAL);
        await page.close();
    });

    test('2,000 clicks give the exact answer line', async () => {
        const page = await open();
        const cells = NEVER_SOLVING;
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

    test('a long answer line copies whole, is read as one text, and comes back edited after a reload', async () => {
        const { context, page } = await pageWithClipboard();
        const cells = NEVER_SOLVING;
        const clicks = Array.from({ length: 2500 }, (_, i) => cells[(i * 7) % cells.length]);
        // Many clicks: script clicks on the shown buttons, as the rules take them from the mouse.
        await page.evaluate((clicks) => {
            for (const cell of clicks) document.querySelector(`.coin[data-cell="${cell}"]`).click();
        }, clicks);
        let line = `2500:${clicks.join(',')}`;
        // The answer line reads `text`; a failure shows where they part, not two long lines.
        const sameText = async (text) => {
            const read = await answer(page);
            let at = 0;
            while (at < text.length && read[at] === text[at]) ++at;
            assert.ok(read === text, `${read.length} characters, not ${text.length}; from ${at}: `
                + `${JSON.stringify(read.slice(at - 10, at + 10))}, not ${JSON.stringify(text.slice(at - 10, at + 10))}`);
        };
        await sameText(line);
        // A screen reader is given the whole text.
        if (TREE) {
            const nodes = [];
            const walk = (node) => { nodes.push(node); node.children?.forEach(walk); };
            walk(await page.accessibility.snapshot({ interestingOnly: false }));
            const box = nodes.find((node) => node.role === 'textbox' && node.name === englishTexts.answerLabel);
            assert.ok(box.value === line, `the text box's value has ${box.value.length} characters, not ${line.length}`);
        }

        await clickControl(page, 'Copy');
        await page.waitForFunction((text) => document.getElementById('Copy').textContent === text,
            { timeout: DEADLINE }, englishTexts.copied);
        assert.equal(await clipboardText(page), line);

        // The saved game keeps the edited line; the next click rewrites it from the rules.
        await page.focus('#Memo1');
        await page.keyboard.down('Control');
        await page.keyboard.press('Home');
        await page.keyboard.up('Control');
        await page.keyboard.type('9');
        line = `9${line}`;
        await sameText(line);
        await page.reload();
        await page.waitForSelector('body[data-ready]');
        await sameText(line);
        await page.$eval(coin(2), (coin) => coin.click());
        await sameText(`2501:${clicks.join(',')},2`);
        await context.close();
    });
});

describe('keyboard', () => {
    test('Tab reaches the coins in cell order; after a press the focus stays on the cell', async () => {
        const page = await open();
        // A click on the window's face, below the grid, moves the start of the Tab order there.
        const face = await at(page, 4, 460);
        await page.mouse.click(face.x, face.y);
        const order = [];
        for (let i = 0; i < 20; ++i) {
            await page.keyboard.press('Tab');
            order.push(await focused(page));
        }
        const coins = Array.from({ length: 16 }, (_, i) => `cell ${i + 1}`);
        assert.deepEqual(order, [...coins, 'BitBtn33', 'Memo1', 'Copy', 'BitBtn34']);
        await page.mouse.click(face.x, face.y);
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'cell 1');
        await page.keyboard.press(' ');
        assert.equal(await answer(page), '1:1');
        // The coin turned over keeps the focus: Space presses the same cell again.
        assert.equal(await focused(page), 'cell 1');
        await page.keyboard.press(' ');
        assert.equal(await answer(page), '2:1,1');
        assert.equal(await focused(page), 'cell 1');
        await page.keyboard.press('Enter');
        assert.equal(await focused(page), 'cell 1');
        // Tab goes on to the next cell, and Shift+Tab comes back.
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'cell 2');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focused(page), 'cell 1');
        assert.equal(await answer(page), '3:1,1,1');
        await page.close();
    });

    test('Space, Enter and a flag change the coin in place: the very element keeps the focus, with its new face and name',
        async () => {
            const page = await open();
            await page.focus(coin(1));
            // The elements themselves, held in the page as a screen reader holds them: an id or a
            // selector looked up again would also find a twin put in the pressed one's place.
            await page.evaluate(() => {
                window.held = { coin: document.activeElement, coins: [...document.querySelectorAll('.coin')],
                    controls: [...document.querySelectorAll('button, textarea')] };
            });
            const held = () => page.evaluate(() => ({
                focused: document.activeElement === window.held.coin,
                present: window.held.controls.every((control) => control.isConnected)
                    && [...document.querySelectorAll('.coin')].every((coin, at) => coin === window.held.coins[at]),
                face: window.held.coin.querySelector('img:not([hidden])').getAttribute('src').startsWith('tails') ? 'T' : 'H',
                name: window.held.coin.getAttribute('aria-label'),
            }));
            const other = (face) => (face === 'H' ? 'T' : 'H');
            for (const [key, line, face] of [[' ', '1:1', other(INITIAL[0])], ['Enter', '2:1,1', INITIAL[0]]]) {
                await page.keyboard.press(key);
                assert.equal(await answer(page), line);
                assert.deepEqual(await held(), { focused: true, present: true, face, name: coinName(englishTexts, 1, face) },
                    `after ${JSON.stringify(key)} on cell 1`);
            }
            await page.keyboard.press(' ');
            const face = other(INITIAL[0]);
            // The flag switches the language with the focus on it; every control stays, renamed.
            await page.focus('.flag[lang="tr"]');
            await page.evaluate(() => { window.held.coin = document.activeElement; });
            await page.keyboard.press(' ');
            await page.waitForFunction(() => document.documentElement.lang === 'tr', { timeout: DEADLINE });
            const names = await page.evaluate(() => window.held.coins.map((coin) => coin.getAttribute('aria-label')));
            const board = await faces(page);
            assert.deepEqual(names, coinNames(turkishTexts, board));
            assert.equal(board[0], face);
            const after = await held();
            assert.deepEqual([after.focused, after.present], [true, true], 'the flag keeps the focus, every control stays');
            await page.close();
        });

    test('a 7-click solution takes its 7 presses and the arrow moves between its cells', async () => {
        const page = await open();
        await page.focus(coin(1));
        let at = 1;
        const key = (name) => page.keyboard.press(name);
        for (const cell of SOLUTION) {
            const [row, column] = [Math.floor((cell - 1) / 4), (cell - 1) % 4];
            const [fromRow, fromColumn] = [Math.floor((at - 1) / 4), (at - 1) % 4];
            for (let i = fromRow; i < row; ++i) await key('ArrowDown');
            for (let i = fromRow; i > row; --i) await key('ArrowUp');
            for (let i = fromColumn; i < column; ++i) await key('ArrowRight');
            for (let i = fromColumn; i > column; --i) await key('ArrowLeft');
            assert.equal(await focusedCell(page), cell, `the arrows reach cell ${cell}`);
            await key(' ');
            // The winning press sends the focus out from under the solved picture.
            if (cell !== SOLUTION.at(-1)) assert.equal(await focusedCell(page), cell, `the focus stays on cell ${cell}`);
            at = cell;
        }
        assert.equal(await answer(page), `${SOLUTION.length}:${SOLUTION.join(',')}`);
        assert.equal(await faces(page), 'TTTT/TTTT/TTTT/TTTT');
        // The arrows stop at the board's edges, Home and End go to its corners.
        await clickControl(page, 'BitBtn33');
        await page.focus(coin(1));
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('ArrowLeft');
        assert.equal(await focusedCell(page), 1);
        await page.keyboard.press('End');
        assert.equal(await focusedCell(page), 16);
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('ArrowDown');
        assert.equal(await focusedCell(page), 16);
        await page.keyboard.press('Home');
        assert.equal(await focusedCell(page), 1);
        await page.close();
    });

    test('the accessibility tree lists the coins in cell order, one per cell',
        { engines: ['chromium'], why: 'the accessibility tree is read through CDP' }, async () => {
        const page = await open();
        await clickCell(page, 6);
        const snapshot = await page.accessibility.snapshot();
        const names = [];
        const walk = (node) => {
            if (node.role === 'button' && /^Cell \d+: /.test(node.name ?? '')) names.push(node.name);
            for (const child of node.children ?? []) walk(child);
        };
        walk(snapshot);
        assert.deepEqual(names.map((name) => Number(/\d+/.exec(name)[0])),
            Array.from({ length: 16 }, (_, i) => i + 1));
        assert.equal(names[5], 'Cell 6: tails');
        await page.close();
    });
});

describe('languages', () => {
    test('the flags switch the five texts and nothing else', async () => {
        const page = await open();
        await clickCell(page, 5);
        const board = await faces(page);
        const flag = (id) => clickControl(page, id);
        await flag('Image2');
        assert.deepEqual(await texts(page), shown(turkishTexts));
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'tr');
        // Every coin is named by its cell and face in the language shown, as the desktop names it.
        const names = () => page.evaluate(() => [...document.querySelectorAll('.coin')]
            .map((coin) => coin.getAttribute('aria-label')));
        assert.deepEqual(await names(), coinNames(turkishTexts, board));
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
        assert.deepEqual(await names(), coinNames(englishTexts, board));
        const english = await layout();
        assert.equal(english.right, 75);
        assert.ok(english.left >= 0 && english.left < turkish.left, JSON.stringify(english));
        assert.deepEqual(english.clipped, []);
        assert.equal(await answer(page), '1:5');
        assert.equal(await faces(page), board);
        await page.close();
    });
});

describe('every language of the list', () => {
    // Walks the texts library's list, so a language the page wires only in part fails here by
    // its tag: its flag (picture, spoken name, its texts on a press), its page texts and its
    // instructions dialog.
    for (const [code, language] of Object.entries(allTexts)) {
        test(`${code}: its flag, its texts and its instructions dialog`, async () => {
            const page = await open();
            const flag = `.flag[lang="${code}"]`;
            assert.ok(await page.evaluate((flag) => document.querySelector(flag) !== null, flag), `no flag for ${code}`);
            const described = await page.$eval(flag, (button) => ({
                name: button.getAttribute('aria-label'),
                shown: button.checkVisibility(),
                picture: button.querySelector('img').complete && button.querySelector('img').naturalWidth,
            }));
            assert.deepEqual(described, { name: language.name, shown: true, picture: 24 });
            await page.click(flag);
            assert.deepEqual(await texts(page), shown(language));
            assert.equal(await page.evaluate(() => document.documentElement.lang), code);
            assert.equal(await page.$eval('#Copy', (copy) => copy.getAttribute('aria-label')), language.copyName);
            await clickControl(page, 'BitBtn34');
            const dialogs = await page.$$eval('dialog', (all) => all.map((d) => ({
                id: d.id, open: d.open, lang: d.lang, caption: d.querySelector('.titlebar span').textContent,
                close: d.querySelector('.close').getAttribute('aria-label'),
            })));
            assert.deepEqual(dialogs.filter((d) => d.open), [{
                id: language.instructionsWindow, open: true, lang: code, caption: language.instructions,
                close: language.close,
            }]);
            assert.equal(await page.$eval(`#${language.instructionsWindow} textarea`, (t) => t.value),
                language.instructionsText);
            // No flag covers another.
            const boxes = await page.$$eval('.flag', (all) => all.map((f) => f.getBoundingClientRect().toJSON()));
            assert.equal(boxes.length, Object.keys(allTexts).length);
            for (const [i, a] of boxes.entries())
                for (const b of boxes.slice(i + 1))
                    assert.ok(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top);
            await page.close();
        });
    }
});

describe('instructions', () => {
    // Every line of the text fits, as in the desktop's window, and none wraps.
    const fits = (page, id) => page.$eval(`#${id} textarea`, (t) => {
        const style = getComputedStyle(t);
        const room = t.clientHeight;
        // scrollHeight is then the height the text needs at the box's width (no scroll bar
        // narrowing it, which WebKit draws even in a box of no height)
        Object.assign(t.style, { height: '0', overflow: 'hidden' });
        const needed = t.scrollHeight - parseFloat(style.paddingTop)
            - parseFloat(style.paddingBottom);
        Object.assign(t.style, { height: '', overflow: '' });
        return needed <= room
            && needed <= t.value.split('\n').length * parseFloat(style.lineHeight);
    });

    test('each language\'s text fits its instructions window without wrapping',
        { known: { webkit: 'WebKitGTK places hinted letters at whole pixels: the longest Turkish line needs 410 of 408' } }, async () => {
            const page = await open();
            await clickControl(page, 'BitBtn34');
            assert.ok(await fits(page, 'Form3'), 'the English text fits without wrapping');
            await page.keyboard.press('Escape');
            await clickControl(page, 'Image2');
            await clickControl(page, 'BitBtn34');
            assert.ok(await fits(page, 'Form2'), 'the Turkish text fits without wrapping');
            await page.close();
        });

    test('open in the language shown, block the page, keep edits', async () => {
        const page = await open();
        const openState = () => page.evaluate(() => ['Form2', 'Form3'].map(
            (id) => document.getElementById(id).open));
        const memo = (id) => page.$eval(`#${id} textarea`, (t) => t.value);
        await clickCell(page, 5);

        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await openState(), [false, true]);
        assert.equal(await memo('Form3'), englishTexts.instructionsText);
        const lines = (await memo('Form3')).split('\n');
        assert.equal(lines.length, 15);
        assert.ok(lines[0].endsWith(' '), 'a line keeps its trailing space');
        // The page under the dialog takes no clicks: coins, Reset, flags.
        await clickCell(page, 6);
        for (const id of ['BitBtn33', 'Image2']) {
            const point = await page.$eval(`#${id}`, (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
            });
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
        // Each close box is named in its window's language, as the caption is.
        assert.deepEqual(await page.$$eval('dialog .close', (boxes) => boxes.map((b) => b.getAttribute('aria-label'))),
            Object.values(allTexts).map((language) => language.close));
        await page.click('#Form3 .close');
        assert.deepEqual(await openState(), [false, false]);

        // In Turkish the same button opens the Turkish window.
        await clickControl(page, 'Image2');
        await clickControl(page, 'BitBtn34');
        assert.deepEqual(await openState(), [true, false]);
        assert.equal(await memo('Form2'), turkishTexts.instructionsText);
        assert.equal((await memo('Form2')).split('\n').length, 14);
        await page.click('#Form2 .close');
        await clickCell(page, 12);
        assert.equal(await answer(page), '2:5,12');
        await page.close();
    });
});

// Text that is shown and smaller than `least` pixels, and controls smaller than `w` × `h`.
function legibility(page, least, width, height) {
    return page.evaluate((least, width, height) => {
        const shown = (e) => e.checkVisibility() && e.getClientRects().length > 0;
        const small = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            const element = walker.currentNode.parentElement;
            if (!walker.currentNode.textContent.trim() || !shown(element)) continue;
            if (element.closest('#Announce, dialog:not([open]), script')) continue;
            const size = parseFloat(getComputedStyle(element).fontSize);
            if (size < least) small.push(`${element.id || element.tagName}: ${size}px`);
        }
        const tiny = [...document.querySelectorAll('button, textarea, [role="textbox"]')].filter(shown)
            .filter((e) => !e.closest('dialog:not([open])'))
            .map((e) => [e, e.getBoundingClientRect()])
            .filter(([, r]) => r.width < width - 0.01 || r.height < height - 0.01)
            .map(([e, r]) => `${e.id || e.className}: ${r.width.toFixed(1)}×${r.height.toFixed(1)}`);
        return { small, tiny, scrollWidth: document.documentElement.scrollWidth };
    }, least, width, height);
}

// A phone's screen at twice the density, with touch: the page's promises there are text of 16
// pixels, targets of 44 × 44 and nothing wider than the screen.
async function openPhone(phone) {
    const page = await open(TOUCH ? { ...phone, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : phone);
    const found = await legibility(page, 16, 44, 44);
    assert.deepEqual(found.small, [], 'text of 16 pixels at least');
    assert.deepEqual(found.tiny, [], 'controls of 44 × 44 pixels at least');
    assert.equal(found.scrollWidth, phone.width, 'nothing wider than the screen');
    return page;
}

describe('small screens', () => {
    const phones = TOUCH ? [{ width: 360, height: 640 }, { width: 412, height: 915 }] : [SMALLEST];
    for (const phone of phones) {
        test(`at ${phone.width} × ${phone.height}${TOUCH ? ' with touch' : ''} the controls reflow, legible and tappable`,
            async () => {
                const page = await openPhone(phone);
                // The board is as wide as the screen allows.
                const board = await page.$eval('#Board', (b) => b.getBoundingClientRect().width);
                assert.ok(board > phone.width - 24, `board ${board} wide`);
                const tapOn = async (selector) => tap(page, await page.$eval(selector, (e) => {
                    const r = e.getBoundingClientRect();
                    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
                }));
                await tapOn(coin(7));
                assert.equal(await answer(page), '1:7');
                assert.equal(await faces(page), 'HHHH/HTHT/TTHT/HHTH');
                for (const cell of [7, ...SOLUTION]) await tapOn(coin(cell));
                assert.equal(await answer(page), `${SOLUTION.length + 2}:7,7,${SOLUTION.join(',')}`);
                // The solved picture covers the board exactly.
                const cover = await page.evaluate(() => {
                    const [p, b] = ['Image3', 'Board'].map((id) => document.getElementById(id)
                        .getBoundingClientRect());
                    return [p.left - b.left, p.top - b.top, p.width - b.width, p.height - b.height]
                        .every((d) => Math.abs(d) < 2) && document.getElementById('Image3').complete;
                });
                assert.ok(cover, 'the solved picture lies over the board');
                await tapOn('#BitBtn33');
                assert.equal(await answer(page), '0:');
                // The instructions, text and all, fit the screen's width.
                await tapOn('#BitBtn34');
                const dialog = await page.$eval('#Form3', (d) => {
                    const r = d.querySelector('textarea').getBoundingClientRect();
                    return { open: d.open, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
                });
                assert.ok(dialog.open && dialog.left >= 0 && dialog.top >= 0
                    && dialog.right <= phone.width && dialog.bottom <= phone.height, JSON.stringify(dialog));
                assert.deepEqual((await legibility(page, 16, 44, 44)).small, [], 'the dialog\'s text');
                await page.close();
            });
    }

    test('browser zoom up to 400 % makes the game larger, never smaller',
        { engines: ['chromium', 'firefox'], why: 'WebKitGTK\'s driver sets no pixel density' }, async () => {
        // Zoom z on a 1280 × 800 screen: the page gets 1280/z × 800/z pixels, each z device pixels.
        let last = { coin: 0, text: 0 };
        for (const zoom of [1, 1.25, 1.5, 2, 3, 4]) {
            const page = await open({ width: Math.floor(1280 / zoom), height: Math.floor(800 / zoom),
                deviceScaleFactor: zoom });
            const sizes = await page.evaluate(() => ({
                coin: document.querySelector('.coin').getBoundingClientRect().width,
                board: document.getElementById('Board').getBoundingClientRect().width,
                width: document.documentElement.clientWidth,
                text: parseFloat(getComputedStyle(document.getElementById('BitBtn33')).fontSize),
                sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            }));
            const now = { coin: sizes.coin * zoom, text: sizes.text * zoom };
            // Once the board fills the screen's width it can grow no more.
            const full = sizes.board >= sizes.width - 24;
            assert.ok((now.coin >= last.coin || full) && now.text >= last.text,
                `zoom ${zoom}: ${JSON.stringify(now)} after ${JSON.stringify(last)}`);
            assert.equal(sizes.sideways, 0, `zoom ${zoom}: no sideways scrolling`);
            last = now;
            await page.close();
        }
        assert.ok(last.text >= 4 * 11, 'at 400 % the text is four times the desktop\'s at least');
    });

    test('the answer line keeps its newest cells in sight', async () => {
        const page = await open(TOUCH ? { width: 360, height: 640, isMobile: true, hasTouch: true } : SMALLEST);
        const cells = NEVER_SOLVING;
        for (let i = 0; i < 60; ++i) await pressCell(page, cells[i % cells.length]);
        const end = await page.$eval('#Memo1', (m) => m.scrollHeight - m.scrollTop - m.clientHeight);
        assert.ok(end <= 1, `${end} pixels of the answer line are below its box`);
        await page.close();
    });
});

describe('accessibility', () => {
    const viewports = [
        { width: 1280, height: 800 },
        { width: 1024, height: 768 },
        ...(TOUCH ? [
            { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
            { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
            { width: 640, height: 360, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
            { width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
        ] : [SMALLEST]),
    ];
    for (const viewport of viewports) {
        test(`axe finds nothing at ${viewport.width} × ${viewport.height}, in either language, with a dialog open or solved`,
            async () => {
                const page = await open(viewport);
                assert.deepEqual(await violations(page), [], 'English');
                await clickControl(page, 'BitBtn34');
                assert.deepEqual(await violations(page), [], 'English instructions');
                await page.keyboard.press('Escape');
                await clickControl(page, 'Image2');
                assert.deepEqual(await violations(page), [], 'Turkish');
                await clickControl(page, 'BitBtn34');
                assert.deepEqual(await violations(page), [], 'Turkish instructions');
                await page.keyboard.press('Escape');
                for (const cell of SOLUTION) await pressCell(page, cell);
                assert.deepEqual(await violations(page), [], 'solved');
                await page.close();
            });
    }

    test('what a screen reader is told: each press, Reset, flag and the board key once, in the language shown', async () => {
        const page = await open();
        // Every change of the live region's text, as a screen reader would hear it.
        await page.evaluate(() => {
            window.heard = [];
            const region = document.getElementById('Announce');
            new MutationObserver(() => window.heard.push(region.textContent))
                .observe(region, { childList: true, characterData: true, subtree: true });
        });
        const heard = () => page.evaluate(() => window.heard.filter((text) => text));
        const live = await page.$eval('#Announce', (e) => getComputedStyle(e).display !== 'none'
            && e.getAttribute('role') === 'status');
        assert.ok(live, 'the region is a polite live region a screen reader is given');
        // The credit line is a status bar a screen reader can read, but not one that speaks up.
        assert.equal(await page.$eval('#StatusBar1', (e) => e.getAttribute('aria-live')), 'off');
        // A click's sentence is told once the pointer is still: each click waits for its own, as
        // a player listening to each press does.
        const clickTold = async (cell) => {
            const told = (await heard()).length;
            await clickCell(page, cell);
            await page.waitForFunction((count) => window.heard.filter((text) => text).length > count,
                { timeout: DEADLINE }, told);
        };
        await clickTold(2);
        // A click leaves the focus where it was (the answer line, where the page starts).
        assert.equal(await focused(page), 'Memo1');
        await clickTold(4);
        // The board key, wherever the focus is (the answer line takes it as no text).
        await page.focus('#Memo1');
        await page.keyboard.press('F2');
        assert.equal(await answer(page), '2:2,4');
        await clickControl(page, 'Image2');
        for (const cell of SOLUTION.slice(2)) await clickTold(cell);
        // The board key once solved, with the focus on the copy button.
        await page.keyboard.press('F2');
        await clickControl(page, 'BitBtn33');
        await clickControl(page, 'BitBtn33');
        await clickControl(page, 'Image1');
        await page.keyboard.press('F2');
        assert.deepEqual(await heard(), [
            '1:2. Coins showing heads: 6',
            '2:2,4. Coins showing heads: 7',
            'Heads: 1, 2, 4, 10, 12, 13, 15',
            'Türkçe',
            '3:2,4,7. Tura gösteren para sayısı: 12',
            '4:2,4,7,10. Tura gösteren para sayısı: 9',
            '5:2,4,7,10,11. Tura gösteren para sayısı: 10',
            '6:2,4,7,10,11,12. Tura gösteren para sayısı: 7',
            '7:2,4,7,10,11,12,13. Çözüldü',
            'Çözüldü',
            '0:. Tura gösteren para sayısı: 9',
            // Reset again is told again, as the desktop does.
            '0:. Tura gösteren para sayısı: 9',
            'English',
            'Heads: 1, 2, 4, 6, 8, 13, 14, 15, 16',
        ]);
        // A dialog empties the region, which would otherwise be read again when it closes.
        await clickControl(page, 'BitBtn34');
        assert.equal(await page.$eval('#Announce', (e) => e.textContent), '');
        await page.close();
    });

    test('the answer line is a multi-line text box named by its label; what is told is in the tree',
        { engines: ['chromium'], why: 'the accessibility tree is read through CDP' }, async () => {
        const page = await open();
        await clickCell(page, 2);
        // A click's sentence is told once the pointer is still.
        await page.waitForFunction((line) => document.getElementById('Announce').textContent.startsWith(line),
            { timeout: DEADLINE }, await answer(page));
        const nodes = [];
        const walk = (node) => { nodes.push(node); node.children?.forEach(walk); };
        walk(await page.accessibility.snapshot({ interestingOnly: false }));
        const boxes = nodes.filter((node) => node.role === 'textbox' && node.name === englishTexts.answerLabel);
        assert.equal(boxes.length, 1, 'one text box named by the answer line\'s label');
        assert.equal(boxes[0].multiline, true);
        assert.equal(boxes[0].value, await answer(page));
        // The live region is never laid out, yet a screen reader is given its sentence.
        const told = await page.$eval('#Announce', (e) => e.textContent);
        assert.ok(told.startsWith(await answer(page)), told);
        assert.ok(nodes.some((node) => node.role === 'StaticText' && node.name === told), `${told} is in the tree`);
        await page.close();
    });

    test('the answer line\'s label puts the focus in it', async () => {
        const page = await open();
        await clickCell(page, 2);
        // A coin pressed by pointer leaves the focus where it was.
        await page.focus('#Copy');
        assert.notEqual(await focused(page), 'Memo1');
        await page.click('#Label3');
        assert.equal(await focused(page), 'Memo1');
        await page.close();
    });

    test('the copy button copies the answer line, says so, and is named in both languages', async () => {
        const { context, page } = await pageWithClipboard();
        for (const cell of [5, 12]) await clickCell(page, cell);
        const name = () => page.$eval('#Copy', (b) => [b.textContent, b.getAttribute('aria-label')]);
        assert.deepEqual(await name(), [englishTexts.copy, englishTexts.copyName]);
        await clickControl(page, 'Copy');
        await page.waitForFunction((text) => document.getElementById('Copy').textContent === text,
            { timeout: 5000 }, englishTexts.copied);
        assert.equal(await clipboardText(page), '2:5,12');
        await clickControl(page, 'Image2');
        assert.deepEqual(await name(), [turkishTexts.copied, turkishTexts.copied]);
        // The confirmation goes after a moment; the button is named again.
        await page.waitForFunction((text) => document.getElementById('Copy').textContent === text,
            { timeout: 10000 }, turkishTexts.copy);
        assert.deepEqual(await name(), [turkishTexts.copy, turkishTexts.copyName]);
        await context.close();
    });
});

describe('loading', () => {
    // A page of a context of its own that loads the site through a gate (browser.mjs), on which
    // `prepare` has set what to hold or fail before the page asks.
    async function gatedPage(prepare) {
        const front = await gate(server.url);
        const held = prepare(front);
        const { context, page } = await freshPage({ width: 800, height: 600 }, front.url);
        await page.goto(front.url, { waitUntil: 'domcontentloaded' });
        return { page, held, close: async () => { await context.close(); await front.stop(); } };
    }

    test('until the rules have loaded the coins show as waiting, and a tap is kept', async () => {
        const { page, held: release, close } = await gatedPage((front) => front.hold('game.wasm'));
        await page.waitForSelector(coin(7));
        assert.equal(await page.$eval('#Board', (b) => b.getAttribute('aria-busy')), 'true');
        assert.equal(await page.$eval('.coin img', (i) => getComputedStyle(i).opacity), '0.45');
        await clickCell(page, 7);
        await clickCell(page, 7);
        assert.equal(await answer(page), '');
        release('pass');
        await page.waitForSelector('body[data-ready]');
        assert.equal(await answer(page), '2:7,7');
        assert.equal(await page.$eval('#Board', (b) => b.hasAttribute('aria-busy')), false);
        await close();
    });

    test('a failed load says so in the language shown, the coins look disabled, and a retry plays',
        async () => {
            // The live coin, as a player sees it, to compare the disabled one with.
            const live = await open();
            const liveCoin = await screenshotOf(live, coin(7));
            await live.close();
            // The rules cannot be fetched until the test mends the server.
            const { page, held: mend, close } = await gatedPage((front) => front.fail('game.js', { status: 503 }));
            await page.waitForSelector('body[data-failed]');
            const text = () => page.$eval('#Message', (m) => (m.hidden ? '' : m.querySelector('[role="alert"]').textContent));
            assert.equal(await text(), englishTexts.loadFailed);
            assert.equal(await page.$eval('#Retry', (b) => b.textContent), englishTexts.retry);
            await clickControl(page, 'Image2');
            assert.equal(await text(), turkishTexts.loadFailed);
            assert.equal(await page.$eval('#Retry', (b) => b.textContent), turkishTexts.retry);
            assert.equal(await page.$eval(coin(7), (b) => b.disabled), true);
            assert.ok(!liveCoin.equals(await screenshotOf(page, coin(7))),
                'a disabled coin does not look like a live one');
            await clickCell(page, 7);
            assert.equal(await answer(page), '');
            mend();
            await clickControl(page, 'Retry');
            await page.waitForSelector('body[data-ready]');
            assert.equal(await page.$eval('#Message', (m) => m.hidden), true);
            await clickCell(page, 7);
            assert.equal(await answer(page), '1:7');
            assert.deepEqual(await texts(page), shown(turkishTexts));
            await close();
        });

    test('a missing WebAssembly file says so, and a retry plays once it is there', async () => {
        const { page, held: mend, close } = await gatedPage((front) => front.fail('game.wasm', { status: 404 }));
        await page.waitForSelector('body[data-failed]');
        assert.equal(await page.$eval('#MessageText', (m) => m.textContent), englishTexts.loadFailed);
        assert.equal(await page.$eval(coin(7), (b) => b.disabled), true);
        mend();
        await clickControl(page, 'Retry');
        await page.waitForSelector('body[data-ready]');
        await clickCell(page, 7);
        assert.equal(await answer(page), '1:7');
        await close();
    });

    // The engine's own switch: Chromium without its JIT, Firefox and WebKit with WebAssembly off.
    test('a browser without WebAssembly is told so', async () => {
        const bare = await launch(ENGINE, { webAssembly: false });
        try {
            const page = await bare.browser.newPage();
            await page.goto(server.url);
            await page.waitForSelector('body[data-failed="noWebAssembly"]');
            assert.equal(await page.$eval('#MessageText', (m) => m.textContent), englishTexts.noWebAssembly);
            assert.equal(await page.$eval('#Retry', (b) => b.hidden), true, 'trying again cannot help');
        } finally {
            await bare.close();
        }
    });

    // A copy of the site whose page first runs `script`, a classic script of the site's own that
    // makes the browser lack or refuse something; served by a server of its own, in a context of
    // its own.
    async function changedSite(script, change = () => {}) {
        const copy = mkdtempSync(join(tmpdir(), 'ht-site-'));
        cpSync(site, copy, { recursive: true });
        const index = join(copy, 'index.html');
        writeFileSync(join(copy, 'refuse.js'), script);
        writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<script src="refuse.js"></script>'));
        change(copy);
        const own = await serve(copy);
        const { context, page } = await freshPage({ width: 800, height: 600 }, own.url);
        await page.goto(own.url);
        return { page, copy, close: async () => {
            await context.close();
            await own.stop();
            rmSync(copy, { recursive: true, force: true });
        } };
    }

    // Each case: what the browser refuses (the first time in the tab, for `once`), and whether
    // the game plays or says that it failed; a failure is tried again with nothing refused.
    const refusals = [
        { name: 'ResizeObserver refusing a box it does not know, as WebKit does', plays: true, script: `
            const observe = ResizeObserver.prototype.observe;
            ResizeObserver.prototype.observe = function (target, options) {
                if (options?.box && !['content-box', 'border-box'].includes(options.box))
                    throw new TypeError('unknown box ' + options.box);
                return observe.call(this, target, options);
            };` },
        { name: 'a call refused as the page wires its controls', plays: false, script: `
            const listen = EventTarget.prototype.addEventListener;
            EventTarget.prototype.addEventListener = function (...args) {
                if (this.id === 'BitBtn33' && !sessionStorage.getItem('refused')) {
                    sessionStorage.setItem('refused', 'once');
                    throw new TypeError('refused');
                }
                return listen.apply(this, args);
            };` },
        { name: 'a call refused once the rules have loaded', plays: false, script: `
            const remove = Element.prototype.removeAttribute;
            Element.prototype.removeAttribute = function (name) {
                if (name === 'aria-busy' && !sessionStorage.getItem('refused')) {
                    sessionStorage.setItem('refused', 'once');
                    throw new TypeError('refused');
                }
                return remove.call(this, name);
            };` },
    ];
    for (const { name, plays, script } of refusals) {
        test(`a browser with ${name} ${plays ? 'plays' : 'shows the failure message, and trying again plays'}`,
            async () => {
                const { page, close } = await changedSite(script);
                try {
                    if (!plays) {
                        await page.waitForSelector('body[data-failed="loadFailed"]');
                        assert.equal(await page.$eval('#MessageText', (m) => m.textContent), englishTexts.loadFailed);
                        assert.equal(await page.$eval(coin(7), (b) => b.disabled), true);
                        await clickControl(page, 'Retry');
                    }
                    await page.waitForSelector('body[data-ready]');
                    await clickCell(page, 7);
                    assert.equal(await answer(page), '1:7');
                    assert.equal(await page.$eval('#Message', (m) => m.hidden), true);
                } finally {
                    await close();
                }
            });
    }

    // Not found, rather than a network that failed: the server's answer must not be kept.
    test('a missing WebAssembly file says so, and trying again once it is back plays', async () => {
        const wasm = readdirSync(site).find((name) => unhashed(name) === 'game.wasm');
        const { page, copy, close } = await changedSite('', (copy) => {
            renameSync(join(copy, wasm), join(copy, `${wasm}.away`));
        });
        try {
            await page.waitForSelector('body[data-failed="loadFailed"]');
            assert.equal(await page.$eval('#MessageText', (m) => m.textContent), englishTexts.loadFailed);
            assert.equal(await page.$eval('#Retry', (b) => b.hidden), false);
            renameSync(join(copy, `${wasm}.away`), join(copy, wasm));
            await clickControl(page, 'Retry');
            await page.waitForSelector('body[data-ready]');
            await clickCell(page, 7);
            assert.equal(await answer(page), '1:7');
        } finally {
            await close();
        }
    });

    test('after the first visit the game plays offline to the win, picture and all', async () => {
        const own = await serve(site);
        const { context, page } = await freshPage({ width: 800, height: 600 }, own.url);
        try {
            await page.goto(own.url);
            await page.waitForSelector('body[data-offline]');
            await own.stop();
            await page.reload();
            await page.waitForSelector('body[data-ready]');
            for (const cell of SOLUTION) await clickCell(page, cell);
            assert.equal(await answer(page), `${SOLUTION.length}:${SOLUTION.join(',')}`);
            assert.deepEqual(await solvedPicture(page), { shown: true, file: 'solved.webp' });
            // A new visit with no server, at twice the pixel density (where the engine sets one),
            // shows the same.
            if (!DENSITY) return;
            const sharp = await context.newPage();
            await sharp.setViewport({ width: 800, height: 600, deviceScaleFactor: 2 });
            await sharp.goto(own.url);
            await sharp.waitForSelector('body[data-ready]');
            for (const cell of SOLUTION) await clickCell(sharp, cell);
            assert.deepEqual(await solvedPicture(sharp), { shown: true, file: 'solved@2x.webp' });
        } finally {
            await context.close();
            await own.stop();
        }
    });

    // The offline copy's own fetches are read in its worker, which puppeteer reaches through CDP.
    test('a first visit at scale 1 fetches no scale-2 picture and stays within 150 KB',
        { engines: ['chromium'], why: 'the service worker is reached through CDP' }, async () => {
        const context = await engine.browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
            await page.goto(server.url);
            const bytes = await visitBytes(context, page, server.url);
            const listing = bytes.map(([name, size]) => `${name} ${size}`).join('\n');
            assert.deepEqual(bytes.filter(([name, size]) => name.includes('@2x') && size > 0), [], listing);
            assert.ok(bytes.some(([name]) => unhashed(name).startsWith('game.wasm (offline copy)')), listing);
            const total = bytes.reduce((sum, [, size]) => sum + size, 0);
            assert.ok(total <= 150 * 1024, `${total} bytes:\n${listing}`);
        } finally {
            await context.close();
        }
    });

    // Every request of a first visit at scale 1 in a fresh context, answered by a gate, once the
    // offline copy is stored: [path, bytes sent].
    async function firstVisit() {
        const front = await gate(server.url);
        const { context, page } = await freshPage({ width: 800, height: 600 }, front.url);
        try {
            await page.goto(front.url);
            await page.waitForSelector('body[data-offline]');
            return front.served;
        } finally {
            await context.close();
            await front.stop();
        }
    }
    const listed = (served) => served.map(([name, size]) => `${name} ${size}`).join('\n');

    test('a first visit at scale 1 asks for no scale-2 picture, and stores the offline copy', async () => {
        const served = await firstVisit();
        assert.deepEqual(served.filter(([name]) => name.includes('@2x')), [], listed(served));
        assert.ok(served.some(([name]) => name.endsWith('/game.wasm')), listed(served));
    });

    // The page's own requests end where its service worker's begin: a file asked for twice before
    // that (a preload its fetch does not take) is sent twice on every first visit.
    test('a first visit asks for each of the page\'s files once before its offline copy', async () => {
        const served = await firstVisit();
        const worker = served.findIndex(([name]) => name === '/sw.js');
        assert.ok(worker > 0, listed(served));
        const names = served.slice(0, worker).map(([name]) => name);
        assert.deepEqual(names.filter((name, at) => names.indexOf(name) !== at), [], listed(served));
    });

    test('a first visit, the offline copy included, is sent at most 150 KB',
        { known: { webkit: 'MiniBrowser under WebDriver keeps no HTTP cache, and the offline copy fetches every file again: 209 KB' } },
        async () => {
            const served = await firstVisit();
            const total = served.reduce((sum, [, size]) => sum + size, 0);
            assert.ok(total <= 150 * 1024, `${total} bytes:\n${listed(served)}`);
        });

    // Slow 3G is CDP's network throttling, which only Chromium has.
    test('on slow 3G the coins answer before the solved picture arrives, and a win covers the board at once',
        { engines: ['chromium'], why: 'network throttling is CDP\'s' }, async () => {
            const context = await engine.browser.createBrowserContext();
            const page = await context.newPage();
            page.setDefaultTimeout(DEADLINE);
            await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
            await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 3G']);
            // The solved picture is held back until the test lets it come.
            await page.setRequestInterception(true);
            let release;
            const released = new Promise((resolve) => { release = resolve; });
            page.on('request', (request) => {
                if (/\/solved(@2x)?\.webp$/.test(unhashed(new URL(request.url()).pathname))) released.then(() => request.continue());
                else request.continue();
            });
            await page.goto(server.url, { waitUntil: 'domcontentloaded' });
            await page.waitForSelector('body[data-ready]');
            await pressCell(page, 7);
            assert.equal(await answer(page), '1:7');
            for (const cell of [7, ...SOLUTION]) await pressCell(page, cell);
            assert.equal(await answer(page), `9:7,7,${SOLUTION.join(',')}`);
            // The picture has not come, and the panel covers every coin all the same.
            assert.equal((await solvedPicture(page)).shown, false);
            for (let cell = 1; cell <= 16; ++cell) {
                const point = await page.$eval(coin(cell), (e) => {
                    const r = e.closest('#Board').getBoundingClientRect();
                    const [row, column] = [Math.floor((e.dataset.cell - 1) / 4), (e.dataset.cell - 1) % 4];
                    return { x: r.left + (column + 0.5) * r.width / 4, y: r.top + (row + 0.5) * r.height / 4 };
                });
                assert.equal(await hitAt(page, point), 'Panel1', `cell ${cell} is covered`);
            }
            release();
            await page.waitForFunction(() => {
                const image = document.getElementById('Image3');
                return image.complete && image.naturalWidth > 0;
            });
            assert.deepEqual(await solvedPicture(page), { shown: true, file: 'solved@2x.webp' });
            await context.close();
        });
});

// Another page of the site's origin, to go away to and come back from: the server's answer for a
// page it does not have, plain HTML, which every engine shows under the page's policy (Firefox
// downloads the manifest, and WebKit styles a picture or a text file it shows inline).
const ANOTHER_PAGE = 'away.html';

// Everything a player can see of the game, and the two hidden fields behind the answer line.
const gameState = async (page) => ({
    answer: await answer(page),
    faces: await faces(page),
    texts: await texts(page),
    ...await page.evaluate(() => ({
        language: document.documentElement.lang,
        count: document.getElementById('Edit2').value,
        sequence: document.getElementById('Edit1').value,
        solved: !document.getElementById('Panel1').hidden,
        green: getComputedStyle(document.getElementById('Memo1')).color,
    })),
});

describe('saved game', () => {
    test('history without its cache brings the game back as it was, and a green line is a true win',
        async () => {
            const uncached = await launch(ENGINE, { backForwardCache: false });
            try {
                const page = await openPage(uncached.browser, server.url);
                const initial = await gameState(page);
                for (const cell of SOLUTION.slice(0, 3)) await clickCell(page, cell);
                const before = await gameState(page);
                // Away to another page of the site, and Back.
                await page.goto(`${server.url}${ANOTHER_PAGE}`);
                await page.goBack();
                await page.waitForSelector('body[data-ready]');
                assert.deepEqual(await gameState(page), before);
                // The rest of the solution of the board shown.
                for (const cell of SOLUTION.slice(3)) await clickCell(page, cell);
                const line = await answer(page);
                assert.equal(line, `${SOLUTION.length}:${SOLUTION.join(',')}`);
                // The green line, played from the start in a new tab, solves the board.
                const fresh = await openPage(uncached.browser, server.url);
                assert.equal(await answer(fresh), '', 'a new tab starts afresh');
                for (const cell of line.split(':')[1].split(',')) await clickCell(fresh, Number(cell));
                assert.equal(await fresh.$eval('#Panel1', (panel) => panel.hidden), false);
                await fresh.close();
                await page.bringToFront();

                // With nothing saved, the browser's form memory refills nothing.
                await page.click('#BitBtn33');
                for (const cell of [2, 4, 7]) await clickCell(page, cell);
                await page.goto(`${server.url}${ANOTHER_PAGE}`);
                await page.evaluate(() => sessionStorage.clear());
                await page.goBack();
                await page.waitForSelector('body[data-ready]');
                assert.deepEqual(await gameState(page), initial);
            } finally {
                await uncached.close();
            }
        });

    // Each case: what the player does before the reload.
    const cases = [
        { name: 'mid-game in Turkish, the answer line edited', play: async (page) => {
            for (const cell of [2, 4, 7]) await clickCell(page, cell);
            await clickControl(page, 'Image2');
            await page.click('#Memo1');
            await page.keyboard.press('End');
            await page.keyboard.type('ş?');
        } },
        { name: 'solved', play: async (page) => {
            for (const cell of [3, 3, ...SOLUTION]) await clickCell(page, cell);
        } },
        { name: 'reset after clicks', play: async (page) => {
            for (const cell of [5, 6]) await clickCell(page, cell);
            await clickControl(page, 'BitBtn33');
        } },
    ];
    for (const { name, play } of cases) {
        test(`a reload ${name} comes back exactly`, async () => {
            const page = await open();
            await play(page);
            const before = await gameState(page);
            await page.reload();
            await page.waitForSelector('body[data-ready]');
            assert.deepEqual(await gameState(page), before);
            // And once more, nothing played in between.
            await page.reload();
            await page.waitForSelector('body[data-ready]');
            assert.deepEqual(await gameState(page), before);
            await page.close();
        });
    }

    test('a saved game that does not replay to what it claims, or cannot be read, is dropped whole',
        async () => {
            const page = await open();
            const initial = await gameState(page);
            const key = 'heads-tails-game';
            // Each tampering of the state saved after 2,4,7 in Turkish.
            const tamperings = [
                ['another sequence', (state) => ({ ...state, sequence: '2,4,8' })],
                ['a longer count', (state) => ({ ...state, count: '4' })],
                ['another board', (state) => ({ ...state, board: state.board.map((id) => (id === 'BitBtn1' ? 'BitBtn17' : id)) })],
                ['a win', (state) => ({ ...state, solved: true, green: true })],
                ['a cell off the board', (state) => ({ ...state, sequence: '2,4,17', count: '3' })],
                ['a sequence the record never writes', (state) => ({ ...state, sequence: '2,04,7' })],
                ['an unknown language', (state) => ({ ...state, language: 'xx' })],
                ['not JSON', () => '{"sequence":'],
                ['no fields', () => ({})],
            ];
            for (const [what, tamper] of tamperings) {
                for (const cell of [2, 4, 7]) await clickCell(page, cell);
                await clickControl(page, 'Image2');
                const played = await gameState(page);
                await page.reload();
                await page.waitForSelector('body[data-ready]');
                assert.deepEqual(await gameState(page), played, 'an untouched state comes back');
                // Changed from another page of the site in the same tab, and the game opened again.
                await page.goto(`${server.url}${ANOTHER_PAGE}`);
                await page.evaluate((key, changed) => sessionStorage.setItem(key,
                    typeof changed === 'string' ? changed : JSON.stringify(changed)),
                key, tamper(JSON.parse(await page.evaluate((key) => sessionStorage.getItem(key), key))));
                await page.goto(server.url);
                await page.waitForSelector('body[data-ready]');
                assert.deepEqual(await gameState(page), initial, what);
            }
            await page.close();
        });
});

describe('after the win', () => {
    for (const how of ['mouse', 'keyboard']) {
        test(`a win with the ${how} puts the focus on the copy button and takes the coins out of reach`,
            async () => {
                const page = await open();
                if (how === 'mouse') {
                    for (const cell of SOLUTION) await clickCell(page, cell);
                } else {
                    for (const cell of SOLUTION) {
                        await page.focus(coin(cell));
                        await page.keyboard.press(' ');
                    }
                }
                assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), false);
                assert.equal(await focused(page), 'Copy');
                const centre = await page.$eval('#Copy', (e) => {
                    const r = e.getBoundingClientRect();
                    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
                });
                assert.equal(await hitAt(page, centre), 'Copy', 'the focused control is in sight');
                // No coin is a tab stop; Reset is two Shift+Tabs away.
                const stops = await tabStops(page);
                assert.ok(stops.includes('BitBtn33') && stops.includes('Copy'), stops.join());
                assert.deepEqual(stops.filter((id) => id.startsWith('cell ')), [],
                    stops.join());
                await page.focus('#Copy');
                await page.keyboard.down('Shift');
                await page.keyboard.press('Tab');
                await page.keyboard.press('Tab');
                await page.keyboard.up('Shift');
                assert.equal(await focused(page), 'BitBtn33');
                // Nor is any coin in the accessibility tree.
                const coinsHeard = (snapshot) => JSON.stringify(snapshot).match(/"name":"Cell \d+: /g) ?? [];
                if (TREE) assert.deepEqual(coinsHeard(await page.accessibility.snapshot()), []);
                await page.keyboard.press('Enter');
                assert.equal(await answer(page), '0:');
                if (TREE) assert.equal(coinsHeard(await page.accessibility.snapshot()).length, 16, 'Reset brings them back');
                await page.focus('#Memo1');
                await page.keyboard.down('Shift');
                await page.keyboard.press('Tab');
                await page.keyboard.press('Tab');
                await page.keyboard.up('Shift');
                assert.equal(await focusedCell(page), 16);
                await page.close();
            });
    }
});

describe('landscape phones', () => {
    for (const phone of [{ width: 640, height: 360 }, { width: 915, height: 412 }]) {
        // The landscape layout is for a coarse pointer, which WebKitGTK's driver cannot emulate.
        test(`at ${phone.width} × ${phone.height} with touch: 16 px text, 44 px targets, the whole board in sight`,
            { engines: ['chromium', 'firefox'], why: 'WebKitGTK\'s driver emulates no touch screen' }, async () => {
                const page = await openPhone(phone);
                const board = await page.$eval('#Board', (b) => {
                    const r = b.getBoundingClientRect();
                    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, scroll: scrollY };
                });
                assert.ok(board.left >= 0 && board.top >= 0 && board.right <= phone.width
                    && board.bottom <= phone.height && board.scroll === 0, JSON.stringify(board));
                const tapCell = async (cell) => {
                    const point = await page.$eval(coin(cell), (e) => {
                        const r = e.getBoundingClientRect();
                        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
                    });
                    await tap(page, point);
                };
                for (const cell of SOLUTION) await tapCell(cell);
                assert.equal(await answer(page), `${SOLUTION.length}:${SOLUTION.join(',')}`);
                const cover = await page.evaluate(() => {
                    const [p, b] = ['Panel1', 'Board'].map((id) => document.getElementById(id).getBoundingClientRect());
                    return [p.left - b.left, p.top - b.top, p.width - b.width, p.height - b.height];
                });
                assert.ok(cover.every((d) => Math.abs(d) < 2), `the panel lies over the board: ${cover}`);
                assert.deepEqual(await violations(page), []);
                await page.close();
            });
    }
});

describe('layout', () => {
    // Empty when every shown element of the frame (the window, or an open instructions dialog)
    // lies inside it and the caption of each button, label and status bar inside its control;
    // else what does not, one line each. The page places its controls as the window descriptions
    // do, so a control moved past the desktop window's edge there hangs past the frame here.
    const misfits = (page, frame) => page.$eval(frame, (frame) => {
        const outside = (inner, outer) => inner.left < outer.left - 0.5 || inner.top < outer.top - 0.5
            || inner.right > outer.right + 0.5 || inner.bottom > outer.bottom + 0.5;
        const named = (e) => e.id || `${e.closest('[id]')?.id} ${e.localName}`;
        const rounded = (r) => [r.left, r.top, r.width, r.height].map((v) => Math.round(v)).join(',');
        const own = frame.getBoundingClientRect();
        const found = [];
        let shown = 0;
        for (const control of frame.querySelectorAll('*')) {
            const place = control.getBoundingClientRect();
            if (!control.checkVisibility() || place.width === 0 || place.height === 0) continue;
            ++shown;
            if (outside(place, own)) found.push(`${named(control)} at ${rounded(place)} leaves ${frame.id} at ${rounded(own)}`);
        }
        for (const control of frame.querySelectorAll('button, label, [role="status"]')) {
            // A box of no width or height shows nothing: the spoken sentences are a canvas's
            // fallback content, which Firefox lays out with no width.
            const box = control.getBoundingClientRect();
            if (!control.checkVisibility() || box.width === 0 || box.height === 0 || !control.textContent.trim()) continue;
            const text = document.createRange();
            text.selectNodeContents(control);
            const needs = text.getBoundingClientRect();
            if (outside(needs, control.getBoundingClientRect()))
                found.push(`${named(control)}'s "${control.textContent}" needs ${rounded(needs)}, has ${
                    rounded(control.getBoundingClientRect())}`);
        }
        if (shown === 0) found.push(`${frame.id} shows no control`);
        return found;
    });

    const viewports = [{ width: 1280, height: 800 }, TOUCH ? { width: 360, height: 640, isMobile: true, hasTouch: true } : SMALLEST];
    for (const viewport of viewports)
        for (const deviceScaleFactor of DENSITY ? [1, 2] : [1])
            test(`at ${viewport.width} × ${viewport.height} and ${deviceScaleFactor}x every control is inside `
                + 'its window in every language, at start, solved and with the instructions open', async () => {
                const page = await open({ ...viewport, deviceScaleFactor });
                for (const [code, language] of Object.entries(allTexts)) {
                    await page.click(`.flag[lang="${code}"]`);
                    assert.deepEqual(await misfits(page, '#Window'), [], `${code} at start`);
                    for (const cell of SOLUTION) await pressCell(page, cell);
                    assert.equal(await page.$eval('#Panel1', (panel) => panel.hidden), false);
                    assert.deepEqual(await misfits(page, '#Window'), [], `${code} solved`);
                    await clickControl(page, 'BitBtn34');
                    await page.waitForSelector(`#${language.instructionsWindow}[open]`);
                    assert.deepEqual(await misfits(page, `#${language.instructionsWindow}`), [],
                        `${code} instructions`);
                    await page.keyboard.press('Escape');
                    await page.waitForSelector(`#${language.instructionsWindow}:not([open])`);
                    await clickControl(page, 'BitBtn33');
                }
                await page.close();
            });
});

describe('details', () => {
    test('each instructions text box stands where its window puts it, margins all round', async () => {
        const page = await open({ width: 1280, height: 800 });
        for (const [flag, dialog] of [['Image1', 'Form3'], ['Image2', 'Form2']]) {
            await clickControl(page, flag);
            await clickControl(page, 'BitBtn34');
            const gaps = await page.$eval(`#${dialog}`, (d) => {
                const c = d.querySelector('.client').getBoundingClientRect();
                const t = d.querySelector('textarea').getBoundingClientRect();
                return { left: t.left - c.left, top: t.top - c.top, right: c.right - t.right, bottom: c.bottom - t.bottom };
            });
            assert.ok(gaps.left > 0 && gaps.top > 0 && gaps.right > 0 && gaps.bottom > 0,
                `${dialog}: ${JSON.stringify(gaps)}`);
            await page.keyboard.press('Escape');
        }
        await page.close();
    });

    test('a flag\'s focus ring on the caption bar is solid, 2 pixels wide, at 3:1 at least', async () => {
        const page = await open({ width: 1280, height: 800 });
        const luminance = (rgb) => {
            const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
                const c = Number(v) / 255;
                return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        await page.focus('#BitBtn34');
        for (const flag of ['Image1', 'Image2']) {
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), flag);
            const ring = await page.evaluate((id) => {
                const style = getComputedStyle(document.getElementById(id));
                return { style: style.outlineStyle, width: parseFloat(style.outlineWidth), colour: style.outlineColor,
                    bar: getComputedStyle(document.getElementById('Caption')).backgroundColor,
                    visible: document.getElementById(id).matches(':focus-visible') };
            }, flag);
            const [a, b] = [luminance(ring.colour), luminance(ring.bar)].sort((x, y) => y - x);
            const contrast = (a + 0.05) / (b + 0.05);
            assert.ok(ring.visible && ring.style === 'solid' && ring.width >= 2 && contrast >= 3,
                `${flag}: ${JSON.stringify(ring)}, contrast ${contrast.toFixed(2)}`);
        }
        await page.close();
    });

    test('the window, its controls and the instructions wear the desktop\'s palette', async () => {
        // A role's colour for every colour group, as getComputedStyle gives it.
        const colour = (role) => cssColour(palette.find((c) => c.role === role && !c.disabled).colour);
        const page = await open({ width: 1280, height: 800 });
        const backgrounds = () => page.evaluate(() => Object.fromEntries(
            ['Form1', 'BitBtn33', 'Memo1', 'Panel1', 'Form3'].map((id) => [id,
                getComputedStyle(document.getElementById(id)).backgroundColor])));
        // The answer line's background is the button face, as its window description's colorRole.
        assert.deepEqual(await backgrounds(), { Form1: colour('Window'), BitBtn33: colour('Button'),
            Memo1: colour('Button'), Panel1: colour('Button'), Form3: colour('Window') });
        assert.equal(await page.$eval('#Form1', (f) => getComputedStyle(f).color), colour('WindowText'));
        // A control's own font colour is its window description's.
        assert.equal(await page.$eval('#BitBtn34', (b) => getComputedStyle(b).color),
            cssColour(colours.BitBtn34.fontColor));
        await clickControl(page, 'BitBtn34');
        assert.equal(await page.$eval('#Form3 textarea', (t) => getComputedStyle(t).backgroundColor), colour('Base'));
        await page.close();
    });

    test('the page\'s message over the board covers the board\'s width from its top-left coin', async () => {
        const page = await open({ width: 1280, height: 800 });
        const { message, coins } = await page.evaluate(() => {
            const box = (e) => {
                const { left, top, right } = e.getBoundingClientRect();
                return { left, top, right };
            };
            document.getElementById('Message').hidden = false;
            const shown = [...document.querySelectorAll('.coin')].map(box);
            return { message: box(document.getElementById('Message')),
                coins: { left: Math.min(...shown.map((b) => b.left)), top: Math.min(...shown.map((b) => b.top)),
                    right: Math.max(...shown.map((b) => b.right)) } };
        });
        assert.deepEqual([message.left, message.top, message.right], [coins.left, coins.top, coins.right]);
        await page.close();
    });

    test('the solved panel stays inside the window', async () => {
        const page = await open({ width: 1280, height: 800 });
        for (const cell of SOLUTION) await clickCell(page, cell);
        const overhang = await page.evaluate(() => {
            const [p, w] = ['Panel1', 'Form1'].map((id) => document.getElementById(id).getBoundingClientRect());
            return [w.left - p.left, w.top - p.top, p.right - w.right, p.bottom - w.bottom];
        });
        assert.ok(overhang.every((d) => d <= 0), `the panel overhangs by ${overhang}`);
        await page.close();
    });

    for (const viewport of [{ width: 1280, height: 800 }, ...(TOUCH ? [{ width: 360, height: 640, isMobile: true, hasTouch: true },
        { width: 640, height: 360, isMobile: true, hasTouch: true }] : [SMALLEST])]) {
        test(`at ${viewport.width} × ${viewport.height} the answer line scrolled to its end shows whole lines`,
            async () => {
                const page = await open(viewport);
                const cells = NEVER_SOLVING;
                for (let i = 0; i < 60; ++i) await pressCell(page, cells[i % cells.length]);
                const lines = await page.$eval('#Memo1', (m) => {
                    const style = getComputedStyle(m);
                    const line = parseFloat(style.lineHeight);
                    // Where the box's top edge cuts the text, in lines from the first.
                    return { line, at: (m.scrollTop - parseFloat(style.paddingTop)) / line,
                        end: m.scrollHeight - m.scrollTop - m.clientHeight };
                });
                assert.ok(lines.end <= 1, `${lines.end} pixels below the box`);
                assert.ok(Math.abs(lines.at - Math.round(lines.at)) * lines.line < 1,
                    `the top edge cuts a line ${((lines.at % 1) * lines.line).toFixed(1)} pixels down`);
                await page.close();
            });
    }
});

describe('updates', () => {
    test('a reload shows a new version of the site, the game kept', async () => {
        const copy = mkdtempSync(join(tmpdir(), 'ht-site-'));
        cpSync(site, copy, { recursive: true });
        const own = await serve(copy);
        const { context, page } = await freshPage({ width: 800, height: 600 }, own.url);
        try {
            await page.goto(own.url);
            await page.waitForSelector('body[data-offline]');
            for (const cell of [2, 4, 7]) await clickCell(page, cell);
            const before = await gameState(page);
            // The next version: another page and a worker with another version, newer on the server.
            const later = new Date(Date.now() + 60000);
            const edit = (name, change) => {
                writeFileSync(join(copy, name), change(readFileSync(join(copy, name), 'utf8')));
                utimesSync(join(copy, name), later, later);
            };
            edit('index.html', (text) => text.replace('<head>', '<head>\n<meta name="generator" content="next">'));
            edit('sw.js', (text) => text.replace("const CACHE = 'heads-tails-", "const CACHE = 'heads-tails-next-"));
            await page.reload();
            await page.waitForSelector('meta[name="generator"][content="next"]');
            await page.waitForSelector('body[data-ready]');
            assert.deepEqual(await gameState(page), before);
        } finally {
            await context.close();
            await own.stop();
            rmSync(copy, { recursive: true, force: true });
        }
    });
});
