// SPDX-License-Identifier: MIT
// Takes the README's picture of the browser version: a game in progress, clicked with the mouse.
// usage: node screenshot.mjs SITE_DIR OUTPUT.png
import { launch, openPage, serve } from './browser.mjs';

const [site, output] = process.argv.slice(2);
const server = await serve(site);
const chromium = await launch();
try {
    const page = await openPage(chromium.browser, server.url, { width: 432, height: 494 });
    for (const cell of [2, 4, 7]) {
        const row = Math.floor((cell - 1) / 4);
        const column = (cell - 1) % 4;
        await page.mouse.click(8 + 104 * column + 52, 41 + 104 * row + 52);
    }
    await page.click('#Memo1');
    await page.screenshot({ path: output });
} finally {
    await chromium.close();
    server.stop();
}
