// The window at the engineer's desk: the table of geometry and loads beside
// the drawing, the input panel that scrolls on a small window, tooltips,
// Qt's own dialogs in Croatian, "O programu" and the help page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/widgets.h"
#include "app_fixture.h"
#include "base/numbers.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override { s = test::ShowForm(1180, 720); }
  TFormMain& F() { return *s.Form; }
  QLineEdit* Field(int32_t key) {
    const auto& fields = KeyFields();
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].Key == key) return F().KeyEdits[i];
    return nullptr;
  }
  // Replaces a field's text as a user would and leaves it with Enter.
  void TypeAndEnter(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
  }
  test::TShownForm s;
};

TEST_F(DeskTest, TableOfGeometryAndLoadsStaysInStepWithTheDrawing) {
  const auto& fields = KeyFields();
  ASSERT_EQ(fields.size(), 12u);
  const std::vector<std::string> labels = {"h [mm]",  "hk [mm]",    "b [mm]",     "Kl [mm]",
                                           "a1 [mm]", "L [mm]",     "bp [mm]",    "Ldet [mm]",
                                           "α [°]",   "FEd,1 [kN]", "FEd,2 [kN]", "HEd [kN]"};
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].Label, labels[i]);
    // Shown as the dimension editor shows it.
    EXPECT_EQ(F().KeyEdits[i]->text().toStdString(),
              FormatNum(fields[i].Decimals, F().KeyValue(fields[i].Key)))
        << labels[i];
    EXPECT_FALSE(F().KeyEdits[i]->toolTip().isEmpty()) << labels[i];
  }
  EXPECT_EQ(Field(kKeyH)->text(), "800");
  EXPECT_EQ(Field(kKeyF1)->text(), "350,0");
  // α only for an inclined dap, as on the drawing.
  EXPECT_FALSE(Field(kKeyAlfa)->isEnabled());
  QTest::mouseClick(F().TipItems[1], Qt::LeftButton, {}, QPoint(8, F().TipItems[1]->height() / 2));
  ASSERT_TRUE(F().Input.Kosi);
  EXPECT_TRUE(Field(kKeyAlfa)->isEnabled());
  TypeAndEnter(Field(kKeyAlfa), "45");
  EXPECT_EQ(F().Input.Alfa, 45);
  EXPECT_EQ(Field(kKeyAlfa)->text(), "45,0");

  // Typed in the table: the design and the drawing follow.
  const int before = F().RecalcCount;
  TypeAndEnter(Field(kKeyH), "900");
  EXPECT_EQ(F().Input.h, 900);
  EXPECT_EQ(F().RecalcCount, before + 1);
  TypeAndEnter(Field(kKeyF1), "412,5");
  EXPECT_EQ(F().Input.F1, 412.5);
  EXPECT_EQ(Field(kKeyF1)->text(), "412,5");

  // Edited on the drawing: the table follows.
  test::PaintNow(F());
  const auto p = test::HotspotCentre(F(), kKeyB);
  ASSERT_TRUE(p);
  QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *p);
  ASSERT_EQ(F().EditKey, kKeyB);
  F().DimEditor->selectAll();
  QTest::keyClicks(F().DimEditor, "450");
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.b, 450);
  EXPECT_EQ(Field(kKeyB)->text(), "450");
}

TEST_F(DeskTest, TextThatIsNoNumberTurnsTheFieldRedAndChangesNothing) {
  const TUlaz before = F().Input;
  const int recalcs = F().RecalcCount;
  TypeAndEnter(Field(kKeyHk), "4x0");
  EXPECT_EQ(F().Input.hk, before.hk);
  EXPECT_EQ(F().RecalcCount, recalcs);
  EXPECT_EQ(Field(kKeyHk)->text(), "4x0");  // kept as typed
  EXPECT_TRUE(Field(kKeyHk)->styleSheet().contains("background"));
  // The reason above the field's help, as on the other red fields.
  EXPECT_TRUE(Field(kKeyHk)->toolTip().startsWith("hk: ")) << Field(kKeyHk)->toolTip().toStdString();
  EXPECT_TRUE(Field(kKeyHk)->toolTip().contains("Visina nosa hk"));
  TypeAndEnter(Field(kKeyHk), "400");
  EXPECT_EQ(F().Input.hk, 400);
  EXPECT_TRUE(Field(kKeyHk)->styleSheet().isEmpty());
  EXPECT_TRUE(Field(kKeyHk)->toolTip().startsWith("Visina nosa hk"));
  // Rounded to what the field shows, as the dimension editor rounds it.
  TypeAndEnter(Field(kKeyH), "900,4");
  EXPECT_EQ(F().Input.h, 900);
  EXPECT_EQ(Field(kKeyH)->text(), "900");
  // Key 13 (the recess) is not in the table; h - hk is still edited on the drawing only.
  for (const TKeyField& k : KeyFields()) EXPECT_NE(k.Key, kKeyHz);
}

