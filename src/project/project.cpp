/*
 * Converts the calculation's input record to and from the project file, a text of key=value lines
 * under one section header. Reading, writing and the access by index all walk the same list of
 * fields, built once from the field table, so keys and order agree everywhere. A read decodes the
 * bytes, collects the keys, lays the values over the defaults and works out the design forces
 * last; when warnings are wanted, it also fits the values to what the controls can show and
 * reports each difference. The caller's record, or the output bytes when writing, is replaced only
 * after everything has succeeded.
 */
#include "project/project.h"

#include <cerrno>
#include <charconv>
#include <iterator>
#include <map>

#include "base/encoding.h"
#include "base/fileio.h"
#include "base/numbers.h"
#include "design/actions.h"
#include "design/markup.h"
#include "project/entry.h"
#include "project/fields.h"

namespace kavrok {

namespace {

// Matched exactly, letter case included: "[ulaz]" does not open the section.
const char* const kSection = "Ulaz";

// The fields the file keeps, in the order in which they are written: the
// flags, the concrete class and the texts, the numbers, the diameters; then
// the optional fields in the order of the table.
const std::vector<const TField*>& FileFields() {
  // Built on first use and then shared; it holds pointers into the field table, which must
  // therefore stay in place. An index into this list is what the ProjectKey functions take.
  static const std::vector<const TField*> fields = [] {
    std::vector<const TField*> v;
    for (TFieldKind kind :
         {TFieldKind::Flag, TFieldKind::Class, TFieldKind::Text, TFieldKind::Number, TFieldKind::Diameter})
      for (const TField* f : FieldsOfKind(kind))
        if (!f->Optional) v.push_back(f);
    // Choice and Count fields enter the list only here, so they have to be optional: a required
    // one would be neither written nor read. Parse relies on this when it uses their values
    // without testing for a missing key.
    for (const TField& f : Fields())
      if (f.Optional) v.push_back(&f);
    return v;
  }();
  return fields;
}

// A default-constructed input; NormalizeLikeControls takes its choices in place of invalid ones.
const TUlaz& Example() {
  static const TUlaz example;
  return example;
}

// With actions given, F1, F2 and H are worked out from them, not read.
bool DerivedFromActions(const TUlaz& u, double TUlaz::*field) {
  // Parse asks this before it reports a rounded number: a force replaced by ApplyActions differs
  // from the file for another reason than rounding.
  return ActionsGiven(u) && (field == &TUlaz::F1 || field == &TUlaz::F2 || field == &TUlaz::H);
}

// A choice's index within its options.
bool IsOption(const TField& f, int32_t index) {
  // With three options 0 to 2 pass; an empty list accepts nothing.
  return index >= 0 && static_cast<size_t>(index) < f.Options.size();
}

// Both kinds are stored through the field's Text member, so they are read and written alike.
bool IsTextKind(const TField& f) { return f.Kind == TFieldKind::Class || f.Kind == TFieldKind::Text; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same characters and must not outlive them; a text of blanks alone
// gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal integer with an optional sign that fits 32 bits.
bool ParseInteger(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  // std::from_chars takes a minus sign but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // Parsed into a local, so a failure leaves the caller's value as it was: "12mm" would otherwise
  // hand over 12.
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // The error code catches a missing number and overflow, such as "3000000000"; the end pointer
  // catches characters after the digits.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

// The keys of every section "Ulaz" with their values (first occurrence
// wins), from UTF-8 text; false when the text has no such section.
using TKeys = std::map<std::string, std::string, std::less<>>;
// A later line of a key already read: the key and its ignored value.
using TRepeats = std::vector<std::pair<std::string, std::string>>;

// Works line by line: lines before the section, in other sections or without '=' are passed over
// silently. Several sections of the right name add to one map, and a key repeated across them
// still counts as a repeat.
bool CollectKeys(std::string_view text, TKeys& keys, TRepeats* repeats = nullptr) {
  bool found = false, inside = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    // Each CR or LF ends a line, so Windows, Unix and old Mac endings all work; the empty line
    // seen inside a CR LF pair is skipped below.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimBlanks(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A header without its closing bracket takes the rest of the line as its name, so "[Ulaz"
      // opens the section too.
      std::string_view name =
          TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inside = name == kSection;
      // Once set, this stays set, while `inside` follows the latest header; a section with no keys
      // still makes the text a project.
      found = found || inside;
      continue;
    }
    if (!inside) continue;
    // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives key "a"
    // and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = TrimBlanks(line.substr(0, eq));
    std::string value(TrimBlanks(line.substr(eq + 1)));
    if (keys.find(key) == keys.end())
      keys.emplace(std::string(key), std::move(value));
    else if (repeats)
      repeats->emplace_back(std::string(key), std::move(value));
  }
  return found;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Whether every byte, read in code page 1250, is a letter (Latin-1 and
// Latin Extended-A, the multiplication and division signs excepted).
bool Cp1250LettersOnly(std::string_view bytes) {
  for (char b : bytes) {
    const char32_t c = Cp1250Char(static_cast<unsigned char>(b));
    // The byte 0x86, for example, is the dagger U+2020, beyond U+017F, and so not a letter; the
    // multiplication and division signs lie inside the range and are taken out by name.
    const bool letter = (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7) || (c >= U'A' && c <= U'Z') ||
                        (c >= U'a' && c <= U'z');
    if (!letter) return false;
  }
  return true;
}

// The file's text as UTF-8, in the encoding DetectProjectEncoding finds.
std::string DecodeFile(std::string_view bytes) {
  switch (DetectProjectEncoding(bytes)) {
    case TFileEncoding::Utf8Bom:
      // The mark must go, or it would stick to the first header and hide the section. Detection
      // accepts the mark without checking the bytes behind it, so the text is decoded and encoded
      // anew rather than copied.
      return Utf32ToUtf8(Utf8ToUtf32(bytes.substr(kBom.size())));
    case TFileEncoding::Utf8:
      return std::string(bytes);
    case TFileEncoding::Cp1250:
      break;
  }
  return Cp1250ToUtf8(bytes);
}

// Folds only the ASCII letters, enough for class names; other bytes must be equal.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// A text with each control character spelled out, "<U+0001>": a message
// never carries one.
std::string Visible(std::string_view s) {
  std::string out;
  for (size_t at = FindControlChar(s); at != std::string_view::npos; at = FindControlChar(s)) {
    char32_t cp = 0;
    size_t n = DecodeUtf8At(s, at, cp);
    // Bytes that do not decode are shown by the value of the first one, and counted as one byte so
    // that the loop moves on.
    if (n == 0) {
      n = 1;
      cp = static_cast<unsigned char>(s[at]);
    }
    out.append(s.substr(0, at));
    out += "<" + CharName(cp) + ">";
    s.remove_prefix(at + n);
  }
  out.append(s);
  return out;
}

std::string Quoted(std::string_view s) { return "'" + Visible(s) + "'"; }

// The first character of a text that code page 1250 lacks, 0 when none.
char32_t ForeignChar(std::string_view utf8) {
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < utf8.size(); i += n) {
    n = DecodeUtf8At(utf8, i, cp);
    // Malformed UTF-8 counts as foreign and is reported as the replacement character; going on
    // with a length of zero would never end.
    if (n == 0) return U'\uFFFD';
    if (Cp1250Byte(cp) < 0) return cp;
  }
  return 0;
}

// The text with each control character a blank, blanks at the ends
// dropped: a text field holds one line.
std::string ControlsToSpaces(std::string_view s) {
  // Neighbouring control characters give one blank each and are not merged; only the ends are
  // trimmed.
  std::string out;
  for (size_t at = FindControlChar(s); at != std::string_view::npos; at = FindControlChar(s)) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8At(s, at, cp);
    out.append(s.substr(0, at));
    out += ' ';
    s.remove_prefix(at + (n == 0 ? 1 : n));
  }
  out.append(s);
  return std::string(TrimBlanks(out));
}

// Compares addresses, not keys, so the field must come from the table itself; any other pointer
// gives -1.
int FieldIndex(const TField* f) {
  const std::vector<const TField*>& all = FileFields();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == f) return static_cast<int>(i);
  return -1;
}

}  // namespace

