/*
 * Text such as h=600:1000:50 becomes a TStudy, and its points are designed one after another and
 * written as a table. ParseStudy judges the text alone, while CheckStudyRange tries both ends
 * beside the rest of the input. CalculateStudy repeats neither test: it looks only at the key and
 * at there being a step, so a caller wanting a message must run the checks first. Values enter the
 * input as four-decimal text, the form a project file would hold.
 */
#include "runs/study.h"

#include <cmath>

#include "base/csv.h"
#include "base/numbers.h"
#include "design/design.h"
#include "design/markup.h"
#include "project/entry.h"
#include "project/project.h"
#include "project/summary.h"

namespace kavrok {

namespace {

std::string NumberKeys() {
  std::string keys;
  for (int k = 0; k < ProjectKeyCount(); ++k)
    if (ProjectKeyIsNumber(k)) keys += std::string(keys.empty() ? "" : ", ") + ProjectKeyName(k);
  return keys;
}

// The text is read as a double, so 2.5 can be told from 2 and refused. The range test comes before
// the cast, which keeps the conversion to int defined for huge or infinite numbers; NaN fails the
// comparison with its own floor.
bool ParseSteps(std::string_view text, int& steps) {
  double x = 0;
  if (!ParseNumber(text, x) || x != std::floor(x) || x < 1 || x > kMaxStudySteps) return false;
  steps = static_cast<int>(x);
  return true;
}

std::string Comma(int decimals, double x) {
  std::string t = FormatFixed(decimals, x);
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

}  // namespace

bool ParseStudy(std::string_view text, TStudy& s, std::string& error) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = "studija se zadaje kao KLJUČ=OD:DO:KORAKA, npr. h=600:1000:50.";
    return false;
  }
  const std::string key(text.substr(0, eq));
  const int index = ProjectKeyIndex(key);
  if (index < 0 || !ProjectKeyIsNumber(index)) {
    error = "\"" + key + "\" nije brojčani ključ projekta; mogući su: " + NumberKeys() + ".";
    return false;
  }
  std::string_view rest = text.substr(eq + 1);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    size_t colon = rest.find(':');
    // The first two parts must end at a colon and the third must not. So 600:1000 fails at i = 1
    // and 600:1000:50:2 fails at i = 2.
    if ((i < 2) == (colon == std::string_view::npos)) {
      error = "raspon se zadaje kao OD:DO:KORAKA, npr. " + key + "=600:1000:50.";
      return false;
    }
    parts[i] = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  TStudy r;
  r.Kljuc = index;
  // The order of the ends is not tested: 1000:600:50 is accepted and runs downwards by 8.
  if (!ParseNumber(parts[0], r.Od) || !ParseNumber(parts[1], r.Do) || !std::isfinite(r.Od) ||
      !std::isfinite(r.Do)) {
    error = "granice raspona \"" + std::string(parts[0]) + "\" i \"" + std::string(parts[1]) +
            "\" moraju biti brojevi.";
    return false;
  }
  if (!ParseSteps(parts[2], r.Koraka)) {
    error = "broj koraka \"" + std::string(parts[2]) + "\" mora biti cijeli broj od 1 do " +
            std::to_string(kMaxStudySteps) + ".";
    return false;
  }
  // Assigned only after every part has been read, so a failure leaves the caller's study as it
  // was.
  s = r;
  return true;
}

bool CheckStudyRange(const TUlaz& base, const TStudy& s, std::string& error) {
  if (s.Kljuc < 0 || !ProjectKeyIsNumber(s.Kljuc)) return false;
  const TNumberField* f = FindNumberField(ProjectKeyName(s.Kljuc));
  if (!f) return false;
  // Only the ends are tried, each on its own copy of base; points between them are not.
  for (const double end : {s.Od, s.Do}) {
    const std::string text = FormatTrimmed(4, end, ',');
    TUlaz u = base;
    // Beyond what four decimals can write, the file could not hold it.
    if (!(std::fabs(end) < 1e15) || !SetProjectKey(s.Kljuc, FormatFixed(4, end), u)) {
      error = std::string(f->Name) + " = " + FormatSignificant(6, end) +
              " nije vrijednost koju polje može imati.";
      return false;
    }
    // The rules must judge the input as CalculateStudy will design it, so the same normalising
    // comes first.
    NormalizeLikeControls(u);
    const std::vector<std::string> rules = FieldRuleMessages(u, *f);
    if (!rules.empty()) {
      error = "granica raspona " + std::string(f->Name) + " = " + text +
              " izvan je područja polja: " + MarkupToAscii(rules.front());
      return false;
    }
  }
  return true;
}

