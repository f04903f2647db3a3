// Times the planner's module in Chromium on the hostile plans of
// bench/hostile-plans.txt: each link read by the library, planned five times
// in the planner's worker, the fastest kept, from the page's request to its
// answer (as the page waits for it).
//
//   node web/measure-plans.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { start } from './tests/browser.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const links = readFileSync(join(root, 'bench', 'hostile-plans.txt'), 'utf8')
  .split('\n')
  .filter((line) => line.startsWith('#plan'));

const site = await start();
try {
  const page = await site.open();
  await page.waitForFunction(() => window.vendrel?.planner !== undefined);
  const times = await page.evaluate(async (list) => {
    const planner = window.vendrel.planner;
    const out = [];
    for (const link of list) {
      const { fields } = await planner.call('readPlanLink', link);
      let best = Infinity;
      let plan;
      for (let run = 0; run < 5; run += 1) {
        const start = performance.now();
        plan = await planner.call('plan', fields);
        best = Math.min(best, performance.now() - start);
      }
      out.push({ link: link.slice(0, 60), ms: best, summary: plan.summary ?? JSON.stringify(plan) });
    }
    return out;
  }, links);
  for (const { link, ms, summary } of times) console.log(`${ms.toFixed(1)} ms  ${link}…  ${summary}`);
} finally {
  await site.stop();
}
