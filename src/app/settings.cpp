// What the window remembers between runs (QSettings): the last folder of
// each kind of file dialog, the recent projects, and the window's size,
// position and last tab. File dialogs of the report and the exports propose
// a name from the project's file name or, without one, from "Pozicija".
#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>

#include "app/formmain.h"
#include "runs/batch.h"

namespace kavrok {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* FolderKey(TFolderKind kind) {
  switch (kind) {
    case TFolderKind::Projects:
      return "mape/projekti";
    case TFolderKind::Reports:
      return "mape/izvjestaji";
    case TFolderKind::Exports:
      return "mape/izvozi";
  }
  // Reached only by a value outside the enumeration; it shares the projects folder.
  return "mape/projekti";
}

constexpr const char* kRecentKey = "nedavni/projekti";

}  // namespace

// Only the last extension is dropped: "/tmp/a.b.txt" gives "a.b". Without a project file the name
// comes from SafeFileName, and callers are ready for an empty result.
std::string ProposedFileStem(const std::string& projectFileName, const std::string& pozicija) {
  if (!projectFileName.empty()) return QFileInfo(Q(projectFileName)).completeBaseName().toStdString();
  return SafeFileName(pozicija, "");
}

// The first folder that qualifies wins: the remembered one, the project's own, the documents
// folder, then home. A remembered folder that has since been deleted or is not mounted fails
// isDir() and is passed over, but its setting stays.
std::string TFormMain::StartFolder(TFolderKind kind) const {
  const QString remembered = QSettings().value(QLatin1String(FolderKey(kind))).toString();
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered.toStdString();
  if (!ProjectFileName.empty()) return QFileInfo(Q(ProjectFileName)).absolutePath().toStdString();
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs.toStdString();
  return QDir::homePath().toStdString();
}

void TFormMain::RememberFolder(TFolderKind kind, const std::string& chosenFile) {
  // Stores the folder of the chosen file, not the file. It is made absolute so that it means the
  // same when the program is next started from another directory.
  QSettings().setValue(QLatin1String(FolderKey(kind)), QFileInfo(Q(chosenFile)).absolutePath());
}

// Works on its own copy of the question. Folder is overwritten in every case, while a name the
// caller has already proposed is kept. Project dialogs get no proposed name here.
TFileQuestion TFormMain::WithMemory(TFileQuestion ask, TFolderKind kind) const {
  ask.Folder = StartFolder(kind);
  if (kind != TFolderKind::Projects && ask.ProposedName.empty()) {
    const std::string stem = ProposedFileStem(ProjectFileName, Input.Pozicija);
    // The dot is added only with an extension: stem "a" with "csv" gives "a.csv", and without an
    // extension it stays "a". An empty stem leaves the proposal empty instead of giving ".csv".
    if (!stem.empty()) ask.ProposedName = stem + (ask.DefaultExt.empty() ? "" : "." + ask.DefaultExt);
  }
  return ask;
}

std::vector<std::string> TFormMain::RecentProjects() const {
  std::vector<std::string> out;
  // A missing setting reads as an empty list, so the first run needs no special case.
  for (const QString& s : QSettings().value(QLatin1String(kRecentKey)).toStringList())
    out.push_back(s.toStdString());
  return out;
}

void TFormMain::AddRecentProject(const std::string& fileName) {
  // Entries are compared as text, so the path is made absolute first; otherwise one file reached
  // by two relative paths would be listed twice.
  const QString path = QFileInfo(Q(fileName)).absoluteFilePath();
  QStringList list = QSettings().value(QLatin1String(kRecentKey)).toStringList();
  // Removing before prepending moves a known project to the top: A, B, C with B added becomes B,
  // A, C. The list is cut afterwards, so the oldest entry is the one that falls out.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kRecentCount) list.removeLast();
  QSettings().setValue(QLatin1String(kRecentKey), list);
  FillRecentMenu();
}

void TFormMain::RemoveRecentProject(const std::string& fileName) {
  QStringList list = QSettings().value(QLatin1String(kRecentKey)).toStringList();
  // The name must be spelled as it is stored, since it is not made absolute here. OpenRecent
  // passes the text that came from the stored list.
  list.removeAll(Q(fileName));
  QSettings().setValue(QLatin1String(kRecentKey), list);
  FillRecentMenu();
}

void TFormMain::BuildRecentButton() {
  RecentButton = new QPushButton(QStringLiteral("Nedavni projekti"), ButtonBar);
  RecentButton->resize(118, 26);
  RecentButton->setToolTip(QStringLiteral("Zadnjih osam otvorenih ili spremljenih projekata."));
  // The menu is a child of the button and goes with it. RecentMenu must be set before
  // FillRecentMenu, which returns at once without it.
  RecentMenu = new QMenu(RecentButton);
  RecentButton->setMenu(RecentMenu);
  FillRecentMenu();
}

void TFormMain::FillRecentMenu() {
  // The list can change before the button is built; the settings then hold it until
  // BuildRecentButton fills the menu.
  if (!RecentMenu) return;
  RecentMenu->clear();
  const std::vector<std::string> recent = RecentProjects();
  int n = 0;
  for (const std::string& path : recent) {
    const QFileInfo info(Q(path));
    // The ampersand makes the number the entry's shortcut key while the menu is open: the first
    // project reads "1  name" and opens with 1.
    QAction* a = RecentMenu->addAction(QStringLiteral("&%1  %2").arg(++n).arg(info.fileName()));
    a->setToolTip(info.absoluteFilePath());
    a->setData(info.absoluteFilePath());
    // The path is captured by value, because the local list is gone when the entry is clicked.
    connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
  }
  if (recent.empty()) RecentMenu->addAction(QStringLiteral("(nema)"))->setEnabled(false);
}

// The open edit is finished before MaybeSave asks about the current project, and a refusal there
// leaves everything as it was. Only then is the file looked up.
void TFormMain::OpenRecent(const std::string& fileName) {
  FinishEdit(true);
  if (!MaybeSave()) return;
  // False for a folder too, not just for a missing path. The entry is removed, so it is not
  // offered again.
  if (!QFileInfo(Q(fileName)).isFile()) {
    dialogs_->ShowMessage("Projekt \"" + fileName + "\" više ne postoji; uklonjen je s popisa nedavnih.");
    RemoveRecentProject(fileName);
    return;
  }
  OpenProjectFile(fileName);
}

void TFormMain::SaveWindowState() const {
  QSettings s;
  s.setValue(QStringLiteral("prozor/geometrija"), saveGeometry());
  if (PageTabs) s.setValue(QStringLiteral("prozor/kartica"), PageTabs->currentIndex());
}

// Returns whether the geometry was restored, so the caller can choose a size and position
// otherwise. The tab has no influence on the result.
bool TFormMain::RestoreWindowState() {
  QSettings s;
  if (PageTabs) {
    bool ok = false;
    const int tab = s.value(QStringLiteral("prozor/kartica")).toInt(&ok);
    // A missing or unreadable number leaves ok false. The range check covers a saved tab that no
    // longer exists: 5 is ignored when there are four tabs.
    if (ok && tab >= 0 && tab < PageTabs->count()) PageTabs->setCurrentIndex(tab);
  }
  const QByteArray geometry = s.value(QStringLiteral("prozor/geometrija")).toByteArray();
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

}  // namespace kavrok
