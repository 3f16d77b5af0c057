// The plain-text summary of a result and the status line under the window.
#pragma once

#include <cstdint>
#include <string>

#include "core/colour.h"
#include "core/result.h"
#include "core/text.h"

namespace kavrok {

// Colour of the status line: red for a rejected input, green when every
// check passes, orange when some check fails.
enum class TStatusColour { Red, Green, Orange };

struct TStatusLine {
  TStatusColour Colour = TStatusColour::Red;
  std::string Text;  // UTF-8, two leading blanks included
};

TRgb StatusRgb(TStatusColour c);
TStatusLine StatusLine(const TRez& r);

// The lines of the tab "Proračun" as UTF-8 plain text (markup spelled out).
TNizStr SummaryLines(const TRez& r);

}  // namespace kavrok