int ProjectKeyCount() { return static_cast<int>(FileFields().size()); }

// The index is not checked: it must lie from 0 to ProjectKeyCount() - 1, so test the result of
// ProjectKeyIndex for -1 before passing it on.
const char* ProjectKeyName(int index) { return FileFields()[static_cast<size_t>(index)]->Key; }

int ProjectKeyIndex(std::string_view key) {
  for (int i = 0; i < ProjectKeyCount(); ++i)
    if (key == ProjectKeyName(i)) return i;
  return -1;
}

// False for diameters, choices and counts, which hold whole numbers but are of other kinds.
bool ProjectKeyIsNumber(int index) {
  return FileFields()[static_cast<size_t>(index)]->Kind == TFieldKind::Number;
}

// Checks only that the value parses, not that it is offered or in range: a choice of 99 is stored
// as it is, and NormalizeLikeControls replaces it later. Derived values are not updated here
// either.
bool SetProjectKey(int index, std::string_view value, TUlaz& u) {
  const TField& f = *FileFields()[static_cast<size_t>(index)];
  if (f.Kind == TFieldKind::Flag) {
    int32_t flag = 0;
    if (!ParseInteger(value, flag)) return false;
    // Any integer other than 0 switches the flag on.
    u.*f.Flag = flag != 0;
    return true;
  }
  if (IsTextKind(f)) {
    // Taken without a look at its characters; ProjectFileBytes is where control characters and
    // those outside code page 1250 are refused.
    u.*f.Text = std::string(TrimBlanks(value));
    return true;
  }
  if (f.Kind == TFieldKind::Number) return ParseNumber(value, u.*f.Number);
  return ParseInteger(value, u.*f.Integer);
}

