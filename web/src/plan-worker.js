// The planner's half of the library, in a worker of its own: an exact plan
// can take a moment on hostile inputs, and the page must never freeze
// meanwhile. Each message {id, name, args} calls the binding's function
// `name`; the answer is {id, value}, or {id, failed} with the reason when the
// module could not be loaded or the call threw.
/* global self */

import loadPlanner from 'vendrel-planner';
import { loadModule } from './wasm-module.js';

const planner = loadModule('vendrel-planner.wasm', async () => loadPlanner);

self.addEventListener('message', async ({ data: { id, name, args } }) => {
  try {
    const library = await planner;
    self.postMessage({ id, value: library[name](...args) });
  } catch (error) {
    self.postMessage({ id, failed: String(error?.stack ?? error) });
  }
});
