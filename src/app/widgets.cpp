/*
 * Holds the tab that refreshes only while shown, the paint box for a drawing and the in-place
 * dimension editor. The last two keep little state of their own: they translate Qt events into
 * calls on TFormMain, which draws, pans, zooms and decides what a key or click means. A press goes
 * to the window first, and whether an editor is open afterwards decides if a left-button drag
 * starts.
 */
#include "app/widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>

#include "app/formmain.h"

namespace kavrok {

void TLazyTab::DesignChanged() {
  if (isVisible())
    Refresh();
  else
    stale_ = true;
}

void TLazyTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!stale_) return;
  stale_ = false;
  Refresh();
}

TPaintBox::TPaintBox(TFormMain* form, int index, QWidget* parent)
    : QWidget(parent), form_(form), index_(index) {
  setMouseTracking(true);
  // paintEvent covers the whole widget, so Qt need not erase the background first, which could
  // flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  const qreal dpr = devicePixelRatioF();
  // The buffer is in device pixels: 400 by 300 at a ratio of 1.5 gives 600 by 450, while the
  // drawing code still works in logical units.
  const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
  if (buffer_.size() != pixels) {
    buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    buffer_.setDevicePixelRatio(dpr);
  }
  {
    QPainter off(&buffer_);
    form_->PaintBoxPaint(index_, off, width(), height());
  }
  QPainter screen(this);
  screen.drawImage(0, 0, buffer_);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    const QPointF d = event->position() - panFrom_;
    // Moved along with the pointer, so each call passes only the step since the last one.
    panFrom_ = event->position();
    form_->SheetPan(index_, d.x(), d.y());
    return;
  }
  const QPoint p = event->position().toPoint();
  form_->PaintBoxMouseMove(index_, p.x(), p.y());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Must come first: it may open an editor, and EditKey is read just after.
  form_->PaintBoxMouseDown(index_, event->button(), p.x(), p.y());
  // The middle button pans anywhere, the left one where it opened no editor.
  const bool onDimension = event->button() == Qt::LeftButton && form_->EditKey != 0;
  if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && !onDimension)) {
    panning_ = true;
    panFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
  }
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (!panning_) return;
  panning_ = false;
  setCursor(Qt::ArrowCursor);
  const QPoint p = event->position().toPoint();
  // The drag took the moves for itself, so the window learns the pointer's position now.
  form_->PaintBoxMouseMove(index_, p.x(), p.y());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a dimension is two clicks that edit it; elsewhere it fits the sheet.
  if (event->button() == Qt::LeftButton && form_->EditKey == 0) {
    form_->ZoomFit(index_);
    return;
  }
  // Qt sends a double click in place of the second press, so it is handled as one.
  mousePressEvent(event);
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
  form_->SheetWheel(index_, event->position().x(), event->position().y(), event->angleDelta().y());
  event->accept();
}

void TPaintBox::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!panning_) form_->PaintBoxLeave(index_);
}

TDimEditor::TDimEditor(TFormMain* form, QWidget* parent) : QLineEdit(parent), form_(form) {}

void TDimEditor::keyPressEvent(QKeyEvent* event) {
  if (form_->DimEditorKeyPress(event->key())) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TDimEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The focus stays in the window when it goes to another program or to the
  // editor's own context menu: the edit stays open then.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  form_->DimEditorExit();
}

}  // namespace kavrok
