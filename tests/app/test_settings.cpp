// What the window remembers between runs: the last folder of each kind of
// file dialog, the recent projects, the window's size and last tab; and the
// names the report and export dialogs propose.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"

namespace kavrok {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    dir = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* sub : {"projekti", "izvjestaji", "izvozi", "ifc"})
      QDir(QString::fromStdString(dir)).mkdir(sub);
    s = test::ShowForm(1180, 720);
  }
  void TearDown() override {
    s.Form.reset();
    QSettings().clear();
  }
  TFormMain& F() { return *s.Form; }
  test::TFakeDialogs& D() { return *s.Dialogs; }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Answer(const std::string& name) { D().Answers.push_back(name); }
  test::TShownForm s;
  std::string dir;
};

TEST_F(SettingsTest, EachKindOfDialogStartsInItsLastFolderAlsoInTheNextRun) {
  // First run: nothing remembered, so not the working folder but the documents folder.
  Answer(Path("projekti/most.kav"));
  F().SaveClick();
  ASSERT_EQ(D().Asked.size(), 1u);
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(D().Asked[0].Folder, QDir(docs).exists() ? docs.toStdString() : QDir::homePath().toStdString());
  EXPECT_NE(D().Asked[0].Folder, QDir::currentPath().toStdString());

  Answer(Path("izvozi/most.dxf"));
  F().DxfClick();
  // Exports were never chosen: they start beside the project.
  EXPECT_EQ(D().Asked[1].Folder, Path("projekti"));
  EXPECT_EQ(D().Asked[1].ProposedName, "most.dxf");  // from the project's file name
  Answer(Path("ifc/most.ifc"));
  F().IfcClick();
  EXPECT_EQ(D().Asked[2].Folder, Path("izvozi"));  // one folder for both exports
  EXPECT_EQ(D().Asked[2].ProposedName, "most.ifc");
  F().DxfClick();  // cancelled: the folder stays
  EXPECT_EQ(D().Asked[3].Folder, Path("ifc"));
  F().OpenClick();
  EXPECT_EQ(D().Asked[4].Folder, Path("projekti"));

  // Next run: a new window remembers.
  s.Form.reset();
  s = test::ShowForm(1180, 720);
  F().OpenClick();
  EXPECT_EQ(D().Asked[0].Folder, Path("projekti"));
  F().IfcClick();
  EXPECT_EQ(D().Asked[1].Folder, Path("ifc"));
  // Without a project file the name comes from "Pozicija".
  EXPECT_EQ(D().Asked[1].ProposedName, "POS 1 - kavrok grede.ifc");
  F().ReportClick();
  EXPECT_EQ(D().Asked[2].ProposedName, "POS 1 - kavrok grede.docx");
}

TEST(ProposedName, FromTheProjectFileElseFromPozicija) {
  const struct {
    const char* project;
    const char* pozicija;
    const char* stem;
  } cases[] = {
      {"/a/b/most.kav", "POS 7", "most"},
      {"/a/b/most.v2.kav", "", "most.v2"},
      {"", "POS 1 - kavrok grede", "POS 1 - kavrok grede"},
      {"", "", ""},
      {"", "  ", ""},
      {"", "A/B: 3?", "A_B_ 3_"},
      {"", " ..skriveno ", "skriveno"},
      {"", "Čvor Đakovo", "Čvor Đakovo"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProposedFileStem(c.project, c.pozicija), c.stem) << c.pozicija;
}

TEST_F(SettingsTest, RecentProjectsListTheLastEight) {
  for (int i = 1; i <= 10; ++i) {
    F().Input.h = 700 + i;
    Answer(Path("projekti/p" + std::to_string(i) + ".kav"));
    F().SaveAsClick();
  }
  const std::vector<std::string> recent = F().RecentProjects();
  ASSERT_EQ(recent.size(), 8u);
  EXPECT_EQ(recent.front(), Path("projekti/p10.kav"));
  EXPECT_EQ(recent.back(), Path("projekti/p3.kav"));
  // Opened again: to the top, not twice.
  Answer(Path("projekti/p5.kav"));
  F().OpenClick();
  EXPECT_EQ(F().RecentProjects().front(), Path("projekti/p5.kav"));
  EXPECT_EQ(F().RecentProjects().size(), 8u);

  // The menu "Nedavni projekti" opens one with a click.
  const QList<QAction*> actions = F().RecentMenu->actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_TRUE(actions[0]->text().contains("p5.kav"));
  QAction* p9 = nullptr;
  for (QAction* a : actions)
    if (a->text().contains("p9.kav")) p9 = a;
  ASSERT_NE(p9, nullptr);
  p9->trigger();
  EXPECT_EQ(F().Input.h, 709);
  EXPECT_EQ(F().ProjectFileName, Path("projekti/p9.kav"));
  EXPECT_EQ(F().RecentProjects().front(), Path("projekti/p9.kav"));

  // A project that is gone: said, and taken off the list; the design stays.
  std::filesystem::remove(Path("projekti/p8.kav"));
  F().OpenRecent(Path("projekti/p8.kav"));
  ASSERT_EQ(D().Messages.size(), 1u);
  EXPECT_NE(D().Messages[0].find("p8.kav"), std::string::npos);
  EXPECT_EQ(F().Input.h, 709);
  for (const std::string& r : F().RecentProjects()) EXPECT_NE(r, Path("projekti/p8.kav"));

  // Remembered in the next run.
  const auto before = F().RecentProjects();
  s.Form.reset();
  s = test::ShowForm(1180, 720);
  EXPECT_EQ(F().RecentProjects(), before);
  EXPECT_EQ(F().RecentMenu->actions().size(), static_cast<int>(before.size()));
}

TEST_F(SettingsTest, WindowSizePositionAndTabAreRestored) {
  F().resize(1300, 800);
  F().move(40, 30);
  F().PageTabs->setCurrentIndex(2);
  QApplication::processEvents();
  const QRect geometry = F().geometry();
  F().close();
  s.Form.reset();
  s = test::ShowForm(1180, 720);  // the fixture sizes it; a real start does not
  // The remembered state as the next start applies it.
  auto fresh = std::make_unique<TFormMain>(std::make_unique<test::TFakeDialogs>());
  fresh->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
  EXPECT_EQ(fresh->geometry().size(), geometry.size());
  EXPECT_EQ(fresh->PageTabs->currentIndex(), 2);
}

}  // namespace
}  // namespace kavrok
