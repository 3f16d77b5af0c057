/*
 * Answers the program's dialogs from queues filled by a test, and shows the real main window for
 * the test to drive. Each dialog call is entered in Events before its answer is chosen, so the
 * order of different dialogs can be checked. An answer leaves the front of its queue once used,
 * and an empty queue gives a fixed default instead of blocking. The remaining functions turn a
 * drawing hotspot into a click position and manage the files a test writes.
 */
#include "app_fixture.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/widgets.h"

namespace kavrok::test {

void TFakeDialogs::ShowMessage(const std::string& text) {
  Events.push_back("message");
  Messages.push_back(text);
}

bool TFakeDialogs::OpenDocument(const std::string& path) {
  Events.push_back("open");
  Opened.push_back(path);
  return !OpenFails;
}

bool TFakeDialogs::Confirm(const TQuestion& q) {
  Events.push_back("confirm");
  Questions.push_back(q);
  if (ConfirmAnswers.empty()) return false;
  const bool a = ConfirmAnswers.front();
  ConfirmAnswers.pop_front();
  return a;
}

void TFakeDialogs::SetBusy(bool busy) {
  Events.push_back(busy ? "busy" : "idle");
  Busy = busy;
}

TAfterReport TFakeDialogs::ReportWritten(const std::string& text) {
  Events.push_back("written");
  Messages.push_back(text);
  if (AfterReport.empty()) return TAfterReport::Close;
  const TAfterReport a = AfterReport.front();
  AfterReport.pop_front();
  return a;
}

bool TFakeDialogs::ChooseFile(const TFileQuestion& ask, std::string& name) {
  Events.push_back("dialog");
  Asked.push_back(ask);
  if (Answers.empty()) return false;
  const std::optional<std::string> a = Answers.front();
  Answers.pop_front();
  // A queued nullopt is used up as one cancel; name stays untouched, as with an empty queue.
  if (!a) return false;
  name = *a;
  return true;
}

TSaveAnswer TFakeDialogs::AskSaveChanges(const std::string& name) {
  Events.push_back("ask");
  SaveQuestions.push_back(name);
  // The real box leaves SaveAnswers alone, but the question is already recorded.
  if (RealSaveBox) return AskSaveChangesBox(Owner, name);
  if (SaveAnswers.empty()) return TSaveAnswer::Discard;
  const TSaveAnswer a = SaveAnswers.front();
  SaveAnswers.pop_front();
  return a;
}

TShownForm ShowForm(int width, int height) {
  auto fake = std::make_unique<TFakeDialogs>();
  TShownForm s;
  // The raw pointer is taken before the move, which leaves the object at the same address.
  s.Dialogs = fake.get();
  s.Form = std::make_unique<TFormMain>(std::move(fake));
  s.Dialogs->Owner = s.Form.get();
  s.Form->show();
  s.Form->resize(width, height);
  s.Form->activateWindow();
  (void)QTest::qWaitForWindowExposed(s.Form.get());
  PaintNow(*s.Form);
  return s;
}

void PaintNow(TFormMain& form) {
  QApplication::processEvents();
  for (TPaintBox* box : form.PaintBoxes)
    if (box->isVisible()) box->repaint();
}

std::optional<QPoint> HotspotCentre(const TFormMain& form, int32_t key) {
  const TViewTransform& t = form.Views[0];
  for (const THotspot& h : form.Drawings[0]->Hotspots)
    if (h.Key == key)
      return QPoint((PixelX(t, h.MinX) + PixelX(t, h.MaxX)) / 2, (PixelY(t, h.MinY) + PixelY(t, h.MaxY)) / 2);
  return std::nullopt;
}

std::string ScratchDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(KAVROK_BINARY_DIR) / "test_app_files" / name;
  // Leftovers of an earlier run would otherwise show up in FilesIn.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory iteration has no specified order, so sorting makes whole-list comparisons
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kavrok::test
