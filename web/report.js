// @ts-check
// The calculation report for printing: the engine writes it as an HTML page
// (the same document as the RTF report, the sheets as SVG), and the print
// view takes that page's sections, styled by style.css, and its footer line.
'use strict';

const KavrokReport = (() => {
  // The page's sections as nodes of this document, and the text of its footer
  // line before the page's number ("<position> - str. "). Only the body is
  // taken: the page's own style sheet in its head serves it printed on its
  // own, and this page's Content-Security-Policy admits no inline style. The
  // page is parsed inert (no script would run, nothing is fetched).
  function read(html) {
    const from = html.indexOf('<body'), to = html.lastIndexOf('</body>');
    if (from < 0 || to < from) throw new Error('the engine gave no report page');
    const body = new DOMParser().parseFromString(html.slice(from, to), 'text/html').body;
    return {
      sections: [...body.children].map((n) => document.importNode(n, true)),
      footer: body.dataset.footer || 'str. ',
    };
  }

  // A text as a CSS string, nothing in it able to end the string or the rule.
  function cssString(text) {
    return `"${[...text].map((c) => (/["\\]|[\x00-\x1f\x7f]/.test(c)
      ? `\\${c.codePointAt(0).toString(16)} ` : c)).join('')}"`;
  }

  // The footer line of every printed page of the report, as the Word report
  // has it: "<position> - str. N" at the bottom right. The rule is added to
  // the page's own style sheet (a change of the style sheet's rules, which the
  // Content-Security-Policy allows); the sheets printed alone leave it out.
  let footerRule = null;
  function setFooter(lead) {
    const sheet = [...document.styleSheets].find((s) => s.href && /style\.css$/.test(s.href));
    if (!sheet) return;
    if (footerRule) {
      const at = [...sheet.cssRules].indexOf(footerRule);
      if (at >= 0) sheet.deleteRule(at);
    }
    const at = sheet.insertRule(`@page { @bottom-right { content: ${cssString(lead)} counter(page); ` +
      'font: 8pt "Liberation Sans", Arial, sans-serif; } }', 0);
    footerRule = sheet.cssRules[at];
  }

  return { read, setFooter };
})();
