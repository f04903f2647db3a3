// A link describes the whole planner: what it names (leading zeros as the
// library reads them), defaults for family, level and count, empty for every
// price, owned count and sale value it does not name, never the recipient's
// stored values; its plan is kept apart from the player's own values, which
// come back in one click or are replaced only when the player keeps the
// link's; each family keeps its own values; a changed address in an open
// page; the planner tab puts its plan in the address, another tab takes it
// out.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, paste, settled, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

const field = (page, label) => page.getByLabel(label, { exact: true });

// Opens `hash` in `page` (reloads it, for null) and waits for the planner's
// tab to show its plan.
async function openPlanner(page, hash) {
  if (hash === null) await page.reload();
  else await page.goto(site.url + hash);
  await page.waitForSelector('body[data-ready="true"]');
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await settled(page);
}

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
    shown: { 'Нужный уровень': '9', 'Количество': '', 'Бюджет': '700000', 'Цена, ур. 1': '530', 'Цена, ур. 2': '1700',
      'Есть, ур. 3': '2', 'Продать за, ур. 3': '1500', family: 'stone', valued: true },
  },
  {
    name: 'leading zeros, read as the library reads them',
    hash: '#plan&f=orb&l=07&n=0003&p1=01000',
    shown: { ...UNNAMED, 'Количество': '3', 'Цена, ур. 1': '1000' },
  },
  { name: 'nothing named: defaults and empty fields', hash: '#plan', shown: UNNAMED },
];

test('a link shows what it names and nothing the recipient has stored', async () => {
  // The recipient's own inputs, stored in the same browser.
  const own = await site.open();
  await own.getByRole('tab', { name: 'Планировщик' }).click();
  await field(own, 'Цена, ур. 2').fill('999');
  await field(own, 'Есть, ур. 3').fill('8');
  await field(own, 'Количество').fill('55');
  await settled(own);
  const context = own.context();

  for (const { name, hash, shown } of LINKS) {
    const page = await context.newPage();
    await openPlanner(page, hash);
    assert.equal(await page.getByRole('tab', { name: 'Планировщик' }).getAttribute('aria-selected'), 'true', name);
    assert.ok(await page.getByText('Это план из ссылки. Ваши значения не изменены.').isVisible(), name);
    assert.deepEqual(await values(page), shown, name);
  }

  // Without a link, the stored inputs come back.
  const again = await context.newPage();
  await openPlanner(again, '');
  assert.equal(await field(again, 'Цена, ур. 2').inputValue(), '999');
  assert.equal(await field(again, 'Количество').inputValue(), '55');
  // Reopened from its own address, the player's plan is not a friend's link.
  await openPlanner(again, null);
  assert.equal(await field(again, 'Количество').inputValue(), '55');
  assert.ok(await again.getByText('Это план из ссылки. Ваши значения не изменены.').isHidden());
});

test('a link\'s plan never overwrites the player\'s values unless the player keeps it', async () => {
  const own = await site.open();
  await own.getByRole('tab', { name: 'Планировщик' }).click();
  await field(own, 'Цена, ур. 2').fill('999');
  await settled(own);
  const page = await own.context().newPage();
  await openPlanner(page, '#plan&f=orb&l=5&n=2&p1=1200');
  // Edited, the link's plan changes; the player's own values do not.
  await field(page, 'Есть, ур. 3').fill('1');
  await settled(page);
  assert.equal(await field(page, 'Цена, ур. 1').inputValue(), '1200');
  await page.getByRole('button', { name: 'Вернуть мои значения' }).click();
  await settled(page);
  assert.equal(await field(page, 'Цена, ур. 2').inputValue(), '999');
  assert.equal(await field(page, 'Цена, ур. 1').inputValue(), '1000');
  assert.equal(await field(page, 'Есть, ур. 3').inputValue(), '');
  assert.ok(await page.getByText('Это план из ссылки. Ваши значения не изменены.').isHidden());

  // Kept, the link's values become the player's own.
  await openPlanner(page, '#plan&f=orb&l=5&n=2&p1=1200');
  await page.getByRole('button', { name: 'Оставить значения ссылки' }).click();
  await settled(page);
  await openPlanner(page, '');
  assert.equal(await field(page, 'Цена, ур. 1').inputValue(), '1200');
  assert.equal(await field(page, 'Цена, ур. 2').inputValue(), '');
  assert.equal(await page.getByLabel('Нужный уровень').inputValue(), '5');
});

