// SPDX-License-Identifier: MIT
// The page's event wiring: coin clicks and Reset run the game's own sequences (game.js, the rules
// of puzzle/ compiled to WebAssembly); the flags and the Instructions button are as on the
// desktop, with the Instructions caption as the only record of the language shown. Around them:
// the keyboard's way across the board, what a screen reader is told (the sentences the desktop
// announces, composed by the same C++), the copy button, the state before the rules have loaded
// or when they cannot (with a way to try again, the tab's game shown meanwhile), the tab's game
// kept across loads (sessionStorage), and the offline copy (sw.js).
const byId = (id) => document.getElementById(id);
// The number of coin buttons, the board key, and the texts of every language by language tag and
// by name, each with the coin buttons' spoken names (texts-json writes them from the desktop's
// texts library and puzzle/).
const { languages: texts, boardKey } = JSON.parse(byId('texts').textContent);
// A hidden field of the game (the click count, the answer sequence): an element whose text the
// page holds as its `value`, starting as its data-value; the rules change it by splice(start,
// end, text), which costs what the change is long, not what the text is.
function holdText(element) {
    let text = element.dataset.value ?? '';
    Object.defineProperty(element, 'value', {
        get: () => text,
        set: (value) => { text = String(value); },
    });
    element.splice = (start, end, middle) => { text = text.slice(0, start) + middle + text.slice(end); };
}

// The answer line: an editable text of any length that a click changes at its two ends (the count
// at the start, the cells appended at the end). Chromium lays out a text field whole whenever its
// value changes, which would make a click's cost grow with the game; so the answer line is an
// editable element (role textbox) whose text is held in blocks of about CHUNK characters, each
// starting where a line of the one wrapped paragraph starts anyway, and each an inline box of the
// line's width (style.css), so that a screen reader reads one text. A click then lays out only
// its first and last block, which are kept to about EDGE characters: the count's first lines,
// and the newest cells, whose older lines join the block before. The element's `value` is the text without any block boundaries: what
// the rules read and write, what Copy and the saved game take, and what a copied selection holds.
const CHUNK = 8000;
// A line feed that ends the text shows no empty line after it unless another follows, which the
// browser adds when the player types one there: that one is not the player's text.
const withoutPlaceholder = (text) => (text.endsWith('\n') ? text.slice(0, -1) : text);
const withPlaceholder = (text) => (text.endsWith('\n') ? `${text}\n` : text);
const EDGE = 200;
class AnswerLine {
    constructor(element) {
        this.element = element;
        this.text = '';
        // One range for every measurement: each live range costs every later change of the page.
        this.range = document.createRange();
        // Each block with the place its last line ends ({ height, right } in its own pixels) when
        // its end was made a block boundary; a block whose last line still ends there may keep it.
        this.ends = new WeakMap();
        this.changed = Infinity;  // the first block changed since the boundaries were checked
        Object.defineProperty(element, 'value', {
            get: () => this.text,
            set: (text) => { this.replace(0, this.text.length, String(text)); },
        });
        element.splice = (start, end, middle) => this.replace(start, end, middle);
        element.addEventListener('beforeinput', (event) => this.crossBoundary(event));
        element.addEventListener('input', () => this.read());
        for (const type of ['copy', 'cut']) element.addEventListener(type, (event) => this.copySelection(event));
        element.addEventListener('dragstart', (event) => {
            const text = this.selected();
            if (text !== null) event.dataTransfer.setData('text/plain', text);
        });
        // A new width, zoom or font moves every line end.
        new ResizeObserver(() => this.rebreak(0)).observe(element, { box: 'device-pixel-content-box' });
        document.fonts.addEventListener('loadingdone', () => this.rebreak(0));
    }

    blocks() { return this.element.children; }

