// The real file dialogs and message boxes, answered by key presses from a
// timer while they run modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/dialogs.h"
#include "app_fixture.h"
#include "base/fileio.h"

namespace kavrok {
namespace {

// Runs `act` on the modal widget of type T once it is up (polling, so that the
// test does not hang when it never comes).
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  // Both live on the heap because this function returns before any dialog opens: the timeouts
  // arrive later, inside the dialog's own modal loop. The timer has no parent, so the callback has
  // to delete it in either branch.
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
    // The cast gives null both when nothing is modal and when another kind of dialog is on top, so
    // either case just counts as one more try. This lets a watcher for a message box start while
    // the file dialog is still the active one.
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before `act` runs, because `act` may itself enter a nested modal loop; a timer
      // still ticking there could run `act` a second time.
      timer->stop();
      timer->deleteLater();
      act(w);
    } else if (++*tries > 200) {
      timer->stop();
      timer->deleteLater();
      // Closing whatever is modal ends its loop, so the blocked test can go on and report the
      // failure.
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
      ADD_FAILURE() << "no modal dialog of the expected kind";
    }
  });
  // With a tick every 20 ms and failure on try 201, the wait lasts about 4 seconds at least.
  timer->start(20);
}

// Finds the name field by the object name inside Qt's own dialog. A failed assertion leaves only
// this helper, not the caller's lambda. The field is cleared first, so that a proposed name does
// not mix with the typed one.
void TypeName(QFileDialog* d, const QString& name) {
  auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, name);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, which keeps the files of one test apart from
    // those of another.
    dir = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    owner.show();
  }
  std::string dir;
  QWidget owner;
  // Must stay below `owner`: it takes that widget's address, and members are destroyed in reverse
  // order, so the dialogs go before their parent.
  TQtDialogs dialogs{&owner};
};

// A save question shared by several tests. The filter is a row of label and pattern pairs divided
// by "|", here four types, with docx as the default extension.
TFileQuestion ReportQuestion() {
  TFileQuestion s;
  s.Save = true;
  s.Filter = "Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc|RTF (*.rtf)|*.rtf|PDF (*.pdf)|*.pdf";
  s.DefaultExt = "docx";
  s.AskReplace = true;
  return s;
}

TEST_F(DialogTest, SaveDialogShowsTheFiltersAndAddsTheDefaultExtension) {
  QStringList filters;
  QString suffix;
  // Registered before ChooseFile, which does not return until its dialog closes. Capturing locals
  // by reference works because the lambda runs during that call.
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    suffix = d->defaultSuffix();
    d->setDirectory(QString::fromStdString(dir));
    TypeName(d, "izvjestaj");
    QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  std::string name;
  ASSERT_TRUE(dialogs.ChooseFile(ReportQuestion(), name));
  EXPECT_EQ(filters,
            QStringList({"Word dokument (*.docx)", "Word 97-2003 (*.doc)", "RTF (*.rtf)", "PDF (*.pdf)"}));
  EXPECT_EQ(suffix, "docx");
  EXPECT_EQ(name, dir + "/izvjestaj.docx");
}

TEST_F(DialogTest, AChosenFileTypeGivesItsExtensionToATypedName) {
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    d->setDirectory(QString::fromStdString(dir));
    auto* types = d->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setFocus();
    // From the first entry two steps down lead to the third, RTF. The name is typed without an
    // extension, so the result shows that the chosen type wins over the default docx.
    QTest::keyClick(types, Qt::Key_Down);  // Word 97-2003
    QTest::keyClick(types, Qt::Key_Down);  // RTF
    TypeName(d, "izvjestaj");
    QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  std::string name;
  ASSERT_TRUE(dialogs.ChooseFile(ReportQuestion(), name));
  EXPECT_EQ(name, dir + "/izvjestaj.rtf");
}

