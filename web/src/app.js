// The page: tabs, the two calculators and the planner. Every calculation,
// conversion and check is the C++ library's (its loader, bundled here, and
// vendrel.wasm); this file only moves texts between the controls and the
// library.

// The page's one style sheet: the charting library's few rules (its script is
// loaded when the planner first draws) and the page's own.
import 'uplot/dist/uPlot.min.css';
import './style.css';
import VendrelModule from 'vendrel-library';
import { initTabs } from './tabs.js';
import { initCalculator } from './calculator.js';
import { initPlanner } from './planner.js';
import { buildCalculatorLevels } from './controls.js';

// The calculation library, or none when it cannot be loaded (blocked, a
// failed download, a browser without WebAssembly).
async function loadLibrary() {
  try {
    // The page preloads the module; it compiles as it streams in (a failed
    // download or compilation throws here).
    const compiled = await WebAssembly.compileStreaming(fetch('vendrel.wasm', { credentials: 'same-origin' }));
    let failed;
    const failure = new Promise((_, reject) => { failed = reject; });
    return await Promise.race([VendrelModule({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
        return {};
      },
    }), failure]);
  } catch {
    return null;
  }
}

// Keeps the site for offline use once the page has started. A new version
// is fetched in the background and opens on the next visit; one line says so.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    registration.addEventListener('updatefound', () => {
      if (!navigator.serviceWorker.controller) return; // the first visit: nothing to replace
      registration.installing?.addEventListener('statechange', (event) => {
        if (event.target.state === 'activated') {
          document.getElementById('page-update').textContent = 'Вышла новая версия: она откроется при следующем запуске.';
        }
      });
    });
  }).catch(() => {
    // without a worker the page still works online
  });
}

async function start() {
  const library = loadLibrary();
  initTabs(document.querySelector('[role="tablist"]'));
  const loading = document.getElementById('page-loading');
  loading.hidden = false;
  const lib = await library;
  loading.hidden = true;
  if (!lib) {
    const failure = document.getElementById('page-failure');
    failure.textContent = 'Не удалось загрузить вычислительный модуль страницы. Обновите страницу; '
      + 'если это не поможет, браузер, возможно, устарел или блокирует WebAssembly.';
    failure.hidden = false;
    return;
  }
  // The library's handle, for scripts run in the page (and its tests).
  window.vendrel = lib;
  const rules = lib.rules();
  for (const form of document.querySelectorAll('form.calculator')) {
    buildCalculatorLevels(form.querySelector('fieldset.levels'), rules);
    initCalculator(form, lib);
    // "РАСЧЕТ" stays disabled in the markup until the library can answer it.
    form.querySelector('button[type="submit"]').disabled = false;
  }
  // The calculators answer from here on: the moment of the first report.
  document.body.dataset.readyAt = String(performance.now());
  const finish = () => {
    initPlanner(document.getElementById('panel-plan'), lib);
    document.body.dataset.ready = 'true';
    keepOffline();
  };
  // The planner is built in a task of its own, after the calculators can
  // already be pressed, unless the address opens it.
  if (location.hash.startsWith('#plan')) finish();
  else setTimeout(finish, 0);
}

start();
