// The planner tab: the player's own values (one set per family, kept in the
// browser) or a plan opened from a link (kept apart until the player keeps
// it); the plan the library makes of them in its worker, recomputed as the
// fields change while the tab is shown; the address, the checklist, the cost
// chart.

import { keepTypedDigits } from './calculator.js';
import { CostChart, fillCostTable } from './chart.js';
import { buildPlannerControls } from './controls.js';
import { latestOnly } from './planner-client.js';
import { COLUMNS, markProblems, readForm, showUse, writeForm } from './planner-fields.js';
import { clearPlan, setText, showDone, showPlan } from './planner-view.js';
import { loadDone, loadValues, saveDone, saveValues } from './planner-store.js';

// A screen reader hears the summary once typing pauses this long.
const ANNOUNCE_DELAY_MS = 700;
// Typing rewrites the address once it pauses this long: a history entry
// costs the browser several milliseconds, most of a frame.
const ADDRESS_DELAY_MS = 300;
// Besides the digits, a planner field takes the blanks its figures are
// grouped with (the library reads "1 000").
const TYPED = /[^0-9 \u00A0\u2009\u202F]/g;

const $ = (panel, selector) => panel.querySelector(selector);
// Whether an address's fragment names a plan (`fragment`: the library's "#plan").
const isPlanAddress = (hash, fragment) => hash === fragment || hash.startsWith(`${fragment}&`);

// The values the planner starts from: the stored ones, each family's
// checked by the library against its defaults.
async function ownValues(planner, rules) {
  const stored = loadValues();
  const own = {};
  for (const { name } of rules.families) {
    own[name] = await planner.call('fields', name, stored?.own?.[name] ?? rules.defaults[name]);
  }
  const family = rules.families.some(({ name }) => name === stored?.family) ? stored.family : rules.family;
  return { family, own, ownLink: typeof stored?.ownLink === 'string' ? stored.ownLink : '' };
}