std::string ProjectKeyText(int index, const TUlaz& u, bool decimalComma) {
  const TField& f = *FileFields()[static_cast<size_t>(index)];
  if (f.Kind == TFieldKind::Flag) return u.*f.Flag ? "1" : "0";
  if (IsTextKind(f)) return u.*f.Text;
  if (f.Kind == TFieldKind::Diameter || f.Kind == TFieldKind::Choice || f.Kind == TFieldKind::Count)
    return std::to_string(u.*f.Integer);
  // Four decimals match the precision of the file; only this kind of field heeds decimalComma.
  return FormatTrimmed(4, u.*f.Number, decimalComma ? ',' : '.');
}

const std::vector<std::string>& ConcreteClassItems() {
  // The position in this list is the class's index, and the spelling here is the one
  // NormalizeLikeControls puts into the input.
  static const std::vector<std::string> items = {"C12/15", "C16/20", "C20/25", "C25/30", "C30/37",
                                                 "C35/45", "C40/50", "C45/55", "C50/60", "C55/67",
                                                 "C60/75", "C70/85", "C80/95", "C90/105"};
  return items;
}

// Blanks are not trimmed, so the caller has to do that: "c30/37" gives 4, but "C30/37 " gives -1.
int ConcreteClassIndex(std::string_view text) {
  const std::vector<std::string>& items = ConcreteClassItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (SameIgnoringCase(items[i], text)) return static_cast<int>(i);
  return -1;
}

bool IsConcreteClass(std::string_view text) { return ConcreteClassIndex(text) >= 0; }

const std::vector<TDiameterList>& DiameterLists() {
  static const std::vector<TDiameterList> lists = [] {
    std::vector<TDiameterList> v;
    for (const TField* f : FieldsOfKind(TFieldKind::Diameter)) v.push_back({f->Label, f->Integer, f->Items});
    return v;
  }();
  return lists;
}

// Brings an input to values the controls can hold: a listed class, numbers rounded to the decimals
// shown, offered diameters and valid choices. Counts are left alone. The forces come last because
// they have to follow from the values already adjusted.
void NormalizeLikeControls(TUlaz& u) {
  const int shown = ConcreteClassIndex(u.Beton);
  u.Beton = shown >= 0 ? ConcreteClassItems()[static_cast<size_t>(shown)] : kDefaultConcreteClass;
  // fck belongs to the class, so it is set again whenever the class may have changed.
  ParseConcreteClass(u.Beton, u.fck);

  for (const TNumberField& f : NumberFields()) u.*f.Field = RoundAsShown(f.Decimals, u.*f.Field);

  for (const TDiameterList& list : DiameterLists()) {
    int32_t& phi = u.*list.Field;
    // A diameter not on the list becomes 0, meaning auto, rather than the nearest one: with 10, 12
    // and 14 offered, 11 turns into 0.
    bool offered = false;
    for (int32_t item : list.Items) offered = offered || item == phi;
    if (!offered) phi = 0;
  }

  for (const TField* f : FieldsOfKind(TFieldKind::Choice))
    if (!IsOption(*f, u.*f->Integer)) u.*f->Integer = Example().*f->Integer;
  ApplyActions(u);
}

