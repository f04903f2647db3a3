// The page's side of the planner's worker (plan-worker.js): calls answered
// as promises, and requests of which only the latest counts.

export class PlannerClient {
  constructor(url) {
    this.worker = new Worker(url, { type: 'module' });
    this.next = 0;
    this.waiting = new Map();
    this.worker.addEventListener('message', ({ data }) => {
      const call = this.waiting.get(data.id);
      this.waiting.delete(data.id);
      if (data.failed === undefined) call?.resolve(data.value);
      else call?.reject(new Error(data.failed));
    });
    // The worker's script itself failed to load or run: every call fails.
    this.worker.addEventListener('error', (event) => {
      event.preventDefault();
      const reason = new Error(`the planner's worker failed: ${event.message ?? 'its script did not load'}`);
      for (const call of this.waiting.values()) call.reject(reason);
      this.waiting.clear();
      this.broken = reason;
    });
  }

  // The binding's function `name` called with `args` (plain values).
  call(name, ...args) {
    if (this.broken) return Promise.reject(this.broken);
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ id, name, args });
    });
  }
}

// `run` (a function answering a promise) made to run one request at a time,
// the latest waiting one next: the answer of a request that a newer one has
// overtaken (while it ran or while it waited) is null, so a slow answer never
// replaces a newer one, and a burst of keystrokes costs two runs, not one
// each.
export function latestOnly(run) {
  let running = false;
  let waiting = null;
  const pump = () => {
    if (running || waiting === null) return;
    const { args, settle } = waiting;
    waiting = null;
    running = true;
    run(...args).then((value) => ({ value }), (error) => ({ error })).then((outcome) => {
      running = false;
      settle(waiting === null ? outcome : null);
      pump();
    });
  };
  return (...args) => new Promise((settle) => {
    waiting?.settle(null);
    waiting = { args, settle };
    pump();
  });
}
