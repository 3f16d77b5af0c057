// The recalculation cycle: controls into the input, the calculation, the
// three drawings, the summary and the status line.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <charconv>

#include "app/formmain.h"
#include "app/study_tab.h"
#include "app/summary_view.h"
#include "app/variants_tab.h"
#include "app/widgets.h"
#include "core/calc.h"
#include "core/numbers.h"
#include "core/project.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// A number typed into an edit box; the field stays as it is when the text
// cannot be read (or, with `positive`, is not greater than 0).
void ReadNumber(const QLineEdit* e, double& field, bool positive) {
  double v = 0;
  if (!ParseNumber(Text(e), v)) return;
  if (positive && !(v > 0)) return;
  field = v;
}

// Diameter of a list: 0 for "auto" or no selection, else the item read as a
// decimal integer (0 when it is not one).
int32_t ReadDiameter(const QComboBox* c) {
  if (c->currentIndex() <= 0) return 0;
  const std::string s = c->currentText().toStdString();
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

void ShowDiameter(QComboBox* c, int32_t phi) {
  const int i = c->findText(QString::number(phi), Qt::MatchExactly);
  c->setCurrentIndex(i > 0 ? i : 0);
}

}  // namespace

void TFormMain::ReadInput() {
  Input.Kosi = TipItems[1]->isChecked();
  Input.KosaArm = KosaArmCheck->isChecked();
  Input.Beton = BetonCombo->currentIndex() >= 0 ? BetonCombo->currentText().toStdString() : std::string();
  ParseConcreteClass(Input.Beton, Input.fck);
  ReadNumber(CnomEdit, Input.Cnom, false);
  ReadNumber(CotEdit, Input.Cot, false);
  ReadNumber(GamaCEdit, Input.GamaC, true);
  ReadNumber(GamaSEdit, Input.GamaS, true);
  ReadNumber(AlfaCCEdit, Input.AlfaCC, true);
  const auto& lists = DiameterLists();
  for (size_t i = 0; i < lists.size() && i < PhiCombos.size(); ++i) Input.*lists[i].Field = ReadDiameter(PhiCombos[i]);
  Input.Projekt = Text(ProjektEdit);
  Input.Pozicija = Text(PozicijaEdit);
  Input.Projektant = Text(ProjektantEdit);
}

void TFormMain::ShowInput() {
  Updating = true;
  TipItems[Input.Kosi ? 1 : 0]->setChecked(true);
  KosaArmCheck->setChecked(Input.KosaArm);
  const int beton = ConcreteClassIndex(Input.Beton);
  BetonCombo->setCurrentIndex(beton >= 0 ? beton : ConcreteClassIndex(kDefaultConcreteClass));
  CnomEdit->setText(QString::fromStdString(FormatNum(0, Input.Cnom)));
  CotEdit->setText(QString::fromStdString(FormatNum(2, Input.Cot)));
  GamaCEdit->setText(QString::fromStdString(FormatNum(2, Input.GamaC)));
  GamaSEdit->setText(QString::fromStdString(FormatNum(2, Input.GamaS)));
  AlfaCCEdit->setText(QString::fromStdString(FormatNum(2, Input.AlfaCC)));
  const auto& lists = DiameterLists();
  for (size_t i = 0; i < lists.size() && i < PhiCombos.size(); ++i) ShowDiameter(PhiCombos[i], Input.*lists[i].Field);
  ProjektEdit->setText(QString::fromStdString(Input.Projekt));
  PozicijaEdit->setText(QString::fromStdString(Input.Pozicija));
  ProjektantEdit->setText(QString::fromStdString(Input.Projektant));
  Updating = false;
}

void TFormMain::InputChanged() {
  if (!Updating) Recalculate();
}

void TFormMain::Recalculate() {
  if (!Drawings[0]) return;  // the window is being destroyed
  ++RecalcCount;
  ReadInput();
  KosaArmCheck->setEnabled(Input.Kosi);
  Calculate(Input, Result);
  BuildGeometrySheet(*Drawings[0], Input, Result);
  BuildModelSheet(*Drawings[1], Input, Result);
  BuildReinforcementSheet(*Drawings[2], Input, Result);
  FillSummary();
  const TStatusView status = StatusView(Result);
  StatusColor = status.Color;
  QPalette pal = StatusPanel->palette();
  pal.setColor(QPalette::Window, status.Color);
  StatusPanel->setPalette(pal);
  StatusPanel->setText(status.Text);
  for (TPaintBox* box : PaintBoxes) box->update();
  if (VariantsTab) VariantsTab->DesignChanged();
  if (StudyTab) StudyTab->DesignChanged();
}

void TFormMain::ApplyDiameters(int32_t phiH, int32_t phiV, int32_t phiM) {
  Updating = true;
  const int32_t wanted[3] = {phiH, phiV, phiM};
  for (int i = 0; i < 3; ++i)
    if (wanted[i] > 0) ShowDiameter(PhiCombos[static_cast<size_t>(i)], wanted[i]);
  Updating = false;
  InputChanged();
}

void TFormMain::FillSummary() { SummaryMemo->setPlainText(SummaryText(Result)); }

}  // namespace kavrok
