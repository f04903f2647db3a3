// One calculator tab, as in the window: fields that take only digits from
// the keyboard (pasted text is checked on "РАСЧЕТ"), a level group, the
// button, the conversion error next to it and the report.

const windows1251 = new TextDecoder('windows-1251');

// Typing keeps only what `refused` does not match (for the calculators'
// fields, the library's digits); pasting and dropping are left to the check.
export function keepTypedDigits(field, refused) {
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertText' && event.inputType !== 'insertCompositionText') return;
    const text = event.data ?? '';
    const digits = text.replace(refused, '');
    if (digits === text) return;
    event.preventDefault();
    if (digits) {
      field.setRangeText(digits, field.selectionStart, field.selectionEnd, 'end');
      // setRangeText changes the value without an input event of its own.
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }
  });
}

// The library's message, cut in the middle when long (as the window's box
// cuts it), with the whole text one click away.
function showError(box, result, texts) {
  box.replaceChildren(result.shortError);
  if (result.shortError === result.error) return;
  const whole = document.createElement('details');
  const summary = document.createElement('summary');
  summary.textContent = texts.showWhole;
  const text = document.createElement('p');
  text.className = 'whole-error';
  text.textContent = result.error;
  whole.append(summary, text);
  box.append(whole);
}

export function initCalculator(form, lib) {
  const texts = lib.texts();
  const fields = [...form.querySelectorAll('.field input')];
  const error = form.querySelector('.error');
  const report = form.querySelector('textarea');
  const status = form.querySelector('[role="status"]');
  const refused = new RegExp(`[^${texts.typedDigits}]`, 'g');
  for (const field of fields) keepTypedDigits(field, refused);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const level = Number(form.querySelector('input[type="radio"]:checked')?.value ?? -1);
    const typed = fields.map((field) => field.value);
    const result = form.dataset.kind === 'orb'
      ? lib.orbReport(typed[0], typed[1], level)
      : lib.stoneReport(typed[0], typed[1], typed[2], level);
    if (result.error !== undefined) {
      showError(error, result, texts);
      return;
    }
    error.replaceChildren();
    report.value = result.lines.map((bytes) => windows1251.decode(bytes)).join('\n');
    // Announced politely: the last line is the total.
    status.textContent = `${texts.reportReady} ${report.value.split('\n').at(-1)}`;
  });
}
