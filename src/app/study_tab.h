// The tab "Studija": one number of the input moved over a range; the steel
// mass and the largest utilisation plotted against it, recalculated with
// every change of the design; export as CSV and SVG.
#pragma once

#include <QWidget>
#include <vector>

#include "app/painter.h"
#include "app/widgets.h"
#include "drawing/drawing.h"
#include "drawing/study_sheet.h"
#include "runs/study.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kavrok {

class TFormMain;
class TStudyPlot;

class TStudyTab : public TLazyTab {
 public:
  TStudyTab(TFormMain* form, QWidget* parent);
  // Calculates the study around the window's current input and redraws.
  void Refresh() override;
  // The text shown when hovering point `index`: its value, status and bars.
  QString PointText(int index) const;
  bool ExportCsv(const std::string& path, std::string& error) const;
  bool ExportSvg(const std::string& path, std::string& error) const;

  QComboBox* KeyCombo = nullptr;
  QLineEdit* FromEdit = nullptr;
  QLineEdit* ToEdit = nullptr;
  QSpinBox* StepsSpin = nullptr;
  QPushButton* CsvButton = nullptr;
  QPushButton* SvgButton = nullptr;
  QLabel* Note = nullptr;
  TStudyPlot* Plot = nullptr;

  TStudy Study;
  std::vector<TTockaStudije> Points;
  TCrtez Picture;
  TStudyFrame Frame;

 private:
  void KeyChosen();
  void ExportClick(bool svg);
  TFormMain* form_;
};

// The picture of the study; hovering a point shows its design.
class TStudyPlot : public QWidget {
 public:
  TStudyPlot(TStudyTab* tab, QWidget* parent);
  TViewTransform View;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TStudyTab* tab_;
};

}  // namespace kavrok
