#include "base/decimal.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kavrok::decimal {

namespace {

// ---- Writing: the exact decimal expansion of a double ----------------------

// Every finite double is m * 2^e with whole m; its decimal expansion is finite.
// `digits` holds it without leading zeros ("" for zero); the value is
// 0.digits * 10^point.
struct TExpansion {
  std::string digits;
  int point = 0;
  bool negative = false;
};

// Whole numbers in base 1e9, lowest limb first.
using TLimbs = std::vector<uint32_t>;
constexpr uint32_t kBase = 1000000000u;

void MulSmall(TLimbs& a, uint32_t f) {
  uint64_t carry = 0;
  for (uint32_t& limb : a) {
    const uint64_t v = static_cast<uint64_t>(limb) * f + carry;
    limb = static_cast<uint32_t>(v % kBase);
    carry = v / kBase;
  }
  while (carry) {
    a.push_back(static_cast<uint32_t>(carry % kBase));
    carry /= kBase;
  }
}

TExpansion Expand(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  TExpansion r;
  r.negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) return r;
  TLimbs n;
  while (m) {
    n.push_back(static_cast<uint32_t>(m % kBase));
    m /= kBase;
  }
  int fraction = 0;  // decimal digits after the point
  if (e >= 0) {
    for (; e >= 29; e -= 29) MulSmall(n, uint32_t{1} << 29);
    if (e) MulSmall(n, uint32_t{1} << e);
  } else {
    // m / 2^k = m * 5^k / 10^k
    fraction = -e;
    int k = -e;
    for (; k >= 13; k -= 13) MulSmall(n, 1220703125u);  // 5^13
    uint32_t f = 1;
    while (k--) f *= 5;
    if (f > 1) MulSmall(n, f);
  }
  std::string s = std::to_string(n.back());
  for (size_t i = n.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(n[i]);
    s.append(9 - part.size(), '0');
    s += part;
  }
  const size_t firstDigit = s.find_first_not_of('0');
  r.point = static_cast<int>(s.size()) - fraction - static_cast<int>(firstDigit);
  r.digits = s.substr(firstDigit);
  const size_t last = r.digits.find_last_not_of('0');
  r.digits.resize(last + 1);
  return r;
}

// Keeps the first `keep` digits, rounded to nearest with halves to even.
void RoundDigits(TExpansion& x, int keep) {
  const int n = static_cast<int>(x.digits.size());
  if (keep >= n) return;
  if (keep < 0) {
    x.digits.clear();
    return;
  }
  const char r = x.digits[static_cast<size_t>(keep)];
  const bool rest = x.digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
  const bool lastOdd = keep > 0 && ((x.digits[static_cast<size_t>(keep) - 1] - '0') & 1);
  const bool up = r > '5' || (r == '5' && (rest || lastOdd));
  x.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.digits[static_cast<size_t>(i)] == '9') x.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++x.digits[static_cast<size_t>(i)];
    } else {
      x.digits.insert(x.digits.begin(), '1');
      ++x.point;
    }
  }
  const size_t last = x.digits.find_last_not_of('0');
  x.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (x.digits.empty()) x.point = 0;
}

// Digit i of the value (0 = first digit after the point of 0.digits).
char DigitAt(const TExpansion& x, int i) {
  return i >= 0 && i < static_cast<int>(x.digits.size()) ? x.digits[static_cast<size_t>(i)] : '0';
}

void WriteFixed(std::string& out, const TExpansion& x, int decimals) {
  if (x.point <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < x.point; ++i) out += DigitAt(x, i);
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += DigitAt(x, x.point + i);
  }
}

