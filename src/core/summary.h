// The plain-text summary of a result and the status line under the window.
#pragma once

#include <cstdint>
#include <string>

#include "core/result.h"
#include "core/text.h"

namespace kavrok {

// What the status line reports: a rejected input, a design whose every
// check passes, or one with some check failing.
enum class TStatus { Rejected, AllPass, SomeFail };

struct TStatusLine {
  TStatus Status = TStatus::Rejected;
  std::string Text;  // UTF-8, two leading blanks included
};

TStatusLine StatusLine(const TRez& r);

// The lines of the tab "Proračun" as UTF-8 plain text (markup spelled out).
TNizStr SummaryLines(const TRez& r);

}  // namespace kavrok
