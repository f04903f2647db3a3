// What the planner keeps in the browser: the player's own values, one set per
// family, and the ticks of the latest plans' checklists. Whatever is read
// back is checked by the library before it is shown (another version of the
// page, or the player, may have written it).

const VALUES_KEY = 'vendrel.planner.values';
// Before each family kept its own values: one set, "have" for the owned counts.
const SHARED_VALUES_KEY = 'vendrel.planner';
const CHECKLISTS_KEY = 'vendrel.planner.checklists';

function read(key) {
  try {
    return JSON.parse(localStorage.getItem(key));
  } catch {
    return null;
  }
}

function write(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // storage may be off or full; the address still carries the plan
  }
}

// {family, own: {<family>: fields}, ownLink} as stored, or null; `ownLink`
// is the address of the player's own plan, so that reopening it is not
// taken for a friend's link.
export function loadValues() {
  const values = read(VALUES_KEY);
  if (values !== null && typeof values === 'object') return values;
  const shared = read(SHARED_VALUES_KEY);
  if (shared === null || typeof shared !== 'object' || typeof shared.family !== 'string') return null;
  return { family: shared.family, own: { [shared.family]: { ...shared, owned: shared.have } } };
}

export function saveValues(values) {
  write(VALUES_KEY, values);
}

function checklists() {
  const kept = read(CHECKLISTS_KEY);
  return Array.isArray(kept) ? kept.filter((entry) => typeof entry?.key === 'string' && Array.isArray(entry.done)) : [];
}

// The ticks of the plan kept under `key`: `size` flags, none ticked for a
// plan not seen before.
export function loadDone(key, size) {
  const entry = checklists().find((kept) => kept.key === key);
  return Array.from({ length: size }, (_, i) => entry?.done.includes(i) === true);
}

// Keeps `done` under `key`, as the latest plan's, and the checklists of the
// `kept` latest plans in all.
export function saveDone(key, done, kept) {
  const ticked = done.flatMap((flag, i) => (flag ? [i] : []));
  const others = checklists().filter((kept) => kept.key !== key);
  write(CHECKLISTS_KEY, [{ key, done: ticked }, ...others].slice(0, kept));
}
