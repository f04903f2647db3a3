// The page: tabs, the two calculators and the planner. Every calculation,
// conversion and check is the C++ library's, in two WebAssembly modules: the
// calculators' (its loader bundled here, vendrel-calculators.wasm) and the
// planner's (vendrel-planner.wasm, run in a worker of its own, plan-worker.js),
// started once the calculators answer. This file only moves texts between
// the controls and the library.

// The page's one style sheet: the charting library's few rules (its script is
// loaded when the planner first draws) and the page's own.
import 'uplot/dist/uPlot.min.css';
import './style.css';
import loadCalculators from 'vendrel-calculators';
import { loadModule } from './wasm-module.js';
import { PlannerClient } from './planner-client.js';
import { initTabs } from './tabs.js';
import { initCalculator } from './calculator.js';
import { initPlanner } from './planner.js';
import { buildCalculatorLevels } from './controls.js';

// One half of the calculation library, or null when it cannot be loaded; the
// reason goes to the console.
async function loadLibrary(file, loader) {
  try {
    return await loadModule(file, loader);
  } catch (error) {
    console.error(`${file} could not be loaded:`, error);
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
// of the site in the background; once it is kept, waiting to open at the next
// start, one line says so.
async function announceUpdates() {
  if (!navigator.serviceWorker?.controller) return; // the first visit: nothing to replace
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration) return;
  const announce = () => {
    document.getElementById('page-update').textContent = 'Вышла новая версия: она откроется при следующем запуске.';
  };
  const follow = (worker) => {
    if (worker.state === 'installed') announce();
    else worker.addEventListener('statechange', () => worker.state === 'installed' && announce());
  };
  if (registration.waiting) announce();
  else if (registration.installing) follow(registration.installing);
  registration.addEventListener('updatefound', () => follow(registration.installing));
}

// The planner's half of the library, in its worker, then the planner tab
// built with it.
async function startPlanner(panel, library) {
  const planner = new PlannerClient('plan-worker.js');
  try {
    await initPlanner(panel, planner);
    library.planner = planner;
    document.body.dataset.ready = 'true';
  } catch (error) {
    console.error('the planner could not be started:', error);
    showFailure();
  }
  document.getElementById('plan-loading').hidden = true;
  keepOffline();
}

async function start() {
  announceUpdates();
  // The page preloads the calculators' module.
  const calculating = loadLibrary('vendrel-calculators.wasm', async () => loadCalculators);
  initTabs(document.querySelector('[role="tablist"]'));
  const loading = document.getElementById('page-loading');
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
  // The planner starts once the calculators have shown they can answer: a
  // press of "РАСЧЕТ" at that moment comes first.
  requestAnimationFrame(() => setTimeout(() => startPlanner(document.getElementById('panel-plan'), library)));
}

start();
