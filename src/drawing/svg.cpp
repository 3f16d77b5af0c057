/*
 * Writes a drawing as SVG text in which one user unit is one millimetre. WriteSvg fits the drawing
 * to the requested width, writes the header, background and optional hotspots, and then lets
 * TSvgWriter append one shape per callback to the same string. Coordinates go through the fitted
 * view, which flips y, and through AppendNum, which keeps them short. WriteSvgFile refuses a
 * drawing with non-finite values before it writes to the path.
 */
#include "drawing/svg.h"

#include <cmath>
#include <cstdio>

#include "base/encoding.h"
#include "base/fileio.h"
#include "base/numbers.h"
#include "design/markup.h"
#include "drawing/font.h"
#include "drawing/view.h"
#include "drawing/writer.h"

namespace kavrok {

namespace {

// A coordinate with at most four decimals, trailing zeros dropped, appended
// to `out`. The text is printf's "%.4f" (exact rounding, halves to even),
// made by integer arithmetic: some ten times faster than printf in the web
// build.
void AppendNum(std::string& out, double v) {
  // Values that would round to zero become plain 0, so that no "-0" appears.
  if (std::fabs(v) < 5e-5) v = 0;
  // Remembers where this number starts, since the string already holds earlier text with decimal
  // points of its own.
  const size_t at = out.size();
  if (std::isfinite(v)) {
    AppendFixed(out, 4, v);
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    out += buf;
  }
  // Text without a point, such as "inf" or "nan", is left alone. Otherwise 12.5000 shrinks to 12.5
  // and 100.0000 to 100, the point stopping the removal of zeros.
  if (out.find('.', at) == std::string::npos) return;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
}

std::string Num(double v) {
  std::string s;
  AppendNum(s, v);
  return s;
}

std::string Colour(TRgb c) {
  // Exactly enough for the sign, six hex digits and the terminating zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
  return buf;
}

// XML text: the five signs as entities, and a control character, which XML
// cannot hold (or should not), as U+FFFD.
std::string Escape(const std::string& s) {
  std::string out;
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < s.size(); i += n) {
    n = DecodeUtf8At(s, i, cp);
    if (n == 0 || IsControlChar(cp)) {
      out += "\uFFFD";
      // An undecodable byte is replaced and skipped singly; with n left at 0 the loop would never
      // advance.
      if (n == 0) n = 1;
      continue;
    }
    if (n > 1) {
      out.append(s, i, n);
      continue;
    }
    const char c = s[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The elements as SVG shapes, in picture millimetres.
class TSvgWriter final : public TDrawingWriter {
 public:
  // Output and view are kept as references, so both must outlive the writer.
  TSvgWriter(std::string& output, const TViewTransform& view) : out(output), v(view) {}

 protected:
  void Polyline(const TElement& e) override {
    if (e.Points.empty()) return;
    const std::string colour = Colour(LayerColor(e.Layer));
    // A filled shape is written as a polygon even if not marked closed, so its outline is closed
    // as well.
    const bool polygon = e.Closed || e.Filled;
    out += polygon ? "<polygon points=\"" : "<polyline points=\"";
    for (size_t i = 0; i < e.Points.size(); ++i) {
      if (i) out += ' ';
      AppendNum(out, ViewX(v, e.Points[i].x));
      out += ',';
      AppendNum(out, ViewY(v, e.Points[i].y));
    }
    out += "\" fill=\"" + (e.Filled ? colour : std::string("none")) + "\" stroke=\"" + colour +
           "\" stroke-width=\"" + Num(LayerPenWidth(e.Layer)) + "\"";
    // Butt caps override the round ones of the enclosing group, which would lengthen the dashes
    // and eat into the 1.5 mm gaps.
    if (e.Dashed) out += " stroke-dasharray=\"3 1.5\" stroke-linecap=\"butt\"";
    out += "/>\n";
  }

  void Circle(const TElement& e) override {
    const std::string colour = Colour(LayerColor(e.Layer));
    // The centre is read without a check, so a circle element must hold at least one point.
    out += "<circle cx=\"" + Num(ViewX(v, e.Points[0].x)) + "\" cy=\"" + Num(ViewY(v, e.Points[0].y)) +
           "\" r=\"" + Num(e.Radius * v.ViewScale) + "\" fill=\"" +
           (e.Filled ? colour : std::string("none")) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
           Num(LayerPenWidth(e.Layer)) + "\"/>\n";
  }

  void Text(const TElement& e) override {
    const std::string text = MarkupToUnicodeUtf8(e.Text);
    if (text.empty()) return;
    const char* anchor = e.Align == TAlign::Centre ? "middle" : e.Align == TAlign::Right ? "end" : "start";
    const std::string x = Num(ViewX(v, e.Points[0].x)), y = Num(ViewY(v, e.Points[0].y));
    // SVG expects the em size, so the text height is converted by FontEm before scaling.
    out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + Num(FontEm(e.TextHeight) * v.ViewScale) +
           "\" text-anchor=\"" + anchor + "\" fill=\"" + Colour(LayerColor(e.Layer)) + "\"";
    // SVG turns positive angles clockwise because its y grows downwards, hence the changed sign:
    // 90 becomes rotate(-90) about the text's anchor point.
    if (e.Angle != 0) out += " transform=\"rotate(" + Num(-e.Angle) + " " + x + " " + y + ")\"";
    out += ">" + Escape(text) + "</text>\n";
  }

 private:
  std::string& out;
  const TViewTransform& v;
};

}  // namespace

std::string WriteSvg(const TCrtez& d, double widthMm, bool hotspots) {
  const TPictureFit fit = FitPicture(d, widthMm);
  const TViewTransform& v = fit.View;
  const double heightMm = fit.Height;

  std::string out;
  // A rough estimate that only saves reallocations; longer output still grows as needed.
  out.reserve(256 + 160 * d.Elements.size());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(widthMm) + "mm\" height=\"" +
         Num(heightMm) + "mm\" viewBox=\"0 0 " + Num(widthMm) + " " + Num(heightMm) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out +=
      "<g font-family=\"Liberation Sans, Arial, sans-serif\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\">\n";
  // SVG paints in document order, so the rectangles written here end up beneath the drawing. Their
  // y comes from MaxY, because a rectangle is placed by its top edge.
  if (hotspots)
    for (const THotspot& h : d.Hotspots)
      out += "<rect x=\"" + Num(ViewX(v, h.MinX)) + "\" y=\"" + Num(ViewY(v, h.MaxY)) + "\" width=\"" +
             Num((h.MaxX - h.MinX) * v.ViewScale) + "\" height=\"" + Num((h.MaxY - h.MinY) * v.ViewScale) +
             "\" fill=\"#d8ecf5\"/>\n";
  TSvgWriter(out, v).WriteElements(d);
  out += "</g>\n</svg>\n";
  return out;
}

bool WriteSvgFile(const std::string& path, const TCrtez& d, double widthMm, std::string& error) {
  if (!DrawingFinite(d)) {
    error = NonFiniteMessage(path);
    return false;
  }
  return WriteFileAtomic(path, WriteSvg(d, widthMm), error);
}

}  // namespace kavrok