TEST_F(DialogTest, ReplacingAFileIsAskedAndCanBeRefused) {
  std::string error;
  // The file has to exist beforehand, otherwise there is nothing to replace and no question
  // appears.
  ASSERT_TRUE(WriteFileAtomic(dir + "/postoji.docx", "x", error));
  QString question;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    d->setDirectory(QString::fromStdString(dir));
    // Armed before Return is pressed: that key press does not come back until the message box is
    // answered, so a watcher set up after it would be too late.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      question = box->text();
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "the safe answer is the default";
      EXPECT_EQ(box->button(QMessageBox::No)->text(), "Odustani");
      EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "Zamijeni");
      // The rejection waits 50 ms so that the box can close first. With `d` as context the call is
      // dropped if the dialog is destroyed earlier.
      box->button(QMessageBox::No)->click();
      // Refused: the file dialog stays open; cancel it.
      QTimer::singleShot(50, d, [d] { d->reject(); });
    });
    TypeName(d, "postoji.docx");
    QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  std::string name;
  EXPECT_FALSE(dialogs.ChooseFile(ReportQuestion(), name));
  EXPECT_TRUE(question.contains("postoji.docx")) << question.toStdString();
  EXPECT_TRUE(question.endsWith(QString::fromUtf8("već postoji. Zamijeniti je?"))) << question.toStdString();
}

TEST_F(DialogTest, OpenDialogProposesNothingAndAcceptsAnyName) {
  // Save and DefaultExt keep their defaults, which gives the open mode and the empty suffix
  // checked below.
  TFileQuestion ask;
  ask.Filter = "Kavrok (*.kav)|*.kav|Sve datoteke (*.*)|*.*";
  QStringList filters;
  QString suffix;
  QFileDialog::AcceptMode mode{};
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    suffix = d->defaultSuffix();
    mode = d->acceptMode();
    d->setDirectory(QString::fromStdString(dir));
    TypeName(d, "nema.kav");
    QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  std::string name;
  ASSERT_TRUE(dialogs.ChooseFile(ask, name));
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  // The pattern "*.*" arrives as "*", which also matches names without a dot.
  EXPECT_EQ(filters, QStringList({"Kavrok (*.kav)", "Sve datoteke (*)"}));
  EXPECT_EQ(suffix, "");
  EXPECT_EQ(name, dir + "/nema.kav") << "a name that does not exist is handed on";
}

TEST_F(DialogTest, SaveDialogProposesTheProjectName) {
  TFileQuestion ask;
  ask.Save = true;
  ask.Filter = "Kavrok (*.kav)|*.kav";
  ask.DefaultExt = "kav";
  ask.ProposedName = dir + "/moj.kav";
  QString typed, inDir;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    // The proposed name holds a full path; the dialog splits it into its folder and the bare file
    // name.
    typed = d->findChild<QLineEdit*>("fileNameEdit")->text();
    inDir = d->directory().absolutePath();
    d->reject();
  });
  std::string name;
  EXPECT_FALSE(dialogs.ChooseFile(ask, name));
  EXPECT_EQ(typed, "moj.kav");
  EXPECT_EQ(inDir.toStdString(), std::filesystem::canonical(dir).string());
}

// A remembered folder: the dialog opens there, with a bare proposed name in it.
TEST_F(DialogTest, DialogStartsInTheGivenFolderWithTheProposedName) {
  // Created first, since `canonical` throws for a path that does not exist.
  std::filesystem::create_directories(dir + "/izvozi");
  TFileQuestion ask = ReportQuestion();
  ask.Folder = dir + "/izvozi";
  ask.ProposedName = "POS 1.docx";
  QString typed, inDir;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    typed = d->findChild<QLineEdit*>("fileNameEdit")->text();
    inDir = d->directory().absolutePath();
    // Nothing is typed: Return accepts the proposed name as it stands.
    QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  std::string name;
  ASSERT_TRUE(dialogs.ChooseFile(ask, name));
  EXPECT_EQ(typed, "POS 1.docx");
  EXPECT_EQ(inDir.toStdString(), std::filesystem::canonical(dir + "/izvozi").string());
  EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::canonical(dir + "/izvozi"));
}

TEST_F(DialogTest, MessageBoxShowsTwoLinesUnderTheProgramTitle) {
  QString text, title;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  // The message comes with "\r\n" between its lines, and the box holds a plain "\n".
  dialogs.ShowMessage("Word nije dostupan (x)\r\nIzvještaj je spremljen kao RTF: /a/b.rtf");
  EXPECT_EQ(text, QString::fromUtf8("Word nije dostupan (x)\nIzvještaj je spremljen kao RTF: /a/b.rtf"));
  EXPECT_EQ(title, "Kavroceni oslonac");
}

TEST_F(DialogTest, BusyShowsTheHourglassUntilIdle) {
  // Qt keeps override cursors on a stack, so the null at the end shows that one SetBusy(false)
  // removes all that one SetBusy(true) put there.
  dialogs.SetBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  dialogs.SetBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kavrok
