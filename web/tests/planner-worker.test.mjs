// The planner computes in its worker: typing into a plan that takes long on
// hostile inputs never blocks the page's main thread, a slow answer says it
// is being computed, and a failure of the planner itself is reported as the
// program's, not as the player's mistake.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { settled, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// One of the hostile plans the benchmark times (bench/hostile-plans.txt):
// a stone budget whose search once ran to its work limit, 30 to 40 ms in
// the page's module then.
const HOSTILE = (await readFile(new URL('../../bench/hostile-plans.txt', import.meta.url), 'utf8'))
  .split('\n').find((line) => line.startsWith('#plan&f=stone&l=11&n=901431743&b=308039127'));
// A main-thread task longer than this is one a player notices.
const LONG_TASK_MS = 50;

// Notes in the page whether "считаю…" was ever shown.
function watchBusy() {
  window.busyShown = false;
  const status = document.getElementById('plan-status');
  new MutationObserver(() => { window.busyShown ||= status.textContent === 'считаю…'; })
    .observe(status, { childList: true, characterData: true, subtree: true });
}

test('typing into a hostile budget plan leaves the page\'s main thread free', async () => {
  assert.ok(HOSTILE);
  const page = await site.open(HOSTILE);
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
  const longTasks = await page.evaluate(() => window.longTasks);
  assert.deepEqual(longTasks.filter((ms) => ms > LONG_TASK_MS), []);
  assert.match(await page.getByLabel('Итого').textContent(), /\d/);
  assert.deepEqual(page.failures, []);
});

test('a plan that takes long says it is being computed, until its answer is shown', async () => {
  const page = await site.open('#plan&f=orb&l=7&n=1&p1=1000');
  await settled(page);
  await page.evaluate(watchBusy);
  // Every plan's answer held back for longer than the page waits before it
  // says that it is computing.
  await page.evaluate(() => {
    const { planner } = window.vendrel;
    const call = planner.call.bind(planner);
    planner.call = (name, ...args) => (name === 'plan'
      ? new Promise((resolve) => { setTimeout(resolve, 400); }).then(() => call(name, ...args))
      : call(name, ...args));
  });
  await page.getByLabel('Количество', { exact: true }).fill('2');
  await settled(page);
  assert.ok(await page.evaluate(() => window.busyShown), 'a plan that takes long says "считаю…"');
  assert.equal(await page.locator('#plan-status').textContent(), '');
  assert.match(await page.getByLabel('Итого').textContent(), /\d/);
  assert.deepEqual(page.failures, []);
});

test('a failure of the planner itself says it is the program\'s fault and keeps its reason for the console', async () => {
  const page = await site.open('#plan&f=orb&l=7&n=1&p1=1000');
  await settled(page);
  await page.evaluate(() => {
    const { planner } = window.vendrel;
    const call = planner.call.bind(planner);
    planner.call = (name, ...args) => (name === 'plan' ? Promise.reject(new Error('a planted fault')) : call(name, ...args));
  });
  await page.getByLabel('Количество', { exact: true }).fill('2');
  await settled(page);
  const fault = 'Планировщик не смог составить план. Это ошибка программы, а не ваших данных.';
  assert.equal(await page.locator('#plan-message').textContent(), fault);
  assert.equal(await page.getByLabel('Итого').textContent(), '—');
  assert.equal(await page.locator('[aria-invalid="true"]').count(), 0);
  assert.ok(page.failures.some((text) => text.includes('a planted fault')), page.failures.join('\n'));
});
