// The numbers of the input that the user types: how each is shown, what a
// typed text commits, and the rounding that the controls and the loading of
// a project file share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/input.h"

namespace kavrok {

// One number of the input as the user enters it (edit box of the input
// panel or the editor of a dimension on the geometry drawing).
struct TNumberField {
  const char* Key;       // key in the project file and field name, e.g. "Cnom"
  const char* Name;      // how the status line names it, e.g. "c,nom"
  double TUlaz::*Field;  // the field it sets
  int Decimals;          // decimals its control shows
  bool Quantity;         // a length or a force: "1.000" is ambiguous there
};

// The seventeen numbers in the order of the project file.
const std::vector<TNumberField>& NumberFields();
// The field of a key, or nullptr.
const TNumberField* FindNumberField(std::string_view key);

// The value a control showing `decimals` decimals holds: x as FormatNum
// writes it, read back. Every committed entry and every loaded number goes
// through this one function. A value that cannot be shown stays as it is.
double RoundAsShown(int decimals, double x);

// What a typed text commits.
struct TEntry {
  bool Ok = false;
  double Value = 0;     // rounded as the control shows it, when Ok
  std::string Message;  // when not Ok: "c,nom: 'abc' nije broj"
};
// Reads the text of a control: a number (decimal comma or point) rounded to
// the field's decimals. Text that is no number, and in a length or force a
// point followed by exactly three digits without a comma ("1.000"), is not
// taken: the message names the field and says why.
TEntry ReadEntry(const TNumberField& f, std::string_view text);
// Same for the editor of a dimension whose shown decimals are `decimals`.
TEntry ReadEntry(const char* name, int decimals, bool quantity, std::string_view text);

// What a text box (Projekt, Pozicija, Projektant) takes. It holds one line:
// a line break or tab pasted into it becomes a blank (CR LF one blank), and
// blanks at either end, which the project file cannot keep, go. Any other
// control character is refused: the message names the field and the
// character, and Text holds the text without it.
struct TTextEntry {
  bool Ok = true;
  std::string Text;
  std::string Message;  // when not Ok: "Pozicija: kontrolni znak U+0001 nije dopušten"
};
TTextEntry ReadTextEntry(const char* name, std::string_view text);
// The text a text box commits: ReadTextEntry's Text.
std::string CommittedText(std::string_view text);

// The rules of the calculation that `u` breaks because of the field `f`
// alone: the messages (markup) that go away when the field takes the
// example's value. Empty when the field is not to blame.
std::vector<std::string> FieldRuleMessages(const TUlaz& u, const TNumberField& f);

}  // namespace kavrok
