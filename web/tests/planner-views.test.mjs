// The planner's answers as a player reads them, against
// `vendrel-calc plan --format json` and its text output: where each owned
// item went, sale values, a budget, the copy buttons; figures that never
// break across lines; the chart's box, its table, its values on a tap and its
// silent states.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { calc, paste, settled, start } from './browser.mjs';

let site;
before(async () => {
  site = await start();
});
after(() => site.stop());

const digits = (text) => text.replace(/\s/g, '');
const plannerTab = (page) => page.getByRole('tab', { name: 'Планировщик' }).click();
const field = (page, label) => page.getByLabel(label, { exact: true });
// Fills a planner field and waits for the plan it makes.
async function fill(page, label, text) {
  await field(page, label).fill(text);
  await settled(page);
}

async function tableRows(page, name) {
  return page.getByRole('table', { name }).locator('tbody tr')
    .evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent)));
}

// Opens the planner on a link naming exactly these inputs.
async function openPlan(fragment, options) {
  const page = await site.open(`#plan&${fragment}`, options);
  await settled(page);
  return page;
}

test('"По уровням" shows where each owned item went, with sale values counted', async () => {
  const page = await openPlan('f=orb&l=4&n=2&p1=1000&p2=2500&h1=3&h3=1');
  await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).check();
  await settled(page);
  await fill(page, 'Продать за, ур. 1', '900');
  await fill(page, 'Продать за, ур. 3', '20000');
  const expected = JSON.parse(calc('plan', 'orb', '--level', '4', '--count', '2', '--price', '1=1000', '--price', '2=2500',
    '--have', '1=3', '--have', '3=1', '--sell', '1=900', '--sell', '3=20000', '--format', 'json'));
  const rows = await tableRows(page, 'По уровням');
  assert.deepEqual(rows.map((cells) => cells.map(digits)),
    expected.levels.map((l) => [String(l.level), l.price ?? '—', l.sell ?? '—', l.owned, l.used, l.bought, l.merged, l.left]));
  assert.deepEqual(await page.getByRole('table', { name: 'По уровням' }).locator('thead th').allTextContents(),
    ['Уровень', 'Цена', 'Продать за', 'Есть', 'Из своих', 'Купить', 'Собрать', 'Останется']);
  assert.equal(digits(await page.getByLabel('Итого').textContent()), expected.total);
  assert.equal(digits(await page.getByLabel('Свои предметы', { exact: true }).textContent()), expected.owned_cost);

  // Unticked, the sale values are neither shown nor counted.
  await page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).uncheck();
  await settled(page);
  assert.ok(await field(page, 'Продать за, ур. 1').isHidden());
  assert.ok(await page.getByLabel('Свои предметы', { exact: true }).isHidden());
  const unvalued = JSON.parse(calc('plan', 'orb', '--level', '4', '--count', '2', '--price', '1=1000', '--price', '2=2500',
    '--have', '1=3', '--have', '3=1', '--format', 'json'));
  assert.equal(digits(await page.getByLabel('Итого').textContent()), unvalued.total);
  assert.deepEqual(page.failures, []);
});

test('a budget says how many it buys, and that plan is one click away', async () => {
  const page = await openPlan('f=stone&l=8&n=1&p1=530&p5=60000&h6=2');
  await fill(page, 'Бюджет', '5000000');
  const fits = JSON.parse(calc('plan', 'stone', '--level', '8', '--budget', '5000000', '--price', '1=530',
    '--price', '5=60000', '--have', '6=2', '--format', 'json'));
  assert.equal(digits(await page.getByLabel('Хватит на').textContent()), `${fits.count}шт.`);
  assert.equal(digits(await page.getByLabel('Итого').textContent()), fits.total);
  assert.equal(await field(page, 'Количество').getAttribute('placeholder'), 'по бюджету');
  assert.equal(await field(page, 'Количество').inputValue(), '');

  await page.getByRole('button', { name: 'Посчитать план на это количество' }).click();
  await settled(page);
  assert.equal(await field(page, 'Количество').inputValue(), fits.count);
  assert.equal(await field(page, 'Бюджет').inputValue(), '');
  assert.ok(await page.getByLabel('Хватит на').isHidden());
  assert.equal(digits(await page.getByLabel('Итого').textContent()), fits.total);
});

test('the copy buttons copy this plan\'s address and the command line\'s text', async () => {
  const page = await openPlan('f=orb&l=6&n=3&p1=1000&p4=40000&h2=5');
  await page.getByRole('button', { name: 'Скопировать план' }).click();
  await page.getByRole('status').filter({ hasText: 'План скопирован.' }).waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    calc('plan', 'orb', '--level', '6', '--count', '3', '--price', '1=1000', '--price', '4=40000', '--have', '2=5'));

  await page.getByRole('button', { name: 'Скопировать ссылку' }).click();
  await page.getByRole('status').filter({ hasText: 'Ссылка скопирована.' }).waitFor();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, page.url());
  const friend = await site.open(new URL(copied).hash);
  await settled(friend);
  assert.equal(await friend.getByLabel('Итого').textContent(), await page.getByLabel('Итого').textContent());
});

