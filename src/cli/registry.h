// The outputs of kavrok-cli.
//
// Every output lives in a file of its own (out_<name>.cpp) and registers
// itself there, so adding one touches no other file. Without any output
// option the program prints the summary; with one, only the outputs run.
//
//   namespace {
//   int WriteDxf(const TDesign& d, const std::string& path, std::ostream& out, std::ostream& err);
//   const bool registered = RegisterOutput({"--dxf", "OUT.dxf", "crtež armature i model kao DXF",
//                                           /*NeedsValid=*/true, nullptr, WriteDxf});
//   }  // namespace
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "design/input.h"
#include "design/result.h"
#include "project/project.h"

namespace kavrok::cli {

// Exit status of the program.
enum TExit : int {
  ExitOk = 0,          // valid design, every check passes
  ExitChecksFail = 1,  // valid design, some check fails
  ExitInvalid = 2,     // input rejected by the calculation
  ExitFile = 3,        // a file cannot be read or written
  ExitUsage = 64,      // wrong command line
};

struct TCommandLine;  // cli/args.h

// The design the outputs work on: the input as the window would read it back,
// and its result.
struct TDesign {
  std::string Source;  // the project file, empty for the built-in example
  TUlaz Ulaz;
  TRez Rez;
  std::vector<TLoadWarning> Warnings;  // what loading the file changed
  // The whole command line, for outputs that change with another option
  // (--json with --variants); null when there is none.
  const TCommandLine* Call = nullptr;
};

struct TOutput {
  std::string Option;    // e.g. "--json"
  std::string Argument;  // the argument's name in the usage ("DIR", "OUT.dxf"); empty for a flag
  std::string Help;      // one line of the usage text
  // Refused while the result is not valid: the program then writes nothing
  // at all and ends with ExitInvalid.
  bool NeedsValid = true;
  // Optional check of the argument before anything is read: returns a
  // message for a wrong argument (ExitUsage), empty when it is fine.
  std::function<std::string(const std::string& argument)> CheckArgument;
  // Writes the output: returns ExitOk, or ExitFile after a message on `err`
  // that names the file.
  std::function<int(const TDesign& d, const std::string& argument, std::ostream& out, std::ostream& err)> Run;
  // Set for an option that only qualifies another one (--out of --batch): the
  // name of that option, which must be given too. Such an option has no Run.
  std::string Qualifies = {};
  // Set for an option that replaces the single design (--batch): it runs
  // alone, with its qualifiers, and returns the exit status of the program.
  std::function<int(const TCommandLine& cl, std::ostream& out, std::ostream& err)> RunAlone = {};
};

// Adds an output (called from a namespace-scope initializer); returns true.
bool RegisterOutput(TOutput output);
// Every registered output, ordered by option name.
const std::vector<TOutput>& Outputs();
// The output of an option, or nullptr.
const TOutput* FindOutput(std::string_view option);

}  // namespace kavrok::cli
