// The engine of the web edition: the calculation, the sheets, the report and
// the exchange files of the desktop program, reached from JavaScript.
//
// Project files and every written file cross as bytes (Uint8Array); the
// design input crosses as a plain object with the fields of TUlaz, so that no
// number is rounded on the way. Everything here only calls the libraries.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "design/actions.h"
#include "design/design.h"
#include "design/figures.h"
#include "design/input.h"
#include "design/markup.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "drawing/study_sheet.h"
#include "drawing/svg.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "exchange/json.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/help.h"
#include "project/project.h"
#include "project/summary.h"
#include "report/html.h"
#include "report/report.h"
#include "report/rtf.h"
#include "runs/batch.h"
#include "runs/study.h"
#include "runs/variants.h"

using emscripten::val;

namespace kavrok::web {
namespace {

std::string BytesIn(const val& array) {
  std::string s;
  s.resize(array["length"].as<size_t>());
  if (!s.empty()) {
    val view(emscripten::typed_memory_view(s.size(), reinterpret_cast<unsigned char*>(s.data())));
    view.call<void>("set", array);
  }
  return s;
}

// A copy owned by JavaScript.
val BytesOut(const std::string& s) {
  val view(emscripten::typed_memory_view(s.size(), reinterpret_cast<const unsigned char*>(s.data())));
  return val::global("Uint8Array").new_(view);
}

val Groups(const std::array<TBarGroup, kBarGroups>& groups) {
  val a = val::array();
  for (const TBarGroup& g : groups) {
    val o = val::object();
    o.set("name", std::string(g.Naziv ? g.Naziv : ""));
    o.set("phi", g.Phi);
    o.set("count", g.Kom);
    a.call<void>("push", o);
  }
  return a;
}

// One design: its input, result and the three sheets (0 geometry, 1 model,
// 2 reinforcement), as the desktop window holds them.
class TDesign {
 public:
  TDesign() { SetDefaultInput(design_.Ulaz); }

  TUlaz Input() const { return design_.Ulaz; }
  void SetInput(const TUlaz& u) { design_.Ulaz = u; }

  // A project file's bytes read as the window loads one: on success the
  // input is replaced; on failure it stays. Returns { loaded, list, error,
  // text, status }: list the messages (the failure's or the warnings'),
  // error the failure's message, text the window's one message of the
  // warnings and status what the status line adds ("" without warnings).
  val LoadProject(const val& bytes, const std::string& name) {
    std::string error;
    const bool loaded = Load(BytesIn(bytes), name, error);
    val o = val::object();
    o.set("loaded", loaded);
    val list = val::array();
    if (!error.empty()) list.call<void>("push", error);
    if (loaded)
      for (const TLoadWarning& w : design_.Warnings) list.call<void>("push", w.Message);
    o.set("list", list);
    o.set("error", error);
    const bool warned = loaded && !design_.Warnings.empty();
    o.set("text", warned ? LoadWarningsText(name, design_.Warnings) : std::string());
    o.set("status", warned ? LoadWarningsStatus(design_.Warnings.size()) : std::string());
    return o;
  }
  bool Load(const std::string& bytes, const std::string& name, std::string& error) {
    TUlaz loaded;
    std::vector<TLoadWarning> warnings;
    if (!LoadProjectBytes(bytes, name, loaded, warnings, error)) return false;
    design_.Ulaz = loaded;
    design_.Warnings = std::move(warnings);  // as kavrok-cli reports them
    return true;
  }
  // What the controls make of the input when shown and read back.
  void NormalizeLikeControls() { kavrok::NormalizeLikeControls(design_.Ulaz); }
  // With characteristic actions, FEd,1, FEd,2 and HEd become the design
  // values they give (the fields the page then shows read-only).
  bool ApplyActions() { return kavrok::ApplyActions(design_.Ulaz); }

  void Calculate() {
    kavrok::Calculate(design_.Ulaz, design_.Rez);
    BuildGeometrySheet(sheets_[0], design_.Ulaz, design_.Rez);
    BuildModelSheet(sheets_[1], design_.Ulaz, design_.Rez);
    BuildReinforcementSheet(sheets_[2], design_.Ulaz, design_.Rez);
  }

