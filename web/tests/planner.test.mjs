// The planner tab: the shown total, shopping list and steps equal
// `vendrel-calc plan --format json`; a shared link restores the plan; a
// malformed fragment is ignored field by field.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, paste, plannerCalls, settled, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

const digits = (text) => text.replace(/\s/g, '');

async function fillPlanner(page, { family, level, count, prices = {}, have = {} }) {
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await page.getByRole('group', { name: 'Предмет' }).getByRole('radio', { name: family === 'orb' ? 'Шары дракона' : 'Камни и яшма' }).check();
  await page.getByLabel('Нужный уровень').selectOption(String(level));
  await page.getByLabel('Количество', { exact: true }).fill(String(count));
  for (let k = 1; k <= 12; k += 1) {
    await page.getByLabel(`Цена, ур. ${k}`, { exact: true }).fill(prices[k] ?? '');
    await page.getByLabel(`Есть, ур. ${k}`, { exact: true }).fill(have[k] ?? '');
  }
  await settled(page);
}

function planArgs({ family, level, count, prices = {}, have = {} }) {
  const args = ['plan', family, '--level', String(level), '--count', String(count), '--format', 'json'];
  for (const [k, v] of Object.entries(prices)) args.push('--price', `${k}=${v}`);
  for (const [k, v] of Object.entries(have)) args.push('--have', `${k}=${v}`);
  return args;
}

