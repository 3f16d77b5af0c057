// Loading and calculating the design that kavrok-cli works on.
#pragma once

#include <ostream>
#include <string>

#include "cli/registry.h"

namespace kavrok::cli {

// The built-in example when `file` is empty, else the project file; the input
// is read back as the window's controls would show it (with a warning for
// every value that changes), then calculated.
// Returns false with a message naming the file when it cannot be read.
bool LoadDesign(const std::string& file, TDesign& d, std::string& error);

// ExitOk, ExitChecksFail or ExitInvalid for the result.
int DesignExitCode(const TRez& r);

// The status-line text and then the summary lines (each check with its
// relation and utilisation), UTF-8.
void PrintSummary(const TDesign& d, std::ostream& out);

}  // namespace kavrok::cli