  // Only the calculation, without the sheets (for measuring it).
  void CalculateOnly() { kavrok::Calculate(design_.Ulaz, design_.Rez); }

  bool Valid() const { return design_.Rez.OK; }

  // The bars of each group of the result: [{ name, phi, count }].
  val BarGroupsOf() const { return Groups(BarGroups(design_.Rez)); }

  // The same text as kavrok-cli --json.
  std::string Json() const { return DesignJson(design_.Ulaz, design_.Rez, design_.Warnings) + '\n'; }

  val Status() const {
    const TStatusLine s = StatusLine(design_.Ulaz, design_.Rez);
    val o = val::object();
    o.set("text", s.Text);
    o.set("status", s.Status == TStatus::AllPass    ? "allpass"
                    : s.Status == TStatus::SomeFail ? "somefail"
                                                    : "rejected");
    o.set("warning", s.Warning);
    return o;
  }

  val Summary() const {
    val a = val::array();
    for (const std::string& line : SummaryLines(design_.Rez)) a.call<void>("push", line);
    return a;
  }

  // The rows of the table of checks, every cell as the window shows it.
  val CheckRowsOf() const {
    val a = val::array();
    for (const TCheckRow& c : CheckRows(design_.Rez)) {
      val o = val::object();
      o.set("opis", c.Opis);
      o.set("clanak", c.Clanak);
      o.set("left", c.Left);
      o.set("relation", c.Relation);
      o.set("right", c.Right);
      o.set("edLeft", c.EdLeft);
      o.set("utilisation", c.Utilisation);
      o.set("status", c.Status);
      o.set("passes", c.Passes);
      o.set("governing", c.Governing);
      a.call<void>("push", o);
    }
    return a;
  }

  // The question before a failing design is exported or reported; "" when
  // there is nothing to ask.
  std::string FailingQuestion(const std::string& question) const {
    return FailingChecksQuestion(design_.Rez, question);
  }

  std::string SheetSvg(int n, double widthMm) const { return WriteSvg(Sheet(n), widthMm); }
  // The sheet as the page shows it: on the geometry sheet every clickable
  // dimension shaded, in the order of Hotspots.
  std::string ScreenSvg(int n, double widthMm) const { return WriteSvg(Sheet(n), widthMm, n == 0); }
  // What the model or the reinforcement sheet says of a failed calculation; "" otherwise.
  std::string NoSheet(int n) const { return NoSheetText(n, design_.Rez); }

  val Extents(int n) const {
    double minX, minY, maxX, maxY;
    GetPictureExtents(Sheet(n), minX, minY, maxX, maxY);
    val o = val::object();
    o.set("minX", minX);
    o.set("minY", minY);
    o.set("maxX", maxX);
    o.set("maxY", maxY);
    return o;
  }

  // The clickable texts of the geometry sheet in hit-test order.
  val Hotspots() const {
    val a = val::array();
    for (const THotspot& h : sheets_[0].Hotspots) {
      val o = val::object();
      o.set("key", h.Key);
      o.set("minX", h.MinX);
      o.set("minY", h.MinY);
      o.set("maxX", h.MaxX);
      o.set("maxY", h.MaxY);
      a.call<void>("push", o);
    }
    return a;
  }

  // The project file; on failure an object { error }.
  val ProjectFile() const {
    std::string bytes, error;
    if (!ProjectFileBytes(design_.Ulaz, bytes, error)) {
      val o = val::object();
      o.set("error", error);
      return o;
    }
    return BytesOut(bytes);
  }

  val ReportRtf(const TDatum& date) const {
    TRtf rtf;
    rtf.Document(BuildReport(design_.Ulaz, design_.Rez, date));
    return BytesOut(rtf.Text());
  }

  // The same report as an HTML page for printing (UTF-8 text).
  std::string ReportHtml(const TDatum& date) const {
    return HtmlDocument(BuildReport(design_.Ulaz, design_.Rez, date));
  }

  val Dxf() const { return BytesOut(SheetsDxfText(sheets_[2], sheets_[1])); }

