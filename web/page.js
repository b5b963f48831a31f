// SPDX-License-Identifier: MIT
// The page's event wiring: coin clicks and Reset run the game's own sequences (game.js, the rules
// of puzzle/ compiled to WebAssembly); the flags and the Instructions button are as on the
// desktop, with the Instructions caption as the only record of the language shown.
import createGame from './game.js';

const byId = (id) => document.getElementById(id);
// The number of coin buttons, and the texts of every language by language tag and by name, each
// with the coin buttons' spoken names (texts-json writes them from the desktop's texts library
// and puzzle/).
const { buttonCount, languages: texts } = JSON.parse(byId('texts').textContent);

// Writes the five texts in the order the desktop's flag handlers do; a text that is already
// shown is left alone.
function showLanguage(language) {
    const set = (element, text) => { if (element.textContent !== text) element.textContent = text; };
    set(byId('Label3'), language.answerLabel);
    set(byId('BitBtn33'), language.reset);
    set(byId('BitBtn34'), language.instructions);
    if (document.title !== language.caption) document.title = language.caption;
    set(byId('StatusBar1'), language.credit);
    document.documentElement.lang = language.code;
    // Never shown: each coin tells a screen reader its cell and face in the language shown.
    language.coinNames.forEach((name, index) => byId(`BitBtn${index + 1}`).setAttribute('aria-label', name));
}
// Each flag shows the language it is marked with.
for (const flag of document.querySelectorAll('.flag'))
    flag.addEventListener('click', () => showLanguage(texts[flag.lang]));

// A modal dialog makes the rest of the page inert, as the disabled main window is; closing only
// hides it, so its text keeps the player's edits.
byId('BitBtn34').addEventListener('click', (event) => {
    const caption = event.currentTarget.textContent;
    const [turkish, english] = [byId('Form2'), byId('Form3')];
    if (caption === texts.tr.instructions) { english.close(); turkish.showModal(); }
    if (caption === texts.en.instructions) { turkish.close(); english.showModal(); }
});
for (const dialog of document.querySelectorAll('dialog'))
    dialog.querySelector('.close').addEventListener('click', () => dialog.close());

// On a screen smaller than the window, the whole window shrinks; its layout stays as it is.
function fit() {
    const form = byId('Form1');
    form.style.zoom = '';
    // The layout viewport: a phone's innerWidth grows to fit a window that overflows it.
    const { clientWidth, clientHeight } = document.documentElement;
    const scale = Math.min(1, clientWidth / form.offsetWidth, clientHeight / form.offsetHeight);
    const zoom = scale < 1 ? String(scale) : '';
    // The instructions windows are a little narrower than the main window: the same scale fits.
    for (const element of [form, ...document.querySelectorAll('dialog')]) element.style.zoom = zoom;
}
addEventListener('resize', fit);
fit();

const game = await createGame();
for (let button = 1; button <= buttonCount; ++button)
    byId(`BitBtn${button}`).addEventListener('click', () => game.coinClick(button));
byId('BitBtn33').addEventListener('click', () => game.resetClick());
document.body.dataset.ready = '';
