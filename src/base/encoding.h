// UTF-8, UTF-16 and code page 1250.
//
// Every text of the program is UTF-8 inside; code page 1250 is written and
// read only where a file format asks for it.
#pragma once

#include <string>
#include <string_view>

namespace kavrok {

// The well-formed UTF-8 character at s[i]: its length in bytes (1 for ASCII)
// with its code point in `cp`, or 0 when none starts there (no overlong forms,
// surrogates or values beyond U+10FFFF).
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp);
// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view s);
// Decodes UTF-8 into code points; a malformed sequence yields U+FFFD per byte.
std::u32string Utf8ToUtf32(std::string_view s);
std::string Utf32ToUtf8(std::u32string_view s);
std::string CodePointToUtf8(char32_t c);
// Appends the UTF-16 units of a code point (a surrogate pair above U+FFFF;
// U+FFFD for a value beyond U+10FFFF).
void AppendUtf16(std::u16string& out, char32_t c);
std::u16string Utf8ToUtf16(std::string_view s);

// Code page 1250. Encoding maps every character the code page holds to its
// byte; `ok` is cleared (when given) for a character it cannot hold, which is
// written as '?'.
std::string Utf8ToCp1250(std::string_view s, bool* ok = nullptr);
std::string Cp1250ToUtf8(std::string_view bytes);
// Byte of code page 1250 for a code point, or -1 when the code page lacks it.
int Cp1250Byte(char32_t c);
// Code point of a byte of code page 1250 (undefined bytes map to U+FFFD).
char32_t Cp1250Char(unsigned char b);

// A control character: C0 (tab and line ends included), DEL or C1. No text
// of the input may hold one, and no file the program writes.
constexpr bool IsControlChar(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// The first control character of a UTF-8 text (a malformed byte counts as
// the code point of its value): its offset, or npos.
size_t FindControlChar(std::string_view s);
// A character as a message names it: "'→' (U+2192)", a control character
// only by its number, "U+0001".
std::string CharName(char32_t c);

}  // namespace kavrok