  val Ifc(const std::string& fileName) const {
    return BytesOut(IfcText(design_.Ulaz, design_.Rez, fileName, IfcTimeStamp()));
  }

 private:
  const TCrtez& Sheet(int n) const { return sheets_[n >= 0 && n < 3 ? n : 0]; }

  struct {
    TUlaz Ulaz;
    TRez Rez;
    std::vector<TLoadWarning> Warnings;
  } design_;
  TCrtez sheets_[3];
};

// ---- The functions of a project file's bytes, as kavrok-cli reads one -----

// Loaded, normalised as the controls show it, and calculated; empty error on success.
bool FromKav(const val& kav, TDesign& d, std::string& error) {
  if (!d.Load(BytesIn(kav), "projekt.kav", error)) return false;
  d.NormalizeLikeControls();
  d.Calculate();
  return true;
}

val Failure(const std::string& error) {
  val o = val::object();
  o.set("error", error);
  return o;
}

val CalculateJson(const val& kav) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  return val(d.Json());
}

// Width of sheet n as a picture: as the report and kavrok-cli --svg place it.
double SheetWidthMm(int n) { return n == 2 ? kLandscapePictureMm : kPortraitPictureMm; }

val SheetSvgOf(const val& kav, int n) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  return val(d.SheetSvg(n, SheetWidthMm(n)));
}

val ProjectFileOf(const val& kav) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  return d.ProjectFile();
}

val ProjectFileOfInput(const TUlaz& u) {
  TDesign d;
  d.SetInput(u);
  return d.ProjectFile();
}

const char* const kInvalid = "Proračun nije uspio - ispravite ulazne podatke.";

val ReportRtfOf(const val& kav, const TDatum& date) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  if (!d.Valid()) return Failure(kInvalid);
  return d.ReportRtf(date);
}

val ReportHtmlOf(const val& kav, const TDatum& date) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  if (!d.Valid()) return Failure(kInvalid);
  return val(d.ReportHtml(date));
}

val DxfOf(const val& kav) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  if (!d.Valid()) return Failure(kInvalid);
  return d.Dxf();
}

val IfcOf(const val& kav, const std::string& fileName) {
  TDesign d;
  std::string error;
  if (!FromKav(kav, d, error)) return Failure(error);
  if (!d.Valid()) return Failure(kInvalid);
  return d.Ifc(fileName);
}

// ---- Variants and studies, as the window's tabs show them ------------------

val VariantOf(const TVariant& v) {
  val o = val::object();
  o.set("minLoops", v.MinPetlji);
  o.set("maxPhiM", v.MaxPhiM);
  o.set("ok", v.OK);
  o.set("passes", v.Prolazi);
  o.set("message", v.Poruka);
  o.set("groups", Groups(v.Skupine));
  o.set("failing", v.Neispunjene);
  o.set("governing", v.MjerodavnaOpis);
  o.set("utilisation", v.Iskoristenost);
  // As the window's table shows it: a failing check never reads as its limit.
  o.set("utilisationText", v.OK ? UtilisationText(v.Iskoristenost, v.MjerodavnaProlazi, 2, 1, "", ',') : "-");
  o.set("mass", v.Masa);
  o.set("chosen", v.Odabrana);
  o.set("wider", v.Prosirena);
  return o;
}

// The sixteen variants of the search and the row of the wider search
// (kavrok-cli --variants): { list, chosen, lightest, wider, offer }, wider
// the row or null, offer the line that offers it or "", texts in symbol
// markup; chosen the index of the marked variant, -1 when the wider row is.
val VariantsOf(const TUlaz& u) {
  std::vector<TVariant> variants = CalculateVariants(u);
  TVariant wider;
  const bool withWider = WiderVariant(u, variants, wider);
  val list = val::array();
  int chosen = -1;
  for (size_t i = 0; i < variants.size(); ++i) {
    list.call<void>("push", VariantOf(variants[i]));
    if (variants[i].Odabrana) chosen = static_cast<int>(i);
  }
  const int lightest = LightestPassingVariant(variants);
  val o = val::object();
  o.set("list", list);
  o.set("chosen", chosen);
  o.set("lightest", lightest);
  o.set("wider", withWider ? VariantOf(wider) : val::null());
  o.set("offer", withWider && !wider.Odabrana && lightest >= 0
                     ? WiderOfferText(wider, variants[static_cast<size_t>(lightest)])
                     : std::string());
  return o;
}

