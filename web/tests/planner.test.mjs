// The planner tab: the shown total, shopping list and steps equal
// `vendrel-calc plan --format json`; a shared link restores the plan; a
// malformed fragment is ignored field by field.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, paste, start } from './browser.mjs';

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
}

function planArgs({ family, level, count, prices = {}, have = {} }) {
  const args = ['plan', family, '--level', String(level), '--count', String(count), '--format', 'json'];
  for (const [k, v] of Object.entries(prices)) args.push('--price', `${k}=${v}`);
  for (const [k, v] of Object.entries(have)) args.push('--have', `${k}=${v}`);
  return args;
}

async function shown(page) {
  const rows = await page.locator('#plan-shopping tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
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
  for (const bad of ['-1', '2147483648', '1.5', ' 7']) {
    await fillPlanner(page, { family: 'orb', level: 4, count: 1, prices: { 1: '1000' } });
    await paste(page, page.getByLabel('Цена, ур. 3', { exact: true }), bad);
    const field = page.getByLabel('Цена, ур. 3', { exact: true });
    assert.equal(await field.getAttribute('aria-invalid'), 'true', bad);
    assert.equal(await page.getByLabel('Итого').textContent(), '—');
  }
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

  const hostile = '#plan&f=<img src=x onerror=alert(1)>&l=99&n=12&p1=abc&p2=700&h3=-4&p5=' + '9'.repeat(400) + '&%E0%A4%A';
  const odd = await site.open(hostile);
  assert.equal(await odd.getByLabel('Количество', { exact: true }).inputValue(), '12');
  assert.equal(await odd.getByLabel('Цена, ур. 2', { exact: true }).inputValue(), '700');
  assert.notEqual(await odd.getByLabel('Цена, ур. 1', { exact: true }).inputValue(), 'abc');
  assert.notEqual(await odd.getByLabel('Есть, ур. 3', { exact: true }).inputValue(), '-4');
  assert.notEqual(await odd.getByLabel('Нужный уровень').inputValue(), '99');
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
  const expected = JSON.parse(calc(...planArgs({ ...input, count: 3 })));
  assert.equal((await shown(page)).total, expected.total);
});

// The binding on its own, as the page's script calls it: each call names the
// library's half ('calculators' or 'planner') and the function.
async function binding(page, calls) {
  return page.evaluate((list) => {
    return list.map(([half, name, ...args]) => {
      try {
        return { value: window.vendrel[half][name](...args) };
      } catch (error) {
        return { thrown: String(error) };
      }
    });
  }, calls);
}

test('the binding answers bad input with a value, never an exception', async () => {
  const page = await site.open();
  const answers = await binding(page, [
    ['planner', 'groupThousands', 'abc'],
    ['planner', 'groupThousands', ''],
    ['planner', 'groupThousands', '-1234567'],
    ['planner', 'plan', 'orb', '7', '1', 'not an array', [], [], '', []],
    ['planner', 'plan', 'orb', '7', '1', [7], [], [], '', []],
    ['planner', 'plan', 'orb', '13', '1', [], [], [], '', []],
    ['planner', 'plan', 'orb', '7', '', [], [], [], 'x', []],
    ['planner', 'plan', 'orb', '7', '1', [], [], [], '', ['1']],
    ['planner', 'readPlanLink', '#plan&f=orbs'],
    ['planner', 'costTable', 'orb', [null]],
    ['calculators', 'orbReport', '1', '1', 99],
  ]);
  assert.deepEqual(answers, [
    { value: '' },
    { value: '' },
    { value: '-1\u00A0234\u00A0567' },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { invalid: true } },
    { value: { error: 'Ссылка на план испорчена: f=orbs. Нужно orb или stone.' } },
    { value: { invalid: true } },
    { value: { lines: [] } },
  ]);
});

test('the binding reads every number by the library\'s one rule, leading zeros included', async () => {
  const page = await site.open();
  const [padded, plain] = await binding(page, [
    ['planner', 'plan', 'orb', '07', '001', ['01000'], [], [], '', []],
    ['planner', 'plan', 'orb', '7', '1', ['1000'], [], [], '', []],
  ]);
  assert.equal(padded.value.total, '215\u00A0000');
  assert.deepEqual(padded, plain);
});

test('the binding plans an order and reads a link as the driver does', async () => {
  const page = await site.open();
  const wants = ['', '', '', '', '', '', '3', '', '1'];
  const [order, link] = await binding(page, [
    ['planner', 'plan', 'orb', '', '', ['1000', '', '', '', '30000'], ['', '', '', '', '', '2'], [], '', wants],
    ['planner', 'readPlanLink', 'https://x.test/#plan&f=orb&w7=3&w9=01&p1=1000&p5=30000&h6=2'],
  ]);
  const expected = JSON.parse(calc('plan', 'orb', '--want', '7=3', '--want', '9=1', '--price', '1=1000',
    '--price', '5=30000', '--have', '6=2', '--format', 'json'));
  assert.equal(order.value.total.replace(/\u00A0/g, ''), expected.total);
  assert.equal(order.value.heading, 'Шары дракона: 3 шт. 7 уровня и 1 шт. 9 уровня');
  assert.deepEqual(order.value.levels.map((row) => row.wanted.replace(/\u00A0/g, '')),
    expected.levels.map((row) => row.wanted));
  assert.deepEqual(link.value.wants.slice(6, 9), ['3', '', '1']);
  assert.equal(link.value.prices[4], '30000');
  assert.equal(link.value.have[5], '2');
});
