// The web edition's page in Debian's Chromium, with the real engine: it shows
// the example, recalculates while typing, edits dimensions in place and in
// the table "Geometrija i sile", refuses every report, export and print while
// a text is not taken (the browser's own print then prints only the reason),
// derives the loads from characteristic actions, lists the variants and
// applies one as a step of undo, plots a study, shows the help page, keeps a
// design per tab and offers a closed tab's, saves back into the opened file,
// shows the warnings of a hostile project file, downloads the same bytes as
// kavrok-cli writes (a sheet's SVG too), keeps the recent projects, lays out
// the engine's HTML report (hostile texts shown as text), prints it to a PDF
// holding the title, every check and the footer line with the page's number
// on every page, keeps the focus in the report view until Escape closes it,
// prints a sheet at 1:20 true to scale, and starts and designs without
// network once it has been visited, a new version of the site replacing the
// kept one. A screenshot of every tab is left in the build folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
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
    // "Kopiraj" puts the summary's text on the clipboard.
    await page.browserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.click('#summaryCopy');
    await page.waitForFunction(() => document.getElementById('noticeText').textContent.startsWith('Sažetak je kopiran'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), summary);
    await page.click('#Cnom');
    await page.keyboard.press('End');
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
    // The page starts on the tab it was left on, as the window does.
    assert.equal(await page.$eval('#tab3', (e) => e.getAttribute('aria-selected')), 'true');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    assert.equal(await page.$eval('#Cnom', (e) => e.value), '45');
    // Undo goes back to the example, redo forward again; the buttons name the step.
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('40');
    await page.hover('#cmdUndo');
    assert.equal(await page.$eval('#cmdUndo', (e) => e.title), 'Promjena: c,nom (Ctrl+Z)');
    await page.click('#cmdUndo');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
    await page.hover('#cmdRedo');
    assert.equal(await page.$eval('#cmdRedo', (e) => e.title), 'Promjena: c,nom (Ctrl+Y)');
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

  await t.test('the table "Geometrija i sile" commits like the dimension editor; a text that does not read is designed nowhere', async () => {
    const dialogs = [];
    const { page, errors } = await openPage(browser, server.url, undefined, { dialogs });
    const value = (key) => page.evaluate((k) => window.kavrok.input[k], key);
    const field = (id) => page.$eval(`#${id}`, (e) => ({ value: e.value, bad: e.classList.contains('bad'), title: e.title }));
    const status = () => page.$eval('#status', (e) => ({ text: e.textContent, className: e.className }));
    // The window's table: the dimensions and forces in its order, the angle
    // for an inclined dap only, each with its help text.
    assert.deepEqual(await page.$$eval('#keyGrid input', (all) => all.map((e) => e.id)),
      ['h', 'hk', 'b', 'Kl', 'a1', 'Lp', 'bp', 'Ldet', 'Alfa', 'F1', 'F2', 'H']);
    assert.equal(await page.$eval('#Alfa', (e) => e.disabled), true);
    assert.match((await field('F1')).title, /^Proračunska reakcija ležaja FEd,1/);
    // Enter commits, rounded as the field shows it; leaving the field commits too.
    await page.click('#F1', { clickCount: 3 });
    await page.keyboard.type('400,04');
    assert.equal(await value('F1'), 350);
    await page.keyboard.press('Enter');
    assert.equal(await value('F1'), 400);
    assert.equal((await field('F1')).value, '400,0');
    assert.match(await page.$eval('#sheet0', (e) => e.innerHTML), /FEd,1 = 400,0 kN/);
    await page.click('#b', { clickCount: 3 });
    await page.keyboard.type('420');
    await page.keyboard.press('Tab');
    assert.equal(await value('b'), 420);
    // The editor of a dimension rounds as the window's does: 900,4 is 900.
    const p = await dimensionPoint(page, 1);
    await page.mouse.click(p.x, p.y);
    await page.keyboard.type('900,4');
    await page.keyboard.press('Enter');
    assert.equal(await value('h'), 900);
    assert.equal((await field('h')).value, '900');
    // An open report, so that there is one that must not be printed later.
    await page.click('#cmdPrint');
    await page.click('#reportClose');

    // "1;5" is no number: the field stays as typed and red, the status line
    // names it in red, and the design keeps what it had.
    await page.click('#GamaC', { clickCount: 3 });
    await page.keyboard.type('1;5');
    assert.equal(await value('GamaC'), 1); // "1", the last text that read whole
    assert.equal((await field('GamaC')).bad, true);
    const refusal = "gama C: '1;5' nije broj - prikazani proračun nije za ovaj unos.";
    assert.deepEqual(await status(), { text: `  ${refusal}`, className: 'rejected' });
    // Every report, export, print and save is refused with that message, and nothing is written.
    const dir = fs.mkdtempSync(path.join(scratch, 'refused-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id });
    for (const id of ['cmdReport', 'cmdDxf', 'cmdIfc', 'cmdPrint', 'cmdSave', 'sheetSvg', 'sheetPrint']) await page.click(`#${id}`);
    await page.click('#tab3');
    await page.keyboard.down('Control');
    await page.keyboard.press('p');
    await page.keyboard.up('Control');
    // As the window says it: what is refused, then the reason.
    const reason = "gama C: '1;5' nije broj";
    assert.deepEqual(dialogs, ['Ispis i izvoz', 'Ispis i izvoz', 'Ispis i izvoz', 'Ispis i izvoz', 'Spremanje',
      'Spremanje crteža', 'Ispis', 'Ispis i izvoz'].map((a) => `${a} nije moguće dok unos nije ispravljen:\n${reason}`));
    assert.equal(await page.$eval('#reportView', (e) => e.hidden), true);
    assert.equal(await page.$eval('#sheetPrintDialog', (d) => d.open), false);
    // The browser's own print command prints only the reason, never the earlier report.
    await page.emulateMediaType('print');
    const stale = path.join(scratch, 'stale.pdf');
    await page.pdf({ path: stale, preferCSSPageSize: true });
    const printed = execFileSync('pdftotext', ['-layout', stale, '-'], { encoding: 'utf8' });
    assert.match(printed, /nije broj - prikazani proračun nije za ovaj unos/);
    assert.doesNotMatch(printed, /PRORAČUN KAVROČENOG OSLONCA/);
    await page.emulateMediaType('screen');
    assert.deepEqual(fs.readdirSync(dir), []);
    // The same text in the table: red, named in the status line; a change
    // elsewhere leaves it as typed; Escape takes it back.
    await page.click('#GamaC', { clickCount: 3 });
    await page.keyboard.type('1,35');
    assert.equal(await value('GamaC'), 1.35);
    // Every check passes; HEd = 70 kN is below 0,2·400 kN: amber, with the warning.
    assert.equal((await status()).className, 'warning');
    assert.match((await status()).text, /Upozorenje: HEd = 17,5 % FEd,1, manje od 0,2·FEd,1\.$/);
    await page.click('#tab0');
    await page.click('#hk', { clickCount: 3 });
    await page.keyboard.type('1;5');
    await page.keyboard.press('Enter');
    assert.deepEqual(await field('hk'), { value: '1;5', bad: true, title: (await field('hk')).title });
    assert.equal(await value('hk'), 450);
    assert.deepEqual(await status(), { text: "  hk: '1;5' nije broj - prikazani proračun nije za ovaj unos.", className: 'rejected' });
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('35');
    assert.equal((await field('hk')).value, '1;5');
    assert.equal((await status()).className, 'rejected');
    await page.focus('#hk');
    await page.keyboard.press('Escape');
    assert.deepEqual(await field('hk'), { value: '450', bad: false, title: (await field('hk')).title });
    assert.equal((await status()).className, 'warning');
    await page.screenshot({ path: path.join(shots, 'tablica-geometrija.png') });
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('hostile texts on every input path: designed nowhere, red, named, every output refused', async () => {
    const dialogs = [];
    const { page, errors } = await openPage(browser, server.url, undefined, { dialogs });
    const input = () => page.evaluate(() => JSON.stringify(window.kavrok.input));
    const before = await input();
    const status = () => page.$eval('#status', (e) => ({ text: e.textContent, className: e.className }));
    const bad = (id) => page.$eval(`#${id}`, (e) => e.classList.contains('bad'));
    const put = (id, text) => page.$eval(`#${id}`, (el, text) => {
      el.focus();
      el.value = text;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
    const notCurrent = async (name) => {
      const s = await status();
      assert.equal(s.className, 'rejected');
      assert.ok(s.text.startsWith(`  ${name}: `) && s.text.endsWith('prikazani proračun nije za ovaj unos.'), s.text);
      dialogs.length = 0;
      for (const id of ['cmdReport', 'cmdSave']) await page.click(`#${id}`);
      assert.equal(dialogs.length, 2);
      assert.deepEqual(dialogs.map((d) => d.split('\n')[0]),
        ['Ispis i izvoz nije moguće dok unos nije ispravljen:', 'Spremanje nije moguće dok unos nije ispravljen:']);
      for (const d of dialogs) assert.ok(d.split('\n')[1].startsWith(`${name}: `), d);
    };
    const f1 = await dimensionPoint(page, 9); // FEd,1 on the geometry sheet
    for (const text of ['1.000', '1;5', '350 kN', 'abc', '', '1e400', '3,5,5', '0x10', 'nan', '−5', '1 000']) {
      // The panel: c,nom.
      await put('Cnom', text);
      assert.equal(await input(), before, text);
      assert.equal(await page.$eval('#Cnom', (e) => e.value), text);
      assert.ok(await bad('Cnom'), text);
      // A text not taken is an unsaved change: the screen differs from the design.
      assert.equal(await page.$eval('#fileName', (e) => e.textContent), 'novi projekt *');
      await notCurrent('c,nom');
      await put('Cnom', '30');
      assert.equal((await status()).className, 'allpass');
      assert.equal(await page.$eval('#fileName', (e) => e.textContent), 'novi projekt');
      // The table: FEd,1 with Enter; a change elsewhere leaves it as typed; Escape takes it back.
      await put('F1', text);
      await page.keyboard.press('Enter');
      assert.equal(await input(), before, text);
      assert.equal(await page.$eval('#F1', (e) => e.value), text);
      assert.ok(await bad('F1'), text);
      await notCurrent('FEd,1');
      await put('GamaS', '1,2');
      assert.equal(await page.evaluate(() => window.kavrok.input.GamaS), 1.2);
      assert.equal(await page.$eval('#F1', (e) => e.value), text);
      assert.equal((await status()).className, 'rejected');
      await put('GamaS', '1,15');
      await page.focus('#F1');
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#F1', (e) => e.value), '350,0');
      assert.equal(await bad('F1'), false);
      assert.equal((await status()).className, 'allpass');
      // The editor of the dimension on the drawing: it stays open, red.
      await page.click('#tab0');
      await page.mouse.click(f1.x, f1.y);
      await put('dimEditor', text);
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#dimEditor', (e) => !e.hidden && e.classList.contains('bad')), true, text);
      assert.equal(await page.$eval('#dimEditor', (e) => e.value), text);
      assert.equal(await input(), before, text);
      assert.equal((await status()).className, 'rejected');
      assert.ok((await status()).text.startsWith('  FEd,1: '));
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#dimEditor', (e) => e.hidden), true);
      assert.equal((await status()).className, 'allpass');
      assert.equal(await input(), before, text);
    }
    // A number of the panel, left, shows the value designed.
    await put('Cnom', '30,4');
    await page.focus('#GamaC');
    assert.equal(await page.$eval('#Cnom', (e) => e.value), '30');
    assert.equal(await input(), before);
    // A refused angle goes with the inclined dap: a vertical one does not use it.
    await page.click('input[name=Kosi][value="1"]');
    await put('Alfa', '1;5');
    await page.keyboard.press('Enter');
    assert.equal((await status()).className, 'rejected');
    await page.click('input[name=Kosi][value="0"]');
    assert.equal(await page.$eval('#Alfa', (e) => e.disabled), true);
    assert.equal((await status()).className, 'allpass');
    // A text box: a control character is refused the same way; a blank at
    // its end is gone once the box is left.
    await put('Pozicija', 'POS\u0001 1');
    assert.ok(await bad('Pozicija'));
    await notCurrent('Pozicija');
    assert.match((await status()).text, /kontrolni znak U\+0001/);
    await put('Pozicija', 'POS 2 ');
    assert.equal(await bad('Pozicija'), false);
    assert.equal(await page.evaluate(() => window.kavrok.input.Pozicija), 'POS 2');
    await page.focus('#Projekt');
    assert.equal(await page.$eval('#Pozicija', (e) => e.value), 'POS 2');
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('characteristic actions: FEd,1, FEd,2 and HEd derived by the engine and shown read-only', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const shown = (id) => page.$eval(`#${id}`, (e) => ({ value: e.value, readOnly: e.readOnly, disabled: e.disabled }));
    const inUse = (ids) => page.evaluate((ids) => ids.filter((id) => !document.getElementById(id).disabled), ids);
    const group = ['Lezaj', 'fbed', 'Djelovanja', 'Gk1', 'KategorijaQ', 'Kombinacija', 'wmax'];
    const line = () => page.$eval('#designLoads', (e) => e.textContent);
    // Without actions their fields are out of use, and the line under the group says why.
    assert.equal((await shown('Gk1')).disabled, true);
    assert.deepEqual(await inUse(group), ['Lezaj', 'fbed', 'Djelovanja']);
    assert.equal(await line(), 'Sile su proračunske vrijednosti; provjere uporabivosti traže karakteristična djelovanja.');
    assert.equal(await page.$eval('#Djelovanja', (e) => e.options[1].text), 'karakteristična djelovanja');
    await page.select('#Djelovanja', '1');
    for (const [id, text] of [['Gk1', '150'], ['Qk1', '100']]) {
      await page.click(`#${id}`, { clickCount: 3 });
      await page.keyboard.type(text);
    }
    await page.select('#KategorijaQ', await page.$eval('#KategorijaQ', (e) => [...e.options].find((o) => o.text === 'B').value));
    // 1,35 · 150 + 1,5 · 100 = 352,5 kN (6.10); HEd = 0,2 · FEd,1.
    assert.deepEqual(await shown('F1'), { value: '352,5', readOnly: true, disabled: false });
    assert.deepEqual(await shown('H'), { value: '70,5', readOnly: true, disabled: false });
    assert.equal(await line(), 'Proračunske vrijednosti (6.10): FEd,1 = 352,5 kN, FEd,2 = 0,0 kN, HEd = 70,5 kN');
    assert.deepEqual(await inUse(group), group);
    assert.equal((await shown('F2')).readOnly, true);
    assert.equal(await page.evaluate(() => window.kavrok.input.F1), 352.5);
    assert.match(await page.$eval('#sheet0', (e) => e.innerHTML), /FEd,1 = 352,5 kN/);
    // Its dimension is not edited either.
    const p = await dimensionPoint(page, 9);
    await page.mouse.click(p.x, p.y);
    assert.equal(await page.$eval('#dimEditor', (e) => e.hidden), true);
    await page.screenshot({ path: path.join(shots, 'djelovanja.png') });
    // 6.10b governs: 0,85 · 1,35 · 150 + 1,5 · 100 = 322,1 kN; a dry bearing takes no f_bed.
    await page.select('#Kombinacija', '1');
    await page.select('#Lezaj', '1');
    assert.equal(await line(), 'Proračunske vrijednosti (6.10b): FEd,1 = 322,1 kN, FEd,2 = 0,0 kN, HEd = 64,4 kN');
    assert.deepEqual(await inUse(group), group.filter((id) => id !== 'fbed'));
    // Back to design values: the actions' fields out of use, FEd,1 typed again.
    await page.select('#Djelovanja', '0');
    assert.equal((await shown('Gk1')).disabled, true);
    assert.deepEqual(await inUse(group), ['Lezaj', 'Djelovanja']);
    assert.equal(await line(), 'Sile su proračunske vrijednosti; provjere uporabivosti traže karakteristična djelovanja.');
    assert.deepEqual(await shown('F1'), { value: '322,1', readOnly: false, disabled: false });
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('Varijante lists the sixteen variants and the wider search; "Primijeni" is one step of undo', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const all = JSON.parse(runCli(['--variants', '--json']));
    const expected = all.variants;
    await page.click('#tab4');
    const rows = await page.$$eval('#variants tbody tr', (all) => all.map((r) => ({
      cells: [...r.cells].map((c) => c.textContent), chosen: r.classList.contains('chosen'), lightest: r.classList.contains('lightest') })));
    assert.equal(rows.length, 17);
    // The design's own variant is the fourth, the lightest passing one the twelfth (63,4 kg).
    assert.deepEqual(rows.filter((r) => r.chosen).map((r) => r.cells[0]), ['4']);
    assert.deepEqual(rows.filter((r) => r.lightest).map((r) => [r.cells[0], r.cells[9]]), [['12', '63,4']]);
    rows.slice(0, 16).forEach((r, i) => {
      const e = expected[i];
      assert.deepEqual(r.cells.slice(0, 7), [String(i + 1), String(e.MinPetlji), String(e.MaxPhiM),
        e.Prolazi ? 'zadovoljava' : e.OK ? 'ne zadovoljava' : 'neispravna',
        ...e.Skupine.slice(0, 3).map((g) => (g.Kom > 0 ? `${g.Kom} Ø${g.Phi}` : '-'))]);
    });
    // The utilisation as kavrok-cli --variants prints it: a failing check never reads as its limit.
    const printed = runCli(['--variants']).split('\n')
      .map((l) => l.match(/^\*?\s+(\d+)\s+\d+\s+\d+\s+(?:ne zadovoljava|zadovoljava|neispravna)\s+(?:\S+ \S+|-)\s+(?:\S+ \S+|-)\s+(?:\S+ \S+|-)\s+\S+\s+(\S+)/))
      .filter(Boolean).map((m) => m[2]);
    assert.deepEqual(rows.slice(0, 16).map((r) => r.cells[8]), printed);
    // The example's lighter arrangement of the wider search, offered last.
    const wider = all.widerVariant;
    assert.deepEqual(rows[16].cells.slice(0, 7), ['-', '-', '-', 'zadovoljava',
      ...wider.Skupine.slice(0, 3).map((g) => `${g.Kom} Ø${g.Phi}`)]);
    assert.ok(rows[16].cells[10].startsWith('proširena pretraga: '), rows[16].cells[10]);
    assert.match(await page.$eval('#variantNote', (e) => e.textContent), /Proširena pretraga nalazi lakši raspored: 56,2 kg/);
    await page.screenshot({ path: path.join(shots, '4-varijante.png') });
    await page.click('#variants tbody tr:nth-child(12)');
    await page.click('#variantApply');
    const phi = () => page.evaluate(() => ['PhiH', 'PhiV', 'PhiM'].map((k) => window.kavrok.input[k]));
    assert.deepEqual(await phi(), expected[11].Skupine.slice(0, 3).map((g) => g.Phi));
    assert.equal(await page.$eval('#variantNote', (e) => e.textContent), 'Primijenjena je varijanta br. 12.');
    assert.equal(await page.$eval('#PhiH', (e) => e.value), String(expected[11].Skupine[0].Phi));
    await page.click('#cmdUndo');
    assert.deepEqual(await phi(), [0, 0, 0]);
    assert.equal(await page.$eval('#cmdUndo', (e) => e.disabled), true);
    // The wider search's row fixes its counts too, in the same one step.
    const counts = () => page.evaluate(() => ['nH', 'nV', 'nM'].map((k) => window.kavrok.input[k]));
    await page.click('#variants tbody tr:nth-child(17)');
    await page.click('#variantApply');
    assert.deepEqual(await phi(), wider.Skupine.slice(0, 3).map((g) => g.Phi));
    assert.deepEqual(await counts(), wider.Skupine.slice(0, 3).map((g) => g.Kom));
    assert.equal(await page.$eval('#variantNote', (e) => e.textContent), 'Primijenjen je raspored proširene pretrage.');
    await page.click('#cmdUndo');
    assert.deepEqual(await counts(), [0, 0, 0]);
    assert.equal(await page.$eval('#cmdUndo', (e) => e.disabled), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('Studija plots a study of the input, as kavrok-cli --study designs it', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.click('#tab5');
    await page.waitForSelector('#studyPlot svg');
    // FEd,1 from half to one and a half times its 350 kN, in 50 steps.
    assert.deepEqual(await page.$eval('#studyKey', (e) => e.options[e.selectedIndex].text), 'F1');
    assert.deepEqual([await page.$eval('#studyFrom', (e) => e.value), await page.$eval('#studyTo', (e) => e.value)], ['175', '525']);
    const rows = runCli(['--study', 'F1=175:525:50']).trim().split('\n').slice(1);
    const passing = rows.filter((r) => r.split(';')[1] === '0').length;
    assert.equal(await page.$eval('#studyNote', (e) => e.textContent),
      `51 proračuna, ${passing} zadovoljava sve provjere. Pokažite točku za njezinu armaturu.`);
    // A point on each curve for every valid design.
    const valid = rows.filter((r) => r.split(';')[1] !== '2').length;
    const plot = await page.$eval('#studyPlot svg', (svg) => ({ points: svg.querySelectorAll('circle').length,
      lines: svg.querySelectorAll('polyline').length, text: svg.textContent }));
    assert.equal(plot.points, 2 * valid);
    assert.ok(plot.lines >= 2, `${plot.lines} lines`);
    assert.match(plot.text, /F1/);
    // Pointing at the plot shows a point's design.
    const box = await page.$eval('#studyPlot', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await page.mouse.move(box.x, box.y);
    assert.match(await page.$eval('#studyTip', (e) => (e.hidden ? '' : e.textContent)), /^F1 = \d+,\d\d\n[^]*masa \d+,\d kg/);
    await page.screenshot({ path: path.join(shots, '5-studija.png') });
    // A change of the design: the study follows once the typing pauses.
    const note = () => page.$eval('#studyNote', (e) => e.textContent);
    const kav = path.join(scratch, 'studija-h600.kav');
    fs.writeFileSync(kav, '[Ulaz]\r\nh=600\r\n');
    const rows600 = runCli([kav, '--study', 'F1=175:525:50']).trim().split('\n').slice(1);
    const passing600 = rows600.filter((r) => r.split(';')[1] === '0').length;
    assert.notEqual(passing600, passing);
    await page.$eval('#h', (el) => {
      el.value = '600';
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new Event('blur'));
    });
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 600);
    await page.waitForFunction((p) => document.getElementById('studyNote').textContent.startsWith(`51 proračuna, ${p} `), {}, passing600);
    assert.equal(await note(), `51 proračuna, ${passing600} zadovoljava sve provjere. Pokažite točku za njezinu armaturu.`);
    // A range that does not read is said so.
    await page.click('#studyTo', { clickCount: 3 });
    await page.keyboard.type('abc');
    assert.equal(await page.$eval('#studyNote', (e) => e.textContent), 'Granice raspona moraju biti brojevi.');
    assert.equal(await page.$eval('#studyPlot', (e) => e.childElementCount), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('help and "O programu" show the window\'s texts', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.keyboard.press('F1');
    const help = await page.$eval('#helpDialog', (d) => ({ open: d.open, title: d.querySelector('h1').textContent,
      pictures: d.querySelectorAll('svg').length, images: d.querySelectorAll('img').length }));
    assert.deepEqual(help, { open: true, title: 'Kavročeni oslonac AB grede – pomoć', pictures: 1, images: 0 });
    await page.screenshot({ path: path.join(shots, 'pomoc.png') });
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#helpDialog', (d) => d.open), false);
    await page.click('#cmdAbout');
    assert.match(await page.$eval('#aboutText', (e) => e.textContent), /^Kavročeni oslonac AB gredeInačica \d+\.\d+/);
    await page.keyboard.press('Escape');
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('each tab keeps its own design; one left by a closed tab is taken only when the user says so', async () => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close().catch(() => {}));
    const dialogs = [];
    const open = () => openPage(browser, server.url, undefined, { context, dialogs });
    const cnom = (page) => page.evaluate(() => window.kavrok.input.Cnom);
    const type = async (page, text) => {
      await page.click('#Cnom', { clickCount: 3 });
      await page.keyboard.type(text);
      await page.evaluate(() => new Promise((r) => setTimeout(r, 400))); // kept a moment after the change
    };
    const { page: a } = await open();
    await type(a, '45');
    const { page: b } = await open();
    assert.equal(await cnom(b), 30); // the design of an open tab is not offered
    await type(b, '40');
    for (const [page, value] of [[a, 45], [b, 40]]) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('body.ready');
      assert.equal(await cnom(page), value);
    }
    // Only the questions of leaving a page with unsaved changes (no text).
    const asked = () => dialogs.filter((m) => m);
    assert.deepEqual(asked(), []);
    await a.close();
    const { page: c } = await open();
    assert.equal(asked().length, 1);
    assert.match(asked()[0], /^U pregledniku je ostao nespremljeni projekt „novi projekt“ .*iz druge kartice\. Vratiti ga u ovu karticu\?$/);
    assert.equal(await cnom(c), 45);
    assert.equal(await c.$eval('#fileName', (e) => e.textContent), 'novi projekt *');
    // Taken once: the next tab starts with the example, and B's own stays.
    const { page: d } = await open();
    assert.equal(asked().length, 1);
    assert.equal(await cnom(d), 30);
    await b.reload({ waitUntil: 'load' });
    await b.waitForSelector('body.ready');
    assert.equal(await cnom(b), 40);
  });

  await t.test('saving writes back into the opened file; the title\'s "*" follows what was saved and undone', async () => {
    const { page, errors } = await openPage(browser, server.url);
    // A whole project file, as the page itself writes it.
    const whole = path.join(scratch, 'stup-45.kav');
    fs.writeFileSync(whole, '[Ulaz]\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\nCnom=45\r\n');
    runCli([whole, '--kav', whole]);
    // A real file of the browser's own file system stands for the one the
    // user picks (the picker is a dialog of the browser).
    await page.evaluate(async (bytes) => {
      const dir = await navigator.storage.getDirectory();
      const file = await dir.getFileHandle('stup.kav', { create: true });
      const out = await file.createWritable();
      await out.write(new Uint8Array(bytes));
      await out.close();
      window.showOpenFilePicker = async () => [file];
    }, [...fs.readFileSync(whole)]);
    const title = () => page.$eval('#fileName', (e) => e.textContent);
    await page.click('#cmdOpen');
    await page.waitForFunction(() => window.kavrok.input.Cnom === 45);
    assert.equal(await title(), 'stup.kav');
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('40');
    assert.equal(await title(), 'stup.kav *');
    assert.equal(await page.title(), '*stup.kav - Kavročeni oslonac AB grede - GSN (HRN EN 1992-1-1)');
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('45');
    assert.equal(await title(), 'stup.kav'); // as the file holds it
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('40');
    await page.click('#cmdSave');
    await page.waitForFunction(() => document.getElementById('fileName').textContent === 'stup.kav');
    const saved = await page.evaluate(async () => {
      const dir = await navigator.storage.getDirectory();
      const file = await (await dir.getFileHandle('stup.kav')).getFile();
      return [...new Uint8Array(await file.arrayBuffer())];
    });
    const kav = path.join(scratch, 'stup.kav');
    fs.writeFileSync(kav, '[Ulaz]\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\nCnom=40\r\n');
    runCli([kav, '--kav', path.join(scratch, 'stup-cli.kav')]);
    assert.ok(Buffer.from(saved).equals(fs.readFileSync(path.join(scratch, 'stup-cli.kav'))));
    assert.match(await page.$eval('#noticeText', (e) => e.textContent), /spremljen u datoteku stup\.kav/);
    // New, Open, then Undo: the title goes back with the design.
    await page.click('#cmdNew');
    assert.equal(await title(), 'novi projekt');
    await page.click('#cmdOpen');
    await page.waitForFunction(() => window.kavrok.input.Cnom === 40);
    assert.equal(await title(), 'stup.kav');
    await page.click('#cmdUndo');
    assert.equal(await title(), 'novi projekt');
    assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 30);
    await page.click('#cmdUndo');
    assert.equal(await title(), 'stup.kav');
    // "Spremi kao" (Ctrl+Shift+S) into a file the user picks, which later saves then go to;
    // a picker closed without a file saves nothing, and says so.
    await page.evaluate(async () => {
      const dir = await navigator.storage.getDirectory();
      const copy = await dir.getFileHandle('stup-kopija.kav', { create: true });
      window.showSaveFilePicker = async () => {
        if (window.cancelPicker) throw new DOMException('odustalo', 'AbortError');
        return copy;
      };
    });
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('35');
    await page.evaluate(() => (window.cancelPicker = true));
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyS');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.getElementById('noticeText').textContent === 'Projekt nije spremljen: odustali ste.');
    assert.equal(await title(), 'stup.kav *');
    await page.evaluate(() => (window.cancelPicker = false));
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyS');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.getElementById('fileName').textContent === 'stup-kopija.kav');
    const copied = await page.evaluate(async () => {
      const dir = await navigator.storage.getDirectory();
      const file = await (await dir.getFileHandle('stup-kopija.kav')).getFile();
      return new TextDecoder().decode(await file.arrayBuffer());
    });
    assert.match(copied, /\r\nCnom=35\.0000\r\n/);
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
    // Shown as the failure kavrok-cli reports, not as warnings.
    const said = spawnSync(cli, ['hostile.kav'], { cwd: scratch, encoding: 'utf8' });
    assert.equal(said.status, 3);
    assert.deepEqual(await page.$eval('#warnings', (e) => ({ failed: e.classList.contains('failed'),
      text: e.querySelector('#warningText').textContent, items: e.querySelectorAll('li').length })),
    { failed: true, text: said.stderr.trim().replace(/^kavrok-cli: /, ''), items: 0 });
    assert.match(said.stderr, /nema odjeljka \[Ulaz\]/);
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 800);
    assert.doesNotMatch(await page.$eval('#status', (e) => e.textContent), /učitavanju/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('a file read with warnings: the window\'s one message, each value by its control\'s label; the status line says so until the next change', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const file = path.join(scratch, 'ruka.kav');
    fs.writeFileSync(file, '[Ulaz]\r\nh=812,5\r\nCnom=32.4\r\nPhiM=18\r\nBeton=C100/115\r\nKosi=2\r\n');
    // kavrok-cli names each value by the file's key ("upozorenje: h: ..."), the window by its control's label.
    const said = spawnSync(cli, [file], { encoding: 'utf8' });
    const labels = await page.evaluate(() => Object.fromEntries(window.kavrok.engine.fields().map((f) => [f.key, f.label])));
    const items = said.stderr.trim().split('\n').map((line) => {
      const [, key, rest] = line.match(/^upozorenje: (\w+): (.*)$/);
      return `${labels[key]}: ${rest}`;
    });
    assert.equal(items.length, 29);
    assert.ok(items.includes("h [mm]: '812,5' zaokruženo je na 812, koliko pokazuje polje."), items.join('\n'));
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
    await chooser.accept([file]);
    await page.waitForSelector('#warnings:not([hidden])');
    assert.deepEqual(await page.$eval('#warnings', (e) => ({ failed: e.classList.contains('failed'),
      text: e.querySelector('#warningText').textContent, items: [...e.querySelectorAll('li')].map((li) => li.textContent) })),
    { failed: false, text: 'Projekt "ruka.kav" promijenjen je pri učitavanju. Ove vrijednosti nisu uzete kako su zapisane:', items });
    const status = () => page.$eval('#status', (e) => e.textContent);
    assert.equal(await status(), `${said.stdout.split('\n')[0]}   [Projekt je promijenjen pri učitavanju: 29 upozorenja.]`);
    await page.screenshot({ path: path.join(shots, 'upozorenja.png') });
    await page.click('#Cnom', { clickCount: 3 });
    await page.keyboard.type('35');
    assert.match(await status(), /^ {2}Sve provjere su zadovoljene\. Armatura ukupno [\d,]+ kg\.$/);
    await page.click('#warningsClose');
    assert.equal(await page.$eval('#warnings', (e) => e.hidden), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('a failed calculation: the model and the reinforcement say why they are empty, and no checks are shown', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const setH = async (text) => {
      await page.click('#tab0');
      await page.click('#h', { clickCount: 3 });
      await page.keyboard.type(text);
      await page.keyboard.press('Enter');
    };
    await setH('100');
    const status = await page.$eval('#status', (e) => ({ text: e.textContent, className: e.className }));
    assert.equal(status.className, 'rejected');
    assert.match(status.text, /hk/);
    // The first reason, as the status line gives it.
    const why = `proračun nije uspio - ${status.text.slice(2)}`;
    assert.equal(await page.$('#sheet0 .nosheet'), null);
    for (const [n, what] of [[1, 'Nema štapnog modela'], [2, 'Nema nacrta armature']]) {
      await page.click(`#tab${n}`);
      assert.equal(await page.$eval(`#sheet${n} .nosheet`, (e) => (e.offsetParent ? e.textContent : '')), `${what}: ${why}`);
      if (n === 1) await page.screenshot({ path: path.join(shots, 'neuspjeli-proracun.png') });
    }
    await page.click('#tab3');
    assert.equal(await page.$eval('#checks', (e) => e.offsetParent), null);
    assert.equal(await page.$eval('#summary', (e) => e.textContent.split('\n')[0]), status.text.slice(2));
    // Designed again: the drawings and the checks are back.
    await setH('800');
    await page.click('#tab3');
    assert.ok(await page.$eval('#checks', (e) => e.offsetParent !== null && e.tBodies[0].rows.length > 10));
    await page.click('#tab1');
    assert.equal(await page.$('#sheet1 .nosheet'), null);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the clickable dimensions are shaded as in the window, the one under the mouse in its own colour; a saved sheet is kavrok-cli\'s', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const fills = () => page.$$eval('#sheet0 rect.spot', (all) => all.map((r) => `${r.getAttribute('data-key')} ${r.getAttribute('fill')}`));
    const keys = await page.evaluate(() => window.kavrok.design.hotspots().map((h) => h.key));
    assert.ok(keys.length >= 12, `${keys.length} dimensions`);
    assert.deepEqual(await fills(), keys.map((k) => `${k} #d8ecf5`));
    // Each shade lies over its dimension: where a click edits it.
    for (const [i, key] of keys.entries()) {
      const p = await dimensionPoint(page, key);
      const inside = await page.evaluate((i, p) => {
        const r = document.querySelectorAll('#sheet0 rect.spot')[i].getBoundingClientRect();
        return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
      }, i, p);
      if (keys.indexOf(key) === i) assert.ok(inside, `dimension ${key}`);
    }
    const h = await dimensionPoint(page, 1);
    await page.mouse.move(h.x, h.y);
    assert.deepEqual(await fills(), keys.map((k) => `${k} ${k === 1 ? '#ffe080' : '#d8ecf5'}`));
    assert.equal(await page.$eval('#sheet0', (e) => getComputedStyle(e).cursor), 'pointer');
    await page.screenshot({ path: path.join(shots, 'geometrija-kote.png') });
    await page.mouse.move(5, 5);
    assert.deepEqual(await fills(), keys.map((k) => `${k} #d8ecf5`));
    // Saved or copied, the sheet is the picture kavrok-cli --svg writes, unshaded.
    const dir = fs.mkdtempSync(path.join(scratch, 'svg-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id });
    const out = fs.mkdtempSync(path.join(scratch, 'cli-svg-'));
    runCli(['--svg', out]);
    assert.ok((await downloaded(page, dir, '#sheetSvg', 'POS 1 - kavrok grede - geometrija.svg')).equals(fs.readFileSync(path.join(out, 'geometrija.svg'))));
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the wheel zooms as in the window: 1,25 a notch, a touchpad\'s step a little, 0,5 to 64 times the fitted view; a double click fits; an open editor moves with the drawing', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const viewBox = () => page.$eval('#sheet0 svg', (e) => e.getAttribute('viewBox'));
    const fitted = await viewBox();
    const zoom = async () => Number(fitted.split(' ')[2]) / Number((await viewBox()).split(' ')[2]);
    const near = async (expected, what) => {
      const z = await zoom();
      assert.ok(Math.abs(z / expected - 1) < 1e-9, `${what}: ${z}, not ${expected}`);
    };
    // A point of the sheet with no dimension under it, away from `avoid`.
    const free = (avoid) => page.evaluate((avoid) => {
      const k = window.kavrok;
      const e = k.design.extents(0);
      const s = 165 / (e.maxX - e.minX);
      const svg = document.querySelector('#sheet0 svg');
      const m = svg.getScreenCTM().inverse();
      const box = document.getElementById('sheet0').getBoundingClientRect();
      for (let y = box.top + 20; y < box.bottom - 20; y += 17) {
        for (let x = box.left + 20; x < box.right - 20; x += 23) {
          if (avoid && Math.abs(x - avoid.x) < 150 && Math.abs(y - avoid.y) < 60) continue;
          const p = new DOMPoint(x, y).matrixTransform(m);
          const dx = p.x / s + e.minX, dy = e.maxY - p.y / s;
          if (!k.design.hotspots().some((h) => h.minX - 5 <= dx && dx <= h.maxX + 5 && h.minY - 5 <= dy && dy <= h.maxY + 5))
            return { x, y };
        }
      }
      return null;
    }, avoid);
    const at = await free(null);
    await page.mouse.move(at.x, at.y);
    await page.mouse.wheel({ deltaY: -100 });
    await near(1.25, 'one notch');
    await page.mouse.wheel({ deltaY: -10 });
    await near(1.25 ** 1.1, 'a tenth of a notch');
    await page.mouse.wheel({ deltaY: 100 });
    await near(1.25 ** 0.1, 'a notch back');
    for (let i = 0; i < 25; ++i) await page.mouse.wheel({ deltaY: -100 });
    await near(64, 'the largest');
    await page.mouse.click(at.x, at.y, { count: 2 });
    assert.equal(await viewBox(), fitted);
    for (let i = 0; i < 5; ++i) await page.mouse.wheel({ deltaY: 100 });
    await near(0.5, 'the smallest');
    await page.mouse.click(at.x, at.y, { count: 2 });
    assert.equal(await viewBox(), fitted);
    // The editor of a dimension stays open while the wheel zooms, over its dimension, its text kept.
    const h = await dimensionPoint(page, 1);
    await page.mouse.click(h.x, h.y);
    await page.keyboard.type('9');
    const editorAt = () => page.$eval('#dimEditor', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, open: !e.hidden, value: e.value };
    });
    const before = await editorAt();
    const away = await free(before);
    await page.mouse.move(away.x, away.y);
    await page.mouse.wheel({ deltaY: -100 });
    await near(1.25, 'with the editor open');
    const after = await editorAt();
    assert.deepEqual([after.open, after.value], [true, '9']);
    assert.ok(Math.hypot(after.x - before.x, after.y - before.y) > 5, 'the editor moved with the drawing');
    const corner = await page.evaluate(() => {
      const k = window.kavrok;
      const hs = k.design.hotspots().find((x) => x.key === 1);
      const e = k.design.extents(0);
      const s = 165 / (e.maxX - e.minX);
      const p = new DOMPoint((hs.minX - e.minX) * s, (e.maxY - hs.maxY) * s).matrixTransform(document.querySelector('#sheet0 svg').getScreenCTM());
      return { x: p.x, y: p.y };
    });
    assert.ok(Math.abs(after.x - corner.x) <= 1.5 && Math.abs(after.y - corner.y) <= 1.5, `${JSON.stringify(after)} at ${JSON.stringify(corner)}`);
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 800);
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => window.kavrok.input.h), 800);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('a failing design asks before it leaves the page; every outcome is said', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const dir = fs.mkdtempSync(path.join(scratch, 'fail-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: dir, browserContextId: page.browserContext().id });
    const notice = () => page.$eval('#noticeText', (e) => e.textContent);
    // FEd,1 = 700 kN: the bearing, the bend of the U-loops and the anchorage of the main bars fail.
    await page.click('#F1', { clickCount: 3 });
    await page.keyboard.type('700');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#status', (e) => e.className), 'somefail');
    // The checks table reads like the checks: "l1+lkuka ≥ lbd" has l1+lkuka (Rd) on the left.
    await page.click('#tab3');
    const anchorage = await page.$$eval('#checks tbody tr', (rows) =>
      rows.map((r) => [...r.cells].map((c) => ({ text: c.textContent, title: c.title })))
        .find((cells) => cells[0].text.startsWith('Sidrenje glavne armature')));
    assert.equal(anchorage[3].text, '≥');
    assert.equal(anchorage[2].title, 'Otpornost Rd');
    assert.equal(anchorage[4].title, 'Računska vrijednost Ed');
    const rows = JSON.parse(runCli([(() => {
      const f = path.join(scratch, 'f700.kav');
      fs.writeFileSync(f, '[Ulaz]\r\nF1=700\r\n');
      return f;
    })(), '--json'])).result.Provjere;
    const lbd = rows.find((c) => c.Opis.startsWith('Sidrenje glavne armature'));
    assert.equal(anchorage[2].text, `${lbd.Rd.toFixed(2).replace('.', ',')} mm`);
    assert.equal(anchorage[4].text, `${lbd.Ed.toFixed(2).replace('.', ',')} mm`);
    // DXF: asked, with the failing checks named and "Odustani" taking Enter.
    await page.click('#cmdDxf');
    await page.waitForSelector('#askDialog[open]');
    const question = await page.$eval('#askText', (e) => e.textContent);
    assert.match(question, /^Proračun ne zadovoljava sve provjere\. Nisu zadovoljene:\r\n- Tlak na le/);
    assert.match(question, /Ipak izvesti crtež u DXF\?$/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'askNo');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#askDialog:not([open])');
    assert.equal(await notice(), 'Izvoz DXF nije zapisan: odustali ste.');
    assert.deepEqual(fs.readdirSync(dir), []);
    // "Izvezi": downloaded, and said so.
    await page.click('#cmdDxf');
    await page.waitForSelector('#askDialog[open]');
    assert.equal(await page.$eval('#askYes', (e) => e.textContent), 'Izvezi');
    // Named after the position, as the window proposes (no project file yet).
    const dxf = await downloaded(page, dir, '#askYes', 'POS 1 - kavrok grede.dxf');
    assert.match(dxf.toString('latin1'), /SECTION/);
    assert.equal(await notice(), 'Izvoz DXF je predan pregledniku za preuzimanje: POS 1 - kavrok grede.dxf');
    // Escape answers the report's question as "Odustani"; the report view too.
    await page.click('#cmdReport');
    await page.waitForSelector('#askDialog[open]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#askDialog:not([open])');
    assert.equal(await notice(), 'Izvještaj nije napisan: odustali ste.');
    await page.click('#cmdPrint');
    await page.waitForSelector('#askDialog[open]');
    await page.click('#askNo');
    assert.equal(await page.$eval('#reportView', (e) => e.hidden), true);
    assert.equal(await notice(), 'Izvještaj nije ispisan: odustali ste.');
    assert.deepEqual(fs.readdirSync(dir), ['POS 1 - kavrok grede.dxf']);
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('texts: a pasted line break is a blank, a control character is refused, a large file is refused at once', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const alerts = [];
    page.on('dialog', (d) => {
      alerts.push(d.message());
      d.accept();
    });
    const paste = (id, text) => page.$eval(`#${id}`, (el, text) => {
      el.focus();
      el.select();
      const data = new DataTransfer();
      data.setData('text/plain', text);
      el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
    await paste('Pozicija', 'POS 2\r\nkavrok\nlijevo');
    assert.equal(await page.$eval('#Pozicija', (e) => e.value), 'POS 2 kavrok lijevo');
    assert.equal(await page.evaluate(() => window.kavrok.input.Pozicija), 'POS 2 kavrok lijevo');
    // A control character: red, named in the status line, the previous text designed, nothing goes out.
    await page.$eval('#Pozicija', (el) => {
      el.value = 'POS\u0001 3';
      el.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await page.$eval('#Pozicija', (e) => e.classList.contains('bad')), true);
    assert.equal(await page.evaluate(() => window.kavrok.input.Pozicija), 'POS 2 kavrok lijevo');
    const status = await page.$eval('#status', (e) => ({ text: e.textContent, cls: e.className }));
    assert.equal(status.cls, 'rejected');
    assert.match(status.text, /kontrolni znak/);
    await page.click('#cmdSave');
    await page.click('#cmdIfc');
    assert.equal(alerts.length, 2);
    for (const a of alerts) assert.match(a, /kontrolni znak/);
    // Above 1 MiB: refused with the limit named, before the file is read whole.
    const big = path.join(scratch, 'velik.kav');
    fs.writeFileSync(big, Buffer.alloc((1 << 20) + 1, 0x20));
    await page.click('#cmdOpen');
    await page.waitForSelector('#askDialog[open]'); // the changes are not saved
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#askOther')]);
    await chooser.accept([big]);
    await page.waitForSelector('#warnings:not([hidden])');
    assert.match(await page.$eval('#warningText', (e) => e.textContent), /^Datoteka "velik\.kav" nije učitana: veća je od 1 MiB/);
    assert.deepEqual(await page.$eval('#warnings', (e) => [e.classList.contains('failed'), e.querySelectorAll('li').length]), [true, 0]);
    assert.equal(await page.evaluate(() => window.kavrok.input.Pozicija), 'POS 2 kavrok lijevo');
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
    // Saved first, the project is "projekt.kav": the exports take its name.
    const pos = 'projekt';
    runCli([kav, '--kav', path.join(out, 'projekt.kav'), '--dxf', path.join(out, `${pos}.dxf`),
      '--ifc', path.join(out, `${pos}.ifc`), '--report', path.join(out, `${pos}.rtf`)]);
    const cliFile = (n) => fs.readFileSync(path.join(out, n));
    assert.ok((await downloaded(page, dir, '#cmdSave', 'projekt.kav')).equals(cliFile('projekt.kav')));
    assert.ok((await downloaded(page, dir, '#cmdDxf', `${pos}.dxf`)).equals(cliFile(`${pos}.dxf`)));
    const rtf = await downloaded(page, dir, '#cmdReport', `${pos}.rtf`);
    assert.equal(maskDate(rtf.toString('latin1')), maskDate(cliFile(`${pos}.rtf`).toString('latin1')));
    const ifc = await downloaded(page, dir, '#cmdIfc', `${pos}.ifc`);
    assert.equal(maskIfc(ifc.toString('latin1')), maskIfc(cliFile(`${pos}.ifc`).toString('latin1')));
    // The shown sheet saved as SVG: the picture kavrok-cli --svg writes.
    runCli([kav, '--svg', out]);
    await page.click('#tab2');
    assert.ok((await downloaded(page, dir, '#sheetSvg', `${pos} - armatura.svg`)).equals(cliFile('armatura.svg')));
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('the HTML report printed to PDF holds the title and every check', async () => {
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
    assert.equal(laid.checkRows, JSON.parse(runCli(['--json'])).result.Provjere.length);
    await page.screenshot({ path: path.join(shots, 'izvjestaj-prikaz.png') });
    await page.emulateMediaType('print');
    const pdf = path.join(scratch, 'izvjestaj.pdf');
    await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const squeeze = (s) => s.replace(/\s+/g, '');
    assert.match(text, /PRORAČUN KAVROČENOG OSLONCA AB GREDE/);
    const checks = JSON.parse(runCli(['--json'])).result.Provjere;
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
    for (let i = 0; i < 120; ++i) {
      await page.keyboard.press('Tab');
      const at = await page.evaluate(() => {
        const e = document.activeElement;
        const r = e.getBoundingClientRect();
        // Where it lies in its part, wherever that part is scrolled to.
        const scroller = e.closest('#inputs, .keyfields');
        const top = r.top + (scroller ? scroller.scrollTop : 0);
        return { id: e.id || e.getAttribute('name') || e.tagName, top, left: r.left, height: r.height,
          region: e.closest('#bar, #inputs, #tabrow, .keyfields, .page')?.id || '' };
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
    // The model at 1:10 (234 mm wide) needs more than A4; on A3 it prints, on an A3 page.
    await page.click('#tab1');
    await page.click('#sheetPrint');
    await page.select('#sheetScale', '10');
    await page.select('#sheetPaper', 'A4');
    await page.click('#sheetPrintGo');
    assert.match(await page.$eval('#sheetPrintError', (e) => (e.hidden ? '' : e.textContent)),
      /^List u mjerilu 1:10 ne stane na stranicu A4 .*veći papir/);
    await page.select('#sheetPaper', 'A3');
    assert.equal(await page.$eval('#sheetPrintWhat', (e) => e.textContent), 'Model kavroka i sile u štapovima [kN], A3 uspravno');
    await page.click('#sheetPrintGo');
    assert.equal(await page.$eval('#sheetPrintDialog', (d) => d.open), false);
    await page.emulateMediaType('print');
    const a3 = path.join(scratch, 'model-1-10.pdf');
    await page.pdf({ path: a3, preferCSSPageSize: true, printBackground: true });
    const a3info = execFileSync('pdfinfo', [a3], { encoding: 'utf8' });
    assert.match(a3info, /Pages:\s+1\n/);
    assert.match(a3info, /Page size:\s+841\.\d+ x 119\d\.\d+ pts \(A3\)/);
    assert.match(execFileSync('pdftotext', ['-layout', a3, '-'], { encoding: 'utf8' }), /Mjerilo 1:10/);
    await page.emulateMediaType('screen');
    assert.deepEqual(errors, []);
    await page.close();
  });

  await t.test('recent projects: the last eight opened or saved, opened again from the menu', async () => {
    const { page, errors } = await openPage(browser, server.url);
    const question = () => page.$eval('#askText', (e) => e.textContent);
    for (const [name, cnom] of [['a.kav', 45], ['b.kav', 40]]) {
      const file = path.join(scratch, name);
      fs.writeFileSync(file, `[Ulaz]\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\nCnom=${cnom}\r\n`);
      let chooser;
      if (name === 'a.kav') [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmdOpen')]);
      else {
        // a.kav was not read as it is written: the screen differs from it, and
        // opening another asks first; Escape (Odustani) keeps it, Odbaci opens.
        await page.click('#cmdOpen');
        await page.waitForSelector('#askDialog[open]');
        assert.equal(await question(), 'Spremiti promjene u a.kav?');
        assert.deepEqual(await page.$$eval('#askDialog button:not([hidden])', (all) => all.map((b) => b.textContent)),
          ['Spremi', 'Odbaci', 'Odustani']);
        await page.keyboard.press('Escape');
        await page.waitForSelector('#askDialog:not([open])');
        assert.equal(await page.evaluate(() => window.kavrok.input.Cnom), 45);
        await page.click('#cmdOpen');
        await page.waitForSelector('#askDialog[open]');
        [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#askOther')]);
      }
      await chooser.accept([file]);
      await page.waitForFunction((c) => window.kavrok.input.Cnom === c, {}, cnom);
    }
    await page.click('#cmdNew');
    await page.waitForSelector('#askDialog[open]');
    assert.equal(await question(), 'Spremiti promjene u b.kav?');
    await page.click('#askOther');
    await page.waitForFunction(() => document.getElementById('fileName').textContent === 'novi projekt');
    assert.equal(await page.title(), 'Kavročeni oslonac AB grede - GSN (HRN EN 1992-1-1)');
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
    // The file lacks most keys (load warnings): the screen differs from it.
    assert.equal(await page.$eval('#fileName', (e) => e.textContent), 'a.kav *');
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
