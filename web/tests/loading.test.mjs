// The page before and without its library, without JavaScript, and the
// local server: its types, its bounds, a malformed request.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { SITE, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// A page whose WebAssembly modules matching `modules` wait for `release` (or
// fail with `fail`).
async function openHeld({ fail = false, modules = '**/*.wasm' } = {}) {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(modules, async (route) => {
    await held;
    await (fail ? route.abort() : route.continue());
  });
  page.failures = [];
  page.on('console', (message) => message.type() === 'error' && page.failures.push(message.text()));
  await page.goto(site.url, { waitUntil: 'domcontentloaded' });
  return { page, release };
}

test('"РАСЧЕТ" is harmless until the library has loaded, then works', async () => {
  const { page, release } = await openHeld();
  const button = page.getByRole('tabpanel', { name: 'Шары дракона' }).getByRole('button', { name: 'РАСЧЕТ' });
  assert.equal(await button.isDisabled(), true);
  const loading = page.getByText('загрузка…').filter({ visible: true });
  assert.equal(await loading.count(), 1);
  await page.getByLabel('Введите количество необходимых шаров:').press('Enter');
  await button.click({ force: true }).catch(() => {});
  release();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await loading.count(), 0);
  await button.click();
  const report = page.getByRole('tabpanel', { name: 'Шары дракона' }).getByLabel('Отчёт', { exact: true });
  assert.match(await report.inputValue(), /Необходимое кол-во/);
});

test('on a slow connection the loading line shows from the first paint, before any script has arrived', async () => {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/app.js', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(site.url, { waitUntil: 'commit' });
  // The page's script is held: whatever shows is the markup's own.
  await page.getByText('загрузка…').filter({ visible: true }).waitFor();
  assert.equal(await page.evaluate(() => document.body.dataset.readyAt), undefined);
  release();
  await page.waitForSelector('body[data-ready-at]');
  assert.equal(await page.locator('#page-loading').isVisible(), false);
  await context.close();
});

test('without the WebAssembly module the page says so', async () => {
  const { page, release } = await openHeld({ fail: true });
  release();
  const alert = page.getByRole('alert').filter({ hasText: 'Не удалось загрузить' });
  await alert.waitFor();
  assert.match(await alert.textContent(), /Обновите страницу/);
  assert.equal(await page.getByRole('tabpanel', { name: 'Шары дракона' }).getByRole('button', { name: 'РАСЧЕТ' }).isDisabled(), true);
});

test('the planner opened before its module has arrived says so, then shows the plan', async () => {
  const { page, release } = await openHeld({ modules: '**/vendrel-planner.wasm' });
  await page.waitForSelector('body[data-ready-at]');
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  const panel = page.getByRole('tabpanel', { name: 'Планировщик' });
  assert.equal(await panel.getByText('загрузка…').isVisible(), true);
  release();
  await panel.getByLabel('Итого').waitFor();
  assert.match(await panel.getByLabel('Итого').textContent(), /\d/);
  assert.equal(await panel.getByText('загрузка…').isVisible(), false);
});

test('without the planner\'s module the calculators still answer, and the page says what is missing', async () => {
  const { page, release } = await openHeld({ fail: true, modules: '**/vendrel-planner.wasm' });
  release();
  await page.getByRole('alert').filter({ hasText: 'Не удалось загрузить' }).waitFor();
  // The reason stays for whoever opens the console.
  assert.ok(page.failures.some((text) => /vendrel-planner\.wasm|the planner could not be started/.test(text)), page.failures.join('\n'));
  const orb = page.getByRole('tabpanel', { name: 'Шары дракона' });
  await orb.getByRole('button', { name: 'РАСЧЕТ' }).click();
  assert.match(await orb.getByLabel('Отчёт', { exact: true }).inputValue(), /Необходимое кол-во/);
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  assert.equal(await page.getByText('загрузка…').filter({ visible: true }).count(), 0);
});

test('without JavaScript the page says what it needs', async () => {
  const context = await site.browser.newContext({ javaScriptEnabled: false });
  const page = await context.newPage();
  await page.goto(site.url);
  const shown = await page.locator('main').innerText();
  assert.match(shown, /Калькулятору нужен JavaScript/);
  assert.doesNotMatch(shown, /загрузка…/);
});

test('the local server: types the page needs, nothing outside the site, 400 for a malformed address', async () => {
  // A site with a file beside it that must stay out of reach.
  const dir = await mkdtemp(join(tmpdir(), 'vendrel-serve-'));
  await mkdir(join(dir, 'site'));
  await writeFile(join(dir, 'secret.txt'), 'not for the web');
  for (const name of ['index.html', 'vendrel.wasm', 'manifest.webmanifest']) await writeFile(join(dir, 'site', name), '');
  const { server, url } = await serve(join(dir, 'site'));
  // Sent as written: fetch() would resolve the dots itself.
  const get = (path) => new Promise((done, failed) => {
    http.get(url, { path: `/${path}` }, (response) => {
      response.resume();
      done(response);
    }).on('error', failed);
  });
  const cases = [
    ['', 200, 'text/html;charset=utf-8'],
    ['vendrel.wasm', 200, 'application/wasm'], // what streaming compilation insists on
    ['manifest.webmanifest', 200, 'application/manifest+json'],
    ['../secret.txt', 404],
    ['%2e%2e/secret.txt', 404],
    ['%2E%2E%2Fsecret.txt', 404],
    ['/', 200, 'text/html;charset=utf-8'], // "//": two slashes
    ['%E0%A4%A', 400],
    ['', 200, 'text/html;charset=utf-8'], // still serving
  ];
  try {
    for (const [path, status, type] of cases) {
      const response = await get(path);
      assert.equal(response.statusCode, status, path);
      if (type) assert.equal(response.headers['content-type'], type, path);
    }
  } finally {
    server.close();
    await rm(dir, { recursive: true, force: true });
  }
});

test('the local server on a port in use says so in one line and fails', async () => {
  const { server, url } = await serve(SITE);
  try {
    const port = new URL(url).port;
    const script = fileURLToPath(new URL('../serve.mjs', import.meta.url));
    const run = spawnSync(process.execPath, [script, SITE, port], { encoding: 'utf8' });
    assert.equal(run.status, 1);
    assert.equal(run.stderr, `serve.mjs: port ${port} is in use: give another port\n`);
  } finally {
    server.close();
  }
});
