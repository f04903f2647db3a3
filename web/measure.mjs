// The site against a floor page of the same shape, side by side in one run
// of headless Chromium, each run in a fresh browser context (a cold cache):
//  - the time from navigation until the first report is shown (the moment
//    the calculators can answer, timed in the page, plus one press of
//    "РАСЧЕТ");
//  - what the first view transfers, gzip-compressed at level 9 as a
//    compressing static server would send it (every file requested before
//    the first report);
//  - the repeat visit, from the service worker's cache;
//  - one recomputation of a level-12 plan with owned items on every level,
//    and the page's style and layout after it.
// The floor is one script and a one-function WebAssembly module that writes
// a report on "РАСЧЕТ". Runs alternate; medians.
//   node web/measure.mjs [RUNS]

import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SITE, start } from './tests/browser.mjs';
import { serve } from './serve.mjs';

const runs = Number(process.argv[2] ?? 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A module with one exported function, answer() → 42.
const FLOOR_WASM = Uint8Array.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7f, // types: () -> i32
  0x03, 0x02, 0x01, 0x00, // functions: one of type 0
  0x07, 0x0a, 0x01, 0x06, 0x61, 0x6e, 0x73, 0x77, 0x65, 0x72, 0x00, 0x00, // export "answer"
  0x0a, 0x06, 0x01, 0x04, 0x00, 0x41, 0x2a, 0x0b, // code: i32.const 42
]);
const FLOOR_HTML = `<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>пол</title>
<script src="floor.js" defer></script></head><body>
<form id="f"><label for="n">Число</label><input id="n" value="1"><button id="go" disabled>РАСЧЕТ</button></form>
<textarea id="report" aria-label="Отчёт"></textarea></body></html>
`;
const FLOOR_JS = `WebAssembly.instantiateStreaming(fetch('floor.wasm')).then(({ instance }) => {
  const go = document.getElementById('go');
  document.getElementById('f').addEventListener('submit', (event) => {
    event.preventDefault();
    document.getElementById('report').value = 'Ответ: ' + instance.exports.answer();
  });
  go.disabled = false;
  document.body.dataset.readyAt = String(performance.now());
  document.body.dataset.ready = 'true';
});
`;

const floor = await mkdtemp(join(tmpdir(), 'vendrel-floor-'));
await writeFile(join(floor, 'index.html'), FLOOR_HTML);
await writeFile(join(floor, 'floor.js'), FLOOR_JS);
await writeFile(join(floor, 'floor.wasm'), FLOOR_WASM);
const floorServer = await serve(floor);
const site = await start();

// gzip -9 size of each file the page requested, from the served directory.
async function transferred(dir, urls) {
  let total = 0;
  for (const url of new Set(urls)) {
    let path = new URL(url).pathname.slice(1) || 'index.html';
    if (path.endsWith('/')) path += 'index.html';
    total += gzipSync(await readFile(join(dir, decodeURIComponent(path))), { level: 9 }).length;
  }
  return total;
}

// Opens `url` in a fresh context; the time to the first report and the
// files requested before it.
async function firstReport(url, button, report, context) {
  const page = await context.newPage();
  // The wait runs in the page and injects nothing: the test driver's own
  // scripts (selector engines) would take the page's main thread while it
  // loads, which a player's browser never does.
  await page.goto(url, { waitUntil: 'commit' });
  await page.evaluate(() => new Promise((resolve) => {
    const ready = () => document.body?.dataset.ready === 'true';
    if (ready()) return resolve();
    new MutationObserver((_, observer) => {
      if (ready()) {
        observer.disconnect();
        resolve();
      }
    }).observe(document.documentElement, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
  }));
  const { ms, requested } = await page.evaluate(([buttonSelector, reportSelector]) => {
    const readyAt = Number(document.body.dataset.readyAt);
    const pressed = performance.now();
    document.querySelector(buttonSelector).click();
    if (document.querySelector(reportSelector).value === '') throw new Error('no report');
    // The first view: the page and what it requested before it could answer
    // (the planner's files come after).
    const files = performance.getEntriesByType('resource')
      .filter((entry) => entry.startTime < readyAt && entry.responseStatus === 200);
    return { ms: readyAt + (performance.now() - pressed), requested: [location.href, ...files.map((entry) => entry.name)] };
  }, [button, report]);
  return { page, ms, requested };
}

const LEVEL12 = `#plan&f=orb&l=12&n=1000&p1=1000&p5=40000&p9=9000000&${
  Array.from({ length: 12 }, (_, i) => `h${i + 1}=${3 + i}&s${i + 1}=${(i + 1) * 900}`).join('&')}&v=1`;

const figures = { site: [], floor: [], repeat: [], keystroke: [], warmKeystroke: [] };
let siteBytes = 0;
let floorBytes = 0;
for (let i = 0; i < runs; i += 1) {
  const context = await site.browser.newContext();
  const first = await firstReport(site.url, '#panel-orb button', '#orb-report', context);
  figures.site.push(first.ms);
  siteBytes = await transferred(SITE, first.requested);
  // The repeat visit, once the worker keeps the site.
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  await first.page.close();
  figures.repeat.push((await firstReport(site.url, '#panel-orb button', '#orb-report', context)).ms);
  // One keystroke's recomputation of a large plan, timed in the page with
  // the style and layout it causes.
  const planner = await context.newPage();
  await planner.goto(site.url + LEVEL12);
  await planner.getByLabel('Итого').waitFor();
  // The first keystroke runs colder code than the ones after it: both kept.
  const [coldKey, ...later] = await planner.evaluate(() => Array.from({ length: 6 }, () => {
    const field = document.getElementById('have-3');
    const started = performance.now();
    field.value = String(Number(field.value) + 1);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    document.body.getBoundingClientRect(); // the style and layout the frame needs
    return performance.now() - started;
  }));
  figures.keystroke.push(coldKey);
  figures.warmKeystroke.push(median(later));
  await context.close();

  const other = await site.browser.newContext();
  const floorRun = await firstReport(floorServer.url, '#go', '#report', other);
  figures.floor.push(floorRun.ms);
  floorBytes = await transferred(floor, floorRun.requested);
  await other.close();
}
await site.stop();
floorServer.server.close();

const row = (name, bytes, ms) => console.log(`${name.padEnd(28)} ${String(bytes).padStart(12)} ${ms.toFixed(1).padStart(12)}`);
console.log(`${''.padEnd(28)} ${'gzip -9 (B)'.padStart(12)} ${'report (ms)'.padStart(12)}`);
row('site, first visit', siteBytes, median(figures.site));
row('floor page', floorBytes, median(figures.floor));
row('site, repeat visit (worker)', 0, median(figures.repeat));
console.log(`ratio to the floor: ${(median(figures.site) / median(figures.floor)).toFixed(2)}`);
console.log(`level-12 plan, owned everywhere, one keystroke: first ${median(figures.keystroke).toFixed(1)} ms, `
  + `later ${median(figures.warmKeystroke).toFixed(1)} ms`);
console.log(`(${runs} runs each, alternating, fresh browser context each run, medians)`);
