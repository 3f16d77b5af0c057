// The drawing font: an Arial-like face whose advance widths every output
// measures texts by (hotspots, extents, the metafile's advances).
#pragma once

#include <string_view>

namespace kavrok {

// A text's height in the drawing model is the height of a capital; the
// font's em size is that height divided by this.
inline constexpr double kCapHeightPerEm = 0.716;
inline constexpr double FontEm(double capHeight) { return capHeight / kCapHeightPerEm; }

// Advance width of a UTF-16 unit in thousandths of the em.
int GlyphWidth(char16_t c);
// Width of a markup text drawn with capital height `height`.
double TextWidth(std::string_view markup, double height);

}  // namespace kavrok
