/*
 * Turns a calculated beam end into IFC text and writes it to a file. ExportIfc refuses a failed
 * result or a non-finite number, then IfcText appends entities through one TIfcBuilder, which
 * numbers them and returns each number for later entities to refer to. An entity is therefore
 * written before those that use it: units and axes, the spatial tree, the beam, the bars, then
 * containment and materials. The file header is put in front once the data lines are complete.
 * Identifiers come from one atomic state shared by all exports of the process; the builder belongs
 * to a single call.
 */
#include "exchange/ifc.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <random>

#include "base/fileio.h"
#include "base/numbers.h"
#include "design/bargeom.h"
#include "design/input.h"
#include "design/markup.h"
#include "design/model.h"
#include "design/result.h"

namespace kavrok {

namespace {

// A seed that differs from run to run.
uint32_t RandomSeed() {
  // Both the constructor and the call of the random device can throw, so the whole expression
  // stands inside the try.
  try {
    return std::random_device{}();
  } catch (const std::exception&) {  // no random source: the clock differs too
    auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folding the upper half into the lower lets the high bits of the count still affect the seed
    // after the cut to 32 bits.
    return static_cast<uint32_t>(t ^ (t >> 32));
  }
}

// The identifier generator's state for the whole run, seeded at its first
// use (the initialisation of a local static runs once, whatever the threads).
std::atomic<uint32_t>& GlobalIds() {
  static std::atomic<uint32_t> state{RandomSeed()};
  return state;
}

// A character's position is its digit value, so the order must stay as it is. Indices are masked
// with 63 and cannot reach the terminating zero at position 64.
constexpr char kIdAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
constexpr int kArcSegments = 6;  // per bend of a bar's centre line

// Unsigned arithmetic wraps modulo 2^32. The odd increment and a multiplier one above a multiple
// of 4 make the sequence pass through all 2^32 states before it repeats; other constants may
// shorten it.
uint32_t NextState(uint32_t s) { return s * 1664525u + 1013904223u; }

const char* kHex = "0123456789ABCDEF";

std::string StepEscape(std::u16string_view text) {
  std::string out = "'";
  for (char16_t c : text) {
    // Inside a STEP literal a single apostrophe would end the text and a single backslash would
    // start a control directive, hence the doubling.
    if (c == u'\'') {
      out += "''";
    } else if (c == u'\\') {
      out += "\\\\";
    } else if (c < 32 || c > 126) {
      out += "\\X2\\";
      // Takes four hex digits from the highest down: for U+010D the shifts 12, 8, 4 and 0 pick 0,
      // 1, 0 and D, giving \X2\010D\X0\.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
      out += "\\X0\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "'";
  return out;
}

// Area of a bar in square metres, the declared area unit of the model; nine
// decimals carry every diameter the program uses (6 mm: 0.000028274).
std::string StepAreaM2(int phi) { return FormatFixed(9, BarArea(phi) * 1e-6); }

// Builder of one export: numbering and the shared geometry entities.
class TIfcBuilder {
  std::string text_;  // reused for the many points

 public:
  // IfcText reads the finished lines from here. Entities have to go in through Add, or Count and
  // the numbers in the text fall out of step.
  TStepData d;

  int Add(const std::string& text) { return AddEntity(d, text); }
  int Point(double x, double y, double z) {
    text_ = "IFCCARTESIANPOINT((";
    AppendFixed(text_, 3, x);
    text_ += ',';
    AppendFixed(text_, 3, y);
    text_ += ',';
    AppendFixed(text_, 3, z);
    text_ += "))";
    return Add(text_);
  }
  int Point2(double x, double y) {
    return Add("IFCCARTESIANPOINT((" + StepReal(x) + "," + StepReal(y) + "))");
  }
  // Serves both as a world axis and as a direction inside another placement; the entity that
  // refers to it decides which frame applies.
  int Direction(double x, double y, double z) {
    return Add("IFCDIRECTION((" + StepReal(x) + "," + StepReal(y) + "," + StepReal(z) + "))");
  }
  int Axis2Placement(int location, int axis, int refDirection) {
    return Add("IFCAXIS2PLACEMENT3D(" + StepRef(location) + "," + StepRef(axis) + "," +
               StepRef(refDirection) + ")");
  }
  // relative 0: placed in the world.
  int LocalPlacement(int relative, int placement) {
    return Add("IFCLOCALPLACEMENT(" + (relative > 0 ? StepRef(relative) : std::string("$")) + "," +
               StepRef(placement) + ")");
  }
};

// {3, 4, 5} gives "#3,#4,#5". The caller writes the surrounding parentheses, and an empty list
// gives an empty text.
std::string RefList(const std::vector<int>& refs) {
  std::string s;
  for (size_t i = 0; i < refs.size(); ++i) {
    if (i) s += ",";
    s += StepRef(refs[i]);
  }
  return s;
}

bool Finite(double v) { return std::isfinite(v); }

// Every number the file would carry is a real number.
bool IfcInputFinite(const TUlaz& in, const TRez& r) {
  // A STEP real has no form for infinity or NaN. IfcText does not test its numbers, so a new real
  // value written there needs its test here as well.
  if (!Finite(in.h) || !Finite(in.b) || !Finite(in.Kl) || !Finite(r.hz) || !Finite(r.TgAlfa) || !Finite(r.Ld))
    return false;
  for (const TPozicija& p : r.Pozicije)
    if (!Finite(p.Duljina)) return false;
  for (const TSipka& s : r.Sipke) {
    if (!Finite(s.Rsav)) return false;
    for (const TT3& q : s.Tocke)
      if (!Finite(q.x) || !Finite(q.y) || !Finite(q.z)) return false;
  }
  return true;
}

}  // namespace

// A first call still runs the random seeding inside GlobalIds; the store then replaces it.
void SeedGlobalIds(uint32_t seed) { GlobalIds().store(seed); }

// Passing a value read here back to SeedGlobalIds makes NewGlobalId repeat the identifiers that
// followed it, provided no other thread draws in between.
uint32_t GlobalIdState() { return GlobalIds().load(); }

std::string NewGlobalId() {
  std::atomic<uint32_t>& state = GlobalIds();
  std::string id;
  id.reserve(22);
  uint32_t start = state.load(std::memory_order_relaxed), s = 0;
  // The 22 states of one identifier are taken at once, or tried again.
  do {
    // A failed exchange loads the current state into `start`, so the text of the lost attempt is
    // dropped and rebuilt from there. Relaxed order is enough because the state guards no other
    // data.
    id.clear();
    s = NextState(start);
    // The first character carries 2 bits and the other 21 carry 6 each, 128 bits in all. From
    // state 0 the next state is 0x3C6EF35F, whose bits 28 and 29 give "3"; the one after is
    // 0x47502932, whose bits 20 to 25 give 53, the letter "r".
    id += kIdAlphabet[(s >> 28) & 3];
    for (int i = 0; i < 21; ++i) {
      s = NextState(s);
      id += kIdAlphabet[(s >> 20) & 63];
    }
  } while (!state.compare_exchange_weak(start, s, std::memory_order_relaxed));
  return id;
}

std::string StepString(std::string_view markup) { return StepEscape(MarkupToUnicode(markup)); }

// Leaves out the markup step, so an "@" in a file name is not taken for the start of a markup
// code.
std::string StepPlainString(std::string_view utf8) { return StepEscape(Utf8ToUtf16(utf8)); }

std::string StepReal(double x) { return FormatFixed(3, x); }

std::string StepRef(int n) { return "#" + std::to_string(n); }

int AddEntity(TStepData& d, std::string_view text) {
  // Counting up before writing makes the first entity #1; with Count at 4 the line begins "#5="
  // and 5 is returned.
  ++d.Count;
  d.Lines += "#";
  d.Lines += std::to_string(d.Count);
  d.Lines += "=";
  d.Lines += text;
  d.Lines += ";\r\n";
  return d.Count;
}

std::string IfcTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own tm, so exports on several threads do not share the static buffer of
  // localtime.
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

std::string IfcText(const TUlaz& in, const TRez& r, std::string_view headerName, std::string_view timeStamp) {
  TIfcBuilder w;
  w.d.Lines.reserve(64 * 1024);
  // Each call draws a new identifier, and no statement below calls it twice. After SeedGlobalIds
  // the order of the statements therefore decides which entity gets which identifier; an added
  // call shifts all later ones.
  auto G = [] { return "'" + NewGlobalId() + "'"; };

  // Owner, application and units.
  w.Add("IFCORGANIZATION($,'Projektant',$,$,$)");
  w.Add("IFCPERSON($,$," + StepString(in.Projektant) + ",$,$,$,$,$)");
  // The references #1 to #9 in this block are typed as literals and rely on these being the first
  // entities, in exactly this order. An entity inserted before the unit assignment would make them
  // point at the wrong lines.
  w.Add("IFCPERSONANDORGANIZATION(#2,#1,$)");
  w.Add("IFCAPPLICATION(#1,'1.0','Kavrok','KAVROK')");
  const int owner = w.Add("IFCOWNERHISTORY(#3,#4,$,.ADDED.,$,$,$,0)");
  // The piece that follows the identifier in every rooted entity, here ",#5,".
  const std::string oh = "," + StepRef(owner) + ",";
  w.Add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
  w.Add("IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.)");
  w.Add("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)");
  w.Add("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)");
  const int units = w.Add("IFCUNITASSIGNMENT((#6,#7,#8,#9))");

  // World placement and context.
  const int origin = w.Point(0, 0, 0);
  const int dirZ = w.Direction(0, 0, 1);
  const int dirX = w.Direction(1, 0, 0);
  const int dirMinusY = w.Direction(0, -1, 0);
  const int world = w.Axis2Placement(origin, dirZ, dirX);
  const int context = w.Add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + StepRef(world) + ",$)");

  // Spatial structure.
  const int project = w.Add("IFCPROJECT(" + G() + oh + StepString(in.Projekt) + ",$,$,$,$,(" +
                            StepRef(context) + ")," + StepRef(units) + ")");
  // Site, building, storey and products each refer to the placement one level up, but all use the
  // same origin and axes. Nothing is shifted, so coordinates in the storey equal world
  // coordinates.
  const int sitePlacement = w.LocalPlacement(0, world);
  const int site =
      w.Add("IFCSITE(" + G() + oh + "'Lokacija',$,$," + StepRef(sitePlacement) + ",$,$,.ELEMENT.,$,$,$,$,$)");
  const int buildingPlacement = w.LocalPlacement(sitePlacement, world);
  const int building = w.Add("IFCBUILDING(" + G() + oh + "'Gradevina',$,$," + StepRef(buildingPlacement) +
                             ",$,$,.ELEMENT.,$,$,$)");
  const int storeyPlacement = w.LocalPlacement(buildingPlacement, world);
  const int storey = w.Add("IFCBUILDINGSTOREY(" + G() + oh + "'Etaza 0',$,$," + StepRef(storeyPlacement) +
                           ",$,$,.ELEMENT.,0.)");
  w.Add("IFCRELAGGREGATES(" + G() + oh + "$,$," + StepRef(project) + ",(" + StepRef(site) + "))");
  w.Add("IFCRELAGGREGATES(" + G() + oh + "$,$," + StepRef(site) + ",(" + StepRef(building) + "))");
  w.Add("IFCRELAGGREGATES(" + G() + oh + "$,$," + StepRef(building) + ",(" + StepRef(storey) + "))");

  // Beam: the dapped outline in the x-z plane extruded over the width.
  const double xFoot = DapOutline(in, r).FootX();
  // Corners run anticlockwise from the nib's lower edge at the free end: along the nib to Kl, down
  // to the foot at xFoot, along the soffit to Ld, up to the top and back. The second number is the
  // height.
  const double outline[6][2] = {{0, r.hz}, {in.Kl, r.hz}, {xFoot, 0}, {r.Ld, 0}, {r.Ld, in.h}, {0, in.h}};
  std::vector<int> corners;
  for (const auto& p : outline) corners.push_back(w.Point2(p[0], p[1]));
  // Repeats the reference to the first point, not the point itself: six points, seven references.
  // The profile needs a closed curve.
  corners.push_back(corners.front());
  const int polyline = w.Add("IFCPOLYLINE((" + RefList(corners) + "))");
  const int profile = w.Add("IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'Kavrok'," + StepRef(polyline) + ")");
  const int solidOrigin = w.Point(0, in.b, 0);
  // With local z along -y and local x along x, local y points up, so profile heights become world
  // z. The extrusion direction dirZ is read in this local frame: for b = 300 the solid starts at y
  // = 300 and runs back to y = 0.
  const int solidPlacement = w.Axis2Placement(solidOrigin, dirMinusY, dirX);
  const int solid = w.Add("IFCEXTRUDEDAREASOLID(" + StepRef(profile) + "," + StepRef(solidPlacement) + "," +
                          StepRef(dirZ) + "," + StepReal(in.b) + ")");
  const int beamRep =
      w.Add("IFCSHAPEREPRESENTATION(" + StepRef(context) + ",'Body','SweptSolid',(" + StepRef(solid) + "))");
  const int beamShape = w.Add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + StepRef(beamRep) + "))");
  const int beamPlacement = w.LocalPlacement(storeyPlacement, world);
  const int beam = w.Add("IFCBEAM(" + G() + oh + StepString(in.Pozicija) + ",$,'Greda sa kavrokom'," +
                         StepRef(beamPlacement) + "," + StepRef(beamShape) + ",$)");

