// Serves the built site on localhost with a static file server (sirv).
//   node web/serve.mjs [SITE_DIR] [PORT]   (port 0: any free port)
// Prints the address once it listens.

import { createServer } from 'node:http';
import sirv from 'sirv';

export function serve(root, port = 0, host = '127.0.0.1') {
  // Files are read on every request, so a rebuilt site is served at once;
  // the browser revalidates by ETag.
  const files = sirv(root, { dev: true, etag: true });
  const server = createServer((request, response) => {
    // sirv answers an address it cannot decode with 404; it is a bad request.
    try {
      decodeURI(request.url.split(/[?#]/, 1)[0]);
    } catch {
      response.writeHead(400).end();
      return;
    }
    files(request, response);
  });
  return new Promise((done) => {
    server.listen(port, host, () => done({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { url } = await serve(process.argv[2] ?? 'build/web/site', Number(process.argv[3] ?? 8080));
  console.log(`Vendrel on the web: ${url}`);
}
