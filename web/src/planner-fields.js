// The planner's form: its fields as the library's plain data (texts, as
// typed), written back into the form, and the fields the library found wrong
// marked with its message.

const $ = (form, selector) => form.querySelector(selector);
const levelField = (form, field, level) => form.querySelector(`#${field}-${level}`);
const SINGLE = { level: 'plan-level', count: 'plan-count', budget: 'plan-budget' };

// The form's fields as data; `shown` is what the form was last written
// from, whose count stands while a budget hides it. `columns`: the library's
// per-level columns, each with its key in the data, the id prefix of its
// inputs (the library's name of the field) and its first level.
export function readForm(form, shown, levels, columns) {
  const count = $(form, '#plan-count');
  const fields = {
    family: $(form, 'input[name="family"]:checked')?.value ?? shown.family,
    level: $(form, '#plan-level').value,
    count: count.disabled ? shown.count : count.value,
    budget: $(form, '#plan-budget').value,
    valued: $(form, '#plan-valued').checked,
    ordered: $(form, '#plan-ordered').checked,
  };
  for (const { key, field } of columns) {
    fields[key] = levels.map((level) => levelField(form, field, level)?.value ?? '');
  }
  return fields;
}

// Shows `fields` in the form, and the columns and fields they leave in use.
export function writeForm(form, fields, levels, rules) {
  for (const radio of form.querySelectorAll('input[name="family"]')) radio.checked = radio.value === fields.family;
  $(form, '#plan-level').value = fields.level;
  $(form, '#plan-budget').value = fields.budget;
  $(form, '#plan-valued').checked = fields.valued;
  $(form, '#plan-ordered').checked = fields.ordered;
  for (const { key, field } of rules.columns) {
    levels.forEach((level, i) => {
      const input = levelField(form, field, level);
      if (input) input.value = fields[key][i];
    });
  }
  showUse(form, fields, rules);
}

// Which fields count: the sale values while ticked, an order's column in
// place of level and count, the budget in place of the count.
export function showUse(form, fields, rules) {
  form.classList.toggle('valued', fields.valued);
  form.classList.toggle('ordered', fields.ordered);
  const count = $(form, '#plan-count');
  const budgeted = fields.budget !== '';
  count.value = budgeted ? '' : fields.count;
  count.placeholder = budgeted ? rules.texts.byBudget : '';
  count.disabled = budgeted;
}

function fieldOf(form, problem) {
  return problem.level > 0 ? levelField(form, problem.field, problem.level) : form.querySelector(`#${SINGLE[problem.field]}`);
}

// Marks the fields of `problems` (the library's, each {field, level,
// message}) and clears every other mark; answers the problems that belong
// to no field (an order that wants nothing).
export function markProblems(form, problems) {
  const marked = new Map();
  const loose = [];
  for (const problem of problems) {
    const input = problem.level > 0 || SINGLE[problem.field] ? fieldOf(form, problem) : null;
    if (input) marked.set(input, problem.message);
    else loose.push(problem.message);
  }
  for (const input of form.querySelectorAll('input[inputmode="numeric"], select')) {
    const message = marked.get(input);
    const invalid = String(message !== undefined);
    if (input.getAttribute('aria-invalid') !== invalid) input.setAttribute('aria-invalid', invalid);
    const error = document.getElementById(`${input.id}-error`);
    if (error && error.textContent !== (message ?? '')) error.textContent = message ?? '';
  }
  return loose;
}
