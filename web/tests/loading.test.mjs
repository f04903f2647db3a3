// The page before and without its library, without JavaScript, and the
// local server under a malformed request.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// A page whose WebAssembly module waits for `release` (or fails with `fail`).
async function openHeld({ fail = false } = {}) {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/vendrel.wasm', async (route) => {
    await held;
    await (fail ? route.abort() : route.continue());
  });
  await page.goto(site.url, { waitUntil: 'domcontentloaded' });
  return { page, release };
}

test('"РАСЧЕТ" is harmless until the library has loaded, then works', async () => {
  const { page, release } = await openHeld();
  const button = page.getByRole('tabpanel', { name: 'Шары дракона' }).getByRole('button', { name: 'РАСЧЕТ' });
  assert.equal(await button.isDisabled(), true);
  assert.equal(await page.getByText('загрузка…').isVisible(), true);
  await page.getByLabel('Введите количество необходимых шаров:').press('Enter');
  await button.click({ force: true }).catch(() => {});
  release();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.getByText('загрузка…').isVisible(), false);
  await button.click();
  const report = page.getByRole('tabpanel', { name: 'Шары дракона' }).getByLabel('Отчёт', { exact: true });
  assert.match(await report.inputValue(), /Необходимое кол-во/);
});

test('without the WebAssembly module the page says so', async () => {
  const { page, release } = await openHeld({ fail: true });
  release();
  const alert = page.getByRole('alert').filter({ hasText: 'Не удалось загрузить' });
  await alert.waitFor();
  assert.match(await alert.textContent(), /Обновите страницу/);
  assert.equal(await page.getByRole('tabpanel', { name: 'Шары дракона' }).getByRole('button', { name: 'РАСЧЕТ' }).isDisabled(), true);
});

test('without JavaScript the page says what it needs', async () => {
  const context = await site.browser.newContext({ javaScriptEnabled: false });
  const page = await context.newPage();
  await page.goto(site.url);
  const shown = await page.locator('main').innerText();
  assert.match(shown, /Калькулятору нужен JavaScript/);
  assert.doesNotMatch(shown, /загрузка…/);
});

test('the local server answers a malformed address with 400 and goes on serving', async () => {
  const bad = await fetch(`${site.url}%E0%A4%A`);
  assert.equal(bad.status, 400);
  const good = await fetch(site.url);
  assert.equal(good.status, 200);
});
