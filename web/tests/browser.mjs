// What the browser tests share: the built site served on localhost, and
// Debian's Chromium driven by Playwright.

import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { serve } from '../serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SITE = process.env.VENDREL_SITE ?? join(root, 'build', 'web', 'site');
export const CALC = process.env.VENDREL_CALC ?? join(root, 'build', 'ci', 'src', 'driver', 'vendrel-calc');

// Chromium as this machine runs it: headless, no sandbox as root, none of its
// own network traffic, and none of the address bar's own pages, which it
// otherwise loads in a renderer of their own for every new context (on two
// cores, a third of the machine while a page under test loads).
export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup',
];

export async function start() {
  const { server, url } = await serve(SITE);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  return {
    url,
    browser,
    async open(path = '', options = {}) {
      const context = await browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'], ...options });
      const page = await context.newPage();
      const failures = [];
      const requests = [];
      page.on('request', (request) => requests.push(request.url()));
      page.on('pageerror', (error) => failures.push(String(error)));
      page.on('console', (message) => message.type() === 'error' && failures.push(message.text()));
      await page.goto(url + path);
      await page.waitForSelector('body[data-ready="true"]');
      page.failures = failures;
      page.requests = requests;
      return page;
    },
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

// vendrel-calc's output for the same arguments.
export function calc(...args) {
  return execFileSync(CALC, args, { encoding: 'utf8' });
}

// Puts `text` into a field as a paste does: through the clipboard, past the
// filter that typing goes through.
export async function paste(page, field, text) {
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
  await field.focus();
  await field.press('Control+A');
  if (text === '') {
    await field.press('Delete');
  } else {
    await field.press('Control+V');
  }
}

// Waits until the planner shows the answer to its latest change (the plan is
// computed in a worker).
export async function settled(page) {
  await page.waitForSelector('#plan-result[aria-busy="false"]', { state: 'attached' });
}

// The planner's binding, called in its worker as the page calls it: each
// call names the function and its arguments.
export async function plannerCalls(page, calls) {
  return page.evaluate((list) => Promise.all(list.map(([name, ...args]) => window.vendrel.planner.call(name, ...args)
    .then((value) => ({ value }), (error) => ({ thrown: String(error) })))), calls);
}
