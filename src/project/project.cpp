#include "project/project.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <iterator>
#include <map>

#include "base/fileio.h"
#include "base/numbers.h"
#include "design/markup.h"
#include "project/entry.h"

namespace kavrok {

namespace {

const char* const kSection = "Ulaz";

struct TTextKey {
  const char* Key;
  std::string TUlaz::*Field;
};
struct TNumberKey {
  const char* Key;
  double TUlaz::*Field;
};
struct TIntegerKey {
  const char* Key;
  int32_t TUlaz::*Field;
};

// Keys in the order in which they are written.
const TTextKey kTexts[] = {
    {"Beton", &TUlaz::Beton},
    {"Projekt", &TUlaz::Projekt},
    {"Pozicija", &TUlaz::Pozicija},
    {"Projektant", &TUlaz::Projektant},
};
const TNumberKey kNumbers[] = {
    {"Alfa", &TUlaz::Alfa}, {"h", &TUlaz::h},         {"hk", &TUlaz::hk},       {"b", &TUlaz::b},
    {"Kl", &TUlaz::Kl},     {"a1", &TUlaz::a1},       {"Lp", &TUlaz::Lp},       {"bp", &TUlaz::bp},
    {"Ldet", &TUlaz::Ldet}, {"GamaC", &TUlaz::GamaC}, {"GamaS", &TUlaz::GamaS}, {"AlfaCC", &TUlaz::AlfaCC},
    {"Cnom", &TUlaz::Cnom}, {"F1", &TUlaz::F1},       {"F2", &TUlaz::F2},       {"H", &TUlaz::H},
    {"Cot", &TUlaz::Cot},
};
const TIntegerKey kDiameters[] = {
    {"PhiH", &TUlaz::PhiH}, {"PhiV", &TUlaz::PhiV}, {"PhiM", &TUlaz::PhiM},
    {"PhiK", &TUlaz::PhiK}, {"PhiS", &TUlaz::PhiS}, {"PhiG", &TUlaz::PhiG},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal integer with an optional sign that fits 32 bits.
bool ParseInteger(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

// The keys of every section "Ulaz" with their values (first occurrence
// wins), from UTF-8 text; false when the text has no such section.
using TKeys = std::map<std::string, std::string, std::less<>>;
// A later line of a key already read: the key and its ignored value.
using TRepeats = std::vector<std::pair<std::string, std::string>>;

bool CollectKeys(std::string_view text, TKeys& keys, TRepeats* repeats = nullptr) {
  bool found = false, inside = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimBlanks(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      std::string_view name =
          TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      inside = name == kSection;
      found = found || inside;
      continue;
    }
    if (!inside) continue;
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

// The file's text as UTF-8, in the encoding DetectProjectEncoding finds.
std::string DecodeFile(std::string_view bytes) {
  switch (DetectProjectEncoding(bytes)) {
    case TFileEncoding::Utf8Bom:
      return Utf32ToUtf8(Utf8ToUtf32(bytes.substr(kBom.size())));
    case TFileEncoding::Utf8:
      return std::string(bytes);
    case TFileEncoding::Cp1250:
      break;
  }
  return Cp1250ToUtf8(bytes);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// Key indices: the two flags, the texts, the numbers, the diameters.
constexpr int kFlags = 2;
constexpr int kFirstText = kFlags;
constexpr int kFirstNumber = kFirstText + static_cast<int>(std::size(kTexts));
constexpr int kFirstDiameter = kFirstNumber + static_cast<int>(std::size(kNumbers));
constexpr int kKeyCount = kFirstDiameter + static_cast<int>(std::size(kDiameters));

bool TUlaz::*FlagField(int index) { return index == 0 ? &TUlaz::Kosi : &TUlaz::KosaArm; }

}  // namespace

int ProjectKeyCount() { return kKeyCount; }

const char* ProjectKeyName(int index) {
  if (index < kFirstText) return index == 0 ? "Kosi" : "KosaArm";
  if (index < kFirstNumber) return kTexts[index - kFirstText].Key;
  if (index < kFirstDiameter) return kNumbers[index - kFirstNumber].Key;
  return kDiameters[index - kFirstDiameter].Key;
}

int ProjectKeyIndex(std::string_view key) {
  for (int i = 0; i < kKeyCount; ++i)
    if (key == ProjectKeyName(i)) return i;
  return -1;
}

bool ProjectKeyIsNumber(int index) { return index >= kFirstNumber && index < kFirstDiameter; }

bool SetProjectKey(int index, std::string_view value, TUlaz& u) {
  if (index < kFirstText) {
    int32_t flag = 0;
    if (!ParseInteger(value, flag)) return false;
    u.*FlagField(index) = flag != 0;
    return true;
  }
  if (index < kFirstNumber) {
    u.*kTexts[index - kFirstText].Field = std::string(TrimBlanks(value));
    return true;
  }
  if (index < kFirstDiameter) return ParseNumber(value, u.*kNumbers[index - kFirstNumber].Field);
  return ParseInteger(value, u.*kDiameters[index - kFirstDiameter].Field);
}

std::string ProjectKeyText(int index, const TUlaz& u, bool decimalComma) {
  if (index < kFirstText) return u.*FlagField(index) ? "1" : "0";
  if (index < kFirstNumber) return u.*kTexts[index - kFirstText].Field;
  if (index >= kFirstDiameter) return std::to_string(u.*kDiameters[index - kFirstDiameter].Field);
  return FormatTrimmed(4, u.*kNumbers[index - kFirstNumber].Field, decimalComma ? ',' : '.');
}

const std::vector<std::string>& ConcreteClassItems() {
  static const std::vector<std::string> items = {"C12/15", "C16/20", "C20/25", "C25/30", "C30/37",
                                                 "C35/45", "C40/50", "C45/55", "C50/60", "C55/67",
                                                 "C60/75", "C70/85", "C80/95", "C90/105"};
  return items;
}

int ConcreteClassIndex(std::string_view text) {
  const std::vector<std::string>& items = ConcreteClassItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (SameIgnoringCase(items[i], text)) return static_cast<int>(i);
  return -1;
}

bool IsConcreteClass(std::string_view text) { return ConcreteClassIndex(text) >= 0; }

const std::vector<TDiameterList>& DiameterLists() {
  static const std::vector<TDiameterList> lists = {
      {"Zh (U-petlje)", &TUlaz::PhiH, {12, 14, 16, 20, 25}},
      {"Zv (vilice kavroka)", &TUlaz::PhiV, {10, 12, 14, 16, 20}},
      {"Glavna donja", &TUlaz::PhiM, {16, 20, 25, 28, 32}},
      {"Vilice nosa", &TUlaz::PhiK, {8, 10, 12, 14}},
      {"Vilice grede", &TUlaz::PhiS, {8, 10, 12}},
      {"Gornja konstruktivna", &TUlaz::PhiG, {12, 14, 16}},
  };
  return lists;
}

void NormalizeLikeControls(TUlaz& u) {
  const int shown = ConcreteClassIndex(u.Beton);
  u.Beton = shown >= 0 ? ConcreteClassItems()[static_cast<size_t>(shown)] : kDefaultConcreteClass;
  ParseConcreteClass(u.Beton, u.fck);

  for (const TNumberField& f : NumberFields()) u.*f.Field = RoundAsShown(f.Decimals, u.*f.Field);

  for (const TDiameterList& list : DiameterLists()) {
    int32_t& phi = u.*list.Field;
    bool offered = false;
    for (int32_t item : list.Items) offered = offered || item == phi;
    if (!offered) phi = 0;
  }
}

bool ProjectFileBytes(const TUlaz& u, std::string& bytes, std::string& error) {
  std::string out = "[" + std::string(kSection) + "]\r\n";
  auto line = [&out](const char* key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
  };
  line("Kosi", u.Kosi ? "1" : "0");
  line("KosaArm", u.KosaArm ? "1" : "0");
  for (const TTextKey& t : kTexts) {
    const std::string& value = u.*t.Field;
    if (value.find_first_of("\r\n") != std::string::npos) {
      error = std::string("tekst polja ") + t.Key + " ne smije sadržavati prijelom retka.";
      return false;
    }
    bool ok = true;
    std::string encoded = Utf8ToCp1250(value, &ok);
    if (!ok) {
      error = std::string("tekst polja ") + t.Key +
              " sadrži znak koji se ne može zapisati u kodnoj stranici 1250.";
      return false;
    }
    line(t.Key, encoded);
  }
  for (const TNumberKey& n : kNumbers) line(n.Key, FormatFixed(4, u.*n.Field));
  for (const TIntegerKey& d : kDiameters) line(d.Key, std::to_string(u.*d.Field));
  bytes = std::move(out);
  return true;
}

namespace {

// Collects the warnings of one reading; quiet when `list` is null.
class TWarner {
 public:
  explicit TWarner(std::vector<TLoadWarning>* list) : list_(list) {}
  void Add(std::string key, const std::string* inFile, std::string used, std::string message) {
    if (!list_) return;
    TLoadWarning w;
    w.Key = std::move(key);
    w.InFile = inFile != nullptr;
    if (inFile) w.FileValue = *inFile;
    w.UsedValue = std::move(used);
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

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string DiameterText(int32_t phi) { return phi == 0 ? std::string("auto") : std::to_string(phi); }

bool Parse(std::string_view bytes, const std::string& name, TUlaz& u, std::string& error,
           std::vector<TLoadWarning>* warnings) {
  TKeys keys;
  TRepeats repeats;
  if (!CollectKeys(DecodeFile(bytes), keys, &repeats)) {
    error = "Datoteka \"" + name + "\" nije projekt: nema odjeljka [" + kSection + "].";
    return false;
  }
  auto value = [&keys](const char* key) -> const std::string* {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
  };
  TWarner warn(warnings);

  TUlaz r;
  SetDefaultInput(r);
  for (auto [key, field] : {std::pair{"Kosi", &TUlaz::Kosi}, std::pair{"KosaArm", &TUlaz::KosaArm}}) {
    const std::string* v = value(key);
    int32_t flag = 0;
    if (!v) {
      warn.Missing(key, r.*field ? "1" : "0");
    } else if (!ParseInteger(*v, flag)) {
      warn.Add(key, v, r.*field ? "1" : "0",
               Quoted(*v) + " nije 0 ni 1, uzeto je " + (r.*field ? "1." : "0."));
    } else {
      r.*field = flag != 0;
      if (flag != 0 && flag != 1) warn.Add(key, v, "1", Quoted(*v) + " nije 0 ni 1, uzeto je 1.");
    }
  }
  for (const TTextKey& t : kTexts) {
    const std::string* v = value(t.Key);
    if (v) {
      r.*t.Field = *v;
      continue;
    }
    if (t.Field != &TUlaz::Beton) (r.*t.Field).clear();  // Beton keeps the example's class
    warn.Missing(t.Key, r.*t.Field);
  }
  for (const TNumberKey& n : kNumbers) {
    const std::string* v = value(n.Key);
    const TNumberField* f = FindNumberField(n.Key);
    const int decimals = f ? f->Decimals : 4;
    if (!v)
      warn.Missing(n.Key, FormatNum(decimals, r.*n.Field));
    else if (!ParseNumber(*v, r.*n.Field))
      warn.Add(n.Key, v, FormatNum(decimals, r.*n.Field),
               Quoted(*v) + " nije broj, uzeto je " + FormatNum(decimals, r.*n.Field) + ".");
  }
  for (const TIntegerKey& d : kDiameters) {
    int32_t phi = 0;
    const std::string* v = value(d.Key);
    r.*d.Field = (v && ParseInteger(*v, phi)) ? phi : 0;
    if (!v)
      warn.Missing(d.Key, "auto");
    else if (!ParseInteger(*v, phi))
      warn.Add(d.Key, v, "auto", Quoted(*v) + " nije cijeli broj, uzeto je auto.");
  }
  for (const auto& [key, ignored] : repeats)
    warn.Add(key, &ignored, *value(key.c_str()),
             "ključ se ponavlja, vrijednost " + Quoted(ignored) + " zanemarena je, uzeta je prva " +
                 Quoted(*value(key.c_str())) + ".");

  if (warnings) {
    // What the controls make of the values that were read.
    TUlaz shown = r;
    NormalizeLikeControls(shown);
    if (shown.Beton != r.Beton) {
      const std::string* v = value("Beton");
      warn.Add("Beton", v, shown.Beton,
               Quoted(r.Beton) +
                   (IsConcreteClass(r.Beton) ? " uzet je kao "
                                             : " nije razred betona prema HRN EN 1992-1-1, uzet je ") +
                   shown.Beton + ".");
    }
    for (const TNumberField& f : NumberFields()) {
      if (shown.*f.Field == r.*f.Field) continue;
      const std::string used = FormatNum(f.Decimals, shown.*f.Field);
      warn.Add(f.Key, value(f.Key), used,
               Quoted(value(f.Key) ? *value(f.Key) : std::string()) + " zaokruženo je na " + used +
                   ", koliko pokazuje polje.");
    }
    for (const TIntegerKey& d : kDiameters) {
      if (shown.*d.Field == r.*d.Field) continue;
      warn.Add(d.Key, value(d.Key), DiameterText(shown.*d.Field),
               "promjer " + Quoted(value(d.Key) ? *value(d.Key) : std::to_string(r.*d.Field)) +
                   " nije ponuđen, uzeto je auto.");
    }
    r = std::move(shown);
  }
  u = std::move(r);
  return true;
}

}  // namespace

bool ParseProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u, std::string& error) {
  return Parse(bytes, name, u, error, nullptr);
}

bool LoadProjectBytes(std::string_view bytes, const std::string& name, TUlaz& u,
                      std::vector<TLoadWarning>& warnings, std::string& error) {
  std::vector<TLoadWarning> list;
  if (!Parse(bytes, name, u, error, &list)) return false;
  warnings = std::move(list);
  return true;
}

namespace {

bool ReadProjectBytes(const std::string& path, std::string& bytes, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "Datoteka \"" + path + "\" ne može se otvoriti: to je mapa.";
    return false;
  }
  return ReadFileWhole(path, bytes, error);
}

}  // namespace

bool ReadProject(const std::string& path, TUlaz& u, std::string& error) {
  std::string bytes;
  return ReadProjectBytes(path, bytes, error) && ParseProjectBytes(bytes, path, u, error);
}

bool LoadProjectFile(const std::string& path, TUlaz& u, std::vector<TLoadWarning>& warnings,
                     std::string& error) {
  std::string bytes;
  return ReadProjectBytes(path, bytes, error) && LoadProjectBytes(bytes, path, u, warnings, error);
}

bool WriteProject(const std::string& path, const TUlaz& u, std::string& error) {
  std::string bytes, reason;
  if (!ProjectFileBytes(u, bytes, reason)) {
    error = "Datoteka \"" + path + "\" nije spremljena: " + reason;
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

TFileEncoding DetectProjectEncoding(std::string_view bytes) {
  if (bytes.substr(0, kBom.size()) == kBom) return TFileEncoding::Utf8Bom;
  bool multiByte = false;
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < bytes.size(); i += n) {
    n = DecodeUtf8At(bytes, i, cp);
    if (n == 0) return TFileEncoding::Cp1250;
    // A letter code page 1250 lacks cannot have come from a project file:
    // "ĆŠ" in code page 1250 is the well-formed but foreign U+018A.
    if (n > 1 && Cp1250Byte(cp) < 0) return TFileEncoding::Cp1250;
    multiByte = multiByte || n > 1;
  }
  return multiByte ? TFileEncoding::Utf8 : TFileEncoding::Cp1250;
}

}  // namespace kavrok
