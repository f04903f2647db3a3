// A link describes the whole planner: what it names (leading zeros as the
// library reads them), defaults for family, level and count, empty for every
// price, owned count and sale value it does not name, never the recipient's
// stored values; a changed address in an open page; the planner tab puts its
// plan in the address, another tab takes it out. Opening a link stores
// nothing, so the recipient's own inputs survive it.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

const field = (page, label) => page.getByLabel(label, { exact: true });

async function values(page) {
  const texts = {};
  for (const label of ['Нужный уровень', 'Количество', 'Бюджет', 'Цена, ур. 1', 'Цена, ур. 2', 'Есть, ур. 3', 'Продать за, ур. 3']) {
    texts[label] = await field(page, label).inputValue();
  }
  texts.family = await page.getByRole('radio', { name: 'Камни и яшма' }).isChecked() ? 'stone' : 'orb';
  texts.valued = await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).isChecked();
  return texts;
}

// What the fields show for a link that names nothing: the defaults for
// family, level and count, every other field empty.
const UNNAMED = { 'Нужный уровень': '7', 'Количество': '1', 'Бюджет': '', 'Цена, ур. 1': '', 'Цена, ур. 2': '',
  'Есть, ур. 3': '', 'Продать за, ур. 3': '', family: 'orb', valued: false };

const LINKS = [
  {
    name: 'everything named',
    hash: '#plan&f=stone&l=9&n=4&b=700000&v=1&p1=530&p2=1700&h3=2&s3=1500',
    shown: { 'Нужный уровень': '9', 'Количество': '4', 'Бюджет': '700000', 'Цена, ур. 1': '530', 'Цена, ур. 2': '1700',
      'Есть, ур. 3': '2', 'Продать за, ур. 3': '1500', family: 'stone', valued: true },
  },
  {
    name: 'leading zeros, as the library reads them',
    hash: '#plan&f=orb&l=07&n=0003&p1=01000',
    shown: { ...UNNAMED, 'Количество': '0003', 'Цена, ур. 1': '01000' },
  },
  { name: 'nothing named: defaults and empty fields', hash: '#plan', shown: UNNAMED },
  { name: 'malformed values fall back as if unnamed', hash: '#plan&f=gem&l=13&n=-2&p1=abc&p2=+5&h3=1e3&s3=%20', shown: UNNAMED },
];

test('a link shows what it names and nothing the recipient has stored', async () => {
  // The recipient's own inputs, stored in the same browser.
  const own = await site.open();
  await own.getByRole('tab', { name: 'Планировщик' }).click();
  await field(own, 'Цена, ур. 2').fill('999');
  await field(own, 'Есть, ур. 3').fill('8');
  await field(own, 'Количество').fill('55');
  const context = own.context();

  for (const { name, hash, shown } of LINKS) {
    const page = await context.newPage();
    await page.goto(site.url + hash);
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.getByRole('tab', { name: 'Планировщик' }).getAttribute('aria-selected'), 'true', name);
    assert.deepEqual(await values(page), shown, name);
  }

  // Without a link, the stored inputs come back.
  const again = await context.newPage();
  await again.goto(site.url);
  await again.waitForSelector('body[data-ready="true"]');
  await again.getByRole('tab', { name: 'Планировщик' }).click();
  assert.equal(await field(again, 'Цена, ур. 2').inputValue(), '999');
  assert.equal(await field(again, 'Количество').inputValue(), '55');
});

test('a changed address in an open page shows its plan', async () => {
  const page = await site.open();
  await page.evaluate(() => { location.hash = '#plan&f=stone&l=6&n=2&p1=530'; });
  await page.getByRole('tabpanel', { name: 'Планировщик' }).waitFor();
  await page.waitForFunction(() => document.getElementById('plan-level').value === '6');
  assert.equal(await page.getByRole('radio', { name: 'Камни и яшма' }).isChecked(), true);
  assert.match(await page.locator('#plan-summary').textContent(), /^Камни и яшма, 6 уровень: нужно 2 шт\./);

  await page.evaluate(() => { location.hash = '#plan&f=orb&l=3&n=1&p1=1000'; });
  await page.waitForFunction(() => document.getElementById('plan-level').value === '3');
  const { total } = JSON.parse(calc('plan', 'orb', '--level', '3', '--count', '1', '--price', '1=1000', '--format', 'json'));
  assert.equal((await page.getByLabel('Итого').textContent()).replace(/\s/g, ''), total);
});

test('the planner tab puts its plan in the address; another tab takes it out', async () => {
  const page = await site.open();
  assert.equal(new URL(page.url()).hash, '');
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  const hash = new URL(page.url()).hash;
  assert.match(hash, /^#plan&f=orb&l=7&n=1&p1=1000$/);
  await page.getByRole('tab', { name: 'Шары дракона' }).click();
  assert.equal(new URL(page.url()).hash, '');
});

test('typing rewrites the address once it pauses, unless the player has left the tab', async () => {
  const page = await site.open();
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await field(page, 'Количество').fill('25');
  await page.waitForURL(/#plan&f=orb&l=7&n=25&p1=1000$/);

  await field(page, 'Количество').fill('26');
  await page.getByRole('tab', { name: 'Шары дракона' }).click();
  await page.waitForTimeout(1000);
  assert.equal(new URL(page.url()).hash, '');
});
