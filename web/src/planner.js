// The planner tab: the player's own values (one set per family, kept in the
// browser) or a plan opened from a link (kept apart until the player keeps
// it); the plan the library makes of them in its worker, recomputed as the
// fields change while the tab is shown; the address, the checklist, the cost
// chart.

import { keepTypedDigits } from './calculator.js';
import { CostChart, fillCostTable } from './chart.js';
import { buildPlannerControls } from './controls.js';
import { latestOnly } from './planner-client.js';
import { markProblems, readForm, showUse, writeForm } from './planner-fields.js';
import { clearPlan, setText, showDone, showPlan } from './planner-view.js';
import { loadDone, loadValues, saveDone, saveValues } from './planner-store.js';

// A screen reader hears the summary once typing pauses this long.
const ANNOUNCE_DELAY_MS = 700;
// Typing rewrites the address once it pauses this long: a history entry
// costs the browser several milliseconds, most of a frame.
const ADDRESS_DELAY_MS = 300;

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

// The planner tab's controller: its state is named below, and each of the
// player's actions is one method (the `on...` ones, bound in `listen`).
class PlannerTab {
  constructor(panel, planner, rules, values) {
    this.panel = panel;
    this.planner = planner;
    this.rules = rules;
    // The player's own values of each family, the family chosen and the
    // address of their own plan (so that reopening it is not taken for a
    // friend's link).
    this.values = values;
    // A link's fields while one is open, kept apart from the player's.
    this.link = null;
    // The checklist of the plan on show, kept under the plan's link, and
    // whether the lines ticked off are shown.
    this.checklist = { key: '', done: [], texts: [''] };
    this.showDoneLines = false;
    // The plan's text for copying, '' while there is none.
    this.planText = '';
    // The family and prices the chart was last drawn for.
    this.charted = null;
    // The address that follows the plan once typing pauses.
    this.pendingAddress = null;
    this.addressTimer = 0;
    this.announceTimer = 0;
    this.busyTimer = 0;
    this.computePlan = latestOnly((given) => planner.call('plan', given));
    this.costTable = latestOnly((given) => planner.call('costTable', given));

    const content = panel.querySelector('template');
    panel.append(content.content.cloneNode(true));
    content.remove();
    this.levels = buildPlannerControls(panel, rules);
    this.form = this.$('#planner');
    // Besides the digits, a planner field takes the blanks its figures are
    // grouped with (the library reads "1 000").
    const typed = new RegExp(`[^${rules.typedCharacters.replace(/[\\\]^-]/g, '\\$&')}]`, 'g');
    for (const field of this.form.querySelectorAll('input[inputmode="numeric"]')) keepTypedDigits(field, typed);
    setText(this.$('#plan-link-notice'), rules.texts.linkNotice);
    setText(this.$('#plan-own'), rules.texts.returnToOwn);
    setText(this.$('#plan-keep'), rules.texts.keepLink);
    setText(this.$('#plan-reset-done'), rules.texts.resetDone);
    this.chart = new CostChart(this.$('#plan-chart'), rules.texts);
    this.announcer = this.$('#plan-announce');
    this.status = this.$('#plan-status');
    // Busy from a change until its plan is shown (or another change overtakes it).
    this.result = this.$('#plan-result');
  }

  $(selector) {
    return $(this.panel, selector);
  }

  shown() {
    return !this.panel.hidden;
  }

  // What the form shows: a link's fields while one is open, else the
  // player's own of the chosen family.
  fields() {
    return this.link ?? this.values.own[this.values.family];
  }

  save() {
    saveValues(this.values);
  }

  showFields() {
    writeForm(this.form, this.fields(), this.levels, this.rules);
    this.$('#plan-link-bar').hidden = this.link === null;
  }

  // The address follows the plan: at once when the plan is opened, once
  // typing pauses while it is edited.
  dropPendingAddress() {
    clearTimeout(this.addressTimer);
    this.pendingAddress = null;
  }

  writeAddress() {
    if (this.pendingAddress !== null && this.pendingAddress !== location.hash && this.shown()) {
      history.replaceState(null, '', this.pendingAddress);
    }
    this.dropPendingAddress();
  }

  putInAddress(fragment, later) {
    clearTimeout(this.addressTimer);
    this.pendingAddress = fragment;
    if (later) this.addressTimer = setTimeout(() => this.writeAddress(), ADDRESS_DELAY_MS);
    else this.writeAddress();
  }

