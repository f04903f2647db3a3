// The site against a floor page of the same shape, side by side in one run
// of headless Chromium, each run in a fresh browser context (a cold cache):
//  - the time from navigation until the first report is shown, as a player
//    presses: "РАСЧЕТ" is pressed the moment it is enabled, the press a
//    click event queued as a task of the page (so it waits for whatever the
//    page's main thread is still busy with, as a real press would), and the
//    report counts as shown at the first frame after it is written;
//  - what the first view transfers, gzip-compressed at level 9 as a
//    compressing static server would send it (every file requested before
//    the first report);
//  - the repeat visit, from the service worker's cache;
//  - one recomputation of a level-12 plan with owned items on every level:
//    from the keystroke until its plan is shown, and the main thread's part
//    of it (the input's handling, then drawing the answer).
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

// The press, set up in the page before any of its scripts runs: once the
// button is enabled, a task clicks it; the report's time is that of the first
// frame after the click has written it. Times are from navigation start.
function pressWhenEnabled([buttonSelector, reportSelector]) {
  window.firstReport = new Promise((resolve, reject) => {
    const press = (button) => setTimeout(() => {
      window.answerableAt = performance.now();
      button.click();
      if (document.querySelector(reportSelector).value === '') reject(new Error('no report'));
      requestAnimationFrame(() => resolve(performance.now()));
    });
    const watch = () => {
      const button = document.querySelector(buttonSelector);
      if (button && !button.disabled) return press(button);
      new MutationObserver((_, observer) => {
        const now = document.querySelector(buttonSelector);
        if (now && !now.disabled) {
          observer.disconnect();
          press(now);
        }
      }).observe(document, { attributes: true, childList: true, subtree: true, attributeFilter: ['disabled'] });
      return undefined;
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch);
    else watch();
  });
}

// Opens `url` in a fresh context; the time to the first report and the
// files requested before it.
async function firstReport(url, button, report, context) {
  const page = await context.newPage();
  await page.addInitScript(pressWhenEnabled, [button, report]);
  // The wait runs in the page: the test driver's own scripts (selector
  // engines) would take the page's main thread while it loads, which a
  // player's browser never does.
  await page.goto(url, { waitUntil: 'commit' });
  const { ms, requested } = await page.evaluate(async () => {
    const shown = await window.firstReport;
    // The first view: the page and what it requested before it could answer
    // (the planner's files, which may start while the press waits, come after).
    const files = performance.getEntriesByType('resource')
      .filter((entry) => entry.startTime < window.answerableAt && entry.responseStatus === 200);
    return { ms: shown, requested: [location.href, ...files.map((entry) => entry.name)] };
  });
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
  const other = await site.browser.newContext();
  const floorRun = await firstReport(floorServer.url, '#go', '#report', other);
  figures.floor.push(floorRun.ms);
  floorBytes = await transferred(floor, floorRun.requested);
  await other.close();
  // One keystroke's recomputation of a large plan, timed in the page from the
  // input to its plan shown, with the style and layout it causes.
  const planner = await context.newPage();
  await planner.goto(site.url + LEVEL12);
  // A page from before the planner's worker has no busy mark: no keystroke figure.
  if (!await planner.waitForSelector('#plan-result[aria-busy="false"]', { state: 'attached', timeout: 5000 })
    .then(() => true, () => false)) {
    await context.close();
    continue;
  }
  // The first keystroke runs colder code than the ones after it: both kept.
  const [coldKey, ...later] = await planner.evaluate(async () => {
    const result = document.getElementById('plan-result');
    const times = [];
    for (let i = 0; i < 6; i += 1) {
      const field = document.getElementById('owned-3');
      const started = performance.now();
      const answered = new Promise((resolve) => {
        new MutationObserver((_, observer) => {
          if (result.getAttribute('aria-busy') === 'false') {
            observer.disconnect();
            resolve();
          }
        }).observe(result, { attributes: true, attributeFilter: ['aria-busy'] });
      });
      field.value = String(Number(field.value) + 1);
      field.dispatchEvent(new Event('input', { bubbles: true }));
      await answered;
      document.body.getBoundingClientRect(); // the style and layout the frame needs
      times.push(performance.now() - started);
    }
    return times;
  });
  figures.keystroke.push(coldKey);
  figures.warmKeystroke.push(median(later));
  await context.close();
}
await site.stop();
floorServer.server.close();

const row = (name, bytes, ms) => console.log(`${name.padEnd(28)} ${String(bytes).padStart(12)} ${ms.toFixed(1).padStart(12)}`);
console.log(`${''.padEnd(28)} ${'gzip -9 (B)'.padStart(12)} ${'report (ms)'.padStart(12)}`);
row('site, first visit', siteBytes, median(figures.site));
row('floor page', floorBytes, median(figures.floor));
row('site, repeat visit (worker)', 0, median(figures.repeat));
console.log(`ratio to the floor: ${(median(figures.site) / median(figures.floor)).toFixed(2)}`);
if (figures.keystroke.length > 0) {
  console.log(`level-12 plan, owned everywhere, keystroke to its plan shown: first ${median(figures.keystroke).toFixed(1)} ms, `
    + `later ${median(figures.warmKeystroke).toFixed(1)} ms`);
}
console.log(`(${runs} runs each, alternating, fresh browser context each run, medians)`);
