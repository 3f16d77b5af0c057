/*
 * Builds the RTF in two stages: the block methods append finished lines to Lines, then Text joins
 * them. Document sets the order: it opens the outer group with code page, font, colours and page,
 * passes the blocks on through WriteBlock, and closes the group last. The document's words go
 * through RtfText and RtfChar, which escape them, while control words are written as literals.
 * Since \pard resets only paragraph formatting, the blocks with text state their own font size.
 */
#include "report/rtf.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "drawing/emf.h"

namespace kavrok {

namespace {

// \uN? for one UTF-16 unit; N is a signed 16-bit number in RTF.
void AppendUnicodeUnit(std::string& out, char16_t unit) {
  int n = unit;
  if (n > 32767) n -= 65536;
  out += "\\u";
  out += std::to_string(n);
  out += '?';
}

void AppendUnicode(std::string& out, char32_t c) {
  std::u16string units;
  AppendUtf16(units, c);
  for (char16_t unit : units) AppendUnicodeUnit(out, unit);
}

}  // namespace

std::string RtfChar(char32_t c) {
  // These three are RTF syntax; unescaped, they would open or close groups or start a control
  // word.
  if (c == U'\\' || c == U'{' || c == U'}') return std::string{'\\', static_cast<char>(c)};
  // A tab passes; no other control character reaches the report's text.
  if (IsControlChar(c) && c != U'\t') return " ";
  if (c < 128) return std::string(1, static_cast<char>(c));
  std::string out;
  int b = Cp1250Byte(c);
  if (b >= 128) {
    static const char kHex[] = "0123456789abcdef";
    out = "\\'";
    out += kHex[(b >> 4) & 15];
    out += kHex[b & 15];
  } else {
    AppendUnicode(out, c);
  }
  return out;
}

std::string RtfText(const TText& text) {
  std::string out;
  for (const TRun& run : text) {
    // The group confines the raised or lowered script to this run, so nothing has to switch it
    // off.
    if (run.Script != TScript::Normal) out += run.Script == TScript::Sub ? "{\\sub " : "{\\super ";
    ForEachChar(run.Markup, [&](char32_t c, bool symbol) {
      if (symbol)
        AppendUnicodeUnit(out, static_cast<char16_t>(c));  // every symbol is one UTF-16 unit
      else
        out += RtfChar(c);
    });
    if (run.Script != TScript::Normal) out += '}';
  }
  return out;
}

std::string MarkupToRtf(std::string_view markup) { return RtfText(ParseMarkup(markup)); }

void TRtf::Document(const TDocument& doc) {
  const auto n = [](int v) { return std::to_string(v); };
  Lines.emplace_back("{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0");
  Lines.emplace_back("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}");
  // The empty entry before the first semicolon is colour 0, the automatic one, which makes the
  // light grey number 2, as \clcbpat2 in Table expects.
  Lines.emplace_back(
      "{\\colortbl;\\red0\\green0\\blue0;\\red225\\green225\\blue225;\\red180\\green0\\blue0;}");
  const std::string margin = n(kPortraitMarginTw);
  Lines.push_back("\\paperw" + n(kPortraitWidthTw) + "\\paperh" + n(kPortraitHeightTw) + "\\margl" + margin +
                  "\\margr" + margin + "\\margt" + margin + "\\margb" + margin + "\\f0\\fs20");
  // \f0 again inside the footer: LibreOffice does not apply \deff0 there and
  // would set the footer in its serif default.
  const std::string footer = doc.Footer.empty() ? std::string() : RtfText(doc.Footer) + " - ";
  Lines.push_back("{\\footer\\pard\\qr\\f0\\fs16 " + footer +
                  "str. {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
  for (const TBlock& b : doc.Blocks) Block(b);
  Lines.emplace_back("}");
}

void TRtf::Block(const TBlock& block) { WriteBlock(*this, block); }

void TRtf::Heading(const THeading& heading) {
  // \keepn holds a heading on the page of the paragraph after it; the top level goes without.
  // Sizes are in half-points, so \fs26 is 13 pt.
  const std::string text = RtfText(heading.Text);
  if (heading.Level <= 0)
    Lines.push_back("\\pard\\sa60\\b\\fs32 " + text + "\\b0\\fs20\\par");
  else if (heading.Level == 1)
    Lines.push_back("\\pard\\keepn\\sb240\\sa100\\b\\fs26 " + text + "\\b0\\fs20\\par");
  else
    Lines.push_back("\\pard\\keepn\\sb140\\sa60\\b\\fs21 " + text + "\\b0\\fs20\\par");
}

void TRtf::Paragraph(const TParagraph& paragraph) {
  Lines.push_back((paragraph.Indented ? "\\pard\\li340\\sa50\\fs20 " : "\\pard\\sa80\\fs20 ") +
                  RtfText(paragraph.Text) + "\\par");
}

void TRtf::PictureData(std::string_view emf, double widthMm, double heightMm, const TText& caption) {
  // R(x): nearest integer, halves to even (the default rounding mode).
  auto r = [](double x) { return std::to_string(static_cast<long long>(std::nearbyint(x))); };
  // \picw and \pich are in hundredths of a millimetre (165 mm gives 16500), the goal sizes in
  // twips. The \pict group opened here stays open until the hex data is out.
  Lines.push_back("\\pard\\qc\\sb60\\sa60{\\pict\\emfblip\\picw" + r(widthMm * 100) + "\\pich" +
                  r(heightMm * 100) + "\\picwgoal" + r(widthMm * kTwipsPerMm) + "\\pichgoal" +
                  r(heightMm * kTwipsPerMm));
  static const char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(120);
  for (char ch : emf) {
    // Unsigned first, since a negative char would give a negative index into kHex.
    const auto b = static_cast<unsigned char>(ch);
    line += kHex[b >> 4];
    line += kHex[b & 15];
    // 120 digits are 60 bytes; readers ignore the line breaks between hex digits.
    if (line.size() >= 120) {
      Lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      line.clear();
      line.reserve(120);
    }
  }
  if (!line.empty()) Lines.push_back(std::move(line));
  Lines.emplace_back("}\\par");
  if (!caption.empty()) Lines.push_back("\\pard\\qc\\sa140\\fs18\\i " + RtfText(caption) + "\\i0\\fs20\\par");
}

void TRtf::Picture(const TPicture& picture) {
  std::string emf;
  // The height follows from the width and is known only once the metafile is rendered.
  const double heightMm = WriteEmf(picture.Sheet, emf, picture.WidthMm);
  PictureData(emf, picture.WidthMm, heightMm, picture.Caption);
}

void TRtf::Table(const TTable& table) {
  for (const TTableRow& r : table.Rows) {
    std::string def = "\\trowd\\trgaph60\\trleft0";
    long long edge = 0;
    for (int w : table.ColumnsTw) {
      // \cellx wants the right edge of a cell, not its width: widths 1000, 2000, 1500 give 1000,
      // 3000, 4500. A row needs as many cells as ColumnsTw has entries.
      edge += w;
      def +=
          "\\clbrdrt\\brdrs\\brdrw8\\clbrdrl\\brdrs\\brdrw8\\clbrdrb\\brdrs\\brdrw8"
          "\\clbrdrr\\brdrs\\brdrw8";
      if (r.Header) def += "\\clcbpat2";
      def += "\\cellx" + std::to_string(edge);
    }
    Lines.push_back(std::move(def));
    std::string row;
    for (const TText& cell : r.Cells) {
      row += "\\pard\\intbl\\fs18 ";
      if (r.Header) row += "\\b ";
      row += RtfText(cell);
      if (r.Header) row += "\\b0 ";
      row += "\\cell ";
    }
    row += "\\row";
    Lines.push_back(std::move(row));
  }
}

void TRtf::Section(const TSection& section) {
  const auto n = [](int v) { return std::to_string(v); };
  // A4 turned: the upright height is the width.
  const bool turned = section.Landscape;
  const std::string margin = n(turned ? kLandscapeMarginTw : kPortraitMarginTw);
  // \sectd drops the previous section's settings, so page size and margins are written out in full
  // for both orientations.
  Lines.push_back(std::string("\\sect\\sectd") + (turned ? "\\lndscpsxn" : "") + "\\pgwsxn" +
                  n(turned ? kPortraitHeightTw : kPortraitWidthTw) + "\\pghsxn" +
                  n(turned ? kPortraitWidthTw : kPortraitHeightTw) + "\\marglsxn" + margin + "\\margrsxn" +
                  margin + "\\margtsxn" + margin + "\\margbsxn" + margin);
}

std::string TRtf::Text() const {
  size_t size = 0;
  // The 2 is for CR LF, which makes the reserved size exact.
  for (const std::string& l : Lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& l : Lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace kavrok