bool NonFinite(std::string& out, double x) {
  if (x != x) {
    out += "nan";
    return true;
  }
  if (x - x != 0) {
    out += x < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

// ---- Reading: whole numbers in base 2^32 -----------------------------------

using TBig = std::vector<uint32_t>;  // lowest limb first, no high zero limbs

void Trim(TBig& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

void MulAdd(TBig& a, uint32_t f, uint32_t add) {
  uint64_t carry = add;
  for (uint32_t& limb : a) {
    const uint64_t v = static_cast<uint64_t>(limb) * f + carry;
    limb = static_cast<uint32_t>(v);
    carry = v >> 32;
  }
  if (carry) a.push_back(static_cast<uint32_t>(carry));
}

void MulPow10(TBig& a, int n) {
  for (; n >= 9; n -= 9) MulAdd(a, 1000000000u, 0);
  uint32_t f = 1;
  while (n-- > 0) f *= 10;
  if (f > 1) MulAdd(a, f, 0);
}

int BitLength(const TBig& a) {
  if (a.empty()) return 0;
  int n = static_cast<int>(a.size() - 1) * 32;
  for (uint32_t top = a.back(); top; top >>= 1) ++n;
  return n;
}

bool Bit(const TBig& a, int i) {
  const size_t limb = static_cast<size_t>(i) / 32;
  return limb < a.size() && ((a[limb] >> (i % 32)) & 1);
}

TBig ShiftLeft(const TBig& a, int s) {
  if (a.empty()) return a;
  TBig r(static_cast<size_t>(s / 32), 0);
  const int b = s % 32;
  uint32_t carry = 0;
  for (uint32_t limb : a) {
    r.push_back(b ? (limb << b) | carry : limb);
    carry = b ? limb >> (32 - b) : 0;
  }
  if (carry) r.push_back(carry);
  return r;
}

int Compare(const TBig& a, const TBig& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void Subtract(TBig& a, const TBig& b) {  // a >= b
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t v = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? static_cast<int64_t>(b[i]) : 0);
    borrow = v < 0;
    if (v < 0) v += int64_t{1} << 32;
    a[i] = static_cast<uint32_t>(v);
  }
  Trim(a);
}

// The value (q + f) * 2^e2 with 0 <= f < 1 and f > 0 exactly when `sticky`,
// rounded to a double; q > 0. Returns false when it rounds to zero or to
// infinity.
bool Assemble(uint64_t q, int e2, bool sticky, double& out) {
  int bl = 0;
  for (uint64_t t = q; t; t >>= 1) ++bl;
  const int top = bl - 1 + e2;  // exponent of the leading bit
  int keep = 53;
  if (top < -1022) keep = 53 - (-1022 - top);
  const int drop = bl - keep;
  uint64_t mant;
  if (drop <= 0) {
    mant = q << -drop;
  } else if (drop > 64) {
    mant = 0;
  } else {
    const bool half = (q >> (drop - 1)) & 1;
    const bool lower = (drop >= 2 && (q & ((uint64_t{1} << (drop - 1)) - 1)) != 0) || sticky;
    mant = drop == 64 ? 0 : q >> drop;
    if (half && (lower || (mant & 1))) ++mant;
  }
  if (mant == 0) return false;
  // mant * 2^(e2 + drop): the scale is applied in exact steps.
  double v = static_cast<double>(mant);
  int scale = e2 + drop;
  while (scale > 0) {
    const int step = scale > 512 ? 512 : scale;
    double f = 1;
    for (int i = 0; i < step; ++i) f *= 2;
    v *= f;
    scale -= step;
  }
  while (scale < 0) {
    // Steps that keep the intermediate normal; the last one lands exactly.
    const int step = scale < -512 ? 512 : -scale;
    double f = 1;
    for (int i = 0; i < step; ++i) f *= 2;
    v /= f;
    scale += step;
  }
  if (v - v != 0) return false;  // infinity
  out = v;
  return true;
}

}  // namespace

void AppendFixed(std::string& out, double x, int decimals) {
  if (NonFinite(out, x)) return;
  if (decimals < 0) decimals = 0;
  TExpansion e = Expand(x);
  RoundDigits(e, e.point + decimals);
  if (e.negative) out += '-';
  WriteFixed(out, e, decimals);
}

void AppendGeneral(std::string& out, double x, int precision) {
  if (NonFinite(out, x)) return;
  if (precision <= 0) precision = 1;
  TExpansion e = Expand(x);
  RoundDigits(e, precision);
  if (e.negative) out += '-';
  const int exponent = e.digits.empty() ? 0 : e.point - 1;
  if (exponent < precision && exponent >= -4) {
    const size_t start = out.size();
    WriteFixed(out, e, precision - 1 - exponent);
    if (out.find('.', start) != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
    return;
  }
  out += DigitAt(e, 0);
  if (e.digits.size() > 1) {
    out += '.';
    out.append(e.digits, 1, std::string::npos);
  }
  out += exponent < 0 ? "e-" : "e+";
  const int a = exponent < 0 ? -exponent : exponent;
  if (a < 10) out += '0';
  out += std::to_string(a);
}

namespace {

// Reads back 0.digits * 10^point.
bool ReadsBack(const TExpansion& e, double x) {
  if (e.digits.empty()) return x == 0;
  std::string text = e.digits + "e" + std::to_string(e.point - static_cast<int>(e.digits.size()));
  double v;
  return Parse(text.data(), text.data() + text.size(), v) == TParse::Ok && v == (x < 0 ? -x : x);
}

// The expansion moved by one unit in its last digit, up or down.
TExpansion Step(TExpansion e, bool up) {
  int i = static_cast<int>(e.digits.size()) - 1;
  if (up) {
    while (i >= 0 && e.digits[static_cast<size_t>(i)] == '9') e.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0)
      ++e.digits[static_cast<size_t>(i)];
    else {
      e.digits.insert(e.digits.begin(), '1');
      ++e.point;
    }
  } else {
    while (i >= 0 && e.digits[static_cast<size_t>(i)] == '0') e.digits[static_cast<size_t>(i--)] = '9';
    if (i >= 0) --e.digits[static_cast<size_t>(i)];
    if (!e.digits.empty() && e.digits[0] == '0') {
      e.digits.erase(0, 1);
      --e.point;
    }
  }
  const size_t last = e.digits.find_last_not_of('0');
  e.digits.resize(last == std::string::npos ? 0 : last + 1);
  return e;
}

}  // namespace

void AppendShortest(std::string& out, double x) {
  if (NonFinite(out, x)) return;
  const TExpansion exact = Expand(x);
  TExpansion e = exact;
  if (!exact.digits.empty()) {
    for (int p = 1; p <= 17; ++p) {
      TExpansion r = exact;
      RoundDigits(r, p);
      if (ReadsBack(r, x)) {
        e = r;
        break;
      }
      // Beside a power of two the interval is lopsided: a neighbour of the
      // nearest text may read back when the nearest does not.
      const TExpansion up = Step(r, true), down = Step(r, false);
      if (static_cast<int>(up.digits.size()) <= p && ReadsBack(up, x)) {
        e = up;
        break;
      }
      if (!down.digits.empty() && static_cast<int>(down.digits.size()) <= p && ReadsBack(down, x)) {
        e = down;
        break;
      }
    }
  }
  if (exact.negative) out += '-';
  if (e.digits.empty()) {
    out += '0';
    return;
  }
  const int n = static_cast<int>(e.digits.size());
  const int exponent = e.point - 1;
  // Fixed: digits with the point placed, zeros filled in.
  std::string fixed;
  WriteFixed(fixed, e, n - e.point > 0 ? n - e.point : 0);
  std::string sci(1, e.digits[0]);
  if (n > 1) sci += "." + e.digits.substr(1);
  sci += exponent < 0 ? "e-" : "e+";
  const int a = exponent < 0 ? -exponent : exponent;
  if (a < 10) sci += '0';
  sci += std::to_string(a);
  if (sci.size() < fixed.size()) {
    out += sci;
  } else if (e.point > n) {
    // A whole number written fixed shows all its digits, exactly.
    WriteFixed(out, exact, 0);
  } else {
    out += fixed;
  }
}

TParse Parse(const char* first, const char* last, double& value) {
  const char* p = first;
  bool negative = false;
  if (p < last && *p == '-') {
    negative = true;
    ++p;
  }
  // Significant digits (leading zeros skipped), at most kMaxDigits of them;
  // later non-zero digits only make the value a little larger (`sticky`).
  constexpr int kMaxDigits = 800;
  std::string digits;
  long long exp10 = 0;  // value = digits * 10^exp10
  bool sticky = false, any = false;
  auto digit = [&](char c, bool fraction) {
    any = true;
    if (digits.empty() && c == '0') {
      if (fraction) --exp10;
      return;
    }
    if (static_cast<int>(digits.size()) < kMaxDigits) {
      digits += c;
      if (fraction) --exp10;
    } else {
      if (c != '0') sticky = true;
      if (!fraction) ++exp10;
    }
  };
  for (; p < last && *p >= '0' && *p <= '9'; ++p) digit(*p, false);
  if (p < last && *p == '.') {
    for (++p; p < last && *p >= '0' && *p <= '9'; ++p) digit(*p, true);
  }
  if (!any) return TParse::Invalid;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    bool expNegative = false;
    if (p < last && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    if (p == last || *p < '0' || *p > '9') return TParse::Invalid;
    long long n = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p)
      if (n < 100000000) n = n * 10 + (*p - '0');
    exp10 += expNegative ? -n : n;
  }
  if (p != last) return TParse::Invalid;
  if (digits.empty()) {
    value = negative ? -0.0 : 0.0;
    return TParse::Ok;
  }
  // The value lies in [10^(lead-1), 10^lead).
  const long long lead = static_cast<long long>(digits.size()) + exp10;
  if (lead > 310 || lead < -325) return TParse::OutOfRange;

  TBig n;
  for (size_t i = 0; i < digits.size(); i += 9) {
    const size_t len = digits.size() - i < 9 ? digits.size() - i : 9;
    uint32_t f = 1, add = 0;
    for (size_t j = 0; j < len; ++j) {
      f *= 10;
      add = add * 10 + static_cast<uint32_t>(digits[i + j] - '0');
    }
    MulAdd(n, f, add);
  }
  Trim(n);

  uint64_t q = 0;
  int e2 = 0;
  if (exp10 >= 0) {
    MulPow10(n, static_cast<int>(exp10));
    const int bl = BitLength(n);
    const int shift = bl > 64 ? bl - 64 : 0;
    for (int i = 63; i >= 0; --i) q = (q << 1) | (Bit(n, i + shift) ? 1 : 0);
    for (int i = 0; i < shift && !sticky; ++i) sticky = Bit(n, i);
    e2 = shift;
  } else {
    TBig den{1};
    MulPow10(den, static_cast<int>(-exp10));
    Trim(den);
    // Scaled so that the quotient lies in [2^62, 2^64): more than enough
    // bits for the 53 of a double and its rounding.
    const int s = 63 - (BitLength(n) - BitLength(den));
    TBig num = s > 0 ? ShiftLeft(n, s) : n;
    if (s < 0) den = ShiftLeft(den, -s);
    for (int i = 63; i >= 0; --i) {
      const TBig d = ShiftLeft(den, i);
      q <<= 1;
      if (Compare(num, d) >= 0) {
        Subtract(num, d);
        q |= 1;
      }
    }
    if (!num.empty()) sticky = true;
    e2 = -s;
  }
  double v;
  if (!Assemble(q, e2, sticky, v)) return TParse::OutOfRange;
  value = negative ? -v : v;
  return TParse::Ok;
}

}  // namespace kavrok::decimal
