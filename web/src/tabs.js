// The tabs pattern: one tab stop for the tab list, arrow keys, Home and End
// move between the tabs and show their panels. A panel that is shown gets a
// "tabshow" event, so that it can draw what needs its real size.

export function selectTab(tab) {
  const tabs = [...tab.parentElement.querySelectorAll('[role="tab"]')];
  for (const other of tabs) {
    const selected = other === tab;
    const panel = document.getElementById(other.getAttribute('aria-controls'));
    const wasHidden = panel.hidden;
    other.setAttribute('aria-selected', String(selected));
    other.tabIndex = selected ? 0 : -1;
    panel.hidden = !selected;
    if (selected && wasHidden) panel.dispatchEvent(new CustomEvent('tabshow'));
  }
}

export function initTabs(list) {
  const tabs = [...list.querySelectorAll('[role="tab"]')];
  list.addEventListener('click', (event) => {
    const tab = event.target.closest('[role="tab"]');
    if (tab) selectTab(tab);
  });
  list.addEventListener('keydown', (event) => {
    const at = tabs.indexOf(document.activeElement);
    if (at < 0) return;
    const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
    if (next === undefined) return;
    event.preventDefault();
    const tab = tabs[(next + tabs.length) % tabs.length];
    selectTab(tab);
    tab.focus();
  });
}
