#include "report/html.h"

#include <type_traits>
#include <variant>

#include "drawing/svg.h"

namespace kavrok {

namespace {

// The page's look: A4 as the RTF report sets it (20 mm margins, the turned
// section 15 mm), on screen the pages on a grey desk. Printed, a table's head
// repeats on every page it runs onto (the browser's own, thead being a
// table-header-group), rows and pictures are kept whole.
const char* const kStyle = R"(@page { size: A4 portrait; margin: 20mm; }
@page landscape { size: A4 landscape; margin: 15mm; }
body { margin: 0; background: #fff; color: #000; font: 10pt/1.3 "Liberation Sans", Arial, sans-serif; }
.sheet-page.landscape { page: landscape; break-before: page; }
h1 { font-size: 16pt; margin: 0 0 6pt; }
h2 { font-size: 13pt; margin: 12pt 0 5pt; break-after: avoid; }
h3 { font-size: 10.5pt; margin: 7pt 0 3pt; break-after: avoid; }
p { margin: 0 0 4pt; }
p.indent { margin: 0 0 2.5pt 6mm; white-space: pre-wrap; }
table { border-collapse: collapse; margin: 0 0 4pt; width: 100%; font-size: 9pt; }
th, td { border: 0.5pt solid #000; padding: 1pt 3pt; text-align: left; vertical-align: top; }
th { background: #e1e1e1; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
figure { margin: 3pt 0; text-align: center; break-inside: avoid; }
figure svg { max-width: 100%; height: auto; }
figcaption { font-size: 9pt; font-style: italic; margin: 3pt 0 7pt; }
sub, sup { font-size: 75%; line-height: 0; }
@media screen {
  body { background: #7a7a7a; }
  .sheet-page { box-sizing: border-box; background: #fff; width: 210mm; min-height: 297mm; margin: 8mm auto; padding: 20mm; }
  .sheet-page.landscape { width: 297mm; min-height: 210mm; padding: 15mm; }
}
)";

// Characters HTML does not allow in a document's text: the control
// characters but tab, line feed and carriage return, and the noncharacters.
bool Forbidden(char32_t c) {
  if (c < 0x20) return c != U'\t' && c != U'\n' && c != U'\r';
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c >= 0xFDD0 && c <= 0xFDEF) return true;
  return (c & 0xFFFE) == 0xFFFE;
}

void AppendChar(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    case U'"':
      out += "&quot;";
      return;
    case U'\'':
      out += "&#39;";
      return;
    default:
      out += CodePointToUtf8(Forbidden(c) ? U'\uFFFD' : c);
  }
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  for (char32_t c : Utf8ToUtf32(utf8)) AppendChar(out, c);
  return out;
}

// A text as a CSS string's contents, read back as the same characters as
// the HTML text (those HTML does not allow as U+FFFD): quote and backslash
// escaped, line ends, tabs and what could end the style element as hex
// escapes.
std::string CssString(std::string_view utf8) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (char32_t c : Utf8ToUtf32(utf8)) {
    if (Forbidden(c)) c = U'\uFFFD';
    if (c == U'"' || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == U'<' || c == U'>' || c == U'&') {
      out += '\\';
      out += hex[c >> 4];
      out += hex[c & 0xF];
      out += ' ';
    } else {
      out += CodePointToUtf8(c);
    }
  }
  return out;
}

class THtml {
 public:
  explicit THtml(std::string& output) : out(output) {}

  void Block(const TBlock& block) { WriteBlock(*this, block); }
  // The blocks of each kind, as WriteBlock hands them over.

  void Section(const TSection& s) {
    if (open) out += "</section>\n";
    out += s.Landscape ? "<section class=\"sheet-page landscape\">\n" : "<section class=\"sheet-page\">\n";
    open = true;
  }

  void End() {
    if (open) out += "</section>\n";
    open = false;
  }

  void Heading(const THeading& h) {
    // The title <h1>, chapters <h2>, their parts <h3>.
    const char level = h.Level <= 0 ? '1' : h.Level == 1 ? '2' : '3';
    out += std::string("<h") + level + ">" + HtmlText(h.Text) + "</h" + level + ">\n";
  }

  void Paragraph(const TParagraph& p) {
    out += p.Indented ? "<p class=\"indent\">" : "<p>";
    out += HtmlText(p.Text) + "</p>\n";
  }

  void Row(const TTableRow& row) {
    out += "<tr>";
    for (const TText& cell : row.Cells)
      out += row.Header ? "<th scope=\"col\">" + HtmlText(cell) + "</th>" : "<td>" + HtmlText(cell) + "</td>";
    out += "</tr>\n";
  }

  void Table(const TTable& t) {
    out += "<table>\n";
    // The header rows the table begins with are its head; the rest its body.
    size_t head = 0;
    while (head < t.Rows.size() && t.Rows[head].Header) ++head;
    if (head > 0) {
      out += "<thead>\n";
      for (size_t i = 0; i < head; ++i) Row(t.Rows[i]);
      out += "</thead>\n";
    }
    if (head < t.Rows.size()) {
      out += "<tbody>\n";
      for (size_t i = head; i < t.Rows.size(); ++i) Row(t.Rows[i]);
      out += "</tbody>\n";
    }
    out += "</table>\n";
  }

  void Picture(const TPicture& p) {
    std::string svg = WriteSvg(p.Sheet, p.WidthMm);
    // Inside HTML the picture needs no XML declaration.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    out += "<figure>\n" + svg;
    if (!p.Caption.empty()) out += "<figcaption>" + HtmlText(p.Caption) + "</figcaption>\n";
    out += "</figure>\n";
  }

 private:
  std::string& out;
  bool open = false;
};

}  // namespace

std::string HtmlText(const TText& text) {
  std::string out;
  for (const TRun& run : text) {
    const char* tag = run.Script == TScript::Sub ? "sub" : run.Script == TScript::Super ? "sup" : nullptr;
    if (tag) out += std::string("<") + tag + ">";
    ForEachChar(run.Markup, [&](char32_t c, bool) { AppendChar(out, c); });
    if (tag) out += std::string("</") + tag + ">";
  }
  return out;
}

std::string FooterLead(const TDocument& doc) {
  // As the RTF report's footer: "<footer> - str. N", or "str. N" alone.
  return (doc.Footer.empty() ? std::string() : PlainText(doc.Footer) + " - ") + "str. ";
}

std::string HtmlDocument(const TDocument& doc) {
  // The title of the page: the report's title and the footer's text.
  std::string title;
  for (const TBlock& b : doc.Blocks)
    if (const auto* h = std::get_if<THeading>(&b); h && h->Level <= 0) {
      title = PlainText(h->Text);
      break;
    }
  if (!doc.Footer.empty()) title += (title.empty() ? "" : " - ") + PlainText(doc.Footer);

  std::string out;
  out.reserve(1 << 18);
  out += "<!DOCTYPE html>\n<html lang=\"hr\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += Escaped(title);
  out += "</title>\n<style>\n";
  out += kStyle;
  // The footer line of every page, at its right below the text, the page's
  // number after it.
  const std::string lead = FooterLead(doc);
  out += "@page { @bottom-right { content: \"" + CssString(lead) +
         "\" counter(page); font: 8pt \"Liberation Sans\", Arial, sans-serif; } }\n";
  out += "</style>\n</head>\n<body data-footer=\"" + Escaped(lead) + "\">\n";
  THtml html(out);
  html.Section(TSection{false});
  for (const TBlock& b : doc.Blocks) html.Block(b);
  html.End();
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace kavrok
