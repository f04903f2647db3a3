// Loads one half of the calculation library: its WebAssembly module compiled
// as it streams in, while its loader (a script that may have to be
// downloaded itself) arrives.

// The module's exports; throws with the reason when it cannot be loaded
// (blocked, a failed download, a browser without WebAssembly).
export async function loadModule(file, loader) {
  const [compiled, load] = await Promise.all([
    WebAssembly.compileStreaming(fetch(file, { credentials: 'same-origin' })),
    loader(),
  ]);
  let failed;
  const failure = new Promise((_, reject) => { failed = reject; });
  return Promise.race([load({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
      return {};
    },
  }), failure]);
}
