// The planner computes in its worker: a slow answer says it is being
// computed, and a failure of the planner itself is reported as the
// program's, not as the player's mistake. (How free the page's main thread
// stays while a hostile plan is typed is measured by web/measure-typing.mjs.)

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { settled, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// Notes in the page whether "считаю…" was ever shown.
function watchBusy() {
  window.busyShown = false;
  const status = document.getElementById('plan-status');
  new MutationObserver(() => { window.busyShown ||= status.textContent === 'считаю…'; })
    .observe(status, { childList: true, characterData: true, subtree: true });
}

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