test('figures are grouped with no-break spaces, so none breaks across lines', async () => {
  const page = await openPlan('f=stone&l=12&n=2147483647&p1=2147483647&p5=2147483647');
  const texts = [
    await page.getByLabel('Итого').textContent(),
    ...await page.locator('#plan-steps li').allTextContents(),
    ...(await tableRows(page, 'Список покупок')).flat(),
  ];
  for (const text of texts) assert.doesNotMatch(text, /\d[ \u2009]\d/, text);
  assert.match(texts[0], /^\d{1,3}(\u00A0\d{3})+$/);
});

test('the chart fits its box on a phone, follows a resize and has a table alternative', async () => {
  const page = await site.open('', { viewport: { width: 360, height: 640 } });
  await plannerTab(page);
  await page.locator('#plan-chart .uplot').waitFor();
  const sizes = () => page.evaluate(() => ({
    chart: document.querySelector('#plan-chart .uplot').getBoundingClientRect().width,
    box: document.getElementById('plan-chart-figure').getBoundingClientRect().width,
  }));
  let { chart, box } = await sizes();
  assert.ok(chart > 0 && chart <= box, `${chart} in ${box}`);
  await page.setViewportSize({ width: 700, height: 640 });
  await page.waitForFunction(() => document.querySelector('#plan-chart .uplot').getBoundingClientRect().width > 400);
  ({ chart, box } = await sizes());
  assert.ok(chart <= box, `${chart} in ${box}`);

  await page.getByText('Цена за штуку по уровням').first().click();
  const rows = await tableRows(page, 'Цена за штуку по уровням');
  const table = JSON.parse(calc('table', 'orb', '--price', '1=1000', '--format', 'json'));
  assert.deepEqual(rows.map((cells) => [cells[0], digits(cells[1])]), table.rows.map((r) => [String(r.level), r.unit_cost]));
});

test('the chart says why it is empty: an invalid price, or no price above zero', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000');
  const chart = page.locator('#plan-chart canvas');
  await chart.waitFor();
  await paste(page, field(page, 'Цена, ур. 1'), '1.5');
  await page.getByText('График появится, когда все цены будут указаны верно.').waitFor();
  assert.equal(await chart.count(), 0);
  await fill(page, 'Цена, ур. 1', '0');
  await page.getByText('Нет ни одной цены больше нуля: графику нечего показать.').waitFor();
  assert.equal(await chart.count(), 0);
});

test('a screen reader hears one summary once typing pauses, not the whole plan at every digit', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000');
  // The only live regions of the planner: the announcer, the copy buttons'
  // status, a damaged link's message and the line that says a plan is being
  // computed.
  const live = await page.locator('#panel-plan').evaluate((panel) => [...panel.querySelectorAll(
    '[aria-live]:not([aria-live="off"]), [role="status"], [role="alert"], output:not([aria-live="off"])',
  )].map((node) => node.id));
  assert.deepEqual(live.sort(), ['copy-status', 'plan-announce', 'plan-link-error', 'plan-status']);
  await page.evaluate(() => {
    window.announced = [];
    new MutationObserver(() => window.announced.push(document.getElementById('plan-announce').textContent))
      .observe(document.getElementById('plan-announce'), { childList: true, characterData: true, subtree: true });
  });
  // The page's timers run when the test says: typing pauses for no time at
  // all between keys, then long enough for the summary to be read out.
  await page.clock.install();
  await fill(page, 'Количество', '');
  await field(page, 'Количество').pressSequentially('12345');
  await settled(page);
  await page.clock.runFor(1000);
  await page.waitForFunction(() => window.announced.length > 0);
  const announced = await page.evaluate(() => window.announced);
  assert.equal(announced.length, 1, announced.join(' | '));
  assert.equal(announced[0], await page.locator('#plan-summary').textContent());
  assert.match(announced[0], /нужно 12\u00A0345 шт\. Итого: /);
});

