#include "base/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/decimal.h"

// The WebAssembly build's standard library has no floating-point to_chars and
// from_chars: it takes the exact conversion of core/decimal.h, which writes and
// reads the same texts.
#if defined(__EMSCRIPTEN__) && !defined(KAVROK_PORTABLE_NUMBERS)
#define KAVROK_PORTABLE_NUMBERS 1
#endif

namespace kavrok {

double Max(double a, double b) { return b > a ? b : a; }
double Min(double a, double b) { return b >= a ? a : b; }

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// The text of AppendFixed by integer arithmetic, when ScaledDigits can tell.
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
  const double whole = std::floor(hi);
  const double rest = (hi - whole) + lo;  // hi − whole is exact; the sum rounds monotonically
  n = static_cast<uint64_t>(whole);
  if (rest > 0.5 && rest < 1.5)
    ++n;
  else if (!(rest < 0.5 && rest > -0.5))
    return false;
  return true;
}

double PowerOfTen(int decimals) { return kPowersOfTen[decimals]; }

void AppendFixed(std::string& out, int decimals, double x) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  if (AppendFixedExact(out, decimals, x)) return;
#if KAVROK_PORTABLE_NUMBERS
  std::string text;
  decimal::AppendFixed(text, x, decimals);
  const char* begin = text.data();
  const char* end = begin + text.size();
#else
  char buf[400];  // the longest double in fixed notation with 20 decimals fits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) end = buf;
  const char* begin = buf;
#endif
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
  std::string s;
#if KAVROK_PORTABLE_NUMBERS
  decimal::AppendGeneral(s, x, digits);
#else
  char buf[64];
  if (digits < 1) digits = 1;
  if (digits > 40) digits = 40;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
  if (ec == std::errc()) s.assign(buf, end);
#endif
  return s;
}

std::string FormatShortest(double x) {
  std::string s;
#if KAVROK_PORTABLE_NUMBERS
  decimal::AppendShortest(s, x);
#else
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  if (ec == std::errc()) s.assign(buf, end);
#endif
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
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  double v = 0;
#if KAVROK_PORTABLE_NUMBERS
  const decimal::TParse status = decimal::Parse(first, s.data() + s.size(), v);
  if (status == decimal::TParse::OutOfRange) {
#else
  auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
#endif
    // Too small to hold is zero; too large to hold cannot be read.
    if (std::string_view(s).find_first_of("123456789") == std::string::npos)
      v = 0;
    else {
      size_t ep = s.find_first_of("eE");
      if (ep == std::string::npos || s[ep + 1] != '-') return false;
      v = (s[0] == '-') ? -0.0 : 0.0;
    }
#if KAVROK_PORTABLE_NUMBERS
  } else if (status != decimal::TParse::Ok || !std::isfinite(v)) {
#else
  } else if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) {
#endif
    return false;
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
