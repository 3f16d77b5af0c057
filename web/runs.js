// @ts-check
// The tabs "Varijante" and "Studija", as the window has them: the sixteen
// variants the search weighed, one of which "Primijeni" makes the design, and
// one number of the input moved over a range with the steel mass and the
// largest utilisation plotted against it. Both are worked out by the engine
// (kavrok-cli --variants and --study give the same) when their tab is shown.
'use strict';

const KavrokRuns = (() => {
  /** @type {(id: string) => any} */
  const $ = (id) => document.getElementById(id);

  /** @param {{ count: number, phi: number }} g */
  const bars = (g) => (g.count > 0 ? `${g.count} Ø${g.phi}` : '-');

  /**
   * The tab "Varijante": the sixteen and, when the engine gives it, the row
   * of the wider search (offered when lighter, or the design itself).
   * @param {any} E the engine
   * @param {() => any} input the design input
   * @param {(phiH: number, phiV: number, phiM: number, nH: number, nV: number, nM: number) =>
   *   { ok: boolean, groups: any[] }} apply
   *   fixes the diameters and the counts (0: automatic) in the input as one step of undo; gives the
   *   design's result then
   * @param {(text: string) => Node[]} markup a text with its subscripts and superscripts
   */
  function variants(E, input, apply, markup) {
    const table = /** @type {HTMLTableElement} */ ($('variants'));
    const body = table.tBodies[0];
    const applyButton = $('variantApply');
    const note = $('variantNote');
    let list = []; // the sixteen, then the wider search's row when there is one
    let lightest = -1;
    let offer = '';
    let selected = -1;
    let sortBy = 0;
    let descending = false;

    const state = (v) => (v.passes ? 'zadovoljava' : v.ok ? 'ne zadovoljava' : 'neispravna');
    // What each column sorts by, as the window sorts it: numbers as numbers,
    // a variant that is not valid after every valid one.
    const key = [
      (v, i) => i,
      (v) => (v.wider ? Infinity : v.minLoops),
      (v) => (v.wider ? Infinity : v.maxPhiM),
      (v) => (v.passes ? 0 : v.ok ? 1 : 2),
      (v) => v.groups[0].phi * 1000 + v.groups[0].count,
      (v) => v.groups[1].phi * 1000 + v.groups[1].count,
      (v) => v.groups[2].phi * 1000 + v.groups[2].count,
      (v) => (v.ok ? v.failing : Infinity),
      (v) => (v.ok ? v.utilisation : Infinity),
      (v) => (v.ok ? v.mass : Infinity),
      (v, i) => i,
    ];

    // The column heads sort the table, a second click the other way round.
    [...table.tHead.rows[0].cells].forEach((th, c) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = th.textContent;
      b.title = 'Poredaj po ovom stupcu';
      th.replaceChildren(b);
      b.addEventListener('click', () => {
        descending = sortBy === c ? !descending : false;
        sortBy = c;
        fill();
      });
    });

    function defaultNote() {
      note.textContent = (lightest >= 0
        ? `Podebljano: varijanta proračuna. Zeleno: najlakša varijanta koja zadovoljava sve provjere (br. ${lightest + 1}, ${E.formatNum(1, list[lightest].mass)} kg).`
        : 'Podebljano: varijanta proračuna. Nijedna varijanta ne zadovoljava sve provjere.')
        + (offer ? ` ${offer} "Primijeni" upisuje njegove promjere i broj šipki.` : '');
    }

    function refresh() {
      const v = E.variants(input());
      list = v.wider ? [...v.list, v.wider] : v.list;
      lightest = v.lightest;
      offer = v.offer;
      fill();
      defaultNote();
    }

    function fill() {
      const order = list.map((v, i) => i);
      order.sort((a, b) => {
        const d = key[sortBy](list[a], a) - key[sortBy](list[b], b);
        return (descending ? -d : d) || a - b;
      });
      body.replaceChildren();
      for (const i of order) {
        const v = list[i];
        const tr = body.insertRow();
        tr.dataset.index = String(i);
        const cells = [v.wider ? '-' : String(i + 1), v.wider ? '-' : String(v.minLoops), v.wider ? '-' : String(v.maxPhiM),
          state(v), bars(v.groups[0]), bars(v.groups[1]), bars(v.groups[2]), v.ok ? String(v.failing) : '-',
          v.utilisationText, v.ok ? E.formatNum(1, v.mass) : '-',
          (v.wider ? 'proširena pretraga: ' : '') + (v.ok ? v.governing : v.message)];
        cells.forEach((text, c) => tr.insertCell().append(...(c === cells.length - 1 ? markup(text) : [text])));
        tr.classList.toggle('chosen', v.chosen);
        tr.classList.toggle('lightest', i === lightest);
        tr.setAttribute('aria-selected', String(i === selected));
        tr.tabIndex = i === (selected >= 0 ? selected : order[0]) ? 0 : -1;
      }
      applyButton.disabled = !(selected >= 0 && list[selected] && list[selected].ok);
    }

    function select(i, focus) {
      selected = i;
      for (const tr of body.rows) {
        const mine = Number(tr.dataset.index) === i;
        tr.setAttribute('aria-selected', String(mine));
        tr.tabIndex = mine ? 0 : -1;
        if (mine && focus) tr.focus();
      }
      applyButton.disabled = !(list[i] && list[i].ok);
    }

    body.addEventListener('click', (ev) => {
      const tr = /** @type {HTMLElement} */ (ev.target).closest('tr');
      if (tr) select(Number(tr.dataset.index), true);
    });
    body.addEventListener('keydown', (ev) => {
      const rows = [...body.rows];
      const at = rows.indexOf(/** @type {HTMLTableRowElement} */ (document.activeElement));
      if (at < 0) return;
      let to = at;
      if (ev.key === 'ArrowDown') to = Math.min(rows.length - 1, at + 1);
      else if (ev.key === 'ArrowUp') to = Math.max(0, at - 1);
      else if (ev.key === 'Home') to = 0;
      else if (ev.key === 'End') to = rows.length - 1;
      else if (ev.key === ' ') to = at;
      else if (ev.key === 'Enter') {
        select(Number(rows[at].dataset.index), true);
        applyButton.click();
        ev.preventDefault();
        return;
      } else return;
      ev.preventDefault();
      select(Number(rows[to].dataset.index), true);
    });

    applyButton.addEventListener('click', () => {
      const i = selected;
      const wanted = list[i];
      if (!wanted || !wanted.ok) return;
      // A variant's counts are the search's own: left automatic. The wider
      // search's row fixes them, so that the file alone designs it again.
      const count = (g) => (wanted.wider ? wanted.groups[g].count : 0);
      const got = apply(wanted.groups[0].phi, wanted.groups[1].phi, wanted.groups[2].phi, count(0), count(1), count(2));
      // The design now follows the fixed diameters; say when it is not the variant.
      let same = got.ok;
      for (let g = 0; g < 3; ++g)
        same = same && got.groups[g].phi === wanted.groups[g].phi && got.groups[g].count === wanted.groups[g].count;
      if (wanted.wider)
        note.textContent = same ? 'Primijenjen je raspored proširene pretrage.'
          : 'Promjeri i broj šipki proširene pretrage su upisani, ali proračun s njima daje drugi raspored šipki.';
      else
        note.textContent = same ? `Primijenjena je varijanta br. ${i + 1}.`
          : `Promjeri varijante br. ${i + 1} su upisani, ali proračun s njima daje drugi raspored šipki.`;
    });

    return { refresh };
  }

  /**
   * The tab "Studija".
   * @param {any} E the engine
   * @param {() => any} input the design input
   * @param {(bytes: any, name: string, type: string) => void} download
   * @param {() => boolean} refused true, with the reason shown, while a typed text is not taken
   * @param {(text: string) => void} notify a message in the notice line
   */
  function study(E, input, download, refused, notify) {
    const SVG_WIDTH = 180; // mm, as the window exports it
    const keys = E.studyKeys();
    const keySelect = /** @type {HTMLSelectElement} */ ($('studyKey'));
    for (const k of keys) keySelect.add(new Option(k.name, String(k.index)));
    keySelect.value = String((keys.find((k) => k.name === 'F1') || keys[0]).index);
    const plot = $('studyPlot');
    const tip = $('studyTip');
    let shown = null; // the study on screen: { points, frame, extents, csv, svg, name }

    const keyName = () => keySelect.options[keySelect.selectedIndex].text;
    // A number with at most four decimals and no trailing zeros, decimal comma.
    const trimmed = (x) => E.formatNum(4, x).replace(/(,\d*?)0+$/, '$1').replace(/,$/, '');

    // A new input: its range from half to one and a half times its value.
    function keyChosen() {
      const v = E.studyKeyValue(input(), Number(keySelect.value));
      const lo = v !== 0 ? 0.5 * v : 0, hi = v !== 0 ? 1.5 * v : 100;
      $('studyFrom').value = trimmed(Math.min(lo, hi));
      $('studyTo').value = trimmed(Math.max(lo, hi));
      refresh();
    }

    function refresh() {
      const from = E.parseNumber($('studyFrom').value), to = E.parseNumber($('studyTo').value);
      const steps = Number($('studySteps').value);
      shown = null;
      tip.hidden = true;
      let message = '';
      if (from === null || to === null || !isFinite(from) || !isFinite(to)) message = 'Granice raspona moraju biti brojevi.';
      else if (!Number.isInteger(steps) || steps < 1 || steps > 10000) message = 'Broj koraka mora biti od 1 do 10000.';
      else {
        const r = E.study(input(), Number(keySelect.value), from, to, steps, SVG_WIDTH);
        if (r.error) message = r.error;
        else shown = { ...r, name: keyName() };
      }
      plot.innerHTML = shown ? shown.svg : '';
      const svg = plot.querySelector('svg');
      if (svg) {
        svg.removeAttribute('width');
        svg.removeAttribute('height');
      }
      const passing = shown ? shown.points.filter((p) => p.status === 0).length : 0;
      $('studyNote').textContent = shown
        ? `${shown.points.length} proračuna, ${passing} zadovoljava sve provjere. Pokažite točku za njezinu armaturu.`
        : message;
      $('studyCsv').disabled = !shown || !shown.points.length;
      $('studySvg').disabled = !shown || !shown.points.length;
    }

    // The point nearest to the pointer's x on the plot, -1 when none.
    function nearest(clientX, clientY) {
      const svg = plot.querySelector('svg');
      if (!shown || !svg || !shown.points.length) return -1;
      const m = svg.getScreenCTM();
      if (!m) return -1;
      const p = new DOMPoint(clientX, clientY).matrixTransform(m.inverse());
      const e = shown.extents, f = shown.frame;
      const span = e.maxX - e.minX > 0 ? e.maxX - e.minX : 1;
      const x = p.x / (SVG_WIDTH / span) + e.minX;
      let best = -1, distance = Infinity;
      shown.points.forEach((pt, i) => {
        const at = f.max > f.min ? f.left + (pt.value - f.min) / (f.max - f.min) * f.width : f.left;
        if (Math.abs(at - x) < distance) {
          distance = Math.abs(at - x);
          best = i;
        }
      });
      return best;
    }

    function pointText(i) {
      const p = shown.points[i];
      let text = `${shown.name} = ${E.formatNum(2, p.value)}\n`;
      if (p.status === 2) return text + E.markupToText(p.message);
      text += p.status === 0 ? 'sve provjere zadovoljene\n' : 'neke provjere nisu zadovoljene\n';
      for (const g of p.groups) if (g.count > 0) text += `${g.name}: ${g.count} Ø${g.phi}\n`;
      return text + `masa ${E.formatNum(1, p.mass)} kg, iskorištenost ${p.utilisationText}`;
    }

    plot.addEventListener('mousemove', (ev) => {
      const i = nearest(ev.clientX, ev.clientY);
      if (i < 0) {
        tip.hidden = true;
        return;
      }
      tip.textContent = pointText(i);
      tip.hidden = false;
      const page = /** @type {HTMLElement} */ (plot.parentElement).getBoundingClientRect();
      const left = Math.min(ev.clientX - page.left + 14, page.width - tip.offsetWidth - 4);
      tip.style.left = `${Math.max(0, left)}px`;
      tip.style.top = `${ev.clientY - page.top + 14}px`;
    });
    plot.addEventListener('mouseleave', () => (tip.hidden = true));

    keySelect.addEventListener('change', keyChosen);
    for (const id of ['studyFrom', 'studyTo', 'studySteps']) $(id).addEventListener('input', refresh);
    // Exported as the window does: refused while a typed text is not taken
    // (the study would be of another input), the outcome said.
    function exportStudy(svg) {
      if (!shown || refused()) return;
      const name = `studija-${shown.name}.${svg ? 'svg' : 'csv'}`;
      download(svg ? shown.svg : shown.csv, name, svg ? 'image/svg+xml' : 'text/csv');
      notify(`Studija je predana pregledniku za preuzimanje: ${name}`);
    }
    $('studyCsv').addEventListener('click', () => exportStudy(false));
    $('studySvg').addEventListener('click', () => exportStudy(true));

    let started = false;
    return {
      refresh() {
        if (started) refresh();
        else {
          started = true;
          keyChosen();
        }
      },
    };
  }

  return { variants, study };
})();
