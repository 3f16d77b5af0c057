// The window as it opens: controls, their captions and order, the example
// designed once.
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
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>

#include "app/widgets.h"
#include "app_fixture.h"
#include "base/numbers.h"

namespace kavrok {
namespace {

using test::ShowForm;

// Opens the window and compares what it shows with the expected example: the texts in the
// controls, the design and its drawings, and the place of bars, groups, buttons and tabs. Each
// test opens its own window with ShowForm and works on that one. ExpectLabelledRows finds labels
// through LabelNamed and compares rectangles in their group's coordinates, while the docking
// checks use InWindow to bring widgets with different parents into the window's. The last two
// tests resize the window or free its drawings and look at the effect on painting.
QStringList Items(const QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

// The label with this caption under `parent`, or nullptr.
const QLabel* LabelNamed(const QWidget* parent, const QString& caption) {
  // Looks at direct children only, so a label with the same caption deeper inside another widget
  // is not taken for this one. The first match wins.
  for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (l->text() == caption) return l;
  return nullptr;
}

// A widget's rectangle in the coordinates of the window.
QRect InWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The text is shown whole: the widget is wide enough for it in its own font.
bool ShowsWhole(const QWidget* w, const QString& text) {
  // The width is measured in the widget's own font, and a text exactly as wide as the widget still
  // counts as whole.
  return w->fontMetrics().horizontalAdvance(text) <= w->width();
}

// A control and the label that names it in its group: the label is shown
// whole, stands left of the control on the same row, and both lie inside
// the group; no two controls of a group overlap.
void ExpectLabelledRows(const QGroupBox* group, const std::vector<std::pair<QString, QWidget*>>& rows) {
  SCOPED_TRACE(group->title().toStdString());
  // In the group's own coordinates, the same ones its direct children's geometry() uses, so the
  // rectangles below can be compared without conversion.
  const QRect inside = group->contentsRect();
  for (const auto& [caption, control] : rows) {
    SCOPED_TRACE(caption.toStdString());
    const QLabel* label = LabelNamed(group, caption);
    // ASSERT leaves this helper only, not the test that called it: the group's remaining rows go
    // unchecked and the caller continues.
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(ShowsWhole(label, caption));
    EXPECT_TRUE(inside.contains(label->geometry()));
    // A row with nullptr is a caption alone, such as "B500B"; there is no control to place beside
    // it.
    if (!control) continue;
    // The position checks below rest on this: with another parent the control's geometry would be
    // in other coordinates than the label's.
    EXPECT_EQ(control->parentWidget(), group);
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(inside.contains(control->geometry()));
    EXPECT_LT(label->geometry().right(), control->geometry().left());
    const int middle = label->geometry().center().y();
    EXPECT_TRUE(control->geometry().top() <= middle && middle <= control->geometry().bottom());
  }
  // Each pair is compared once, as k starts after i, and rows without a control are left out. The
  // material group has seven rows, six with controls, which gives 15 comparisons. Controls that
  // touch without sharing a pixel pass.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t k = i + 1; k < rows.size(); ++k)
      if (rows[i].second && rows[k].second) {
        EXPECT_FALSE(rows[i].second->geometry().intersects(rows[k].second->geometry()))
            << rows[i].first.toStdString() << " / " << rows[k].first.toStdString();
      }
}

TEST(Startup, OpensWithTheExampleDesignedByOneRecalculation) {
  auto s = ShowForm(1180, 720);
  TFormMain& f = *s.Form;

  // Filling in the example sets many controls; had their change signals each started a
  // recalculation, the count would be above 1.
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
  // The numbers are shown with a decimal comma, so the expected texts have one too.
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
  // Asserted, because the green status, the success text and the total below hold only for a
  // design that passes its checks.
  ASSERT_TRUE(AllChecksPass(f.Result));
  EXPECT_EQ(f.StatusColor, QColor(144, 224, 144));
  EXPECT_EQ(f.StatusPanel->text().toStdString(),
            "  Sve provjere su zadovoljene. Armatura ukupno " + FormatNum(1, f.Result.Masa) + " kg.");
  EXPECT_EQ(f.StatusPanel->palette().color(QPalette::Window), QColor(144, 224, 144));
  const QString summary = f.SummaryMemo->toPlainText();
  EXPECT_TRUE(summary.startsWith("Sile: V=")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("\nProvjere:\n[OK] "));
  EXPECT_TRUE(
      summary.contains(QString::fromStdString("Ukupno armature: " + FormatNum(1, f.Result.Masa) + " kg")));
  for (const auto& d : f.Drawings) EXPECT_GT(d->Elements.size(), 20u);
  // Hotspots are what a click on a dimension finds, so dimensions can be edited on the geometry
  // drawing and not on the other two.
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

// What the user sees of the layout: the bars docked at the edges, every
// caption shown whole, each control beside its label, nothing overlapping.
TEST(Startup, DocksButtonBarStatusInputPanelAndTabs) {
  auto s = ShowForm(1180, 720);
  TFormMain& f = *s.Form;
  const int w = f.width(), h = f.height();
  // Button bar across the top, status line across the bottom, the input
  // panel on the left between them, the tabs filling the rest.
  const QRect bar = InWindow(f.ButtonBar), status = InWindow(f.StatusPanel);
  // The input panel scrolls inside an area of its width on a small window.
  EXPECT_EQ(f.InputScroll->widget(), f.InputPanel);
  EXPECT_EQ(f.InputPanel->width(), f.InputScroll->width());
  const QRect panel = InWindow(f.InputScroll), tabs = InWindow(f.PageTabs);
  EXPECT_EQ(bar.topLeft(), QPoint(0, 0));
  EXPECT_EQ(bar.width(), w);
  // QRect's bottom and right are the last pixel inside, not the one after it: with h = 720 the
  // last row is 719. For the same reason neighbours that touch differ by one below, as in
  // bar.bottom() + 1 for the panel's top.
  EXPECT_EQ(status.bottom(), h - 1);
  EXPECT_EQ(status.left(), 0);
  EXPECT_EQ(status.width(), w);
  EXPECT_EQ(panel.left(), 0);
  EXPECT_EQ(panel.top(), bar.bottom() + 1);
  EXPECT_EQ(panel.bottom(), status.top() - 1);
  EXPECT_EQ(tabs.left(), panel.right() + 1);
  EXPECT_EQ(tabs.right(), w - 1);
  EXPECT_EQ(tabs.top(), panel.top());
  EXPECT_EQ(tabs.bottom(), panel.bottom());
  EXPECT_GT(tabs.width(), panel.width()) << "the drawings get the larger part";

  // The buttons in this order from the left, inside the bar, captions whole.
  const std::vector<std::pair<QPushButton*, const char*>> buttons = {
      {f.NewButton, "Novi"},       {f.OpenButton, "Otvori..."},
      {f.SaveButton, "Spremi..."}, {f.ReportButton, "Ispis u Word"},
      {f.DxfButton, "Izvoz DXF"},  {f.IfcButton, "Izvoz IFC"}};
  // Starts at -1 so that a first button at pixel 0 still passes the strict comparison; each later
  // one must begin beyond the right edge before it.
  int right = -1;
  for (const auto& [button, caption] : buttons) {
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_TRUE(button->isVisible()) << caption;
    EXPECT_TRUE(ShowsWhole(button, button->text())) << caption;
    EXPECT_TRUE(f.ButtonBar->rect().contains(button->geometry())) << caption;
    EXPECT_GT(button->geometry().left(), right) << caption << " right of the one before";
    right = button->geometry().right();
  }

  // The groups of the input panel, top to bottom, none overlapping.
  const std::vector<std::pair<QGroupBox*, const char*>> groups = {{f.TipGroup, "Tip kavroka"},
                                                                  {f.MaterialGroup, "Materijal i model"},
                                                                  {f.DiameterGroup, "Promjeri armature"},
                                                                  {f.PrintGroup, "Podaci za ispis"}};
  int bottom = -1;
  for (const auto& [group, title] : groups) {
    EXPECT_EQ(group->title(), QString::fromUtf8(title));
    EXPECT_TRUE(f.InputPanel->rect().contains(group->geometry())) << title;
    EXPECT_GT(group->geometry().top(), bottom) << title << " below the one before";
    bottom = group->geometry().bottom();
  }
  EXPECT_EQ(f.TipItems[0]->text(), "Vertikalni kavrok");
  EXPECT_EQ(f.TipItems[1]->text(), "Kosi kavrok");
  for (QRadioButton* item : f.TipItems) EXPECT_TRUE(ShowsWhole(item, item->text()));
  EXPECT_EQ(f.KosaArmCheck->text(), "Kose vilice paralelne licu kavroka");
  EXPECT_TRUE(f.InputPanel->rect().contains(f.KosaArmCheck->geometry()));
  // The check box stands between the type and material groups, so its top is compared with the one
  // and its bottom with the other.
  EXPECT_GT(f.KosaArmCheck->geometry().top(), f.TipGroup->geometry().bottom());
  EXPECT_LT(f.KosaArmCheck->geometry().bottom(), f.MaterialGroup->geometry().top());

  // The lists are compared whole, so the order and number of entries count too; a class added to
  // the combo has to be added here.
  EXPECT_EQ(Items(f.BetonCombo),
            QStringList({"C12/15", "C16/20", "C20/25", "C25/30", "C30/37", "C35/45", "C40/50", "C45/55",
                         "C50/60", "C55/67", "C60/75", "C70/85", "C80/95", "C90/105"}));
  EXPECT_FALSE(f.BetonCombo->isEditable());
  ExpectLabelledRows(f.MaterialGroup, {{"Beton", f.BetonCombo},
                                       {"c,nom [mm]", f.CnomEdit},
                                       {"cot t", f.CotEdit},
                                       {"gama C", f.GamaCEdit},
                                       {"gama S", f.GamaSEdit},
                                       {"alfa cc", f.AlfaCCEdit},
                                       {"B500B", nullptr}});

  const std::vector<std::pair<const char*, QStringList>> diameters = {
      // The three groups also offer what the wider search chooses.
      {"Zh (U-petlje)", {"auto", "10", "12", "14", "16", "20", "25", "28", "32"}},
      {"Zv (vilice kavroka)", {"auto", "10", "12", "14", "16", "20", "25"}},
      {"Glavna donja", {"auto", "12", "14", "16", "20", "25", "28", "32"}},
      {"Vilice nosa", {"auto", "8", "10", "12", "14"}},
      {"Vilice grede", {"auto", "8", "10", "12"}},
      {"Gornja konstruktivna", {"auto", "12", "14", "16"}},
  };
  std::vector<std::pair<QString, QWidget*>> diameterRows;
  // Entry i describes combo i, so a change in the order of PhiCombos needs the same change in the
  // table above. The first combo has none above it, which is why the overlap check starts at i =
  // 1.
  for (size_t i = 0; i < diameters.size(); ++i) {
    diameterRows.push_back({QString::fromUtf8(diameters[i].first), f.PhiCombos[i]});
    EXPECT_EQ(Items(f.PhiCombos[i]), diameters[i].second) << diameters[i].first;
    EXPECT_FALSE(f.PhiCombos[i]->isEditable());
    if (i > 0) {
      EXPECT_GT(f.PhiCombos[i]->geometry().top(), f.PhiCombos[i - 1]->geometry().bottom());
    }
  }
  ExpectLabelledRows(f.DiameterGroup, diameterRows);

  ExpectLabelledRows(
      f.PrintGroup,
      {{"Projekt", f.ProjektEdit}, {"Pozicija", f.PozicijaEdit}, {"Projektant", f.ProjektantEdit}});
  EXPECT_GE(f.ProjektEdit->width(), 150) << "room for a project's name";

  ASSERT_EQ(f.PageTabs->count(), 6);
  EXPECT_EQ(f.PageTabs->tabText(0), "Geometrija (klik na kotu)");
  EXPECT_EQ(f.PageTabs->tabText(1), QString::fromUtf8("Štapni model"));
  EXPECT_EQ(f.PageTabs->tabText(2), "Nacrt armature i iskaz");
  EXPECT_EQ(f.PageTabs->tabText(3), QString::fromUtf8("Proračun"));
  EXPECT_EQ(f.PageTabs->tabText(4), "Varijante");
  EXPECT_EQ(f.PageTabs->tabText(5), "Studija");
  for (int i = 0; i < 3; ++i) {
    const TPaintBox* box = f.PaintBoxes[static_cast<size_t>(i)];
    EXPECT_EQ(box->Index(), i);
    if (i == 0) {
      // The geometry drawing shares its tab with the table of geometry and loads on its right.
      const QWidget* table = f.KeyEdits.front()->parentWidget();
      // The box reaches exactly to the table's left edge, so the two touch without overlapping;
      // the other two drawings have their tabs to themselves.
      EXPECT_EQ(f.PaintBoxes[0]->geometry(), QRect(0, 0, table->x(), f.PageTabs->widget(0)->height()));
      EXPECT_LE(table->width(), 200);
    } else {
      EXPECT_EQ(box->size(), f.PageTabs->widget(i)->size()) << "paint box fills its tab";
    }
  }
  // isAncestorOf accepts any depth, so layouts or splitters may lie between the tab page and the
  // memo.
  EXPECT_TRUE(f.PageTabs->widget(3)->isAncestorOf(f.SummaryMemo));
  EXPECT_TRUE(f.PageTabs->widget(3)->isAncestorOf(f.ChecksTable)) << "the checks table above the summary";
  EXPECT_TRUE(f.SummaryMemo->isReadOnly());
  EXPECT_EQ(f.SummaryMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.SummaryMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // QFontInfo describes the font actually found on the system, QFont the one asked for; a fallback
  // to a proportional font shows up only in the first.
  EXPECT_TRUE(QFontInfo(f.SummaryMemo->font()).fixedPitch());
  // As a child of the tab page the editor is placed in that page's coordinates. The geometry paint
  // box starts at (0, 0) there, as checked above, so pixels of the drawing serve unchanged as the
  // editor's position.
  EXPECT_EQ(f.DimEditor->parentWidget(), f.PageTabs->widget(0));
  EXPECT_EQ(f.DimEditor->width(), 70);
}

TEST(Startup, PaintBoxFollowsTheWindowSize) {
  auto s = ShowForm(1000, 600);
  TFormMain& f = *s.Form;
  const double small = f.Views[0].ViewScale;
  f.resize(1600, 900);
  test::PaintNow(f);
  // The window grows 1.6 times in width and 1.5 times in height. The check asks for more than 1.3
  // times the scale rather than an exact ratio, so it does not depend on the precise size of the
  // bars and panels.
  EXPECT_GT(f.Views[0].ViewScale, small * 1.3);
  EXPECT_EQ(f.RecalcCount, 1) << "a new size repaints, it does not recalculate";
}

TEST(Startup, FormDestroyFreesTheDrawingsAndPaintingStopsThere) {
  auto s = ShowForm(800, 600);
  TFormMain& f = *s.Form;
  // Called while the window is still alive, so its paint boxes outlast the drawings, and the
  // repaint and HitTest below run with null drawings. The form itself goes later, with s.
  f.FormDestroy();
  for (const auto& d : f.Drawings) EXPECT_EQ(d, nullptr);
  f.PaintBoxes[0]->repaint();  // nothing left to paint, and nothing breaks
  // The same -1 stands for empty space, so a caller needs no separate case for a sheet without a
  // drawing.
  EXPECT_EQ(f.HitTest(0, 100, 100), -1);
}

}  // namespace
}  // namespace kavrok