// The number keys a study can move: [{ index, name }].
val StudyKeys() {
  val a = val::array();
  for (int k = 0; k < ProjectKeyCount(); ++k) {
    if (!ProjectKeyIsNumber(k)) continue;
    val o = val::object();
    o.set("index", k);
    o.set("name", std::string(ProjectKeyName(k)));
    a.call<void>("push", o);
  }
  return a;
}

// The value of a number key in `u`, as the project file holds it.
double StudyKeyValue(const TUlaz& u, int key) {
  double v = 0;
  ParseNumber(ProjectKeyText(key, u, false), v);
  return v;
}

// A study of key `key` from `from` to `to` in `steps` steps: { points,
// svg, frame, extents, csv } or { error }. The picture is `widthMm` wide.
val StudyOf(const TUlaz& u, int key, double from, double to, int steps, double widthMm) {
  TStudy s;
  s.Kljuc = key;
  s.Od = from;
  s.Do = to;
  s.Koraka = steps;
  if (key < 0 || key >= ProjectKeyCount() || !ProjectKeyIsNumber(key))
    return Failure("Nepoznat ulaz studije.");
  if (!std::isfinite(from) || !std::isfinite(to)) return Failure("Granice raspona moraju biti brojevi.");
  if (steps < 1 || steps > kMaxStudySteps)
    return Failure("Broj koraka mora biti od 1 do " + std::to_string(kMaxStudySteps) + ".");
  const std::vector<TTockaStudije> points = CalculateStudy(u, s);
  TCrtez picture;
  const TStudyFrame frame = BuildStudySheet(picture, points, ProjectKeyName(key), StudyKeyValue(u, key));
  val list = val::array();
  for (const TTockaStudije& p : points) {
    val o = val::object();
    o.set("value", p.Vrijednost);
    o.set("status", p.Status);
    o.set("message", p.Poruka);
    o.set("mass", p.Masa);
    o.set("utilisation", p.Iskoristenost);
    o.set("utilisationText", UtilisationText(p.Iskoristenost, p.MjerodavnaProlazi, 2, 1, "", ','));
    o.set("governing", p.Mjerodavna);
    o.set("groups", Groups(p.Skupine));
    list.call<void>("push", o);
  }
  val o = val::object();
  o.set("points", list);
  o.set("svg", WriteSvg(picture, widthMm));
  val f = val::object();
  f.set("left", frame.Left);
  f.set("width", frame.Width);
  f.set("min", frame.Min);
  f.set("max", frame.Max);
  o.set("frame", f);
  double minX, minY, maxX, maxY;
  GetPictureExtents(picture, minX, minY, maxX, maxY);
  val e = val::object();
  e.set("minX", minX);
  e.set("minY", minY);
  e.set("maxX", maxX);
  e.set("maxY", maxY);
  o.set("extents", e);
  o.set("csv", StudyCsv(s, points));
  return o;
}

// The help page and "O programu", the window's own texts.
std::string HelpPage() { return std::string(HelpPageHtml()); }
std::string HelpModelPicture() { return std::string(kHelpModelPicture); }
std::string About() { return AboutHtml(KAVROK_VERSION); }

// ---- Helpers of the controls -----------------------------------------------

val ParseNumberOf(const std::string& text) {
  double v = 0;
  return ParseNumber(text, v) ? val(v) : val::null();
}

val ParseConcreteClassOf(const std::string& text) {
  double fck = 0;
  return kavrok::ParseConcreteClass(text, fck) ? val(fck) : val::null();
}

val ConcreteClasses() {
  val a = val::array();
  for (const std::string& s : ConcreteClassItems()) a.call<void>("push", s);
  return a;
}

