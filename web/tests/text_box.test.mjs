// SPDX-License-Identifier: MIT
// The answer line beside a plain <textarea> of its size and style in the same page: each row of
// the table is played by keyboard and mouse on the one and then, in a fresh page, on the other,
// and both must end each step with the same text, selection, caret, focus and scroll position.
// Where a coin click rewrites the answer line, the plain box is given the very calls the page
// made on the answer line (recorded as it made them). Catches a page that takes over any part of
// the browser's text box: undo, input methods, caret moves across wrapped lines, line feeds,
// paste, copy, selection.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { engine, ENGINE, openPage, server, startForTests } from './browser.mjs';
import { readFacts } from './facts.mjs';

startForTests(process.env.HT_SITE);

// Cells that never solve the board, in any order (the facts the desktop build writes).
const UNSOLVING = readFacts().neverSolving;
const unsolving = (count) => Array.from({ length: count }, (_, i) => UNSOLVING[(i * 7) % UNSOLVING.length]);

// A page with the plain box beside the answer line, and a scratch box that copied text is pasted
// into, so that the clipboard is read through the browser's own paste. Every change the page
// makes to the answer line (setRangeText, value, scrollTop) is recorded in `window.changes`.
async function boxesPage(browser) {
    const page = await openPage(browser, server.url);
    await page.evaluate(() => {
        const memo = document.getElementById('Memo1');
        const style = getComputedStyle(memo);
        const box = memo.getBoundingClientRect();
        const textBox = (id, top) => {
            const made = document.createElement('textarea');
            made.id = id;
            for (const name of style) made.style.setProperty(name, style.getPropertyValue(name));
            Object.assign(made.style, { position: 'absolute', left: `${Math.ceil(scrollX + box.right) + 16}px`,
                top: `${Math.round(scrollY + top)}px`, margin: '0' });
            for (const name of ['spellcheck', 'autocomplete']) made.setAttribute(name, memo.getAttribute(name));
            document.body.append(made);
            return made;
        };
        textBox('Plain', box.top);
        textBox('Scratch', box.bottom + 16);
        // Rich text to copy: what a web page or a word processor puts on the clipboard.
        const rich = document.createElement('div');
        rich.id = 'Rich';
        const bold = document.createElement('b');
        bold.textContent = '12';
        const italic = document.createElement('i');
        italic.textContent = '7';
        italic.style.color = 'red';
        rich.append(bold, ',', italic, document.createElement('br'), '3');
        Object.assign(rich.style, { position: 'absolute', left: '0', top: `${Math.round(scrollY + innerHeight - 40)}px` });
        document.body.append(rich);

        window.changes = [];
        const record = (name, prototype) => {
            const property = Object.getOwnPropertyDescriptor(prototype, name);
            Object.defineProperty(memo, name, {
                configurable: true,
                get() { return property.get.call(this); },
                set(value) { window.changes.push([name, value]); property.set.call(this, value); },
            });
        };
        record('value', HTMLTextAreaElement.prototype);
        record('scrollTop', Element.prototype);
        memo.setRangeText = function setRangeText(...args) {
            window.changes.push(['setRangeText', args]);
            return HTMLTextAreaElement.prototype.setRangeText.apply(this, args);
        };
    });
    return page;
}

// What a player can tell of a text box.
const stateOf = (page, id) => page.$eval(`#${id}`, (box) => ({
    value: box.value, selection: [box.selectionStart, box.selectionEnd, box.selectionDirection],
    focused: document.activeElement === box, scrollTop: Math.round(box.scrollTop),
}));

// What a row does, played on one box: `id` is the box the player's input goes to; the changes a
// coin click made to the answer line in the first run are given to the plain box in the second.
class Player {
    constructor(page, id, log) {
        this.page = page;
        this.id = id;
        this.log = log;  // the answer line's changes, one entry per coin click or run of clicks
        this.steps = [];
    }

    get answerLine() { return this.id === 'Memo1'; }

    async takeChanges() {
        const changes = await this.page.evaluate(() => window.changes.splice(0));
        if (this.answerLine) {
            this.log.push(changes);
        } else {
            await this.page.$eval('#Plain', (plain, changes) => {
                for (const [name, value] of changes) {
                    if (name === 'setRangeText') plain.setRangeText(...value);
                    else plain[name] = value;
                }
            }, this.log.shift());
        }
    }

    // Clicks by script on the shown buttons (a long game played fast), then the same change given
    // to the plain box.
    async clicks(cells) {
        await this.page.evaluate((cells) => {
            for (const cell of cells) document.querySelector(`.coin[data-cell="${cell}"]`).click();
        }, cells);
        await this.takeChanges();
    }

