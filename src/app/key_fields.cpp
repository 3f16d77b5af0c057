// The geometry and the loads typed in a small table of fields beside the
// clickable geometry drawing. A field commits like the dimension editor
// (Enter or leaving it), and every recalculation shows the values again, so
// the table and the drawing stay in step.
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>

#include "app/formmain.h"
#include "base/numbers.h"
#include "design/markup.h"
#include "project/entry.h"
#include "project/fields.h"

namespace kavrok {

const std::vector<TKeyField>& KeyFields() {
  static const std::vector<TKeyField> fields = [] {
    std::vector<const TField*> rows;
    for (const TField& f : Fields())
      if (f.TableRow > 0 && f.Hotspot != 0) rows.push_back(&f);
    std::sort(rows.begin(), rows.end(),
              [](const TField* x, const TField* y) { return x->TableRow < y->TableRow; });
    std::vector<TKeyField> v;
    v.reserve(rows.size());
    for (const TField* f : rows) v.push_back({f->Hotspot, f->Label, f->Decimals, f->Help});
    return v;
  }();
  return fields;
}

QWidget* TFormMain::BuildKeyFields(QWidget* parent) {
  auto* group = new QGroupBox(QStringLiteral("Geometrija i sile"), parent);
  auto* form = new QFormLayout(group);
  form->setContentsMargins(6, 6, 6, 6);
  form->setVerticalSpacing(3);
  const auto& fields = KeyFields();
  KeyEdits.assign(fields.size(), nullptr);
  KeyMarks.assign(fields.size(), std::string());
  for (size_t i = 0; i < fields.size(); ++i) {
    auto* edit = new QLineEdit(group);
    edit->setFixedWidth(70);
    edit->setAlignment(Qt::AlignRight);
    SetHelpTip(edit, QString::fromUtf8(fields[i].Tip));
    auto* label = new QLabel(QString::fromUtf8(fields[i].Label), group);
    label->setToolTip(edit->toolTip());
    form->addRow(label, edit);
    KeyEdits[i] = edit;
    edit->installEventFilter(this);  // Escape gives the value back
    connect(edit, &QLineEdit::editingFinished, this, [this, i] { KeyFieldCommitted(static_cast<int>(i)); });
  }
  group->setFixedWidth(group->sizeHint().width());
  return group;
}

void TFormMain::KeyFieldCommitted(int index) {
  if (index < 0 || static_cast<size_t>(index) >= KeyEdits.size() || Updating) return;
  const auto i = static_cast<size_t>(index);
  QLineEdit* edit = KeyEdits[i];
  if (!edit->isModified()) return;
  edit->setModified(false);
  // Read as the dimension editor reads it: the same rounding and refusals.
  const int32_t key = KeyFields()[i].Key;
  const TEntry entry = ReadKeyEntry(key, edit->text().toStdString());
  if (!entry.Ok) {
    // Not taken: the text stays as typed, red with the reason, the status
    // line names it and the design on screen is marked as not this one.
    KeyMarks[i] = entry.Message;
    MarkField(edit, entry.Message);
    ShowStatus();
    UpdateCaption();
    return;
  }
  KeyMarks[i].clear();
  SetKeyValue(key, entry.Value);
  Recalculate();
}

void TFormMain::RevertKeyField(size_t index) {
  if (index >= KeyEdits.size()) return;
  KeyMarks[index].clear();
  KeyEdits[index]->setModified(false);
  ShowKeyFields();
  ShowStatus();
  UpdateCaption();
}

void TFormMain::ShowKeyFields() {
  const auto& fields = KeyFields();
  for (size_t i = 0; i < KeyEdits.size(); ++i) {
    QLineEdit* edit = KeyEdits[i];
    // The angle belongs to an inclined dap only, as its text on the drawing;
    // the forces that actions give are shown, not typed.
    const bool used = (fields[i].Key != kKeyAlfa || Input.Kosi) && !KeyDerived(fields[i].Key);
    edit->setEnabled(used);
    if (!used) KeyMarks[i].clear();
    if (!KeyMarks[i].empty()) continue;                    // not taken: stays as typed, red
    if (edit->hasFocus() && edit->isModified()) continue;  // being typed: left alone
    edit->setText(QString::fromStdString(FormatNum(fields[i].Decimals, KeyValue(fields[i].Key))));
    edit->setModified(false);
    // A value taken that a rule of the calculation refuses because of this
    // field alone is marked, as in the panel.
    std::string rule;
    const TField* field = FieldOfHotspot(fields[i].Key);
    if (used && field)
      if (const TNumberField* f = FindNumberField(field->Key)) {
        const std::vector<std::string> rules = FieldRuleMessages(Input, *f);
        if (!rules.empty()) rule = std::string(f->Name) + ": " + MarkupToAscii(rules.front());
      }
    MarkField(edit, rule);
  }
}

QWidget* TFormMain::ScrollableInputPanel() {
  auto* scroll = new QScrollArea(this);
  InputPanel->setFixedHeight(PanelHeight);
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