    // Replaces text[start, end) with `middle`, changing only the blocks that hold that part.
    replace(start, end, middle) {
        const whole = start === 0 && end === this.text.length;
        this.text = this.text.slice(0, start) + middle + this.text.slice(end);
        const blocks = this.blocks();
        if (whole || blocks.length === 0) {
            // settle() splits it into blocks.
            this.element.replaceChildren(...(this.text ? [this.block(withPlaceholder(this.text))] : []));
            this.changed = Infinity;
            return;
        }
        // The block holding `start` (the one before when it lies on a boundary, unless that is the
        // first), and the block holding `end`.
        let first = 0, offset = 0;
        while (first < blocks.length - 1 && offset + blocks[first].firstChild.length < start) {
            offset += blocks[first].firstChild.length;
            ++first;
        }
        let last = first, lastOffset = offset;
        while (last < blocks.length - 1 && lastOffset + blocks[last].firstChild.length < end) {
            lastOffset += blocks[last].firstChild.length;
            ++last;
        }
        const node = blocks[first].firstChild;
        if (last > first) {
            // Across blocks (a player's edit, a new game): the blocks between become one.
            let joined = '';
            for (let merged = first + 1; merged <= last; ++merged) joined += blocks[merged].firstChild.data;
            for (let merged = first + 1; merged <= last; ++merged) blocks[first + 1].remove();
            node.appendData(joined);
        }
        node.replaceData(start - offset, end - start, middle);
        if (node.length === 0) blocks[first].remove();
        this.changed = Math.min(this.changed, first);
    }

    block(text) {
        const block = document.createElement('div');
        block.textContent = text;
        return block;
    }

    // Where the last line of a block ends, in its own pixels.
    lastLineEnd(block) {
        const node = block.firstChild;
        this.range.setStart(node, node.length - 1);
        this.range.setEnd(node, node.length);
        const box = block.getBoundingClientRect();
        const end = this.range.getBoundingClientRect();
        this.range.collapse();
        return { height: box.height, right: end.right - box.left };
    }

    // After a change, before the frame: a changed block that is not the last keeps its boundary
    // only if its last line still ends where it did; otherwise every line end from it on is laid
    // out again. A last block grown past EDGE gives all but its last line to the block before (or
    // to a new block, when that one is the first or has CHUNK characters).
    settle() {
        const blocks = this.blocks();
        const changed = this.changed;
        this.changed = Infinity;
        if (changed < blocks.length - 1) {
            const block = blocks[changed];
            const was = this.ends.get(block);
            const now = this.lastLineEnd(block);
            if (!was || Math.abs(was.height - now.height) > 0.01 || Math.abs(was.right - now.right) > 0.01) {
                this.rebreak(changed);
                return;
            }
        }
        const last = blocks[blocks.length - 1];
        if (!last) return;
        const node = last.firstChild;
        if (node.length > 2 * CHUNK) {
            this.rebreak(blocks.length - 1);
        } else if (node.length > EDGE) {
            const start = this.lastLineStart(node, 0, node.length - 1);
            if (start <= 0) return;
            const before = blocks.length > 2 ? blocks[blocks.length - 2] : null;
            if (before && before.firstChild.length + start <= CHUNK) {
                before.firstChild.appendData(node.data.slice(0, start));
                node.deleteData(0, start);
                this.ends.set(before, this.lastLineEnd(before));
            } else {
                this.splitAt(last, [start]);
            }
        }
    }

    // The first character of the line that holds character `at` of `node`, searched from `from`
    // on; the line start must not follow a line feed (a block ending in one would add a line).
    lastLineStart(node, from, at) {
        const top = (index) => {
            this.range.setStart(node, index);
            this.range.setEnd(node, index + 1);
            return this.range.getBoundingClientRect().top;
        };
        if (node.data[at] === '\n') return -1;
        let low = Math.max(from, node.data.lastIndexOf('\n', at) + 1), high = at;
        const line = top(at);
        // The first index of [low, high] on the line of `at` (tops grow with the line).
        while (low < high) {
            const middle = (low + high) >> 1;
            if (top(middle) >= line - 0.5) high = middle; else low = middle + 1;
        }
        this.range.collapse();
        const inPair = /[\udc00-\udfff]/.test(node.data[low]);
        return low > from && node.data[low - 1] !== '\n' && !inPair ? low : -1;
    }