export async function initPlanner(panel, planner) {
  const rules = await planner.call('rules');
  const values = await ownValues(planner, rules);
  const content = panel.querySelector('template');
  panel.append(content.content.cloneNode(true));
  content.remove();
  const levels = buildPlannerControls(panel, rules, COLUMNS);
  const form = $(panel, '#planner');
  for (const field of form.querySelectorAll('input[inputmode="numeric"]')) keepTypedDigits(field, TYPED);
  setText($(panel, '#plan-link-notice'), rules.texts.linkNotice);
  setText($(panel, '#plan-own'), rules.texts.returnToOwn);
  setText($(panel, '#plan-keep'), rules.texts.keepLink);
  setText($(panel, '#plan-reset-done'), rules.texts.resetDone);
  const chart = new CostChart($(panel, '#plan-chart'), rules.texts);
  const announcer = $(panel, '#plan-announce');
  const status = $(panel, '#plan-status');
  // Busy from a change until its plan is shown (or another change overtakes it).
  const result = $(panel, '#plan-result');
  const shown = () => !panel.hidden;

  // What the form shows: a link's fields while one is open, else the
  // player's own of the chosen family.
  let link = null;
  const fields = () => link ?? values.own[values.family];
  const save = () => saveValues(values);
  const showFields = () => {
    writeForm(form, fields(), levels, rules);
    $(panel, '#plan-link-bar').hidden = link === null;
  };

  // The address follows the plan: at once when the plan is opened, once
  // typing pauses while it is edited.
  let addressTimer = 0;
  let pendingAddress = null;
  const dropPendingAddress = () => {
    clearTimeout(addressTimer);
    pendingAddress = null;
  };
  const writeAddress = () => {
    if (pendingAddress !== null && pendingAddress !== location.hash && shown()) history.replaceState(null, '', pendingAddress);
    dropPendingAddress();
  };
  const putInAddress = (fragment, later) => {
    clearTimeout(addressTimer);
    pendingAddress = fragment;
    if (later) addressTimer = setTimeout(writeAddress, ADDRESS_DELAY_MS);
    else writeAddress();
  };

  // The chart depends on the family and the prices only: a keystroke in a
  // count, an owned count or a sale value leaves it as it is.
  const costTable = latestOnly((given) => planner.call('costTable', given));
  let charted = null;
  const drawChart = async (given) => {
    const key = JSON.stringify([given.family, given.prices]);
    if (key === charted) return;
    charted = key;
    const outcome = await costTable(given);
    if (outcome === null) return;
    const costs = outcome.value ?? { invalid: true };
    let message = '';
    if (costs.invalid) {
      message = rules.texts.chartNeedsPrices;
    } else {
      fillCostTable($(panel, '#plan-costs-table'), costs, rules.texts);
      if (CostChart.drawable(costs)) chart.draw(costs);
      else message = rules.texts.chartWithoutPrices;
    }
    if (message) chart.clear();
    setText($(panel, '#plan-chart-message'), message);
    $(panel, '#plan-chart-message').hidden = message === '';
    $(panel, '#plan-costs').hidden = costs.invalid === true;
  };

  // The checklist of the plan on show, kept under the plan's link.
  let checklist = { key: '', done: [], texts: [''] };
  let showDoneLines = false;
  const drawDone = () => {
    const ticked = checklist.done.filter(Boolean).length;
    showDone(panel, checklist.done, checklist.texts[ticked] ?? '', showDoneLines);
  };

  let planText = '';
  let announceTimer = 0;
  let busyTimer = 0;
  const computePlan = latestOnly((given) => planner.call('plan', given));
  // The answer is shown: its summary, its text for copying, and no longer busy.
  const settle = (summary, text) => {
    result.setAttribute('aria-busy', 'false');
    planText = text;
    setText($(panel, '#plan-summary'), summary);
    $(panel, '#copy-plan').disabled = planText === '';
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => { announcer.textContent = summary; }, ANNOUNCE_DELAY_MS);
  };
  // Plans the fields on show; `typing`: the player is typing, so the address
  // follows once typing pauses.
  const update = async ({ typing = false } = {}) => {
    const given = fields();
    drawChart(given);
    performance.mark('vendrel:plan');
    result.setAttribute('aria-busy', 'true');
    clearTimeout(busyTimer);
    busyTimer = setTimeout(() => setText(status, rules.texts.computing), rules.busyDelayMs);
    const outcome = await computePlan(given);
    if (outcome === null) return; // a newer request is on its way
    clearTimeout(busyTimer);
    setText(status, '');
    const answer = outcome.value ?? { error: String(outcome.error) };
    const loose = markProblems(form, answer.problems ?? []);
    if (answer.error !== undefined || answer.invalid) {
      console.error(answer.error ?? 'the planner was given fields of the wrong shape');
      clearPlan(panel, rules.texts.fault);
      settle(rules.texts.fault, '');
      return;
    }
    if (answer.problems) {
      clearPlan(panel, loose.join(' ') || rules.texts.fixFields);
      settle(loose.join(' ') || rules.texts.fixFields, '');
      return;
    }
    // The address of the player's own plan, so that reopening it is not taken
    // for a friend's link.
    if (link === null && values.ownLink !== answer.link) {
      values.ownLink = answer.link;
      save();
    }
    putInAddress(answer.link, typing);
    if (answer.shortage !== undefined) {
      clearPlan(panel, answer.shortage);
      settle(answer.shortage, '');
      return;
    }
    showPlan(panel, answer, rules);
    const size = answer.steps.length + answer.shopping.length;
    if (checklist.key !== answer.link || checklist.done.length !== size) {
      checklist = { key: answer.link, done: loadDone(answer.link, size), texts: answer.doneTexts };
    }
    drawDone();
    settle(answer.summary, answer.text);
  };

  // A link's plan, kept apart from the player's values; the player's own
  // plan reopened from its address is theirs.
  const openLink = async (address) => {
    const reading = await planner.call('readPlanLink', address);
    setText($(panel, '#plan-link-error'), reading.error ?? '');
    if (reading.fields && address !== values.ownLink) link = reading.fields;
    if (reading.fields && address === values.ownLink) values.family = reading.fields.family;
    showFields();
  };
  const showTab = () => {
    const tab = document.getElementById(panel.getAttribute('aria-labelledby'));
    if (shown()) update();
    else tab.click(); // the panel's tabshow event computes the plan
  };

  form.addEventListener('input', (event) => {
    if (!shown()) return;
    setText($(panel, '#plan-link-error'), ''); // a damaged link's message is answered by the edit
    if (event.target.name === 'family') {
      // Another family shows the player's own values of it.
      link = null;
      values.family = event.target.value;
      save();
      showFields();
    } else {
      const edited = readForm(form, fields(), levels);
      if (link === null) {
        // Kept as typed, a mistake included: the player's values are theirs.
        values.own[values.family] = edited;
        save();
      } else {
        link = edited;
      }
      showUse(form, edited, rules);
    }
    update({ typing: true });
  });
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
  // The address the change brought, not the current one: a plan's answer may
  // have written the player's own address in between.
  window.addEventListener('hashchange', async (event) => {
    const address = new URL(event.newURL).hash;
    if (!isPlanAddress(address, rules.linkFragment)) return;
    dropPendingAddress();
    await openLink(address);
    showTab();
  });
  // A button changed the values: shown, kept and planned, focus on `next`.
  const changed = (next) => {
    showFields();
    save();
    update();
    next.focus();
  };
  $(panel, '#plan-own').addEventListener('click', () => {
    link = null;
    changed(form.querySelector('input, select'));
  });
  $(panel, '#plan-keep').addEventListener('click', () => {
    values.own[link.family] = link;
    values.family = link.family;
    link = null;
    changed(form.querySelector('input, select'));
  });
  $(panel, '#plan-fits-use').addEventListener('click', () => {
    Object.assign(fields(), { count: $(panel, '#plan-fits-use').dataset.count, budget: '' });
    changed($(panel, '#plan-count'));
  });
  $(panel, '#plan-result').addEventListener('change', (event) => {
    const index = event.target.dataset?.index;
    if (index === undefined) return;
    checklist.done[Number(index)] = event.target.checked;
    saveDone(checklist.key, checklist.done, rules.checklistsKept);
    drawDone();
  });
  $(panel, '#plan-reset-done').addEventListener('click', () => {
    checklist.done = checklist.done.map(() => false);
    saveDone(checklist.key, checklist.done, rules.checklistsKept);
    drawDone();
  });
  $(panel, '#plan-show-done').addEventListener('click', () => {
    showDoneLines = !showDoneLines;
    drawDone();
  });

  const copyStatus = $(panel, '#copy-status');
  const copy = async (text, done) => {
    try {
      await navigator.clipboard.writeText(text);
      copyStatus.textContent = done;
    } catch {
      copyStatus.textContent = rules.texts.copyRefused;
    }
  };
  $(panel, '#copy-link').addEventListener('click', () => {
    writeAddress();
    copy(location.href, rules.texts.linkCopied);
  });
  // A page put away mid-typing keeps its plan in the address.
  document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && writeAddress());
  $(panel, '#copy-plan').addEventListener('click', () => copy(planText, rules.texts.planCopied));

  const linked = isPlanAddress(location.hash, rules.linkFragment);
  if (linked) await openLink(location.hash);
  else showFields();
  if (linked) showTab();
  else if (shown()) update(); // the tab was opened while this was being built
}
