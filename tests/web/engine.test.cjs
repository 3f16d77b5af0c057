// The web edition's engine against kavrok-cli: the built-in example, the
// inclined example and hundreds of random designs give the same JSON, field by
// field, and the same project file, DXF, RTF (date masked) and IFC
// (identifiers and time stamp masked), byte for byte.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { cli, loadEngine, kavBytes, kavText } = require('./engine.cjs');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrok-web-'));
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// A design near the range engineers use, written the way people write project
// files: some numbers with a decimal comma, many decimals, classes in small
// letters or not offered, diameters off their lists, Croatian texts.
function randomDesign(rnd) {
  const pick = (a) => a[Math.floor(rnd() * a.length)];
  const num = (lo, hi) => {
    const v = lo + (hi - lo) * rnd();
    const text = v.toFixed(pick([0, 0, 1, 2, 4, 6]));
    return rnd() < 0.2 ? text.replace('.', ',') : text;
  };
  const h = 500 + 700 * rnd();
  const b = 250 + 350 * rnd();
  const kl = 150 + 350 * rnd();
  const f1 = 80 + 400 * rnd();
  return {
    Kosi: pick(['0', '0', '1', '2', 'da']),
    KosaArm: pick(['0', '1']),
    Beton: pick(['C20/25', 'C25/30', 'C30/37', 'c35/45', 'C40/50', 'C45/55', 'C50/60', 'C12/15']),
    Projekt: pick(['Most Čakovec', 'Hala Đakovo', 'Primjer', '']),
    Pozicija: pick(['POS 1 - kavrok grede', 'Greda Ž-3', '']),
    Projektant: pick(['Ivana Šimić', '']),
    Alfa: num(15, 62),
    h: h.toFixed(1),
    hk: (h * (0.35 + 0.35 * rnd())).toFixed(pick([0, 2])),
    b: b.toFixed(pick([0, 1])),
    Kl: kl.toFixed(1),
    a1: num(0.3 * kl, 0.7 * kl),
    Lp: num(60, 250),
    bp: num(0.4 * b, b),
    Ldet: pick(['0', '0', num(1500, 4000)]),
    GamaC: pick(['1.5', '1,5', '1.35', '1.5', '1.5', '1.5', '1.5', '0']),
    GamaS: pick(['1.15', '1.0']),
    AlfaCC: pick(['1.0', '0.85']),
    Cnom: num(20, 50),
    F1: f1.toFixed(pick([0, 1, 3])),
    F2: pick(['0', num(0, 0.5 * f1)]),
    H: num(0, 0.15 * f1),
    Cot: num(1, 2.5),
    PhiH: pick(['0', '12', '16', '20', '25', '18']),
    PhiV: pick(['0', '10', '12', '16']),
    PhiM: pick(['0', '16', '20', '25', '32', '18']),
    PhiK: pick(['0', '8', '10', '12']),
    PhiS: pick(['0', '8', '10']),
    PhiG: pick(['0', '12', '16']),
  };
}

function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Field-by-field equality with the path of the first difference.
function sameJson(a, b, where = '') {
  if (Array.isArray(a) || (a && typeof a === 'object')) {
    assert.equal(typeof b, 'object', `${where}: object expected`);
    const ka = Object.keys(a), kb = Object.keys(b);
    assert.deepEqual(ka, kb, `${where}: fields`);
    for (const k of ka) sameJson(a[k], b[k], `${where}/${k}`);
  } else {
    assert.ok(Object.is(a, b), `${where}: ${a} (engine) != ${b} (kavrok-cli)`);
  }
}

const maskDate = (s) => s.replace(/\d\d\.\d\d\.\d{4}\./g, 'DD.MM.YYYY.');
const maskIfc = (s) =>
  s.replace(/'[0-3][0-9A-Za-z_$]{21}'/g, "'GUID'").replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d/g, 'TIME');
const text = (bytes) => Buffer.from(bytes).toString('latin1');

