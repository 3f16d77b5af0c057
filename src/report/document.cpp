#include "report/document.h"

#include <algorithm>

#include "drawing/emf.h"

namespace kavrok {

TText ParseMarkup(std::string_view markup) {
  const std::u32string s = Utf8ToUtf32(markup);
  const size_t n = s.size();
  TText out;
  std::u32string line;  // the normal run being gathered
  auto endLine = [&] {
    if (line.empty()) return;
    out.push_back({TScript::Normal, Utf32ToUtf8(line)});
    line.clear();
  };
  size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == U'@' && i + 1 < n) {
      line += s.substr(i, 2);
      i += 2;
    } else if ((c == U'_' || c == U'^') && i + 1 < n && s[i + 1] == U'{') {
      endLine();
      i += 2;
      const size_t from = i;
      while (i < n && s[i] != U'}') i += s[i] == U'@' && i + 1 < n ? size_t{2} : size_t{1};
      out.push_back({c == U'_' ? TScript::Sub : TScript::Super, Utf32ToUtf8(s.substr(from, i - from))});
      i += 1;  // past the closing brace (or the end)
    } else {
      line += c;
      i += 1;
    }
  }
  endLine();
  return out;
}

std::string PlainText(const TText& text) {
  std::u32string out;
  for (const TRun& run : text) ForEachChar(run.Markup, [&](char32_t c, bool) { out += c; });
  return Utf32ToUtf8(out);
}

double FitPictureWidth(const TCrtez& sheet, double widthMm, double maxHeightMm) {
  double heightMm = EmfHeightMm(sheet, widthMm);
  // Too tall for its page: the height grows with the width (up to the rounding
  // to a device unit), so scale the width by the excess and shave off what the
  // rounding may still leave.
  for (int attempt = 0; maxHeightMm > 0 && heightMm > maxHeightMm && attempt < 8; ++attempt) {
    const double w = widthMm * maxHeightMm / heightMm;
    widthMm = attempt == 0 ? w : std::min(w, widthMm - 0.1);
    heightMm = EmfHeightMm(sheet, widthMm);
  }
  return widthMm;
}

}  // namespace kavrok
