/*
 * Draws a drawing's elements with QPainter, mapping drawing units to pixels through a
 * TViewTransform. PaintDrawing fits the mapping to the area and passes it to PaintDrawingView,
 * which clears the area, shades the hotspots and runs a TScreenWriter over the elements. The
 * writer turns points, radii and line weights into pixels, and its texts go through
 * DrawMarkupText, which can also be called on its own. Fonts are cached for the life of the
 * process.
 */
#include "app/painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <map>

#include "design/markup.h"
#include "drawing/font.h"
#include "drawing/writer.h"

namespace kavrok {

namespace {

QColor ToQColor(const TRgb& c) { return QColor(c.R, c.G, c.B); }

// Fonts of the drawings by pixel height; the painter runs on the UI thread only.
const QFont& DrawingFont(int heightPx) {
  // Map nodes do not move on insertion, so a returned reference stays valid when later heights are
  // added.
  static std::map<int, QFont> fonts;
  auto it = fonts.find(heightPx);
  if (it == fonts.end()) {
    QFont f(QString::fromLatin1(kDrawingFontFamily));
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(QFont::Normal);
    f.setPixelSize(heightPx);
    f.setKerning(false);
    it = fonts.emplace(heightPx, f).first;
  }
  return it->second;
}

QPolygonF PixelPolygon(const TViewTransform& t, const TNizT2& pts) {
  QPolygonF poly;
  poly.reserve(static_cast<int>(pts.size()));
  for (const TT2& q : pts) poly.append(QPointF(PixelX(t, q.x), PixelY(t, q.y)));
  return poly;
}

// Pen of a layer at the current zoom; a dashed element gets a one-pixel dashed pen.
QPen LayerPen(TLayer layer, bool dashed, double scale, double sizeUnit) {
  const QColor c = ToQColor(LayerColor(layer));
  if (dashed) {
    // Dash lengths count in pen widths: with this one-pixel pen 18 and 6 are pixels, at every
    // zoom.
    QPen pen(c, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setDashPattern({18, 6});
    return pen;
  }
  // At least one pixel: a weight of 0.2 at scale 2 and unit 1 gives 0.4, which rounds to 0 and is
  // raised to 1.
  const int w = std::max(1, RoundHalfEven(LayerPenWidth(layer) * scale * sizeUnit));
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PaintHotspots(QPainter& p, const TViewTransform& t, const TCrtez& d, int32_t hoveredKey) {
  for (const THotspot& h : d.Hotspots) {
    const int left = PixelX(t, h.MinX);
    // Pixel rows grow downwards while the drawing's y grows upwards, so MaxY gives the top edge.
    const int top = PixelY(t, h.MaxY);
    const int right = PixelX(t, h.MaxX);
    const int bottom = PixelY(t, h.MinY);
    p.fillRect(QRect(left, top, right - left, bottom - top),
               h.Key == hoveredKey ? kHoverColor : kHotspotColor);
  }
}

// The elements with the layer pens and brushes.
class TScreenWriter final : public TDrawingWriter {
 public:
  // Painter and mapping are held by reference, so both must outlive the writer.
  TScreenWriter(QPainter& painter, const TViewTransform& view, double sizeUnit)
      : p(painter), t(view), unit(sizeUnit) {}

 protected:
  void Polyline(const TElement& e) override {
    if (e.Points.empty()) return;
    p.setPen(LayerPen(e.Layer, e.Dashed, t.ViewScale, unit));
    const QPolygonF poly = PixelPolygon(t, e.Points);
    // Filled is tested before Closed: a filled outline is closed by drawPolygon whether or not it
    // is marked closed.
    if (e.Filled) {
      p.setBrush(ToQColor(LayerColor(e.Layer)));
      p.drawPolygon(poly);
    } else if (e.Closed) {
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(poly);
    } else {
      p.drawPolyline(poly);
    }
  }

  void Circle(const TElement& e) override {
    p.setPen(LayerPen(e.Layer, false, t.ViewScale, unit));
    p.setBrush(e.Filled ? QBrush(ToQColor(LayerColor(e.Layer))) : QBrush(Qt::NoBrush));
    // The radius is rounded once and the box built from it, so the circle stays symmetric about
    // its centre pixel; a tiny one still gets radius 1.
    const int r = std::max(1, RoundHalfEven(e.Radius * t.ViewScale));
    const int cx = PixelX(t, e.Points[0].x);
    const int cy = PixelY(t, e.Points[0].y);
    p.drawEllipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
  }

  void Text(const TElement& e) override {
    const int heightPx = std::max(8, RoundHalfEven(FontEm(e.TextHeight) * t.ViewScale));
    DrawMarkupText(p, PixelX(t, e.Points[0].x), PixelY(t, e.Points[0].y), e.Text,
                   ToQColor(LayerColor(e.Layer)), e.Align, RoundHalfEven(e.Angle), heightPx);
  }

 private:
  QPainter& p;
  const TViewTransform& t;
  double unit;
};

}  // namespace

TViewTransform PaintDrawing(QPainter& p, int width, int height, const TCrtez& d, int32_t hoveredKey) {
  const TViewTransform t = FitWindow(d, width, height);
  PaintDrawingView(p, width, height, d, hoveredKey, t);
  return t;
}

void PaintDrawingView(QPainter& p, int width, int height, const TCrtez& d, int32_t hoveredKey,
                      const TViewTransform& t, bool hotspots) {
  p.fillRect(QRect(0, 0, width, height), Qt::white);
  // The negated test also stops a NaN scale. The white fill is already done, so such an area is
  // left blank.
  if (d.Elements.empty() || !(t.ViewScale > 0)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // Shaded before the half-pixel shift and without antialiasing, so the rectangles fill whole
  // pixels and lie beneath the lines and texts.
  if (hotspots) PaintHotspots(p, t, d, hoveredKey);
  // Pixel (i, j) is the square whose centre lies half a pixel in.
  p.translate(0.5, 0.5);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  TScreenWriter(p, t, d.SizeUnit).WriteElements(d);
  p.restore();
}

void DrawMarkupText(QPainter& p, double x, double y, const std::string& text, const QColor& colour,
                    TAlign align, int angleDeg, int heightPx) {
  if (text.empty()) return;
  const std::u16string u = MarkupToUnicode(text);
  if (u.empty()) return;
  const QString s = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
  const QFont& font = DrawingFont(heightPx);
  double dx = 0;
  // The shift runs along the baseline: for a text 40 pixels wide it is -20 when centred, -40 when
  // right-aligned and 0 when left-aligned.
  if (align == TAlign::Centre || align == TAlign::Right) {
    const double w = QFontMetricsF(font).horizontalAdvance(s);
    dx = align == TAlign::Centre ? -w / 2 : -w;
  }
  // Just the transform is put back at the end; font and pen stay changed, which is why the
  // writer's line and circle methods set their own pen each time.
  const QTransform saved = p.worldTransform();
  p.translate(x, y);
  // Moving to the anchor first makes it the pivot. QPainter turns clockwise for positive angles,
  // hence the minus sign.
  if (angleDeg != 0) p.rotate(-angleDeg);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPointF(dx, 0), s);
  p.setWorldTransform(saved);
}

}  // namespace kavrok
