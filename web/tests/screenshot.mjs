// SPDX-License-Identifier: MIT
// Takes the pictures of the browser version (web/README.md): a game in progress on a 1280 × 800 screen
// and on a 360 × 640 phone (scripts/screenshots.sh runs it). usage: node screenshot.mjs SITE_DIR OUTPUT_DIR
import { join } from 'node:path';
import { launch, openPage, serve } from './browser.mjs';

const [site, output] = process.argv.slice(2);
const server = await serve(site);
const chromium = await launch();
try {
    for (const viewport of [{ width: 1280, height: 800 },
        { width: 360, height: 640, isMobile: true, hasTouch: true }]) {
        const page = await openPage(chromium.browser, server.url, viewport);
        await page.evaluate(() => document.fonts.ready);
        for (const cell of [2, 4, 7]) await page.click(`.coin[data-cell="${cell}"]`);
        await page.focus('#Memo1');
        await page.screenshot({ path: join(output, `screenshot-web-${viewport.width}x${viewport.height}.png`) });
        await page.close();
    }
} finally {
    await chromium.close();
    await server.stop();
}