function compareDesign(engine, name, kavTextOfDesign) {
  const kav = kavBytes(kavTextOfDesign);
  const file = path.join(scratch, `${name}.kav`);
  fs.writeFileSync(file, kav);
  const out = (ext) => path.join(scratch, `${name}.${ext}`);
  // kavrok-cli exits 1 or 2 for designs that fail checks or are rejected.
  const run = (args) => {
    try {
      return execFileSync(cli, [file, ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
    } catch (e) {
      if (e.status === 1 || e.status === 2) return e.stdout;
      throw e;
    }
  };
  const cliJson = run(['--json', '--kav', out('saved.kav')]);
  const engineJson = engine.calculateJson(kav);
  assert.equal(typeof engineJson, 'string', `${name}: ${engineJson.error}`);
  const expected = JSON.parse(cliJson);
  sameJson(JSON.parse(engineJson), expected, name);
  assert.equal(engineJson, cliJson, `${name}: JSON text`);

  // The same design given as an input object (as the page holds it).
  const d = new engine.Design();
  try {
    // The JSON leaves out a field added later that holds the example's value.
    d.setInput({ ...d.input(), ...expected.input });
    d.calculate();
    // An input object is not loaded from a file: no load warnings.
    const withoutWarnings = (t) => JSON.stringify({ ...JSON.parse(t), warnings: [] });
    assert.equal(withoutWarnings(d.json()), withoutWarnings(cliJson), `${name}: JSON of the input object`);
  } finally {
    d.delete();
  }

  assert.deepEqual(engine.projectFile(kav), new Uint8Array(fs.readFileSync(out('saved.kav'))), `${name}: project file`);
  if (!expected.result.OK) {
    assert.match(engine.dxf(kav).error, /Proračun nije uspio/);
    assert.match(engine.reportHtml(kav, { Dan: 1, Mjesec: 1, Godina: 2025 }).error, /Proračun nije uspio/);
    return false;
  }
  run(['--dxf', out('dxf'), '--ifc', out('ifc'), '--report', out('rtf')]);
  assert.ok(Buffer.from(engine.dxf(kav)).equals(fs.readFileSync(out('dxf'))), `${name}: DXF`);
  const now = new Date();
  const date = { Dan: now.getDate(), Mjesec: now.getMonth() + 1, Godina: now.getFullYear() };
  assert.equal(maskDate(text(engine.reportRtf(kav, date))), maskDate(text(fs.readFileSync(out('rtf')))), `${name}: RTF`);
  assert.equal(maskIfc(text(engine.ifc(kav, `${name}.ifc`))), maskIfc(text(fs.readFileSync(out('ifc')))), `${name}: IFC`);
  return true;
}

test('the engine gives kavrok-cli\'s files for both examples and random designs', async (t) => {
  const engine = await loadEngine();
  await t.test('the built-in example and the inclined dap', () => {
    assert.ok(compareDesign(engine, 'example', kavText({ Projekt: 'Primjer', Pozicija: 'POS 1 - kavrok grede' })));
    assert.ok(compareDesign(engine, 'inclined', kavText({ Kosi: 1, Projekt: 'Primjer' })));
  });
  await t.test('the HTML report holds the sheets as the page draws them, and the date', () => {
    const kav = kavBytes(kavText({ Projekt: 'Primjer', Pozicija: 'POS 1 - kavrok grede' }));
    const html = engine.reportHtml(kav, { Dan: 5, Mjesec: 3, Godina: 2025 });
    assert.equal(typeof html, 'string', html.error);
    assert.match(html, /^<!DOCTYPE html>\n<html lang="hr">/);
    assert.match(html, /<p>Datum: 05\.03\.2025\.<\/p>/);
    for (const n of [0, 1, 2]) {
      const svg = engine.sheetSvg(kav, n).replace(/^<\?xml[^\n]*\n/, '');
      assert.ok(html.includes(`<figure>\n${svg}`), `sheet ${n}`);
    }
  });
  await t.test('random designs', () => {
    const rnd = mulberry32(14);
    let valid = 0;
    const count = Number(process.env.KAVROK_WEB_DESIGNS || 300);
    for (let i = 0; i < count; ++i) if (compareDesign(engine, `random${i}`, kavText(randomDesign(rnd)))) ++valid;
    // Most of them must reach the files, else the comparison proves little.
    assert.ok(valid > count / 2, `only ${valid} of ${count} designs were valid`);
  });
  await t.test('the variants and a study are those of kavrok-cli --variants and --study', () => {
    const designs = [['example', kavText({ Projekt: 'Primjer' })], ['inclined', kavText({ Kosi: 1, F1: 520 })]];
    const rnd = mulberry32(23);
    for (let i = 0; i < 6; ++i) designs.push([`random-variants${i}`, kavText(randomDesign(rnd))]);
    for (const [name, source] of designs) {
      const kav = kavBytes(source);
      const file = path.join(scratch, `${name}.kav`);
      fs.writeFileSync(file, kav);
      const run = (args) => {
        try {
          return execFileSync(cli, [file, ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
        } catch (e) {
          if (e.status === 1 || e.status === 2) return e.stdout;
          throw e;
        }
      };
      const d = new engine.Design();
      try {
        assert.ok(d.loadProject(kav, `${name}.kav`).loaded, name);
        const input = d.input();
        const all = JSON.parse(run(['--variants', '--json']));
        const expected = all.variants;
        const got = engine.variants(input);
        assert.equal(got.list.length, 16, name);
        got.list.forEach((v, i) => {
          const e = expected[i];
          const where = `${name}, variant ${i + 1}`;
          assert.deepEqual([v.minLoops, v.maxPhiM, v.ok, v.passes, v.message, v.failing, v.governing, v.chosen],
            [e.MinPetlji, e.MaxPhiM, e.OK, e.Prolazi, e.Poruka, e.Neispunjene, e.MjerodavnaOpis, e.Odabrana], where);
          // JSON has no infinity: the command line writes null for it.
          const utilisation = e.Iskoristenost === null ? Infinity : e.Iskoristenost;
          assert.ok(Object.is(v.mass, e.Masa) && Object.is(v.utilisation, utilisation),
            `${where}: ${v.mass} ${v.utilisation} (engine) != ${e.Masa} ${e.Iskoristenost} (kavrok-cli)`);
          assert.deepEqual(v.groups.map((g) => [g.name, g.phi, g.count]), e.Skupine.map((g) => [g.Naziv, g.Phi, g.Kom]), where);
        });
        assert.equal(got.chosen, expected.findIndex((e) => e.Odabrana), name);
        // The row of the wider search: the same, or none on both sides.
        if (all.widerVariant) {
          const w = all.widerVariant;
          assert.ok(got.wider && got.wider.wider, name);
          assert.deepEqual([got.wider.ok, got.wider.passes, got.wider.chosen, got.wider.governing],
            [w.OK, w.Prolazi, w.Odabrana, w.MjerodavnaOpis], name);
          assert.ok(Object.is(got.wider.mass, w.Masa), name);
          assert.deepEqual(got.wider.groups.map((g) => [g.phi, g.count]), w.Skupine.map((g) => [g.Phi, g.Kom]), name);
          assert.equal(got.offer !== '', !w.Odabrana, name);
        } else {
          assert.equal(got.wider, null, name);
        }
        if (name === 'example') assert.ok(got.wider && got.offer.startsWith('Proširena pretraga nalazi lakši raspored'));
        // The study's table is the command line's, byte for byte.
        const f1 = engine.studyKeys().find((k) => k.name === 'F1').index;
        const study = engine.study(input, f1, 175, 525.5, 50, 180);
        assert.equal(study.points.length, 51, name);
        assert.equal(study.csv, run(['--study', 'F1=175:525,5:50']), `${name}: study`);
        assert.match(study.svg, /<svg[^>]*viewBox/, name);
      } finally {
        d.delete();
      }
    }
    const f1 = engine.studyKeys().find((k) => k.name === 'F1').index;
    assert.match(engine.study(new engine.Design().input(), f1, 1, 2, 0, 180).error || '', /koraka/);
    assert.match(engine.study(new engine.Design().input(), 0, 1, 2, 10, 180).error || '', /Nepoznat ulaz/);
  });
  await t.test('the fields report their kinds, and the help page and "O programu" are the window\'s', () => {
    const kinds = Object.fromEntries(engine.fields().map((f) => [f.key, f.kind]));
    for (const k of ['Lezaj', 'Djelovanja', 'KategorijaQ', 'Kombinacija']) assert.equal(kinds[k], 'choice', k);
    for (const k of ['nH', 'nV', 'nM']) assert.equal(kinds[k], 'count', k);
    for (const k of ['fck', 'fyk', 'AlfaCT']) assert.equal(kinds[k], 'derived', k);
    assert.match(engine.helpPage(), /^<!DOCTYPE html>[^]*<img src="kavrok:model\.png"[^]*<\/html>\n$/);
    assert.equal(engine.helpModelPicture(), 'kavrok:model.png');
    assert.match(engine.about(), /^<h3>Kavročeni oslonac AB grede<\/h3><p>Inačica \d+\.\d+<\/p>/);
  });
  await t.test('the rules each field alone breaks: one call gives the first of every field, as the per-field call does', () => {
    const example = new engine.Design().input();
    assert.deepEqual(engine.firstFieldRules(example), {});
    const u = { ...example, h: 400, hk: 450, GamaC: 0.5 };
    const rules = engine.firstFieldRules(u);
    const numbers = engine.fields().filter((f) => f.kind === 'number').map((f) => f.key);
    for (const k of numbers) assert.equal(rules[k], engine.fieldRules(u, k)[0], k);
    assert.ok(Object.keys(rules).length >= 2, JSON.stringify(rules));
    assert.match(rules.h, /hk < h/);
  });
  await t.test('a file without the section is refused with a Croatian message', () => {
    const r = engine.calculateJson(kavBytes('h=800\r\n'));
    assert.match(r.error, /Ulaz/);
  });
});
