// The page: tabs, the two calculators and the planner. Every calculation,
// conversion and check is the C++ library's (vendrel.js and vendrel.wasm);
// this file only moves texts between the controls and the library.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { initTabs } from './tabs.js';
import { initCalculator } from './calculator.js';
import { initPlanner } from './planner.js';

async function start() {
  initTabs(document.querySelector('[role="tablist"]'));
  // eslint-disable-next-line no-undef
  const lib = await VendrelModule();
  for (const form of document.querySelectorAll('form.calculator')) {
    initCalculator(form, lib);
  }
  initPlanner(document.getElementById('panel-plan'), lib, uPlot);
  document.body.dataset.readyAt = String(performance.now());
  document.body.dataset.ready = 'true';
}

start();
