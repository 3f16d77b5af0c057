// Painting of the three drawings and the editing of dimensions by clicking
// them on the geometry drawing.
#include <QPainter>
#include <algorithm>

#include "app/formmain.h"
#include "app/widgets.h"
#include "base/numbers.h"
#include "drawing/sheets.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/summary.h"

namespace kavrok {

namespace {

// How the editor of a dimension key shows and reads its value.
struct TKeyEntry {
  const char* Name;
  int Decimals;
  bool Quantity;
};

TKeyEntry KeyEntry(int32_t key) {
  if (const TField* f = FieldOfHotspot(key)) return {f->Name, f->Decimals, f->Quantity};
  return {"h - hk", 0, true};  // the recess height sets hk
}

}  // namespace

void TFormMain::PaintBoxPaint(int index, QPainter& p, int width, int height) {
  if (index < 0 || index >= 3 || !Drawings[static_cast<size_t>(index)]) {
    p.fillRect(QRect(0, 0, width, height), Qt::white);
    return;
  }
  const auto sheet = static_cast<size_t>(index);
  Views[sheet] = ZoomedView(*Drawings[sheet], width, height, Zooms[sheet]);
  PaintDrawingView(p, width, height, *Drawings[sheet], HoverKey, Views[sheet]);
  if (index == 0) PlaceDimEditor();
  // The model and the reinforcement need a valid design: say why they are empty.
  const std::string why = NoSheetText(index, Result);
  if (!why.empty()) {
    p.setPen(Qt::black);
    p.drawText(QRect(10, 10, std::max(0, width - 20), std::max(0, height - 20)),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(why));
  }
}

int TFormMain::HitTest(int index, int px, int py) const {
  if (index != 0 || !(Views[0].ViewScale > 0) || !Drawings[0]) return -1;
  return kavrok::HitTest(*Drawings[0], DrawingX(Views[0], px), DrawingY(Views[0], py));
}

double TFormMain::KeyValue(int32_t key) const {
  if (key == kKeyHz) return Input.h - Input.hk;
  const TField* f = FieldOfHotspot(key);
  return f ? Input.*f->Number : 0;
}

void TFormMain::SetKeyValue(int32_t key, double value) {
  if (key == kKeyHz)
    Input.hk = Input.h - value;
  else if (const TField* f = FieldOfHotspot(key))
    Input.*f->Number = value;
}

void TFormMain::PaintBoxMouseMove(int index, int px, int py) {
  const int h = HitTest(index, px, py);
  const int32_t k = h >= 0 ? Drawings[0]->Hotspots[static_cast<size_t>(h)].Key : 0;
  if (k == HoverKey) return;
  HoverKey = k;
  TPaintBox* box = PaintBoxes[static_cast<size_t>(index)];
  if (k != 0)
    box->setCursor(Qt::PointingHandCursor);
  else
    box->setCursor(Qt::ArrowCursor);
  box->update();
}

void TFormMain::PaintBoxMouseDown(int index, Qt::MouseButton button, int px, int py) {
  if (!FinishEdit(true)) return;  // a text that cannot be taken keeps its editor
  if (button != Qt::LeftButton) return;
  const int h = HitTest(index, px, py);
  if (h < 0) return;
  const THotspot spot = Drawings[0]->Hotspots[static_cast<size_t>(h)];
  if (KeyDerived(spot.Key)) return;  // the actions set it
  EditKey = spot.Key;
  const TViewTransform& t = Views[0];
  const int left = PixelX(t, spot.MinX);
  const int top = PixelY(t, spot.MaxY);
  const int decimals = KeyEntry(EditKey).Decimals;
  DimEditor->setText(QString::fromStdString(FormatNum(decimals, KeyValue(EditKey))));
  const TPaintBox* box = PaintBoxes[0];
  DimEditor->move(std::max(0, std::min(left, box->width() - DimEditor->width())),
                  std::max(0, std::min(top, box->height() - DimEditor->height())));
  DimEditor->show();
  DimEditor->raise();
  DimEditor->setFocus(Qt::MouseFocusReason);
  DimEditor->selectAll();
  UpdateCaption();  // an open edit is an unsaved change
}

TEntry TFormMain::ReadKeyEntry(int32_t key, const std::string& text) const {
  const TKeyEntry k = KeyEntry(key);
  return ReadEntry(k.Name, k.Decimals, k.Quantity, text);
}

bool TFormMain::FinishEdit(bool commit) {
  if (EditKey == 0) return true;
  const int32_t key = EditKey;
  const TEntry entry = ReadKeyEntry(key, DimEditor->text().toStdString());
  if (commit && !entry.Ok) {
    // Not taken and not thrown away: the editor stays, red, with the reason.
    DimEditorError = entry.Message;
    MarkFields();
    ShowStatus();
    UpdateCaption();
    return false;
  }
  EditKey = 0;
  const bool hadError = !DimEditorError.empty();
  DimEditorError.clear();
  // The focus goes back to the drawing, never on to the next control (a
  // button of the bar that a Space would press).
  if (DimEditor->hasFocus()) PaintBoxes[0]->setFocus(Qt::OtherFocusReason);
  DimEditor->hide();
  if (commit) {
    SetKeyValue(key, entry.Value);
    Recalculate();
  } else {
    if (hadError) {
      MarkFields();
      ShowStatus();
    }
    UpdateCaption();
  }
  return true;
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
