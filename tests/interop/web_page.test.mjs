// The web edition's page in Debian's Chromium, with the real engine: it shows
// the example, recalculates while typing, edits dimensions in place, shows the
// warnings of a hostile project file, downloads the same bytes as kavrok-cli
// writes (a sheet's SVG too), keeps the recent projects, lays out the
// engine's HTML report (hostile texts shown as text), prints it to a PDF
// holding the title, all nineteen checks and the footer line with the page's
// number on every page, keeps the focus in the report view until Escape
// closes it, prints a sheet at 1:20 true to scale, and starts and designs
// without network once it has been visited, a new version of the site
// replacing the kept one. A screenshot of every tab is left in the build
// folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { cli, root, site, serveSite, launch, openPage } from './web_site.mjs';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrok-page-'));
const shots = process.env.KAVROK_SCREENSHOTS || path.join(root, 'build-web/screenshots');
fs.mkdirSync(shots, { recursive: true });

function runCli(args) {
  try {
    return execFileSync(cli, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  } catch (e) {
    if (e.status === 1 || e.status === 2) return e.stdout;
    throw e;
  }
}

const maskDate = (s) => s.replace(/\d\d\.\d\d\.\d{4}\./g, 'DD.MM.YYYY.');
const maskIfc = (s) =>
  s.replace(/'[0-3][0-9A-Za-z_$]{21}'/g, "'GUID'").replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d/g, 'TIME');

