/*
 * Turns wheel steps, drags and zoom commands into a new zoom for one sheet and asks for a repaint.
 * The free functions compute a zoom from the old one and the mapping of the current view; the
 * window's methods keep the zooms in Zooms and take the mappings from Views. The two must belong
 * together, because the fitted scale is recovered from them. Drawing y grows upwards and pixel y
 * downwards, which is why the signs for y are the opposite of those for x.
 */
#include "app/sheet_view.h"

#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "app/formmain.h"
#include "app/widgets.h"
#include "base/mathfn.h"
#include "drawing/sheets.h"

namespace kavrok {

TViewTransform ZoomedView(const TCrtez& d, int width, int height, const TSheetZoom& z) {
  TViewTransform t = FitWindow(d, width, height);
  // A fitted sheet, or one without a usable scale, keeps the view from FitWindow, and the centre
  // is ignored.
  if (z.Fit || !(t.ViewScale > 0)) return t;
  t.ViewScale *= z.Factor;
  // Puts the centre point in the middle of the box. With a scale of 0.4, a box 800 wide and a
  // centre 1000 units from the left edge, the offset is 400 - 400 = 0.
  t.ViewOffX = RoundHalfEven(width / 2.0 - (z.CentreX - t.ViewMinX) * t.ViewScale);
  t.ViewOffY = RoundHalfEven(height / 2.0 - (t.ViewMaxY - z.CentreY) * t.ViewScale);
  return t;
}

namespace {

// The same view as an explicit zoom (for a fitted one: factor 1 and its centre).
TSheetZoom Explicit(const TSheetZoom& z, const TViewTransform& t, int width, int height) {
  // While Fit is set the centre fields are not kept up to date, so the centre is read back from
  // the view instead.
  if (!z.Fit) return z;
  TSheetZoom e;
  e.Fit = false;
  e.Factor = 1;
  e.CentreX = DrawingX(t, width / 2.0);
  e.CentreY = DrawingY(t, height / 2.0);
  return e;
}

}  // namespace

TSheetZoom ZoomAround(const TSheetZoom& z, const TViewTransform& t, int width, int height, double px,
                      double py, double factor) {
  if (!(t.ViewScale > 0)) return z;
  TSheetZoom n = Explicit(z, t, width, height);
  // The view's scale already contains the old factor; dividing it out gives the fitted scale: 0.4
  // at factor 2 is 0.2.
  const double fitScale = t.ViewScale / n.Factor;
  const double x = DrawingX(t, px);
  const double y = DrawingY(t, py);
  // Limited before the centre is computed. At a limit the scale then stays the same and the sheet
  // does not creep with further wheel steps.
  n.Factor = std::clamp(n.Factor * factor, kMinZoom, kMaxZoom);
  const double s = fitScale * n.Factor;
  // Solved so that the point under the mouse keeps its pixel: point 1000 at pixel 600 of a box 800
  // wide, at scale 0.4, gives a centre of 1000 - 200 / 0.4 = 500.
  n.CentreX = x - (px - width / 2.0) / s;
  n.CentreY = y + (py - height / 2.0) / s;
  return n;
}

TSheetZoom PanBy(const TSheetZoom& z, const TViewTransform& t, int width, int height, double dx, double dy) {
  if (!(t.ViewScale > 0)) return z;
  TSheetZoom n = Explicit(z, t, width, height);
  // The centre moves against the mouse so that the sheet follows it: 50 pixels to the right at
  // scale 0.5 move it 100 units to the left.
  n.CentreX -= dx / t.ViewScale;
  n.CentreY += dy / t.ViewScale;
  return n;
}

int TFormMain::CurrentSheet() const {
  const int i = PageTabs ? PageTabs->currentIndex() : -1;
  // The first three tabs are the sheets, so the tab's index is also the index into Drawings, Views
  // and Zooms.
  return i >= 0 && i < 3 ? i : -1;
}

void TFormMain::SheetWheel(int index, double px, double py, int angleDelta) {
  if (index < 0 || index >= 3 || angleDelta == 0) return;
  const auto sheet = static_cast<size_t>(index);
  const TPaintBox* box = PaintBoxes[sheet];
  // An angle of 120 is one full step. Finer wheels give parts of it: 60 zooms by the square root
  // of 1.25, about 1.118, and -120 by 0.8.
  const double factor = math::Pow(kZoomStep, angleDelta / 120.0);
  Zooms[sheet] = ZoomAround(Zooms[sheet], Views[sheet], box->width(), box->height(), px, py, factor);
  SheetViewChanged(index);
}

void TFormMain::SheetPan(int index, double dx, double dy) {
  if (index < 0 || index >= 3) return;
  const auto sheet = static_cast<size_t>(index);
  const TPaintBox* box = PaintBoxes[sheet];
  Zooms[sheet] = PanBy(Zooms[sheet], Views[sheet], box->width(), box->height(), dx, dy);
  SheetViewChanged(index);
}

void TFormMain::ZoomStep(int steps) {
  const int index = CurrentSheet();
  if (index < 0) return;
  const TPaintBox* box = PaintBoxes[static_cast<size_t>(index)];
  // Goes the way of the wheel with the box's middle as the fixed point; negative steps zoom out.
  SheetWheel(index, box->width() / 2.0, box->height() / 2.0, 120 * steps);
}

void TFormMain::ZoomFit(int index) {
  if (index < 0 || index >= 3) return;
  Zooms[static_cast<size_t>(index)] = TSheetZoom{};
  SheetViewChanged(index);
}

void TFormMain::SheetViewChanged(int index) {
  PaintBoxes[static_cast<size_t>(index)]
      ->update();  // an open dimension editor moves with it (PlaceDimEditor)
}

void TFormMain::PaintBoxLeave(int index) {
  // Repaints only if something was highlighted, not every time the mouse leaves.
  if (HoverKey == 0) return;
  HoverKey = 0;
  TPaintBox* box = PaintBoxes[static_cast<size_t>(index)];
  box->setCursor(Qt::ArrowCursor);
  box->update();
}

void TFormMain::PlaceDimEditor() {
  if (EditKey == 0 || !(Views[0].ViewScale > 0) || !Drawings[0]) return;
  for (const THotspot& spot : Drawings[0]->Hotspots) {
    if (spot.Key != EditKey) continue;
    const TPaintBox* box = PaintBoxes[0];
    const int left = PixelX(Views[0], spot.MinX);
    const int top = PixelY(Views[0], spot.MaxY);
    // Keeps the editor inside the box: with a box 800 wide and an editor 60 wide, 780 becomes 740
    // and -20 becomes 0. The outer max puts an editor wider than the box at 0.
    DimEditor->move(std::max(0, std::min(left, box->width() - DimEditor->width())),
                    std::max(0, std::min(top, box->height() - DimEditor->height())));
    return;
  }
}

}  // namespace kavrok
