import { serveSite, launch, openPage } from '../tests/interop/web_site.mjs';
const server = await serveSite(); const browser = await launch();
const tab = Number(process.env.TAB || 2);
const { page } = await openPage(browser, server.url);
await page.click(`#tab${tab}`);
const r = await page.evaluate(async () => {
  const el = document.getElementById('Cnom'); const t = [];
  for (let i = 0; i < 100; ++i) {
    await new Promise((r) => requestAnimationFrame(r));
    await new Promise((r) => setTimeout(r, (i * 7) % 15));
    const t0 = performance.now();
    el.value = String(30 + (i % 5)); el.dispatchEvent(new Event('input', { bubbles: true }));
    t.push(performance.now() - t0);
  }
  t.sort((a, b) => a - b);
  return [t[50].toFixed(1), t[90].toFixed(1)];
});
console.log(process.env.KAVROK_SITE.includes('wt-old') ? 'old' : 'new', tab, r.join(' / '));
await browser.close(); await server.close();
