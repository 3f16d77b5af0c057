// @ts-check
// The page of Kavrok's web edition: the desktop window's input panel, its
// tabs, status line and commands, over the engine module (kavrok-engine.js).
// Nothing leaves the browser: files are read with the file picker and written
// back or as downloads; the design in progress is kept in local storage, one
// per tab (store.js).
'use strict';

(async function main() {
  performance.mark('kavrok-start');
  /** @type {any} the engine module, made by kavrok-engine.js */
  const E = await /** @type {any} */ (globalThis).KavrokEngine();
  performance.mark('kavrok-engine');
  /** @type {(id: string) => any} a control of the page by its id */
  const $ = (id) => document.getElementById(id);
  const design = new E.Design();
  const INVALID = 'Proračun nije uspio - ispravite ulazne podatke.';
  const CAPTION = document.title;
  const SHEET_WIDTH = [0, 1, 2].map((n) => E.sheetWidthMm(n)); // mm, the widths of the report's pictures

  let input = design.input(); // the design input (all fields of TUlaz)
  let updating = false;
  let projectFileName = '';
  /** @type {any} the opened or saved file, where the browser lets the page write it (File System Access) */
  let fileHandle = null;
  // The input as it was last opened or saved (null: never, or the file
  // could not be read as it is written): the title's "*" is any difference.
  let savedState = null;
  const stale = [true, true, true, true, true, true]; // the sheets, checks, variants and study to draw anew
  const views = [null, null, null]; // zoomed viewBox per sheet, null = fitted
  let hoverKey = 0;
  let editKey = 0;
  let hotspots = [];
  let extents = [];

  // ---- Controls --------------------------------------------------------------
  // Every control is made from the engine's field table: its key is the
  // control's id, its label, decimals and help text come with it.
  const fields = E.fields();
  const fieldOf = Object.fromEntries(fields.map((f) => [f.key, f]));
  const fieldOfHotspot = Object.fromEntries(fields.filter((f) => f.hotspot).map((f) => [f.hotspot, f]));
  const RECESS = E.recessHotspot(); // the recess height h - hk: sets hk
  const keysOf = (pred) => fields.filter(pred).sort((a, b) => a.row - b.row).map((f) => f.key);
  // The numbers of the panel's group "Materijal i model"; those with a
  // dimension are edited on the drawing and in the table beside it.
  const materialFields = keysOf((f) => f.kind === 'number' && !f.hotspot && !f.optional && f.row > 0);
  // The group "Ležaj i djelovanja": the choices and the numbers added with
  // them, in their order.
  const actionGroup = keysOf((f) => f.kind === 'choice' || (f.kind === 'number' && !f.hotspot && f.optional && f.row > 0));
  const numberFields = [...materialFields, ...actionGroup.filter((k) => fieldOf[k].kind === 'number')];
  const choiceFields = actionGroup.filter((k) => fieldOf[k].kind === 'choice');
  // The table "Geometrija i sile": the numbers with a dimension, in its order.
  const keyFields = keysOf((f) => f.kind === 'number' && f.hotspot && f.row > 0);
  // With characteristic actions these are the design values the engine
  // derives from them (ApplyActions): shown, not typed.
  const DERIVED_BY_ACTIONS = ['F1', 'F2', 'H'];
  const actionsGiven = () => input.Djelovanja === 1;
  const derived = (key) => actionsGiven() && DERIVED_BY_ACTIONS.includes(key);
  const textFields = keysOf((f) => f.kind === 'text');
  const diameterFields = keysOf((f) => f.kind === 'diameter');

  function labelled(f, control) {
    const label = document.createElement('label');
    label.htmlFor = f.key;
    label.textContent = f.label;
    label.title = f.help;
    control.id = f.key;
    control.title = f.help;
    return [label, control];
  }
  for (const c of E.concreteClasses()) $('Beton').add(new Option(c, c));
  $('Beton').title = fieldOf.Beton.help;
  for (const k of materialFields) $('steel').before(...labelled(fieldOf[k], document.createElement('input')));
  for (const k of actionGroup) {
    const f = fieldOf[k];
    let control;
    if (f.kind === 'choice') {
      control = document.createElement('select');
      f.options.forEach((name, i) => control.add(new Option(name, String(i))));
    } else control = document.createElement('input');
    $('actions').append(...labelled(f, control));
  }
  for (const k of keyFields) {
    const el = document.createElement('input');
    el.className = 'key';
    $('keyGrid').append(...labelled(fieldOf[k], el));
  }
  for (const k of diameterFields) {
    const select = document.createElement('select');
    select.add(new Option('auto', '0'));
    for (const d of fieldOf[k].items) select.add(new Option(String(d), String(d)));
    $('diameters').append(...labelled(fieldOf[k], select));
  }
  for (const k of textFields) {
    const el = document.createElement('input');
    el.className = 'text';
    // A pasted line break is a blank, as in the window (the browser would
    // drop it and join the words).
    el.addEventListener('paste', (ev) => {
      const text = ev.clipboardData ? ev.clipboardData.getData('text/plain') : '';
      if (!/[\r\n]/.test(text)) return;
      ev.preventDefault();
      el.setRangeText(text.replace(/\r\n|[\r\n]/g, ' '), el.selectionStart ?? 0, el.selectionEnd ?? 0, 'end');
      el.dispatchEvent(new Event('input', { bubbles: true }));
    });
    // Left, the box shows the text as it is designed (blanks at its ends gone).
    el.addEventListener('blur', () => {
      const entry = E.readTextEntry(fieldOf[k].name, el.value);
      if (entry.ok && entry.text !== el.value) el.value = entry.text;
    });
    $('texts').append(...labelled(fieldOf[k], el));
  }

  function showInput() {
    updating = true;
    /** @type {HTMLInputElement} */ (document.querySelector(`input[name=Kosi][value="${input.Kosi ? 1 : 0}"]`)).checked = true;
    $('KosaArm').checked = input.KosaArm;
    const classes = E.concreteClasses();
    const shown = classes.find((c) => c.toLowerCase() === input.Beton.toLowerCase()) || E.defaultConcreteClass();
    $('Beton').value = shown;
    for (const f of numberFields) $(f).value = E.formatNum(fieldOf[f].decimals, input[f]);
    for (const f of choiceFields) $(f).value = String(input[f]);
    for (const f of diameterFields) {
      const s = $(f);
      s.value = [...s.options].some((o) => o.value === String(input[f])) ? String(input[f]) : '0';
    }
    for (const f of textFields) $(f).value = input[f];
    for (const f of [...numberFields, ...textFields]) $(f).classList.remove('bad');
    // What the table and the editor of a dimension held goes with the input.
    for (const k of Object.keys(keyMarks)) delete keyMarks[k];
    keyTyped.clear();
    dimError = '';
    showKeyFields(true);
    updating = false;
  }

  // ---- Texts the design does not use ---------------------------------------
  // A text that cannot be read is not designed: the field stays as typed,
  // red with the reason, the status line names it in red, and no report,
  // export, print or save is made until it reads. The panel's fields are read
  // at every change, the table's when committed, the dimension's editor when
  // it is closed.
  let panelMarks = {};
  const keyMarks = {};
  const keyTyped = new Set(); // the table's fields typed in since last shown
  let dimError = '';
  // The first text not taken, as the window names it: the dimension's
  // editor, then the panel, then the table.
  const notTaken = () => dimError || Object.values(panelMarks)[0] || Object.values(keyMarks)[0] || '';
  const notTakenText = (m) => `${m} - prikazani proračun nije za ovaj unos.`;

  function mark(el, message, help) {
    el.classList.toggle('bad', !!message);
    el.title = message ? `${message}\n\n${help}` : help;
    el.setAttribute('aria-invalid', String(!!message));
  }

  let engineStatus = { text: '', status: '', warning: false };
  let loadStatus = ''; // after a file opened with warnings, until the next change
  function showStatus() {
    const m = notTaken();
    $('status').textContent = m ? `  ${notTakenText(m)}` : engineStatus.text + loadStatus;
    // A passing design with a warning (HEd below 0,2·FEd,1) is amber, as in the window.
    const warned = engineStatus.warning && engineStatus.status === 'allpass';
    $('status').className = m ? 'rejected' : warned ? 'warning' : engineStatus.status;
    updateButtons(); // a text not taken is an unsaved change
  }

  // True, with the reason said, when the design on screen is not the one
  // typed; with `valid`, also when the calculation rejected it. `action`
  // names what is refused, as the window's message does.
  function refused(valid, action) {
    finishEdit(true);
    const m = notTaken();
    if (m) {
      window.alert(`${action} nije moguće dok unos nije ispravljen:\n${m}`);
      return true;
    }
    if (valid && !design.valid()) {
      window.alert(INVALID);
      return true;
    }
    return false;
  }

  // The table "Geometrija i sile": shown after every calculation, except a
  // field being typed in or holding a text that was not taken.
  // `fieldRules`: the engine's firstFieldRules of the input, when known.
  function showKeyFields(all = false, fieldRules = E.firstFieldRules(input)) {
    for (const k of keyFields) {
      const el = $(k);
      el.disabled = k === 'Alfa' && !input.Kosi; // the angle of an inclined dap only
      el.readOnly = derived(k);
      if (el.readOnly || el.disabled) delete keyMarks[k]; // a field out of use holds no refused text
      if (!all && (k in keyMarks || (document.activeElement === el && keyTyped.has(k)))) continue;
      el.value = E.formatNum(fieldOf[k].decimals, input[k]);
      keyTyped.delete(k);
      const rule = el.disabled ? '' : fieldRules[k];
      mark(el, rule ? `${fieldOf[k].name}: ${rule}` : '', fieldOf[k].help);
    }
  }

  // A field of the table commits as the editor of a dimension: Enter or
  // leaving it, the same rounding and refusals; Escape takes back the text.
  function commitKey(k) {
    if (updating || !keyTyped.has(k)) return;
    keyTyped.delete(k);
    const el = $(k);
    if (el.readOnly || el.disabled) return;
    const entry = E.readEntry(k, el.value);
    if (!entry.ok) {
      keyMarks[k] = entry.message;
      mark(el, entry.message, fieldOf[k].help);
      showStatus();
      return;
    }
    delete keyMarks[k];
    if (entry.value !== input[k]) {
      remember(`key:${k}:${performance.now()}`);
      input[k] = entry.value;
    }
    recalculate();
  }
  for (const k of keyFields) {
    const el = $(k);
    el.addEventListener('input', () => keyTyped.add(k));
    el.addEventListener('blur', () => commitKey(k));
    el.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter') commitKey(k);
      else if (ev.key === 'Escape') {
        keyTyped.delete(k);
        delete keyMarks[k];
        showKeyFields();
        showStatus();
      } else return;
      ev.preventDefault();
    });
  }

  // Every control into the input, as the desktop window reads them; returns
  // the rules each number field alone breaks (the engine's firstFieldRules).
  function readInput() {
    input.Kosi = /** @type {HTMLInputElement} */ (document.querySelector('input[name=Kosi][value="1"]')).checked;
    input.KosaArm = $('KosaArm').checked;
    input.Beton = $('Beton').value;
    const fck = E.parseConcreteClass(input.Beton);
    if (fck !== null) input.fck = fck;
    // A number as the window's fields read it: rounded as shown; a text that
    // cannot be read keeps the previous value, and the field shows red with
    // the reason.
    const marks = {};
    for (const f of choiceFields) input[f] = parseInt($(f).value, 10) || 0;
    for (const f of numberFields) {
      const entry = E.readEntry(f, $(f).value);
      if (entry.ok) input[f] = entry.value;
      else if (!$(f).disabled) marks[f] = entry.message;
    }
    // A one-line text as the window's text boxes commit it; a control
    // character is refused, and the previous text stays in the design.
    for (const f of textFields) {
      const entry = E.readTextEntry(fieldOf[f].name, $(f).value);
      if (entry.ok) input[f] = entry.text;
      else marks[f] = entry.message;
      mark($(f), marks[f] || '', fieldOf[f].help);
    }
    panelMarks = { ...marks };
    for (const f of diameterFields) input[f] = parseInt($(f).value, 10) || 0;
    // A value taken that a rule of the calculation refuses because of this
    // field alone is marked too.
    const fieldRules = E.firstFieldRules(input);
    for (const f of numberFields) {
      const rule = marks[f] || $(f).disabled ? '' : fieldRules[f];
      if (rule) marks[f] = `${fieldOf[f].name}: ${rule}`;
      mark($(f), marks[f] || '', fieldOf[f].help);
    }
    return fieldRules;
  }

  // ---- Recalculation ---------------------------------------------------------
  function recalculate() {
    loadStatus = '';
    let fieldRules = readInput();
    $('KosaArm').disabled = !input.Kosi;
    // As in the window: f_bed for a bedded bearing only, the actions' own
    // fields with characteristic actions only; the line under the group
    // names the forces designed.
    const unused = new Set(E.fieldsNotInUse(input));
    for (const k of actionGroup) $(k).disabled = unused.has(k);
    $('designLoads').textContent = E.designLoadsText(input);
    design.setInput(input);
    // With actions, FEd,1, FEd,2 and HEd are what they give.
    if (actionsGiven() && design.applyActions()) {
      input = design.input();
      fieldRules = E.firstFieldRules(input); // the rules of the forces the actions give
    }
    design.calculate();
    stale.fill(true);
    hotspots = design.hotspots();
    extents = [0, 1, 2].map((n) => design.extents(n));
    engineStatus = design.status();
    showKeyFields(false, fieldRules);
    showStatus();
    renderVisible(true);
    store(); // showStatus brought the buttons and the title up to date
  }


  // Kept a moment after the last change, not on every keystroke: this tab's
  // design, as the bytes of its project file.
  let storeTimer = 0;
  function store() {
    clearTimeout(storeTimer);
    storeTimer = setTimeout(storeNow, 300);
  }
  function storeNow() {
    clearTimeout(storeTimer);
    const bytes = design.projectFile();
    if (bytes instanceof Uint8Array) KavrokStore.save(bytes, projectFileName, dirty());
  }

  // A kept design read back as its project file is opened; false when it
  // cannot be.
  function restore(entry) {
    const messages = design.loadProject(KavrokStore.bytesOf(entry), entry.name || 'projekt.kav');
    if (!messages.loaded) return false;
    showWarnings(messages);
    input = design.input();
    projectFileName = entry.name;
    savedState = entry.dirty || messages.list.length ? null : snapshot();
    return true;
  }

  // ---- Undo and redo ---------------------------------------------------------
  const undoStack = [];
  const redoStack = [];
  let lastChange = { source: null, time: 0 };

  function snapshot() {
    return JSON.stringify(input);
  }
  // Whether the input differs from the file last opened or saved.
  // A text typed but not taken, or an open dimension editor, is a change too.
  const dirty = () => savedState === null || snapshot() !== savedState || !!notTaken() || editKey !== 0;
  // One step of undo: the input and the file it belongs to.
  const state = () => ({ input: snapshot(), name: projectFileName, handle: fileHandle, saved: savedState });

  // Called before a change: typing in one field within a second is one step.
  // `label` names a step that is not the change of one field.
  function remember(source, label = '') {
    const now = performance.now();
    const joined = source && source === lastChange.source && now - lastChange.time < 1000;
    lastChange = { source, time: now };
    if (!joined) {
      undoStack.push({ ...state(), label });
      if (undoStack.length > 200) undoStack.shift();
      redoStack.length = 0;
    }
    updateButtons();
  }

  function stepHistory(from, to) {
    if (!from.length) return;
    finishEdit(false);
    const step = from.pop();
    to.push({ ...state(), label: step.label });
    input = JSON.parse(step.input);
    projectFileName = step.name;
    fileHandle = step.handle;
    savedState = step.saved;
    lastChange = { source: null, time: 0 };
    showInput();
    recalculate();
    updateButtons();
  }

  // The tooltip of the undo or redo button, as the window's names the step
  // (the engine's StepName: the first field that differs); made when the
  // button is pointed at or reached, not at every change.
  function stepTitle(undo) {
    const step = undo ? undoStack[undoStack.length - 1] : redoStack[redoStack.length - 1];
    const keys = undo ? 'Ctrl+Z' : 'Ctrl+Y';
    if (!step) return keys;
    const other = JSON.parse(step.input);
    return `Promjena: ${step.label || (undo ? E.stepName(other, input) : E.stepName(input, other))} (${keys})`;
  }
  for (const undo of [true, false]) {
    const button = $(undo ? 'cmdUndo' : 'cmdRedo');
    for (const type of ['pointerenter', 'focus']) button.addEventListener(type, () => (button.title = stepTitle(undo)));
  }

  function updateButtons() {
    $('cmdUndo').disabled = !undoStack.length;
    $('cmdRedo').disabled = !redoStack.length;
    const changed = dirty();
    const shown = (projectFileName || 'novi projekt') + (changed ? ' *' : '');
    if ($('fileName').textContent !== shown) $('fileName').textContent = shown;
    // The window's caption: "*" while there are unsaved changes, the file's name first.
    const caption = (changed ? '*' : '') + (projectFileName ? `${projectFileName} - ` : '') + CAPTION;
    if (document.title !== caption) document.title = caption;
  }

  // ---- Input events ----------------------------------------------------------
  function inputChanged(ev) {
    if (updating) return;
    remember(ev.target.id || ev.target.name);
    recalculate();
  }
  for (const el of $('inputs').querySelectorAll('input, select'))
    el.addEventListener(el instanceof HTMLInputElement && el.type === 'text' ? 'input' : 'change', inputChanged);
  // A number of the panel, left, shows the value designed ("30,4" in a field
  // of whole millimetres is 30), as the window's boxes do.
  for (const f of numberFields) {
    $(f).addEventListener('blur', () => {
      const entry = E.readEntry(f, $(f).value);
      if (!entry.ok) return;
      const shown = E.formatNum(fieldOf[f].decimals, entry.value);
      if ($(f).value !== shown) $(f).value = shown;
    });
  }
  $('inputs').addEventListener('submit', (e) => e.preventDefault());

  // ---- Sheets: drawing, zoom and pan -------------------------------------------
  const svgNs = 'http://www.w3.org/2000/svg';

  // A study designs each of its points anew (a few milliseconds, more where
  // points fail): after a change it follows once the typing pauses, so that
  // every keystroke shows at once; shown, it is drawn at once.
  const STUDY_PAUSE = 150; // ms
  let studyTimer = 0;
  function renderVisible(changed = false) {
    const n = visibleTab();
    clearTimeout(studyTimer);
    if (n < 3) renderSheet(n);
    else if (n === 3) {
      // The checks and the summary, written when their tab is shown.
      renderChecks();
      $('summary').textContent = design.summary().join('\n');
    }
    else if (n === 5 && changed && stale[n]) studyTimer = setTimeout(() => renderVisible(), STUDY_PAUSE);
    else if (stale[n]) {
      stale[n] = false;
      (n === 4 ? variantsTab : studyTab).refresh();
    }
  }

  function renderSheet(n) {
    if (!stale[n]) return;
    stale[n] = false;
    // The engine's own SVG (texts escaped, no scripts) parsed by the HTML parser.
    const holder = $('sheet' + n);
    holder.innerHTML = design.screenSvg(n, SHEET_WIDTH[n]);
    const svg = holder.querySelector('svg');
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    svg.dataset.full = svg.getAttribute('viewBox');
    if (views[n]) svg.setAttribute('viewBox', views[n]);
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', $('tab' + n).textContent);
    if (n === 0) {
      // The engine shades the clickable dimensions first, one rectangle each in their order.
      [...svg.querySelector('g').children].slice(0, hotspots.length).forEach((r, i) => {
        r.classList.add('spot');
        r.setAttribute('data-key', String(hotspots[i].key));
      });
      paintHover(svg);
      addHotspotTargets(svg);
    }
    // The model and the reinforcement of a failed calculation say why they are empty.
    const why = design.noSheet(n);
    if (why) {
      const p = document.createElement('p');
      p.className = 'nosheet';
      p.textContent = why;
      holder.append(p);
    }
  }

  // Drawing units of the sheet's SVG: scale and origin of its picture.
  function sheetScale(n) {
    const e = extents[n];
    let span = e.maxX - e.minX;
    if (!(span > 0)) span = 1;
    return SHEET_WIDTH[n] / span;
  }
  function toUser(n, x, y) {
    const s = sheetScale(n), e = extents[n];
    return { u: (x - e.minX) * s, v: (e.maxY - y) * s };
  }
  function clientToDrawing(n, cx, cy) {
    const svg = $('sheet' + n).querySelector('svg');
    if (!svg) return null;
    const m = svg.getScreenCTM();
    if (!m) return null;
    const p = new DOMPoint(cx, cy).matrixTransform(m.inverse());
    const s = sheetScale(n), e = extents[n];
    return { x: p.x / s + e.minX, y: e.maxY - p.y / s };
  }

  function hitTest(n, cx, cy) {
    if (n !== 0) return -1;
    const p = clientToDrawing(0, cx, cy);
    if (!p) return -1;
    return hotspots.findIndex((h) => h.minX <= p.x && p.x <= h.maxX && h.minY <= p.y && p.y <= h.maxY);
  }

  function hotspotRect(h) {
    const a = toUser(0, h.minX, h.maxY), b = toUser(0, h.maxX, h.minY);
    return { x: a.u, y: a.v, w: b.u - a.u, h: b.v - a.v };
  }

  // Focusable targets over the clickable dimensions, for the keyboard, in the
  // order of reading: row by row from the top, each row from the left.
  function addHotspotTargets(svg) {
    const layer = document.createElementNS(svgNs, 'g');
    layer.setAttribute('class', 'targets');
    const rects = hotspots.map(hotspotRect);
    const order = rects.map((r, i) => i).sort((a, b) => {
      const ra = rects[a], rb = rects[b];
      const sameRow = Math.abs((ra.y + ra.h / 2) - (rb.y + rb.h / 2)) < Math.min(ra.h, rb.h) / 2;
      return sameRow ? ra.x - rb.x : ra.y - rb.y;
    });
    order.forEach((i) => {
      const h = hotspots[i];
      const r = rects[i];
      const t = document.createElementNS(svgNs, 'rect');
      t.setAttribute('x', String(r.x));
      t.setAttribute('y', String(r.y));
      t.setAttribute('width', String(r.w));
      t.setAttribute('height', String(r.h));
      t.setAttribute('tabindex', '0');
      t.setAttribute('role', 'button');
      t.setAttribute('aria-label', `Kota ${nameOf(h.key)}: ${E.formatNum(decimalsOf(h.key), keyValue(h.key))}`);
      t.dataset.index = String(i);
      t.addEventListener('focus', () => setHover(h.key));
      t.addEventListener('keydown', (ev) => {
        if (ev.key === 'Enter' || ev.key === ' ') {
          ev.preventDefault();
          openEditor(i);
        }
      });
      layer.append(t);
    });
    svg.append(layer);
  }

  // The window's shading: every clickable dimension, the one under the
  // mouse (or focused) in its own colour.
  const SHADE = '#d8ecf5', HOVER = '#ffe080';
  function paintHover(svg) {
    for (const r of svg.querySelectorAll('rect.spot'))
      r.setAttribute('fill', Number(r.getAttribute('data-key')) === hoverKey ? HOVER : SHADE);
  }
  function setHover(k) {
    if (k === hoverKey) return;
    hoverKey = k;
    const svg = $('sheet0').querySelector('svg');
    if (svg) paintHover(svg);
    $('sheet0').classList.toggle('hand', k !== 0);
  }

  function viewBoxOf(svg) {
    return svg.getAttribute('viewBox').split(/\s+/).map(Number);
  }
  function setView(n, box) {
    const svg = $('sheet' + n).querySelector('svg');
    if (!svg) return;
    const v = box ? box.join(' ') : svg.dataset.full;
    svg.setAttribute('viewBox', v);
    views[n] = box ? v : null;
    if (n === 0 && editKey) placeEditor(); // an open editor moves with the drawing
  }
  // As in the window: a factor of 0,5 to 64 over the fitted view, one wheel
  // notch or one + or - a factor of 1,25.
  const ZOOM_STEP = 1.25, MIN_ZOOM = 0.5, MAX_ZOOM = 64;
  function zoom(n, factor, cx, cy) {
    const svg = $('sheet' + n).querySelector('svg');
    if (!svg) return;
    const [x, y, w, h] = viewBoxOf(svg);
    const now = Number(svg.dataset.full.split(/\s+/)[2]) / w;
    factor = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, now * factor)) / now;
    if (!(factor > 0) || factor === 1) return;
    let px = x + w / 2, py = y + h / 2;
    if (cx !== undefined) {
      const p = new DOMPoint(cx, cy).matrixTransform(svg.getScreenCTM().inverse());
      px = p.x;
      py = p.y;
    }
    const nw = w / factor, nh = h / factor;
    setView(n, [px - (px - x) / factor, py - (py - y) / factor, nw, nh]);
  }
  function pan(n, dx, dy) {
    const svg = $('sheet' + n).querySelector('svg');
    if (!svg) return;
    const [x, y, w, h] = viewBoxOf(svg);
    setView(n, [x + dx * w, y + dy * h, w, h]);
  }

  for (const n of [0, 1, 2]) {
    const holder = $('sheet' + n);
    let drag = null;
    // A notch of the wheel is 100 pixels (3 lines); a touchpad's small steps zoom a little.
    holder.addEventListener('wheel', (ev) => {
      ev.preventDefault();
      const notches = -ev.deltaY / (ev.deltaMode === 1 ? 3 : ev.deltaMode === 2 ? 1 : 100);
      if (notches) zoom(n, ZOOM_STEP ** notches, ev.clientX, ev.clientY);
    }, { passive: false });
    // A double click away from an open editor fits the sheet.
    holder.addEventListener('dblclick', (ev) => {
      if (ev.button === 0 && !editKey) setView(n, null);
    });
    holder.addEventListener('mousedown', (ev) => {
      finishEdit(true);
      if (ev.button === 1 || (ev.button === 0 && ev.shiftKey)) {
        drag = { x: ev.clientX, y: ev.clientY };
        ev.preventDefault();
        return;
      }
      if (ev.button !== 0) return;
      const i = hitTest(n, ev.clientX, ev.clientY);
      if (i >= 0) {
        ev.preventDefault();
        openEditor(i);
      } else {
        drag = { x: ev.clientX, y: ev.clientY };
      }
    });
    window.addEventListener('mousemove', (ev) => {
      if (!drag) return;
      const svg = holder.querySelector('svg');
      if (!svg) return;
      const m = svg.getScreenCTM();
      if (!m) return;
      const dx = (ev.clientX - drag.x) / m.a, dy = (ev.clientY - drag.y) / m.d;
      if (dx === 0 && dy === 0) return;
      drag.x = ev.clientX;
      drag.y = ev.clientY;
      const [x, y, w, h] = viewBoxOf(svg);
      setView(n, [x - dx, y - dy, w, h]);
    });
    window.addEventListener('mouseup', () => (drag = null));
    holder.addEventListener('mousemove', (ev) => {
      if (drag) return;
      const i = hitTest(n, ev.clientX, ev.clientY);
      if (n === 0) setHover(i >= 0 ? hotspots[i].key : 0);
    });
    holder.addEventListener('mouseleave', () => {
      if (n === 0 && !drag) setHover(0);
    });
    holder.addEventListener('keydown', (ev) => {
      if (ev.target !== holder && !(ev.target instanceof SVGElement)) return;
      const k = ev.key;
      if (k === '+' || k === '=') zoom(n, ZOOM_STEP);
      else if (k === '-') zoom(n, 1 / ZOOM_STEP);
      else if (k === '0') setView(n, null);
      else if (k === 'ArrowLeft') pan(n, -0.1, 0);
      else if (k === 'ArrowRight') pan(n, 0.1, 0);
      else if (k === 'ArrowUp') pan(n, 0, -0.1);
      else if (k === 'ArrowDown') pan(n, 0, 0.1);
      else return;
      ev.preventDefault();
    });
  }

  // ---- Editing a dimension in place ---------------------------------------------
  // The field a dimension sets; the recess height reads as hk does.
  function entryField(key) {
    return key === RECESS ? fieldOf.hk : fieldOfHotspot[key];
  }
  function nameOf(key) {
    return key === RECESS ? 'h - hk' : entryField(key) ? entryField(key).name : String(key);
  }
  function decimalsOf(key) {
    return entryField(key) ? entryField(key).decimals : 0;
  }
  function keyValue(key) {
    if (key === RECESS) return input.h - input.hk;
    return fieldOfHotspot[key] ? input[fieldOfHotspot[key].key] : 0;
  }
  function setKeyValue(key, v) {
    if (key === RECESS) input.hk = input.h - v;
    else if (fieldOfHotspot[key]) input[fieldOfHotspot[key].key] = v;
  }

  const editor = $('dimEditor');
  function openEditor(i) {
    const h = hotspots[i];
    if (!h) return;
    if (entryField(h.key) && derived(entryField(h.key).key)) {
      KavrokOffline.notify(`${nameOf(h.key)} se izvodi iz karakterističnih djelovanja.`);
      return;
    }
    if (editKey) finishEdit(true);
    if (editKey) return; // the open editor holds a text that was not taken
    editKey = h.key;
    updateButtons();
    editor.value = E.formatNum(decimalsOf(h.key), keyValue(h.key));
    editor.hidden = false;
    placeEditor();
    editor.focus();
    editor.select();
  }
  // The editor over the top left corner of its dimension, within the sheet.
  function placeEditor() {
    const h = hotspots.find((x) => x.key === editKey);
    const svg = $('sheet0').querySelector('svg');
    const m = svg && svg.getScreenCTM();
    if (!h || !m) return;
    const a = toUser(0, h.minX, h.maxY);
    const p = new DOMPoint(a.u, a.v).matrixTransform(m);
    const box = $('sheet0').getBoundingClientRect();
    const page = $('page0').getBoundingClientRect();
    const w = editor.offsetWidth, ht = editor.offsetHeight;
    const left = Math.max(0, Math.min(Math.round(p.x - box.left), box.width - w));
    const top = Math.max(0, Math.min(Math.round(p.y - box.top), box.height - ht));
    editor.style.left = `${left + box.left - page.left}px`;
    editor.style.top = `${top + box.top - page.top}px`;
  }

  // Closes the editor; committed, its text read and rounded as the window's
  // editor reads it. A text that is not taken keeps the editor open, red,
  // with the reason in the status line (false).
  function finishEdit(commit) {
    if (!editKey) return true;
    const key = editKey;
    const entry = commit && entryField(key) ? E.readEntry(entryField(key).key, editor.value) : null;
    if (entry && !entry.ok) {
      dimError = entry.message;
      editor.classList.add('bad');
      editor.title = entry.message;
      showStatus();
      return false;
    }
    editKey = 0;
    updateButtons();
    editor.hidden = true;
    editor.classList.remove('bad');
    editor.title = '';
    if (dimError) {
      dimError = '';
      showStatus();
    }
    if (!entry || entry.value === keyValue(key)) return true;
    remember('dim' + key + ':' + performance.now());
    setKeyValue(key, entry.value);
    recalculate();
    return true;
  }

  editor.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter' || ev.key === 'Escape') {
      ev.preventDefault();
      ev.stopPropagation();
      // A text that is not taken keeps the editor open, and the focus in it.
      if (finishEdit(ev.key === 'Enter')) $('sheet0').focus();
    }
  });
  editor.addEventListener('blur', () => finishEdit(true));

  // ---- Tabs ------------------------------------------------------------------------
  const tabs = [0, 1, 2, 3, 4, 5].map((i) => $('tab' + i));
  const TAB_KEY = 'kavrok-tab';
  function visibleTab() {
    return tabs.findIndex((t) => t.getAttribute('aria-selected') === 'true');
  }
  function selectTab(i, focus) {
    finishEdit(true);
    tabs.forEach((t, k) => {
      t.setAttribute('aria-selected', String(k === i));
      t.tabIndex = k === i ? 0 : -1;
      $('page' + k).hidden = k !== i;
    });
    if (focus) tabs[i].focus();
    try {
      localStorage.setItem(TAB_KEY, String(i)); // the tab shown at the next start, as the window keeps it
    } catch (e) {
      /* no storage: every start shows the geometry */
    }
    updateSheetBar();
    renderVisible();
  }
  tabs.forEach((t, i) => {
    t.addEventListener('click', () => selectTab(i, false));
    t.addEventListener('keydown', (ev) => {
      if (ev.key === 'ArrowRight') selectTab((i + 1) % tabs.length, true);
      else if (ev.key === 'ArrowLeft') selectTab((i + tabs.length - 1) % tabs.length, true);
      else return;
      ev.preventDefault();
    });
  });

  // The table of checks as the window shows it: the two sides of each
  // relation in the order of the check's text.
  function renderChecks() {
    $('checks').hidden = !design.valid(); // no checks of a failed calculation, as in the window
    const body = $('checks').tBodies[0];
    body.replaceChildren();
    for (const c of design.checkRows()) {
      const tr = body.insertRow();
      const cells = [c.opis, c.clanak, c.left, c.relation, c.right, c.utilisation,
        c.governing ? `${c.status} (mjerodavno)` : c.status];
      cells.forEach((text, i) => {
        const td = tr.insertCell();
        td.textContent = text;
        if (i === 2 || i === 4) td.title = (i === 2) === c.edLeft ? 'Računska vrijednost Ed' : 'Otpornost Rd';
      });
      tr.className = (c.passes ? 'ok' : 'fail') + (c.governing ? ' governing' : '');
    }
  }

  // "Kopiraj" under the summary: its text to the clipboard, as in the window.
  $('summaryCopy').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText($('summary').textContent);
      KavrokOffline.notify('Sažetak je kopiran u međuspremnik.');
    } catch (e) {
      KavrokOffline.notify('Preglednik nije dopustio kopiranje u međuspremnik.');
    }
  });

  // Symbol markup as text with its subscript and superscript runs.
  function markupNodes(markup) {
    const text = E.markupToText(markup);
    const nodes = [];
    const re = /([_^])\{([^}]*)\}/g;
    let at = 0, m;
    while ((m = re.exec(text))) {
      if (m.index > at) nodes.push(document.createTextNode(text.slice(at, m.index)));
      const el = document.createElement(m[1] === '_' ? 'sub' : 'sup');
      el.textContent = m[2];
      nodes.push(el);
      at = re.lastIndex;
    }
    if (at < text.length) nodes.push(document.createTextNode(text.slice(at)));
    return nodes;
  }

  // ---- Commands ----------------------------------------------------------------------
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  function baseName() {
    return (projectFileName || 'projekt.kav').replace(/\.[^.]*$/, '');
  }
  // The name of a report, an export or a sheet, as the window proposes it:
  // the project file's, else the position's.
  function exportName() {
    return projectFileName ? baseName() : E.safeFileName(input.Pozicija) || 'projekt';
  }
  function today() {
    const d = new Date();
    return { Dan: d.getDate(), Mjesec: d.getMonth() + 1, Godina: d.getFullYear() };
  }

  const example = JSON.stringify(new E.Design().input());
  $('cmdNew').addEventListener('click', async () => {
    if (!(await maybeSave())) return;
    finishEdit(false);
    remember(null, 'Novi projekt');
    input = JSON.parse(example);
    projectFileName = '';
    fileHandle = null;
    savedState = example;
    showInput();
    recalculate();
    updateButtons();
  });

  // Opened with the File System Access API where the browser has it (the
  // file can then be saved back), else with the file input.
  const KAV_TYPES = [{ description: 'Kavrok projekt (*.kav)', accept: { 'application/octet-stream': ['.kav'] } }];
  $('cmdOpen').addEventListener('click', async () => {
    if (!(await maybeSave())) return;
    const filePicker = /** @type {any} */ (window).showOpenFilePicker;
    if (!filePicker) {
      $('fileInput').click();
      return;
    }
    let handle;
    try {
      [handle] = await filePicker.call(window, { types: KAV_TYPES, excludeAcceptAllOption: false });
    } catch (e) {
      return; // cancelled
    }
    const file = await handle.getFile();
    openProject(await projectBytes(file), file.name, handle);
  });
  $('fileInput').addEventListener('change', async () => {
    const file = $('fileInput').files[0];
    $('fileInput').value = '';
    if (!file) return;
    openProject(await projectBytes(file), file.name);
  });
  // A file's bytes, read no further than one byte past the largest project
  // file: the engine refuses a larger one at once, with the limit named.
  async function projectBytes(file) {
    return new Uint8Array(await file.slice(0, E.maxProjectFileBytes() + 1).arrayBuffer());
  }
  // A project file's bytes, from the file picker or the recent projects.
  function openProject(bytes, name, handle = null) {
    finishEdit(false);
    const messages = design.loadProject(bytes, name);
    showWarnings(messages);
    if (!messages.loaded) return;
    KavrokRecent.add(name, bytes);
    remember(null, `Otvori ${name}`);
    input = design.input();
    projectFileName = name;
    fileHandle = handle;
    showInput();
    recalculate();
    loadStatus = messages.status;
    showStatus();
    // A file that was not read as it is written differs from the screen.
    savedState = messages.list.length ? null : snapshot();
    storeNow();
    updateButtons();
  }
  KavrokRecent.menu($('cmdRecent'), $('recentMenu'), async (bytes, name) => {
    if (await maybeSave()) openProject(bytes, name);
  });

  // What opening a file says, as the window says it: a file that cannot be
  // read, its failure alone; one read with warnings, the window's one message
  // (the file, then each value named by its control's label, one a line).
  function showWarnings(messages) {
    const failed = !messages.loaded;
    const [first, ...rest] = failed ? [messages.error] : messages.text ? messages.text.split('\r\n') : [];
    $('warningText').textContent = first || '';
    $('warningList').replaceChildren(...rest.map((line) => {
      const li = document.createElement('li');
      li.textContent = line.replace(/^- /, '');
      return li;
    }));
    $('warnings').classList.toggle('failed', failed);
    $('warnings').hidden = !first;
  }
  $('warningsClose').addEventListener('click', () => ($('warnings').hidden = true));

  // Before the design on screen is replaced: "Spremiti promjene u …?" while
  // it differs from its file, as the window asks (Odustani the default).
  async function maybeSave() {
    if (!dirty()) return true;
    const answer = await ask(`Spremiti promjene u ${projectFileName || 'Bez naziva'}?`, 'Spremi', 'Odbaci');
    if (answer === 'yes') return save(false);
    if (answer !== 'other') return false;
    finishEdit(false);
    return true;
  }

  // Saved back into the opened file where the browser lets the page write it
  // (a new project, or "Spremi kao" with Ctrl+Shift+S, into a file the user
  // picks), else as a download; the title's "*" goes only when it was written.
  $('cmdSave').addEventListener('click', () => save(false));
  $('cmdSaveAs').addEventListener('click', () => save(true));
  async function save(askName) {
    if (refused(false, 'Spremanje')) return false;
    const bytes = design.projectFile();
    if (bytes.error) {
      window.alert(bytes.error);
      return false;
    }
    const kept = snapshot();
    let name = baseName() + '.kav';
    let written = false, notWritten = false;
    const savePicker = /** @type {any} */ (window).showSaveFilePicker;
    if ((askName || !fileHandle) && savePicker) {
      try {
        fileHandle = await savePicker.call(window, { suggestedName: name, types: KAV_TYPES });
      } catch (e) {
        if (e && e.name === 'AbortError') {
          KavrokOffline.notify('Projekt nije spremljen: odustali ste.');
          return false;
        }
        fileHandle = null; // no picker here: a download
      }
    } else if (askName) fileHandle = null;
    if (fileHandle) {
      name = fileHandle.name;
      try {
        const rw = { mode: 'readwrite' };
        if ((await fileHandle.queryPermission(rw)) !== 'granted' && (await fileHandle.requestPermission(rw)) !== 'granted')
          throw new Error('pisanje nije dopušteno');
        const out = await fileHandle.createWritable();
        await out.write(bytes);
        await out.close();
        written = true;
        KavrokOffline.notify(`Projekt je spremljen u datoteku ${name}.`);
      } catch (e) {
        // Not written: downloaded instead, and said so.
        fileHandle = null;
        notWritten = true;
        KavrokOffline.notify(`Datoteka ${name} nije zapisana (${e.message || e}); projekt je preuzet kao nova datoteka.`);
      }
    }
    if (!written) {
      download(bytes, name, 'application/octet-stream');
      if (!notWritten) KavrokOffline.notify(`Projekt je predan pregledniku za preuzimanje: ${name}`);
    }
    KavrokRecent.add(name, bytes);
    projectFileName = name;
    savedState = kept;
    storeNow();
    updateButtons();
    return true;
  }

  // A question with "Odustani" as the answer Enter and Escape give; the
  // answer 'yes', 'other' (the middle button, when named) or 'no'.
  const askDialog = /** @type {HTMLDialogElement} */ ($('askDialog'));
  /** @returns {Promise<string>} */
  function ask(text, yes, other = '') {
    $('askText').textContent = text;
    $('askYes').textContent = yes;
    $('askOther').textContent = other;
    $('askOther').hidden = !other;
    askDialog.returnValue = '';
    const back = /** @type {HTMLElement} */ (document.activeElement);
    askDialog.showModal();
    $('askNo').focus();
    return new Promise((resolve) => {
      askDialog.addEventListener('close', () => {
        if (back && back.focus) back.focus();
        resolve(askDialog.returnValue || 'no');
      }, { once: true });
    });
  }

  // A report or an export of the design on screen: refused while it may not
  // be made, asked first when a check fails, and its outcome said in the
  // notice line (the browser's downloads keep the file).
  async function exportFile(what, question, yes, make) {
    if (refused(true, 'Ispis i izvoz')) return;
    const text = design.failingQuestion(question);
    if (text && (await ask(text, yes)) !== 'yes') {
      KavrokOffline.notify(`${what.cancelled}: odustali ste.`);
      return;
    }
    let file;
    try {
      file = make();
    } catch (e) {
      KavrokOffline.notify(`${what.failed}.`);
      window.alert(`${what.failed}: ${e && e.message ? e.message : e}`);
      return;
    }
    download(file.bytes, file.name, file.type);
    KavrokOffline.notify(`${what.done} pregledniku za preuzimanje: ${file.name}`);
  }
  $('cmdReport').addEventListener('click', () => exportFile(
    { done: 'Izvještaj (RTF) je predan', cancelled: 'Izvještaj nije napisan', failed: 'Izvještaj nije napisan' },
    'Ipak napisati izvještaj? Njegova prva stranica navodi provjere koje nisu zadovoljene.', 'Napiši izvještaj',
    () => ({ bytes: design.reportRtf(today()), name: exportName() + '.rtf', type: 'application/rtf' })));
  $('cmdDxf').addEventListener('click', () => exportFile(
    { done: 'Izvoz DXF je predan', cancelled: 'Izvoz DXF nije zapisan', failed: 'Izvoz DXF nije uspio' }, 'Ipak izvesti crtež u DXF?', 'Izvezi',
    () => ({ bytes: design.dxf(), name: exportName() + '.dxf', type: 'application/dxf' })));
  $('cmdIfc').addEventListener('click', () => exportFile(
    { done: 'Izvoz IFC je predan', cancelled: 'Izvoz IFC nije zapisan', failed: 'Izvoz IFC nije uspio' }, 'Ipak izvesti model u IFC?', 'Izvezi', () => {
    const name = exportName() + '.ifc';
    return { bytes: design.ifc(name), name, type: 'application/x-step' };
  }));
  // The report view: the report on A4 pages, printed from here. While it is
  // open the rest of the page is inert and the focus stays inside (Tab runs
  // round its controls); Escape or "Zatvori" closes it.
  const behindReport = ['bar', 'main', 'status'];
  const reportOpen = () => !$('reportView').hidden;
  // The report of a failing design is printed when the user says so.
  async function reportMayBePrinted() {
    if (refused(true, 'Ispis i izvoz')) return false;
    const text = design.failingQuestion('Ipak ispisati izvještaj? Njegova prva stranica navodi provjere koje nisu zadovoljene.');
    if (!text || (await ask(text, 'Ispiši izvještaj')) === 'yes') return true;
    KavrokOffline.notify('Izvještaj nije ispisan: odustali ste.');
    return false;
  }
  $('cmdPrint').addEventListener('click', async () => {
    if (!(await reportMayBePrinted())) return;
    buildReport();
    $('reportView').hidden = false;
    for (const id of behindReport) $(id).inert = true;
    $('reportPrint').focus();
  });
  $('reportPrint').addEventListener('click', () => printNow(false));
  const closeReport = () => {
    if (!reportOpen()) return;
    $('reportView').hidden = true;
    for (const id of behindReport) $(id).inert = false;
    $('cmdPrint').focus();
  };
  $('reportClose').addEventListener('click', closeReport);
  $('reportView').addEventListener('keydown', (ev) => {
    if (ev.key !== 'Tab') return;
    const stops = [$('reportPrint'), $('reportClose'), $('report')];
    const at = stops.indexOf(document.activeElement);
    const to = ev.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
    stops[to].focus();
    ev.preventDefault();
  });
  document.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape' && reportOpen()) {
      ev.preventDefault();
      closeReport();
    }
  });
  document.addEventListener('focusin', (ev) => {
    if (reportOpen() && !$('reportView').contains(ev.target)) $('reportPrint').focus();
  });
  $('cmdUndo').addEventListener('click', () => stepHistory(undoStack, redoStack));
  $('cmdRedo').addEventListener('click', () => stepHistory(redoStack, undoStack));
  document.addEventListener('keydown', (ev) => {
    if (!(ev.ctrlKey || ev.metaKey) || ev.target === editor) return;
    const k = ev.key.toLowerCase();
    if (k === 'z' && !ev.shiftKey) stepHistory(undoStack, redoStack);
    else if (k === 'y' || (k === 'z' && ev.shiftKey)) stepHistory(redoStack, undoStack);
    else if (k === 's') save(ev.shiftKey);
    else if (k === 'o') $('cmdOpen').click();
    else return;
    ev.preventDefault();
  });

  window.addEventListener('pagehide', storeNow);
  window.addEventListener('beforeunload', (ev) => {
    storeNow();
    if (!dirty()) return;
    ev.preventDefault();
    ev.returnValue = '';
  });

  // ---- The HTML report: the engine's report laid out for A4 -------------------------------
  function buildReport() {
    const report = KavrokReport.read(design.reportHtml(today()));
    $('report').replaceChildren(...report.sections);
    KavrokReport.setFooter(report.footer);
  }
  // The browser's own print command prints the report of the design on
  // screen, or, when there is none that may be printed, only the reason:
  // never the report of an earlier design.
  window.addEventListener('beforeprint', () => {
    if (document.body.classList.contains('print-sheet')) return;
    const m = notTaken();
    if (!m && design.valid()) {
      buildReport();
      return;
    }
    const section = document.createElement('section');
    section.className = 'sheet-page';
    const p = document.createElement('p');
    p.textContent = m ? notTakenText(m) : INVALID;
    section.append(p);
    $('report').replaceChildren(section);
    KavrokReport.setFooter('');
  });
  // Ctrl+P away from a sheet: the report, when it may be printed.
  async function printReport() {
    if (!(await reportMayBePrinted())) return;
    buildReport();
    printNow(false);
  }
  window.addEventListener('afterprint', () => {
    document.body.classList.remove('print-sheet');
    $('sheetPrintout').replaceChildren();
  });
  // The browser's print dialog for the report, or for the sheet laid out in
  // the printout.
  function printNow(sheet) {
    document.body.classList.toggle('print-sheet', sheet);
    window.print();
  }

  // ---- The shown sheet: copied, saved, printed ------------------------------------------
  const SHEET_FILE = ['geometrija', 'model', 'armatura'];
  const SHEET_TITLE = ['Geometrija i djelovanja (mjere u mm)', 'Model kavroka i sile u štapovima [kN]',
    'Nacrt armature i iskaz materijala'];
  // The sheet of the shown tab, -1 on a tab without one.
  function shownSheet() {
    const n = visibleTab();
    return n >= 0 && n < 3 ? n : -1;
  }
  function updateSheetBar() {
    for (const b of $('sheetBar').querySelectorAll('button')) b.disabled = shownSheet() < 0;
  }
  // The engine's picture of the sheet, as kavrok-cli --svg writes it.
  const sheetSvgText = (n) => design.sheetSvg(n, SHEET_WIDTH[n]);
  const sheetFile = (n, ext) => `${exportName()} - ${SHEET_FILE[n]}.${ext}`;

  function copySheet() {
    const n = shownSheet();
    if (n < 0 || refused(false, 'Kopiranje crteža')) return;
    KavrokSheets.copy(sheetSvgText(n)).then((m) => KavrokOffline.notify(m));
  }
  $('sheetCopy').addEventListener('click', copySheet);
  $('sheetSvg').addEventListener('click', () => {
    const n = shownSheet();
    if (n < 0 || refused(false, 'Spremanje crteža')) return;
    const name = sheetFile(n, 'svg');
    download(sheetSvgText(n), name, 'image/svg+xml');
    KavrokOffline.notify(`Crtež je predan pregledniku za preuzimanje: ${name}`);
  });
  $('sheetPng').addEventListener('click', async () => {
    const n = shownSheet();
    if (n < 0 || refused(false, 'Spremanje crteža')) return;
    const name = sheetFile(n, 'png');
    download(await KavrokSheets.pngBlob(sheetSvgText(n), 3000), name, 'image/png');
    KavrokOffline.notify(`Crtež je predan pregledniku za preuzimanje: ${name}`);
  });

  // Printing a sheet: the scale asked in a dialog, the sheet laid out with its
  // title line, then the browser's print dialog.
  const printDialog = /** @type {HTMLDialogElement} */ ($('sheetPrintDialog'));
  let printing = -1;
  function openSheetPrint() {
    const n = shownSheet();
    if (n < 0 || refused(false, 'Ispis')) return;
    printing = n;
    showPrintWhat();
    $('sheetPrintError').hidden = true;
    printDialog.showModal();
    $('sheetScale').focus();
  }
  function showPrintWhat() {
    if (printing < 0) return;
    $('sheetPrintWhat').textContent = `${SHEET_TITLE[printing]}, ${$('sheetPaper').value} ${printing === 2 ? 'položeno' : 'uspravno'}`;
  }
  $('sheetPaper').addEventListener('change', showPrintWhat);
  $('sheetPrint').addEventListener('click', openSheetPrint);
  $('sheetPrintCancel').addEventListener('click', () => printDialog.close());
  printDialog.addEventListener('close', () => $('sheetPrint').focus());
  $('sheetPrintForm').addEventListener('submit', (ev) => {
    ev.preventDefault();
    const n = printing;
    const scale = Number($('sheetScale').value);
    const e = extents[n];
    const error = KavrokSheets.layout($('sheetPrintout'), sheetSvgText(n), {
      landscape: n === 2, paper: $('sheetPaper').value, scale, spanX: e.maxX - e.minX, spanY: e.maxY - e.minY,
      title: (actual) => sheetTitle(n, scale, actual),
    });
    if (error) {
      $('sheetPrintError').textContent = error;
      $('sheetPrintError').hidden = false;
      return;
    }
    printDialog.close();
    printNow(true);
  });
  // The title line of a printed sheet: project, position, the sheet, the
  // scale and the date.
  function sheetTitle(n, scale, actual) {
    const t = (s) => [document.createTextNode(s)];
    const d = today();
    const two = (v) => String(v).padStart(2, '0');
    return [
      [document.createTextNode('Projekt: '), ...markupNodes(input.Projekt)],
      [document.createTextNode('Pozicija: '), ...markupNodes(input.Pozicija)],
      t(SHEET_TITLE[n]),
      t(scale > 0 ? `Mjerilo 1:${scale}` : `Prilagođeno stranici (≈ 1:${E.formatNum(1, actual)})`),
      t(`Kavrok, ${two(d.Dan)}.${two(d.Mjesec)}.${d.Godina}.`),
    ];
  }
  // Ctrl+C and Ctrl+P on a sheet, as in the desktop window; elsewhere a text
  // field copies its text, and Ctrl+P prints the report of the design on
  // screen, refused with the reason when it may not be printed.
  document.addEventListener('keydown', (ev) => {
    if (!(ev.ctrlKey || ev.metaKey) || ev.altKey || ev.shiftKey || reportOpen() || printDialog.open || askDialog.open) return;
    const k = ev.key.toLowerCase();
    const onSheet = document.activeElement === document.body ||
      (shownSheet() >= 0 && $('sheet' + shownSheet()).contains(document.activeElement));
    if (k === 'p' && shownSheet() >= 0) openSheetPrint();
    else if (k === 'p') printReport();
    else if (k === 'c' && onSheet && shownSheet() >= 0 && !String(window.getSelection())) copySheet();
    else return;
    ev.preventDefault();
  });

  // ---- Varijante and Studija ------------------------------------------------------------
  const variantsTab = KavrokRuns.variants(E, () => input, (phiH, phiV, phiM, nH, nV, nM) => {
    // One step of undo: the variant's diameters fixed in the lists, and its counts.
    finishEdit(false);
    remember(null, 'Primijeni varijantu');
    if (phiH > 0) input.PhiH = phiH;
    if (phiV > 0) input.PhiV = phiV;
    if (phiM > 0) input.PhiM = phiM;
    input.nH = nH;
    input.nV = nV;
    input.nM = nM;
    showInput();
    recalculate();
    return { ok: design.valid(), groups: design.groups() };
  }, markupNodes);
  const studyTab = KavrokRuns.study(E, () => input, download, () => refused(false, 'Izvoz studije'), KavrokOffline.notify);

  // ---- Help and "O programu": the window's own texts ------------------------------------
  function openHelp() {
    const html = E.helpPage();
    const from = html.indexOf('<body'), to = html.lastIndexOf('</body>');
    // Parsed inert; its picture, the strut-and-tie model of the design on
    // screen, is put in before anything comes into the page.
    const body = new DOMParser().parseFromString(html.slice(from, to), 'text/html').body;
    for (const img of body.querySelectorAll('img')) {
      if (img.getAttribute('src') !== E.helpModelPicture()) {
        img.remove();
        continue;
      }
      const holder = document.createElement('span');
      holder.innerHTML = design.sheetSvg(1, 140);
      const svg = holder.querySelector('svg');
      svg.setAttribute('role', 'img');
      svg.setAttribute('aria-label', img.alt);
      img.replaceWith(document.adoptNode(svg));
    }
    $('helpText').replaceChildren(...[...body.children].map((n) => document.importNode(n, true)));
    /** @type {HTMLDialogElement} */ ($('helpDialog')).showModal();
    $('helpClose').focus();
  }
  $('cmdHelp').addEventListener('click', openHelp);
  $('helpClose').addEventListener('click', () => /** @type {HTMLDialogElement} */ ($('helpDialog')).close());
  $('cmdAbout').addEventListener('click', () => {
    const body = new DOMParser().parseFromString(`<body>${E.about()}</body>`, 'text/html').body;
    $('aboutText').replaceChildren(...[...body.childNodes].map((n) => document.importNode(n, true)));
    /** @type {HTMLDialogElement} */ ($('aboutDialog')).showModal();
  });
  document.addEventListener('keydown', (ev) => {
    if (ev.key !== 'F1' || reportOpen()) return;
    ev.preventDefault();
    openHelp();
  });

  // ---- Start ---------------------------------------------------------------------------
  // This tab's own design, or one left by a closed tab when the user takes it.
  const kept = await KavrokStore.start((old) => {
    try {
      const bytes = E.projectFileOfInput({ ...design.input(), ...old });
      return bytes instanceof Uint8Array ? bytes : null;
    } catch (e) {
      return null;
    }
  });
  savedState = example;
  if (kept.own) restore(kept.own);
  else if (kept.orphan) {
    const o = kept.orphan;
    const when = o.time ? ` (${new Date(o.time).toLocaleString('hr-HR')})` : '';
    if (window.confirm(`U pregledniku je ostao nespremljeni projekt „${o.name || 'novi projekt'}“${when} iz druge kartice. Vratiti ga u ovu karticu?`))
      restore(o);
    KavrokStore.forget(o);
  }
  showInput();
  recalculate();
  updateButtons();
  let lastTab = 0;
  try {
    lastTab = Number(localStorage.getItem(TAB_KEY));
  } catch (e) {
    /* no storage */
  }
  if (lastTab > 0 && lastTab < tabs.length) selectTab(lastTab, false);
  updateSheetBar();
  document.body.classList.add('ready');
  performance.mark('kavrok-drawn');
  KavrokOffline.start();
  /** @type {any} */ (window).kavrok = { engine: E, design, recalculate, buildReport, get input() { return input; } };
})();
