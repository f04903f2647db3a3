// The page as an installable app: after one visit it opens and computes
// offline, Chromium finds nothing stopping its installation, and a new
// version is fetched in the background and announced in one line.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { CHROMIUM_ARGS, SITE, settled, start } from './browser.mjs';
import { serve } from '../serve.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// Waits until the page is controlled by the site's worker.
async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  if (!await page.evaluate(() => navigator.serviceWorker.controller !== null)) {
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
  }
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
}

test('after one visit the page opens and computes offline', async () => {
  const page = await site.open();
  await controlled(page);
  await page.context().setOffline(true);
  await page.goto(`${site.url}#plan&f=orb&l=4&n=1&p1=1000`);
  await page.waitForSelector('body[data-ready="true"]');
  await settled(page);
  assert.match(await page.locator('#plan-summary').textContent(), /^Шары дракона, 4 уровень: нужно 1 шт\. Итого: /);
  await page.getByRole('tab', { name: 'Шары дракона' }).click();
  await page.getByRole('button', { name: 'РАСЧЕТ' }).click();
  assert.notEqual(await page.getByRole('textbox', { name: 'Отчёт' }).inputValue(), '');
  assert.deepEqual(page.failures, []);
});

test('Chromium reports the app installable, from a manifest with its icons', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'vendrel-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS, headless: true,
  });
  try {
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForSelector('body[data-ready="true"]');
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, data } = await cdp.send('Page.getAppManifest');
    assert.ok(url.endsWith('/manifest.webmanifest'));
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual(manifest.icons.filter((i) => i.type === 'image/png').map((i) => i.sizes), ['192x192', '512x512']);
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
});

// The copied site's next version: its worker rewritten for the files as they now are.
const publish = (copy) => execFileSync(process.execPath, [fileURLToPath(new URL('../make-worker.mjs', import.meta.url)), copy]);

// Runs `body` on a copy of the built site, served on its own, in a fresh
// browser context; the copy is where a next version is published.
async function withCopiedSite(body) {
  const copy = await mkdtemp(join(tmpdir(), 'vendrel-site-'));
  await cp(SITE, copy, { recursive: true });
  const { server, url } = await serve(copy);
  const context = await site.browser.newContext();
  try {
    await body({ copy, url, context });
  } finally {
    await context.close();
    server.close();
    await rm(copy, { recursive: true, force: true });
  }
}

test('a new version is fetched in the background and announced in one line', async () => {
  await withCopiedSite(async ({ copy, url, context }) => {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    await controlled(page);
    assert.equal(await page.locator('#page-update').textContent(), '');

    // The next version of the site: one file changed, its worker rewritten.
    const style = join(copy, 'app.css');
    await writeFile(style, `${await readFile(style, 'utf8')}\n/* next */\n`);
    publish(copy);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await page.getByText('Вышла новая версия: она откроется при следующем запуске.').waitFor();
    // The open page keeps its own version's files until the next start.
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 2, caches.join(' '));
  });
});

test('an open page keeps loading its own version\'s files after the next version is published', async () => {
  await withCopiedSite(async ({ copy, url, context }) => {
    const page = await context.newPage();
    const failures = [];
    page.on('pageerror', (error) => failures.push(String(error)));
    page.on('console', (message) => message.type() === 'error' && failures.push(message.text()));
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    await controlled(page);

    // The next version, whose files the old page cannot use: its planner's
    // worker and the chart's script fail if they are ever run.
    for (const name of ['plan-worker.js', 'uPlot.esm.js']) {
      await writeFile(join(copy, name), 'throw new Error("a file of the next version");\n');
    }
    publish(copy);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.getByText('Вышла новая версия: она откроется при следующем запуске.').waitFor();

    // The planner's chart is loaded only now, and the page reloaded: both
    // from the open version.
    await page.getByRole('tab', { name: 'Планировщик' }).click();
    await page.locator('#plan-chart canvas').waitFor();
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await page.getByRole('tab', { name: 'Планировщик' }).click();
    await page.locator('#plan-chart canvas').waitFor();
    await settled(page);
    assert.match(await page.getByLabel('Итого').textContent(), /\d/);
    assert.deepEqual(failures, []);
  });
});
