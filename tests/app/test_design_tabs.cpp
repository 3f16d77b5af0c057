// The tabs "Varijante" and "Studija" of the window: their content follows
// the design, "Primijeni" makes the design the chosen variant, the study
// exports what it shows. Pictures of both land in <build>/screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "app/study_tab.h"
#include "app/variants_tab.h"
#include "app_fixture.h"
#include "design/design.h"
#include "design/figures.h"
#include "project/project.h"

namespace kavrok {
namespace {

void Shoot(TFormMain& f, int tab, const char* name) {
  f.PageTabs->setCurrentIndex(tab);
  QApplication::processEvents();
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);
  EXPECT_TRUE(f.grab().save(dir + "/" + name));
}

int TabIndex(const TFormMain& f, const char* caption) {
  for (int i = 0; i < f.PageTabs->count(); ++i)
    if (f.PageTabs->tabText(i) == QString::fromUtf8(caption)) return i;
  return -1;
}

// Row of the table that shows variant `index` (search order), -1 when none.
int RowOf(const TVariantsTab& t, int index) {
  for (int r = 0; r < t.Table->rowCount(); ++r)
    if (t.Table->item(r, 0)->data(Qt::UserRole + 1).toInt() == index) return r;
  return -1;
}

TEST(VariantsTab, ListsTheSearchAndAppliesAVariant) {
  test::TShownForm s = test::ShowForm();
  TFormMain& f = *s.Form;
  ASSERT_GE(TabIndex(f, "Varijante"), 0);
  f.PageTabs->setCurrentIndex(TabIndex(f, "Varijante"));
  TVariantsTab& t = *f.VariantsTab;
  // The sixteen and the lighter arrangement of the wider search.
  ASSERT_EQ(t.Table->rowCount(), 17);
  ASSERT_TRUE(t.HasWider);
  EXPECT_FALSE(t.Wider.Odabrana);
  // Variant 4 is the design of the window (bold); 12 is the lightest passing (green).
  EXPECT_TRUE(t.Table->item(RowOf(t, 3), 0)->font().bold());
  EXPECT_FALSE(t.Table->item(RowOf(t, 11), 0)->font().bold());
  EXPECT_EQ(t.Table->item(RowOf(t, 11), 0)->background().color(), QColor(198, 239, 198));
  EXPECT_EQ(t.Table->item(RowOf(t, 3), 4)->text(), QString::fromUtf8("2 Ø20"));
  Shoot(f, TabIndex(f, "Varijante"), "kavrok_variants.png");

  // Sorted by mass, numerically, the rows still name their variants.
  t.Table->sortItems(9);
  auto mass = [&t](int v) { return v == 16 ? t.Wider.Masa : t.Variants[static_cast<size_t>(v)].Masa; };
  for (int r = 0; r < 17; ++r) {
    const int v = t.Table->item(r, 0)->data(Qt::UserRole + 1).toInt();
    EXPECT_EQ(t.Table->item(r, 0)->text(), v == 16 ? QString("-") : QString::number(v + 1));
    if (r > 0) {
      EXPECT_LE(mass(t.Table->item(r - 1, 0)->data(Qt::UserRole + 1).toInt()), mass(v));
    }
  }
  // The lightest is the wider search's, named as such.
  EXPECT_EQ(t.Table->item(0, 0)->data(Qt::UserRole + 1).toInt(), 16);
  EXPECT_TRUE(t.Table->item(0, 10)->text().startsWith(QString::fromUtf8("proširena pretraga: ")));
  EXPECT_TRUE(t.Note->text().contains(QString::fromUtf8("Proširena pretraga nalazi lakši raspored: 56,2 kg")))
      << t.Note->text().toStdString();

  // "Primijeni" on variant 12: the lists hold its diameters, the design is it.
  const int before = f.RecalcCount;
  t.Table->selectRow(RowOf(t, 11));
  ASSERT_TRUE(t.ApplyButton->isEnabled());
  t.ApplyButton->click();
  EXPECT_EQ(f.RecalcCount, before + 1);  // one recalculation for the three lists
  EXPECT_EQ(f.PhiCombos[0]->currentText(), "16");
  EXPECT_EQ(f.PhiCombos[1]->currentText(), "12");
  EXPECT_EQ(f.PhiCombos[2]->currentText(), "16");
  EXPECT_EQ(f.Input.PhiH, 16);
  EXPECT_EQ(f.Result.nH, 3);
  EXPECT_EQ(f.Result.nM, 8);
  EXPECT_TRUE(AllChecksPass(f.Result));
  EXPECT_EQ(t.Note->text(), QString::fromUtf8("Primijenjena je varijanta br. 12."));
  // The table follows the new design.
  TRez fresh;
  Calculate(f.Input, fresh);
  int marked = 0;
  for (const TVariant& v : t.Variants)
    if (v.Odabrana) {
      ++marked;
      EXPECT_EQ(v.Masa, fresh.Masa);
    }
  EXPECT_EQ(marked, 1);
}

// "Primijeni" on the row of the wider search: its diameters and counts in
// one step of undo, the design is that arrangement, marked in the table;
// a variant applied after it leaves the counts automatic again.
TEST(VariantsTab, AppliesTheWiderArrangement) {
  test::TShownForm s = test::ShowForm();
  TFormMain& f = *s.Form;
  f.PageTabs->setCurrentIndex(TabIndex(f, "Varijante"));
  TVariantsTab& t = *f.VariantsTab;
  ASSERT_TRUE(t.HasWider);
  const TVariant wider = t.Wider;
  const TUlaz before = f.Input;
  t.Table->selectRow(RowOf(t, 16));
  ASSERT_TRUE(t.ApplyButton->isEnabled());
  t.ApplyButton->click();
  EXPECT_EQ(f.Input.PhiM, wider.Skupine[2].Phi);
  EXPECT_EQ(f.PhiCombos[2]->currentText(), QString::number(wider.Skupine[2].Phi));
  EXPECT_EQ(f.Input.nH, wider.Skupine[0].Kom);
  EXPECT_EQ(f.Input.nV, wider.Skupine[1].Kom);
  EXPECT_EQ(f.Input.nM, wider.Skupine[2].Kom);
  EXPECT_TRUE(f.Result.ProsirenaPretraga);
  EXPECT_EQ(f.Result.Masa, wider.Masa);
  EXPECT_EQ(t.Note->text(), QString::fromUtf8("Primijenjen je raspored proširene pretrage."));
  // The table follows: the row is the design now, no variant is.
  ASSERT_TRUE(t.HasWider);
  EXPECT_TRUE(t.Wider.Odabrana);
  EXPECT_TRUE(t.Table->item(RowOf(t, 16), 0)->font().bold());
  for (const TVariant& v : t.Variants) EXPECT_FALSE(v.Odabrana);

  f.UndoClick();
  EXPECT_EQ(f.Input, before);

  t.Apply(16);
  ASSERT_EQ(f.Input.nM, wider.Skupine[2].Kom);
  const TVariant variant = t.Variants[11];
  t.Apply(11);
  EXPECT_EQ(f.Input.PhiM, variant.Skupine[2].Phi);
  EXPECT_EQ(f.Input.nH, 0);
  EXPECT_EQ(f.Input.nV, 0);
  EXPECT_EQ(f.Input.nM, 0);
}

TEST(StudyTab, FollowsTheDesignAndExports) {
  test::TShownForm s = test::ShowForm();
  TFormMain& f = *s.Form;
  ASSERT_GE(TabIndex(f, "Studija"), 0);
  TStudyTab& t = *f.StudyTab;
  // A hidden tab waits: it follows the design when it is shown.
  f.CnomEdit->setText("35");
  f.PageTabs->setCurrentIndex(TabIndex(f, "Studija"));
  {
    TUlaz u = f.Input;
    u.F1 = t.Points[25].Vrijednost;
    TRez r;
    Calculate(u, r);
    EXPECT_EQ(u.Cnom, 35);
    EXPECT_EQ(t.Points[25].Masa, r.Masa);
  }
  f.CnomEdit->setText("30");
  // F1 from half to one and a half times its value, 50 steps.
  EXPECT_EQ(t.KeyCombo->currentText(), "F1");
  EXPECT_EQ(t.FromEdit->text(), "175");
  EXPECT_EQ(t.ToEdit->text(), "525");
  ASSERT_EQ(t.Points.size(), 51u);
  EXPECT_FALSE(t.Picture.Elements.empty());
  Shoot(f, TabIndex(f, "Studija"), "kavrok_study.png");

  // Each point is the design of its value.
  for (int i : {0, 25, 50}) {
    TUlaz u = f.Input;
    u.F1 = t.Points[static_cast<size_t>(i)].Vrijednost;
    TRez r;
    Calculate(u, r);
    EXPECT_EQ(t.Points[static_cast<size_t>(i)].Masa, r.OK ? r.Masa : 0.0) << i;
    EXPECT_EQ(t.Points[static_cast<size_t>(i)].Status, DesignStatus(r)) << i;
  }
  EXPECT_TRUE(t.PointText(25).contains(QString::fromUtf8("U-petlje: 2 Ø20")))
      << t.PointText(25).toStdString();

  // A change of the design recalculates the study at once.
  const double massBefore = t.Points[25].Masa;
  f.CnomEdit->setText("45");
  EXPECT_NE(t.Points[25].Masa, massBefore);
  // Another input and range.
  t.KeyCombo->setCurrentIndex(t.KeyCombo->findText("h"));
  t.StepsSpin->setValue(10);
  EXPECT_EQ(t.Points.size(), 11u);
  EXPECT_EQ(t.Points.front().Vrijednost, 400);
  t.ToEdit->setText("x");
  EXPECT_TRUE(t.Points.empty());
  EXPECT_FALSE(t.CsvButton->isEnabled());
  t.ToEdit->setText("1200");

  // Export through the window's file questions.
  const std::string dir = test::ScratchDir("study-export");
  s.Dialogs->Answers.push_back(dir + "/s.csv");
  t.CsvButton->click();
  EXPECT_EQ(test::FileBytes(dir + "/s.csv"), StudyCsv(t.Study, t.Points));
  s.Dialogs->Answers.push_back(dir + "/s.svg");
  t.SvgButton->click();
  const std::string svg = test::FileBytes(dir + "/s.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Masa armature"), std::string::npos);
  ASSERT_EQ(s.Dialogs->Asked.size(), 2u);
  EXPECT_EQ(s.Dialogs->Asked[1].DefaultExt, "svg");
  // Each export says where it went; a failed one why.
  ASSERT_EQ(s.Dialogs->Messages.size(), 2u);
  EXPECT_EQ(s.Dialogs->Messages[1], "Studija je izvezena:\r\n" + dir + "/s.svg");
  s.Dialogs->Answers.push_back(dir + "/no/such/s.csv");
  t.CsvButton->click();
  ASSERT_EQ(s.Dialogs->Messages.size(), 3u);
  EXPECT_NE(s.Dialogs->Messages[2].find("no/such/s.csv"), std::string::npos);
  EXPECT_NE(s.Dialogs->Messages[2].find("ne postoji"), std::string::npos) << s.Dialogs->Messages[2];
}

}  // namespace
}  // namespace kavrok
