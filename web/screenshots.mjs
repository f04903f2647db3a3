// Screenshots of each tab at desktop (1280 x 800) and phone (360 x 640) size,
// for the README.
//   node web/screenshots.mjs [OUTPUT_DIR]

import { settled, start } from './tests/browser.mjs';

const out = process.argv[2] ?? 'docs/screenshots';
const TABS = [['orb', 'Шары дракона'], ['stone', 'Камни и яшма'], ['plan', 'Планировщик']];
const SIZES = [['desktop', { width: 1280, height: 800 }], ['phone', { width: 360, height: 640 }]];

// The planner's other answers: an order with part of its checklist done, and
// what a budget buys.
const PLANS = {
  order: async (page) => {
    await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).uncheck();
    await page.getByRole('checkbox', { name: 'Заказ из нескольких уровней' }).check();
    await page.getByLabel('Нужно, ур. 7', { exact: true }).fill('3');
    await page.getByLabel('Нужно, ур. 9', { exact: true }).fill('1');
    await settled(page);
    for (const box of (await page.locator('#plan-steps input').all()).slice(0, 2)) await box.check();
  },
  budget: async (page) => {
    await page.getByRole('checkbox', { name: 'Заказ из нескольких уровней' }).uncheck();
    await page.getByLabel('Бюджет', { exact: true }).fill('2000000');
    await settled(page);
  },
};

const site = await start();
try {
  for (const [size, viewport] of SIZES) {
    const page = await site.open('', { viewport, deviceScaleFactor: 1 });
    for (const [name, tab] of TABS) {
      await page.getByRole('tab', { name: tab }).click();
      if (name !== 'plan') {
        await page.getByRole('tabpanel', { name: tab }).getByRole('radio', { name: '7ур', exact: true }).check();
        await page.getByRole('tabpanel', { name: tab }).getByRole('button', { name: 'РАСЧЕТ' }).click();
      } else {
        await page.getByLabel('Цена, ур. 1', { exact: true }).fill('1000');
        await page.getByLabel('Цена, ур. 5', { exact: true }).fill('45000');
        await page.getByLabel('Есть, ур. 3', { exact: true }).fill('2');
        await page.getByLabel('Есть, ур. 6', { exact: true }).fill('1');
        await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).check();
        await page.getByLabel('Продать за, ур. 3', { exact: true }).fill('3500');
        await settled(page);
        await page.locator('#plan-chart canvas').waitFor();
      }
      await page.screenshot({ path: `${out}/web-${name}-${size}.png`, fullPage: true });
    }
    for (const [name, show] of Object.entries(PLANS)) {
      await show(page);
      await page.screenshot({ path: `${out}/web-plan-${name}-${size}.png`, fullPage: true });
    }
  }
} finally {
  await site.stop();
}
console.log(`screenshots in ${out}`);