    // A mouse click on a coin, which takes the focus from the box.
    async coin(cell) {
        const point = await this.page.$eval(`.coin[data-cell="${cell}"]`, (coin) => {
            const r = coin.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await this.page.mouse.click(point.x, point.y);
        await this.takeChanges();
    }

    // A point of the box, as fractions of its width and height.
    point(x, y) {
        return this.page.$eval(`#${this.id}`, (box, x, y) => {
            const r = box.getBoundingClientRect();
            return { x: r.left + x * r.width, y: r.top + y * r.height };
        }, x, y);
    }

    async focus() { await this.page.focus(`#${this.id}`); }
    async type(text) { await this.page.keyboard.type(text); }
    async press(key, times = 1) { for (let i = 0; i < times; ++i) await this.page.keyboard.press(key); }

    // A key with modifiers held, as Control+Shift+KeyZ.
    async chord(keys) {
        const held = keys.split('+');
        const key = held.pop();
        for (const modifier of held) await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(key);
        for (const modifier of held.reverse()) await this.page.keyboard.up(modifier);
    }

    async clickAt(x, y, count = 1) {
        const { x: left, y: top } = await this.point(x, y);
        await this.page.mouse.click(left, top, { count });
    }

    async drag(from, to) {
        const start = await this.point(...from);
        const end = await this.point(...to);
        await this.page.mouse.move(start.x, start.y);
        await this.page.mouse.down();
        await this.page.mouse.move(end.x, end.y, { steps: 5 });
        await this.page.mouse.up();
    }

    // Puts `text` on the clipboard by the browser's own copy, from a plain box (`plain`) or as
    // rich text from the page (`html`), the focus back in the box after.
    async copyToClipboard(kind, text) {
        if (kind === 'plain') {
            await this.page.$eval('#Scratch', (scratch, text) => { scratch.value = text; scratch.focus(); scratch.select(); }, text);
        } else {
            await this.page.$eval('#Rich', (rich) => {
                document.activeElement.blur();
                getSelection().selectAllChildren(rich);
            });
        }
        await this.chord('Control+KeyC');
        await this.focus();
    }

    // The clipboard's text as a paste gives it to a plain box.
    async pasted() {
        await this.page.$eval('#Scratch', (scratch) => { scratch.value = ''; scratch.focus(); });
        await this.chord('Control+KeyV');
        const text = await this.page.$eval('#Scratch', (scratch) => scratch.value);
        await this.focus();
        return text;
    }

    // Where the row compares the two boxes, once the browser has drawn what the last input did
    // (Firefox scrolls to the caret as it draws the next frame).
    async check(what, extra = {}) {
        await this.page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
        this.steps.push({ what, ...await stateOf(this.page, this.id), ...extra });
    }

    // The IME of a phone or of Chinese, Japanese or Korean text, through Chromium's DevTools
    // protocol: the composed text shown underlined in turn, then committed.
    async compose(parts, committed) {
        const session = await this.page.createCDPSession();
        for (const text of parts)
            await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
        await session.send('Input.insertText', { text: committed });
        await session.detach();
    }
}

// The rows: what the player does, where the two boxes are compared (check), and what the player's
// input must have done (expect, of the answer line's steps). `only` names the engines that can
// drive the row.
// MiniBrowser binds no key to undo: WebKitGTK leaves Ctrl+Z to the browser that embeds it (as
// Epiphany binds it to the web view's Undo command), and MiniBrowser has no such binding, so that
// Ctrl+Z, from WebKitWebDriver's keys or as real X input (XTEST) alike, reaches the page as a key
// with ctrlKey set and undoes nothing in any text box. The rows that need an undo to happen run
// in Chromium and Firefox.
const UNDOING = ['chromium', 'firefox'];

const rows = [
    { name: 'type, Backspace, Delete', play: async (p) => {
        await p.focus();
        await p.type('12,7');
        await p.check('typed');
        await p.press('Backspace');
        await p.check('Backspace');
        await p.press('ArrowLeft', 2);
        await p.press('Delete');
        await p.check('Delete');
        await p.clicks(unsolving(3));
        await p.focus();
        await p.press('End');
        await p.press('Backspace', 2);
        await p.check('Backspace after clicks');
    }, expect: (steps) => steps[0].value === '12,7' && steps[2].value === '1,' },
    { name: 'Enter at the end', play: async (p) => {
        await p.clicks(unsolving(5));
        await p.focus();
        await p.chord('Control+End');
        await p.press('Enter');
        await p.check('Enter');
        await p.press('Enter');
        await p.type('x');
        await p.check('Enter and a key');
    }, expect: (steps) => steps[1].value.endsWith('\n\nx') },
    { name: 'Enter in the middle', play: async (p) => {
        await p.clicks(unsolving(5));
        await p.focus();
        await p.chord('Control+End');
        await p.press('ArrowLeft', 4);
        await p.press('Enter');
        await p.check('Enter');
        await p.press('Backspace');
        await p.check('Backspace');
    }, expect: (steps) => steps[0].value.includes('\n') },
    { name: 'Ctrl+Z and Ctrl+Shift+Z after typing', only: UNDOING, play: async (p) => {
        await p.clicks(unsolving(4));
        await p.focus();
        await p.chord('Control+End');
        await p.type('ab');
        await p.press('ArrowLeft', 3);
        await p.type('CD');
        await p.chord('Control+KeyZ');
        await p.check('undo');
        await p.chord('Control+KeyZ');
        await p.check('undo twice');
        await p.chord('Control+Shift+KeyZ');
        await p.check('redo');
    }, expect: (steps) => steps[1].value !== steps[2].value },
    { name: 'Ctrl+Z and Ctrl+Shift+Z after typing in a long line (300 clicks)', only: UNDOING, play: async (p) => {
        await p.clicks(unsolving(300));
        await p.focus();
        await p.chord('Control+Home');
        await p.press('ArrowDown', 4);
        await p.type('ABC');
        await p.check('typed');
        await p.chord('Control+KeyZ');
        await p.check('undo');
        await p.chord('Control+Shift+KeyZ');
        await p.check('redo');
    }, expect: ([typed, undone, redone]) => typed.value.includes('ABC') && !undone.value.includes('ABC')
        && redone.value.includes('ABC') },
    { name: 'Ctrl+Z and Ctrl+Shift+Z after a coin click rewrote the line', play: async (p) => {
        await p.clicks(unsolving(3));
        await p.focus();
        await p.chord('Control+End');
        await p.type('ab');
        await p.coin(9);
        await p.check('after the click');
        await p.focus();
        await p.check('focused');
        await p.chord('Control+KeyZ');
        await p.check('undo');
        await p.chord('Control+Shift+KeyZ');
        await p.check('redo');
        await p.type('xy');
        await p.check('typed after');
    }, expect: (steps) => steps.at(-1).value.includes('xy') },
    { name: 'Ctrl+Z and Ctrl+Shift+Z after a paste', only: UNDOING, play: async (p) => {
        await p.clicks(unsolving(3));
        await p.copyToClipboard('plain', '5,9');
        await p.chord('Control+End');
        await p.chord('Control+KeyV');
        await p.check('pasted');
        await p.chord('Control+KeyZ');
        await p.check('undo');
        await p.chord('Control+Shift+KeyZ');
        await p.check('redo');
    }, expect: (steps) => steps[0].value.endsWith(',95,9') && steps[1].value === steps[0].value.slice(0, -3) },
    { name: 'paste plain text', play: async (p) => {
        await p.clicks(unsolving(6));
        await p.copyToClipboard('plain', '4,11\n16 ş');
        await p.clickAt(0.3, 0.2);
        await p.chord('Control+KeyV');
        await p.check('pasted');
    }, expect: (steps) => steps[0].value.includes('4,11\n16 ş') },
    { name: 'paste HTML, which arrives as plain text', play: async (p) => {
        await p.clicks(unsolving(6));
        await p.copyToClipboard('html');
        await p.chord('Control+End');
        await p.chord('Control+KeyV');
        await p.check('pasted');
    }, expect: (steps) => steps[0].value.endsWith('12,7\n3') },
    { name: 'Shift+arrows', play: async (p) => {
        await p.clicks(unsolving(40));
        await p.focus();
        await p.clickAt(0.4, 0.2);
        await p.chord('Shift+ArrowLeft');
        await p.chord('Shift+ArrowLeft');
        await p.check('two left');
        await p.chord('Shift+ArrowRight');
        await p.check('one back');
        await p.chord('Shift+ArrowDown');
        await p.check('a line down');
        await p.chord('Shift+ArrowUp');
        await p.chord('Shift+ArrowUp');
        await p.check('two lines up');
        await p.type('#');
        await p.check('typed over');
    }, expect: (steps) => steps[0].selection[0] < steps[0].selection[1] && steps[2].selection[1] - steps[2].selection[0] > 10 },
    { name: 'Up and Down through a long wrapped line (600 clicks)', play: async (p) => {
        await p.clicks(unsolving(600));
        await p.focus();
        await p.chord('Control+End');
        await p.check('at the end');
        // Every line and a few presses more, each place compared.
        const lines = await p.page.$eval(`#${p.id}`,
            (box) => Math.ceil(box.scrollHeight / parseFloat(getComputedStyle(box).lineHeight)));
        for (let i = 0; i < lines + 2; ++i) {
            await p.press('ArrowUp');
            await p.check(`up ${i + 1}`);
        }
        for (let i = 0; i < lines + 2; ++i) {
            await p.press('ArrowDown');
            await p.check(`down ${i + 1}`);
        }
        await p.press('ArrowUp', 5);
        await p.type('#');
        await p.check('typed five lines up');
    }, expect: (steps) => new Set(steps.map((step) => step.selection[0])).size > 20 },
    { name: 'Home, End, Ctrl+Home, Ctrl+End in a long line (600 clicks)', play: async (p) => {
        await p.clicks(unsolving(600));
        await p.focus();
        await p.clickAt(0.5, 0.4);
        await p.press('Home');
        await p.check('Home');
        await p.press('End');
        await p.check('End');
        await p.chord('Control+Home');
        await p.check('Ctrl+Home');
        await p.chord('Control+End');
        await p.check('Ctrl+End');
        await p.chord('Shift+Home');
        await p.check('Shift+Home');
    }, expect: (steps) => steps[2].selection[0] === 0 && steps[3].selection[0] === steps[3].value.length },
    { name: 'drag-select and copy', play: async (p) => {
        await p.clicks(unsolving(80));
        await p.drag([0.1, 0.2], [0.7, 0.6]);
        await p.check('selected');
        await p.chord('Control+KeyC');
        await p.check('copied', { clipboard: await p.pasted() });
    }, expect: ([selected, copied]) => selected.selection[1] - selected.selection[0] > 20
        && copied.clipboard === copied.value.slice(copied.selection[0], copied.selection[1]) },
    { name: 'double-click a number', play: async (p) => {
        await p.clicks(unsolving(80));
        await p.clickAt(0.35, 0.5, 2);
        await p.check('double-clicked');
    }, expect: (steps) => /^[\d,]+$/.test(steps[0].value.slice(steps[0].selection[0], steps[0].selection[1])) },
    { name: 'the caret after focus()', play: async (p) => {
        await p.focus();
        await p.check('at start');
        await p.clicks(unsolving(12));
        await p.coin(8);
        await p.focus();
        await p.check('after a click');
        await p.type('#');
        await p.check('typed');
    }, expect: (steps) => steps[0].focused && steps.at(-1).value.includes('#') },
    { name: 'IME composition', only: ['chromium'], play: async (p) => {
        await p.clicks(unsolving(84));
        await p.focus();
        await p.chord('Control+End');
        await p.compose(['h', 'he', 'hel', 'hell', 'hello'], 'hello');
        await p.check('composed at the end');
        await p.press('ArrowLeft', 30);
        await p.compose(['한', '한그', '한글'], '한글');
        await p.check('composed inside');
        await p.chord('Control+KeyZ');
        await p.check('undo');
    }, expect: (steps) => steps[0].value.endsWith('hello') && steps[1].value.includes('한글') },
];

// The first step where the two boxes part, said in a line or two rather than two long texts.
function firstDifference(line, plain) {
    for (let step = 0; step < Math.max(line.length, plain.length); ++step) {
        const [a, b] = [line[step], plain[step]];
        if (JSON.stringify(a) === JSON.stringify(b)) continue;
        if (!a || !b) return `step ${step}: ${a?.what ?? 'missing'} / ${b?.what ?? 'missing'}`;
        const parts = [];
        for (const key of Object.keys({ ...a, ...b })) {
            if (JSON.stringify(a[key]) === JSON.stringify(b[key])) continue;
            if (typeof a[key] === 'string' && typeof b[key] === 'string') {
                let at = 0;
                while (a[key][at] === b[key][at]) ++at;
                parts.push(`${key} from ${at}: ${JSON.stringify(a[key].slice(Math.max(0, at - 8), at + 12))} (${a[key].length} characters),`
                    + ` plain ${JSON.stringify(b[key].slice(Math.max(0, at - 8), at + 12))} (${b[key].length})`);
            } else {
                parts.push(`${key}: ${JSON.stringify(a[key])}, plain ${JSON.stringify(b[key])}`);
            }
        }
        return `after "${a.what}": ${parts.join('; ')}`;
    }
    return '';
}

describe('the answer line behaves as the browser\'s own text box', () => {
    for (const row of rows) {
        const skip = row.only && !row.only.includes(ENGINE) ? `needs ${row.only.join(' or ')}` : false;
        test(row.name, { skip }, async () => {
            const log = [];
            const played = {};
            for (const id of ['Memo1', 'Plain']) {
                const page = await boxesPage(engine.browser);
                try {
                    const player = new Player(page, id, log);
                    await row.play(player);
                    played[id] = player.steps;
                } finally {
                    await page.close();
                }
            }
            const difference = firstDifference(played.Memo1, played.Plain);
            assert.ok(!difference, `${ENGINE}: the answer line and a plain text box part ${difference}`);
            // And the row did what it says, so that two boxes alike in doing nothing do not pass.
            assert.ok(row.expect(played.Memo1), `${ENGINE}: the row did not do what it says: ${JSON.stringify(played.Memo1)}`);
        });
    }
});
