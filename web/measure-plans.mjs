// Times the planner's module in Chromium on the hostile plans of
// bench/hostile-plans.txt: each link read by the library, planned five times,
// the fastest kept, as the page's own call would take it on its thread.
//
//   node web/measure-plans.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { start } from './tests/browser.mjs';

const root = join(import.meta.dirname, '..');
const links = readFileSync(join(root, 'bench', 'hostile-plans.txt'), 'utf8')
  .split('\n')
  .filter((line) => line.startsWith('#plan'));

const site = await start();
try {
  const page = await site.open();
  await page.waitForFunction(() => window.vendrel?.planner !== undefined);
  const times = await page.evaluate((list) => list.map((link) => {
    const lib = window.vendrel.planner;
    const inputs = lib.readPlanLink(link);
    let best = Infinity;
    let plan;
    for (let run = 0; run < 5; run += 1) {
      const start = performance.now();
      plan = lib.plan(inputs.family, inputs.level, inputs.count, inputs.prices, inputs.have,
        inputs.valued ? inputs.sell : [], inputs.budget, inputs.wants);
      best = Math.min(best, performance.now() - start);
    }
    return { link: link.slice(0, 60), ms: best, summary: plan.summary ?? JSON.stringify(plan) };
  }), links);
  for (const { link, ms, summary } of times) console.log(`${ms.toFixed(1)} ms  ${link}…  ${summary}`);
} finally {
  await site.stop();
}
