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
// page holds as its `value`, starting as its data-value, and changes as a text box's, by
// setRangeText(text, start, end), which costs what the change is long: a hidden <input> would
// copy and check its whole value at each change.
function holdText(element) {
    let text = element.dataset.value ?? '';
    Object.defineProperty(element, 'value', {
        get: () => text,
        set: (value) => { text = String(value); },
    });
    element.setRangeText = (middle, start, end) => { text = text.slice(0, start) + middle + text.slice(end); };
}

const board = byId('Board');
// The board's coins in cell order, one button for each cell, which stays the same element
// whatever it shows: its two face pictures are the window's two coin buttons of the cell, named
// as they are, which the rules show and hide through the bindings as the window's buttons.
const coins = [...board.querySelectorAll('.coin')].sort((a, b) => a.dataset.cell - b.dataset.cell);
const coinOf = (cell) => coins[cell - 1];
// The window's coin button whose face a cell's coin shows.
const shownButton = (coin) => Number(coin.querySelector('img:not([hidden])').dataset.button);
// Each coin is named by its cell and the face it shows, in the language given; a name it has
// already is left alone, so that a screen reader is sent no change that is none.
function nameCoins(language) {
    for (const coin of coins) {
        const name = language.coinNames[shownButton(coin) - 1];
        if (coin.getAttribute('aria-label') !== name) coin.setAttribute('aria-label', name);
    }
}
const panel = byId('Panel1');
// The answer line: the browser's own text box, which the rules change through setRangeText alone
// (web/bindings.cpp), so that its undo, input methods, selection and caret stay the browser's.
const memo = byId('Memo1');
const announce = byId('Announce');
const message = byId('Message');
const copy = byId('Copy');
const retry = byId('Retry');

// The page's lang follows the flags; before a flag is pressed it is the list's first language.
const shownLanguage = () => (document.documentElement.lang in texts
    ? document.documentElement.lang : Object.keys(texts)[0]);
const language = () => texts[shownLanguage()];
const pageText = (key) => language()[key];
// Cells tapped before the rules have loaded, played in order once they have.
const waiting = [];

// Until the game has started, an error anywhere in the page's script (an engine that lacks or
// refuses something the page asks of it) shows the failure message rather than a dead board; the
// script stopped part-way, so trying again loads the page afresh. A failed fetch of the rules
// tries the fetch again.
let started = false;
let halted = false;
function failedToStart(error) {
    if (started || halted) return;
    halted = true;
    console.error(error);
    if (!message.dataset.key) fail('loadFailed');
}
addEventListener('error', (event) => failedToStart(event.error));
addEventListener('unhandledrejection', (event) => failedToStart(event.reason));
retry.addEventListener('click', () => {
    if (halted) {
        location.reload();
        return;
    }
    unfail();
    startGame();
});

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

// Shows a control's new text in the text it has: a screen reader holding the control, or its
// text, keeps them, with the new words (a new text node would be a new object to it, and Orca
// fails on the old one it still holds, saying nothing of a control it reaches next). A text that
// is already shown is left alone.
function setText(element, text) {
    if (element.textContent === text) return;
    const only = element.childNodes.length === 1 ? element.firstChild : null;
    if (only?.nodeType === Node.TEXT_NODE) only.data = text;
    else element.textContent = text;
}

// The page's own texts follow the language shown: the copy button, and a failure message.
function showPageTexts() {
    const confirming = copy.dataset.state;
    setText(copy, pageText(confirming ?? 'copy'));
    copy.setAttribute('aria-label', confirming ? pageText(confirming) : pageText('copyName'));
    if (message.dataset.key) setText(byId('MessageText'), pageText(message.dataset.key));
    setText(retry, pageText('retry'));
}

