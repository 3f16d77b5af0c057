import { serveSite, launch, openPage } from '../tests/interop/web_site.mjs';
const server = await serveSite(); const browser = await launch();
const { page } = await openPage(browser, server.url);
for (const tab of [0, 2, 4, 5]) {
await page.click(`#tab${tab}`);
const r = await page.evaluate(async () => {
  const k = window.kavrok, E = k.engine, d = k.design, acc = {};
  const wrap = (obj, name, label) => { const f = obj[name]; obj[name] = function (...a) { const t0 = performance.now(); try { return f.apply(this, a); } finally { acc[label] = (acc[label] || 0) + performance.now() - t0; } }; };
  for (const n of Object.keys(E)) if (typeof E[n] === 'function' && /^[a-z]/.test(n)) wrap(E, n, 'E.' + n);
  for (const n of Object.keys(Object.getPrototypeOf(d))) if (typeof d[n] === 'function' && n !== 'constructor') wrap(d, n, 'd.' + n);
  wrap(JSON, 'parse', 'JSON.parse'); wrap(JSON, 'stringify', 'JSON.stringify');
  const el = document.getElementById('Cnom'); const tot = [];
  for (let i = 0; i < 60; ++i) {
    await new Promise((r) => requestAnimationFrame(r));
    const t0 = performance.now();
    el.value = String(30 + (i % 5)); el.dispatchEvent(new Event('input', { bubbles: true }));
    tot.push(performance.now() - t0);
  }
  tot.sort((a, b) => a - b);
  const out = Object.entries(acc).map(([k, v]) => [k, +(v / 60).toFixed(3)]).sort((a, b) => b[1] - a[1]);
  return { median: +tot[30].toFixed(2), p90: +tot[54].toFixed(2), engine: +out.reduce((a, x) => a + x[1], 0).toFixed(2), out: out.slice(0, 10) };
});
console.log(tab, JSON.stringify(r));
}
await browser.close(); await server.close();
