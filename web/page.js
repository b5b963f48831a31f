// SPDX-License-Identifier: MIT
// The page's event wiring: coin clicks and Reset run the game's own sequences (game.js, the rules
// of puzzle/ compiled to WebAssembly); the flags and the Instructions button are as on the
// desktop, with the Instructions caption as the only record of the language shown.
import createGame from './game.js';

const byId = (id) => document.getElementById(id);
const texts = JSON.parse(byId('texts').textContent);

// Writes the five texts in the order the desktop's flag handlers do; a text that is already
// shown is left alone.
function showLanguage(column, lang) {
    const set = (element, text) => { if (element.textContent !== text) element.textContent = text; };
    set(byId('Label3'), column[0]);
    set(byId('BitBtn33'), column[1]);
    set(byId('BitBtn34'), column[2]);
    if (document.title !== column[3]) document.title = column[3];
    set(byId('StatusBar1'), column[4]);
    document.documentElement.lang = lang;
    // Never shown: each coin tells a screen reader its cell and face in the language shown.
    for (const coin of document.querySelectorAll('.coin')) {
        const face = coin.dataset.face === 'heads' ? column[6] : column[7];
        coin.setAttribute('aria-label', column[5].replace('%1', coin.dataset.cell).replace('%2', face));
    }
}
byId('Image1').addEventListener('click', () => showLanguage(texts.en, 'en'));
byId('Image2').addEventListener('click', () => showLanguage(texts.tr, 'tr'));

// A modal dialog makes the rest of the page inert, as the disabled main window is; closing only
// hides it, so its text keeps the player's edits.
byId('BitBtn34').addEventListener('click', (event) => {
    const caption = event.currentTarget.textContent;
    const [turkish, english] = [byId('Form2'), byId('Form3')];
    if (caption === texts.tr[2]) { english.close(); turkish.showModal(); }
    if (caption === texts.en[2]) { turkish.close(); english.showModal(); }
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
for (let button = 1; button <= 32; ++button)
    byId(`BitBtn${button}`).addEventListener('click', () => game.coinClick(button));
byId('BitBtn33').addEventListener('click', () => game.resetClick());
document.body.dataset.ready = '';