// Writes the five texts in the order the desktop's flag handlers do.
function showLanguage(language) {
    setText(byId('Label3'), language.answerLabel);
    setText(byId('BitBtn33'), language.reset);
    setText(byId('BitBtn34'), language.instructions);
    if (document.title !== language.caption) document.title = language.caption;
    setText(byId('Caption'), language.caption);
    setText(byId('StatusBar1'), language.pageCredit);
    document.documentElement.lang = language.code;
    // Never shown: each coin tells a screen reader its cell and face in the language shown.
    nameCoins(language);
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

// An open dialog makes the rest of the page inert, as the disabled main window is; closing only
// hides it, so its text keeps the player's edits, and gives the focus back to Instructions.
// The rest turns inert a frame after the dialog's text has taken the focus: Firefox drops an
// inert page from its accessibility tree, and Orca, seeing the focused button go with it, would
// follow the focus into the dialog without a word; once the focus is in the dialog the page may
// go. So the dialog is shown without showModal (which makes the page inert at once), and does
// what a modal one does by itself: Escape closes it, and the page under it takes no input.
const mainWindow = byId('Window');
const instructions = byId('BitBtn34');
// While its dialog is open, Instructions has no name a screen reader would say (a zero-width
// space; it is out of reach, inert with the rest of the page, a frame later): Orca names the
// dialog that the focus enters only when the control the focus comes from is named otherwise,
// and Instructions is named as its dialog. Set with the focus's move, it is what Orca reads in
// every browser, whenever it comes to the move.
const UNNAMED = '\u200b';
function openDialog(dialog) {
    for (const other of document.querySelectorAll('dialog')) if (other !== dialog) other.close();
    instructions.setAttribute('aria-label', UNNAMED);
    dialog.show();
    dialog.querySelector('textarea').focus();
    requestAnimationFrame(() => setTimeout(() => { mainWindow.inert = dialog.open; }));
}
// The caption names the language; each language's dialog is named as its desktop window.
instructions.addEventListener('click', (event) => {
    const caption = event.currentTarget.textContent;
    const shown = Object.values(texts).find((language) => language.instructions === caption);
    if (!shown) return;
    hush();
    openDialog(byId(shown.instructionsWindow));
});
// The focus goes back to Instructions, named by its caption again, while the dialog is still
// open: closed first, the focus would pass through the page itself, and Orca would then take
// Instructions for where it already was, and say nothing.
function closeDialog(dialog) {
    mainWindow.inert = false;
    instructions.removeAttribute('aria-label');
    instructions.focus();
    dialog.close();
}
for (const dialog of document.querySelectorAll('dialog')) {
    dialog.querySelector('.close').addEventListener('click', () => closeDialog(dialog));
    dialog.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape' || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        closeDialog(dialog);
    });
}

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
    coinOf(target + 1).focus();
});

let game = null;