  // The chart depends on the family and the prices only: a keystroke in a
  // count, an owned count or a sale value leaves it as it is.
  async drawChart(given) {
    const key = JSON.stringify([given.family, given.prices]);
    if (key === this.charted) return;
    this.charted = key;
    const outcome = await this.costTable(given);
    if (outcome === null) return;
    const costs = outcome.value ?? { invalid: true };
    let message = '';
    if (costs.invalid) {
      message = this.rules.texts.chartNeedsPrices;
    } else {
      fillCostTable(this.$('#plan-costs-table'), costs, this.rules.texts);
      if (CostChart.drawable(costs)) this.chart.draw(costs);
      else message = this.rules.texts.chartWithoutPrices;
    }
    if (message) this.chart.clear();
    setText(this.$('#plan-chart-message'), message);
    this.$('#plan-chart-message').hidden = message === '';
    this.$('#plan-costs').hidden = costs.invalid === true;
  }

  drawDone() {
    const ticked = this.checklist.done.filter(Boolean).length;
    showDone(this.panel, this.checklist.done, this.checklist.texts[ticked] ?? '', this.showDoneLines);
  }

  // The answer is shown: its summary, its text for copying, and no longer busy.
  settle(summary, text) {
    this.result.setAttribute('aria-busy', 'false');
    this.planText = text;
    setText(this.$('#plan-summary'), summary);
    this.$('#copy-plan').disabled = this.planText === '';
    clearTimeout(this.announceTimer);
    this.announceTimer = setTimeout(() => { this.announcer.textContent = summary; }, ANNOUNCE_DELAY_MS);
  }

  // Plans the fields on show; `typing`: the player is typing, so the address
  // follows once typing pauses.
  async update({ typing = false } = {}) {
    const given = this.fields();
    this.drawChart(given);
    performance.mark('vendrel:plan');
    this.result.setAttribute('aria-busy', 'true');
    clearTimeout(this.busyTimer);
    this.busyTimer = setTimeout(() => setText(this.status, this.rules.texts.computing), this.rules.busyDelayMs);
    const outcome = await this.computePlan(given);
    if (outcome === null) return; // a newer request is on its way
    clearTimeout(this.busyTimer);
    setText(this.status, '');
    this.show(outcome.value ?? { error: String(outcome.error) }, typing);
  }

  // Shows what the library answered: the fault, the marked fields, the
  // shortage, or the plan with its checklist.
  show(answer, typing) {
    const { texts } = this.rules;
    const loose = markProblems(this.form, answer.problems ?? []);
    if (answer.error !== undefined || answer.invalid) {
      console.error(answer.error ?? 'the planner was given fields of the wrong shape');
      clearPlan(this.panel, texts.fault);
      this.settle(texts.fault, '');
      return;
    }
    if (answer.problems) {
      clearPlan(this.panel, loose.join(' ') || texts.fixFields);
      this.settle(loose.join(' ') || texts.fixFields, '');
      return;
    }
    if (this.link === null && this.values.ownLink !== answer.link) {
      this.values.ownLink = answer.link;
      this.save();
    }
    this.putInAddress(answer.link, typing);
    if (answer.shortage !== undefined) {
      clearPlan(this.panel, answer.shortage);
      this.settle(answer.shortage, '');
      return;
    }
    showPlan(this.panel, answer, this.rules);
    const size = answer.steps.length + answer.shopping.length;
    if (this.checklist.key !== answer.link || this.checklist.done.length !== size) {
      this.checklist = { key: answer.link, done: loadDone(answer.link, size), texts: answer.doneTexts };
    }
    this.drawDone();
    this.settle(answer.summary, answer.text);
  }

  // A link's plan, kept apart from the player's values; the player's own
  // plan reopened from its address is theirs.
  async openLink(address) {
    const reading = await this.planner.call('readPlanLink', address);
    setText(this.$('#plan-link-error'), reading.error ?? '');
    if (reading.fields && address !== this.values.ownLink) this.link = reading.fields;
    if (reading.fields && address === this.values.ownLink) this.values.family = reading.fields.family;
    this.showFields();
  }

  showTab() {
    const tab = document.getElementById(this.panel.getAttribute('aria-labelledby'));
    if (this.shown()) this.update();
    else tab.click(); // the panel's tabshow event computes the plan
  }

  // A button changed the values: shown, kept and planned, focus on `next`.
  changed(next) {
    this.showFields();
    this.save();
    this.update();
    next.focus();
  }

