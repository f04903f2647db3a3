// Controls the page repeats for every level or family, built from the
// library's rules rather than written out by hand.

function element(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

const levelsOf = (range) => Array.from({ length: range.high - range.low + 1 }, (_, i) => range.low + i);

// The calculators' level groups: "2ур" ... "12ур" for the library's
// `levels` ({low, high}), valued by their index in the window's list, the
// first checked.
export function buildCalculatorLevels(fieldset, levels) {
  const name = fieldset.dataset.name;
  fieldset.append(...levelsOf(levels).map((level, index) => element('label', { className: 'choice' }, [
    element('input', { type: 'radio', name, value: String(index), checked: index === 0 }),
    `${level}ур`,
  ])));
}

// The planner's family choice, its level list and one row of fields per
// item level: a field for each of the library's per-level columns from its
// first level, named for a screen reader as the library names it ("Цена, ур. 3").
export function buildPlannerControls(panel, rules) {
  const { columns } = rules;
  panel.querySelector('fieldset.family').append(...rules.families.map((family) => element('label', { className: 'choice' }, [
    element('input', { type: 'radio', name: 'family', value: family.name }),
    family.title,
  ])));
  panel.querySelector('#plan-level').append(...levelsOf(rules.targetLevels).map((level) => element('option', {
    value: String(level), textContent: String(level),
  })));
  panel.querySelector('#plan-columns').append(element('th', { scope: 'col', textContent: rules.texts.levelColumn }),
    ...columns.map(({ field }) => element('th', { scope: 'col', className: field, textContent: rules.titles[field] })));
  panel.querySelector('#plan-rows').append(...levelsOf(rules.itemLevels).map((level) => element('tr', {}, [
    element('th', { scope: 'row', textContent: String(level) }),
    ...columns.map(({ field, from }) => {
      if (level < from) return element('td', { className: field });
      const id = `${field}-${level}`;
      const input = element('input', { id, name: id, inputMode: 'numeric', autocomplete: 'off' });
      input.setAttribute('aria-label', rules.names[field][level - 1]);
      input.setAttribute('aria-describedby', `${id}-error`);
      return element('td', { className: field }, [input, element('span', { className: 'field-error', id: `${id}-error` })]);
    }),
  ])));
  return levelsOf(rules.itemLevels);
}
