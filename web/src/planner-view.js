// Draws the planner's answer: the totals, what a budget buys, the merge steps
// and the shopping list as one checklist, the table of levels and the notes.
// A keystroke changes a few figures of the plan: only those are written, so
// the browser lays out again only what changed.

const $ = (panel, selector) => panel.querySelector(selector);

export function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

// `parent`'s children made `count` long, each new one from `make()`.
function resize(parent, count, make) {
  while (parent.children.length > count) parent.lastElementChild.remove();
  while (parent.children.length < count) parent.append(make());
}

// Table rows of texts, one cell per text after `leading` cells of the
// row's own (the checklist's box).
function fillRows(body, rows, leading = 0) {
  const width = (rows[0]?.length ?? 0) + leading;
  resize(body, rows.length, () => {
    const row = document.createElement('tr');
    for (let i = 0; i < width; i += 1) row.insertCell();
    return row;
  });
  rows.forEach((texts, i) => texts.forEach((text, j) => setText(body.rows[i].cells[j + leading], text)));
}

function items(list, texts) {
  resize(list, texts.length, () => document.createElement('li'));
  texts.forEach((text, i) => setText(list.children[i], text));
}

// A tick box for one line of the checklist; its line's place in the
// checklist is set as the plan is drawn.
function tickBox() {
  return Object.assign(document.createElement('input'), { type: 'checkbox' });
}

function showSteps(list, steps) {
  resize(list, steps.length, () => {
    const item = document.createElement('li');
    const label = document.createElement('label');
    label.append(tickBox(), document.createElement('span')); // named by its label
    item.append(label);
    return item;
  });
  steps.forEach((step, i) => {
    const box = list.children[i].querySelector('input');
    box.dataset.index = String(i);
    setText(list.children[i].querySelector('span'), step);
  });
}

function showShopping(body, shopping, first) {
  fillRows(body, shopping.map((purchase) => [String(purchase.level), purchase.count, purchase.price, purchase.cost]), 1);
  shopping.forEach((purchase, i) => {
    const cell = body.rows[i].cells[0];
    const box = cell.firstElementChild ?? cell.appendChild(tickBox());
    box.dataset.index = String(first + i);
    box.setAttribute('aria-label', purchase.sentence);
  });
}

// A list of lines, or the library's sentence for none in its place.
function listOrNone(shown, none, count) {
  shown.hidden = count === 0;
  none.hidden = count !== 0;
}

export function showPlan(panel, plan, rules) {
  setText($(panel, '#plan-heading'), plan.heading);
  setText($(panel, '#plan-total'), plan.total);
  setText($(panel, '#plan-owned'), plan.ownedCost);
  $(panel, '#plan-owned-line').hidden = !plan.valued;
  setText($(panel, '#plan-fits'), plan.budgeted ? plan.afforded : '');
  $(panel, '#plan-fits-line').hidden = !plan.budgeted;
  $(panel, '#plan-fits-use').hidden = plan.order || plan.count === '0';
  $(panel, '#plan-fits-use').dataset.count = plan.count;
  items($(panel, '#plan-budget-notes'), plan.budgeted ? plan.budgetNotes : []);
  setText($(panel, '#plan-message'), '');
  setText($(panel, '#plan-steps-none'), rules.texts.noSteps);
  showSteps($(panel, '#plan-steps'), plan.steps);
  listOrNone($(panel, '#plan-steps'), $(panel, '#plan-steps-none'), plan.steps.length);
  setText($(panel, '#plan-shopping-none'), rules.texts.noShopping);
  showShopping($(panel, '#plan-shopping tbody'), plan.shopping, plan.steps.length);
  listOrNone($(panel, '#plan-shopping-region'), $(panel, '#plan-shopping-none'), plan.shopping.length);
  // The library's table: its columns change with sale values and orders.
  const levels = $(panel, '#plan-levels');
  const titles = plan.levelTable.titles;
  if ([...levels.tHead.rows[0].cells].map((cell) => cell.textContent).join('\n') !== titles.join('\n')) {
    levels.tHead.rows[0].replaceChildren(...titles.map((title) => Object.assign(document.createElement('th'),
      { scope: 'col', textContent: title })));
    levels.tBodies[0].replaceChildren();
  }
  fillRows(levels.tBodies[0], plan.levelTable.rows);
  items($(panel, '#plan-references'), plan.notes);
  $(panel, '#plan-checklist').hidden = plan.steps.length + plan.shopping.length === 0;
}

export function clearPlan(panel, message) {
  setText($(panel, '#plan-heading'), '');
  setText($(panel, '#plan-total'), '—');
  $(panel, '#plan-owned-line').hidden = true;
  $(panel, '#plan-fits-line').hidden = true;
  setText($(panel, '#plan-message'), message);
  for (const list of ['#plan-steps', '#plan-shopping tbody', '#plan-levels tbody', '#plan-references', '#plan-budget-notes']) {
    $(panel, list).replaceChildren();
  }
  $(panel, '#plan-steps-none').hidden = true;
  $(panel, '#plan-shopping-none').hidden = true;
  $(panel, '#plan-checklist').hidden = true;
}

// The checklist's ticks: each ticked line marked, and folded away unless
// the player asked to see what is done; "Сделано k из n".
export function showDone(panel, done, doneText, showDoneLines) {
  for (const box of panel.querySelectorAll('#plan-result input[type="checkbox"][data-index]')) {
    const ticked = done[Number(box.dataset.index)] === true;
    box.checked = ticked;
    const line = box.closest('li, tr');
    line.classList.toggle('done', ticked);
    line.hidden = ticked && !showDoneLines;
  }
  setText($(panel, '#plan-done-count'), doneText);
  const any = done.some(Boolean);
  $(panel, '#plan-reset-done').disabled = !any;
  $(panel, '#plan-show-done').hidden = !any;
  $(panel, '#plan-show-done').setAttribute('aria-expanded', String(showDoneLines));
}