test('a tap on the chart shows that level\'s values, as the pointer does on a desktop', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000&p5=40000', {
    viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true,
  });
  const over = page.locator('#plan-chart .u-over');
  await over.waitFor();
  const table = JSON.parse(calc('table', 'orb', '--price', '1=1000', '--price', '5=40000', '--format', 'json'));
  const box = await over.boundingBox();
  const levels = table.rows.map((row) => row.level);
  const legend = () => page.locator('#plan-chart .u-legend .u-value').allTextContents();
  for (const level of [3, 5, 9]) {
    // The x scale runs from half a level before the first to half after the last.
    const at = (level - levels[0] + 0.5) / levels.length;
    await over.tap({ position: { x: box.width * at, y: box.height / 2 } });
    const values = await legend();
    const row = table.rows.find((r) => r.level === level);
    assert.equal(values[0], String(level));
    assert.equal(digits(values[1]), row.unit_cost, `level ${level}`);
    assert.equal(values.at(-1), row.source === 'buy' ? 'да' : 'нет', `level ${level}`);
  }
});

test('a hidden sale value never blocks the plan', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000');
  const valued = page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' });
  await valued.check();
  await paste(page, field(page, 'Продать за, ур. 3'), '99999999999');
  await settled(page);
  assert.equal(await page.getByLabel('Итого').textContent(), '—');
  await valued.uncheck();
  await settled(page);
  const expected = JSON.parse(calc('plan', 'orb', '--level', '7', '--count', '1', '--price', '1=1000', '--format', 'json'));
  assert.equal(digits(await page.getByLabel('Итого').textContent()), expected.total);
  assert.ok(await page.getByRole('button', { name: 'Скопировать план' }).isEnabled());
  assert.equal(await page.locator('[aria-invalid="true"]').count(), 0);
});

test('the chart stays while a field it does not depend on is wrong', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000&p5=40000');
  await page.locator('#plan-chart .uplot').waitFor();
  for (const [label, bad] of [['Количество', ''], ['Есть, ур. 2', '1.5']]) {
    await paste(page, field(page, label), bad);
    await settled(page);
    assert.equal(await page.getByLabel('Итого').textContent(), '—', label);
    assert.ok(await page.locator('#plan-chart-message').isHidden(), label);
    assert.ok(await page.locator('#plan-chart .uplot').isVisible(), label);
    await fill(page, label, '1');
  }
  // A bad price leaves the chart nothing to draw.
  await paste(page, field(page, 'Цена, ур. 5'), '4.5');
  await page.locator('#plan-chart-message').waitFor();
});

test('a plan with nothing to merge or buy says so in the library\'s words', async () => {
  const page = await openPlan('f=orb&l=2&n=1&p1=1000&h2=1');
  const text = calc('plan', 'orb', '--level', '2', '--count', '1', '--price', '1=1000', '--have', '2=1');
  for (const sentence of ['Объединять ничего не нужно.', 'Покупать ничего не нужно.']) {
    assert.ok(text.includes(sentence), sentence);
    assert.ok(await page.getByText(sentence, { exact: true }).isVisible(), sentence);
  }
  assert.ok(await page.getByRole('region', { name: 'Список покупок' }).isHidden());
  await fill(page, 'Есть, ур. 2', '');
  assert.ok(await page.getByText('Объединять ничего не нужно.').isHidden());
  assert.ok(await page.getByRole('region', { name: 'Список покупок' }).isVisible());
});

test('each choice computes the plan once', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000');
  const plans = () => page.evaluate(() => performance.getEntriesByName('vendrel:plan').length);
  for (const choose of [
    () => page.getByLabel('Нужный уровень').selectOption('9'),
    () => page.getByRole('radio', { name: 'Камни и яшма' }).check(),
    () => page.getByRole('checkbox', { name: 'Свои предметы по цене продажи' }).check(),
    () => field(page, 'Цена, ур. 5').fill('40000'),
  ]) {
    const before = await plans();
    await choose();
    await page.waitForFunction((count) => performance.getEntriesByName('vendrel:plan').length > count, before);
    await settled(page);
    assert.equal(await plans() - before, 1);
  }
});

test('owned items above the wanted level are named, not left out without a word', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000&h9=1');
  const sentence = 'Свои предметы выше 7 уровня в план не входят: 1\u00A0шт. 9 уровня.';
  assert.ok(calc('plan', 'orb', '--level', '7', '--count', '1', '--price', '1=1000', '--have', '9=1').includes(sentence.replace('\u00A0', ' ')));
  await page.getByText(sentence, { exact: true }).waitFor();
});