bool ProjectFileBytes(const TUlaz& input, std::string& bytes, std::string& error) {
  // The design values of the actions, as the calculation takes them.
  TUlaz derived;
  // The input is const, so the forces are worked out in a copy, made only when there are actions;
  // otherwise the input is written directly.
  const bool actions = ActionsGiven(input);
  if (actions) {
    derived = input;
    ApplyActions(derived);
  }
  const TUlaz& u = actions ? derived : input;
  std::string out = "[" + std::string(kSection) + "]\r\n";
  auto line = [&out](const char* key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
  };
  for (const TField* f : FileFields()) {
    // A key left out is read back as the default: silently when the field is optional, with a
    // warning when it is not.
    if (Omitted(*f, u)) continue;
    switch (f->Kind) {
      case TFieldKind::Flag:
        line(f->Key, u.*f->Flag ? "1" : "0");
        break;
      case TFieldKind::Number:
        // Written with four decimals even where the control shows fewer.
        line(f->Key, FormatFixed(4, u.*f->Number));
        break;
      case TFieldKind::Diameter:
      case TFieldKind::Choice:
      case TFieldKind::Count:
        line(f->Key, std::to_string(u.*f->Integer));
        break;
      default: {
        const std::string& value = u.*f->Text;
        // A line break would cut the value short, and its second half could be read as another key
        // or even a section header. Tested before the other control characters so that it gets its
        // own message.
        if (value.find_first_of("\r\n") != std::string::npos) {
          error = std::string("tekst polja ") + f->Key + " ne smije sadržavati prijelom retka.";
          return false;
        }
        if (const size_t at = FindControlChar(value); at != std::string::npos) {
          char32_t c = static_cast<unsigned char>(value[at]);
          DecodeUtf8At(value, at, c);
          error = std::string("tekst polja ") + f->Key + " sadrži kontrolni znak " + CharName(c) + ".";
          return false;
        }
        // Has to come before the conversion, which can give a byte only to characters the code
        // page has.
        if (const char32_t c = ForeignChar(value)) {
          error = std::string("tekst polja ") + f->Key + " sadrži znak " + CharName(c) +
                  " koji se ne može zapisati u kodnoj stranici 1250.";
          return false;
        }
        std::string encoded = Utf8ToCp1250(value);
        line(f->Key, encoded);
      }
    }
  }
  // Reached only when every text has passed, so a refused project leaves the caller's bytes
  // untouched.
  bytes = std::move(out);
  return true;
}

namespace {

// Collects the warnings of one reading; quiet when `list` is null.
class TWarner {
 public:
  // The list belongs to the caller and must outlive this object.
  explicit TWarner(std::vector<TLoadWarning>* list) : list_(list) {}
  // A null inFile says the key was not in the file, which differs from a key with an empty value.
  void Add(std::string key, const std::string* inFile, std::string used, std::string message) {
    if (!list_) return;
    TLoadWarning w;
    w.Key = std::move(key);
    w.InFile = inFile != nullptr;
    if (inFile) w.FileValue = *inFile;
    w.UsedValue = std::move(used);
    // The key is read from `w` because the parameter has been moved from. LoadWarningsText looks
    // for this exact "key: " prefix to put the label in its place.
    w.Message = w.Key + ": " + std::move(message);
    list_->push_back(std::move(w));
  }
  void Missing(const char* key, const std::string& used) {
    Add(key, nullptr, used,
        "ključ nedostaje, uzeto je " + (used.empty() ? std::string("prazan tekst") : used) + ".");
  }

