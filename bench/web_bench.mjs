// Benchmarks of the web edition; prints its figures, asserts nothing.
//   node bench/web_bench.mjs
// - Calculate of the examples in the engine (Node) beside the native figure of
//   build/bench/bench_calculate, measured in the same run;
// - page load on localhost to the first drawn design, in Debian's Chromium;
// - a keystroke in an edit box, at any moment of a frame, to the recalculated,
//   redrawn sheet, to the next frame and to that frame painted;
// - the bytes the page transfers.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { root, serveSite, launch, openPage } from '../tests/interop/web_site.mjs';

const require = createRequire(import.meta.url);
const { loadEngine } = require('../tests/web/engine.cjs');

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const p90 = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length * 0.9)];
const fmt = (x, d = 1) => x.toFixed(d);

async function engineCalculate() {
  const engine = await loadEngine();
  const d = new engine.Design();
  const rows = [];
  for (const [name, kosi] of [['Example', false], ['Inclined', true]]) {
    const u = d.input();
    u.Kosi = kosi;
    d.setInput(u);
    for (let i = 0; i < 2000; ++i) d.calculateOnly(); // warm up
    // Processor time, as Google Benchmark's CPU column: the machine is shared.
    const runs = [], wall = [];
    for (let r = 0; r < 15; ++r) {
      const n = 2000;
      const c0 = process.cpuUsage(), t0 = performance.now();
      for (let i = 0; i < n; ++i) d.calculateOnly();
      const c = process.cpuUsage(c0);
      wall.push(((performance.now() - t0) / n) * 1000);
      runs.push((c.user + c.system) / n);
    }
    const t0 = performance.now();
    for (let i = 0; i < 200; ++i) d.calculate();
    rows.push({ name, engine: median(runs), wall: median(wall), withSheets: ((performance.now() - t0) / 200) * 1000 });
  }
  d.delete();
  return rows;
}

function nativeCalculate() {
  const bin = path.join(root, 'build/bench/bench_calculate');
  if (!fs.existsSync(bin)) return {};
  const out = execFileSync(bin, ['--benchmark_filter=BM_(Example|Inclined)$', '--benchmark_format=json',
    '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
  const result = {};
  for (const b of JSON.parse(out).benchmarks)
    if (b.aggregate_name === 'median') result[b.run_name.replace('BM_', '')] = { cpu: b.cpu_time, wall: b.real_time };
  return result;
}

async function page() {
  const server = await serveSite();
  const browser = await launch();
  try {
    const loads = [];
    let transfer = 0, files = [];
    for (let i = 0; i < 6; ++i) {
      server.stats.bytes = 0;
      server.stats.files = [];
      const { page } = await openPage(browser, server.url);
      loads.push(await page.evaluate(() => performance.getEntriesByName('kavrok-drawn')[0].startTime));
      if (i === 0) {
        transfer = server.stats.bytes;
        files = server.stats.files;
      }
      if (i < 5) await page.close();
      else {
        // Keystrokes in "c,nom [mm]" with the geometry and the reinforcement
        // sheet, the variants and the study shown.
        const keys = {};
        for (const tab of [0, 2, 4, 5]) {
          await page.click(`#tab${tab}`);
          keys[tab] = await page.evaluate(async () => {
            const el = document.getElementById('Cnom');
            const frame = () => new Promise((r) => requestAnimationFrame(() => r(performance.now())));
            const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(() => r(performance.now()), 0)));
            const sync = [], next = [], shown = [];
            for (let i = 0; i < 80; ++i) {
              // A keystroke at any moment of a frame, as a person types.
              await frame();
              await new Promise((r) => setTimeout(r, (i * 7) % 15));
              const t0 = performance.now();
              el.value = String(30 + (i % 5));
              el.dispatchEvent(new Event('input', { bubbles: true }));
              sync.push(performance.now() - t0);
              // The next frame begins (its callbacks run), then its picture is made.
              next.push((await frame()) - t0);
              shown.push((await painted()) - t0);
            }
            return { sync, next, shown };
          });
        }
        await page.close();
        loads.keys = keys;
      }
    }
    return { loads, transfer, files };
  } finally {
    await browser.close();
    await server.close();
  }
}

const engine = await engineCalculate();
const native = nativeCalculate();
console.log('Calculate, median µs of processor time (wall time in brackets)');
console.log('                 engine in Node        native            ratio   engine with 3 sheets (wall)');
for (const r of engine) {
  const n = native[r.name];
  const nat = n ? `${fmt(n.cpu, 2)} (${fmt(n.wall, 1)})` : 'n/a (build bench_calculate)';
  const ratio = n ? fmt(r.engine / n.cpu, 2) : 'n/a';
  console.log(`  ${r.name.padEnd(12)} ${`${fmt(r.engine, 2)} (${fmt(r.wall, 1)})`.padEnd(20)} ${nat.padEnd(18)} ${ratio.padStart(5)}   ${fmt(r.withSheets, 0)}`);
}
const p = await page();
console.log(`Page load to the first drawn design: median ${fmt(median(p.loads))} ms, slowest ${fmt(Math.max(...p.loads))} ms (${p.loads.length} loads)`);
for (const [tab, k] of Object.entries(p.loads.keys)) {
  const name = { 0: 'geometry sheet', 2: 'reinforcement sheet', 4: 'variants', 5: 'study' }[tab];
  const ms = (a) => `median ${fmt(median(a))}, 90th percentile ${fmt(p90(a))}, slowest ${fmt(Math.max(...a))} ms`;
  console.log(`Keystroke in "c,nom" with the ${name} shown (${k.sync.length} keystrokes at every moment of a frame):`);
  console.log(`  recalculated and redrawn on the page's thread: ${ms(k.sync)}`);
  console.log(`  to the start of the next frame:                ${ms(k.next)}`);
  console.log(`  to that frame painted:                         ${ms(k.shown)}`);
}
console.log(`Transferred: ${p.transfer} bytes (${p.files.join(', ')})`);
