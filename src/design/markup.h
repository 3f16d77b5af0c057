// Symbol markup: "@a" for alpha, "_{...}" around a subscript and so on, with
// its conversions to Unicode and to plain text. The markup functions walk
// characters (code points), never bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.h"

namespace kavrok {

using TNizStr = std::vector<std::string>;

// "@x" symbol code -> code point (U+003F for an unknown code).
char16_t MarkupSymbol(char32_t code);
// Symbols resolved, everything else passed through (braces stay).
std::u16string MarkupToUnicode(std::string_view markup);
// The same as UTF-8 text.
std::string MarkupToUnicodeUtf8(std::string_view markup);
// Symbols spelled out, sub/superscript braces removed.
std::string MarkupToAscii(std::string_view markup);

}  // namespace kavrok
