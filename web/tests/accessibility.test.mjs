// axe-core finds no violations on any tab, and a 360 x 640 phone screen
// never scrolls sideways.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { start } from './browser.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const TABS = ['Шары дракона', 'Камни и яшма', 'Планировщик'];

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

test('no accessibility violations on any tab', async () => {
  // The audit's own script is injected, which the page's policy would refuse.
  const page = await site.open('', { bypassCSP: true });
  await page.addScriptTag({ path: axePath });
  for (const tab of TABS) {
    await page.getByRole('tab', { name: tab }).click();
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], tab);
  }
});

test('a phone screen has no horizontal scrolling', async () => {
  const page = await site.open('', { viewport: { width: 360, height: 640 } });
  for (const tab of TABS) {
    await page.getByRole('tab', { name: tab }).click();
    const { scroll, client } = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth,
      client: document.documentElement.clientWidth,
    }));
    assert.ok(scroll <= client, `${tab}: ${scroll} > ${client}`);
  }
});

test('on phone screens the three tabs stay on one row', async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 390, height: 844 }]) {
    const page = await site.open('', { viewport });
    const tops = await page.getByRole('tab').evaluateAll((tabs) => tabs.map((tab) => tab.getBoundingClientRect().top));
    assert.equal(new Set(tops).size, 1, `${viewport.width} px: ${tops}`);
  }
});

test('the tabs follow the keyboard', async () => {
  const page = await site.open();
  await page.getByRole('tab', { name: 'Шары дракона' }).focus();
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.getByRole('tab', { name: 'Камни и яшма' }).getAttribute('aria-selected'), 'true');
  await page.keyboard.press('End');
  assert.equal(await page.getByRole('tab', { name: 'Планировщик' }).getAttribute('aria-selected'), 'true');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.getByRole('tab', { name: 'Шары дракона' }).getAttribute('aria-selected'), 'true');
  assert.ok(await page.getByRole('tabpanel', { name: 'Камни и яшма' }).isHidden());
});