 private:
  std::vector<TLoadWarning>* list_;
};

std::string DiameterText(int32_t phi) { return phi == 0 ? std::string("auto") : std::to_string(phi); }

// With a null `warnings` the values stay as read, so a diameter that is not offered survives; with
// a list they also pass through NormalizeLikeControls. The same file can therefore give different
// inputs in the two modes. `u` is assigned only at the end, so a failure leaves it alone.
bool Parse(std::string_view bytes, const std::string& name, TUlaz& u, std::string& error,
           std::vector<TLoadWarning>* warnings) {
  // Checked here as well as in ReadProjectBytes, because bytes may come straight from a caller
  // instead of a file.
  if (bytes.size() > kMaxProjectFileBytes) {
    error = "Datoteka \"" + name + "\" nije učitana: veća je od " + SizeText(kMaxProjectFileBytes) +
            ", a projekt ima tek nekoliko stotina bajtova.";
    return false;
  }
  TKeys keys;
  TRepeats repeats;
  if (!CollectKeys(DecodeFile(bytes), keys, &repeats)) {
    error = "Datoteka \"" + name + "\" nije projekt: nema odjeljka [" + kSection + "].";
    return false;
  }
  // Null means the key is missing; the pointer leads into the map and holds while the map is not
  // changed.
  auto value = [&keys](std::string_view key) -> const std::string* {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
  };
  TWarner warn(warnings);

  // A line whose key holds a control character sets nothing.
  for (const auto& [key, ignored] : keys)
    if (FindControlChar(key) != std::string::npos)
      warn.Add(Visible(key), &ignored, "",
               "ključ sadrži kontrolni znak, redak " + Quoted(key + "=" + ignored) + " zanemaren je.");

  TUlaz r;
  // Defaults go in first, so a field whose line is missing or unreadable already has its fallback.
  SetDefaultInput(r);
  for (const TField* f : FileFields()) {
    const std::string* v = value(f->Key);
    // A file from before an optional field: the example's value, silently.
    if (!v && f->Optional) continue;
    // Remembered so that the check after the switch adds its warning only when this field has none
    // yet.
    const size_t warned = warnings ? warnings->size() : 0;
    switch (f->Kind) {
      case TFieldKind::Flag: {
        bool TUlaz::*field = f->Flag;
        int32_t flag = 0;
        if (!v) {
          warn.Missing(f->Key, r.*field ? "1" : "0");
        } else if (!ParseInteger(*v, flag)) {
          warn.Add(f->Key, v, r.*field ? "1" : "0",
                   Quoted(*v) + " nije 0 ni 1, uzeto je " + (r.*field ? "1." : "0."));
        } else {
          r.*field = flag != 0;
          // A number such as 2 counts as set, but is reported because the file would not be
          // written so.
          if (flag != 0 && flag != 1) warn.Add(f->Key, v, "1", Quoted(*v) + " nije 0 ni 1, uzeto je 1.");
        }
        break;
      }
      case TFieldKind::Number:
        if (!v)
          warn.Missing(f->Key, FormatNum(f->Decimals, r.*f->Number));
        else if (!ParseNumber(*v, r.*f->Number))
          warn.Add(f->Key, v, FormatNum(f->Decimals, r.*f->Number),
                   Quoted(*v) + " nije broj, uzeto je " + FormatNum(f->Decimals, r.*f->Number) + ".");
        break;
      case TFieldKind::Choice: {
        int32_t index = 0;
        // No null test is needed: a missing optional key has already gone to the next field.
        if (!ParseInteger(*v, index) || !IsOption(*f, index)) {
          const std::string used = std::to_string(r.*f->Integer);
          warn.Add(f->Key, v, used,
                   Quoted(*v) + " nije ponuđena mogućnost (0 do " + std::to_string(f->Options.size() - 1) +
                       "), uzeto je " + used + " (" + f->Options[static_cast<size_t>(r.*f->Integer)] + ").");
        } else {
          r.*f->Integer = index;
        }
        break;
      }
      case TFieldKind::Diameter: {
        int32_t phi = 0;
        // A missing or unreadable diameter becomes auto, not the default input's value. A whole
        // number that is not offered is kept for now and sorted out by the normalization below.
        r.*f->Integer = (v && ParseInteger(*v, phi)) ? phi : 0;
        if (!v)
          warn.Missing(f->Key, "auto");
        else if (!ParseInteger(*v, phi))
          warn.Add(f->Key, v, "auto", Quoted(*v) + " nije cijeli broj, uzeto je auto.");
        break;
      }
      case TFieldKind::Count: {
        int32_t n = 0;
        if (ParseInteger(*v, n) && n >= 0)
          r.*f->Integer = n;
        else
          warn.Add(f->Key, v, "0", Quoted(*v) + " nije broj šipki, uzeto je 0 (automatski).");
        break;
      }
      default:
        if (v) {
          // Cleaned before the test for foreign characters, so control characters do not count as
          // such. A foreign character is kept and shown; the warning says that saving will fail.
          r.*f->Text = ControlsToSpaces(*v);
          if (const char32_t c = ForeignChar(r.*f->Text))
            warn.Add(f->Key, v, r.*f->Text,
                     "znak " + CharName(c) +
                         " ne postoji u kodnoj stranici 1250 projektne datoteke: tekst se prikazuje, ali "
                         "projekt se s njim ne može spremiti.");
          break;
        }
        // The default input's text must not pass for the user's own, so a missing text becomes
        // empty.
        if (f->Kind == TFieldKind::Text) (r.*f->Text).clear();  // the class keeps the example's
        warn.Missing(f->Key, r.*f->Text);
    }
    // Bytes beside a value that the reading passed over are named too.
    if (v && warnings && warnings->size() == warned && FindControlChar(*v) != std::string::npos)
      warn.Add(f->Key, v, ProjectKeyText(FieldIndex(f), r, true),
               Quoted(*v) + " sadrži kontrolni znak, uzeto je " +
                   Quoted(ProjectKeyText(FieldIndex(f), r, true)) + ".");
  }
  // A key gets into the repeats only after it is in the map, so value(key) cannot be null here.
  for (const auto& [key, ignored] : repeats)
    warn.Add(Visible(key), &ignored, Visible(*value(key)),
             "ključ se ponavlja, vrijednost " + Quoted(ignored) + " zanemarena je, uzeta je prva " +
                 Quoted(*value(key)) + ".");

  // The normalization works on a copy, so `r` still holds what was read and each difference can be
  // reported before the copy takes its place.
  if (warnings) {
    // What the controls make of the values that were read.
    TUlaz shown = r;
    NormalizeLikeControls(shown);
    // Two cases differ here: "c30/37" is a known class in another spelling, while an unknown class
    // is replaced by the default one.
    if (shown.Beton != r.Beton) {
      const std::string* v = value("Beton");
      warn.Add("Beton", v, shown.Beton,
               Quoted(r.Beton) +
                   (IsConcreteClass(r.Beton) ? " uzet je kao "
                                             : " nije razred betona prema HRN EN 1992-1-1, uzet je ") +
                   shown.Beton + ".");
    }
    for (const TNumberField& f : NumberFields()) {
      // An exact comparison is meant: any change made by rounding is reported. Where a control
      // shows one decimal, 250.04 becomes 250.0 and gives a warning.
      if (shown.*f.Field == r.*f.Field || DerivedFromActions(shown, f.Field)) continue;
      const std::string used = FormatNum(f.Decimals, shown.*f.Field);
      warn.Add(f.Key, value(f.Key), used,
               Quoted(value(f.Key) ? *value(f.Key) : std::string()) + " zaokruženo je na " + used +
                   ", koliko pokazuje polje.");
    }
    for (const TField* d : FieldsOfKind(TFieldKind::Diameter)) {
      // A diameter that failed to parse is already 0 on both sides, so it is not reported twice.
      if (shown.*d->Integer == r.*d->Integer) continue;
      warn.Add(d->Key, value(d->Key), DiameterText(shown.*d->Integer),
               "promjer " + Quoted(value(d->Key) ? *value(d->Key) : std::to_string(r.*d->Integer)) +
                   " nije ponuđen, uzeto je auto.");
    }
    r = std::move(shown);
  }
  // The only call for the quiet mode, whose values have not been through NormalizeLikeControls.
  ApplyActions(r);
  u = std::move(r);
  return true;
}

}  // namespace

