#include "exchange/dxf.h"

#include <cmath>
#include <initializer_list>

#include "base/fileio.h"
#include "base/numbers.h"
#include "design/markup.h"
#include "drawing/drawing.h"
#include "drawing/writer.h"

namespace kavrok {

namespace {

// DXF colour number of each layer; index 10 stands for every other layer ("0").
constexpr int kLayerColour[] = {7, 1, 8, 7, 1, 5, 7, 9, 8, 9, 7};

int LayerColour(TLayer layer) {
  return LayerIndex(layer) < kLayerCount ? kLayerColour[LayerIndex(layer)] : 7;
}

// Groups of one file: a code line and a value line, each ended by CR LF.
class TDxfGroups {
 public:
  std::string out;

  void Group(int code, std::string_view value) {
    out += std::to_string(code);
    out += "\r\n";
    out += value;
    out += "\r\n";
  }
  void Real(int code, double v) {
    out += std::to_string(code);
    out += "\r\n";
    AppendFixed(out, 3, v);
    out += "\r\n";
  }
  // Point groups 10+i / 20+i / 30+i with z = 0.
  void Point(int i, double x, double y) {
    Real(10 + i, x);
    Real(20 + i, y);
    Real(30 + i, 0);
  }
};

// The readers of DXF take at most this many characters of a text value.
constexpr size_t kMaxTextValue = 255;

// Code page 1250 bytes of a text value; a line break inside would end the
// value early, so control characters become blanks. A longer text is cut
// after kMaxTextValue bytes, never inside a %% code.
std::string TextValue(std::string_view markup) {
  std::string s = Utf8ToCp1250(MarkupToDxf(markup));
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  if (s.size() > kMaxTextValue) {
    size_t end = 0;
    for (size_t i = 0; i < s.size();) {
      const size_t token = s.compare(i, 2, "%%") == 0 && i + 2 < s.size() ? 3 : 1;
      if (i + token > kMaxTextValue) break;
      i += token;
      end = i;
    }
    s.resize(end);
  }
  return s;
}

// Fixed runs of groups, written as they stand.
struct TFixedGroup {
  int Code;
  const char* Value;
};

void WriteFixed(TDxfGroups& w, std::initializer_list<TFixedGroup> groups) {
  for (const TFixedGroup& g : groups) w.Group(g.Code, g.Value);
}

void WriteHeader(TDxfGroups& w) {
  WriteFixed(w, {{0, "SECTION"},
                 {2, "HEADER"},
                 {9, "$ACADVER"},
                 {1, "AC1009"},
                 {9, "$DWGCODEPAGE"},
                 {3, "ANSI_1250"},
                 {9, "$INSUNITS"},
                 {70, "4"},
                 {0, "ENDSEC"}});
}

void WriteTables(TDxfGroups& w) {
  WriteFixed(w, {{0, "SECTION"}, {2, "TABLES"}});
  // Line types: continuous, and a dash of 30 with a gap of 15.
  WriteFixed(w, {{0, "TABLE"}, {2, "LTYPE"},      {70, "2"},    {0, "LTYPE"},  {2, "CONTINUOUS"},
                 {70, "0"},    {3, "Solid line"}, {72, "65"},   {73, "0"},     {40, "0.0"},
                 {0, "LTYPE"}, {2, "DASHED"},     {70, "0"},    {3, "Dashed"}, {72, "65"},
                 {73, "2"},    {40, "45.0"},      {49, "30.0"}, {49, "-15.0"}, {0, "ENDTAB"}});

  WriteFixed(w, {{0, "TABLE"}, {2, "LAYER"}, {70, "11"}});
  auto layer = [&w](const std::string& name, int colour) {
    w.Group(0, "LAYER");
    w.Group(2, name);
    w.Group(70, "0");
    w.Group(62, std::to_string(colour));
    w.Group(6, "CONTINUOUS");
  };
  layer("0", 7);
  for (int i = 0; i < kLayerCount; ++i) layer(LayerName(LayerAt(i)), LayerColour(LayerAt(i)));
  w.Group(0, "ENDTAB");

  WriteFixed(w, {{0, "TABLE"},
                 {2, "STYLE"},
                 {70, "1"},
                 {0, "STYLE"},
                 {2, "STANDARD"},
                 {70, "0"},
                 {40, "0.0"},
                 {41, "1.0"},
                 {50, "0.0"},
                 {71, "0"},
                 {42, "2.5"},
                 {3, "arial.ttf"},
                 {4, ""},
                 {0, "ENDTAB"},
                 {0, "ENDSEC"}});
}

// The entities of one drawing, moved up by `dy`.
class TDxfEntities final : public TDrawingWriter {
 public:
  TDxfEntities(TDxfGroups& writer, double offsetY) : w(writer), dy(offsetY) {}