  // The player edits a field or chooses another family.
  onEdit(event) {
    if (!this.shown()) return;
    setText(this.$('#plan-link-error'), ''); // a damaged link's message is answered by the edit
    if (event.target.name === 'family') {
      // Another family shows the player's own values of it.
      this.link = null;
      this.values.family = event.target.value;
      this.save();
      this.showFields();
    } else {
      const edited = readForm(this.form, this.fields(), this.levels, this.rules.columns);
      if (this.link === null) {
        // Kept as typed, a mistake included: the player's values are theirs.
        this.values.own[this.values.family] = edited;
        this.save();
      } else {
        this.link = edited;
      }
      showUse(this.form, edited, this.rules);
    }
    this.update({ typing: true });
  }

  // The address changed to a plan's (a link followed, the history stepped
  // through): that plan opens.
  async onAddress(event) {
    const address = new URL(event.newURL).hash;
    if (!isPlanAddress(address, this.rules.linkFragment)) return;
    this.dropPendingAddress();
    await this.openLink(address);
    this.showTab();
  }

  // Another tab leaves the address without a plan in it.
  onOtherTab() {
    this.dropPendingAddress();
    history.replaceState(null, '', location.pathname + location.search);
  }

  // "Вернуть мои значения".
  onOwnValues() {
    this.link = null;
    this.changed(this.form.querySelector('input, select'));
  }

  // "Оставить значения ссылки".
  onKeepLink() {
    this.values.own[this.link.family] = this.link;
    this.values.family = this.link.family;
    this.link = null;
    this.changed(this.form.querySelector('input, select'));
  }

  // The count a budget buys, taken as the count.
  onUseAfforded() {
    Object.assign(this.fields(), { count: this.$('#plan-fits-use').dataset.count, budget: '' });
    this.changed(this.$('#plan-count'));
  }

  // A line of the checklist ticked or unticked.
  onTick(event) {
    const index = event.target.dataset?.index;
    if (index === undefined) return;
    this.checklist.done[Number(index)] = event.target.checked;
    saveDone(this.checklist.key, this.checklist.done, this.rules.checklistsKept);
    this.drawDone();
  }

  onResetDone() {
    this.checklist.done = this.checklist.done.map(() => false);
    saveDone(this.checklist.key, this.checklist.done, this.rules.checklistsKept);
    this.drawDone();
  }

  onShowDone() {
    this.showDoneLines = !this.showDoneLines;
    this.drawDone();
  }

  async copy(text, done) {
    const copyStatus = this.$('#copy-status');
    try {
      await navigator.clipboard.writeText(text);
      copyStatus.textContent = done;
    } catch {
      copyStatus.textContent = this.rules.texts.copyRefused;
    }
  }

  onCopyLink() {
    this.writeAddress();
    this.copy(location.href, this.rules.texts.linkCopied);
  }

  onCopyPlan() {
    this.copy(this.planText, this.rules.texts.planCopied);
  }

  listen() {
    this.form.addEventListener('input', (event) => this.onEdit(event));
    this.form.addEventListener('submit', (event) => event.preventDefault());
    this.panel.addEventListener('tabshow', () => this.update());
    for (const other of document.querySelectorAll('[role="tabpanel"]')) {
      if (other !== this.panel) other.addEventListener('tabshow', () => this.onOtherTab());
    }
    window.addEventListener('hashchange', (event) => this.onAddress(event));
    this.$('#plan-own').addEventListener('click', () => this.onOwnValues());
    this.$('#plan-keep').addEventListener('click', () => this.onKeepLink());
    this.$('#plan-fits-use').addEventListener('click', () => this.onUseAfforded());
    this.$('#plan-result').addEventListener('change', (event) => this.onTick(event));
    this.$('#plan-reset-done').addEventListener('click', () => this.onResetDone());
    this.$('#plan-show-done').addEventListener('click', () => this.onShowDone());
    this.$('#copy-link').addEventListener('click', () => this.onCopyLink());
    this.$('#copy-plan').addEventListener('click', () => this.onCopyPlan());
    // A page put away mid-typing keeps its plan in the address.
    document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && this.writeAddress());
  }

  // The plan of the page's address when it names one, else the player's own.
  async start() {
    const linked = isPlanAddress(location.hash, this.rules.linkFragment);
    if (linked) await this.openLink(location.hash);
    else this.showFields();
    if (linked) this.showTab();
    else if (this.shown()) this.update(); // the tab was opened while this was being built
  }
}

export async function initPlanner(panel, planner) {
  const rules = await planner.call('rules');
  const tab = new PlannerTab(panel, planner, rules, await ownValues(planner, rules));
  tab.listen();
  await tab.start();
}
