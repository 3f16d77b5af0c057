/*
 * Builds the JSON text of one design: input, result, load warnings and, on request, variants.
 * DesignJson collects a tree from small functions, one per record type, and Write then turns the
 * tree into text with its own layout and number format. The tree type keeps members in the order
 * they were added, so the order of the statements here, and of Fields() for the input, is the
 * order in the output. No function keeps state between calls, and a failed result is written like
 * any other, with its OK member telling the reader.
 */
#include "exchange/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/numbers.h"
#include "design/figures.h"
#include "project/fields.h"

namespace kavrok {
namespace {

using Json = nlohmann::ordered_json;

// The member's name itself becomes the key: KAVROK_FIELD(j, p, Ed) stands for j["Ed"] = p.Ed.
// Renaming a member in its struct thus renames the key that readers of the JSON look for.
#define KAVROK_FIELD(obj, rec, name) (obj)[#name] = (rec).name

Json PointsJson(const TNizT2& pts) {
  // Starting from an explicit array makes an empty outline come out as [] and not as null, which a
  // default Json would be.
  Json a = Json::array();
  for (const TT2& p : pts) a.push_back(Json::array({p.x, p.y}));
  return a;
}

Json PointsJson(const TNizT3& pts) {
  Json a = Json::array();
  for (const TT3& p : pts) a.push_back(Json::array({p.x, p.y, p.z}));
  return a;
}

// One element per record, each written by `toJson`.
template <class T>
Json ArrayJson(const std::vector<T>& records, Json (*toJson)(const T&)) {
  // The function is given by name, as in ArrayJson(r.Provjere, CheckJson), and T follows from both
  // arguments. No records give an empty array.
  Json a = Json::array();
  for (const T& rec : records) a.push_back(toJson(rec));
  return a;
}

Json InputJson(const TUlaz& u) {
  Json j = Json::object();
  for (const TField& f : Fields()) {
    // An omitted field leaves no key at all, so a reader must be ready for its absence.
    if (Omitted(f, u)) continue;
    // Each description holds member pointers, and the first one set, in this order, selects the
    // member of `u` and with it the JSON type. Integer is used without a test, so a field with
    // none of the other three must have it set.
    if (f.Flag)
      j[f.Key] = u.*f.Flag;
    else if (f.Text)
      j[f.Key] = u.*f.Text;
    else if (f.Number)
      j[f.Key] = u.*f.Number;
    else
      j[f.Key] = u.*f.Integer;
  }
  return j;
}

Json CheckJson(const TProvjera& p) {
  Json j = Json::object();
  KAVROK_FIELD(j, p, Opis);
  KAVROK_FIELD(j, p, Clanak);
  KAVROK_FIELD(j, p, Jedinica);
  KAVROK_FIELD(j, p, Ed);
  KAVROK_FIELD(j, p, Rd);
  KAVROK_FIELD(j, p, Manje);
  KAVROK_FIELD(j, p, Zadovoljava);
  return j;
}

Json MarkJson(const TPozicija& p) {
  Json j = Json::object();
  KAVROK_FIELD(j, p, Poz);
  KAVROK_FIELD(j, p, Phi);
  KAVROK_FIELD(j, p, Kom);
  KAVROK_FIELD(j, p, Duljina);
  KAVROK_FIELD(j, p, Naziv);
  KAVROK_FIELD(j, p, Uloga);
  // Plane points here, [x, y] each, while a bar's Tocke come out as [x, y, z]; the overload
  // follows from the list type.
  j["Oblik"] = PointsJson(p.Oblik);
  KAVROK_FIELD(j, p, Kote);
  return j;
}

Json BarJson(const TSipka& s) {
  Json j = Json::object();
  KAVROK_FIELD(j, s, Poz);
  KAVROK_FIELD(j, s, Phi);
  KAVROK_FIELD(j, s, Rsav);
  j["Tocke"] = PointsJson(s.Tocke);
  return j;
}

// Becomes an object of its own inside the result, so its sH and sV do not collide with the
// spacings of the same names that ResultJson writes.
Json ServiceJson(const TUporaba& s) {
  Json j = Json::object();
  KAVROK_FIELD(j, s, F1k);
  KAVROK_FIELD(j, s, F2k);
  KAVROK_FIELD(j, s, Hk);
  KAVROK_FIELD(j, s, F1qp);
  KAVROK_FIELD(j, s, F2qp);
  KAVROK_FIELD(j, s, Hqp);
  KAVROK_FIELD(j, s, ZhK);
  KAVROK_FIELD(j, s, ZvK);
  KAVROK_FIELD(j, s, ZK);
  KAVROK_FIELD(j, s, SigHk);
  KAVROK_FIELD(j, s, SigVk);
  KAVROK_FIELD(j, s, SigMk);
  KAVROK_FIELD(j, s, ZhQp);
  KAVROK_FIELD(j, s, ZvQp);
  KAVROK_FIELD(j, s, SigHqp);
  KAVROK_FIELD(j, s, SigVqp);
  KAVROK_FIELD(j, s, PhiMaxH);
  KAVROK_FIELD(j, s, SMaxH);
  KAVROK_FIELD(j, s, PhiMaxV);
  KAVROK_FIELD(j, s, SMaxV);
  KAVROK_FIELD(j, s, sH);
  KAVROK_FIELD(j, s, sV);
  return j;
}

Json ResultJson(const TRez& r) {
  // Members of r.Geo are written flat beside those of r, without a "Geo" level. Their names share
  // one set of keys, so a name used in both would leave only the value assigned last.
  Json j = Json::object();
  KAVROK_FIELD(j, r, OK);
  KAVROK_FIELD(j, r, Greske);
  KAVROK_FIELD(j, r, Napomene);
  KAVROK_FIELD(j, r, fcd);
  KAVROK_FIELD(j, r, fctm);
  KAVROK_FIELD(j, r, fctk005);
  KAVROK_FIELD(j, r, fctd);
  KAVROK_FIELD(j, r, fctdB);
  KAVROK_FIELD(j, r, fyd);
  KAVROK_FIELD(j, r, Ni);
  KAVROK_FIELD(j, r, Ni1);
  KAVROK_FIELD(j, r, hz);
  KAVROK_FIELD(j, r, VEd);
  KAVROK_FIELD(j, r, TgAlfa);
  KAVROK_FIELD(j, r.Geo, TgVil);
  KAVROK_FIELD(j, r, CosVil);
  KAVROK_FIELD(j, r, xF);
  KAVROK_FIELD(j, r.Geo, e);
  KAVROK_FIELD(j, r.Geo, xE);
  KAVROK_FIELD(j, r.Geo, yh);
  KAVROK_FIELD(j, r.Geo, yGore);
  KAVROK_FIELD(j, r.Geo, yB);
  KAVROK_FIELD(j, r.Geo, ym);
  KAVROK_FIELD(j, r.Geo, a);
  KAVROK_FIELD(j, r.Geo, zk);
  KAVROK_FIELD(j, r.Geo, zm);
  KAVROK_FIELD(j, r, Theta);
  KAVROK_FIELD(j, r, xC);
  KAVROK_FIELD(j, r, xD);
  KAVROK_FIELD(j, r, ZhEd);
  KAVROK_FIELD(j, r, ZvEd);
  KAVROK_FIELD(j, r, ZvkEd);
  KAVROK_FIELD(j, r, DEd);
  KAVROK_FIELD(j, r, ZEd);
  KAVROK_FIELD(j, r, Zv2Ed);
  KAVROK_FIELD(j, r, CEd);
  KAVROK_FIELD(j, r, hPojas);
  KAVROK_FIELD(j, r, AsPotrH);
  KAVROK_FIELD(j, r, AsPotrV);
  KAVROK_FIELD(j, r, AsPotrM);
  KAVROK_FIELD(j, r, AsPotrK);
  KAVROK_FIELD(j, r, AsPotrU);
  KAVROK_FIELD(j, r, AswPotr);
  KAVROK_FIELD(j, r, PhiH);
  KAVROK_FIELD(j, r, nH);
  KAVROK_FIELD(j, r, PhiV);
  KAVROK_FIELD(j, r, nV);
  KAVROK_FIELD(j, r, PhiM);
  KAVROK_FIELD(j, r, nM);
  KAVROK_FIELD(j, r.Geo, nM1);
  KAVROK_FIELD(j, r.Geo, nM2);
  KAVROK_FIELD(j, r, PhiK);
  KAVROK_FIELD(j, r, nK);
  KAVROK_FIELD(j, r, PhiU);
  KAVROK_FIELD(j, r, nU);
  KAVROK_FIELD(j, r, PhiS);
  KAVROK_FIELD(j, r, PhiG);
  KAVROK_FIELD(j, r, nG);
  KAVROK_FIELD(j, r, AsOdabH);
  KAVROK_FIELD(j, r, AsOdabV);
  KAVROK_FIELD(j, r, AsOdabM);
  KAVROK_FIELD(j, r, AsOdabK);
  KAVROK_FIELD(j, r, AsOdabU);
  KAVROK_FIELD(j, r.Geo, sV);
  KAVROK_FIELD(j, r.Geo, bV);
  KAVROK_FIELD(j, r.Geo, uV);
  KAVROK_FIELD(j, r.Geo, sH);
  KAVROK_FIELD(j, r, sK);
  KAVROK_FIELD(j, r, sS);
  KAVROK_FIELD(j, r, xK1);
  KAVROK_FIELD(j, r.Geo, dxV);
  KAVROK_FIELD(j, r.Geo, yM1);
  KAVROK_FIELD(j, r.Geo, yM2);
  KAVROK_FIELD(j, r.Geo, yDole);
  KAVROK_FIELD(j, r, Ld);
  KAVROK_FIELD(j, r, xKrajH);
  KAVROK_FIELD(j, r, xKuka);
  KAVROK_FIELD(j, r, lKuka);
  KAVROK_FIELD(j, r, xS1);
  KAVROK_FIELD(j, r, fbdH);
  KAVROK_FIELD(j, r, fbdM);
  KAVROK_FIELD(j, r, lbrqdH);
  KAVROK_FIELD(j, r, lbdH);
  KAVROK_FIELD(j, r, lbrqdM);
  KAVROK_FIELD(j, r, cdM);
  KAVROK_FIELD(j, r, Alfa1M);
  KAVROK_FIELD(j, r, lbdM);
  KAVROK_FIELD(j, r, l1);
  KAVROK_FIELD(j, r, DH);
  KAVROK_FIELD(j, r, DM);
  KAVROK_FIELD(j, r, DminH);
  KAVROK_FIELD(j, r, DminM);
  KAVROK_FIELD(j, r, FbtH);
  KAVROK_FIELD(j, r, FbtM);
  KAVROK_FIELD(j, r, wA);
  KAVROK_FIELD(j, r, wB);
  KAVROK_FIELD(j, r, dNos);
  KAVROK_FIELD(j, r, SigC);
  KAVROK_FIELD(j, r, SigA);
  KAVROK_FIELD(j, r, SigD);
  KAVROK_FIELD(j, r, SigB);
  KAVROK_FIELD(j, r, SigP);
  KAVROK_FIELD(j, r, VRdMax);
  KAVROK_FIELD(j, r, VNosMax);
  KAVROK_FIELD(j, r, KratkiNos);
  KAVROK_FIELD(j, r, ProsirenaPretraga);
  KAVROK_FIELD(j, r, UdioH);
  KAVROK_FIELD(j, r, fRd);
  KAVROK_FIELD(j, r, a1Net);
  KAVROK_FIELD(j, r, a1Min);
  // The key is missing, not null, when this part is inactive.
  if (r.Uporaba.Aktivna) j["Uporaba"] = ServiceJson(r.Uporaba);
  j["Provjere"] = ArrayJson(r.Provjere, CheckJson);
  j["Pozicije"] = ArrayJson(r.Pozicije, MarkJson);
  j["Sipke"] = ArrayJson(r.Sipke, BarJson);
  KAVROK_FIELD(j, r, Masa);
  return j;
}

Json GroupJson(const TBarGroup& s) {
  Json j = Json::object();
  KAVROK_FIELD(j, s, Naziv);
  KAVROK_FIELD(j, s, Phi);
  KAVROK_FIELD(j, s, Kom);
  return j;
}

Json VariantJson(const TVariant& v) {
  Json j = Json::object();
  KAVROK_FIELD(j, v, MinPetlji);
  KAVROK_FIELD(j, v, MaxPhiM);
  KAVROK_FIELD(j, v, OK);
  KAVROK_FIELD(j, v, Prolazi);
  KAVROK_FIELD(j, v, Poruka);
  // Set before the loop so that a variant without groups still has the key, with an empty array.
  j["Skupine"] = Json::array();
  for (const TBarGroup& s : v.Skupine) j["Skupine"].push_back(GroupJson(s));
  KAVROK_FIELD(j, v, Neispunjene);
  KAVROK_FIELD(j, v, Mjerodavna);
  KAVROK_FIELD(j, v, MjerodavnaOpis);
  KAVROK_FIELD(j, v, Iskoristenost);
  KAVROK_FIELD(j, v, Masa);
  KAVROK_FIELD(j, v, Odabrana);
  return j;
}

#undef KAVROK_FIELD

// The shortest text that reads back to the same double (1.15, not
// 1.1499999999999999); JSON has no infinities or NaN, which become null.
std::string NumberText(double x) {
  if (!std::isfinite(x)) return "null";
  return FormatShortest(x);
}

bool IsContainer(const Json& j) { return j.is_array() || j.is_object(); }

// Objects one member per line; arrays of plain values on one line.
void Write(const Json& j, int indent, std::string& out) {
  // `indent` is the column of the closing bracket and members stand two further in: at indent 2
  // they start after four blanks and the brace after two. The opening bracket follows whatever the
  // caller has just written, so no blanks go before it.
  const std::string pad(static_cast<size_t>(indent) + 2, ' ');
  switch (j.type()) {
    case Json::value_t::object: {
      if (j.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        // Dumping the key as a JSON string adds the quotes and escapes. The replace handler puts
        // U+FFFD for bytes that are not valid UTF-8, where the default handler would throw.
        out += pad + Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
        Write(it.value(), indent + 2, out);
      }
      out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
      return;
    }
    case Json::value_t::array: {
      // One array or object among the elements is enough to break the whole array into lines. A
      // list of points therefore gets one line per point, each point itself staying on one line as
      // [x, y]; an empty array counts as flat and gives [].
      bool flat = true;
      for (const Json& e : j) flat = flat && !IsContainer(e);
      out += "[";
      bool first = true;
      for (const Json& e : j) {
        // What goes before an element: nothing or a line break for the first, a comma with a blank
        // or a line break for the rest. No comma can follow the last one.
        out += first ? (flat ? "" : "\n" + pad) : (flat ? ", " : ",\n" + pad);
        first = false;
        Write(e, indent + 2, out);
      }
      if (!flat && !j.empty()) out += "\n" + std::string(static_cast<size_t>(indent), ' ');
      out += "]";
      return;
    }
    // Values stored as doubles come here; integers, booleans, strings and null take the default
    // branch. A number's type in the struct thus decides which formatter writes it.
    case Json::value_t::number_float:
      out += NumberText(j.get<double>());
      return;
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

// The load warnings: key, value in the file (null when the key is missing),
// value used and the message.
Json WarningsJson(const std::vector<TLoadWarning>& warnings) {
  Json a = Json::array();
  for (const TLoadWarning& w : warnings) {
    Json j = Json::object();
    j["key"] = w.Key;
    // InFile separates a missing key from one whose stored value is empty. Both branches are made
    // Json so that the conditional has one type.
    j["fileValue"] = w.InFile ? Json(w.FileValue) : Json(nullptr);
    j["usedValue"] = w.UsedValue;
    j["message"] = w.Message;
    a.push_back(std::move(j));
  }
  return a;
}

}  // namespace

// A null `variants` or `wider` leaves its key out, whereas a list that is given but empty is
// written as "variants": []. The two are independent of each other. The returned text has no line
// break after the closing brace.
std::string DesignJson(const TUlaz& u, const TRez& r, const std::vector<TLoadWarning>& warnings,
                       const std::vector<TVariant>* variants, const TVariant* wider) {
  Json j = Json::object();
  j["input"] = InputJson(u);
  j["result"] = ResultJson(r);
  j["warnings"] = WarningsJson(warnings);
  if (variants) j["variants"] = ArrayJson(*variants, VariantJson);
  if (wider) j["widerVariant"] = VariantJson(*wider);
  std::string text;
  Write(j, 0, text);
  return text;
}

}  // namespace kavrok
