// The planner tab: its inputs, kept in the browser and in the address's
// fragment; the plan, the per-level table and the cost chart, recomputed as
// the inputs change while the tab is shown.

import { keepTypedDigits } from './calculator.js';
import { CostChart, fillCostTable } from './chart.js';
import { buildPlannerControls } from './controls.js';

const STORAGE_KEY = 'vendrel.planner';
const FRAGMENT = '#plan';
// A screen reader hears the summary once typing pauses this long.
const ANNOUNCE_DELAY_MS = 700;
// Typing rewrites the address once it pauses this long: a history entry
// costs the browser several milliseconds, most of a frame.
const ADDRESS_DELAY_MS = 300;
const PER_LEVEL = [['prices', 'price', 'p'], ['have', 'have', 'h'], ['sell', 'sell', 's']];

const $ = (panel, selector) => panel.querySelector(selector);

// The inputs as plain data: {family, level, count, budget, valued,
// prices[], have[], sell[]} (one text per item level).
function readInputs(panel, levels) {
  const inputs = {
    family: $(panel, 'input[name="family"]:checked')?.value ?? '',
    level: $(panel, '#plan-level').value,
    count: $(panel, '#plan-count').value,
    budget: $(panel, '#plan-budget').value,
    valued: $(panel, '#plan-valued').checked,
  };
  for (const [key, prefix] of PER_LEVEL) inputs[key] = levels.map((level) => $(panel, `#${prefix}-${level}`).value);
  return inputs;
}

// The starting inputs: the library's defaults, every other field empty. A
// link starts from these without the default prices, so that what it does
// not name is empty or the default, never what the recipient has stored.
function defaultInputs(rules, levels, { withPrices = true } = {}) {
  const empty = () => levels.map(() => '');
  return {
    family: rules.defaults.family,
    level: rules.defaults.level,
    count: rules.defaults.count,
    budget: '',
    valued: false,
    prices: levels.map((level) => (withPrices ? rules.defaults.prices[level] ?? '' : '')),
    have: empty(),
    sell: empty(),
  };
}

function writeInputs(panel, inputs, levels) {
  for (const radio of panel.querySelectorAll('input[name="family"]')) radio.checked = radio.value === inputs.family;
  $(panel, '#plan-level').value = inputs.level;
  $(panel, '#plan-count').value = inputs.count;
  $(panel, '#plan-budget').value = inputs.budget;
  $(panel, '#plan-valued').checked = inputs.valued;
  for (const [key, prefix] of PER_LEVEL) {
    levels.forEach((level, i) => { $(panel, `#${prefix}-${level}`).value = inputs[key][i]; });
  }
}

// `base` with whatever of `given` is well formed, value by value; `given`
// may come from a link or from storage, so nothing in it is trusted.
function merged(base, given, rules, lib) {
  const out = structuredClone(base);
  if (given === null || typeof given !== 'object') return out;
  const isNumber = (value) => typeof value === 'string' && lib.isPlanNumber(value);
  if (rules.families.some((family) => family.name === given.family)) out.family = given.family;
  if (isNumber(given.level) && Number(given.level) >= rules.targetLevels.low && Number(given.level) <= rules.targetLevels.high) {
    out.level = String(Number(given.level));
  }
  if (isNumber(given.count)) out.count = given.count;
  if (given.budget === '' || isNumber(given.budget)) out.budget = given.budget;
  if (typeof given.valued === 'boolean') out.valued = given.valued;
  for (const [key] of PER_LEVEL) {
    if (!Array.isArray(given[key])) continue;
    given[key].slice(0, out[key].length).forEach((value, i) => {
      if (value === '' || isNumber(value)) out[key][i] = value;
    });
  }
  return out;
}