 protected:
  void Polyline(const TElement& e) override {
    const std::string layer = LayerName(e.Layer);
    const TNizT2& p = e.Points;
    if (p.size() == 2 && !e.Closed) {
      w.Group(0, "LINE");
      w.Group(8, layer);
      if (e.Dashed) w.Group(6, "DASHED");
      w.Point(0, p[0].x, p[0].y + dy);
      w.Point(1, p[1].x, p[1].y + dy);
      return;
    }
    if (e.Filled && (p.size() == 3 || p.size() == 4)) {
      // DXF takes a solid's corners in the order 0, 1, 3, 2; a triangle repeats its last corner.
      w.Group(0, "SOLID");
      w.Group(8, layer);
      w.Point(0, p[0].x, p[0].y + dy);
      w.Point(1, p[1].x, p[1].y + dy);
      const TT2& third = p.size() == 4 ? p[3] : p[2];
      w.Point(2, third.x, third.y + dy);
      w.Point(3, p[2].x, p[2].y + dy);
      return;
    }
    w.Group(0, "POLYLINE");
    w.Group(8, layer);
    if (e.Dashed) w.Group(6, "DASHED");
    w.Group(66, "1");
    w.Point(0, 0, 0);
    w.Group(70, e.Closed ? "1" : "0");
    for (const TT2& v : p) {
      w.Group(0, "VERTEX");
      w.Group(8, layer);
      w.Point(0, v.x, v.y + dy);
    }
    w.Group(0, "SEQEND");
    w.Group(8, layer);
  }

  void Circle(const TElement& e) override {
    w.Group(0, "CIRCLE");
    w.Group(8, LayerName(e.Layer));
    w.Point(0, e.Points[0].x, e.Points[0].y + dy);
    w.Real(40, e.Radius);
  }

  void Text(const TElement& e) override {
    const double x = e.Points[0].x, y = e.Points[0].y + dy;
    w.Group(0, "TEXT");
    w.Group(8, LayerName(e.Layer));
    w.Point(0, x, y);
    w.Real(40, e.TextHeight);
    w.Group(1, TextValue(e.Text));
    w.Real(50, e.Angle);
    w.Group(7, "STANDARD");
    if (e.Align == TAlign::Centre) w.Group(72, "1");
    if (e.Align == TAlign::Right) w.Group(72, "2");
    if (e.Align != TAlign::Left) w.Point(1, x, y);  // the anchor holds for centred and right texts
  }

 private:
  TDxfGroups& w;
  double dy;
};

// Every number the file would carry is a real number.
bool DrawingsFinite(const std::vector<const TCrtez*>& drawings, const std::vector<double>& offsetsY) {
  for (double dy : offsetsY)
    if (!std::isfinite(dy)) return false;
  for (const TCrtez* d : drawings)
    if (d && !DrawingFinite(*d)) return false;
  return true;
}

}  // namespace

std::string MarkupToDxf(std::string_view markup) {
  const std::u32string s = Utf8ToUtf32(markup);
  std::string out;
  out.reserve(markup.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'@' && i + 1 < s.size()) {
      switch (s[++i]) {
        case U'<':
          out += "<=";
          break;
        case U'>':
          out += ">=";
          break;
        case U'a':
          out += "alfa";
          break;
        case U'd':
          out += "%%c";
          break;
        case U'f':
          out += "fi";
          break;
        case U'o':
          out += "%%d";
          break;
        case U't':
          out += "theta";
          break;
        case U'x':
          out += "*";
          break;
        default:
          break;  // no DXF form: the code vanishes
      }
      continue;
    }
    // A percent sign of the text itself is "%%%", so that "%%c" typed in
    // a text is shown as typed, not as a diameter sign.
    if (s[i] == U'%') {
      out += "%%%";
      continue;
    }
    out += CodePointToUtf8(s[i]);
  }
  return out;
}

std::string DxfText(const std::vector<const TCrtez*>& drawings, const std::vector<double>& offsetsY) {
  TDxfGroups w;
  size_t elements = 0;
  for (const TCrtez* d : drawings)
    if (d) elements += d->Elements.size();
  w.out.reserve(4096 + elements * 160);
  WriteHeader(w);
  WriteTables(w);
  w.Group(0, "SECTION");
  w.Group(2, "ENTITIES");
  for (size_t i = 0; i < drawings.size(); ++i) {
    if (!drawings[i]) continue;
    TDxfEntities(w, i < offsetsY.size() ? offsetsY[i] : 0.0).WriteElements(*drawings[i]);
  }
  w.Group(0, "ENDSEC");
  w.Group(0, "EOF");
  return std::move(w.out);
}

bool ExportDxf(const std::string& fileName, const std::vector<const TCrtez*>& drawings,
               const std::vector<double>& offsetsY, std::string& error) {
  if (!DrawingsFinite(drawings, offsetsY)) {
    error = NonFiniteMessage(fileName);
    return false;
  }
  return WriteFileAtomic(fileName, DxfText(drawings, offsetsY), error);
}

std::vector<double> SheetOffsets(const TCrtez& reinforcement) {
  double minX, minY, maxX, maxY;
  GetExtents(reinforcement, minX, minY, maxX, maxY);
  return {0.0, -((maxY - minY) + 1000.0)};
}

std::string SheetsDxfText(const TCrtez& reinforcement, const TCrtez& model) {
  return DxfText({&reinforcement, &model}, SheetOffsets(reinforcement));
}

bool WriteDxfFile(const std::string& fileName, const TCrtez& reinforcement, const TCrtez& model,
                  std::string& error) {
  return ExportDxf(fileName, {&reinforcement, &model}, SheetOffsets(reinforcement), error);
}

}  // namespace kavrok
