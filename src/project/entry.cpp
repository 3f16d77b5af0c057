/*
 * Turns what the user types into the values the input keeps. A typed number is trimmed, checked
 * for a point that could mean thousands, parsed and then rounded to the decimals its control
 * shows; the first step that fails ends the entry with a message instead of a value. A typed text
 * is decoded character by character and reduced to one line. The number fields are drawn from the
 * field table, and a field is tested for blame by validating the input with and without its value.
 */
#include "project/entry.h"

#include <algorithm>
#include <cmath>

#include "base/encoding.h"
#include "base/numbers.h"
#include "design/design.h"
#include "project/fields.h"

namespace kavrok {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  // The cast matters where char is signed: the bytes of a UTF-8 letter would otherwise be negative
  // and pass as blanks.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// "1.000" or "12.500": digits, a point and exactly three digits, no comma.
// A leading 0 ("0.125") cannot be a thousands group and is a plain decimal.
bool AmbiguousThousands(std::string_view t, std::string& whole, std::string& decimal) {
  std::string_view sign;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    sign = t.substr(0, 1);
    t.remove_prefix(1);
  }
  const size_t point = t.find('.');
  if (point == std::string_view::npos || point == 0 || t.size() - point - 1 != 3) return false;
  if (t.front() == '0') return false;
  // 1,234.567 has three characters after its point but fails here on the comma, which already
  // settles how it is meant.
  for (size_t i = 0; i < t.size(); ++i)
    if (i != point && !IsDigit(t[i])) return false;
  std::string_view head = t.substr(0, point), tail = t.substr(point + 1);
  whole = std::string(sign == "-" ? "-" : "") + std::string(head) + std::string(tail);
  // Trailing zeros go, but one digit stays: 12.500 offers 12,5 and 1.000 offers 1,0.
  std::string frac(tail);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  decimal = std::string(sign == "-" ? "-" : "") + std::string(head) + "," + frac;
  return true;
}

}  // namespace

const std::vector<TNumberField>& NumberFields() {
  static const std::vector<TNumberField> fields = [] {
    std::vector<TNumberField> v;
    for (const TField* f : FieldsOfKind(TFieldKind::Number))
      v.push_back({f->Key, f->Name, f->Number, f->Decimals, f->Quantity});
    return v;
  }();
  return fields;
}

const TNumberField* FindNumberField(std::string_view key) {
  for (const TNumberField& f : NumberFields())
    if (key == f.Key) return &f;
  return nullptr;
}

double RoundAsShown(int decimals, double x) {
  // A whole number (most dimensions and forces) is shown and read back as
  // itself: no text needed. Zero keeps the long way for its sign.
  if (decimals >= 0 && x != 0 && std::fabs(x) < 0x1p52 && x == std::floor(x)) return x;
  // The digits shown, read back: the decimal n / 10^d rounded once, as the
  // division of the two exact doubles is. The text never shows -0.
  uint64_t n = 0;
  if (ScaledDigits(decimals, x, n)) {
    const double v = static_cast<double>(n) / PowerOfTen(decimals);
    // n is unsigned, so the sign is put back here; when every shown digit is zero the result is
    // plain 0.
    return x < 0 && n != 0 ? -v : v;
  }
  double v = x;
  if (!std::isfinite(x) || !ParseNumber(FormatNum(decimals, x), v)) return x;
  return v;
}

TEntry ReadEntry(const char* name, int decimals, bool quantity, std::string_view text) {
  TEntry e;
  const std::string_view t = Trim(text);
  const std::string prefix = std::string(name) + ": ";
  if (t.empty()) {
    e.Message = prefix + "upišite broj";
    return e;
  }
  std::string whole, decimal;
  // This has to come before ParseNumber, which takes a decimal point and would read 1.000 as 1
  // without a word.
  if (quantity && AmbiguousThousands(t, whole, decimal)) {
    e.Message = prefix + "'" + std::string(t) + "' nije jednoznačno. Napišite " + whole + " ili " + decimal;
    return e;
  }
  double v = 0;
  if (!ParseNumber(t, v)) {
    e.Message = prefix + "'" + std::string(t) + "' nije broj";
    return e;
  }
  e.Ok = true;
  e.Value = RoundAsShown(decimals, v);
  return e;
}

TEntry ReadEntry(const TNumberField& f, std::string_view text) {
  return ReadEntry(f.Name, f.Decimals, f.Quantity, text);
}

TTextEntry ReadTextEntry(const char* name, std::string_view text) {
  TTextEntry e;
  std::string out;
  out.reserve(text.size());
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n) {
    n = DecodeUtf8At(text, i, cp);
    if (n == 0) {  // not UTF-8: the byte as a character of its own value
      // A step of 0 would leave i in place and the loop would never end.
      n = 1;
      cp = static_cast<unsigned char>(text[i]);
    }
    if (cp == U'\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one blank
    if (cp == U'\r' || cp == U'\n' || cp == U'\t') {
      out += ' ';
    } else if (IsControlChar(cp)) {
      // The message names the first refused character; later ones are still dropped from the text
      // but do not overwrite it.
      if (e.Ok) e.Message = std::string(name) + ": kontrolni znak " + CharName(cp) + " nije dopušten";
      e.Ok = false;
    } else {
      out.append(text.substr(i, n));
    }
  }
  std::string_view t = out;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  e.Text = std::string(t);
  return e;
}

std::string CommittedText(std::string_view text) { return ReadTextEntry("", text).Text; }

std::vector<std::string> FieldRuleMessages(const TUlaz& u, const TNumberField& f) {
  TRez with, without;
  ValidateInput(u, with);
  TUlaz other = u;
  TUlaz example;
  SetDefaultInput(example);
  // Only this field changes between the two runs, so a message that is missing from the second one
  // depended on its value.
  other.*f.Field = example.*f.Field;
  ValidateInput(other, without);
  std::vector<std::string> blamed;
  for (const std::string& m : with.Greske)
    if (std::find(without.Greske.begin(), without.Greske.end(), m) == without.Greske.end())
      blamed.push_back(m);
  return blamed;
}

}  // namespace kavrok