// The fragment: #plan&f=orb&l=7&n=3&p1=1000&h6=1 (b: budget, v=1: sale
// values shown, s<k>: sale values).
function toFragment(inputs, levels) {
  const params = new URLSearchParams({ f: inputs.family, l: inputs.level, n: inputs.count });
  if (inputs.budget !== '') params.set('b', inputs.budget);
  if (inputs.valued) params.set('v', '1');
  for (const [key, , letter] of PER_LEVEL) {
    inputs[key].forEach((value, i) => value !== '' && params.set(`${letter}${levels[i]}`, value));
  }
  return `${FRAGMENT}&${params}`;
}

// The inputs a fragment names, or null when it is not the planner's.
function fromFragment(hash, levels) {
  if (hash !== FRAGMENT && !hash.startsWith(`${FRAGMENT}&`)) return null;
  let params;
  try {
    params = new URLSearchParams(hash.slice(FRAGMENT.length + 1));
  } catch {
    return {};
  }
  const pick = (name) => params.get(name) ?? undefined;
  const given = { family: pick('f'), level: pick('l'), count: pick('n'), budget: pick('b') };
  if (params.has('v')) given.valued = params.get('v') === '1';
  for (const [key, , letter] of PER_LEVEL) given[key] = levels.map((level) => pick(`${letter}${level}`) ?? '');
  return given;
}

function loadSaved() {
  try {
    return JSON.parse(localStorage.getItem(STORAGE_KEY));
  } catch {
    return null;
  }
}

// Marks the fields whose text is not a number in range: {valid} when none
// is, {pricesValid} when no price is (all the chart needs). The count may be
// empty only while a budget stands in for it; a hidden field (the sale values
// while they are not in use) never counts, whatever it holds.
function checkFields(panel, rules, lib, inputs) {
  let valid = true;
  let pricesValid = true;
  for (const field of panel.querySelectorAll('#planner input[inputmode="numeric"]')) {
    const optional = field.id !== 'plan-count' || inputs.budget !== '';
    const hidden = !inputs.valued && field.closest('.sell') !== null;
    const ok = hidden || (optional && field.value === '') || lib.isPlanNumber(field.value);
    if (field.getAttribute('aria-invalid') !== String(!ok)) field.setAttribute('aria-invalid', String(!ok));
    setText(document.getElementById(`${field.id}-error`), ok ? '' : rules.numberHint);
    valid &&= ok;
    if (field.id.startsWith('price-')) pricesValid &&= ok;
  }
  return { valid, pricesValid };
}

// A keystroke changes a few figures of the plan: only those are written, so
// the browser lays out again only what changed.
function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

// `parent`'s children made `count` long, each new one from `make()`.
function resize(parent, count, make) {
  while (parent.children.length > count) parent.lastElementChild.remove();
  while (parent.children.length < count) parent.append(make());
}

// Table rows of texts, one cell per text.
function fillRows(body, rows) {
  const width = rows[0]?.length ?? 0;
  resize(body, rows.length, () => {
    const row = document.createElement('tr');
    for (let i = 0; i < width; i += 1) row.insertCell();
    return row;
  });
  rows.forEach((texts, i) => texts.forEach((text, j) => setText(body.rows[i].cells[j], text)));
}

function items(list, texts) {
  resize(list, texts.length, () => document.createElement('li'));
  texts.forEach((text, i) => setText(list.children[i], text));
}

// A list of lines, or the library's sentence for none in its place.
function listOrNone(shown, none, texts, fill) {
  shown.hidden = texts.length === 0;
  none.hidden = texts.length !== 0;
  fill(texts);
}

