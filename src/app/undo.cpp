// Undo and redo of input changes, the mark of unsaved changes and the
// question before they are thrown away.
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QUndoStack>

#include "app/formmain.h"
#include "app/widgets.h"
#include "base/numbers.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/project.h"

namespace kavrok {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// One change of the input. Keystrokes typed into one edit box without
// leaving it merge into one step.
class TInputStep : public QUndoCommand {
 public:
  // Both snapshots are whole inputs, so undo and redo set one back without working out what
  // changed. typing is the box being typed into, or null for a step that must not merge.
  TInputStep(TFormMain* form, TUlaz before, TUlaz after, const std::string& name, const QLineEdit* typing,
             int session)
      : QUndoCommand(QString::fromUtf8("Promjena: ") + Q(name)),
        form_(form),
        before_(std::move(before)),
        after_(std::move(after)),
        typing_(typing),
        session_(session) {}
  // One id for every step, so that QUndoStack offers a pushed step to mergeWith of the one below
  // it; differing ids would stop merging.
  int id() const override { return 1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* o = static_cast<const TInputStep*>(other);
    // A step merges only when both come from the same box in the same session; a null typing_
    // fails first, so two steps without a box do not match as null equals null.
    if (!typing_ || o->typing_ != typing_ || o->session_ != session_) return false;
    after_ = o->after_;
    // From 300, typing 30 and then 300 again leaves nothing to undo: equal ends mark the step
    // obsolete and the stack drops it.
    setObsolete(after_ == before_);
    return true;
  }
  void undo() override { form_->SetRecorded(before_); }
  void redo() override {
    // QUndoStack::push calls redo at once. Passing that call on would run SetRecorded, with its
    // FinishEdit and ShowInput, in the middle of typing, so the first one is swallowed.
    if (first_) {
      first_ = false;  // the change is already on screen
      return;
    }
    form_->SetRecorded(after_);
  }

 private:
  TFormMain* form_;
  TUlaz before_, after_;
  const QLineEdit* typing_;
  int session_;
  bool first_ = true;
};

void TFormMain::BuildUndoControls() {
  Undo = new QUndoStack(this);
  UndoButton = new QPushButton(QString::fromUtf8("Poništi"), ButtonBar);
  UndoButton->resize(62, 26);
  RedoButton = new QPushButton(QString::fromUtf8("Ponovi"), ButtonBar);
  RedoButton->resize(62, 26);
  SaveAsButton = new QPushButton(QString::fromUtf8("Spremi kao..."), ButtonBar);
  SaveAsButton->resize(84, 26);
  UndoButton->setEnabled(false);
  RedoButton->setEnabled(false);
  connect(UndoButton, &QPushButton::clicked, this, &TFormMain::UndoClick);
  connect(RedoButton, &QPushButton::clicked, this, &TFormMain::RedoClick);
  connect(SaveAsButton, &QPushButton::clicked, this, &TFormMain::SaveAsClick);
  connect(Undo, &QUndoStack::canUndoChanged, UndoButton, &QPushButton::setEnabled);
  connect(Undo, &QUndoStack::canRedoChanged, RedoButton, &QPushButton::setEnabled);
  connect(Undo, &QUndoStack::undoTextChanged, UndoButton, &QPushButton::setToolTip);
  connect(Undo, &QUndoStack::redoTextChanged, RedoButton, &QPushButton::setToolTip);
  connect(Undo, &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });

  const auto shortcut = [this](const QKeySequence& key, void (TFormMain::*handler)()) {
    auto* s = new QShortcut(key, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, handler);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &TFormMain::UndoClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &TFormMain::RedoClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TFormMain::RedoClick);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFormMain::SaveAsClick);

  // The edit boxes leave Ctrl+Z and Ctrl+Y to the window, and leaving a box
  // ends its typing step.
  for (const auto& edit : FieldEdits) {
    QLineEdit* e = edit.second;
    e->installEventFilter(this);
    connect(e, &QLineEdit::editingFinished, this, [this, e, field = edit.first] {
      // A new session number keeps the next keystroke in this box from merging into the step just
      // finished.
      ++typingSession_;
      // The box now shows the value it committed.
      if (const TNumberField* number = FindNumberField(field->Key)) {
        const TNumberField& f = *number;
        const TEntry entry = ReadEntry(f, e->text().toStdString());
        const QString shown = Q(FormatNum(f.Decimals, Input.*f.Field));
        // The text is rewritten only if it reads as the very value stored; an entry that was
        // refused or differs stays as typed, so that it can be corrected.
        if (entry.Ok && entry.Value == Input.*f.Field && e->text() != shown) {
          const bool was = Updating;
          Updating = true;
          e->setText(shown);
          Updating = was;
        }
      } else if (field->Kind == TFieldKind::Text) {
        // A line break pasted into the one line shows as the blank it became.
        const TTextEntry t = ReadTextEntry(field->Name, e->text().toStdString());
        if (t.Ok && t.Text == Input.*field->Text && e->text() != Q(t.Text)) {
          const bool was = Updating;
          Updating = true;
          e->setText(Q(t.Text));
          Updating = was;
        }
      }
    });
  }
  DimEditor->installEventFilter(this);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  // The window's own close: its state is kept for the next run.
  if (watched == this && event->type() == QEvent::Close) SaveWindowState();
  if (watched == ButtonBar && event->type() == QEvent::Resize) LayOutButtonBar();
  if (event->type() == QEvent::Wheel && watched != this) {
    auto* w = qobject_cast<QWidget*>(watched);
    // A wheel turn over an unfocused combo or spin box would change its value unnoticed while the
    // panel is being scrolled.
    if (w && !w->hasFocus() && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))) {
      // Not the user's list yet: the wheel scrolls what holds it.
      if (InputScroll && InputScroll->isAncestorOf(w)) {
        QCoreApplication::sendEvent(InputScroll->verticalScrollBar(), event);
        return true;
      }
      event->ignore();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    for (size_t i = 0; i < KeyEdits.size(); ++i)
      if (watched == KeyEdits[i]) {
        RevertKeyField(i);
        return true;
      }
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeyCombination k = key->keyCombination();
    const bool undoKeys = k == QKeyCombination(Qt::CTRL, Qt::Key_Z) ||
                          k == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
                          k == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
    // In the dimension editor Ctrl+Z stays the editor's own.
    if (undoKeys && watched != DimEditor) {
      // Ignoring the override and stopping it here keeps QLineEdit from claiming the key for its
      // own undo, so the window's shortcut fires.
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFormMain::RecordInputStep() {
  // Recorded is the input as of the last step, so an equal Input has nothing to record and calling
  // this again adds no step.
  if (!Undo || Input == Recorded) return;
  const std::string name = nextStepName_.empty() ? StepName(Recorded, Input) : nextStepName_;
  // A step named by ApplyInput gets no typing box and so stays on its own; one named by comparison
  // carries the box and session that decide merging.
  auto* step = new TInputStep(this, Recorded, Input, name, nextStepName_.empty() ? typingIn_ : nullptr,
                              typingSession_);
  Recorded = Input;
  nextStepName_.clear();
  Undo->push(step);
}

void TFormMain::ResetUndo() {
  Recorded = Input;
  if (!Undo) return;
  Undo->clear();
  Undo->setClean();
  UpdateCaption();
}

// Used by TInputStep to put a snapshot back. Input and Recorded are set together before the
// recalculation, so RecordInputStep finds them equal and does not push a step for the undo itself.
void TFormMain::SetRecorded(const TUlaz& u) {
  FinishEdit(false);
  Input = u;
  Recorded = u;
  ShowInput();
  Recalculate();
}

// Takes over a whole input as one named step. Recorded keeps the old input, which is what lets
// RecordInputStep see the change.
void TFormMain::ApplyInput(const TUlaz& u, const std::string& stepName) {
  FinishEdit(false);
  Input = u;
  ShowInput();
  nextStepName_ = stepName;
  Recalculate();
  // If the input did not change, RecordInputStep returns before clearing the name; left there, it
  // would label the next, unrelated step.
  nextStepName_.clear();
}

void TFormMain::UndoClick() {
  if (EditKey != 0) {
    FinishEdit(false);  // first Ctrl+Z outside the editor drops an open edit
    return;
  }
  // Without a new session, typing on after an undo could merge into the step now on top of the
  // stack.
  ++typingSession_;
  Undo->undo();
  UpdateCaption();
}

void TFormMain::RedoClick() {
  FinishEdit(false);
  ++typingSession_;
  Undo->redo();
  UpdateCaption();
}

bool TFormMain::HasUnreadableEntry() const { return !NotTakenReason().empty(); }

std::string TFormMain::NotTakenReason() const {
  if (!DimEditorError.empty()) return DimEditorError;
  for (const TFieldMark& m : FieldMarks)
    if (m.Unreadable) return m.Message;
  for (const std::string& m : KeyMarks)
    if (!m.empty()) return m;
  return {};
}

// An open dimension edit or an unreadable entry is not on the stack, but closing would lose it, so
// it counts as a change.
bool TFormMain::Modified() const {
  return (Undo && !Undo->isClean()) || EditKey != 0 || HasUnreadableEntry();
}

std::string TFormMain::DocumentName() const {
  if (ProjectFileName.empty()) return "Bez naziva";
  const size_t slash = ProjectFileName.find_last_of('/');
  return slash == std::string::npos ? ProjectFileName : ProjectFileName.substr(slash + 1);
}

// True lets the caller go on and give up the current input. On Save the answer is SaveDocument's
// own, so a false from it stops the caller just as Cancel does.
bool TFormMain::MaybeSave() {
  if (!Modified()) return true;
  switch (dialogs_->AskSaveChanges(DocumentName())) {
    case TSaveAnswer::Save:
      return SaveDocument(false);
    case TSaveAnswer::Discard:
      FinishEdit(false);
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (MaybeSave()) {
    event->accept();
    DropRecovery();  // closed as the user chose: nothing to recover
  } else {
    event->ignore();
  }
}

}  // namespace kavrok