bool ParseProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u, std::string& error) {
  return Parse(bytes, name, u, error, nullptr);
}

bool LoadProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u,
                      std::vector<TLoadWarning>& warnings, std::string& error) {
  // A separate list keeps the caller's warnings as they were when the reading fails.
  std::vector<TLoadWarning> list;
  if (!Parse(bytes, name, u, error, &list)) return false;
  warnings = std::move(list);
  return true;
}

namespace {

// Only a regular file, and only up to the size a project can have: a FIFO,
// a device or a huge file is refused before it is read.
bool ReadProjectBytes(const std::string& path, std::string& bytes, std::string& error) {
  if (ReadRegularFile(path, kMaxProjectFileBytes, bytes, error)) return true;
  // The size in the message is the only sign that the limit was the cause, so this depends on
  // ReadRegularFile wording it with SizeText. The addition goes in before the last character, so
  // the closing mark stays at the end.
  if (error.find(SizeText(kMaxProjectFileBytes)) != std::string::npos)
    error.insert(error.size() - 1, ", a projekt ima tek nekoliko stotina bajtova");
  return false;
}

}  // namespace

// Stops at the first failing step, whose error is the one returned; the path also serves as the
// name in messages.
bool ReadProject(const std::string& path, TUlaz& u, std::string& error) {
  std::string bytes;
  return ReadProjectBytes(path, bytes, error) && ParseProjectBytes(bytes, path, u, error);
}

