// The two widgets of the main window that route their events to it: the
// paint boxes of the three drawings and the in-place dimension editor.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QWidget>

namespace kavrok {

class TFormMain;

// Paints one drawing of the window through an off-screen image copied once.
// A tab whose contents follow the design, recalculated only while it is
// shown: a change made while it is hidden is taken up when it is shown next,
// so that keystrokes elsewhere do not pay for it.
class TLazyTab : public QWidget {
 public:
  using QWidget::QWidget;
  // Recalculates the contents from the window's current input.
  virtual void Refresh() = 0;
  // The design changed: refreshed now when the tab is shown, else later.
  void DesignChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool stale_ = false;
};

class TPaintBox : public QWidget {
 public:
  TPaintBox(TFormMain* form, int index, QWidget* parent);
  int Index() const { return index_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TFormMain* form_;
  int index_;
  QImage buffer_;
  bool panning_ = false;  // dragged with the middle button, or the left one on empty space
  QPointF panFrom_;
};

// One-line editor of a clicked dimension: Enter commits, Escape discards,
// leaving it commits.
class TDimEditor : public QLineEdit {
 public:
  TDimEditor(TFormMain* form, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TFormMain* form_;
};

}  // namespace kavrok
