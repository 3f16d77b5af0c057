import { serveSite, launch, openPage } from '../tests/interop/web_site.mjs';
const server = await serveSite(); const browser = await launch();
const tab = Number(process.env.TAB || 2);
const { page } = await openPage(browser, server.url);
await page.click(`#tab${tab}`);
const r = await page.evaluate(async () => {
  const el = document.getElementById('Cnom'); const t = [];
  for (let i = 0; i < 200; ++i) {
    const t0 = performance.now();
    el.value = String(30 + (i % 5)); el.dispatchEvent(new Event('input', { bubbles: true }));
    document.body.offsetHeight; // the layout a frame would do
    t.push(performance.now() - t0);
    if (i % 20 === 0) await new Promise((r) => setTimeout(r, 0));
  }
  t.sort((a, b) => a - b);
  return [t[20].toFixed(2), t[100].toFixed(2)];
});
console.log(process.env.KAVROK_SITE.includes('wt-old') ? 'old' : 'new', tab, 'p10/median', r.join(' / '));
await browser.close(); await server.close();