function showPlan(panel, plan, rules) {
  setText($(panel, '#plan-total'), plan.total);
  setText($(panel, '#plan-owned'), plan.ownedCost);
  $(panel, '#plan-owned-line').hidden = !plan.valued;
  setText($(panel, '#plan-fits'), plan.budgeted ? plan.countShown : '');
  $(panel, '#plan-fits-use').dataset.count = plan.count;
  $(panel, '#plan-fits-line').hidden = !plan.budgeted;
  setText($(panel, '#plan-message'), '');
  setText($(panel, '#plan-steps-none'), rules.noSteps);
  listOrNone($(panel, '#plan-steps'), $(panel, '#plan-steps-none'), plan.steps,
    (steps) => items($(panel, '#plan-steps'), steps));
  setText($(panel, '#plan-shopping-none'), rules.noShopping);
  listOrNone($(panel, '#plan-shopping-region'), $(panel, '#plan-shopping-none'), plan.shopping,
    (shopping) => fillRows($(panel, '#plan-shopping tbody'),
      shopping.map((purchase) => [String(purchase.level), purchase.count, purchase.price, purchase.cost])));
  fillRows($(panel, '#plan-levels tbody'),
    plan.levels.map((row) => [String(row.level), row.used, row.bought, row.merged, row.left]));
  items($(panel, '#plan-references'), plan.notes);
}

function clearPlan(panel, message) {
  setText($(panel, '#plan-total'), '—');
  $(panel, '#plan-owned-line').hidden = true;
  $(panel, '#plan-fits-line').hidden = true;
  setText($(panel, '#plan-message'), message);
  for (const list of ['#plan-steps', '#plan-shopping tbody', '#plan-levels tbody', '#plan-references']) {
    $(panel, list).replaceChildren();
  }
  $(panel, '#plan-steps-none').hidden = true;
  $(panel, '#plan-shopping-none').hidden = true;
}

