import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { launch, serve } from '/work/wt-19/web/tests/browser.mjs';
const server = await serve(process.argv[2]);
const chromium = await launch();
try {
  const port = Number(new URL(chromium.browser.wsEndpoint()).port);
  for (const [name, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const t = Date.now();
    const result = await lighthouse(server.url, { port, output: 'json', logLevel: 'error' }, config);
    const lhr = result.lhr;
    console.log(name, Date.now() - t, 'ms', Object.values(lhr.categories).map((c) => `${c.id}=${c.score}`).join(' '));
    for (const cat of Object.values(lhr.categories)) for (const ref of cat.auditRefs) {
      const a = lhr.audits[ref.id];
      if (a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative') console.log('  ', cat.id, ref.id, a.score, ref.weight, a.scoreDisplayMode, a.displayValue ?? '');
    }
  }
} finally { await chromium.close(); await server.stop(); }
