// Shared pieces of the program's tests: dialogs answered by the test, a
// shown window of a given size, and the pixels of the dimensions on it.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/formmain.h"

namespace kavrok::test {

// Answers file dialogs from a queue (nullopt cancels) and records everything asked.
class TFakeDialogs : public TDialogs {
 public:
  std::deque<std::optional<std::string>> Answers;
  std::vector<TFileQuestion> Asked;
  std::vector<std::string> Messages;
  std::vector<std::string> Opened;
  std::vector<std::string> Events;  // "dialog", "busy", "idle", "message", "written", "open" in order
  bool Busy = false;
  std::deque<TAfterReport> AfterReport;  // answers to "report written"; Close when empty
  // The unsaved-changes question: answers from the queue (Odbaci when it is
  // empty); with RealSaveBox the real message box asks, for key presses.
  std::deque<TSaveAnswer> SaveAnswers;
  std::vector<std::string> SaveQuestions;
  bool RealSaveBox = false;
  QWidget* Owner = nullptr;
  // Yes/no questions: answers from the queue (No when it is empty).
  std::deque<bool> ConfirmAnswers;
  std::vector<TQuestion> Questions;
  bool OpenFails = false;  // OpenDocument finds no program

  bool ChooseFile(const TFileQuestion& ask, std::string& name) override;
  void ShowMessage(const std::string& text) override;
  bool OpenDocument(const std::string& path) override;
  void SetBusy(bool busy) override;
  TAfterReport ReportWritten(const std::string& text) override;
  TSaveAnswer AskSaveChanges(const std::string& name) override;
  bool Confirm(const TQuestion& q) override;
};

struct TShownForm {
  std::unique_ptr<TFormMain> Form;
  TFakeDialogs* Dialogs = nullptr;  // owned by Form
};

// A window with test dialogs, shown at width x height and painted once.
TShownForm ShowForm(int width = 1600, int height = 900);
// Paints the paint boxes now, as the toolkit would at its next chance.
void PaintNow(TFormMain& form);
// Pixel centre of the hotspot of `key` on the geometry drawing (after painting).
std::optional<QPoint> HotspotCentre(const TFormMain& form, int32_t key);
// A fresh empty directory under the build tree for a test's files.
std::string ScratchDir(const std::string& name);
// Whole content of a file, empty when it cannot be read.
std::string FileBytes(const std::string& path);
// The names of the files in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& dir);

// A test of the window shown at a given size, with test dialogs and a
// scratch directory named after the test.
class TFormTest : public ::testing::Test {
 protected:
  explicit TFormTest(int width = 1180, int height = 720) : width_(width), height_(height) {}
  void SetUp() override {
    s = ShowForm(width_, height_);
    dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  TFormMain& F() { return *s.Form; }
  TFakeDialogs& D() { return *s.Dialogs; }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  // The next file dialog answers `name` (nullopt cancels).
  void Answer(std::optional<std::string> name) { D().Answers.push_back(std::move(name)); }
  TShownForm s;
  std::string dir;

 private:
  int width_, height_;
};

}  // namespace kavrok::test