  // Bars: a disk swept along the centre line with rounded bends.
  std::vector<int> bars;
  for (const TSipka& s : r.Sipke) {
    const TNizT3 axis = RoundBends(s.Tocke, kArcSegments, s.Rsav);
    std::vector<int> pts;
    pts.reserve(axis.size());
    for (const TT3& q : axis) pts.push_back(w.Point(q.x, q.y, q.z));
    const int directrix = w.Add("IFCPOLYLINE((" + RefList(pts) + "))");
    // A polyline's parameter grows by 1 per segment, so the sweep over 8 points ends at 7. The
    // empty case is kept apart because size() - 1 would wrap around.
    const double segments = axis.empty() ? 0.0 : static_cast<double>(axis.size() - 1);
    const int sweep = w.Add("IFCSWEPTDISKSOLID(" + StepRef(directrix) + "," + StepReal(s.Phi / 2.0) +
                            ",$,0.," + StepReal(segments) + ")");
    const int rep = w.Add("IFCSHAPEREPRESENTATION(" + StepRef(context) + ",'Body','AdvancedSweptSolid',(" +
                          StepRef(sweep) + "))");
    const int shape = w.Add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + StepRef(rep) + "))");
    const int placement = w.LocalPlacement(storeyPlacement, world);

    const TPozicija* mark = MarkOf(r, s);
    const std::string poz = std::to_string(s.Poz);
    // A bar without a mark keeps no description; its length is that of its axis.
    const std::string description = mark ? StepString(mark->Naziv) : std::string("$");
    const double length = mark ? mark->Duljina : DevelopedLength(s.Tocke, s.Rsav);
    // Written unescaped between dots as a STEP enumeration value, so Uloga has to hold a name from
    // the IFC list of bar roles.
    const std::string role = mark && !mark->Uloga.empty() ? mark->Uloga : std::string("NOTDEFINED");
    bars.push_back(w.Add("IFCREINFORCINGBAR(" + G() + oh + StepString("Poz " + poz) + "," + description +
                         ",'Sipka'," + StepRef(placement) + "," + StepRef(shape) + "," + StepString(poz) +
                         ",'B500B'," + StepReal(s.Phi) + "," + StepAreaM2(s.Phi) + "," + StepReal(length) +
                         ",." + role + ".,.TEXTURED.)"));
  }

