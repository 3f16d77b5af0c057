// Unsaved work outlives the window's process: the real program, killed while
// it holds unsaved changes, leaves its recovery file, and the next start
// offers it without touching the user's own file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QUndoStack>

#include "app_fixture.h"
#include "base/fileio.h"
#include "project/project.h"

namespace kavrok {
namespace {

// The recovery files (*.kav) of a folder.
QStringList RecoveryFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.kav")}, QDir::Files);
}

// Sets an environment variable for the life of the object.
class TEnvironment {
 public:
  TEnvironment(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~TEnvironment() { qputenv(name_, old_); }

 private:
  const char* name_;
  QByteArray old_;
};

TEST(Recovery, AKilledWindowLeavesItsWorkAndTheNextStartOffersIt) {
  const std::string dir = test::ScratchDir("recovery-killed");
  const QString state = QString::fromStdString(dir + "/state");
  const QString folder = state + QStringLiteral("/kavrok/oporavak");
  // A project whose c,nom the window rounds: opened, the screen differs
  // from the file, which is unsaved work.
  TUlaz u;
  SetDefaultInput(u);
  std::string bytes, error;
  ASSERT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
  const size_t cnom = bytes.find("Cnom=30.0000");
  ASSERT_NE(cnom, std::string::npos);
  bytes.replace(cnom, 12, "Cnom=32.6");
  const std::string project = dir + "/most.kav";
  ASSERT_TRUE(WriteFileAtomic(project, bytes, error)) << error;

  QProcess window;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_STATE_HOME"), state);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir + "/config"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  window.setProcessEnvironment(env);
  window.start(QStringLiteral(KAVROK_BINARY_DIR "/src/app/kavrok"), {QString::fromStdString(project)});
  ASSERT_TRUE(window.waitForStarted(10000));
  // Kept within two seconds of the change (the program's start included).
  EXPECT_TRUE(QTest::qWaitFor([&] { return RecoveryFiles(folder).size() == 1; }, 15000));
  window.kill();  // SIGKILL: no chance to clean up
  ASSERT_TRUE(window.waitForFinished(10000));
  ASSERT_EQ(RecoveryFiles(folder).size(), 1);
  const std::string kept = folder.toStdString() + "/" + RecoveryFiles(folder).front().toStdString();
  TUlaz back;
  std::vector<TLoadWarning> warnings;
  ASSERT_TRUE(LoadProjectFile(kept, back, warnings, error)) << error;
  EXPECT_EQ(back.Cnom, 33);
  EXPECT_TRUE(warnings.empty());

  // The next start offers it, by the project's name; taken, it is the
  // screen, unsaved, and the user's file is as it was.
  TEnvironment stateHome("XDG_STATE_HOME", state.toUtf8());
  auto fake = std::make_unique<test::TFakeDialogs>();
  test::TFakeDialogs* dialogs = fake.get();
  dialogs->ConfirmAnswers = {true};
  TFormMain f(std::move(fake));
  f.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->Questions.empty(); }, 5000));
  const TQuestion& q = dialogs->Questions.front();
  EXPECT_EQ(q.Text.rfind("Program nije bio pravilno zatvoren. Vratiti nespremljeni projekt \"most.kav\"", 0),
            0u)
      << q.Text;
  EXPECT_EQ(q.Yes, "Vrati");
  EXPECT_TRUE(q.YesDefault);
  EXPECT_EQ(f.Input.Cnom, 33);
  EXPECT_EQ(f.ProjectFileName, project);
  EXPECT_TRUE(f.windowTitle().startsWith("*most.kav - ")) << f.windowTitle().toStdString();
  EXPECT_EQ(test::FileBytes(project), bytes);
  // The window now keeps it under its own name; the old file is gone.
  const QStringList now = RecoveryFiles(folder);
  ASSERT_EQ(now.size(), 1);
  EXPECT_NE(folder.toStdString() + "/" + now.front().toStdString(), kept);
  EXPECT_EQ(f.RecoveryFile(), folder.toStdString() + "/" + now.front().toStdString());

  // Saved, nothing is left to recover; a change makes the file again, and a
  // close the user chose removes it.
  dialogs->Answers.push_back(dir + "/most-2.kav");
  f.SaveAsClick();
  EXPECT_TRUE(RecoveryFiles(folder).isEmpty());
  f.CnomEdit->setText(QStringLiteral("40"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return RecoveryFiles(folder).size() == 1; }, 2000));
  EXPECT_EQ(test::FileBytes(dir + "/most-2.kav").find("Cnom=40"), std::string::npos);
  f.close();  // Odbaci
  EXPECT_TRUE(RecoveryFiles(folder).isEmpty());
  EXPECT_EQ(dialogs->Questions.size(), 1u);
}

// A refused offer removes the file, so it is not offered again; a file
// whose window still runs is never offered.
TEST(Recovery, ARefusedOfferIsGoneAndALiveWindowsFileIsNotOffered) {
  const std::string dir = test::ScratchDir("recovery-refused");
  TEnvironment stateHome("XDG_STATE_HOME", QByteArray::fromStdString(dir));
  const QString folder = QString::fromStdString(RecoveryFolder());
  // A live window with unsaved work.
  auto live = test::ShowForm(1180, 720);
  live.Form->CnomEdit->setText(QStringLiteral("41"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RecoveryFiles(folder).size() == 1; }, 2000));
  // One left by a process that ended: a file with no lock.
  std::string bytes, error;
  ASSERT_TRUE(ProjectFileBytes(live.Form->Input, bytes, error));
  ASSERT_TRUE(WriteFileAtomic(folder.toStdString() + "/1-1.kav", bytes, error)) << error;

  auto other = test::ShowForm(1180, 720);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !other.Dialogs->Questions.empty(); }, 2000));
  QApplication::processEvents();
  EXPECT_EQ(other.Dialogs->Questions.size(), 1u) << "only the one whose window ended";
  EXPECT_NE(other.Dialogs->Questions[0].Text.find("\"Bez naziva\""), std::string::npos);
  EXPECT_FALSE(other.Form->Modified()) << "refused: the example stays";
  EXPECT_EQ(RecoveryFiles(folder).size(), 1) << "the live window's own";
  EXPECT_EQ(live.Form->RecoveryFile(),
            folder.toStdString() + "/" + RecoveryFiles(folder).front().toStdString());
}

}  // namespace
}  // namespace kavrok