// A field's kind as the page names it.
const char* KindName(TFieldKind kind) {
  switch (kind) {
    case TFieldKind::Flag:
      return "flag";
    case TFieldKind::Class:
      return "class";
    case TFieldKind::Text:
      return "text";
    case TFieldKind::Number:
      return "number";
    case TFieldKind::Diameter:
      return "diameter";
    case TFieldKind::Choice:
      return "choice";
    case TFieldKind::Count:
      return "count";
    case TFieldKind::Derived:
      return "derived";
  }
  return "derived";
}

// The field table, for the page to build its controls from.
val FieldsOf() {
  val a = val::array();
  for (const TField& f : Fields()) {
    val o = val::object();
    o.set("key", std::string(f.Key));
    o.set("kind", std::string(KindName(f.Kind)));
    o.set("label", std::string(f.Label));
    o.set("name", std::string(f.Name));
    o.set("decimals", f.Decimals);
    o.set("quantity", f.Quantity);
    o.set("hotspot", f.Hotspot);
    o.set("row", f.TableRow);
    o.set("help", std::string(f.Help));
    val items = val::array();
    for (int32_t d : f.Items) items.call<void>("push", d);
    o.set("items", items);
    val options = val::array();
    for (const char* option : f.Options) options.call<void>("push", std::string(option));
    o.set("options", options);
    o.set("optional", f.Optional);
    o.set("action", f.Action);
    a.call<void>("push", o);
  }
  return a;
}

// A typed text as the window's fields read it: {ok, value, message}.
val ReadEntryOf(const std::string& key, const std::string& text) {
  val o = val::object();
  const TNumberField* f = FindNumberField(key);
  if (!f) return o;
  const TEntry e = ReadEntry(*f, text);
  o.set("ok", e.Ok);
  o.set("value", e.Value);
  o.set("message", e.Message);
  return o;
}

// The first rule each number field alone breaks in `u`, as an object
// { key: message } of the fields that break one: the page marks its fields
// from one call per change instead of one per field.
val FirstFieldRules(const TUlaz& u) {
  val o = val::object();
  for (const TField* f : FieldsOfKind(TFieldKind::Number))
    if (const TNumberField* n = FindNumberField(f->Key)) {
      const std::vector<std::string> messages = FieldRuleMessages(u, *n);
      if (!messages.empty()) o.set(f->Key, MarkupToUnicodeUtf8(messages.front()));
    }
  return o;
}

// A one-line text as a text box commits it: line breaks and tabs as blanks,
// a control character refused with the field's name.
val ReadTextEntryOf(const std::string& name, const std::string& text) {
  const TTextEntry e = ReadTextEntry(name.c_str(), text);
  val o = val::object();
  o.set("ok", e.Ok);
  o.set("text", e.Text);
  o.set("message", e.Message);
  return o;
}

// A text as a file's name, as the window proposes one from the position.
std::string SafeFileNameOf(const std::string& text) { return SafeFileName(text, ""); }

// The largest project file that is read.
double MaxProjectFileBytes() { return static_cast<double>(kMaxProjectFileBytes); }

// The rules of the calculation that the field of `key` alone breaks in `u`
// (plain text), as the window marks a field.
val FieldRulesOf(const TUlaz& u, const std::string& key) {
  val a = val::array();
  if (const TNumberField* f = FindNumberField(key))
    for (const std::string& m : FieldRuleMessages(u, *f)) a.call<void>("push", MarkupToUnicodeUtf8(m));
  return a;
}

// The keys of the fields whose controls take no input for `u`, as the
// window disables them.
val FieldsNotInUse(const TUlaz& u) {
  val a = val::array();
  for (const TField& f : Fields())
    if (!FieldInUse(f, u)) a.call<void>("push", std::string(f.Key));
  return a;
}

std::string DefaultConcreteClass() { return kDefaultConcreteClass; }

int32_t RecessHotspot() { return kKeyHz; }

std::string MarkupToText(const std::string& markup) { return MarkupToUnicodeUtf8(markup); }

}  // namespace
}  // namespace kavrok::web

