// @ts-check
// The page without network: the service worker (sw.js) keeps the page and
// the engine in the browser from the first visit on, so that the page starts
// and designs offline. A new version of the site is fetched on the next start
// with network; the worker then replaces what it kept and the page says so.
// Also the page's notice line in the command bar, for short messages.
'use strict';

const KavrokOffline = (() => {
  const $ = (id) => document.getElementById(id);

  /**
   * A message in the notice line; with `reload`, a button that loads the
   * page again.
   * @param {string} text
   * @param {boolean} [reload]
   */
  let fade = 0;
  function notify(text, reload = false) {
    clearTimeout(fade);
    $('noticeText').textContent = text;
    $('noticeReload').hidden = !reload;
    $('notice').hidden = false;
    // A passing message goes by itself; the one that asks for a reload stays.
    if (!reload) fade = setTimeout(() => ($('notice').hidden = true), 8000);
  }
  $('noticeClose').addEventListener('click', () => ($('notice').hidden = true));
  $('noticeReload').addEventListener('click', () => location.reload());

  // Called once the first design is drawn, so that keeping the files does
  // not compete with the start.
  function start() {
    const workers = navigator.serviceWorker;
    if (!workers) return;
    workers.addEventListener('message', (ev) => {
      const m = ev.data || {};
      if (m.kind === 'updated')
        notify('Preuzeta je nova inačica programa i spremljena za rad bez mreže; ' +
          'vrijedi nakon ponovnog učitavanja stranice.', true);
    });
    // Registered anew at every start, and asked at once whether the site has
    // a new version (without network the question fails quietly).
    workers.register('sw.js').then((r) => r.update()).catch(() => {
      /* no worker (a private window, a file:// page) or no network: the page works as before */
    });
  }

  return { notify, start };
})();