async function shown(page) {
  const rows = await page.locator('#plan-shopping tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].slice(1).map((td) => td.textContent)));
  return {
    total: digits(await page.getByLabel('Итого').textContent()),
    shopping: rows.map((cells) => cells.map(digits)),
    steps: await page.locator('#plan-steps li').allTextContents(),
  };
}

const CASES = [
  { family: 'orb', level: 7, count: 3, prices: { 1: '1000' } },
  { family: 'orb', level: 3, count: 2, prices: { 1: '1000', 2: '3000' }, have: { 1: '1' } },
  { family: 'stone', level: 12, count: 1, prices: { 1: '530', 5: '50000' }, have: { 11: '2' } },
  { family: 'stone', level: 6, count: 2147483647, prices: { 1: '2147483647', 5: '2147483647' } },
  { family: 'orb', level: 2, count: 0, prices: {} },
];

test('the plan shown is the command line\'s', async () => {
  const page = await site.open();
  for (const input of CASES) {
    await fillPlanner(page, input);
    const expected = JSON.parse(calc(...planArgs(input)));
    const got = await shown(page);
    assert.equal(got.total, expected.total, JSON.stringify(input));
    assert.deepEqual(got.shopping, expected.shopping.map((p) => [String(p.level), p.count, p.price, p.cost]));
    assert.equal(got.steps.length, expected.steps.length);
    expected.steps.forEach((step, i) => {
      assert.match(digits(got.steps[i]), new RegExp(`^Собрать${step.merges}шт\\.${step.level}уровня`));
    });
  }
  assert.deepEqual(page.failures, []);
});

test('an impossible plan and a bad number say so and compute nothing', async () => {
  const page = await site.open();
  await fillPlanner(page, { family: 'orb', level: 4, count: 1, prices: { 2: '5000' } });
  assert.equal(await page.locator('#plan-message').textContent(),
    'Плана нет: не хватает 5 шт. 1 уровня, а у 1 уровня нет цены.');
  for (const bad of ['-1', '2147483648', '1.5', '1 00', '10 000 00']) {
    await fillPlanner(page, { family: 'orb', level: 4, count: 1, prices: { 1: '1000' } });
    const field = page.getByLabel('Цена, ур. 3', { exact: true });
    await paste(page, field, bad);
    await settled(page);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', bad);
    assert.equal(await page.getByLabel('Итого').textContent(), '—');
    assert.equal(await page.locator('#price-3-error').textContent(),
      'Нужно число от 0 до 2\u00A0147\u00A0483\u00A0647; цифры можно разделять пробелами');
  }
});

test('a figure written as the page writes it, or with blanks around it, is a number', async () => {
  const page = await site.open();
  await fillPlanner(page, { family: 'orb', level: 7, count: 1, prices: { 1: '1000' } });
  const expected = digits(await page.getByLabel('Итого').textContent());
  const shownPrice = await page.locator('#plan-shopping tbody tr').first().locator('td').nth(3).textContent();
  assert.equal(shownPrice, '1\u00A0000');
  for (const text of [shownPrice, '1 000', '1\u2009000', ' 1000', '1000 ']) {
    const field = page.getByLabel('Цена, ур. 1', { exact: true });
    await paste(page, field, text);
    await settled(page);
    assert.equal(await field.getAttribute('aria-invalid'), 'false', JSON.stringify(text));
    assert.equal(digits(await page.getByLabel('Итого').textContent()), expected, JSON.stringify(text));
  }
  // Typed, a space stays where the player put it.
  const budget = page.getByLabel('Бюджет', { exact: true });
  await budget.focus();
  await page.keyboard.type('1 000 000');
  assert.equal(await budget.inputValue(), '1 000 000');
});

test('a copied link opens the same plan; a malformed fragment is ignored field by field', async () => {
  const page = await site.open();
  const input = CASES[2];
  await fillPlanner(page, input);
  await page.getByRole('button', { name: 'Скопировать ссылку' }).click();
  await page.getByRole('status').filter({ hasText: 'Ссылка скопирована.' }).waitFor();
  const link = new URL(await page.evaluate(() => navigator.clipboard.readText()));
  const expected = await shown(page);

  const friend = await site.open(link.hash);
  assert.equal(await friend.getByRole('tab', { name: 'Планировщик' }).getAttribute('aria-selected'), 'true');
  assert.deepEqual(await shown(friend), expected);

  // A damaged link says what is wrong in the library's words and leaves the
  // player's own values in the form.
  const hostile = '#plan&f=<img src=x onerror=alert(1)>&l=99&n=12&p1=abc&p2=700&h3=-4&p5=' + '9'.repeat(400) + '&%E0%A4%A';
  const odd = await site.open(hostile);
  await settled(odd);
  assert.match(await odd.getByRole('alert').filter({ hasText: 'Ссылка на план испорчена' }).textContent(),
    /^Ссылка на план испорчена: f=<img src=x onerror=alert\(1\)>\. /);
  assert.equal(await odd.getByLabel('Количество', { exact: true }).inputValue(), '1');
  assert.equal(await odd.getByLabel('Цена, ур. 1', { exact: true }).inputValue(), '1000');
  assert.equal(await odd.locator('img').count(), 0);
  assert.ok(await odd.getByText('Это план из ссылки. Ваши значения не изменены.').isHidden());
  assert.deepEqual(odd.failures, []);
});

test('several characters typed at once (autocomplete, a phone keyboard) change the plan', async () => {
  const page = await site.open();
  const input = { family: 'orb', level: 7, count: 1, prices: { 1: '1000' } };
  await fillPlanner(page, input);
  const count = page.getByLabel('Количество', { exact: true });
  await count.fill('');
  await count.focus();
  await page.keyboard.insertText('3x');
  assert.equal(await count.inputValue(), '3');
  await settled(page);
  const expected = JSON.parse(calc(...planArgs({ ...input, count: 3 })));
  assert.equal((await shown(page)).total, expected.total);
});

// The planner's binding on its own, in its worker, as the page calls it.
const ORB = (changes = {}) => ({
  family: 'orb', level: '7', count: '1', budget: '', valued: false, ordered: false,
  prices: ['1000', '', '', '', '', '', '', '', '', '', '', ''], owned: Array(12).fill(''), sell: Array(12).fill(''),
  wants: Array(12).fill(''), ...changes,
});

test('the binding answers bad input with a value, never an exception', async () => {
  const page = await site.open();
  const answers = await plannerCalls(page, [
    ['plan', 'not fields'],
    ['plan', ORB({ prices: 'not an array' })],
    ['plan', ORB({ prices: [7] })],
    ['plan', ORB({ prices: Array(13).fill('') })],
    ['plan', ORB({ family: 'orbs' })],
    ['plan', ORB({ level: '13' })],
    ['plan', ORB({ budget: 'x', count: '' })],
    ['plan', ORB({ ordered: true })],
    ['readPlanLink', '#plan&f=orbs'],
    ['costTable', ORB({ prices: [null] })],
    ['costTable', ORB({ prices: ['1e3'] })],
    ['fields', 'stone', { level: 9, count: '2', prices: ['1', 2] }],
  ]);
  const hint = 'Нужно число от 0 до 2\u00A0147\u00A0483\u00A0647; цифры можно разделять пробелами';
  assert.deepEqual(answers.slice(0, 9), [
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { problems: [{ field: 'level', level: 0, name: 'Нужный уровень', message: 'Нужно число от 2 до 12; цифры можно разделять пробелами' }] } },
    { value: { problems: [{ field: 'budget', level: 0, name: 'Бюджет', message: hint }] } },
    { value: { problems: [{ field: 'want', level: 0, name: 'Нужно', message: 'В заказе ничего нет: укажите, сколько нужно, хотя бы у одного уровня.' }] } },
    { value: { error: 'Ссылка на план испорчена: f=orbs. Нужно orb или stone.' } },
  ]);
  assert.deepEqual(answers.slice(9, 11), [{ value: { invalid: true } }, { value: { invalid: true } }]);
  const kept = answers[11].value;
  assert.equal(kept.family, 'stone');
  assert.equal(kept.level, '7', 'a level that is not a text is left as the default');
  assert.equal(kept.count, '2');
  assert.deepEqual(kept.prices.slice(0, 2), ['1', '']);
  assert.equal(kept.budget, '', 'what is not given stays the default');
});

