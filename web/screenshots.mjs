// Screenshots of each tab at desktop (1280 x 800) and phone (360 x 640) size,
// for the README.
//   node web/screenshots.mjs [OUTPUT_DIR]

import { start } from './tests/browser.mjs';

const out = process.argv[2] ?? 'docs/screenshots';
const TABS = [['orb', 'Шары дракона'], ['stone', 'Камни и яшма'], ['plan', 'Планировщик']];
const SIZES = [['desktop', { width: 1280, height: 800 }], ['phone', { width: 360, height: 640 }]];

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
        await page.locator('#plan-chart canvas').waitFor();
      }
      await page.screenshot({ path: `${out}/web-${name}-${size}.png`, fullPage: true });
    }
  }
} finally {
  await site.stop();
}
console.log(`screenshots in ${out}`);
