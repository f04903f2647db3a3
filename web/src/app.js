// The page: tabs, the two calculators and the planner. Every calculation,
// conversion and check is the C++ library's, in two WebAssembly modules: the
// calculators' (its loader bundled here, vendrel-calculators.wasm) and the
// planner's (its loader a chunk of its own, vendrel-planner.wasm), loaded
// once the calculators answer. This file only moves texts between the
// controls and the library.

// The page's one style sheet: the charting library's few rules (its script is
// loaded when the planner first draws) and the page's own.
import 'uplot/dist/uPlot.min.css';
import './style.css';
import loadCalculators from 'vendrel-calculators';
import { initTabs } from './tabs.js';
import { initCalculator } from './calculator.js';
import { initPlanner } from './planner.js';
import { buildCalculatorLevels } from './controls.js';

// One half of the calculation library, or none when it cannot be loaded
// (blocked, a failed download, a browser without WebAssembly). `loader`
// gives the module's loader (it may have to be downloaded itself).
async function loadLibrary(file, loader) {
  try {
    // The module compiles as it streams in (a failed download or compilation
    // throws here), while the loader arrives.
    const [compiled, load] = await Promise.all([
      WebAssembly.compileStreaming(fetch(file, { credentials: 'same-origin' })),
      loader(),
    ]);
    let failed;
    const failure = new Promise((_, reject) => { failed = reject; });
    return await Promise.race([load({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
        return {};
      },
    }), failure]);
  } catch {
    return null;
  }
}

function showFailure() {
  const failure = document.getElementById('page-failure');
  failure.textContent = 'Не удалось загрузить вычислительный модуль страницы. Обновите страницу; '
    + 'если это не поможет, браузер, возможно, устарел или блокирует WebAssembly.';
  failure.hidden = false;
}

// The worker's first install downloads every file of the site once more: it
// is registered this long after the page has started, so that on a slow phone
// it does not compete with the player's first taps.
const WORKER_DELAY_MS = 2000;

// Keeps the site for offline use once the page has started.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  setTimeout(() => navigator.serviceWorker.register('sw.js').catch(() => {
    // without a worker the page still works online
  }), WORKER_DELAY_MS);
}

// A page opened from the worker's cache: the browser fetches the next version
// of the site in the background, and once it has taken over and put the old
// files away (it opens on the next visit) one line says so.
function announceUpdates() {
  if (!navigator.serviceWorker?.controller) return; // the first visit: nothing to replace
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    const next = navigator.serviceWorker.controller;
    const announce = () => {
      document.getElementById('page-update').textContent = 'Вышла новая версия: она откроется при следующем запуске.';
    };
    if (next.state === 'activated') announce();
    else next.addEventListener('statechange', () => next.state === 'activated' && announce());
  }, { once: true });
}

// The planner's half of the library, then the planner tab built with it.
async function startPlanner(panel, library) {
  const planner = await loadLibrary('vendrel-planner.wasm', async () => (await import('vendrel-planner')).default);
  document.getElementById('plan-loading').hidden = true;
  if (planner) {
    library.planner = planner;
    initPlanner(panel, planner);
    document.body.dataset.ready = 'true';
  } else {
    showFailure();
  }
  keepOffline();
}

async function start() {
  announceUpdates();
  // The page preloads the calculators' module.
  const calculating = loadLibrary('vendrel-calculators.wasm', async () => loadCalculators);
  initTabs(document.querySelector('[role="tablist"]'));
  const loading = document.getElementById('page-loading');
  loading.hidden = false;
  const calculators = await calculating;
  loading.hidden = true;
  if (!calculators) {
    showFailure();
    return;
  }
  // The library's two halves, for scripts run in the page (and its tests).
  const library = { calculators };
  window.vendrel = library;
  const levels = calculators.targetLevels();
  for (const form of document.querySelectorAll('form.calculator')) {
    buildCalculatorLevels(form.querySelector('fieldset.levels'), levels);
    initCalculator(form, calculators);
    // "РАСЧЕТ" stays disabled in the markup until the library can answer it.
    form.querySelector('button[type="submit"]').disabled = false;
  }
  // The calculators answer from here on: the moment of the first report.
  document.body.dataset.readyAt = String(performance.now());
  startPlanner(document.getElementById('panel-plan'), library);
}

start();
