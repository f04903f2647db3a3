// Starts fetching and compiling the calculation library as soon as the page
// begins to parse, while the other scripts still load; app.js instantiates
// what this compiled. (A separate file: the page's policy runs no inline
// script.)
window.vendrelCompiled = WebAssembly.compileStreaming(fetch('vendrel.wasm', { credentials: 'same-origin' }));
// A failure is reported where the module is used, not here.
window.vendrelCompiled.catch(() => {});
