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
    // The angle belongs to an inclined dap only, as its text on the drawing;
    // the forces that actions give are shown, not typed.
    edit->setEnabled((fields[i].Key != kKeyAlfa || Input.Kosi) && !KeyDerived(fields[i].Key));
    if (edit->hasFocus() && edit->isModified()) continue;  // being typed: left alone
    edit->setText(QString::fromStdString(FormatNum(fields[i].Decimals, KeyValue(fields[i].Key))));
    edit->setModified(false);
    MarkField(edit, std::string());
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