    // Splits a block's text at the offsets given (ascending), each the start of one of its lines.
    splitAt(block, offsets) {
        const pieces = [];
        let node = block.firstChild;
        for (let index = offsets.length - 1; index >= 0; --index) pieces.unshift(node.splitText(offsets[index]));
        const blocks = pieces.map((piece) => {
            const next = document.createElement('div');
            next.append(piece);
            return next;
        });
        block.after(...blocks);
        // Each boundary's place, measured once the blocks are laid out.
        for (const done of [block, ...blocks.slice(0, -1)]) this.ends.set(done, this.lastLineEnd(done));
    }

    // Lays out the line ends again from block `from` on: its text and the rest become blocks of
    // about CHUNK characters (EDGE for the first, its last line for the last), each ending where
    // one of its lines ends. Each is found in a window of the text a little longer than the
    // block: a line starts where it does in the whole paragraph whatever comes after it, so no
    // layout is of more than a window, however long the text (a paste of megabytes). The
    // selection is kept.
    rebreak(from) {
        const blocks = this.blocks();
        this.changed = Infinity;
        if (from >= blocks.length) return;
        const selection = getSelection();
        const kept = this.element.contains(selection.focusNode)
            ? [this.offsetOf(selection.anchorNode, selection.anchorOffset), this.offsetOf(selection.focusNode, selection.focusOffset)]
            : null;
        let text = '';
        for (let index = from; index < blocks.length; ++index) text += blocks[index].firstChild.data;
        while (blocks.length > from + 1) blocks[from + 1].remove();
        let block = blocks[from];
        let size = from === 0 ? EDGE : CHUNK;
        while (text.length > size + EDGE) {
            block.firstChild.data = text.slice(0, size + 2 * EDGE);
            const start = this.lastLineStart(block.firstChild, 0, size);
            if (start <= 0) {
                size += CHUNK;
                continue;
            }
            block.firstChild.data = text.slice(0, start);
            this.ends.set(block, this.lastLineEnd(block));
            text = text.slice(start);
            const next = document.createElement('div');
            next.append(text.slice(0, 1));
            block.after(next);
            block = next;
            size = CHUNK;
        }
        block.firstChild.data = text;
        // And the newest cells: the last line.
        const newest = text.length > EDGE ? this.lastLineStart(block.firstChild, 0, text.length - 1) : -1;
        if (newest > 0) this.splitAt(block, [newest]);
        if (kept && !kept.includes(null)) selection.setBaseAndExtent(...this.pointAt(kept[0]), ...this.pointAt(kept[1]));
    }

    // A caret at the start of a block is also at the end of the block before, as at any line end
    // of a paragraph; a deletion there must take the character before (or after) it, not the
    // boundary, which the browser would take for a paragraph's end. So the caret goes to the side
    // of the boundary where the character to delete is.
    crossBoundary(event) {
        const selection = getSelection();
        const node = selection.focusNode;
        if (!selection.isCollapsed || node?.nodeType !== Node.TEXT_NODE || node.parentNode.parentNode !== this.element) return;
        const block = node.parentNode;
        if (/^delete.*Backward$/.test(event.inputType) && selection.focusOffset === 0 && block.previousElementSibling) {
            const before = block.previousElementSibling.firstChild;
            selection.collapse(before, before.length);
        } else if (/^delete.*Forward$/.test(event.inputType) && selection.focusOffset === node.length
            && block.nextElementSibling) {
            selection.collapse(block.nextElementSibling.firstChild, 0);
        }
    }

    // The player's edit: the text is read back from the blocks; anything but a block holding one
    // text (a line break the browser inserted, blocks merged or emptied) is made blocks again.
    read() {
        const blocks = [...this.element.childNodes];
        const plain = blocks.every((block) => block.nodeName === 'DIV' && block.childNodes.length === 1
            && block.firstChild.nodeType === Node.TEXT_NODE && block.firstChild.length > 0);
        if (plain) {
            this.text = withoutPlaceholder(blocks.map((block) => block.firstChild.data).join(''));
            // The block edited is the one the caret is in.
            const edited = blocks.findIndex((block) => block.contains(getSelection().focusNode));
            this.changed = Math.max(0, edited);
            this.settle();
            return;
        }
        const caret = this.offsetOf(getSelection().focusNode, getSelection().focusOffset);
        this.text = withoutPlaceholder(this.textOf(this.element));
        this.element.replaceChildren(...(this.text ? [this.block(withPlaceholder(this.text))] : []));
        this.rebreak(0);
        if (caret !== null && this.element.contains(document.activeElement)) getSelection().collapse(...this.pointAt(caret));
    }