test('an order of several levels is one plan, as the command line makes it', async () => {
  const page = await openPlan('f=orb&l=7&n=1&p1=1000&p5=30000&h6=2');
  await page.getByRole('checkbox', { name: 'Заказ из нескольких уровней' }).check();
  await settled(page);
  assert.ok(await page.getByLabel('Нужный уровень').isHidden());
  assert.ok(await field(page, 'Количество').isHidden());
  await fill(page, 'Нужно, ур. 7', '3');
  await fill(page, 'Нужно, ур. 9', '1');
  const expected = JSON.parse(calc('plan', 'orb', '--want', '7=3', '--want', '9=1', '--price', '1=1000',
    '--price', '5=30000', '--have', '6=2', '--format', 'json'));
  assert.equal(digits(await page.getByLabel('Итого').textContent()), expected.total);
  assert.equal((await page.locator('#plan-heading').textContent()).replace(/\s/g, ' '), 'Шары дракона: 3 шт. 7 уровня и 1 шт. 9 уровня');
  const rows = await tableRows(page, 'По уровням');
  assert.deepEqual(rows.map((cells) => cells.map(digits)),
    expected.levels.map((l) => [String(l.level), l.wanted, l.price ?? '—', l.owned, l.used, l.bought, l.merged, l.left]));
  await page.waitForURL(/#plan&f=orb&w7=3&w9=1&p1=1000&p5=30000&h6=2$/);
  await page.getByRole('button', { name: 'Скопировать план' }).click();
  await page.getByRole('status').filter({ hasText: 'План скопирован.' }).waitFor();
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), calc('plan', 'orb', '--want', '7=3',
    '--want', '9=1', '--price', '1=1000', '--price', '5=30000', '--have', '6=2'));

  // Nothing wanted at all: the library's sentence, no plan.
  await fill(page, 'Нужно, ур. 7', '');
  await fill(page, 'Нужно, ур. 9', '0');
  assert.equal(await page.locator('#plan-message').textContent(),
    'В заказе ничего нет: укажите, сколько нужно, хотя бы у одного уровня.');
  assert.equal(await page.getByLabel('Итого').textContent(), '—');
});

test('a budget in cash: whole orders it buys, or what the first costs and what is missing', async () => {
  const page = await openPlan('f=orb&w7=2&p1=1000&p5=30000&h5=10');
  await fill(page, 'Бюджет', '1 000 000');
  const fits = JSON.parse(calc('plan', 'orb', '--want', '7=2', '--budget', '1000000', '--price', '1=1000',
    '--price', '5=30000', '--have', '5=10', '--format', 'json'));
  assert.match(digits(await page.getByLabel('Хватит на').textContent()), new RegExp(`^${fits.orders}заказ`));
  assert.equal(digits(await page.getByLabel('Итого').textContent()), fits.total);
  assert.ok(await page.getByRole('button', { name: 'Посчитать план на это количество' }).isHidden());

  await fill(page, 'Бюджет', '1000');
  const none = JSON.parse(calc('plan', 'orb', '--want', '7=2', '--budget', '1000', '--price', '1=1000',
    '--price', '5=30000', '--have', '5=10', '--format', 'json'));
  const text = calc('plan', 'orb', '--want', '7=2', '--budget', '1000', '--price', '1=1000', '--price', '5=30000',
    '--have', '5=10');
  const notes = await page.locator('#plan-budget-notes li').allTextContents();
  assert.equal(notes.length, 1);
  assert.ok(text.includes(notes[0].replace(/\u00A0/g, ' ')), notes[0]);
  assert.ok(digits(notes[0]).includes(none.next_cost), notes[0]);
});

test('the checklist: ticks fold away, are counted, survive a reload and start afresh for a changed plan', async () => {
  const page = await openPlan('f=orb&l=6&n=1&p1=1000');
  await page.getByRole('button', { name: 'Оставить значения ссылки' }).click();
  await settled(page);
  const purchases = page.getByRole('region', { name: 'Список покупок' }).getByRole('checkbox');
  const total = (await page.locator('#plan-steps').getByRole('checkbox').count()) + (await purchases.count());
  const first = await page.locator('#plan-steps li').first().textContent();
  await page.getByRole('checkbox', { name: first }).check();
  await page.getByRole('checkbox', { name: '1 уровень: 130\u00A0шт. по 1\u00A0000 = 130\u00A0000' }).check();
  assert.equal(await page.locator('#plan-done-count').textContent(), `Сделано 2 из ${total}`);
  assert.ok(await page.getByText(first).isHidden(), 'a ticked line folds away');
  await page.getByRole('button', { name: 'Показать сделанное' }).click();
  assert.ok(await page.getByText(first).isVisible());
  assert.equal(await page.getByRole('button', { name: 'Показать сделанное' }).getAttribute('aria-expanded'), 'true');

  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await settled(page);
  assert.equal(await page.locator('#plan-done-count').textContent(), `Сделано 2 из ${total}`);

  await fill(page, 'Количество', '2');
  assert.equal(await page.locator('#plan-done-count').textContent(), `Сделано 0 из ${total}`);
  await fill(page, 'Количество', '1');
  assert.equal(await page.locator('#plan-done-count').textContent(), `Сделано 2 из ${total}`);
  await page.getByRole('button', { name: 'Сбросить отметки' }).click();
  assert.equal(await page.locator('#plan-done-count').textContent(), `Сделано 0 из ${total}`);
  assert.ok(await page.getByText(first).isVisible());
});
