// The window as it opens: controls, places, the example designed once.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/widgets.h"
#include "app_fixture.h"
#include "core/numbers.h"

namespace kavrok {
namespace {

using test::ShowForm;

QStringList Items(const QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

// Top-left corner of the label with this caption under `parent`.
std::optional<QPoint> LabelAt(const QWidget* parent, const QString& caption) {
  for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (l->text() == caption) return l->pos();
  return std::nullopt;
}

TEST(Startup, OpensWithTheExampleDesignedByOneRecalculation) {
  auto s = ShowForm(1180, 720);
  TFormMain& f = *s.Form;

  EXPECT_EQ(f.RecalcCount, 1);
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Kavročeni oslonac AB grede - GSN (HRN EN 1992-1-1)"));
  EXPECT_EQ(QCoreApplication::applicationName(), QString::fromUtf8("Kavroceni oslonac"));

  // The example in the controls.
  EXPECT_TRUE(f.TipItems[0]->isChecked());
  EXPECT_FALSE(f.TipItems[1]->isChecked());
  EXPECT_TRUE(f.KosaArmCheck->isChecked());
  EXPECT_FALSE(f.KosaArmCheck->isEnabled()) << "a vertical dap has no inclined stirrups to choose";
  EXPECT_EQ(f.BetonCombo->currentText(), "C30/37");
  EXPECT_EQ(f.CnomEdit->text(), "30");
  EXPECT_EQ(f.CotEdit->text(), "1,25");
  EXPECT_EQ(f.GamaCEdit->text(), "1,50");
  EXPECT_EQ(f.GamaSEdit->text(), "1,15");
  EXPECT_EQ(f.AlfaCCEdit->text(), "1,00");
  for (const QComboBox* c : f.PhiCombos) EXPECT_EQ(c->currentText(), "auto");
  EXPECT_EQ(f.ProjektEdit->text(), "Primjer");
  EXPECT_EQ(f.PozicijaEdit->text(), "POS 1 - kavrok grede");
  EXPECT_EQ(f.ProjektantEdit->text(), "");

  // The design, its summary and status, the three drawings.
  ASSERT_TRUE(f.Result.OK);
  ASSERT_TRUE(AllChecksPass(f.Result));
  EXPECT_EQ(f.StatusColor, QColor(144, 224, 144));
  EXPECT_EQ(f.StatusPanel->text().toStdString(),
            "  Sve provjere su zadovoljene. Armatura ukupno " + FormatNum(1, f.Result.Masa) + " kg.");
  EXPECT_EQ(f.StatusPanel->palette().color(QPalette::Window), QColor(144, 224, 144));
  const QString summary = f.SummaryMemo->toPlainText();
  EXPECT_TRUE(summary.startsWith("Sile: V=")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("\nProvjere:\n[OK] "));
  EXPECT_TRUE(summary.contains(QString::fromStdString("Ukupno armature: " + FormatNum(1, f.Result.Masa) + " kg")));
  for (const auto& d : f.Drawings) EXPECT_GT(d->Elements.size(), 20u);
  EXPECT_FALSE(f.Drawings[0]->Hotspots.empty());
  EXPECT_TRUE(f.Drawings[1]->Hotspots.empty());
  EXPECT_TRUE(f.Drawings[2]->Hotspots.empty());

  EXPECT_EQ(f.PageTabs->currentIndex(), 0);
  EXPECT_GT(f.Views[0].ViewScale, 0) << "the geometry tab is painted when the window shows";
  EXPECT_FALSE(f.DimEditor->isVisible());
  EXPECT_EQ(f.HoverKey, 0);
  EXPECT_EQ(f.EditKey, 0);
  EXPECT_TRUE(f.ProjectFileName.empty());
}

TEST(Startup, DocksButtonBarStatusInputPanelAndTabs) {
  auto s = ShowForm(1180, 720);
  TFormMain& f = *s.Form;
  const int w = f.width(), h = f.height();
  EXPECT_EQ(f.ButtonBar->geometry(), QRect(0, 0, w, 36));
  EXPECT_EQ(f.StatusPanel->geometry(), QRect(0, h - 26, w, 26));
  EXPECT_EQ(f.InputPanel->geometry(), QRect(0, 36, 262, h - 36 - 26));
  EXPECT_EQ(f.PageTabs->geometry(), QRect(262, 36, w - 262, h - 36 - 26));

  struct TButton {
    QPushButton* Button;
    const char* Caption;
    int Left, Width;
  };
  for (const TButton& b : {TButton{f.NewButton, "Novi", 6, 60}, TButton{f.OpenButton, "Otvori...", 68, 60},
                           TButton{f.SaveButton, "Spremi...", 130, 60}, TButton{f.ReportButton, "Ispis u Word", 210, 90},
                           TButton{f.DxfButton, "Izvoz DXF", 302, 80}, TButton{f.IfcButton, "Izvoz IFC", 384, 80}}) {
    EXPECT_EQ(b.Button->text(), QString::fromUtf8(b.Caption));
    EXPECT_EQ(b.Button->geometry(), QRect(b.Left, 5, b.Width, 26)) << b.Caption;
  }

  EXPECT_EQ(f.TipGroup->title(), "Tip kavroka");
  EXPECT_EQ(f.TipGroup->geometry(), QRect(6, 2, 250, 60));
  EXPECT_EQ(f.TipItems[0]->text(), "Vertikalni kavrok");
  EXPECT_EQ(f.TipItems[1]->text(), "Kosi kavrok");
  EXPECT_EQ(f.KosaArmCheck->text(), "Kose vilice paralelne licu kavroka");
  EXPECT_EQ(f.KosaArmCheck->geometry(), QRect(12, 66, 240, 20));

  EXPECT_EQ(f.MaterialGroup->title(), "Materijal i model");
  EXPECT_EQ(f.MaterialGroup->geometry(), QRect(6, 90, 250, 148));
  EXPECT_EQ(Items(f.BetonCombo), QStringList({"C12/15", "C16/20", "C20/25", "C25/30", "C30/37", "C35/45", "C40/50",
                                             "C45/55", "C50/60", "C55/67", "C60/75", "C70/85", "C80/95",
                                             "C90/105"}));
  EXPECT_FALSE(f.BetonCombo->isEditable());
  struct TRow {
    const char* Label;
    QPoint LabelAt;
    QWidget* Control;
    QPoint ControlAt;
    int Width;
  };
  const std::vector<TRow> material = {
      {"Beton", {8, 23}, f.BetonCombo, {70, 20}, 80},     {"c,nom [mm]", {8, 49}, f.CnomEdit, {70, 46}, 50},
      {"cot t", {130, 49}, f.CotEdit, {180, 46}, 50},     {"gama C", {8, 75}, f.GamaCEdit, {70, 72}, 50},
      {"gama S", {130, 75}, f.GamaSEdit, {180, 72}, 50},  {"alfa cc", {8, 101}, f.AlfaCCEdit, {70, 98}, 50},
      {"B500B", {130, 101}, nullptr, {}, 0},
  };
  for (const TRow& r : material) {
    EXPECT_EQ(LabelAt(f.MaterialGroup, QString::fromUtf8(r.Label)), r.LabelAt) << r.Label;
    if (!r.Control) continue;
    EXPECT_EQ(r.Control->parentWidget(), f.MaterialGroup);
    EXPECT_EQ(r.Control->pos(), r.ControlAt) << r.Label;
    EXPECT_EQ(r.Control->width(), r.Width) << r.Label;
  }

  EXPECT_EQ(f.DiameterGroup->title(), "Promjeri armature");
  EXPECT_EQ(f.DiameterGroup->geometry(), QRect(6, 242, 250, 182));
  const std::vector<std::pair<const char*, QStringList>> diameters = {
      {"Zh (U-petlje)", {"auto", "12", "14", "16", "20", "25"}},
      {"Zv (vilice kavroka)", {"auto", "10", "12", "14", "16", "20"}},
      {"Glavna donja", {"auto", "16", "20", "25", "28", "32"}},
      {"Vilice nosa", {"auto", "8", "10", "12", "14"}},
      {"Vilice grede", {"auto", "8", "10", "12"}},
      {"Gornja konstruktivna", {"auto", "12", "14", "16"}},
  };
  for (size_t i = 0; i < diameters.size(); ++i) {
    const int y = 20 + 26 * static_cast<int>(i);
    EXPECT_EQ(LabelAt(f.DiameterGroup, QString::fromUtf8(diameters[i].first)), QPoint(8, y + 3));
    EXPECT_EQ(f.PhiCombos[i]->geometry().topLeft(), QPoint(150, y));
    EXPECT_EQ(f.PhiCombos[i]->width(), 80);
    EXPECT_EQ(Items(f.PhiCombos[i]), diameters[i].second) << diameters[i].first;
    EXPECT_FALSE(f.PhiCombos[i]->isEditable());
  }

  EXPECT_EQ(f.PrintGroup->title(), "Podaci za ispis");
  EXPECT_EQ(f.PrintGroup->geometry(), QRect(6, 428, 250, 104));
  const std::vector<std::pair<const char*, QLineEdit*>> print = {
      {"Projekt", f.ProjektEdit}, {"Pozicija", f.PozicijaEdit}, {"Projektant", f.ProjektantEdit}};
  for (size_t i = 0; i < print.size(); ++i) {
    const int y = 20 + 26 * static_cast<int>(i);
    EXPECT_EQ(LabelAt(f.PrintGroup, print[i].first), QPoint(8, y + 3));
    EXPECT_EQ(print[i].second->geometry().topLeft(), QPoint(70, y));
    EXPECT_EQ(print[i].second->width(), 170);
  }

  ASSERT_EQ(f.PageTabs->count(), 6);
  EXPECT_EQ(f.PageTabs->tabText(0), "Geometrija (klik na kotu)");
  EXPECT_EQ(f.PageTabs->tabText(1), QString::fromUtf8("Štapni model"));
  EXPECT_EQ(f.PageTabs->tabText(2), "Nacrt armature i iskaz");
  EXPECT_EQ(f.PageTabs->tabText(3), QString::fromUtf8("Proračun"));
  EXPECT_EQ(f.PageTabs->tabText(4), "Varijante");
  EXPECT_EQ(f.PageTabs->tabText(5), "Studija");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.PaintBoxes[i]->Index(), i);
    EXPECT_EQ(f.PaintBoxes[i]->size(), f.PageTabs->widget(i)->size()) << "paint box fills its tab";
  }
  EXPECT_EQ(f.PageTabs->widget(3), f.SummaryMemo);
  EXPECT_TRUE(f.SummaryMemo->isReadOnly());
  EXPECT_EQ(f.SummaryMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.SummaryMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(QFontInfo(f.SummaryMemo->font()).fixedPitch());
  EXPECT_EQ(f.DimEditor->parentWidget(), f.PageTabs->widget(0));
  EXPECT_EQ(f.DimEditor->width(), 70);
}

TEST(Startup, PaintBoxFollowsTheWindowSize) {
  auto s = ShowForm(1000, 600);
  TFormMain& f = *s.Form;
  const double small = f.Views[0].ViewScale;
  f.resize(1600, 900);
  test::PaintNow(f);
  EXPECT_GT(f.Views[0].ViewScale, small * 1.3);
  EXPECT_EQ(f.RecalcCount, 1) << "a new size repaints, it does not recalculate";
}

TEST(Startup, FormDestroyFreesTheDrawingsAndPaintingStopsThere) {
  auto s = ShowForm(800, 600);
  TFormMain& f = *s.Form;
  f.FormDestroy();
  for (const auto& d : f.Drawings) EXPECT_EQ(d, nullptr);
  f.PaintBoxes[0]->repaint();  // nothing left to paint, and nothing breaks
  EXPECT_EQ(f.HitTest(0, 100, 100), -1);
}

}  // namespace
}  // namespace kavrok
