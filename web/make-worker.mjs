// Writes the site's service worker (SITE_DIR/sw.js) from src/worker.js: the
// list of the site's files to keep, and a version that changes whenever any
// of them does.
//   node web/make-worker.mjs SITE_DIR

import { createHash } from 'node:crypto';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const site = process.argv[2];
const template = await readFile(join(dirname(fileURLToPath(import.meta.url)), 'src', 'worker.js'), 'utf8');
const names = (await readdir(site)).filter((name) => name !== 'sw.js').sort();
const hash = createHash('sha256');
for (const name of names) {
  hash.update(name).update('\0').update(await readFile(join(site, name)));
}
const version = hash.digest('hex').slice(0, 16);
// The page itself is kept under "./", the address players open.
const files = ['./', ...names.filter((name) => name !== 'index.html')];
await writeFile(join(site, 'sw.js'), template
  .replace('__VERSION__', version)
  .replace('__FILES__', JSON.stringify(files)));