TEST(DeskSmallWindow, InputPanelScrollsToProjektant) {
  auto s = test::ShowForm(1000, 560);
  TFormMain& f = *s.Form;
  QScrollArea* scroll = f.InputScroll;
  ASSERT_NE(scroll, nullptr);
  const QRect viewport = scroll->viewport()->rect();
  const auto visible = [&](QWidget* w) {
    return viewport.contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()));
  };
  ASSERT_FALSE(visible(f.ProjektantEdit)) << "the window is small enough to hide it";
  // Tab from "Pozicija" into "Projektant": the panel scrolls to it.
  f.PozicijaEdit->setFocus();
  QTest::keyClick(f.PozicijaEdit, Qt::Key_Tab);
  ASSERT_TRUE(f.ProjektantEdit->hasFocus());
  EXPECT_TRUE(visible(f.ProjektantEdit));
  QTest::keyClicks(f.ProjektantEdit, "Ana");
  EXPECT_EQ(f.Input.Projektant, "Ana");
}

// Every button of the bar is whole on the window as it opens: none covers
// another and each shows all of its text.
TEST_F(DeskTest, ButtonBarShowsEveryButtonWhole) {
  const QList<QPushButton*> buttons = F().ButtonBar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
  ASSERT_GE(buttons.size(), 14);
  for (QPushButton* a : buttons) {
    EXPECT_GE(a->width(), a->fontMetrics().horizontalAdvance(a->text()) + 8) << a->text().toStdString();
    EXPECT_LE(a->geometry().right(), F().ButtonBar->width()) << a->text().toStdString();
    for (QPushButton* b : buttons) {
      if (a != b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->text().toStdString() << " / " << b->text().toStdString();
      }
    }
  }
}

TEST_F(DeskTest, EveryControlOfTheInputPanelHasATooltip) {
  int controls = 0;
  for (QWidget* w : F().InputPanel->findChildren<QWidget*>()) {
    if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w))
      continue;
    if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget())) continue;  // a list's own parts
    ++controls;
    EXPECT_FALSE(w->toolTip().isEmpty())
        << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
  EXPECT_GE(controls, 18);
  // A tooltip names the meaning, the unit, the range and the clause.
  const QString cnom = F().CnomEdit->toolTip();
  for (const char* part : {"zaštitni sloj", "mm", "10 do 200", "4.4.1"})
    EXPECT_TRUE(cnom.contains(QString::fromUtf8(part)));
  for (QPushButton* b :
       {F().NewButton, F().OpenButton, F().SaveButton, F().ReportButton, F().DxfButton, F().IfcButton})
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
}

TEST_F(DeskTest, StandardDialogsSpeakCroatian) {
  ASSERT_TRUE(QtTranslationLoaded()) << "qtbase_hr of qt6-translations-l10n";
  // A standard button of Qt's own as a message box shows it.
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  const QString cancel = box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
  EXPECT_NE(cancel, "Cancel");
  EXPECT_EQ(cancel, QCoreApplication::translate("QPlatformTheme", "Cancel").remove(QLatin1Char('&')));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

TEST_F(DeskTest, AboutAndHelpPage) {
  // "O programu": version, the code, what it checks and what not.
  QString about;
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      about = box->text();
      box->accept();
    }
  });
  QTest::mouseClick(F().AboutButton, Qt::LeftButton);
  for (const char* part : {"Inačica", "HRN EN 1992-1-1", "Provjerava", "Ne provjerava", "Licencija"})
    EXPECT_TRUE(about.contains(QString::fromUtf8(part))) << part;

  // F1: the help page shipped inside the program, with the model figure.
  F().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  QTest::keyClick(&F(), Qt::Key_F1);
  ASSERT_NE(F().HelpWindow, nullptr);
  EXPECT_TRUE(F().HelpWindow->isVisible());
  auto* browser = F().HelpWindow->findChild<QTextBrowser*>("helpBrowser");
  ASSERT_NE(browser, nullptr);
  const QString text = browser->toPlainText();
  for (const char* part : {"Model", "Ulazni podaci", "Provjere", "Datoteke", ".kav", "DXF", "IFC"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  const QImage figure =
      browser->document()->resource(QTextDocument::ImageResource, QUrl("kavrok:model.png")).value<QImage>();
  ASSERT_FALSE(figure.isNull());
  // Not a blank picture: the model is drawn on it.
  int dark = 0;
  for (int y = 0; y < figure.height(); y += 2)
    for (int x = 0; x < figure.width(); x += 2)
      if (qGray(figure.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 100);
  F().HelpWindow->close();
}

}  // namespace
}  // namespace kavrok
