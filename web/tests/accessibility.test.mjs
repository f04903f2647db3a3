// axe-core finds no violations on any tab in any state, and phone screens
// (360 x 640, 390 x 844) never scroll sideways.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { settled, start } from './browser.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const TABS = ['Шары дракона', 'Камни и яшма', 'Планировщик'];

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

// Each state a player can bring the page into, after its tab is shown.
const STATES = [
  ['Шары дракона', 'a report', async (page) => {
    await page.getByRole('button', { name: 'РАСЧЕТ' }).first().click();
  }],
  ['Шары дракона', 'a long conversion error, opened whole', async (page) => {
    await page.getByLabel('Введите количество необходимых шаров:').fill('7'.repeat(500));
    await page.getByRole('button', { name: 'РАСЧЕТ' }).first().click();
    await page.getByText('Показать полностью').click();
  }],
  ['Камни и яшма', 'a report', async (page) => {
    await page.getByRole('tabpanel', { name: 'Камни и яшма' }).getByRole('button', { name: 'РАСЧЕТ' }).click();
  }],
  ['Планировщик', 'a plan', async () => {}],
  ['Планировщик', 'sale values, a budget and the cost table', async (page) => {
    await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).check();
    await page.getByLabel('Есть, ур. 2', { exact: true }).fill('3');
    await page.getByLabel('Продать за, ур. 2', { exact: true }).fill('2500');
    await page.getByLabel('Бюджет', { exact: true }).fill('1000000');
    await page.getByText('Цена за штуку по уровням').first().click();
  }],
  ['Планировщик', 'an invalid field and no plan', async (page) => {
    await page.getByLabel('Количество', { exact: true }).fill('');
  }],
  ['Планировщик', 'an order, its checklist begun and the done lines shown', async (page) => {
    await page.getByRole('checkbox', { name: 'Заказ из нескольких уровней' }).check();
    await page.getByLabel('Нужно, ур. 5', { exact: true }).fill('2');
    await settled(page);
    await page.locator('#plan-steps input').first().check();
    await page.getByRole('button', { name: 'Показать сделанное' }).click();
  }],
  ['Планировщик', 'a friend\'s link, and a damaged one', async (page) => {
    await page.evaluate(() => { location.hash = '#plan&f=stone&l=6&n=2&p1=530'; });
    await page.getByRole('button', { name: 'Вернуть мои значения' }).waitFor();
    await page.evaluate(() => { location.hash = '#plan&f=gem'; });
    await page.getByRole('alert').filter({ hasText: 'Ссылка на план испорчена' }).waitFor();
  }],
];

test('no accessibility violations on any tab, in any state', async () => {
  for (const [tab, state, reach] of STATES) {
    // The audit's own script is injected, which the page's policy would refuse.
    const page = await site.open('', { bypassCSP: true });
    await page.addScriptTag({ path: axePath });
    await page.getByRole('tab', { name: tab }).click();
    await reach(page);
    if (tab === 'Планировщик') {
      // The plan and the chart (its cost table comes from the worker apart).
      await settled(page);
      await page.locator('#plan-chart canvas, #plan-chart-message:not([hidden])').first().waitFor();
      await page.locator('#plan-costs-table tbody tr').first().waitFor({ state: 'attached' });
    }
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], `${tab}: ${state}`);
  }
});

test('phone screens have no horizontal scrolling', async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 390, height: 844 }]) {
    const page = await site.open('', { viewport });
    for (const tab of TABS) {
      await page.getByRole('tab', { name: tab }).click();
      if (tab === 'Планировщик') await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).check();
      const { scroll, client } = await page.evaluate(() => ({
        scroll: document.documentElement.scrollWidth,
        client: document.documentElement.clientWidth,
      }));
      assert.ok(scroll <= client, `${viewport.width} px, ${tab}: ${scroll} > ${client}`);
    }
  }
});

test('on a phone the About addresses never break inside a word', async () => {
  const page = await site.open('', { viewport: { width: 360, height: 640 } });
  const links = page.getByRole('region', { name: 'О программе' }).getByRole('link');
  for (const link of await links.all()) {
    // A link that wraps has a box per line.
    const lines = await link.evaluate((node) => node.getClientRects().length);
    assert.equal(lines, 1, await link.textContent());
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
