// Serves the built site with a static file server (sirv), on localhost
// unless another address to listen on is given (0.0.0.0: every address of
// this machine).
//   node web/serve.mjs [SITE_DIR] [PORT] [HOST]   (port 0: any free port)
// Prints the address once it listens; a port in use is one line and exit
// status 1.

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
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root = 'build/web/site', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  try {
    const { url } = await serve(root, Number(port), host);
    console.log(`Vendrel on the web: ${url}`);
    if (host !== '127.0.0.1' && host !== 'localhost') {
      console.log('Other devices open it by this machine\'s address; installing the page and using it offline '
        + 'need HTTPS (or localhost).');
    }
  } catch (error) {
    const reasons = { EADDRINUSE: `port ${port} is in use: give another port`, EACCES: `no permission to listen on port ${port}` };
    console.error(`serve.mjs: ${reasons[error.code] ?? error.message}`);
    process.exit(1);
  }
}
