#include "base/numbers.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

// The texts are {fmt}'s and the values read fast_float's, in the desktop and
// the web build alike (the WebAssembly build's standard library has no
// floating-point to_chars and from_chars): both are exact, round halves to
// even and give the texts and doubles of printf and std::to_chars /
// std::from_chars.

namespace kavrok {

double Max(double a, double b) { return b > a ? b : a; }
double Min(double a, double b) { return b >= a ? a : b; }

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// The text of AppendFixed by integer arithmetic, within the range of
// ScaledDigits (the same text as {fmt}'s, several times quicker).
bool AppendFixedExact(std::string& out, int decimals, double x) {
  uint64_t n = 0;
  if (!ScaledDigits(decimals, x, n)) return false;
  const bool zero = n == 0;
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < decimals; ++i, n /= 10) *--p = static_cast<char>('0' + n % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (x < 0 && !zero) *--p = '-';  // never -0
  out.append(p, static_cast<size_t>(end - p));
  return true;
}

// The shortest text of a finite x as std::to_chars(first, last, x) lays it
// out, from {fmt}'s shortest digits (which it writes in its own layout): the
// digits fixed or with an exponent, whichever is shorter (fixed when equal); a
// whole number written fixed shows all its digits, exactly.
void AppendShortestFinite(std::string& out, double x) {
  char buf[64];
  const char* const end = fmt::format_to_n(buf, sizeof buf, "{}", x).out;
  const char* p = buf;
  if (*p == '-') out += *p++;
  // The value is 0.digits * 10^point, digits without leading or trailing zeros.
  char digits[24];
  int n = 0, point = 0;
  bool afterPoint = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (n == 0 && *p == '0') {
      if (afterPoint) --point;
    } else {
      digits[n++] = *p;
      if (!afterPoint) ++point;
    }
  }
  if (p < end) {  // e+XX or e-XX
    int e = 0;
    for (const char* q = p + 2; q < end; ++q) e = e * 10 + (*q - '0');
    point += p[1] == '-' ? -e : e;
  }
  while (n > 0 && digits[n - 1] == '0') --n;
  if (n == 0) {
    out += '0';
    return;
  }
  const int exponent = point - 1, absExponent = exponent < 0 ? -exponent : exponent;
  const int sciSize = n + (n > 1 ? 1 : 0) + 2 + (absExponent < 100 ? 2 : 3);
  const int fixedSize = point <= 0 ? 2 + -point + n : point >= n ? point : n + 1;
  if (sciSize < fixedSize) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    out += exponent < 0 ? "e-" : "e+";
    if (absExponent < 10) out += '0';
    out += std::to_string(absExponent);
  } else if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out.append(digits, static_cast<size_t>(n));
  } else if (point >= n) {
    fmt::format_to(std::back_inserter(out), "{:.0f}", x < 0 ? -x : x);
  } else {
    out.append(digits, static_cast<size_t>(point));
    out += '.';
    out.append(digits + point, static_cast<size_t>(n - point));
  }
}

}  // namespace

bool ScaledDigits(int decimals, double x, uint64_t& n) {
  if (decimals < 0 || decimals > 6 || !(std::fabs(x) < 1e9)) return false;
  const double a = std::fabs(x), scale = kPowersOfTen[decimals];
  if (a == std::floor(a)) {  // whole: a·10^d is below 2^53 and exact
    n = static_cast<uint64_t>(a * scale);
    return true;
  }
  const double hi = a * scale;
  const double t = 134217729.0 * a, ah = t - (t - a), al = a - ah;  // a = ah + al, 26 bits each
  const double s = 134217729.0 * scale, sh = s - (s - scale), sl = scale - sh;
  const double lo = ((ah * sh - hi) + ah * sl + al * sh) + al * sl;  // a·scale = hi + lo exactly
  // a·scale = whole + frac + lo exactly, with frac = hi − whole exact and,
  // hi being below 2^50, a multiple of ulp(hi) as one half is, while
  // |lo| <= ulp(hi) / 2: the fraction lies above or below one half as frac
  // does, and at one half as lo does (exactly one half: to the even one).
  const double whole = std::floor(hi);
  const double frac = hi - whole;
  n = static_cast<uint64_t>(whole);
  if (frac > 0.5 || (frac == 0.5 && (lo > 0 || (lo == 0 && n % 2 == 1)))) ++n;
  return true;
}

double PowerOfTen(int decimals) { return kPowersOfTen[decimals]; }

void AppendFixed(std::string& out, int decimals, double x) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  if (AppendFixedExact(out, decimals, x)) return;
  char buf[400];  // the longest double in fixed notation with 20 decimals fits
  const char* const end = fmt::format_to_n(buf, sizeof buf, "{:.{}f}", x, decimals).out;
  const char* begin = buf;
  if (begin < end && *begin == '-') {
    bool zero = true;
    for (const char* p = begin + 1; p < end && zero; ++p)
      if (*p >= '1' && *p <= '9') zero = false;
    if (zero) ++begin;
  }
  out.append(begin, static_cast<size_t>(end - begin));
}

std::string FormatFixed(int decimals, double x) {
  std::string s;
  AppendFixed(s, decimals, x);
  return s;
}

std::string FormatSignificant(int digits, double x) {
  if (digits < 1) digits = 1;
  if (digits > 40) digits = 40;
  return fmt::format("{:.{}g}", x, digits);
}

std::string FormatShortest(double x) {
  std::string s;
  if (std::isfinite(x))
    AppendShortestFinite(s, x);
  else
    s = fmt::format("{}", x);
  return s;
}

std::string FormatNum(int decimals, double x) {
  std::string s = FormatFixed(decimals, x);
  size_t p = s.find('.');
  if (p != std::string::npos) s[p] = ',';
  return s;
}

bool ParseNumber(std::string_view text, double& value) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  std::string s(text.substr(b, e - b));
  if (s.empty()) return false;
  for (char& c : s)
    if (c == ',') c = '.';
  // Only a decimal literal: [sign] digits [. digits] [e [sign] digits].
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  const size_t mantissaEnd = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  const char* first = s.data();
  const char* const last = s.data() + s.size();
  if (*first == '+') ++first;
  double v = 0;
  const auto [ptr, ec] = fast_float::from_chars(first, last, v, fast_float::chars_format::general);
  if (ec != std::errc() || ptr != last) return false;
  // A literal whose value rounds to infinity, or from non-zero to zero, is
  // out of range: too small to hold is zero, too large cannot be read (an
  // out-of-range literal is taken as too small when its exponent is negative).
  const bool overflow = std::isinf(v);
  const bool underflow =
      v == 0 && std::string_view(s.data(), mantissaEnd).find_first_of("123456789") != std::string_view::npos;
  if (overflow || underflow) {
    const size_t ep = s.find_first_of("eE");
    if (ep == std::string::npos || s[ep + 1] != '-') return false;
    v = (s[0] == '-') ? -0.0 : 0.0;
  }
  value = v;
  return true;
}

double DegreesShown(double rad) { return rad * 180 / kPiShown; }
std::string FormatTrimmed(int decimals, double x, char point) {
  std::string text = FormatFixed(decimals, x);
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.')
    text.pop_back();
  else
    text[dot] = point;
  return text;
}

}  // namespace kavrok
