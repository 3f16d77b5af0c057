// @ts-check
// The calculation report for printing: the engine writes it as an HTML page
// (the same document as the RTF report, the sheets as SVG), and the print
// view takes that page's sections, styled by style.css.
'use strict';

const KavrokReport = (() => {
  // The sections of the page's body as nodes of this document. Only the body
  // is read: the page's own style sheet in its head serves it printed on its
  // own, and this page's Content-Security-Policy admits no inline style. The
  // body is parsed inert (no script would run, nothing is fetched).
  function sections(html) {
    const from = html.indexOf('<body>'), to = html.lastIndexOf('</body>');
    if (from < 0 || to < from) throw new Error('the engine gave no report page');
    const body = new DOMParser().parseFromString(html.slice(from + 6, to), 'text/html').body;
    return [...body.children].map((n) => document.importNode(n, true));
  }

  return { sections };
})();