export function initPlanner(panel, lib) {
  const content = panel.querySelector('template');
  panel.append(content.content.cloneNode(true));
  content.remove();
  const rules = lib.rules();
  const levels = buildPlannerControls(panel, rules);
  const form = $(panel, '#planner');
  for (const field of form.querySelectorAll('input[inputmode="numeric"]')) keepTypedDigits(field);
  const chart = new CostChart($(panel, '#plan-chart'), lib);
  const chartMessage = $(panel, '#plan-chart-message');
  const announcer = $(panel, '#plan-announce');
  let announceTimer = 0;
  let planText = '';

  const shown = () => !panel.hidden;
  // The address follows the inputs: at once when the plan is opened, once
  // typing pauses while it is edited.
  let addressTimer = 0;
  let pendingAddress = null;
  const dropPendingAddress = () => {
    clearTimeout(addressTimer);
    pendingAddress = null;
  };
  const writeAddress = () => {
    if (pendingAddress !== null && pendingAddress !== location.hash) history.replaceState(null, '', pendingAddress);
    dropPendingAddress();
  };
  const putInAddress = (inputs, { later = false } = {}) => {
    clearTimeout(addressTimer);
    pendingAddress = toFragment(inputs, levels);
    if (later) addressTimer = setTimeout(writeAddress, ADDRESS_DELAY_MS);
    else writeAddress();
  };

  // The chart depends on the family and the prices only: a keystroke in a
  // count, an owned count or a sale value leaves it as it is.
  let charted = null;
  const drawChart = (inputs, pricesValid) => {
    const valid = pricesValid && inputs.family !== '';
    const key = valid ? JSON.stringify([inputs.family, inputs.prices]) : null;
    if (key !== null && key === charted) return;
    charted = key;
    const costs = valid ? lib.costTable(inputs.family, inputs.prices) : { invalid: true };
    let message = '';
    if (costs.invalid) {
      message = 'График появится, когда все цены будут указаны верно.';
    } else {
      fillCostTable($(panel, '#plan-costs-table'), costs);
      if (CostChart.drawable(costs)) chart.draw(costs);
      else message = 'Нет ни одной цены больше нуля: графику нечего показать.';
    }
    if (message) chart.clear();
    chartMessage.textContent = message;
    chartMessage.hidden = message === '';
    $(panel, '#plan-costs').hidden = costs.invalid === true;
  };

  // `edited`: the player changed a field, so the inputs are theirs to keep.
  // Opening a link stores nothing until then, so a friend's link never
  // replaces the player's own prices.
  const update = ({ edited = false } = {}) => {
    const inputs = readInputs(panel, levels);
    form.classList.toggle('valued', inputs.valued);
    if (edited) {
      try {
        localStorage.setItem(STORAGE_KEY, JSON.stringify(inputs));
      } catch {
        // storage may be off; the fragment still carries the plan
      }
    }
    putInAddress(inputs, { later: edited });
    const { valid, pricesValid } = checkFields(panel, rules, lib, inputs);
    let summary;
    if (!valid) {
      summary = 'Исправьте отмеченные поля.';
      clearPlan(panel, summary);
      planText = '';
    } else {
      performance.mark('vendrel:plan');
      const plan = lib.plan(inputs.family, inputs.level, inputs.count, inputs.prices, inputs.have,
        inputs.valued ? inputs.sell : [], inputs.budget, []);
      if (plan.error !== undefined) console.error(plan.error);
      if (plan.shortage !== undefined || plan.invalid || plan.error !== undefined) {
        summary = plan.shortage ?? 'Исправьте отмеченные поля.';
        clearPlan(panel, summary);
        planText = '';
      } else {
        summary = plan.summary;
        showPlan(panel, plan, rules);
        planText = plan.text;
      }
    }
    setText($(panel, '#plan-summary'), summary);
    $(panel, '#copy-plan').disabled = planText === '';
    drawChart(inputs, pricesValid);
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => { announcer.textContent = summary; }, ANNOUNCE_DELAY_MS);
  };

  const applyLink = (given) => {
    writeInputs(panel, merged(defaultInputs(rules, levels, { withPrices: false }), given, rules, lib), levels);
  };
  const openPlanner = () => {
    const tab = document.getElementById(panel.getAttribute('aria-labelledby'));
    if (shown()) update();
    else tab.click(); // the panel's tabshow event computes the plan
  };

  const linked = fromFragment(location.hash, levels);
  if (linked) {
    applyLink(linked);
  } else {
    writeInputs(panel, merged(defaultInputs(rules, levels), loadSaved(), rules, lib), levels);
  }
  // Every field, box and list fires `input` on each change (and some fire
  // `change` as well): one update each.
  form.addEventListener('input', () => shown() && update({ edited: true }));
  form.addEventListener('submit', (event) => event.preventDefault());
  panel.addEventListener('tabshow', () => update());
  // Another tab leaves the address without a plan in it.
  for (const other of document.querySelectorAll('[role="tabpanel"]')) {
    if (other !== panel) {
      other.addEventListener('tabshow', () => {
        dropPendingAddress();
        history.replaceState(null, '', location.pathname + location.search);
      });
    }
  }
  window.addEventListener('hashchange', () => {
    const given = fromFragment(location.hash, levels);
    if (!given) return;
    applyLink(given);
    openPlanner();
  });
  $(panel, '#plan-fits-use').addEventListener('click', () => {
    $(panel, '#plan-count').value = $(panel, '#plan-fits-use').dataset.count;
    $(panel, '#plan-budget').value = '';
    update({ edited: true });
    $(panel, '#plan-count').focus();
  });
  const copyStatus = $(panel, '#copy-status');
  const copy = async (text, done) => {
    try {
      await navigator.clipboard.writeText(text);
      copyStatus.textContent = done;
    } catch {
      copyStatus.textContent = 'Не удалось скопировать: браузер не дал доступа к буферу обмена.';
    }
  };
  $(panel, '#copy-link').addEventListener('click', () => {
    writeAddress();
    copy(location.href, 'Ссылка скопирована.');
  });
  // A page put away mid-typing keeps its plan in the address.
  document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && writeAddress());
  $(panel, '#copy-plan').addEventListener('click', () => copy(planText, 'План скопирован.'));
  if (linked) openPlanner();
  else if (shown()) update(); // the tab was opened while this was being built
}
