// SPDX-License-Identifier: MIT
// Lighthouse on the phone and the desktop settings, in Debian's Chromium. Accessibility, best
// practices and SEO are scored the same on any machine and must be 100; the performance score is
// timings on a machine shared with other work, so it is printed, not judged, and the audits behind
// it that are not timings are judged instead.
// Catches a page that loses accessibility, best practice or search scores, or grows in bytes.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { engine, server, startForTests } from './browser.mjs';

const site = process.env.HT_SITE;
assert.ok(site, 'HT_SITE must name the built site');

// What the page's bytes and markup decide, whatever the machine's speed.
const UNTIMED = ['uses-text-compression', 'render-blocking-resources', 'modern-image-formats',
    'uses-optimized-images', 'unminified-css', 'unused-css-rules', 'font-display',
    'unsized-images', 'total-byte-weight', 'dom-size', 'duplicated-javascript',
    'uses-passive-event-listeners', 'no-document-write', 'viewport', 'uses-long-cache-ttl'];

startForTests(site);

describe('lighthouse', () => {
    for (const [formFactor, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
        test(`${formFactor}: accessibility, best practices and SEO 100`, async (t) => {
            const port = Number(new URL(engine.browser.wsEndpoint()).port);
            const { lhr } = await lighthouse(server.url, { port, output: 'json', logLevel: 'error' },
                config);
            const scores = Object.fromEntries(Object.values(lhr.categories)
                .map((category) => [category.id, Math.round(category.score * 100)]));
            t.diagnostic(`${formFactor} scores: ${JSON.stringify(scores)}`);
            assert.deepEqual([scores.accessibility, scores['best-practices'], scores.seo], [100, 100, 100],
                JSON.stringify(scores));
            const failing = UNTIMED.filter((id) => lhr.audits[id] && lhr.audits[id].score !== null
                && lhr.audits[id].score < 1).map((id) => `${id}: ${lhr.audits[id].displayValue ?? ''}`);
            assert.deepEqual(failing, []);
            assert.ok(UNTIMED.filter((id) => lhr.audits[id]).length >= 10,
                'this Lighthouse still runs most of the audits judged here');
        });
    }
});
