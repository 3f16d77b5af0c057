// Reads RTF text back for the tests: escapes and control words out, the
// characters they stand for in, as UTF-8.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "core/text.h"

namespace kavrok::rtfread {

// Plain text of an RTF fragment: \'xx through code page 1250, \uN? as UTF-16
// (surrogate pairs joined), \\ \{ \} as the character, other control words
// and group braces dropped.
inline std::string PlainText(std::string_view rtf) {
  std::u32string out;
  char16_t high = 0;
  size_t i = 0;
  const size_t n = rtf.size();
  while (i < n) {
    char c = rtf[i];
    if (c == '{' || c == '}' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      out += static_cast<char32_t>(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    char d = rtf[i + 1];
    if (d == '\\' || d == '{' || d == '}') {
      out += static_cast<char32_t>(d);
      i += 2;
      continue;
    }
    if (d == '\'') {
      int b = std::stoi(std::string(rtf.substr(i + 2, 2)), nullptr, 16);
      out += Cp1250Char(static_cast<unsigned char>(b));
      i += 4;
      continue;
    }
    // Control word: letters, an optional signed number, an optional blank.
    size_t j = i + 1;
    while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    std::string word(rtf.substr(i + 1, j - i - 1));
    size_t k = j;
    if (k < n && rtf[k] == '-') ++k;
    while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
    std::string num(rtf.substr(j, k - j));
    if (k < n && rtf[k] == ' ') ++k;
    if (word == "u") {
      int v = std::stoi(num);
      if (v < 0) v += 65536;
      if (k < n && rtf[k] == '?') ++k;  // the one fallback character (\uc1)
      if (v >= 0xD800 && v < 0xDC00) {
        high = static_cast<char16_t>(v);
      } else if (v >= 0xDC00 && v < 0xE000 && high) {
        out += 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (v - 0xDC00);
        high = 0;
      } else {
        out += static_cast<char32_t>(v);
      }
    } else if (word == "par" || word == "cell") {
      out += U'\n';
    }
    i = k;
  }
  return Utf32ToUtf8(out);
}

}  // namespace kavrok::rtfread
