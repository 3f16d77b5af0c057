// The one table of the input's fields: every field of TUlaz with its key in
// the project file, its label on the screen, the decimals its control shows,
// its dimension on the geometry sheet and its help text with the clause it
// feeds. The project file, the rounding of entries, the dimensions that can
// be clicked, the JSON input, the web engine's fields and the tooltips are
// all made from it; a new input is one new row here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/input.h"

namespace kavrok {

enum class TFieldKind {
  Flag,      // a check box or radio group, 0 or 1 in the file
  Class,     // the concrete class, a text chosen from a list
  Text,      // a one-line text for the report
  Number,    // a number typed by the user
  Diameter,  // a bar diameter chosen from a list, 0 = automatic
  Choice,    // one of a few named options, its index in the file
  Count,     // a whole number of bars, 0 = automatic
  Derived,   // worked out from other fields (fck from the class); not in the file
};

// The dimensions and forces that can be clicked on the geometry sheet, named
// by these keys in its hotspots.
inline constexpr int32_t kKeyH = 1;
inline constexpr int32_t kKeyHk = 2;
inline constexpr int32_t kKeyB = 3;
inline constexpr int32_t kKeyKl = 4;
inline constexpr int32_t kKeyA1 = 5;
inline constexpr int32_t kKeyLp = 6;
inline constexpr int32_t kKeyBp = 7;
inline constexpr int32_t kKeyAlfa = 8;  // inclined dap only
inline constexpr int32_t kKeyF1 = 9;
inline constexpr int32_t kKeyF2 = 10;
inline constexpr int32_t kKeyHEd = 11;
inline constexpr int32_t kKeyLdet = 12;
inline constexpr int32_t kKeyHz = 13;  // the recess height h - hk: sets hk, no field of its own

struct TField {
  const char* Key;  // key in the project file and name of the TUlaz member
  TFieldKind Kind;
  const char* Label;  // the control's label, e.g. "c,nom [mm]"
  const char* Name;   // how messages name it, e.g. "c,nom"
  int Decimals;       // Number: the decimals its control shows
  bool Quantity;      // Number: a length or a force ("1.000" is ambiguous there)
  int32_t Hotspot;    // its dimension on the geometry sheet (kKey…), 0 for none
  int TableRow;       // its place in its group of the panel: the table "Geometrija i sile" for
                      // a field with a dimension, the group "Materijal i model" for the other
                      // numbers; 0 when not there
  const char* Help;   // the tooltip: meaning, unit, range, clause
  bool TUlaz::*Flag = nullptr;
  std::string TUlaz::*Text = nullptr;     // Class and Text
  double TUlaz::*Number = nullptr;        // Number and Derived
  int32_t TUlaz::*Integer = nullptr;      // Diameter, Choice and Count
  std::vector<int32_t> Items = {};        // Diameter: the diameters offered
  std::vector<const char*> Options = {};  // Choice: the options' names, by index
  // Written to the project file only when it differs from the example's
  // value, and taken from the example without a word when a file lacks it:
  // the fields added after the first project files were written.
  bool Optional = false;
  // Number: the field belongs to the characteristic actions and is used only
  // with them (Djelovanja = 1).
  bool Action = false;
};

// Whether the panel's control of `f` takes input for `u`: f_bed only with a
// bedded bearing; the actions' own numbers, Kategorija Q and Kombinacija
// only with characteristic actions; every other field always.
bool FieldInUse(const TField& f, const TUlaz& u);

// The name of a step of undo from `before` to `after`, as the undo buttons
// say it ("Promjena: c,nom"): the first field that differs, "Unos" when none.
std::string StepName(const TUlaz& before, const TUlaz& after);

// Every field, in the order of the members of TUlaz.
const std::vector<TField>& Fields();
// The field of a key, or nullptr.
const TField* FindField(std::string_view key);
// The field a dimension of the geometry sheet sets, or nullptr (also for kKeyHz).
const TField* FieldOfHotspot(int32_t hotspot);
// An optional field that holds the example's value: the project file and
// the JSON input leave it out.
bool Omitted(const TField& f, const TUlaz& u);
// The fields of one kind, in table order.
std::vector<const TField*> FieldsOfKind(TFieldKind kind);

}  // namespace kavrok