// The file a click downloads into `dir`, once it is complete.
async function downloaded(page, dir, click, name) {
  fs.rmSync(path.join(dir, name), { force: true });
  await page.click(click);
  const file = path.join(dir, name);
  for (let i = 0; i < 200; ++i) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) {
      const bytes = fs.readFileSync(file);
      if (bytes.length) return bytes;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${name} was not downloaded`);
}

// Centre of the clickable dimension `key` on the screen.
function dimensionPoint(page, key) {
  return page.evaluate((key) => {
    const k = window.kavrok;
    const h = k.design.hotspots().find((x) => x.key === key);
    const e = k.design.extents(0);
    const s = 165 / (e.maxX - e.minX);
    const svg = document.querySelector('#sheet0 svg');
    const p = new DOMPoint((((h.minX + h.maxX) / 2) - e.minX) * s, (e.maxY - (h.minY + h.maxY) / 2) * s).matrixTransform(svg.getScreenCTM());
    return { x: p.x, y: p.y };
  }, key);
}

test('the web edition in Chromium', async (t) => {
  const server = await serveSite();
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  });

  await t.test('the page shows the example and its status line, without errors', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const expected = runCli([]).split('\n')[0];
    assert.equal(await page.$eval('#status', (e) => e.textContent), expected);
    assert.match(await page.$eval('#sheet0', (e) => e.innerHTML), /FEd,1 = 350,0 kN/);
    assert.deepEqual(errors, []);
    // Everything it fetched: well under 2 MB.
    assert.ok(server.stats.bytes < 2e6, `${server.stats.bytes} bytes`);
    for (const [i, name] of ['geometrija', 'model', 'armatura', 'proracun'].entries()) {
      await page.click(`#tab${i}`);
      await page.screenshot({ path: path.join(shots, `${i}-${name}.png`) });
    }
    await page.setViewport({ width: 800, height: 1100 });
    await page.click('#tab2');
    await page.screenshot({ path: path.join(shots, 'tablet-armatura.png') });
    await page.close();
  });

  await t.test('typing recalculates; a text that cannot be read keeps the value and shows red', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.click('#tab3');
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('45');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    const summary = await page.$eval('#summary', (e) => e.textContent);
    const kav = path.join(scratch, 'cnom45.kav');
    fs.writeFileSync(kav, '[Ulaz]\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\nCnom=45\r\n');
    // The page shows the window's summary; kavrok-cli adds the relation and
    // the utilisation to each check line ("Ed a <= Rd b unit  (u %)" for "a <= b unit").
    const windowSummary = runCli([kav])
      .split('\n')
      .slice(1)
      .map((line) => line.replace(/ : (?:Ed|Rd) (\S+) (<=|>=) (?:Ed|Rd) (\S+) (.*?)  \([^)]*\)$/, ' : $1 $2 $3 $4'))
      .join('\n')
      .replace(/\n$/, '');
    assert.equal(summary, windowSummary);
    await page.keyboard.type('x');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    assert.equal(await page.$eval('#Cnom', (e) => e.classList.contains('bad')), true);
    // Leaving with unsaved changes asks first; the design in progress
    // survives the reload.
    const asked = [];
    page.on('dialog', (d) => {
      asked.push(d.type());
      d.accept();
    });
    await page.reload({ waitUntil: 'load' });
    assert.deepEqual(asked, ['beforeunload']);
    await page.waitForSelector('body.ready');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    assert.equal(await page.$eval('#Cnom', (e) => e.value), '45');
    // Undo goes back to the example, redo forward again.
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('40');
    await page.click('#cmdUndo');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    await page.click('#cmdRedo');
    assert.equal(await page.$eval('#Cnom', (e) => e.value), '40');
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('clicking a dimension opens its editor; Enter commits, Escape discards', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const p = await dimensionPoint(page, 1);
    await page.mouse.click(p.x, p.y);
    assert.equal(await page.$eval('#dimEditor', (e) => !e.hidden && document.activeElement === e), true);
    assert.equal(await page.$eval('#dimEditor', (e) => e.value), '800');
    await page.keyboard.type('900');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#dimEditor', (e) => e.hidden), true);
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 900);
    assert.match(await page.$eval('#sheet0', (e) => e.innerHTML), />900</);
    // The recess height (key 13) sets hk from h; Escape changes nothing.
    const q = await dimensionPoint(page, 13);
    await page.mouse.click(q.x, q.y);
    await page.keyboard.type('500');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => window.kavrok.input.hk), 450);
    // The keyboard alone: Tab to a dimension, Enter opens its editor.
    await page.focus('#sheet0');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#dimEditor', (e) => !e.hidden), true);
    await page.keyboard.press('Escape');
    // Zoom and pan from the keyboard; 0 fits the sheet again.
    await page.click('#tab2');
    await page.focus('#sheet2');
    const box = () => page.$eval('#sheet2 svg', (e) => e.getAttribute('viewBox'));
    const fitted = await box();
    await page.keyboard.press('+');
    await page.keyboard.press('ArrowRight');
    const zoomed = (await box()).split(' ').map(Number);
    const full = fitted.split(' ').map(Number);
    assert.ok(zoomed[2] < full[2] && zoomed[0] > full[0], `${zoomed} within ${full}`);
    await page.keyboard.press('0');
    assert.equal(await box(), fitted);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('a hostile project file shows its warnings and changes nothing', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const hostile = path.join(scratch, 'hostile.kav');
    fs.writeFileSync(hostile, Buffer.concat([Buffer.from('[Nije]\r\nh=-5\r\n'), Buffer.from([0, 0xff, 0xfe, 0x81])]));
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
    await chooser.accept([hostile]);
    await page.waitForSelector('#warnings:not([hidden])');
    assert.match(await page.$eval('#warningList', (e) => e.textContent), /Ulaz/);
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 800);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('each download holds the bytes kavrok-cli writes', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const dir = fs.mkdtempSync(path.join(scratch, 'dl-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id });
    // An inclined dap, chosen in the page.
    await page.click('input[name=Kosi][value="1"]');
    const kav = path.join(scratch, 'kosi.kav');
    fs.writeFileSync(kav, '[Ulaz]\r\nKosi=1\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\n');
    const out = fs.mkdtempSync(path.join(scratch, 'cli-'));
    runCli([kav, '--kav', path.join(out, 'projekt.kav'), '--dxf', path.join(out, 'projekt.dxf'),
      '--ifc', path.join(out, 'projekt.ifc'), '--report', path.join(out, 'projekt.rtf')]);
    const cliFile = (n) => fs.readFileSync(path.join(out, n));
    assert.ok((await downloaded(page, dir, '#cmdSave', 'projekt.kav')).equals(cliFile('projekt.kav')));
    assert.ok((await downloaded(page, dir, '#cmdDxf', 'projekt.dxf')).equals(cliFile('projekt.dxf')));
    const rtf = await downloaded(page, dir, '#cmdReport', 'projekt.rtf');
    assert.equal(maskDate(rtf.toString('latin1')), maskDate(cliFile('projekt.rtf').toString('latin1')));
    const ifc = await downloaded(page, dir, '#cmdIfc', 'projekt.ifc');
    assert.equal(maskIfc(ifc.toString('latin1')), maskIfc(cliFile('projekt.ifc').toString('latin1')));
    // The shown sheet saved as SVG: the picture kavrok-cli --svg writes.
    runCli([kav, '--svg', out]);
    await page.click('#tab2');
    assert.ok((await downloaded(page, dir, '#sheetSvg', 'projekt - armatura.svg')).equals(cliFile('armatura.svg')));
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the HTML report printed to PDF holds the title and all nineteen checks', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.click('#cmdPrint');
    assert.equal(await page.$eval('#reportView', (e) => !e.hidden), true);
    // The engine's report as laid out: an upright and a landscape page, the
    // sheets as SVG (the reinforcement sheet on the landscape page), each
    // table with its column headers in its head.
    const laid = await page.$eval('#report', (r) => ({
      pages: [...r.children].map((s) => `${s.tagName} ${s.className}`),
      title: r.querySelector('h1').textContent,
      chapters: [...r.querySelectorAll('h2')].map((h) => h.textContent),
      pictures: [...r.querySelectorAll('section')].map((s) => s.querySelectorAll('figure > svg').length),
      heads: [...r.querySelectorAll('table')].map((t) => [...t.tHead.rows].map((row) =>
        [...row.cells].map((c) => `${c.tagName}:${c.scope}`).join())),
      bodyHeaders: r.querySelectorAll('tbody th').length,
      checkRows: [...r.querySelectorAll('table')].at(-1).tBodies[0].rows.length,
    }));
    assert.deepEqual(laid.pages, ['SECTION sheet-page', 'SECTION sheet-page landscape']);
    assert.equal(laid.title, 'PRORAČUN KAVROČENOG OSLONCA AB GREDE');
    assert.deepEqual(laid.chapters, ['1. Ulazni podaci', '2. Materijali', '3. Model tlačnih i vlačnih štapova',
      '4. Potrebna i odabrana armatura', '5. Provjere', '6. Nacrt armature i iskaz materijala']);
    assert.deepEqual(laid.pictures, [2, 1]);
    assert.deepEqual(laid.heads, Array(3).fill(['TH:col,TH:col,TH:col,TH:col']));
    assert.equal(laid.bodyHeaders, 0);
    assert.equal(laid.checkRows, 19);
    await page.screenshot({ path: path.join(shots, 'izvjestaj-prikaz.png') });
    await page.emulateMediaType('print');
    const pdf = path.join(scratch, 'izvjestaj.pdf');
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const squeeze = (s) => s.replace(/\s+/g, '');
    assert.match(text, /PRORAČUN KAVROČENOG OSLONCA AB GREDE/);
    const checks = JSON.parse(runCli(['--json'])).result.Provjere;
    assert.equal(checks.length, 19);
    for (const c of checks) {
      const name = c.Opis.split(/[:@_]/)[0];
      assert.ok(squeeze(text).includes(squeeze(name)), `check "${name}" missing from the PDF`);
    }
    const pages = Number(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/Pages:\s+(\d+)/)[1]);
    assert.ok(pages >= 3, `${pages} pages`);
    // Every page ends with the Word report's footer line and its own number.
    for (let i = 1; i <= pages; ++i) {
      const lines = execFileSync('pdftotext', ['-layout', '-f', String(i), '-l', String(i), pdf, '-'], { encoding: 'utf8' })
        .split('\n').map((l) => l.trim()).filter(Boolean);
      assert.equal(lines.at(-1), `POS 1 - kavrok grede - str. ${i}`);
    }
    execFileSync('pdftoppm', ['-png', '-r', '50', '-f', '1', '-l', '1', pdf, path.join(shots, 'izvjestaj')]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the report view keeps the focus until Escape closes it', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.focus('#cmdPrint');
    await page.keyboard.press('Enter');
    const inside = () => page.evaluate(() => document.getElementById('reportView').contains(document.activeElement));
    for (const key of ['Tab', 'Tab', 'Tab', 'Tab']) {
      await page.keyboard.press(key);
      assert.equal(await inside(), true);
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await inside(), true);
    // Nothing behind it takes the focus.
    await page.evaluate(() => document.getElementById('cmdNew').focus());
    assert.equal(await inside(), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#reportView', (e) => e.hidden), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'cmdPrint');
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the controls are reached by Tab in the order they are read', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.evaluate(() => document.activeElement instanceof HTMLElement && document.activeElement.blur());
    const reached = [];
    for (let i = 0; i < 80; ++i) {
      await page.keyboard.press('Tab');
      const at = await page.evaluate(() => {
        const e = document.activeElement;
        const r = e.getBoundingClientRect();
        return { id: e.id || e.getAttribute('name') || e.tagName, top: r.top, left: r.left, height: r.height,
          region: e.closest('#bar, #inputs, #tabrow, .page')?.id || '' };
      });
      if (reached.length && at.id === reached[0].id) break;
      reached.push(at);
    }
    // Every control of the command bar, the panel and the sheet's bar.
    const controls = await page.$$eval('#bar button:not([disabled]), #inputs input, #inputs select, #sheetBar button',
      (all) => all.filter((e) => e.offsetParent && !e.disabled).map((e) => e.id || e.getAttribute('name')));
    const ids = reached.map((r) => r.id);
    for (const c of controls) assert.ok(ids.includes(c), `${c} not reached`);
    // Within each part, row by row from the left.
    for (let i = 1; i < reached.length; ++i) {
      const a = reached[i - 1], b = reached[i];
      if (a.region !== b.region || a.id === b.id) continue;
      const sameRow = Math.abs(a.top - b.top) < Math.min(a.height, b.height) / 2;
      assert.ok(sameRow ? a.left < b.left : a.top < b.top, `${a.id} before ${b.id}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('a sheet printed at 1:20 measures true on the PDF page', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.click('#sheetPrint');
    await page.select('#sheetScale', '20');
    // The browser's print dialog is this test's page.pdf.
    await page.evaluate(() => { window.print = () => { window.printed = true; }; });
    await page.click('#sheetPrintGo');
    assert.equal(await page.evaluate(() => window.printed), true);
    await page.emulateMediaType('print');
    const pdf = path.join(scratch, 'geometrija-1-20.pdf');
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    assert.match(info, /Pages:\s+1\n/);
    assert.match(info, /Page size:\s+594\.96 x 841\.92 pts \(A4\)/);
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    assert.match(text, /Projekt: Primjer +Pozicija: POS 1 - kavrok grede +Geometrija i djelovanja \(mjere u mm\) +Mjerilo 1:20/);
    // The ink above the title line, at 10 pixels a millimetre, is the
    // drawing's extents (the picture's less its 1 % border) over 20.
    execFileSync('pdftoppm', ['-gray', '-r', '254', '-singlefile', pdf, path.join(scratch, 'geometrija-1-20')]);
    const pgm = fs.readFileSync(path.join(scratch, 'geometrija-1-20.pgm'));
    const head = pgm.toString('latin1', 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
    const w = Number(head[1]), h = Number(head[2]), header = head[0].length;
    const bbox = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' });
    const titleTop = Number(bbox.match(/yMin="([\d.]+)"[^>]*>Projekt:</)[1]) / 72 * 254;
    let minX = w, maxX = -1, minY = h, maxY = -1;
    for (let y = 0; y < titleTop - 40; ++y) {
      for (let x = 0; x < w; ++x) {
        if (pgm[header + y * w + x] < 160) {
          minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
        }
      }
    }
    const e = await page.evaluate(() => window.kavrok.design.extents(0));
    const spanX = (e.maxX - e.minX) / 1.02, spanY = e.maxY - e.minY - 0.02 * spanX;
    const drawnX = (maxX - minX + 1) / 10, drawnY = (maxY - minY + 1) / 10;
    assert.ok(Math.abs(drawnX / (spanX / 20) - 1) < 0.01, `${drawnX} mm wide, ${spanX / 20} mm at 1:20`);
    assert.ok(Math.abs(drawnY / (spanY / 20) - 1) < 0.01, `${drawnY} mm high, ${spanY / 20} mm at 1:20`);
    execFileSync('pdftoppm', ['-png', '-r', '50', '-singlefile', pdf, path.join(shots, 'geometrija-1-20')]);
    // A scale the page cannot hold is refused with the size it needs.
    await page.emulateMediaType('screen');
    await page.click('#tab2');
    await page.click('#sheetPrint');
    await page.select('#sheetScale', '10');
    await page.click('#sheetPrintGo');
    assert.match(await page.$eval('#sheetPrintError', (e) => (e.hidden ? '' : e.textContent)),
      /^List u mjerilu 1:10 ne stane na stranicu A4 \(treba \d+ × \d+ mm/);
    assert.equal(await page.$eval('#sheetPrintDialog', (d) => d.open), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#sheetPrintDialog', (d) => d.open), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('recent projects: the last eight opened or saved, opened again from the menu', async () => {
    const { page, errors } = await openPage(browser, server.url);
    for (const [name, cnom] of [['a.kav', 45], ['b.kav', 40]]) {
      const file = path.join(scratch, name);
      fs.writeFileSync(file, `[Ulaz]\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\nCnom=${cnom}\r\n`);
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
      await chooser.accept([file]);
      await page.waitForFunction((c) => window.kavrok.input.Cnom === c, {}, cnom);
    }
    await page.click('#cmdNew');
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body.ready');
    // From the keyboard: the menu lists the newest first; the second is opened.
    await page.focus('#cmdRecent');
    await page.keyboard.press('Enter');
    assert.deepEqual(await page.$$eval('#recentMenu [role=menuitem]', (all) => all.map((e) => e.textContent)),
      ['b.kav', 'a.kav']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    assert.equal(await page.$eval('#fileName', (e) => e.textContent), 'a.kav');
    assert.equal(await page.$eval('#recentMenu', (e) => e.hidden), true);
    assert.deepEqual(await page.evaluate(() => KavrokRecent.list().map((e) => e.name)), ['a.kav', 'b.kav']);
    // Eight are kept.
    const names = await page.evaluate(() => {
      for (let i = 1; i <= 9; ++i) KavrokRecent.add(`p${i}.kav`, new Uint8Array([i]));
      return KavrokRecent.list().map((e) => e.name);
    });
    assert.deepEqual(names, ['p9.kav', 'p8.kav', 'p7.kav', 'p6.kav', 'p5.kav', 'p4.kav', 'p3.kav', 'p2.kav']);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('once visited, the page starts and designs without network; a new version replaces it', async () => {
    const own = await serveSite();
    t.after(() => own.close());
    const { page, errors } = await openPage(browser, own.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    });
    own.control.offline = true;
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body.ready', { timeout: 20000 });
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('45');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    assert.equal(await page.$eval('#status', (e) => e.className), 'allpass');
    assert.match(await page.$eval('#sheet0', (e) => e.innerHTML), /FEd,1 = 350,0 kN/);
    // Online again with a new version: it is kept in place of the old one,
    // and the page says so.
    const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    own.control.replace.set('sw.js', Buffer.from(sw.replace(/const VERSION = '[^']*'/, "const VERSION = 'nova'")));
    own.control.offline = false;
    await page.setOfflineMode(false);
    page.on('dialog', (d) => d.accept()); // the unsaved change
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('#notice:not([hidden])', { timeout: 20000 });
    assert.match(await page.$eval('#noticeText', (e) => e.textContent), /nova inačica programa/i);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['kavrok-nova']);
    assert.deepEqual(errors.filter((m) => !/ERR_INTERNET_DISCONNECTED|Failed to fetch/.test(m)), []);
    await page.close();
  });

  await t.test('what the user types shows in the report as text, never as markup', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const texts = {
      Projekt: '<script>window.pwned = 1</script> & \'a\'',
      Pozicija: '"><img src=x onerror="window.pwned = 2"> &amp; h_{<b>}',
    };
    for (const [id, text] of Object.entries(texts)) {
      await page.click(`#${id}`, { clickCount: 3 });
      await page.keyboard.type(text);
    }
    await page.click('#cmdPrint');
    const shown = await page.$eval('#report', (r) => ({
      paragraphs: [...r.querySelectorAll('p')].map((p) => p.textContent),
      subscript: [...r.querySelectorAll('p sub')].map((s) => s.textContent),
      elements: r.querySelectorAll('script, img, [onerror]').length,
      pwned: window.pwned,
    }));
    assert.ok(shown.paragraphs.includes(`Projekt: ${texts.Projekt}`), shown.paragraphs.slice(0, 5).join('\n'));
    assert.ok(shown.paragraphs.includes('Pozicija: "><img src=x onerror="window.pwned = 2"> &amp; h<b>'));
    assert.ok(shown.subscript.includes('<b>'));
    assert.equal(shown.elements, 0);
    assert.equal(shown.pwned, undefined);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
