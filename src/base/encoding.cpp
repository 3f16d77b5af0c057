/*
 * Converts text between UTF-8, UTF-32, UTF-16 and code page 1250, with code points as the common
 * middle form. DecodeUtf8At is the one place that judges whether bytes are well-formed; the
 * validity check, the decoding to UTF-32 and the search for control characters step through the
 * text by the length it returns. The code page works from a single table, indexed directly for
 * decoding and searched for encoding. The functions share no changing state, so they can be called
 * in any order.
 */
#include "base/encoding.h"

#include <array>
#include <cstdio>

namespace kavrok {

namespace {

// Code points of bytes 0x80..0xFF in code page 1250. The five bytes the code
// page leaves undefined map to the C1 control of the same value, so that any
// byte string survives a round trip.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

}  // namespace

// Needs i < s.size(), since the first byte is read unchecked. On a 0 result `cp` keeps its old
// value. Example: C4 8D gives v = 4 from the first byte, then (4 << 6) | 0x0D = 0x10D, length 2.
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len = 0;
  char32_t v = 0;
  if ((c & 0xE0) == 0xC0)
    len = 2, v = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    len = 3, v = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    len = 4, v = c & 0x07;
  // `len` is still 0 for a stray continuation byte or a lead byte from 0xF8 up. The second test
  // keeps a character cut off at the end of the text from being read past it.
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    v = (v << 6) | (t & 0x3F);
  }
  // No overlong forms, surrogates or values beyond U+10FFFF.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80, for example, decodes to 0, below the 0x80 that two bytes must reach, and is refused.
  if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  cp = v;
  return len;
}

bool IsUtf8(std::string_view s) {
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < s.size(); i += n)
    if ((n = DecodeUtf8At(s, i, cp)) == 0) return false;
  return true;
}

std::u32string Utf8ToUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t n = DecodeUtf8At(s, i, cp);
    out.push_back(n == 0 ? char32_t{0xFFFD} : cp);
    // Moving on by one byte after a failure resumes at the next possible start: a cut-off E2 82
    // yields two U+FFFD.
    i += n == 0 ? 1 : n;
  }
  return out;
}

// The value is not checked, so callers must pass a valid code point; a surrogate would come out as
// three bytes that DecodeUtf8At refuses. Example: 0x20AC becomes E2 82 AC.
std::string CodePointToUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) out += CodePointToUtf8(c);
  return out;
}

char32_t Cp1250Char(unsigned char b) { return b < 0x80 ? b : kCp1250High[b - 0x80]; }

int Cp1250Byte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // Values from 0x80 up must be looked up even below 0x100: U+00C0 is not in the table and gives
  // -1, while U+010D stands at index 104 and gives 0xE8.
  for (size_t i = 0; i < kCp1250High.size(); ++i)
    if (kCp1250High[i] == c) return 0x80 + static_cast<int>(i);
  return -1;
}

std::string Utf8ToCp1250(std::string_view s, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(s.size());
  // Malformed input arrives here as U+FFFD, which the table lacks, so it too becomes '?' and
  // clears `ok`.
  for (char32_t c : Utf8ToUtf32(s)) {
    int b = Cp1250Byte(c);
    if (b < 0) {
      if (ok) *ok = false;
      b = '?';
    }
    out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) out += CodePointToUtf8(Cp1250Char(static_cast<unsigned char>(ch)));
  return out;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else if (c <= 0x10FFFF) {
    // Leaves 20 bits, ten for each unit: U+1F600 becomes 0xF600, then D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(u'\uFFFD');
  }
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  for (char32_t c : Utf8ToUtf32(s)) AppendUtf16(out, c);
  return out;
}

size_t FindControlChar(std::string_view s) {
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < s.size(); i += n) {
    n = DecodeUtf8At(s, i, cp);
    if (n == 0) {
      n = 1;
      // A stray byte 0x80 to 0x9F therefore counts as a C1 control, while a stray 0xE8 is passed
      // over. Inside a well-formed character such bytes are never looked at alone.
      cp = static_cast<unsigned char>(s[i]);
    }
    if (IsControlChar(cp)) return i;
  }
  return std::string_view::npos;
}

std::string CharName(char32_t c) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
  if (IsControlChar(c)) return number;
  return "'" + CodePointToUtf8(c) + "' (" + number + ")";
}

}  // namespace kavrok
