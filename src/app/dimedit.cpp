// Painting of the three drawings and the editing of dimensions by clicking
// them on the geometry drawing.
#include <QPainter>
#include <algorithm>

#include "app/formmain.h"
#include "app/widgets.h"
#include "core/numbers.h"
#include "drawing/sheets.h"

namespace kavrok {

void TFormMain::PaintBoxPaint(int index, QPainter& p, int width, int height) {
  if (index < 0 || index >= 3 || !Drawings[index]) {
    p.fillRect(QRect(0, 0, width, height), Qt::white);
    return;
  }
  Views[index] = ZoomedView(*Drawings[index], width, height, Zooms[index]);
  PaintDrawingView(p, width, height, *Drawings[index], HoverKey, Views[index]);
  if (index == 0) PlaceDimEditor();
}

int TFormMain::HitTest(int index, int px, int py) const {
  if (index != 0 || !(Views[0].ViewScale > 0) || !Drawings[0]) return -1;
  return kavrok::HitTest(*Drawings[0], DrawingX(Views[0], px), DrawingY(Views[0], py));
}

double TFormMain::KeyValue(int32_t key) const {
  switch (key) {
    case kKeyH: return Input.h;
    case kKeyHk: return Input.hk;
    case kKeyB: return Input.b;
    case kKeyKl: return Input.Kl;
    case kKeyA1: return Input.a1;
    case kKeyLp: return Input.Lp;
    case kKeyBp: return Input.bp;
    case kKeyAlfa: return Input.Alfa;
    case kKeyF1: return Input.F1;
    case kKeyF2: return Input.F2;
    case kKeyHEd: return Input.H;
    case kKeyLdet: return Input.Ldet;
    case kKeyHz: return Input.h - Input.hk;
    default: return 0;
  }
}

void TFormMain::SetKeyValue(int32_t key, double value) {
  switch (key) {
    case kKeyH: Input.h = value; break;
    case kKeyHk: Input.hk = value; break;
    case kKeyB: Input.b = value; break;
    case kKeyKl: Input.Kl = value; break;
    case kKeyA1: Input.a1 = value; break;
    case kKeyLp: Input.Lp = value; break;
    case kKeyBp: Input.bp = value; break;
    case kKeyAlfa: Input.Alfa = value; break;
    case kKeyF1: Input.F1 = value; break;
    case kKeyF2: Input.F2 = value; break;
    case kKeyHEd: Input.H = value; break;
    case kKeyLdet: Input.Ldet = value; break;
    case kKeyHz: Input.hk = Input.h - value; break;
    default: break;
  }
}

void TFormMain::PaintBoxMouseMove(int index, int px, int py) {
  const int h = HitTest(index, px, py);
  const int32_t k = h >= 0 ? Drawings[0]->Hotspots[static_cast<size_t>(h)].Key : 0;
  if (k == HoverKey) return;
  HoverKey = k;
  TPaintBox* box = PaintBoxes[index];
  if (k != 0)
    box->setCursor(Qt::PointingHandCursor);
  else
    box->setCursor(Qt::ArrowCursor);
  box->update();
}

void TFormMain::PaintBoxMouseDown(int index, Qt::MouseButton button, int px, int py) {
  FinishEdit(true);
  if (button != Qt::LeftButton) return;
  const int h = HitTest(index, px, py);
  if (h < 0) return;
  const THotspot spot = Drawings[0]->Hotspots[static_cast<size_t>(h)];
  EditKey = spot.Key;
  const TViewTransform& t = Views[0];
  const int left = PixelX(t, spot.MinX);
  const int top = PixelY(t, spot.MaxY);
  const int decimals = EditKey >= kKeyAlfa && EditKey <= kKeyHEd ? 1 : 0;
  DimEditor->setText(QString::fromStdString(FormatNum(decimals, KeyValue(EditKey))));
  const TPaintBox* box = PaintBoxes[0];
  DimEditor->move(std::max(0, std::min(left, box->width() - DimEditor->width())),
                  std::max(0, std::min(top, box->height() - DimEditor->height())));
  DimEditor->show();
  DimEditor->raise();
  DimEditor->setFocus(Qt::MouseFocusReason);
  DimEditor->selectAll();
}

void TFormMain::FinishEdit(bool commit) {
  if (EditKey == 0) return;
  const int32_t key = EditKey;
  EditKey = 0;
  const std::string text = DimEditor->text().toStdString();
  DimEditor->hide();
  double v = 0;
  if (commit && ParseNumber(text, v)) {
    SetKeyValue(key, v);
    Recalculate();
  }
}

bool TFormMain::DimEditorKeyPress(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FinishEdit(true);
      return true;
    case Qt::Key_Escape:
      FinishEdit(false);
      return true;
    default:
      return false;
  }
}

void TFormMain::DimEditorExit() { FinishEdit(true); }

}  // namespace kavrok
