// Renders the project's icon (packaging/icons/vendrel.svg) at the sizes the
// web app's manifest names, into packaging/icons/vendrel-<size>.png. Run
// after changing the icon:  node web/render-icons.mjs

import { chromium } from 'playwright-core';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const icons = join(dirname(fileURLToPath(import.meta.url)), '..', 'packaging', 'icons');
const svg = await readFile(join(icons, 'vendrel.svg'), 'utf8');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (const size of [192, 512]) {
    const page = await browser.newPage({ viewport: { width: size, height: size }, deviceScaleFactor: 1 });
    const sized = svg.replace(/width="64" height="64"/, `width="${size}" height="${size}"`);
    await page.setContent(`<style>html,body{margin:0;background:transparent}svg{display:block}</style>${sized}`);
    await page.screenshot({ path: join(icons, `vendrel-${size}.png`), omitBackground: true });
    await page.close();
  }
} finally {
  await browser.close();
}
