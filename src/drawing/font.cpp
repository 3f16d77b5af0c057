/*
 * Measures text from a fixed table of advance widths, without asking the system for a font, so a
 * text gets the same width on every machine. TextWidth converts the markup first and adds up what
 * GlyphWidth gives for each unit.
 */
#include "drawing/font.h"

#include "design/markup.h"

namespace kavrok {

int GlyphWidth(char16_t c) {
  static constexpr short kAscii[95] = {
      278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
      556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
      611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
      667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
      222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
  if (c >= 0x20 && c <= 0x7E) return kAscii[c - 0x20];
  switch (c) {
    case 0x00B0:
      return 400;
    case 0x00B7:
      return 278;
    case 0x00C7:
      return 722;
    case 0x00D8:
      return 778;
    case 0x00E7:
      return 500;
    case 0x0106:
      return 722;
    case 0x0107:
      return 500;
    case 0x010C:
      return 722;
    case 0x010D:
      return 500;
    case 0x0110:
      return 722;
    case 0x0111:
      return 556;
    case 0x0160:
      return 667;
    case 0x0161:
      return 500;
    case 0x017D:
      return 611;
    case 0x017E:
      return 500;
    case 0x2248:
    case 0x2264:
    case 0x2265:
      return 549;
    default:
      break;
  }
  // Greek capitals share one width and small letters another; anything not listed, halves of
  // surrogate pairs included, counts 556.
  if (c >= 0x0391 && c <= 0x03A9) return 667;
  if (c >= 0x03B1 && c <= 0x03C9) return 556;
  return 556;
}

double TextWidth(std::string_view markup, double height) {
  long sum = 0;
  for (char16_t c : MarkupToUnicode(markup)) sum += GlyphWidth(c);
  // Whole thousandths of the em are summed, then scaled once: "A" at height 7.16 is 7.16 * 0.667 /
  // 0.716 = 6.67 wide.
  return height * (static_cast<double>(sum) / 1000.0) / kCapHeightPerEm;
}

}  // namespace kavrok