  // Containment and materials.
  std::vector<int> contained{beam};
  // The beam already stands in the list, so the containment relation has a member even when there
  // are no bars.
  contained.insert(contained.end(), bars.begin(), bars.end());
  w.Add("IFCRELCONTAINEDINSPATIALSTRUCTURE(" + G() + oh + "$,$,(" + RefList(contained) + ")," +
        StepRef(storey) + ")");
  const int concrete = w.Add("IFCMATERIAL(" + StepString("Beton " + in.Beton) + ")");
  const int steel = w.Add("IFCMATERIAL('B500B')");
  w.Add("IFCRELASSOCIATESMATERIAL(" + G() + oh + "$,$,(" + StepRef(beam) + ")," + StepRef(concrete) + ")");
  if (!bars.empty())  // the list of related objects may not be empty
    w.Add("IFCRELASSOCIATESMATERIAL(" + G() + oh + "$,$,(" + RefList(bars) + ")," + StepRef(steel) + ")");

  std::string out;
  out.reserve(w.d.Lines.size() + 512);
  out += "ISO-10303-21;\r\n";
  out += "HEADER;\r\n";
  out += "FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\r\n";
  out += "FILE_NAME(" + StepPlainString(headerName) + "," + StepPlainString(timeStamp) +
         ",(''),(''),'Kavrok','Kavrok','');\r\n";
  out += "FILE_SCHEMA(('IFC2X3'));\r\n";
  out += "ENDSEC;\r\n";
  out += "DATA;\r\n";
  out += w.d.Lines;
  out += "ENDSEC;\r\n";
  out += "END-ISO-10303-21;\r\n";
  return out;
}

bool ExportIfc(const std::string& fileName, const TUlaz& in, const TRez& r, std::string& error) {
  // Both refusals come before IfcText, so a refused export draws no identifiers and leaves the
  // file untouched.
  if (!r.OK) {
    error = "Proračun nije uspio - ispravite ulazne podatke.";
    return false;
  }
  if (!IfcInputFinite(in, r)) {
    error = "Datoteka \"" + fileName + "\" nije zapisana: model sadrži neispravan broj.";
    return false;
  }
  const std::string headerName = std::filesystem::path(fileName).filename().string();
  const std::string text = IfcText(in, r, headerName, IfcTimeStamp());
  return WriteFileAtomic(fileName, text, error);
}

}  // namespace kavrok