// The board key: wherever the focus is, a screen reader hears which cells show heads.
document.addEventListener('keydown', (event) => {
    if (event.key !== boardKey || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    if (game) say(game.toldBoard(shownLanguage()));
});

// A press on the coin clicks the window's coin button whose face it shows; the coin turns over
// in place, so a focus on it stays there. byPointer: pressed by a click or tap (the board's coins
// do not take the focus from a pointer).
function pressCoin(coin, byPointer) {
    // A press on a solved board changes nothing, and is not told again.
    const count = byId('Edit2').value;
    game.coinClick(shownButton(coin));
    if (byId('Edit2').value === count) return;
    afterMove(byPointer);
}

// After a press by pointer, what a screen reader is told waits until the pointer has been still
// for POINTER_QUIET ms, and a newer press's sentence takes its place. Orca stops speaking and
// drops what it was about to say when it sees a click, which it sees later than the page's
// change: told at once, the sentence of the last of quick clicks was lost.
const POINTER_QUIET = 250;
let pointerSentence;

// The newest cells stay in sight, and a screen reader is told what a sighted player reads off
// the page: the answer line and how many coins show heads, or the win (also once the game has
// loaded, where a screen reader said the page was loading).
function afterMove(byPointer = false) {
    nameCoins(language());
    memo.scrollTop = memo.scrollHeight;
    const sentence = game.toldAfterMove(shownLanguage());
    clearTimeout(pointerSentence);
    if (byPointer) pointerSentence = setTimeout(() => say(sentence), POINTER_QUIET);
    else say(sentence);
    coverBoard(!panel.hidden, byPointer);
    scheduleSave();
}

// While the solved picture is shown, the coins under it are neither tab stops nor in the
// accessibility tree; a focus that was on one of them, or a win by pointer, goes to the copy
// button, the player's next step.
function coverBoard(solved, byPointer) {
    const focusUnder = board.contains(document.activeElement) || document.activeElement === document.body;
    board.inert = solved;
    if (solved && (focusUnder || byPointer)) copy.focus();
}

// A coin pressed with the pointer leaves the focus where it was, as a click on the window's coin
// leaves it on the window: a screen reader then tells the press alone, not also the coin taking
// the focus, whose name would come after the press's sentence and cut it short.
board.addEventListener('mousedown', (event) => { if (event.target.closest('.coin')) event.preventDefault(); });
for (const coin of coins) {
    coin.addEventListener('click', (event) => {
        // A click from a key (Space, Enter) or from the page itself counts no presses (detail 0).
        if (game) pressCoin(coin, event.detail > 0);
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
// the two hidden fields, which face of each cell is shown (by the window's button it is), the
// solved picture and the answer line's colour, and the answer line as the player left it. The
// browser's own form memory cannot refill the game's fields without the coins: the hidden fields
// are no form controls, and the answer line asks for none (index.html) and is cleared at each load.
const SAVED_GAME = 'heads-tails-game';
const fields = { count: byId('Edit2'), sequence: byId('Edit1') };
for (const field of Object.values(fields)) holdText(field);
let restored = false;  // nothing is saved before the saved game has been put back (or dropped)

const shownButtons = () => [...board.querySelectorAll('.coin img:not([hidden])')].map((face) => face.id);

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
    for (const field of Object.values(fields)) field.value = field.dataset.value ?? '';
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
            // Shown at the start already, unless the rules rewrote it (a line the player edited).
            if (memo.value !== state.answer) memo.value = state.answer;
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
        memo.focus();
        memo.select();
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

// The rules' code, compiled as it arrives, asked for as index.html's preload asks for it (mode
// no-cors, credentials included, on the page's own origin): a fetch() takes a preloaded copy only
// of the same mode and credentials, and the module's own request (cors, same-origin) had WebKit
// fetch game.wasm a second time; this one every engine takes from the preload. Answers the module
// as its instantiateWasm does; a code that does not arrive or compile fails the start. After a
// failure it is asked for by an address of its own, as the module is: WebKit would answer a
// request like the preload's with the preload's failed answer again.
function compileRules(imports, receive, failed) {
    const code = byId('RulesCode').href;
    const asked = fetch(attemptAddress(code), { mode: 'no-cors', credentials: 'include' });
    WebAssembly.instantiateStreaming(asked, imports)
        .then(({ instance, module }) => receive(instance, module), failed);
    return {};
}

// Loads the rules of the page's own version, by the names the page gives them (a fresh copy of the
// module after a failure: the browser keeps a failed import), and starts the game: the saved
// game first, then the taps made while loading.
let attempts = 0;
// A file's address for this attempt: its own after the first, as a browser keeps a failed answer.
const attemptAddress = (address) => (attempts > 1 ? `${address}?attempt=${attempts}` : address);
async function startGame() {
    try {
        const rules = byId('Rules').href;
        attempts += 1;
        const { default: createGame } = await import(attemptAddress(rules));
        game = await new Promise((started, failed) => {
            createGame({ instantiateWasm: (imports, receive) => compileRules(imports, receive, failed) })
                .then(started, failed);
        });
    } catch (error) {
        console.error(error);
        fail('loadFailed');
        return;
    }
    board.removeAttribute('aria-busy');
    restoreGame();
    for (const cell of waiting.splice(0)) coinOf(cell).click();
    started = true;
    document.body.dataset.ready = '';
    const offline = () => loadSolvedPicture().catch(() => undefined).then(keepOffline);
    if (document.readyState === 'complete') offline();
    else addEventListener('load', offline, { once: true });
}

clearFields();
showSavedGame();
if (typeof WebAssembly !== 'object') {
    fail('noWebAssembly');
} else {
    startGame();
}
