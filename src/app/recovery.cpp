// Recovery of unsaved work. A window with unsaved changes keeps its input in
// a project file of its own under the user's state folder, beside a lock
// file that holds its process id. When the process ends without closing the
// window (a crash, a kill, a logout), the files stay and their lock is
// stale; the next start offers them. The user's own project file is never
// written here.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <atomic>

#include "app/formmain.h"
#include "base/fileio.h"
#include "project/project.h"

namespace kavrok {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each window of the process has its own files: <pid>-<n>.kav, .ime (the
// name of the project file it belongs to) and .lock.
std::string NewRecoveryBase() {
  static std::atomic<int> windows{0};
  return RecoveryFolder() + "/" + std::to_string(QCoreApplication::applicationPid()) + "-" +
         std::to_string(++windows);
}

void RemoveRecoveryFiles(const std::string& base) {
  QFile::remove(Q(base + ".kav"));
  QFile::remove(Q(base + ".ime"));
}

}  // namespace

std::string RecoveryFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || !QDir::isAbsolutePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return (state + QStringLiteral("/kavrok/oporavak")).toStdString();
}

std::string TFormMain::RecoveryFile() const { return recoveryLock_ ? recoveryBase_ + ".kav" : std::string(); }

void TFormMain::WriteRecovery() {
  if (!Modified()) {
    DropRecovery();
    return;
  }
  if (!recoveryLock_) {
    if (!QDir().mkpath(Q(RecoveryFolder()))) return;
    const std::string base = NewRecoveryBase();
    auto lock = std::make_unique<QLockFile>(Q(base + ".lock"));
    if (!lock->tryLock(0)) return;
    recoveryLock_ = std::move(lock);
    recoveryBase_ = base;
  }
  // Each file whole or not at all, the name first so that a project kept is
  // never without it; a text the project file cannot hold keeps the last
  // one written.
  std::string error;
  if (WriteFileAtomic(recoveryBase_ + ".ime", ProjectFileName, error))
    (void)WriteProject(recoveryBase_ + ".kav", Input, error);
}

void TFormMain::DropRecovery() {
  if (RecoveryTimer) RecoveryTimer->stop();
  if (!recoveryLock_) return;
  RemoveRecoveryFiles(recoveryBase_);
  recoveryLock_->unlock();
  recoveryLock_.reset();
  recoveryBase_.clear();
}

bool TFormMain::OfferRecovery() {
  if (Modified()) return false;  // work of this window comes first; the files wait
  const QDir folder(Q(RecoveryFolder()));
  QFileInfoList files = folder.entryInfoList({QStringLiteral("*.kav")}, QDir::Files, QDir::Time);
  for (const QFileInfo& file : files) {
    const std::string base = (file.absolutePath() + "/" + file.completeBaseName()).toStdString();
    if (base == recoveryBase_) continue;
    // A lock that can be taken belongs to no running window.
    QLockFile lock(Q(base + ".lock"));
    lock.setStaleLockTime(0);  // stale only when its process has ended
    if (!lock.tryLock(0)) continue;
    std::string origin, error;
    (void)ReadFileWhole(base + ".ime", origin, error);
    const std::string name = origin.empty() ? "Bez naziva" : QFileInfo(Q(origin)).fileName().toStdString();
    TQuestion q;
    q.Text = "Program nije bio pravilno zatvoren. Vratiti nespremljeni projekt \"" + name +
             "\" (promijenjen " +
             file.lastModified().toString(QStringLiteral("dd.MM.yyyy. HH:mm")).toStdString() + ")?" +
             (origin.empty() ? std::string() : "\r\nDatoteka projekta: " + origin) +
             "\r\n\r\nVraćeni projekt ostaje nespremljen dok ga ne spremite.";
    q.Yes = "Vrati";
    q.No = "Odbaci";
    q.YesDefault = true;
    if (!dialogs_->Confirm(q)) {
      RemoveRecoveryFiles(base);
      continue;
    }
    TUlaz u;
    std::vector<TLoadWarning> warnings;
    if (!LoadProjectFile(base + ".kav", u, warnings, error)) {
      dialogs_->ShowMessage(error);
      continue;  // left as it is
    }
    Input = u;
    ShowInput();
    Recalculate();
    ResetUndo();
    ProjectFileName = origin;
    LoadWarnings = std::move(warnings);
    // The screen is not what any file holds: unsaved until saved.
    if (Undo) Undo->resetClean();
    RemoveRecoveryFiles(base);
    UpdateCaption();
    WriteRecovery();  // at once under this window's own name
    return true;
  }
  return false;
}

}  // namespace kavrok
