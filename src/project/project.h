// The project file: one design input as an INI-layout text file with the
// single section "Ulaz", written in code page 1250, lines ended by CR LF, extension "kav".
//
// Only TUlaz is stored (fck follows Beton, fyk and AlfaCT are never stored).
// Reading starts from the built-in example, so a key that is missing or whose
// value cannot be read keeps the example's value (texts become empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/input.h"

namespace kavrok {

// The concrete classes of HRN EN 1992-1-1 Table 3.1, C12/15 to C90/105, in
// ascending order: the items of the drop-down list "Beton".
const std::vector<std::string>& ConcreteClassItems();
// The position of a class text in ConcreteClassItems, letter case ignored;
// -1 when the text names no class.
int ConcreteClassIndex(std::string_view text);
// Whether a text names a concrete class (letter case ignored).
bool IsConcreteClass(std::string_view text);

// One drop-down list of bar diameters; its first item "auto" (0) is implied.
struct TDiameterList {
  const char* Label;      // caption of the row, e.g. "Zh (U-petlje)"
  int32_t TUlaz::*Field;  // the diameter it sets
  std::vector<int32_t> Items;
};
// The six lists in panel order: PhiH, PhiV, PhiM, PhiK, PhiS, PhiG.
const std::vector<TDiameterList>& DiameterLists();

// What the window's controls make of an input when it is shown and read
// back: every number rounded to the decimals its control shows (RoundAsShown:
// Cnom and the lengths to whole millimetres, Cot, GamaC, GamaS and AlfaCC to
// two decimals, Alfa and the forces to one), a Beton that names no class
// becomes kDefaultConcreteClass (letter case of a class is corrected), fck
// follows Beton, and a diameter missing from its list becomes 0 ("auto").
void NormalizeLikeControls(TUlaz& u);

// The largest project file that is read: a project has some 500 bytes, so
// anything larger is refused at once (window, page and command line).
inline constexpr size_t kMaxProjectFileBytes = size_t{1} << 20;

// A value of a project file that the program could not keep as written.
struct TLoadWarning {
  std::string Key;        // key of the file, e.g. "Cnom"
  bool InFile = false;    // false: the key is missing
  std::string FileValue;  // the value as written (UTF-8), empty when missing
  std::string UsedValue;  // the value the program uses, as its control shows it
  std::string Message;    // one Croatian sentence naming all three
};

// Reads the bytes of a project file as the program uses it: parsed, then
// normalised like the controls, with a warning for every key that is
// missing, cannot be read, is not 0 or 1 (flags), is no offered class or
// diameter, was rounded, or repeats, for a value or key that holds a control
// character (a text keeps it as a blank), and for a text with a character
// code page 1250 cannot hold (saving is then refused). Fails like
// ParseProjectBytes.
bool LoadProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u,
                      std::vector<TLoadWarning>& warnings, std::string& error);
// The same for a file; on failure `u` and `warnings` are unchanged.
bool LoadProjectFile(const std::string& path, TUlaz& u, std::vector<TLoadWarning>& warnings,
                     std::string& error);
// The one message shown after a project loaded with warnings: the file by
// its name (a folder left out), then each value on a line of its own
// ("\r\n- "), named by the label of its control rather than the file's key.
std::string LoadWarningsText(const std::string& fileName, const std::vector<TLoadWarning>& warnings);
// What the status line adds after such a project is opened, until the next
// change: "   [Projekt je promijenjen pri učitavanju: N upozorenja.]".
std::string LoadWarningsStatus(size_t count);

// The file's bytes for an input. Fails, with a Croatian message in `error`,
// when a text holds a line break or another control character, or a
// character code page 1250 cannot hold (the message names it).
bool ProjectFileBytes(const TUlaz& u, std::string& bytes, std::string& error);
// Reads the bytes of a project file into `u` (starting from the example).
// Fails when there is no section "Ulaz" or there are more than
// kMaxProjectFileBytes; `u` is then left as it was.
// `name` only names the file in the message.
bool ParseProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u, std::string& error);

// How the bytes of a project file are read. The program writes code page
// 1250; another editor may have saved the file as UTF-8, with or without a
// byte-order mark. Text that is well-formed UTF-8 throughout and holds at
// least one multi-byte character is taken as UTF-8 (in code page 1250 such a
// text would be a run of unlikely letter pairs), unless one of its
// characters is one code page 1250 lacks and its bytes read in code page
// 1250 are letters alone ("ĆŠ" is the well-formed U+018A): then the file is
// code page 1250 as written by the program. Pure ASCII reads the same either
// way and counts as code page 1250.
enum class TFileEncoding { Cp1250, Utf8Bom, Utf8 };
TFileEncoding DetectProjectEncoding(std::string_view bytes);
// The 29 keys of the project file, in writing order, addressed by index.
int ProjectKeyCount();
const char* ProjectKeyName(int index);
// Index of a key (exact letter case), -1 when there is no such key.
int ProjectKeyIndex(std::string_view key);
// Whether key `index` holds a number (not a flag, text or diameter).
bool ProjectKeyIsNumber(int index);
// Sets the field of key `index` from its value as the file holds it (UTF-8,
// blanks at the ends ignored): flags and diameters as decimal integers (a
// flag is true unless 0), numbers through ParseNumber, texts unchanged. False
// when the value cannot be read; the field is then unchanged.
bool SetProjectKey(int index, std::string_view value, TUlaz& u);
// The field of key `index` as text: flags "1"/"0", numbers with at most four
// decimals and no trailing zeros, with `decimalComma` a comma for the point.
std::string ProjectKeyText(int index, const TUlaz& u, bool decimalComma);

// Reads a project file. On failure `u` is unchanged and `error` names the
// file; nothing in the file can make it crash.
bool ReadProject(const std::string& path, TUlaz& u, std::string& error);
// Replaces the file whole (temporary file beside it, then rename): on
// failure the earlier file is kept and `error` names the file.
bool WriteProject(const std::string& path, const TUlaz& u, std::string& error);

}  // namespace kavrok
