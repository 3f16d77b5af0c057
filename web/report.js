// The calculation report as HTML for printing: the engine's RTF report read
// back paragraph by paragraph, so that both carry the same content; its three
// metafile pictures become the sheets as SVG, and its landscape section a
// landscape page.
'use strict';

const KavrokReport = (() => {
  // Code page 1250, bytes 0x80..0xFF.
  const cp1250 =
    '€\u0081‚\u0083„…†‡\u0088‰Š‹ŚŤŽŹ\u0090‘’“”•–—\u0098™š›śťžź ˇ˘Ł¤Ą¦§¨©Ş«¬\u00ad®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľż' +
    'ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙';

  // Tokens: groups, control words with their parameter, and text.
  function* tokens(rtf) {
    const re = /\\'([0-9a-fA-F]{2})|\\([a-z]+)(-?\d+)? ?|\\([^a-z])|([{}])|([^\\{}\r\n]+)|[\r\n]+/g;
    let m;
    while ((m = re.exec(rtf))) {
      if (m[1]) yield { text: cp1250[parseInt(m[1], 16) - 0x80] || String.fromCharCode(parseInt(m[1], 16)) };
      else if (m[2]) yield { word: m[2], param: m[3] === undefined ? null : Number(m[3]) };
      else if (m[4]) yield m[4] === '*' ? { word: '*' } : { text: m[4] };
      else if (m[5]) yield { group: m[5] };
      else if (m[6]) yield { text: m[6] };
    }
  }

  const skipped = new Set(['fonttbl', 'colortbl', 'footer', 'header', 'fldinst', '*', 'info']);

  function toHtml(bytes, sheets) {
    const rtf = new TextDecoder('latin1').decode(bytes);
    const root = document.createElement('div');
    let page = newPage(root, false);
    let para = null, table = null, row = null, cell = null;
    let fmt = { b: false, i: false, sub: false, sup: false, fs: 20, qc: false, li: 0, header: false };
    const stack = [];
    let skipDepth = 0, depth = 0, skipUnicode = 0, picture = 0, inPict = false, pictDepth = 0;

    function target() {
      if (cell) return cell;
      if (!para) {
        para = document.createElement(fmt.fs >= 30 ? 'h1' : fmt.fs >= 26 ? 'h2' : fmt.fs >= 22 ? 'h3' : 'p');
        if (fmt.qc) para.className = 'centre';
        if (fmt.li) para.classList.add('indent');
        page.append(para);
      }
      return para;
    }
    function addText(t) {
      if (skipUnicode) {
        skipUnicode = 0;
        t = t.slice(1);
        if (!t) return;
      }
      let el = document.createTextNode(t);
      const wrap = (tag, inner) => {
        const e = document.createElement(tag);
        e.append(inner);
        return e;
      };
      if (fmt.sub) el = wrap('sub', el);
      if (fmt.sup) el = wrap('sup', el);
      if (fmt.i) el = wrap('i', el);
      if (fmt.b && !(para && /^H/.test(para.tagName))) el = wrap('b', el);
      target().append(el);
    }

    for (const tk of tokens(rtf)) {
      if (tk.group === '{') {
        ++depth;
        stack.push({ ...fmt });
        continue;
      }
      if (tk.group === '}') {
        if (inPict && depth === pictDepth) {
          inPict = false;
          const svg = sheets[picture++];
          if (svg) {
            const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
            const fig = document.createElement('figure');
            fig.append(document.importNode(doc.documentElement, true));
            (cell || page).append(fig);
          }
        }
        if (skipDepth && depth === skipDepth) skipDepth = 0;
        --depth;
        fmt = stack.pop() || fmt;
        continue;
      }
      if (skipDepth || inPict) continue;
      if (tk.word) {
        const w = tk.word, p = tk.param;
        if (skipped.has(w)) {
          skipDepth = depth;
          continue;
        }
        switch (w) {
          case 'pict':
            inPict = true;
            pictDepth = depth;
            break;
          case 'par':
            if (cell) cell.append(document.createElement('br'));
            else if (para) para = null;
            else target(), (para = null);
            break;
          case 'pard':
            para = null;
            fmt = { ...fmt, qc: false, li: 0, sub: false, sup: false };
            break;
          case 'b': fmt.b = p !== 0; break;
          case 'i': fmt.i = p !== 0; break;
          case 'sub': fmt.sub = true; break;
          case 'super': fmt.sup = true; break;
          case 'nosupersub': fmt.sub = fmt.sup = false; break;
          case 'plain': fmt = { ...fmt, b: false, i: false, sub: false, sup: false }; break;
          case 'fs': fmt.fs = p; break;
          case 'qc': fmt.qc = true; break;
          case 'li': fmt.li = p; break;
          case 'clcbpat': fmt.header = true; break;
          case 'trowd':
            para = null;
            if (!table) {
              table = document.createElement('table');
              page.append(table);
            }
            row = table.insertRow();
            fmt.header = false;
            break;
          case 'intbl':
            if (row && !cell) {
              cell = document.createElement(fmt.header ? 'th' : 'td');
              row.append(cell);
            }
            break;
          case 'cell':
            cell = null;
            break;
          case 'row':
            row = null;
            cell = null;
            break;
          case 'sect':
            page = newPage(root, true);
            para = null;
            table = null;
            break;
          case 'u':
            addText(String.fromCharCode(p < 0 ? p + 65536 : p));
            skipUnicode = 1;
            break;
          case 'tab':
            addText('\t');
            break;
          default:
            break;
        }
        if (w === 'pard' && !row) table = null;
        continue;
      }
      if (tk.text !== undefined) {
        addText(tk.text);
      }
    }
    return root;
  }

  function newPage(root, landscape) {
    const section = document.createElement('section');
    section.className = landscape ? 'sheet-page landscape' : 'sheet-page';
    root.append(section);
    return section;
  }

  return { toHtml };
})();
