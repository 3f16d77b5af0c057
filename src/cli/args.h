// The command line of kavrok-cli: options of the registered outputs, -h or
// --help, and at most one project file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/registry.h"

namespace kavrok::cli {

struct TRequest {
  const TOutput* Output = nullptr;
  std::string Argument;
};

struct TCommandLine {
  bool Help = false;
  bool Strict = false;             // --strict: any load warning ends with ExitInvalid, nothing written
  std::string File;                // empty: the built-in example
  std::vector<TRequest> Requests;  // in the order given
  // The request of an option, or nullptr when it was not given.
  const TRequest* Find(std::string_view option) const;
  // The request of an option that runs alone (--batch), or nullptr.
  const TRequest* Alone() const;
};

// Reads the arguments after the program name. On a wrong command line
// returns false with a Croatian message.
bool ParseCommandLine(const std::vector<std::string>& args, TCommandLine& cl, std::string& error);

// The usage text of --help, listing every registered output.
std::string UsageText();
// Two lines for a wrong command line: the synopsis and where to find help.
std::string ShortUsage();

}  // namespace kavrok::cli
