// The site against an empty static page served the same way, side by side in
// one run of headless Chromium: what each transfers (and would transfer
// gzip-compressed), and the time from navigation to the first report shown
// (for the empty page, to its load event). Runs alternate; medians.
//   node web/measure.mjs [RUNS]

import { mkdtemp, readdir, readFile, writeFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SITE, start } from './tests/browser.mjs';
import { serve } from './serve.mjs';

const runs = Number(process.argv[2] ?? 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function sizes(dir) {
  let raw = 0;
  let gzip = 0;
  for (const name of await readdir(dir)) {
    const body = await readFile(join(dir, name));
    raw += body.length;
    gzip += gzipSync(body, { level: 9 }).length;
  }
  return { raw, gzip };
}

const empty = await mkdtemp(join(tmpdir(), 'vendrel-empty-'));
await writeFile(join(empty, 'index.html'), '<!DOCTYPE html><html lang="ru"><title>пусто</title></html>\n');
const emptyServer = await serve(empty);
const site = await start();

const siteTimes = [];
const emptyTimes = [];
for (let i = 0; i < runs; i += 1) {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('body[data-ready="true"]');
  // Ready (the library loaded) plus one press of РАСЧЕТ, both timed in the page.
  siteTimes.push(await page.evaluate(() => {
    const pressed = performance.now();
    document.querySelector('#panel-orb button').click();
    if (document.getElementById('orb-report').value === '') throw new Error('no report');
    return Number(document.body.dataset.readyAt) + (performance.now() - pressed);
  }));
  await context.close();

  const other = await site.browser.newContext();
  const blank = await other.newPage();
  await blank.goto(emptyServer.url, { waitUntil: 'load' });
  emptyTimes.push(await blank.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  await other.close();
}
await site.stop();
emptyServer.server.close();

const siteSize = await sizes(SITE);
const emptySize = await sizes(empty);
console.log('                      transfer (bytes)   gzip -9 (bytes)   to first report / load (ms)');
console.log(`site                  ${String(siteSize.raw).padStart(16)}   ${String(siteSize.gzip).padStart(15)}   ${median(siteTimes).toFixed(1).padStart(27)}`);
console.log(`empty page            ${String(emptySize.raw).padStart(16)}   ${String(emptySize.gzip).padStart(15)}   ${median(emptyTimes).toFixed(1).padStart(27)}`);
console.log(`(${runs} runs each, alternating, fresh browser context each run, medians)`);