EMSCRIPTEN_BINDINGS(kavrok_engine) {
  using namespace emscripten;
  using kavrok::TUlaz;
  // The input's members under their keys, from the field table.
  value_object<TUlaz> input("Ulaz");
  for (const kavrok::TField& f : kavrok::Fields()) {
    if (f.Flag)
      input.field(f.Key, f.Flag);
    else if (f.Text)
      input.field(f.Key, f.Text);
    else if (f.Number)
      input.field(f.Key, f.Number);
    else
      input.field(f.Key, f.Integer);
  }
  value_object<kavrok::TDatum>("Datum")
      .field("Dan", &kavrok::TDatum::Dan)
      .field("Mjesec", &kavrok::TDatum::Mjesec)
      .field("Godina", &kavrok::TDatum::Godina);

  using kavrok::web::TDesign;
  class_<TDesign>("Design")
      .constructor<>()
      .function("input", &TDesign::Input)
      .function("setInput", &TDesign::SetInput)
      .function("loadProject", &TDesign::LoadProject)
      .function("normalizeLikeControls", &TDesign::NormalizeLikeControls)
      .function("applyActions", &TDesign::ApplyActions)
      .function("calculate", &TDesign::Calculate)
      .function("calculateOnly", &TDesign::CalculateOnly)
      .function("valid", &TDesign::Valid)
      .function("groups", &TDesign::BarGroupsOf)
      .function("json", &TDesign::Json)
      .function("status", &TDesign::Status)
      .function("summary", &TDesign::Summary)
      .function("checkRows", &TDesign::CheckRowsOf)
      .function("failingQuestion", &TDesign::FailingQuestion)
      .function("sheetSvg", &TDesign::SheetSvg)
      .function("screenSvg", &TDesign::ScreenSvg)
      .function("noSheet", &TDesign::NoSheet)
      .function("extents", &TDesign::Extents)
      .function("hotspots", &TDesign::Hotspots)
      .function("projectFile", &TDesign::ProjectFile)
      .function("reportRtf", &TDesign::ReportRtf)
      .function("reportHtml", &TDesign::ReportHtml)
      .function("dxf", &TDesign::Dxf)
      .function("ifc", &TDesign::Ifc);

  function("calculateJson", &kavrok::web::CalculateJson);
  function("sheetSvg", &kavrok::web::SheetSvgOf);
  function("sheetWidthMm", &kavrok::web::SheetWidthMm);
  function("projectFile", &kavrok::web::ProjectFileOf);
  function("projectFileOfInput", &kavrok::web::ProjectFileOfInput);
  function("reportRtf", &kavrok::web::ReportRtfOf);
  function("reportHtml", &kavrok::web::ReportHtmlOf);
  function("dxf", &kavrok::web::DxfOf);
  function("ifc", &kavrok::web::IfcOf);
  function("parseNumber", &kavrok::web::ParseNumberOf);
  function("formatNum", &kavrok::FormatNum);
  function("parseConcreteClass", &kavrok::web::ParseConcreteClassOf);
  function("concreteClasses", &kavrok::web::ConcreteClasses);
  function("fields", &kavrok::web::FieldsOf);
  function("readEntry", &kavrok::web::ReadEntryOf);
  function("fieldRules", &kavrok::web::FieldRulesOf);
  function("firstFieldRules", &kavrok::web::FirstFieldRules);
  function("readTextEntry", &kavrok::web::ReadTextEntryOf);
  function("maxProjectFileBytes", &kavrok::web::MaxProjectFileBytes);
  function("safeFileName", &kavrok::web::SafeFileNameOf);
  function("fieldsNotInUse", &kavrok::web::FieldsNotInUse);
  function("designLoadsText", &kavrok::DesignLoadsText);
  function("stepName", &kavrok::StepName);
  function("defaultConcreteClass", &kavrok::web::DefaultConcreteClass);
  function("recessHotspot", &kavrok::web::RecessHotspot);
  function("markupToText", &kavrok::web::MarkupToText);
  function("variants", &kavrok::web::VariantsOf);
  function("studyKeys", &kavrok::web::StudyKeys);
  function("studyKeyValue", &kavrok::web::StudyKeyValue);
  function("study", &kavrok::web::StudyOf);
  function("helpPage", &kavrok::web::HelpPage);
  function("helpModelPicture", &kavrok::web::HelpModelPicture);
  function("about", &kavrok::web::About);
}