    // An element's text as the player sees it: a line break is a line feed, a block boundary
    // nothing.
    textOf(node) {
        if (node.nodeType === Node.TEXT_NODE) return node.data;
        if (node.nodeName === 'BR') return node === node.parentNode.lastChild && node.parentNode !== this.element ? '' : '\n';
        return [...node.childNodes].map((child) => this.textOf(child)).join('');
    }

    // The place in the text of a point in the element (null if outside it).
    offsetOf(container, offset) {
        if (!container || !this.element.contains(container)) return null;
        if (container.nodeType === Node.TEXT_NODE && container.parentNode.parentNode === this.element
            && container.parentNode.childNodes.length === 1) {
            let at = offset;
            for (let block = container.parentNode.previousElementSibling; block; block = block.previousElementSibling)
                at += block.textContent.length;
            return at;
        }
        const range = document.createRange();
        range.selectNodeContents(this.element);
        range.setEnd(container, offset);
        return this.textOf(range.cloneContents()).length;
    }

    // The point in the blocks of a place in the text.
    pointAt(at) {
        const blocks = this.blocks();
        for (const block of blocks) {
            if (at <= block.firstChild.length) return [block.firstChild, at];
            at -= block.firstChild.length;
        }
        return [this.element, blocks.length];
    }

    // The text of the selection in the answer line, or null if it is not in it.
    selected() {
        const selection = getSelection();
        if (selection.rangeCount === 0 || selection.isCollapsed) return null;
        const range = selection.getRangeAt(0);
        const start = this.offsetOf(range.startContainer, range.startOffset);
        const end = this.offsetOf(range.endContainer, range.endOffset);
        return start === null || end === null ? null : this.text.slice(start, end);
    }

    copySelection(event) {
        const text = this.selected();
        if (text === null) return;
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
        if (event.type === 'cut') document.execCommand('delete');
    }

    selectAll() {
        this.element.focus();
        getSelection().selectAllChildren(this.element);
    }
}

const board = byId('Board');
const panel = byId('Panel1');
const memo = byId('Memo1');
const answerLine = new AnswerLine(memo);
// The label of a text box puts the focus in it.
byId('Label3').addEventListener('click', () => memo.focus());
const announce = byId('Announce');
const message = byId('Message');
const copy = byId('Copy');
const retry = byId('Retry');

// The page's lang follows the flags; before a flag is pressed it is the list's first language.
const shownLanguage = () => (document.documentElement.lang in texts
    ? document.documentElement.lang : Object.keys(texts)[0]);
const language = () => texts[shownLanguage()];
const pageText = (key) => language()[key];

// Has a screen reader say a sentence once, through the polite live region, without moving the
// focus. A new element each time, so that the same sentence said again is heard again.
function say(sentence) {
    const line = document.createElement('span');
    line.textContent = sentence;
    announce.replaceChildren(line);
}
// Emptied before a dialog opens: the region would otherwise be read again as the rest of the page
// comes back when the dialog closes.
const hush = () => announce.replaceChildren();

// The page's own texts follow the language shown: the copy button, and a failure message.
function showPageTexts() {
    const confirming = copy.dataset.state;
    copy.textContent = pageText(confirming ?? 'copy');
    copy.setAttribute('aria-label', confirming ? pageText(confirming) : pageText('copyName'));
    if (message.dataset.key) byId('MessageText').textContent = pageText(message.dataset.key);
    retry.textContent = pageText('retry');
}

