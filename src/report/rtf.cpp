#include "report/rtf.h"

#include <algorithm>
#include <cmath>

#include "design/markup.h"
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

// "@c" at position i (with a following character) -> \uN?.
void AppendSymbol(std::string& out, char32_t code) { AppendUnicodeUnit(out, MarkupSymbol(code)); }

}  // namespace

std::string RtfChar(char32_t c) {
  if (c == U'\\' || c == U'{' || c == U'}') return std::string{'\\', static_cast<char>(c)};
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

std::string MarkupToRtf(std::string_view markup) {
  const std::u32string s = Utf8ToUtf32(markup);
  const size_t n = s.size();
  std::string out;
  out.reserve(markup.size() + 16);
  size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == U'@' && i + 1 < n) {
      AppendSymbol(out, s[i + 1]);
      i += 2;
    } else if ((c == U'_' || c == U'^') && i + 1 < n && s[i + 1] == U'{') {
      out += c == U'_' ? "{\\sub " : "{\\super ";
      i += 2;
      while (i < n && s[i] != U'}') {
        if (s[i] == U'@' && i + 1 < n) {
          AppendSymbol(out, s[i + 1]);
          i += 2;
        } else {
          out += RtfChar(s[i]);
          i += 1;
        }
      }
      out += '}';
      i += 1;  // past the closing brace (or the end)
    } else {
      out += RtfChar(c);
      i += 1;
    }
  }
  return out;
}

void TRtf::AddRaw(std::string_view line) { Lines.emplace_back(line); }

void TRtf::Heading1(std::string_view text) {
  Lines.push_back("\\pard\\keepn\\sb240\\sa100\\b\\fs26 " + MarkupToRtf(text) + "\\b0\\fs20\\par");
}

void TRtf::Heading2(std::string_view text) {
  Lines.push_back("\\pard\\keepn\\sb140\\sa60\\b\\fs21 " + MarkupToRtf(text) + "\\b0\\fs20\\par");
}

void TRtf::Paragraph(std::string_view text) {
  Lines.push_back("\\pard\\sa80\\fs20 " + MarkupToRtf(text) + "\\par");
}

void TRtf::IndentedParagraph(std::string_view text) {
  Lines.push_back("\\pard\\li340\\sa50\\fs20 " + MarkupToRtf(text) + "\\par");
}

void TRtf::PictureData(std::string_view emf, double widthMm, double heightMm, std::string_view caption) {
  // R(x): nearest integer, halves to even (the default rounding mode).
  auto r = [](double x) { return std::to_string(static_cast<long long>(std::nearbyint(x))); };
  Lines.push_back("\\pard\\qc\\sb60\\sa60{\\pict\\emfblip\\picw" + r(widthMm * 100) + "\\pich" +
                  r(heightMm * 100) + "\\picwgoal" + r(widthMm * kTwipsPerMm) + "\\pichgoal" +
                  r(heightMm * kTwipsPerMm));
  static const char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(120);
  for (char ch : emf) {
    const auto b = static_cast<unsigned char>(ch);
    line += kHex[b >> 4];
    line += kHex[b & 15];
    if (line.size() >= 120) {
      Lines.push_back(std::move(line));
      line.clear();
      line.reserve(120);
    }
  }
  if (!line.empty()) Lines.push_back(std::move(line));
  Lines.emplace_back("}\\par");
  if (!caption.empty())
    Lines.push_back("\\pard\\qc\\sa140\\fs18\\i " + MarkupToRtf(caption) + "\\i0\\fs20\\par");
}

double TRtf::Picture(const TCrtez& drawing, std::string_view caption, double widthMm, double maxHeightMm) {
  std::string emf;
  double heightMm = WriteEmf(drawing, emf, widthMm);
  // Too tall for its page: the height grows with the width (up to the rounding
  // to a device unit), so scale the width by the excess and shave off what the
  // rounding may still leave.
  for (int attempt = 0; maxHeightMm > 0 && heightMm > maxHeightMm && attempt < 8; ++attempt) {
    double w = widthMm * maxHeightMm / heightMm;
    widthMm = attempt == 0 ? w : std::min(w, widthMm - 0.1);
    emf.clear();
    heightMm = WriteEmf(drawing, emf, widthMm);
  }
  PictureData(emf, widthMm, heightMm, caption);
  return widthMm;
}

void TRtf::TableRow(const std::vector<int>& widths, bool header, const std::vector<std::string>& cells) {
  std::string def = "\\trowd\\trgaph60\\trleft0";
  long long edge = 0;
  for (int w : widths) {
    edge += w;
    def +=
        "\\clbrdrt\\brdrs\\brdrw8\\clbrdrl\\brdrs\\brdrw8\\clbrdrb\\brdrs\\brdrw8"
        "\\clbrdrr\\brdrs\\brdrw8";
    if (header) def += "\\clcbpat2";
    def += "\\cellx" + std::to_string(edge);
  }
  Lines.push_back(std::move(def));
  std::string row;
  for (const std::string& cell : cells) {
    row += "\\pard\\intbl\\fs18 ";
    if (header) row += "\\b ";
    row += MarkupToRtf(cell);
    if (header) row += "\\b0 ";
    row += "\\cell ";
  }
  row += "\\row";
  Lines.push_back(std::move(row));
}

std::string TRtf::Text() const {
  size_t size = 0;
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
