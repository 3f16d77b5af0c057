/*
 * Converts symbol markup to Unicode or to plain text, with one code table for each. The two
 * Unicode forms share MarkupToUtf32 and differ just in the final encoding, so they resolve symbols
 * alike. MarkupToAscii walks the text itself, because a symbol may become several letters or
 * nothing and the sub- and superscript braces have to go.
 */
#include "design/markup.h"

#include "base/encoding.h"

namespace kavrok {

namespace {

// Plain-text spelling of a symbol code; nullptr when the code is dropped.
const char* SymbolAscii(char32_t code) {
  // Covers fewer codes than MarkupSymbol: D, S, ^, ~ and @ have no spelling here, so "@D" gives a
  // letter in Unicode and nothing in plain text.
  switch (code) {
    case U'a':
      return "alfa";
    case U'b':
      return "beta";
    case U'd':
      return "fi";
    case U'e':
      return "eps";
    case U'f':
      return "fi";
    case U'g':
      return "gama";
    case U'h':
      return "eta";
    case U'n':
      return "ni";
    case U'o':
      // The one spelling in this table that is not ASCII.
      return "\u00B0";
    case U'r':
      return "ro";
    case U's':
      return "sigma";
    case U't':
      return "theta";
    case U'x':
      return "*";
    case U'y':
      return "psi";
    case U'X':
      return "ksi";
    case U'<':
      return "<=";
    case U'>':
      return ">=";
    default:
      return nullptr;
  }
}

}  // namespace

char16_t MarkupSymbol(char32_t code) {
  switch (code) {
    case U'a':
      return u'\u03B1';
    case U'b':
      return u'\u03B2';
    case U'd':
      return u'\u00D8';
    case U'e':
      return u'\u03B5';
    case U'f':
      return u'\u03C6';
    case U'g':
      return u'\u03B3';
    case U'h':
      return u'\u03B7';
    case U'n':
      return u'\u03BD';
    case U'o':
      return u'\u00B0';
    case U'r':
      return u'\u03C1';
    case U's':
      return u'\u03C3';
    case U't':
      return u'\u03B8';
    case U'x':
      return u'\u00B7';
    case U'y':
      return u'\u03C8';
    case U'X':
      return u'\u03BE';
    case U'<':
      return u'\u2264';
    case U'>':
      return u'\u2265';
    case U'D':
      return u'\u0394';
    case U'S':
      return u'\u03A3';
    case U'^':
      return u'\u221A';
    case U'~':
      return u'\u2248';
    // "@@" writes a literal at sign.
    case U'@':
      return u'@';
    default:
      return u'?';
  }
}

namespace {

// Symbol codes resolved, every other character passed through.
std::u32string MarkupToUtf32(std::string_view markup) {
  std::u32string s = Utf8ToUtf32(markup);
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // An "@" at the very end has no code after it and is passed through as it stands.
    if (s[i] == U'@' && i + 1 < s.size()) {
      out.push_back(MarkupSymbol(s[i + 1]));
      ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

std::u16string MarkupToUnicode(std::string_view markup) {
  std::u16string out;
  for (char32_t c : MarkupToUtf32(markup)) AppendUtf16(out, c);
  return out;
}

std::string MarkupToUnicodeUtf8(std::string_view markup) { return Utf32ToUtf8(MarkupToUtf32(markup)); }

std::string MarkupToAscii(std::string_view markup) {
  std::u32string s = Utf8ToUtf32(markup);
  std::string out;
  // Just a starting size: a spelling can outgrow its markup, as "@s" does when it becomes "sigma".
  out.reserve(markup.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c == U'@' && i + 1 < s.size()) {
      if (const char* t = SymbolAscii(s[i + 1])) out += t;
      // The code is skipped even when it has no spelling, so an unknown one leaves no trace, where
      // MarkupSymbol would give a question mark.
      ++i;
    } else if ((c == U'_' || c == U'^') && i + 1 < s.size() && s[i + 1] == U'{') {
      // Skips the marker and its opening brace together, so "V_{Ed} @< 5" becomes "VEd <= 5"; a
      // "_" or "^" without a brace is kept as text.
      ++i;
    } else if (c == U'}') {
      // braces closing a run are dropped wherever they stand
    } else {
      out += CodePointToUtf8(c);
    }
  }
  return out;
}

}  // namespace kavrok