// Writes the five texts in the order the desktop's flag handlers do; a text that is already
// shown is left alone.
function showLanguage(language) {
    const set = (element, text) => { if (element.textContent !== text) element.textContent = text; };
    set(byId('Label3'), language.answerLabel);
    set(byId('BitBtn33'), language.reset);
    set(byId('BitBtn34'), language.instructions);
    if (document.title !== language.caption) document.title = language.caption;
    set(byId('Caption'), language.caption);
    set(byId('StatusBar1'), language.pageCredit);
    document.documentElement.lang = language.code;
    // Never shown: each coin tells a screen reader its cell and face in the language shown.
    language.coinNames.forEach((name, index) => byId(`BitBtn${index + 1}`).setAttribute('aria-label', name));
    showPageTexts();
}
// Each flag shows the language it is marked with.
for (const flag of document.querySelectorAll('.flag')) {
    flag.addEventListener('click', () => {
        showLanguage(texts[flag.lang]);
        scheduleSave();
        if (game) say(game.toldLanguage(flag.lang));
    });
}

// A modal dialog makes the rest of the page inert, as the disabled main window is; closing only
// hides it, so its text keeps the player's edits.
// The caption names the language; each language's dialog is named as its desktop window.
byId('BitBtn34').addEventListener('click', (event) => {
    const caption = event.currentTarget.textContent;
    const shown = Object.values(texts).find((language) => language.instructions === caption);
    if (!shown) return;
    const opened = byId(shown.instructionsWindow);
    hush();
    for (const dialog of document.querySelectorAll('dialog')) if (dialog !== opened) dialog.close();
    opened.showModal();
});
for (const dialog of document.querySelectorAll('dialog'))
    dialog.querySelector('.close').addEventListener('click', () => dialog.close());

// A cell's button that is shown (one of its two always is).
const shownCoin = (cell) => board.querySelector(`.coin[data-cell="${cell}"]:not([hidden])`);

// The arrow keys move across the board, Home and End to its first and last cell.
const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
board.addEventListener('keydown', (event) => {
    const coin = event.target.closest('.coin');
    if (!coin || event.altKey || event.ctrlKey || event.metaKey) return;
    const cell = Number(coin.dataset.cell) - 1;
    let target;
    if (event.key in moves) {
        const [down, right] = moves[event.key];
        const row = Math.min(3, Math.max(0, Math.floor(cell / 4) + down));
        const col = Math.min(3, Math.max(0, (cell % 4) + right));
        target = 4 * row + col;
    } else if (event.key === 'Home') {
        target = 0;
    } else if (event.key === 'End') {
        target = 15;
    } else {
        return;
    }
    event.preventDefault();
    shownCoin(target + 1).focus();
});

let game = null;

