// Both calculator tabs as a person uses them: the reports equal
// vendrel-calc's, conversion errors show the window's message and keep the
// report, typed non-digits never reach a field.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, paste, start } from './browser.mjs';

let site;
let page;
before(async () => {
  site = await start();
  page = await site.open();
});
after(() => site.stop());

async function calculate(tabName, fields, level) {
  await page.getByRole('tab', { name: tabName }).click();
  const panel = page.getByRole('tabpanel', { name: tabName });
  for (const [label, value] of Object.entries(fields)) {
    await paste(page, panel.getByLabel(label, { exact: true }), value);
  }
  await panel.getByRole('radio', { name: `${level}ур`, exact: true }).check();
  await panel.getByRole('button', { name: 'РАСЧЕТ' }).click();
  return panel;
}

const ORB_PRICE = 'Введите стоимость шара 1ур.';
const ORB_COUNT = 'Введите количество необходимых шаров:';
const STONE_PRICE1 = 'Укажите стоимость камня 1ур:';
const STONE_PRICE5 = 'Укажите стоимость камня 5ур:';
const STONE_COUNT = 'Укажите количество камней:';

test('reports equal the command line\'s', async () => {
  const cases = [
    ['Шары дракона', { [ORB_PRICE]: '1000', [ORB_COUNT]: '1' }, 2, ['orb', '--price', '1000', '--count', '1', '--level', '2']],
    ['Шары дракона', { [ORB_PRICE]: '1000', [ORB_COUNT]: '32' }, 7, ['orb', '--price', '1000', '--count', '32', '--level', '7']],
    ['Шары дракона', { [ORB_PRICE]: '$7FFFFFFF', [ORB_COUNT]: '2147483647' }, 12,
      ['orb', '--price', '$7FFFFFFF', '--count', '2147483647', '--level', '12']],
    ['Шары дракона', { [ORB_PRICE]: ' -7', [ORB_COUNT]: '0x10' }, 5, ['orb', '--price', ' -7', '--count', '0x10', '--level', '5']],
    ['Камни и яшма', { [STONE_PRICE1]: '530', [STONE_PRICE5]: '60000', [STONE_COUNT]: '1' }, 12,
      ['stone', '--price1', '530', '--price5', '60000', '--count', '1', '--level', '12']],
    ['Камни и яшма', { [STONE_PRICE1]: '530', [STONE_PRICE5]: '60000', [STONE_COUNT]: '3' }, 4,
      ['stone', '--price1', '530', '--price5', '60000', '--count', '3', '--level', '4']],
  ];
  for (const [tab, fields, level, args] of cases) {
    const panel = await calculate(tab, fields, level);
    const report = await panel.getByRole('textbox', { name: 'Отчёт' }).inputValue();
    assert.equal(report + '\n', calc(...args), args.join(' '));
    assert.equal(await panel.getByRole('alert').textContent(), '');
  }
});

test('a text that does not convert shows the window\'s message and keeps the report', async () => {
  const cases = [
    ['Шары дракона', { [ORB_PRICE]: '1000', [ORB_COUNT]: '' }, "'' is not a valid integer value."],
    ['Шары дракона', { [ORB_PRICE]: '12 ', [ORB_COUNT]: 'x' }, "'12 ' is not a valid integer value."],
    ['Камни и яшма', { [STONE_PRICE1]: '530', [STONE_PRICE5]: 'пять', [STONE_COUNT]: '1' },
      "'пять' is not a valid integer value."],
    ['Камни и яшма', { [STONE_PRICE1]: '2147483648', [STONE_PRICE5]: '', [STONE_COUNT]: '' },
      "'2147483648' is not a valid integer value."],
  ];
  for (const [tab, fields, message] of cases) {
    const panel = await calculate(tab, tab === 'Шары дракона'
      ? { [ORB_PRICE]: '1000', [ORB_COUNT]: '1' }
      : { [STONE_PRICE1]: '530', [STONE_PRICE5]: '60000', [STONE_COUNT]: '1' }, 3);
    const report = panel.getByRole('textbox', { name: 'Отчёт' });
    const before = await report.inputValue();
    assert.notEqual(before, '');
    await calculate(tab, fields, 3);
    assert.equal(await panel.getByRole('alert').textContent(), message);
    assert.equal(await report.inputValue(), before);
  }
});

test('a long paste is shown cut in the middle, with the whole message one click away', async () => {
  const pasted = `${'1'.repeat(5000)}x${'2'.repeat(5000)}`;
  const panel = await calculate('Шары дракона', { [ORB_PRICE]: pasted, [ORB_COUNT]: '1' }, 3);
  const alert = panel.getByRole('alert');
  const whole = `'${pasted}' is not a valid integer value.`;
  const shown = await alert.evaluate((box) => box.firstChild.textContent);
  assert.ok(shown.length <= 200, `${shown.length} characters`);
  assert.ok(shown.startsWith("'1111") && shown.endsWith("2222' is not a valid integer value."), shown);
  assert.ok(shown.includes('…'));
  const box = await alert.boundingBox();
  assert.ok(box.height < 200, `${box.height} px tall`);
  await alert.getByText('Показать полностью').click();
  assert.equal(await alert.locator('.whole-error').textContent(), whole);
});

test('typed non-digits never reach a field; pasted text is checked on the button', async () => {
  await page.getByRole('tab', { name: 'Шары дракона' }).click();
  const panel = page.getByRole('tabpanel', { name: 'Шары дракона' });
  const count = panel.getByLabel(ORB_COUNT, { exact: true });
  await count.fill('');
  await count.pressSequentially('3a-2 ж.5');
  assert.equal(await count.inputValue(), '325');
  await count.fill('');
  await count.focus();
  await page.keyboard.insertText('7x');
  assert.equal(await count.inputValue(), '7');
  assert.deepEqual(page.failures, []);
});

test('the page requests nothing but its own files', async () => {
  assert.ok(page.requests.length >= 5, page.requests.join(' '));
  for (const request of page.requests) {
    assert.ok(request.startsWith(site.url), request);
  }
});
