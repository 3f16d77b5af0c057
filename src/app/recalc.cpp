// The recalculation cycle: controls into the input, the calculation, the
// three drawings, the summary and the status line.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <charconv>

#include "app/formmain.h"
#include "app/study_tab.h"
#include "app/summary_view.h"
#include "app/variants_tab.h"
#include "app/widgets.h"
#include "base/numbers.h"
#include "design/actions.h"
#include "design/design.h"
#include "design/markup.h"
#include "drawing/sheets.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/summary.h"

namespace kavrok {

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// A number typed into an edit box, rounded as the box shows it. Text that
// cannot be read leaves the field and is marked with the reason.
void ReadNumber(QLineEdit* e, const char* key, double& field, std::vector<TFormMain::TFieldMark>& marks) {
  const TEntry entry = ReadEntry(*FindNumberField(key), Text(e));
  if (entry.Ok)
    field = entry.Value;
  else
    marks.push_back({e, entry.Message, true});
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
  FieldMarks.clear();
  for (const auto& [f, edit] : FieldEdits)
    if (f->Kind == TFieldKind::Number) ReadNumber(edit, f->Key, Input.*f->Number, FieldMarks);
  // A value taken that a rule of the calculation refuses because of this
  // field alone is marked as well, with the rule's message.
  for (const auto& [field, edit] : FieldEdits) {
    if (field->Kind != TFieldKind::Number) continue;
    bool marked = false;
    for (const TFieldMark& m : FieldMarks) marked = marked || m.Edit == edit;
    if (marked) continue;
    const TNumberField& f = *FindNumberField(field->Key);
    const std::vector<std::string> rules = FieldRuleMessages(Input, f);
    if (!rules.empty())
      FieldMarks.push_back({edit, std::string(f.Name) + ": " + MarkupToAscii(rules.front()), false});
  }
  const auto& lists = DiameterLists();
  for (size_t i = 0; i < lists.size() && i < PhiCombos.size(); ++i)
    Input.*lists[i].Field = ReadDiameter(PhiCombos[i]);
  for (const auto& [f, edit] : FieldEdits) {
    if (f->Kind != TFieldKind::Text) continue;
    const TTextEntry t = ReadTextEntry(f->Name, Text(edit));
    Input.*f->Text = t.Text;
    // A control character is refused: the text designed would not be the one shown.
    if (!t.Ok) FieldMarks.push_back({edit, t.Message, true});
  }
  for (const auto& [f, combo] : ChoiceCombos) Input.*f->Integer = std::max(0, combo->currentIndex());
  // With actions given, the design values are theirs.
  ApplyActions(Input);
}

bool TFormMain::KeyDerived(int32_t key) const {
  return ActionsGiven(Input) && (key == kKeyF1 || key == kKeyF2 || key == kKeyHEd);
}

void TFormMain::ShowActionsState() {
  for (const auto& [f, edit] : FieldEdits) edit->setEnabled(FieldInUse(*f, Input));
  for (const auto& [f, combo] : ChoiceCombos) combo->setEnabled(FieldInUse(*f, Input));
  DesignLoadsLabel->setText(QString::fromStdString(DesignLoadsText(Input)));
}

void TFormMain::ShowInput() {
  Updating = true;
  TipItems[Input.Kosi ? 1 : 0]->setChecked(true);
  KosaArmCheck->setChecked(Input.KosaArm);
  const int beton = ConcreteClassIndex(Input.Beton);
  BetonCombo->setCurrentIndex(beton >= 0 ? beton : ConcreteClassIndex(kDefaultConcreteClass));
  for (const auto& [f, edit] : FieldEdits)
    if (f->Kind == TFieldKind::Number)
      edit->setText(QString::fromStdString(FormatNum(f->Decimals, Input.*f->Number)));
  const auto& lists = DiameterLists();
  for (size_t i = 0; i < lists.size() && i < PhiCombos.size(); ++i)
    ShowDiameter(PhiCombos[i], Input.*lists[i].Field);
  for (const auto& [f, edit] : FieldEdits)
    if (f->Kind == TFieldKind::Text) edit->setText(QString::fromStdString(Input.*f->Text));
  for (const auto& [f, combo] : ChoiceCombos) combo->setCurrentIndex(Input.*f->Integer);
  // A new input replaces what the table held, taken or not.
  for (std::string& m : KeyMarks) m.clear();
  Updating = false;
}

void TFormMain::InputChanged() {
  if (Updating) return;
  typingIn_ = qobject_cast<QLineEdit*>(sender());
  Recalculate();
  typingIn_ = nullptr;
}

void SetFieldSheet(QLineEdit* e, const QString& sheet) {
  if (e->styleSheet() == sheet) return;
  e->setStyleSheet(sheet);
  // Without its sheet a box would take the application's font, not the
  // window's: it is given the font of what holds it again.
  if (sheet.isEmpty() && e->parentWidget()) e->setFont(e->parentWidget()->font());
}

void MarkField(QLineEdit* e, const std::string& message) {
  const QString sheet =
      message.empty() ? QString() : QStringLiteral("QLineEdit { background-color: rgb(240, 144, 144); }");
  SetFieldSheet(e, sheet);
  const QString base = e->property("baseToolTip").toString();
  const QString tip =
      message.empty() ? base : QString::fromStdString(message) + (base.isEmpty() ? QString() : "\n\n" + base);
  if (e->toolTip() != tip) e->setToolTip(tip);
}

void TFormMain::MarkFields() {
  for (const auto& [f, e] : FieldEdits) {
    const TFieldMark* mark = nullptr;
    for (const TFieldMark& m : FieldMarks)
      if (m.Edit == e) mark = &m;
    MarkField(e, mark ? mark->Message : std::string());
  }
  const QString sheet = DimEditorError.empty()
                            ? QString()
                            : QStringLiteral("QLineEdit { background-color: rgb(240, 144, 144); }");
  SetFieldSheet(DimEditor, sheet);
}

void TFormMain::ShowStatus() {
  TStatusView status = StatusView(Input, Result);
  // A text that was not taken: the design on screen is not the one typed.
  const std::string notTaken = NotTakenReason();
  if (!notTaken.empty()) {
    status.Color = StatusColour(TStatus::Rejected);
    status.Text = QString::fromStdString("  " + notTaken + " - prikazani proračun nije za ovaj unos.");
  }
  StatusColor = status.Color;
  QPalette pal = StatusPanel->palette();
  pal.setColor(QPalette::Window, status.Color);
  StatusPanel->setPalette(pal);
  StatusPanel->setText(status.Text);
}

void TFormMain::Recalculate() {
  if (!Drawings[0]) return;  // the window is being destroyed
  ++RecalcCount;
  ReadInput();
  RecordInputStep();
  KosaArmCheck->setEnabled(Input.Kosi);
  ShowActionsState();
  Calculate(Input, Result);
  BuildGeometrySheet(*Drawings[0], Input, Result);
  BuildModelSheet(*Drawings[1], Input, Result);
  BuildReinforcementSheet(*Drawings[2], Input, Result);
  FillSummary();
  FillChecks();
  MarkFields();
  ShowStatus();
  UpdateCaption();
  for (TPaintBox* box : PaintBoxes) box->update();
  ShowKeyFields();
  if (VariantsTab) VariantsTab->DesignChanged();
  if (StudyTab) StudyTab->DesignChanged();
}

void TFormMain::ApplyDiameters(int32_t phiH, int32_t phiV, int32_t phiM, int32_t nH, int32_t nV, int32_t nM) {
  // One undoable step: the variant's diameters fixed in the lists, and its counts.
  TUlaz u = Input;
  if (phiH > 0) u.PhiH = phiH;
  if (phiV > 0) u.PhiV = phiV;
  if (phiM > 0) u.PhiM = phiM;
  u.nH = nH;
  u.nV = nV;
  u.nM = nM;
  ApplyInput(u, "Primijeni varijantu");
}

void TFormMain::FillSummary() { SummaryMemo->setPlainText(SummaryText(Result)); }

}  // namespace kavrok
