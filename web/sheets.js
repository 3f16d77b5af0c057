// @ts-check
// One sheet out of the page: saved as SVG (the engine's own picture, the same
// bytes as kavrok-cli --svg writes) or PNG, copied to the clipboard, and laid
// out for printing on A4 or A3, fitted to the page or at 1:10 ... 1:50 with a
// title line.
//
// The sheets are drawn in millimetres of the beam: a picture of the sheet
// spans its extents (grown by 1 % on every side), so at 1:N it is
// (extent width) / N millimetres wide on paper.
'use strict';

const KavrokSheets = (() => {
  // The paper of a printed sheet as style.css sets it (@page sheet,
  // sheetLandscape, sheetA3, sheetA3Landscape): A4 or A3 with 10 mm margins,
  // the title line below the picture.
  const PAPER = { A4: { w: 210, h: 297 }, A3: { w: 297, h: 420 } };
  const MARGIN = 10;
  const TITLE = 14; // mm kept for the title line and its gap
  const SLACK = 0.5; // mm, so that rounding never pushes the line onto a second page

  /** The room for the picture on a page, in mm. */
  function room(landscape, paper) {
    const sheet = PAPER[paper] || PAPER.A4;
    const p = landscape ? { w: sheet.h, h: sheet.w } : sheet;
    return { w: p.w - 2 * MARGIN - SLACK, h: p.h - 2 * MARGIN - TITLE - SLACK };
  }

  /** Width and height (mm) of the engine's picture, from its svg element. */
  function pictureMm(svg) {
    return { w: parseFloat(svg.getAttribute('width')), h: parseFloat(svg.getAttribute('height')) };
  }

  const mm = (v) => `${Math.round(v * 1000) / 1000}mm`;

  /**
   * Lays the sheet out in `holder` for printing. Returns '' or, when the
   * sheet does not fit the page at that scale, the message to show.
   * @param {HTMLElement} holder
   * @param {string} svgText the engine's SVG of the sheet
   * @param {{ landscape: boolean, paper?: string, scale: number, spanX: number, spanY: number,
   *   title: (scale: number) => Node[][] }} o paper 'A4' (the default) or 'A3'; scale 0 fits the page; span:
   *   the picture's extents in drawing units (mm of the beam); title: the
   *   title line's fields for the scale printed (1:scale)
   */
  function layout(holder, svgText, o) {
    if (!(o.spanX > 0 && o.spanY > 0)) return 'List je prazan.';
    const paper = o.paper === 'A3' ? 'A3' : 'A4';
    const space = room(o.landscape, paper);
    const picture = document.createElement('div');
    picture.className = 'picture';
    picture.innerHTML = svgText; // the engine's SVG: texts escaped, no scripts
    const svg = picture.querySelector('svg');
    const own = pictureMm(svg);
    let w, h;
    if (o.scale > 0) {
      w = o.spanX / o.scale;
      h = o.spanY / o.scale;
      if (w > space.w || h > space.h) {
        return `List u mjerilu 1:${o.scale} ne stane na stranicu ${paper} (treba ${Math.ceil(w)} × ${Math.ceil(h)} mm, ` +
          `stane ${Math.floor(space.w)} × ${Math.floor(space.h)} mm). Odaberite sitnije mjerilo, veći papir ili "Prilagodi stranici".`;
      }
    } else {
      w = Math.min(space.w, (space.h * own.w) / own.h);
      h = (w * own.h) / own.w;
    }
    svg.setAttribute('width', mm(w));
    svg.setAttribute('height', mm(h));
    const line = document.createElement('div');
    line.className = 'titleline';
    for (const field of o.title(o.spanX / w)) {
      const cell = document.createElement('span');
      cell.append(...field);
      line.append(cell);
    }
    holder.className = [o.landscape ? 'landscape' : '', paper === 'A3' ? 'a3' : ''].join(' ').trim();
    holder.replaceChildren(picture, line);
    return '';
  }

  /**
   * The sheet as a PNG picture `widthPx` wide on white.
   * @param {string} svgText
   * @param {number} widthPx
   * @returns {Promise<Blob>}
   */
  async function pngBlob(svgText, widthPx) {
    const url = URL.createObjectURL(new Blob([svgText], { type: 'image/svg+xml' }));
    try {
      const img = new Image();
      img.src = url;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = widthPx;
      canvas.height = Math.max(1, Math.round((widthPx * img.naturalHeight) / img.naturalWidth));
      const g = canvas.getContext('2d');
      g.fillStyle = '#ffffff';
      g.fillRect(0, 0, canvas.width, canvas.height);
      g.drawImage(img, 0, 0, canvas.width, canvas.height);
      return await new Promise((resolve, reject) =>
        canvas.toBlob((b) => (b ? resolve(b) : reject(new Error('PNG'))), 'image/png'));
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  /**
   * The sheet to the clipboard: as SVG and as a picture where the browser
   * takes both, else as a picture. Resolves to the message for the user.
   * @param {string} svgText
   * @returns {Promise<string>}
   */
  async function copy(svgText) {
    const C = /** @type {any} */ (globalThis).ClipboardItem;
    if (!navigator.clipboard || !navigator.clipboard.write || !C)
      return 'Preglednik ne dopušta kopiranje crteža; spremite ga kao SVG ili PNG.';
    const svg = () => new Blob([svgText], { type: 'image/svg+xml' });
    const png = pngBlob(svgText, 2400);
    const both = typeof C.supports === 'function' && C.supports('image/svg+xml');
    try {
      if (both) {
        try {
          await navigator.clipboard.write([new C({ 'image/png': png, 'image/svg+xml': svg() })]);
          return 'Crtež je kopiran (SVG i slika).';
        } catch (e) {
          /* the picture alone below */
        }
      }
      await navigator.clipboard.write([new C({ 'image/png': png })]);
      return 'Crtež je kopiran kao slika.';
    } catch (e) {
      return 'Preglednik nije dopustio kopiranje crteža; spremite ga kao SVG ili PNG.';
    }
  }

  return { layout, pngBlob, copy, room };
})();
