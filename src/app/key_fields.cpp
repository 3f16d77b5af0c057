// The geometry and the loads typed in a small table of fields beside the
// clickable geometry drawing. A field commits like the dimension editor
// (Enter or leaving it), and every recalculation shows the values again, so
// the table and the drawing stay in step.
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "app/formmain.h"
#include "base/numbers.h"
#include "drawing/sheets.h"

namespace kavrok {

const std::vector<TKeyField>& KeyFields() {
  static const std::vector<TKeyField> fields = {
      {kKeyH, "h [mm]", 0,
       "Visina grede h: ukupna visina presjeka pune grede, u mm; 0 < hk < h, najviše 10000 mm. Ulazi u "
       "geometriju modela (6.5) i tlačnu dijagonalu grede (6.2.3(3))."},
      {kKeyHk, "hk [mm]", 0,
       "Visina nosa hk: visina skraćenog kraja grede (kavroka) nad ležajem, u mm; 0 < hk < h. Određuje krak "
       "zk modela (6.5) i poprečnu silu nosa (6.2.2(6))."},
      {kKeyB, "b [mm]", 0,
       "Širina grede b, u mm; b > 0, najviše 10000 mm. Ulazi u naprezanja štapova i čvorova (6.5.2(2), "
       "6.5.4(4)) i raspored šipki."},
      {kKeyKl, "Kl [mm]", 0,
       "Duljina nosa Kl: od slobodnog kraja do lica kavroka, u mm; 0 < a1 < Kl. Ulazi u geometriju modela "
       "(6.5) i sidrenje glavne armature (8.4.4)."},
      {kKeyA1, "a1 [mm]", 0,
       "Udaljenost a1: od središta ležaja do lica kavroka, u mm; 0 < a1 < Kl. Krak sile FEd,1 u modelu "
       "(6.5)."},
      {kKeyLp, "L [mm]", 0,
       "Duljina ležaja L (ležajne ploče) uzduž grede, u mm; L > 0. Tlak na ležaju, čvor CCT (6.5.4(4)b)."},
      {kKeyBp, "bp [mm]", 0,
       "Širina ležaja bp poprijeko grede, u mm; 0 < bp ≤ b. Tlak na ležaju, čvor CCT (6.5.4(4)b)."},
      {kKeyLdet, "Ldet [mm]", 0,
       "Duljina prikazanog dijela grede Ldet, u mm; 0 = automatski, najviše 50000 mm. Samo za crteže; na "
       "proračun ne utječe."},
      {kKeyAlfa, "α [°]", 1,
       "Kut α kosog lica kavroka prema vertikali, u stupnjevima; 0 < α ≤ 60°. Samo za kosi kavrok; ulazi u "
       "geometriju modela (6.5)."},
      {kKeyF1, "FEd,1 [kN]", 1,
       "Proračunska reakcija ležaja FEd,1, u kN; FEd,1 > 0, najviše 100000 kN. Glavno opterećenje modela "
       "(6.5); tlak na ležaju (6.5.4(4)b)."},
      {kKeyF2, "FEd,2 [kN]", 1,
       "Proračunska sila na vrhu FEd,2, u kN; 0 ≤ FEd,2 < FEd,1. Opterećenje modela (6.5)."},
      {kKeyHEd, "HEd [kN]", 1,
       "Proračunska vodoravna sila na ležaju HEd (vlak prema van), u kN; HEd ≥ 0. Preuzimaju je U-petlje i "
       "glavna armatura (6.5.3)."},
  };
  return fields;
}

QWidget* TFormMain::BuildKeyFields(QWidget* parent) {
  auto* group = new QGroupBox(QStringLiteral("Geometrija i sile"), parent);
  auto* form = new QFormLayout(group);
  form->setContentsMargins(6, 6, 6, 6);
  form->setVerticalSpacing(3);
  const auto& fields = KeyFields();
  KeyEdits.assign(fields.size(), nullptr);
  for (size_t i = 0; i < fields.size(); ++i) {
    auto* edit = new QLineEdit(group);
    edit->setFixedWidth(70);
    edit->setAlignment(Qt::AlignRight);
    SetHelpTip(edit, QString::fromUtf8(fields[i].Tip));
    auto* label = new QLabel(QString::fromUtf8(fields[i].Label), group);
    label->setToolTip(edit->toolTip());
    form->addRow(label, edit);
    KeyEdits[i] = edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, i] { KeyFieldCommitted(static_cast<int>(i)); });
  }
  group->setFixedWidth(group->sizeHint().width());
  return group;
}

void TFormMain::KeyFieldCommitted(int index) {
  if (index < 0 || static_cast<size_t>(index) >= KeyEdits.size() || Updating) return;
  QLineEdit* edit = KeyEdits[static_cast<size_t>(index)];
  if (!edit->isModified()) return;
  edit->setModified(false);
  // Read as the dimension editor reads it: the same rounding and refusals.
  const int32_t key = KeyFields()[static_cast<size_t>(index)].Key;
  const TEntry entry = ReadKeyEntry(key, edit->text().toStdString());
  // A text that is not taken stays as typed, red with the reason, and is not used.
  MarkField(edit, entry.Ok ? std::string() : entry.Message);
  if (!entry.Ok) return;
  SetKeyValue(key, entry.Value);
  Recalculate();
}

void TFormMain::ShowKeyFields() {
  const auto& fields = KeyFields();
  for (size_t i = 0; i < KeyEdits.size(); ++i) {
    QLineEdit* edit = KeyEdits[i];
    // The angle belongs to an inclined dap only, as its text on the drawing.
    edit->setEnabled(fields[i].Key != kKeyAlfa || Input.Kosi);
    if (edit->hasFocus() && edit->isModified()) continue;  // being typed: left alone
    edit->setText(QString::fromStdString(FormatNum(fields[i].Decimals, KeyValue(fields[i].Key))));
    edit->setModified(false);
    MarkField(edit, std::string());
  }
}

QWidget* TFormMain::ScrollableInputPanel() {
  auto* scroll = new QScrollArea(this);
  InputPanel->setFixedHeight(536);
  scroll->setWidget(InputPanel);
  scroll->setWidgetResizable(false);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // As wide as the panel: on a small window the scroll bar covers the last
  // few pixels of the group frames, never a control.
  scroll->setFixedWidth(InputPanel->width());
  InputScroll = scroll;
  return scroll;
}

}  // namespace kavrok
