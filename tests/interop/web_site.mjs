// The web edition's site served from build-web/site by a plain static server
// on a free port of 127.0.0.1, and Debian's Chromium driven by puppeteer-core
// (which never downloads a browser of its own).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.KAVROK_SITE || path.join(root, 'build-web/site');
export const cli = process.env.KAVROK_CLI || path.join(root, 'build/kavrok-cli');
export const chromium = process.env.KAVROK_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site as a static host does (Last-Modified, and 304 to a request
// whose copy is current); `stats` counts the bytes of every response's body.
// `offline` makes every request fail as without network; `replace` serves
// other bytes under a file's name (a new version of the site).
export async function serveSite() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`${site}: build it with scripts/build-web`);
  const stats = { bytes: 0, files: [] };
  const control = { offline: false, replace: new Map() };
  const server = http.createServer((req, res) => {
    if (control.offline) {
      req.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const replaced = control.replace.get(name);
    const modified = replaced ? new Date() : fs.statSync(file).mtime;
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (!replaced && since >= Math.floor(modified.getTime() / 1000) * 1000) {
      res.writeHead(304);
      res.end();
      return;
    }
    const body = replaced || fs.readFileSync(file);
    stats.bytes += body.length;
    stats.files.push(name);
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': modified.toUTCString(),
    });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url, stats, control,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none'],
  });
}

// A page of the site that has drawn its first design, in a context of its
// own (empty local storage) or in `context` (a tab beside others); page
// errors collected, and with `dialogs` every dialog's message, accepted.
export async function openPage(browser, url, viewport = { width: 1280, height: 720 }, { context = null, dialogs = null } = {}) {
  const own = !context;
  if (own) context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (own) page.once('close', () => context.close().catch(() => {}));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  if (dialogs) {
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      d.accept();
    });
  }
  await page.setViewport(viewport);
  // Puppeteer cannot answer the File System Access pickers (they have no
  // input element): without them the page opens files with its file input,
  // which the tests fill in, and saves new files as downloads.
  await page.evaluateOnNewDocument(() => {
    window.showOpenFilePicker = undefined;
    window.showSaveFilePicker = undefined;
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body.ready', { timeout: 20000 });
  return { page, errors };
}
