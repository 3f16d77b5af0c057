// Fast fixed-point text of the exchange files: the same text as
// FormatFixed(3, x) of core/numbers.h, without its two formatting passes.
#pragma once

#include <charconv>
#include <string>

namespace kavrok {

// Appends x with three decimals and a decimal point; a value that rounds to
// zero is written 0.000, never -0.000.
inline void AppendFixed3(std::string& out, double x) {
  char buf[352];  // the longest double in fixed notation fits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 3);
  if (ec != std::errc()) {
    out += "0.000";
    return;
  }
  const char* begin = buf;
  if (*begin == '-') {
    bool zero = true;
    for (const char* p = begin + 1; p < end; ++p)
      if (*p >= '1' && *p <= '9') zero = false;
    if (zero) ++begin;
  }
  out.append(begin, static_cast<size_t>(end - begin));
}

inline std::string Fixed3(double x) {
  std::string s;
  AppendFixed3(s, x);
  return s;
}

}  // namespace kavrok