// The board key: wherever the focus is, a screen reader hears which cells show heads.
document.addEventListener('keydown', (event) => {
    if (event.key !== boardKey || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    if (game) say(game.toldBoard(shownLanguage()));
});
// Cells tapped before the rules have loaded, played in order once they have.
const waiting = [];

function pressCoin(button) {
    const coin = byId(`BitBtn${button}`);
    const hadFocus = document.activeElement === coin;
    // A press on a solved board changes nothing, and is not told again.
    const count = byId('Edit2').value;
    game.coinClick(button);
    if (byId('Edit2').value === count) return;
    // The pressed button is hidden now; its cell's other face takes the focus, so Space presses
    // the same cell again and Tab goes on from there.
    if (hadFocus && coin.hidden) shownCoin(coin.dataset.cell).focus();
    afterMove();
}

// The newest cells stay in sight, and a screen reader is told what a sighted player reads off
// the page: the answer line and how many coins show heads, or the win (also once the game has
// loaded, where a screen reader said the page was loading).
function afterMove() {
    answerLine.settle();
    memo.scrollTop = memo.scrollHeight;
    say(game.toldAfterMove(shownLanguage()));
    coverBoard(!panel.hidden);
    scheduleSave();
}

// While the solved picture is shown, the coins under it are neither tab stops nor in the
// accessibility tree; a focus that was on one of them goes to the copy button, the player's next
// step.
function coverBoard(solved) {
    const focusUnder = board.contains(document.activeElement) || document.activeElement === document.body;
    board.inert = solved;
    if (solved && focusUnder) copy.focus();
}

for (const coin of document.querySelectorAll('.coin')) {
    const button = Number(coin.id.slice('BitBtn'.length));
    coin.addEventListener('click', () => {
        if (game) pressCoin(button);
        else if (!message.dataset.key) waiting.push(Number(coin.dataset.cell));
    });
}
byId('BitBtn33').addEventListener('click', () => {
    if (!game) return;
    game.resetClick();
    afterMove();
});

// The tab's game, kept in sessionStorage at each change and put back whole on any load of the tab
// (a reload, a restore after the browser discarded it, history without its cache): the language,
// the two hidden fields, which button of each cell is shown, the solved picture and the answer
// line's colour, and the answer line as the player left it. The browser's own form memory cannot
// refill the game's fields without the coins: none of them is a form control.
const SAVED_GAME = 'heads-tails-game';
const fields = { count: byId('Edit2'), sequence: byId('Edit1') };
for (const field of Object.values(fields)) holdText(field);
let restored = false;  // nothing is saved before the saved game has been put back (or dropped)

const shownButtons = () => [...board.querySelectorAll('.coin:not([hidden])')].map((coin) => coin.id);

function gameState() {
    return {
        language: shownLanguage(), count: fields.count.value, sequence: fields.sequence.value,
        board: shownButtons(), solved: !panel.hidden, green: memo.classList.contains('solved'),
        answer: memo.value,
    };
}

let saveTimer;
function saveGame() {
    clearTimeout(saveTimer);
    saveTimer = undefined;
    if (!restored) return;
    try {
        sessionStorage.setItem(SAVED_GAME, JSON.stringify(gameState()));
    } catch (error) {
        // Storage full (a huge paste) or refused: the last state saved is kept, whole.
        console.warn('The game could not be saved:', error);
    }
}
// At most four times a second, so that a click's cost does not grow with the game's length, and
// always before the page goes away (hidden first, when the browser discards it).
function scheduleSave() {
    saveTimer ??= setTimeout(saveGame, 250);
}
memo.addEventListener('input', scheduleSave);
addEventListener('pagehide', saveGame);
document.addEventListener('visibilitychange', () => { if (document.hidden) saveGame(); });

// What a loaded page shows before anything is put back, whatever the browser refilled.
function clearFields() {
    for (const field of document.querySelectorAll('textarea')) field.value = field.defaultValue;
    for (const field of [memo, ...Object.values(fields)]) field.value = field.dataset.value ?? '';
}

// The saved state if it has every field and a language the page has; undefined if there is none
// (or storage is refused), null if it cannot be read.
function readSavedGame() {
    try {
        const saved = sessionStorage.getItem(SAVED_GAME);
        if (saved === null) return undefined;
        const state = JSON.parse(saved);
        const strings = ['language', 'count', 'sequence', 'answer'].every((key) => typeof state?.[key] === 'string');
        return strings && Object.hasOwn(texts, state.language) && Array.isArray(state.board) ? state : null;
    } catch (error) {
        return error instanceof SyntaxError ? null : undefined;
    }
}

// The saved language and answer line, shown as the page starts, before the rules have loaded
// (or when they cannot): the player sees the game's language and can copy its answer at once.
// Nothing is saved until the rules have put the whole game back.
function showSavedGame() {
    const state = readSavedGame();
    if (!state) return;
    showLanguage(texts[state.language]);
    memo.value = state.answer;
}

// What the page shows when a saved game is dropped: a new game in the first language.
function dropSavedGame(why) {
    console.warn(why);
    clearFields();
    showLanguage(Object.values(texts)[0]);
}

// The rules check the saved record by playing it once from the initial board and write it into
// the fields (restoreRecord); it is kept only if it gives the very board, picture and colour
// saved, and otherwise dropped whole.
function restoreGame() {
    const state = readSavedGame();
    if (state) {
        const replayed = game.restoreRecord(state.count, state.sequence);
        const now = gameState();
        if (replayed && now.solved === state.solved && now.green === state.green
            && now.board.join() === state.board.join()) {
            memo.value = state.answer;
            showLanguage(texts[state.language]);
        } else {
            if (replayed) game.resetClick();
            dropSavedGame('The saved game does not replay to the board it claims; starting afresh.');
        }
    } else if (state !== undefined) {
        dropSavedGame('The saved game cannot be read; starting afresh.');
    }
    restored = true;
    afterMove();
}

// Copies the answer line; the button says for a moment that it did, or how else to do it.
let copyTimer;
copy.addEventListener('click', async () => {
    let state = 'copied';
    try {
        await navigator.clipboard.writeText(memo.value);
    } catch {
        answerLine.selectAll();
        state = 'copyFailed';
    }
    copy.dataset.state = state;
    showPageTexts();
    say(pageText(state));
    clearTimeout(copyTimer);
    copyTimer = setTimeout(() => { delete copy.dataset.state; showPageTexts(); }, 2000);
});

// Asked for once the rules have loaded, so its bytes do not hold up the coins on a slow link; a
// win before it arrives shows the panel's face, as large as the picture.
function loadSolvedPicture() {
    const image = byId('Image3');
    // The plain file first: WebKit chooses at once from a srcset given alone, and would fetch the
    // scale-2 picture at scale 1.
    image.src = image.dataset.src;
    image.srcset = image.dataset.srcset;
    return image.decode();
}

// The coins take no taps and look it; a failed load can be tried again, a missing WebAssembly not.
function fail(key) {
    message.dataset.key = key;
    message.hidden = false;
    retry.hidden = key !== 'loadFailed';
    showPageTexts();
    for (const coin of document.querySelectorAll('.coin')) coin.disabled = true;
    waiting.length = 0;
    board.removeAttribute('aria-busy');
    document.body.dataset.failed = key;
}

function unfail() {
    delete message.dataset.key;
    message.hidden = true;
    for (const coin of document.querySelectorAll('.coin')) coin.disabled = false;
    board.setAttribute('aria-busy', 'true');
    delete document.body.dataset.failed;
}

// The one script address the page hands the browser, its service worker's, under the page's
// Trusted Types policy (which lets no other through).
const scriptAddresses = window.trustedTypes?.createPolicy('heads-tails', {
    createScriptURL: (address) => {
        if (address !== 'sw.js') throw new TypeError(`not a script of the page: ${address}`);
        return address;
    },
});

// The offline copy, made once the game is playing and every picture has arrived: the worker
// stores the site and, from the browser's cache, the pictures at this screen's density, which
// only the page knows. A browser without service workers (or a page opened from a file) plays
// online only.
function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register(scriptAddresses?.createScriptURL('sw.js') ?? 'sw.js')
        .then(() => navigator.serviceWorker.ready)
        .then((registration) => new Promise((stored, failed) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = ({ data }) => (data.error ? failed(new Error(data.error)) : stored());
            const pictures = [...new Set([...document.images].map((image) => image.currentSrc))].filter(Boolean);
            registration.active.postMessage({ pictures }, [channel.port2]);
        }))
        .then(() => { document.body.dataset.offline = ''; })
        .catch((error) => console.warn('No offline copy:', error));
}

// Loads the rules of the page's own version, by the names the page gives them (a fresh copy of the
// module after a failure: the browser keeps a failed import), and starts the game: the saved
// game first, then the taps made while loading.
let attempts = 0;
async function startGame() {
    try {
        const rules = byId('Rules').href;
        const { default: createGame } = await import(attempts++ ? `${rules}?attempt=${attempts}` : rules);
        game = await createGame({ locateFile: () => byId('RulesCode').href });
    } catch (error) {
        console.error(error);
        fail('loadFailed');
        return;
    }
    board.removeAttribute('aria-busy');
    restoreGame();
    for (const cell of waiting.splice(0)) shownCoin(cell).click();
    document.body.dataset.ready = '';
    const offline = () => loadSolvedPicture().catch(() => undefined).then(keepOffline);
    if (document.readyState === 'complete') offline();
    else addEventListener('load', offline, { once: true });
}

retry.addEventListener('click', () => {
    unfail();
    startGame();
});

clearFields();
showSavedGame();
if (typeof WebAssembly !== 'object') {
    fail('noWebAssembly');
} else {
    startGame();
}