double StudyValue(const TStudy& s, int i) {
  // The last point takes Do itself, so rounding in the division cannot move the end. For
  // 600:1000:50, point 1 is 600 + 400 · 1 / 50 = 608.
  const double x = i == s.Koraka ? s.Do : s.Od + (s.Do - s.Od) * i / s.Koraka;
  double v = x;
  // Going through text gives the double that a file's four decimals would: a third becomes 0.3333.
  ParseNumber(FormatFixed(4, x), v);
  return v;
}

std::vector<TTockaStudije> CalculateStudy(const TUlaz& base, const TStudy& s) {
  std::vector<TTockaStudije> points;
  if (s.Kljuc < 0 || !ProjectKeyIsNumber(s.Kljuc) || s.Koraka < 1) return points;
  points.reserve(static_cast<size_t>(s.Koraka) + 1);
  TUlaz u;
  TRez r;
  for (int i = 0; i <= s.Koraka; ++i) {
    // Starting again from base keeps what normalising changed at one point from reaching the next.
    u = base;
    SetProjectKey(s.Kljuc, FormatFixed(4, StudyValue(s, i)), u);
    NormalizeLikeControls(u);
    Calculate(u, r);
    TTockaStudije p;
    // Read back from the normalised input, since the controls may have changed the value that was
    // set.
    ParseNumber(ProjectKeyText(s.Kljuc, u, false), p.Vrijednost);
    p.Status = DesignStatus(r);
    if (!r.OK && !r.Greske.empty()) p.Poruka = r.Greske.front();
    p.Skupine = BarGroups(r);
    p.Prosirena = r.ProsirenaPretraga;
    // A point that is not valid keeps the zero mass and utilisation of a new TTockaStudije.
    if (r.OK) {
      p.Masa = r.Masa;
      const int gov = GoverningCheck(r);
      if (gov >= 0) {
        p.Iskoristenost = Utilisation(r.Provjere[static_cast<size_t>(gov)]);
        p.MjerodavnaProlazi = r.Provjere[static_cast<size_t>(gov)].Zadovoljava;
        p.Mjerodavna = r.Provjere[static_cast<size_t>(gov)].Opis;
      }
    }
    points.push_back(std::move(p));
  }
  return points;
}

std::string StudyCsv(const TStudy& s, const std::vector<TTockaStudije>& points) {
  std::string out;
  auto field = [&out](std::string_view text, bool first = false) {
    if (!first) out += ';';
    AppendCsvField(out, text, ';');
  };
  field(ProjectKeyName(s.Kljuc), true);
  for (const char* name : {"Status", "Masa", "Iskoristenost", "Mjerodavna provjera"}) field(name);
  // The group names come from an empty result, so the header is complete even without points. Its
  // order must match that of the row fields below.
  for (const TBarGroup& g : BarGroups(TRez{})) {
    field(std::string(g.Naziv) + " fi");
    field(std::string(g.Naziv) + " kom");
  }
  field("Poruka");
  field("Prosirena");
  out += "\r\n";
  for (const TTockaStudije& p : points) {
    field(FormatTrimmed(4, p.Vrijednost, ','), true);
    field(std::to_string(p.Status));
    // Status 2 leaves the number cells empty, so a failed design cannot be read as one with zero
    // mass.
    const bool ok = p.Status < 2;
    field(ok ? Comma(2, p.Masa) : "");
    field(ok ? UtilisationText(p.Iskoristenost, p.MjerodavnaProlazi, 3, 1, "", ',') : "");
    field(MarkupToAscii(p.Mjerodavna));
    for (const TBarGroup& g : p.Skupine) {
      field(ok ? std::to_string(g.Phi) : "");
      field(ok ? std::to_string(g.Kom) : "");
    }
    field(MarkupToAscii(p.Poruka));
    field(ok ? (p.Prosirena ? "1" : "0") : "");
    out += "\r\n";
  }
  return out;
}

}  // namespace kavrok
