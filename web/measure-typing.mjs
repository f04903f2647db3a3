// The page's main thread while a player types into a hostile budget plan
// (bench/hostile-plans.txt): the plan is computed in the planner's worker,
// so the longest main-thread task stays well under a frame. Keys 40 ms
// apart, as a quick typist's; prints the longest task of each run.
//   node web/measure-typing.mjs [RUNS]
import { readFile } from 'node:fs/promises';
import { settled, start } from './tests/browser.mjs';

const runs = Number(process.argv[2] ?? 5);
const hostile = (await readFile(new URL('../bench/hostile-plans.txt', import.meta.url), 'utf8'))
  .split('\n').find((line) => line.startsWith('#plan&f=stone&l=11&n=901431743&b=308039127'));

const site = await start();
try {
  const longest = [];
  for (let run = 0; run < runs; run += 1) {
    const page = await site.open(hostile);
    await settled(page);
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) => entry.duration)))
        .observe({ type: 'longtask' });
    });
    const budget = page.getByLabel('Бюджет', { exact: true });
    await budget.focus();
    await budget.press('End');
    // Other budgets while typing, then the hostile one again.
    for (const key of ['Backspace', '5', '1', 'Backspace', 'Backspace', '7']) {
      await budget.press(key);
      await page.waitForTimeout(40);
    }
    await settled(page);
    const tasks = await page.evaluate(() => window.longTasks);
    longest.push(tasks.length === 0 ? 0 : Math.max(...tasks));
    await page.context().close();
  }
  console.log(`longest main-thread task while typing (ms; 0: none over 50): ${longest.map((ms) => ms.toFixed(1)).join(', ')}`);
} finally {
  await site.stop();
}
