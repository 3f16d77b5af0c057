// IFC2X3 export of the beam end with all its bars (ISO 10303-21 exchange file).
//
// World axes: x along the beam from the free end of the nib, y across the
// width (0..b), z up from the beam soffit; lengths in millimetres.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrok {

struct TUlaz;
struct TRez;

// Identifier generator: one state for the whole run, taken from a random
// source when it is first used and carried on from one export to the next,
// so that no two exports, of one run or of two, share identifiers. Exports on
// several threads at once (a batch) each take their own stretch of the
// sequence, so no identifier is made twice.

// Fixes the state, as the tests do to get the same identifiers again.
void SeedGlobalIds(uint32_t seed);
// The current state.
uint32_t GlobalIdState();
// Next 22-character identifier of the IFC base-64 alphabet; the first
// character is one of 0..3. Safe to call from several threads.
std::string NewGlobalId();

// A markup text as a STEP string literal, apostrophes included.
std::string StepString(std::string_view markup);
// Plain UTF-8 text (no markup) as a STEP string literal: apostrophes and
// backslashes doubled, everything outside printable ASCII as \X2\hhhh\X0\.
std::string StepPlainString(std::string_view utf8);
// Three decimals, decimal point, never -0.000.
std::string StepReal(double x);
std::string StepRef(int n);

// Data section under construction: instance numbers from 1 in writing order.
struct TStepData {
  int Count = 0;
  std::string Lines;  // "#n=TEXT;" lines, each ended by CR LF
};
// Appends "#n=text;" and returns n.
int AddEntity(TStepData& d, std::string_view text);

// Current local date and time as 2025-03-05T14:07:09.
std::string IfcTimeStamp();

// The whole exchange file in memory. `headerName` is the file name written
// into FILE_NAME (without a directory), `timeStamp` its time stamp. Takes its
// identifiers from NewGlobalId.
std::string IfcText(const TUlaz& in, const TRez& r, std::string_view headerName, std::string_view timeStamp);

// Writes the exchange file for a valid result, replacing `fileName` in one
// step. On failure returns false with a message naming the file; an earlier
// file of that name stays as it was.
bool ExportIfc(const std::string& fileName, const TUlaz& in, const TRez& r, std::string& error);

}  // namespace kavrok