bool LoadProjectFile(const std::string& path, TUlaz& u, std::vector<TLoadWarning>& warnings,
                     std::string& error) {
  std::string bytes;
  return ReadProjectBytes(path, bytes, error) && LoadProjectBytes(bytes, path, u, warnings, error);
}

std::string LoadWarningsText(const std::string& fileName, const std::vector<TLoadWarning>& warnings) {
  // Only the part after the last slash is shown; a name without one is used whole.
  const size_t slash = fileName.find_last_of('/');
  std::string text = "Projekt \"" + (slash == std::string::npos ? fileName : fileName.substr(slash + 1)) +
                     "\" promijenjen je pri učitavanju. Ove vrijednosti nisu uzete kako su zapisane:";
  for (const TLoadWarning& w : warnings) {
    // A warning about a damaged key has no field and keeps its message unchanged. For a known
    // field the key at the front gives way to the label the user sees.
    const TField* f = FindField(w.Key);
    const std::string prefix = w.Key + ": ";
    if (f && w.Message.compare(0, prefix.size(), prefix) == 0)
      text += "\r\n- " + std::string(f->Label) + ": " + w.Message.substr(prefix.size());
    else
      text += "\r\n- " + w.Message;
  }
  return text;
}

// Opens with blanks so that it can follow other status text; it gives only the number, the details
// are in LoadWarningsText.
std::string LoadWarningsStatus(size_t count) {
  return "   [Projekt je promijenjen pri učitavanju: " + std::to_string(count) + " upozorenja.]";
}

bool WriteProject(const std::string& path, const TUlaz& u, std::string& error) {
  std::string bytes, reason;
  // The whole content is built before the file is touched, so a text that cannot be saved leaves
  // an existing file as it is.
  if (!ProjectFileBytes(u, bytes, reason)) {
    error = "Datoteka \"" + path + "\" nije spremljena: " + reason;
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

// Decides from the bytes alone: a mark at the start settles it, any malformed sequence means code
// page 1250, and otherwise at least one multibyte character is needed to call it UTF-8.
TFileEncoding DetectProjectEncoding(std::string_view bytes) {
  if (bytes.substr(0, kBom.size()) == kBom) return TFileEncoding::Utf8Bom;
  bool multiByte = false;
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < bytes.size(); i += n) {
    n = DecodeUtf8At(bytes, i, cp);
    // Typical for Croatian text in code page 1250: "č" is the byte 0xE8, which in UTF-8 must be
    // followed by two continuation bytes, so "čk" fails to decode.
    if (n == 0) return TFileEncoding::Cp1250;
    // A character code page 1250 lacks is taken as UTF-8 only when its bytes
    // read in code page 1250 would not be letters alone: "ĆŠ" in code page
    // 1250 is the well-formed but foreign U+018A, while "→" would be "â†’".
    if (n > 1 && Cp1250Byte(cp) < 0 && Cp1250LettersOnly(bytes.substr(i, n))) return TFileEncoding::Cp1250;
    multiByte = multiByte || n > 1;
  }
  // Plain ASCII, or an empty file, reads the same in both encodings and is reported as code page
  // 1250, the one ProjectFileBytes writes.
  return multiByte ? TFileEncoding::Utf8 : TFileEncoding::Cp1250;
}

}  // namespace kavrok
