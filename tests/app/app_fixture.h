// Shared pieces of the program's tests: dialogs answered by the test, a
// shown window of a given size, and the pixels of the dimensions on it.
#pragma once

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

  bool ChooseFile(const TFileQuestion& ask, std::string& name) override;
  void ShowMessage(const std::string& text) override;
  void OpenDocument(const std::string& path) override;
  void SetBusy(bool busy) override;
  TAfterReport ReportWritten(const std::string& text) override;
  TSaveAnswer AskSaveChanges(const std::string& name) override;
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

}  // namespace kavrok::test
