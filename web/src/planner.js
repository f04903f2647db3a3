// The planner tab: its inputs, kept in the browser and in the address's
// fragment; the plan and the cost chart, recomputed as the inputs change.

import { keepTypedDigits } from './calculator.js';
import { drawChart } from './chart.js';

const LEVELS = 12;
const STORAGE_KEY = 'vendrel.planner';
const INVALID = 'Нужно число от 0 до 2147483647';

// The inputs as plain data: {family, level, count, prices[12], have[12]}.
function readInputs(panel) {
  return {
    family: panel.querySelector('input[name="family"]:checked').value,
    level: panel.querySelector('#plan-level').value,
    count: panel.querySelector('#plan-count').value,
    prices: Array.from({ length: LEVELS }, (_, i) => panel.querySelector(`#price-${i + 1}`).value),
    have: Array.from({ length: LEVELS }, (_, i) => panel.querySelector(`#have-${i + 1}`).value),
  };
}

// Applies whatever of `saved` is well formed, field by field; anything else
// is ignored. `saved` may come from a link, so nothing in it is trusted.
function applyInputs(panel, saved, lib) {
  if (saved === null || typeof saved !== 'object') return;
  const isNumber = (value) => typeof value === 'string' && value.length <= 10 && lib.isPlanNumber(value);
  if (saved.family === 'orb' || saved.family === 'stone') {
    panel.querySelector(`input[name="family"][value="${saved.family}"]`).checked = true;
  }
  const level = panel.querySelector('#plan-level');
  if (isNumber(saved.level) && [...level.options].some((o) => o.value === saved.level)) level.value = saved.level;
  if (isNumber(saved.count)) panel.querySelector('#plan-count').value = saved.count;
  for (const [key, prefix] of [['prices', 'price'], ['have', 'have']]) {
    if (!Array.isArray(saved[key])) continue;
    saved[key].slice(0, LEVELS).forEach((value, i) => {
      if (value === '' || isNumber(value)) panel.querySelector(`#${prefix}-${i + 1}`).value = value;
    });
  }
}

// The fragment: #plan&f=orb&l=7&n=3&p1=1000&h6=1
function toFragment(inputs) {
  const params = new URLSearchParams({ f: inputs.family, l: inputs.level, n: inputs.count });
  inputs.prices.forEach((v, i) => v !== '' && params.set(`p${i + 1}`, v));
  inputs.have.forEach((v, i) => v !== '' && params.set(`h${i + 1}`, v));
  return `#plan&${params}`;
}

function fromFragment(hash) {
  if (!hash.startsWith('#plan')) return null;
  let params;
  try {
    params = new URLSearchParams(hash.slice('#plan'.length).replace(/^&/, ''));
  } catch {
    return null;
  }
  const pick = (name) => params.get(name) ?? undefined;
  return {
    family: pick('f'),
    level: pick('l'),
    count: pick('n'),
    prices: Array.from({ length: LEVELS }, (_, i) => pick(`p${i + 1}`) ?? ''),
    have: Array.from({ length: LEVELS }, (_, i) => pick(`h${i + 1}`) ?? ''),
  };
}

function loadSaved() {
  try {
    return JSON.parse(localStorage.getItem(STORAGE_KEY));
  } catch {
    return null;
  }
}

// Marks the fields whose text is not a number in range; true if none is.
function checkFields(panel, lib) {
  let valid = true;
  for (const field of panel.querySelectorAll('#planner input:not([type="radio"])')) {
    const optional = field.id !== 'plan-count';
    const ok = (optional && field.value === '') || lib.isPlanNumber(field.value);
    field.setAttribute('aria-invalid', String(!ok));
    document.getElementById(`${field.id}-error`).textContent = ok ? '' : INVALID;
    valid &&= ok;
  }
  return valid;
}

function cell(row, text) {
  const td = row.insertCell();
  td.textContent = text;
  return td;
}

function showPlan(panel, plan, lib) {
  const group = (digits) => lib.groupThousands(digits);
  panel.querySelector('#plan-total').textContent = group(plan.total);
  const steps = panel.querySelector('#plan-steps');
  steps.replaceChildren(...plan.steps.map((step) => {
    const item = document.createElement('li');
    const parts = step.consumes.map((part) => `${group(part.count)} шт. ${part.level} уровня`);
    const list = parts.length > 1 ? `${parts.slice(0, -1).join(', ')} и ${parts.at(-1)}` : parts[0];
    item.textContent = `Собрать ${group(step.merges)} шт. ${step.level} уровня: уйдёт ${list}.`;
    return item;
  }));
  const shopping = panel.querySelector('#plan-shopping tbody');
  shopping.replaceChildren();
  for (const purchase of plan.shopping) {
    const row = shopping.insertRow();
    cell(row, String(purchase.level));
    cell(row, group(purchase.count));
    cell(row, group(purchase.price));
    cell(row, group(purchase.cost));
  }
  const references = panel.querySelector('#plan-references');
  const lines = plan.references.map((r) => `Всё из ${r.route.slice('level-'.length)} уровня: ${group(r.cost)}`);
  if (plan.saving !== null) lines.push(`Экономия: ${group(plan.saving)}`);
  references.replaceChildren(...lines.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
}

function clearPlan(panel, message) {
  panel.querySelector('#plan-total').textContent = '—';
  panel.querySelector('#plan-message').textContent = message;
  panel.querySelector('#plan-steps').replaceChildren();
  panel.querySelector('#plan-shopping tbody').replaceChildren();
  panel.querySelector('#plan-references').replaceChildren();
}

export function initPlanner(panel, lib, uPlot) {
  const form = panel.querySelector('#planner');
  for (const field of form.querySelectorAll('input[inputmode="numeric"]')) keepTypedDigits(field);

  const update = () => {
    const inputs = readInputs(panel);
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(inputs));
    } catch {
      // storage may be off; the fragment still carries the plan
    }
    if (location.hash.startsWith('#plan') || document.getElementById('tab-plan').getAttribute('aria-selected') === 'true') {
      history.replaceState(null, '', toFragment(inputs));
    }
    if (!checkFields(panel, lib)) {
      clearPlan(panel, 'Исправьте отмеченные поля.');
      return;
    }
    const result = lib.plan(inputs.family, inputs.level, inputs.count, inputs.prices, inputs.have, [], '');
    if (result.shortage !== undefined) {
      clearPlan(panel, result.shortage);
    } else if (result.json !== undefined) {
      panel.querySelector('#plan-message').textContent = '';
      showPlan(panel, JSON.parse(result.json), lib);
    }
    const table = lib.costTable(inputs.family, inputs.prices);
    if (table) drawChart(panel.querySelector('#plan-chart'), JSON.parse(table), uPlot, lib);
  };

  applyInputs(panel, loadSaved(), lib);
  const linked = fromFragment(location.hash);
  if (linked) {
    applyInputs(panel, linked, lib);
    document.getElementById('tab-plan').click();
  }
  form.addEventListener('input', update);
  form.addEventListener('change', update);
  form.addEventListener('submit', (event) => event.preventDefault());
  document.getElementById('tab-plan').addEventListener('click', update);
  update();
}