test('each family keeps its own values', async () => {
  const page = await site.open('#plan&f=orb&l=7&n=1&p1=1000&p5=30000&h6=1');
  await settled(page);
  await page.getByRole('radio', { name: 'Камни и яшма' }).check();
  await settled(page);
  assert.equal(await field(page, 'Цена, ур. 5').inputValue(), '');
  assert.equal(await field(page, 'Есть, ур. 6').inputValue(), '');
  await field(page, 'Цена, ур. 1').fill('530');
  await settled(page);
  const { total } = JSON.parse(calc('plan', 'stone', '--level', '7', '--count', '1', '--price', '1=530', '--format', 'json'));
  assert.equal((await page.getByLabel('Итого').textContent()).replace(/\s/g, ''), total);
  await page.getByRole('radio', { name: 'Шары дракона' }).check();
  await settled(page);
  assert.equal(await field(page, 'Цена, ур. 1').inputValue(), '1000');
  await page.getByRole('radio', { name: 'Камни и яшма' }).check();
  await settled(page);
  assert.equal(await field(page, 'Цена, ур. 1').inputValue(), '530');
});

test('a changed address in an open page shows its plan', async () => {
  const page = await site.open();
  await page.evaluate(() => { location.hash = '#plan&f=stone&l=6&n=2&p1=530'; });
  await page.getByRole('tabpanel', { name: 'Планировщик' }).waitFor();
  await page.waitForFunction(() => document.getElementById('plan-level').value === '6');
  await settled(page);
  assert.equal(await page.getByRole('radio', { name: 'Камни и яшма' }).isChecked(), true);
  assert.match(await page.locator('#plan-summary').textContent(), /^Камни и яшма, 6 уровень: нужно 2 шт\./);

  await page.evaluate(() => { location.hash = '#plan&f=orb&l=3&n=1&p1=1000'; });
  await page.waitForFunction(() => document.getElementById('plan-level').value === '3');
  await settled(page);
  const { total } = JSON.parse(calc('plan', 'orb', '--level', '3', '--count', '1', '--price', '1=1000', '--format', 'json'));
  assert.equal((await page.getByLabel('Итого').textContent()).replace(/\s/g, ''), total);

  // A link that arrives while an answer writes the page's own plan into the
  // address is opened all the same.
  await page.evaluate(() => {
    location.hash = '#plan&f=stone&l=6&n=2&p1=530';
    history.replaceState(null, '', '#plan&f=orb&l=7&n=1&p1=1000');
  });
  await page.waitForFunction(() => document.getElementById('plan-level').value !== '3');
  assert.equal(await page.locator('#plan-level').inputValue(), '6');
  assert.equal(await page.getByRole('radio', { name: 'Камни и яшма' }).isChecked(), true);
});

test('the planner tab puts its plan in the address; another tab takes it out', async () => {
  const page = await site.open();
  assert.equal(new URL(page.url()).hash, '');
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await settled(page);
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

  // The page's timers from here on run when the test says: the pause that
  // would write the address passes at once, and nothing waits for it.
  await page.clock.install();
  await field(page, 'Количество').fill('26');
  await page.getByRole('tab', { name: 'Шары дракона' }).click();
  await page.clock.runFor(1000);
  assert.equal(new URL(page.url()).hash, '');
});

test('the player\'s values are kept as typed, a mistake included, and their own plan reopens as theirs', async () => {
  const page = await site.open();
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await settled(page);
  await paste(page, field(page, 'Цена, ур. 2'), '1.5');
  await settled(page);
  await openPlanner(page, null);
  assert.equal(await field(page, 'Цена, ур. 2').inputValue(), '1.5');
  assert.equal(await field(page, 'Цена, ур. 2').getAttribute('aria-invalid'), 'true');
  assert.ok(await page.getByText('Это план из ссылки. Ваши значения не изменены.').isHidden());
});
