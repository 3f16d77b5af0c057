#include "drawing/svg.h"

#include <cmath>
#include <cstdio>

#include "core/fileio.h"
#include "core/text.h"

namespace kavrok {

namespace {

std::string Num(double v) {
  if (std::fabs(v) < 5e-5) v = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Colour(TRgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
  return buf;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

struct TView {
  double minX, maxY, s;
  double X(double x) const { return (x - minX) * s; }
  double Y(double y) const { return (maxY - y) * s; }
};

void Polyline(std::string& out, const TView& v, const TElement& e) {
  const std::string colour = Colour(LayerColor(e.Layer));
  const bool polygon = e.Closed || e.Filled;
  out += polygon ? "<polygon points=\"" : "<polyline points=\"";
  for (size_t i = 0; i < e.Points.size(); ++i) {
    if (i) out += ' ';
    out += Num(v.X(e.Points[i].x)) + "," + Num(v.Y(e.Points[i].y));
  }
  out += "\" fill=\"" + (e.Filled ? colour : std::string("none")) + "\" stroke=\"" + colour +
         "\" stroke-width=\"" + Num(LayerPenWidth(e.Layer)) + "\"";
  if (e.Dashed) out += " stroke-dasharray=\"3 1.5\" stroke-linecap=\"butt\"";
  out += "/>\n";
}

void Circle(std::string& out, const TView& v, const TElement& e) {
  const std::string colour = Colour(LayerColor(e.Layer));
  out += "<circle cx=\"" + Num(v.X(e.Points[0].x)) + "\" cy=\"" + Num(v.Y(e.Points[0].y)) + "\" r=\"" +
         Num(e.Radius * v.s) + "\" fill=\"" + (e.Filled ? colour : std::string("none")) +
         "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(LayerPenWidth(e.Layer)) + "\"/>\n";
}

void Text(std::string& out, const TView& v, const TElement& e) {
  const std::string text = MarkupToUnicodeUtf8(e.Text);
  if (text.empty()) return;
  const char* anchor = e.Align == kAlignCentre ? "middle" : e.Align == kAlignRight ? "end" : "start";
  const std::string x = Num(v.X(e.Points[0].x)), y = Num(v.Y(e.Points[0].y));
  out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + Num(e.TextHeight / 0.716 * v.s) +
         "\" text-anchor=\"" + anchor + "\" fill=\"" + Colour(LayerColor(e.Layer)) + "\"";
  if (e.Angle != 0) out += " transform=\"rotate(" + Num(-e.Angle) + " " + x + " " + y + ")\"";
  out += ">" + Escape(text) + "</text>\n";
}

}  // namespace

std::string WriteSvg(const TCrtez& d, double widthMm, bool hotspots) {
  double minX, minY, maxX, maxY;
  GetPictureExtents(d, minX, minY, maxX, maxY);
  double span = maxX - minX;
  if (!(span > 0)) span = 1;  // a drawing with no width still gives a picture
  const TView v{minX, maxY, widthMm / span};
  const double heightMm = (maxY - minY) * v.s;

  std::string out;
  out.reserve(256 + 160 * d.Elements.size());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(widthMm) + "mm\" height=\"" +
         Num(heightMm) + "mm\" viewBox=\"0 0 " + Num(widthMm) + " " + Num(heightMm) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<g font-family=\"Liberation Sans, Arial, sans-serif\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n";
  if (hotspots)
    for (const THotspot& h : d.Hotspots)
      out += "<rect x=\"" + Num(v.X(h.MinX)) + "\" y=\"" + Num(v.Y(h.MaxY)) + "\" width=\"" +
             Num((h.MaxX - h.MinX) * v.s) + "\" height=\"" + Num((h.MaxY - h.MinY) * v.s) +
             "\" fill=\"#d8ecf5\"/>\n";
  for (const TElement& e : d.Elements) {
    if (e.Kind == kElPolyline) {
      if (!e.Points.empty()) Polyline(out, v, e);
    } else if (e.Points.empty()) {
      continue;
    } else if (e.Kind == kElCircle) {
      Circle(out, v, e);
    } else if (e.Kind == kElText) {
      Text(out, v, e);
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

bool SaveSvg(const TCrtez& d, double widthMm, const std::string& path, std::string& error) {
  return WriteFileAtomic(path, WriteSvg(d, widthMm), error);
}

}  // namespace kavrok
