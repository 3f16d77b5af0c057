/*
 * Puts the window's questions to the user with Qt widgets: the file dialog, the message boxes, the
 * hand-over of a document to the desktop and the wait cursor. ChooseFile turns the
 * "description|pattern" filter into Qt name filters through SplitFilter and QtNameFilter, and
 * PatternExtension keeps the extension added to a typed name in step with the chosen type.
 * TFileDialog asks AskReplaceBox while it is still open, so a name reaches the caller after that
 * answer. The boxes block until they are answered, and where there is a choice, Escape gives the
 * answer that does nothing.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace kavrok {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "Sve datoteke (*.*)" with pattern "*.*" -> "Sve datoteke (*)": on this
// desktop a name without a dot is a file as well.
QString QtNameFilter(const std::string& description, const std::string& pattern) {
  // The bracket of the description is cut off and rebuilt from the pattern, because Qt reads the
  // patterns from there, separated by spaces. A pattern "*.doc;*.rtf" ends as "(*.doc *.rtf)".
  QString d = Q(description);
  const qsizetype open = d.lastIndexOf(QLatin1Char('('));
  if (open > 0 && d.endsWith(QLatin1Char(')'))) d = d.left(open).trimmed();
  QString pat = Q(pattern);
  pat.replace(QLatin1Char(';'), QLatin1Char(' '));
  if (pat == QLatin1String("*.*")) pat = QStringLiteral("*");
  return d + QStringLiteral(" (") + pat + QLatin1Char(')');
}

}  // namespace

// Cuts at each "|" and pairs the pieces: "A|*.a|B|*.b" gives (A, *.a) and (B, *.b). A piece left
// without a partner is dropped, so an empty filter gives no pairs.
std::vector<std::pair<std::string, std::string>> SplitFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter.size()) {
    const size_t bar = filter.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

// Looks at the first pattern of a list, so "*.docx;*.doc" gives "docx". A wildcard in the
// extension gives none, since it cannot be added to a name.
std::string PatternExtension(const std::string& pattern) {
  const std::string first = pattern.substr(0, pattern.find(';'));
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return {};
  std::string ext = first.substr(2);
  if (ext.find_first_of("*?") != std::string::npos) return {};
  return ext;
}

namespace {

// A file dialog that asks, in Croatian and with the safe default, before a
// chosen file is replaced; refused, the dialog stays open.
class TFileDialog : public QFileDialog {
 public:
  TFileDialog(QWidget* owner, bool askReplace) : QFileDialog(owner), askReplace_(askReplace) {}

 protected:
  // Returning without the base call keeps the dialog open for another name. isFile is false for a
  // folder, which therefore goes to the base method without a question.
  void accept() override {
    if (askReplace_ && acceptMode() == AcceptSave) {
      const QStringList files = selectedFiles();
      if (!files.isEmpty() && QFileInfo(files.first()).isFile() &&
          !AskReplaceBox(this, files.first().toStdString()))
        return;
    }
    QFileDialog::accept();
  }

 private:
  bool askReplace_;
};

}  // namespace

bool TQtDialogs::ChooseFile(const TFileQuestion& ask, std::string& name) {
  TFileDialog dlg(Owner, ask.Save && ask.AskReplace);
  // Qt's own dialog stays open when TFileDialog::accept returns early; the replace question relies
  // on that.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setWindowTitle(ask.Save ? QStringLiteral("Spremi kao") : QStringLiteral("Otvori"));
  dlg.setAcceptMode(ask.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  // The replace question is asked below, in Croatian, with the safe default.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);

  const auto pairs = SplitFilter(ask.Filter);
  QStringList filters;
  for (const auto& [description, pattern] : pairs) filters << QtNameFilter(description, pattern);
  dlg.setNameFilters(filters);
  dlg.setDefaultSuffix(Q(ask.DefaultExt));
  // A name typed without an extension takes the one of the chosen file type.
  QObject::connect(
      &dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &pairs, &filters, &ask](const QString& f) {
        // filters and pairs have the same order, so the position of the chosen filter finds its
        // pattern. Choosing "*.pdf" makes the suffix "pdf"; "*.*" has no extension and falls back
        // to DefaultExt. The captured locals live until exec has returned.
        const qsizetype i = filters.indexOf(f);
        std::string ext = i >= 0 ? PatternExtension(pairs[static_cast<size_t>(i)].second) : std::string();
        dlg.setDefaultSuffix(Q(ext.empty() ? ask.DefaultExt : ext));
      });

  if (!ask.Folder.empty()) dlg.setDirectory(Q(ask.Folder));
  if (!ask.ProposedName.empty()) {
    const QFileInfo proposed(Q(ask.ProposedName));
    // Comes after Folder, so the directory of an absolute proposed name wins over it.
    if (proposed.isAbsolute()) dlg.setDirectory(proposed.absolutePath());
    dlg.selectFile(proposed.fileName());
  }
  // name is written only after acceptance, so a cancelled dialog leaves the caller's value alone.
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList files = dlg.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return false;
  name = files.first().toStdString();
  return true;
}

TSaveAnswer AskSaveChangesBox(QWidget* owner, const std::string& name) {
  QMessageBox box(owner);
  box.setWindowTitle(QStringLiteral("Kavroceni oslonac"));
  box.setIcon(QMessageBox::Question);
  box.setText(Q("Spremiti promjene u " + name + "?"));
  QPushButton* save = box.addButton(Q("Spremi"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(Q("Odbaci"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(Q("Odustani"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // With buttons of its own the box is judged by the clicked button, as exec returns no standard
  // button code for them. Anything but save or discard counts as Cancel.
  if (box.clickedButton() == save) return TSaveAnswer::Save;
  if (box.clickedButton() == discard) return TSaveAnswer::Discard;
  return TSaveAnswer::Cancel;
}

bool AskReplaceBox(QWidget* owner, const std::string& path) {
  QMessageBox box(owner);
  box.setWindowTitle(QStringLiteral("Kavroceni oslonac"));
  box.setIcon(QMessageBox::Warning);
  box.setText(Q("Datoteka \"" + path + "\" već postoji. Zamijeniti je?"));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(Q("Zamijeni"));
  box.button(QMessageBox::No)->setText(Q("Odustani"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  // These are standard buttons with changed captions, so the result of exec can be compared
  // directly.
  return box.exec() == QMessageBox::Yes;
}

bool ConfirmBox(QWidget* owner, const TQuestion& q) {
  QString text = Q(q.Text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(owner);
  box.setWindowTitle(QStringLiteral("Kavroceni oslonac"));
  box.setIcon(QMessageBox::Question);
  box.setText(text);
  QPushButton* yes = box.addButton(Q(q.Yes), QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(Q(q.No), QMessageBox::RejectRole);
  box.setDefaultButton(q.YesDefault ? yes : no);
  // Escape answers No even when YesDefault puts Enter on Yes.
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void TQtDialogs::ShowMessage(const std::string& text) {
  QString t = Q(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(Owner);
  box.setWindowTitle(QStringLiteral("Kavroceni oslonac"));
  box.setText(t);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

TAfterReport TQtDialogs::ReportWritten(const std::string& text) {
  QMessageBox box(Owner);
  box.setWindowTitle(QStringLiteral("Kavroceni oslonac"));
  box.setIcon(QMessageBox::Information);
  QString t = Q(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box.setText(t);
  QPushButton* open = box.addButton(QStringLiteral("Otvori"), QMessageBox::AcceptRole);
  QPushButton* folder = box.addButton(QStringLiteral("Otvori mapu"), QMessageBox::ActionRole);
  QPushButton* close = box.addButton(QStringLiteral("Zatvori"), QMessageBox::RejectRole);
  box.setDefaultButton(open);
  box.setEscapeButton(close);
  box.exec();
  if (box.clickedButton() == open) return TAfterReport::Open;
  if (box.clickedButton() == folder) return TAfterReport::OpenFolder;
  return TAfterReport::Close;
}

bool TQtDialogs::OpenDocument(const std::string& path) {
  // fromLocalFile makes a file URL of the path, so a character such as "#" stays part of the file
  // name.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void TQtDialogs::SetBusy(bool busy) {
  // Override cursors form a stack in Qt: each SetBusy(true) needs its own SetBusy(false), or the
  // wait cursor stays.
  if (busy)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace kavrok