test('the binding reads every number by the library\'s one rule, leading zeros included', async () => {
  const page = await site.open();
  const [padded, plain] = await plannerCalls(page, [
    ['plan', ORB({ level: '07', count: '001', prices: ['01000', ...Array(11).fill('')] })],
    ['plan', ORB()],
  ]);
  assert.equal(padded.value.total, '215\u00A0000');
  assert.deepEqual(padded, plain);
});

test('the binding plans an order and reads a link as the driver does', async () => {
  const page = await site.open();
  const wants = ['', '', '', '', '', '', '3', '', '1', '', '', ''];
  const prices = ['1000', '', '', '', '30000', '', '', '', '', '', '', ''];
  const owned = ['', '', '', '', '', '2', '', '', '', '', '', ''];
  const [order, link] = await plannerCalls(page, [
    ['plan', ORB({ ordered: true, level: '', count: '', wants, prices, owned })],
    ['readPlanLink', 'https://x.test/#plan&f=orb&w7=3&w9=01&p1=1000&p5=30000&h6=2'],
  ]);
  const expected = JSON.parse(calc('plan', 'orb', '--want', '7=3', '--want', '9=1', '--price', '1=1000',
    '--price', '5=30000', '--have', '6=2', '--format', 'json'));
  assert.equal(order.value.total.replace(/\u00A0/g, ''), expected.total);
  assert.equal(order.value.heading, 'Шары дракона: 3 шт. 7 уровня и 1 шт. 9 уровня');
  assert.equal(order.value.link, '#plan&f=orb&w7=3&w9=1&p1=1000&p5=30000&h6=2');
  assert.deepEqual(order.value.levels.map((row) => row.wanted.replace(/\u00A0/g, '')),
    expected.levels.map((row) => row.wanted));
  assert.deepEqual(link.value.fields.wants.slice(6, 9), ['3', '', '1']);
  assert.equal(link.value.fields.ordered, true);
  assert.equal(link.value.fields.prices[4], '30000');
  assert.equal(link.value.fields.owned[5], '2');
});

test('values kept by an earlier version of the page, one set for every family, open as that family\'s', async () => {
  const page = await site.open();
  const prices = Array.from({ length: 12 }, (_, i) => (i === 0 ? '530' : i === 4 ? '60000' : ''));
  const have = Array.from({ length: 12 }, (_, i) => (i === 2 ? '7' : ''));
  await page.evaluate((shared) => {
    localStorage.clear();
    localStorage.setItem('vendrel.planner', JSON.stringify(shared));
  }, { family: 'stone', level: '9', count: '4', budget: '', valued: false, ordered: false, prices, have, sell: [], wants: [] });
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await page.getByRole('tab', { name: 'Планировщик' }).click();
  await settled(page);
  assert.equal(await page.getByRole('radio', { name: 'Камни и яшма' }).isChecked(), true);
  assert.equal(await page.getByLabel('Нужный уровень').inputValue(), '9');
  assert.equal(await page.getByLabel('Количество', { exact: true }).inputValue(), '4');
  assert.equal(await page.getByLabel('Цена, ур. 1', { exact: true }).inputValue(), '530');
  assert.equal(await page.getByLabel('Цена, ур. 5', { exact: true }).inputValue(), '60000');
  assert.equal(await page.getByLabel('Есть, ур. 3', { exact: true }).inputValue(), '7');
  assert.deepEqual(page.failures, []);
});
