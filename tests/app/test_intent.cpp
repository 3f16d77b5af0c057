// What is shown is what is designed, and nothing changes without the user's
// intent: hostile texts on every input path, the wheel over a list without
// the focus, the focus after an edit, the order of Tab, the question before
// a failing design leaves the program, the end of every command, and the
// window at 800 x 480.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <filesystem>

#include "app/widgets.h"
#include "app_fixture.h"
#include "base/fileio.h"
#include "design/design.h"
#include "design/markup.h"

namespace kavrok {
namespace {

using test::FileBytes;
using test::FilesIn;

const QString kRed = QStringLiteral("240, 144, 144");

class IntentTest : public test::TFormTest {
 protected:
  QLineEdit* Key(int32_t key) {
    const auto& fields = KeyFields();
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].Key == key) return F().KeyEdits[i];
    return nullptr;
  }
  QLineEdit* Panel(const char* key) {
    for (const auto& [f, e] : F().FieldEdits)
      if (std::string(f->Key) == key) return e;
    return nullptr;
  }
  // A text put into a box at once, as a paste puts it.
  static void Paste(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    e->insert(text);
  }
  // Every command that writes the design out refuses with the text's reason
  // and asks for no file.
  void ExpectEveryOutputRefused(const std::string& reason) {
    const size_t asked = D().Asked.size();
    const size_t messages = D().Messages.size();
    F().ReportClick();
    F().DxfClick();
    F().IfcClick();
    F().SaveClick();
    F().PageTabs->setCurrentIndex(0);
    F().SaveDrawingClick();
    F().PrintClick();
    F().CopySheet();
    EXPECT_EQ(D().Asked.size(), asked) << "no file dialog";
    ASSERT_EQ(D().Messages.size(), messages + 7);
    for (size_t i = messages; i < D().Messages.size(); ++i)
      EXPECT_NE(D().Messages[i].find(reason), std::string::npos) << D().Messages[i];
  }
  void ExpectNotCurrent(const std::string& reason) {
    EXPECT_TRUE(F().StatusPanel->text().startsWith(QString::fromStdString("  " + reason)))
        << F().StatusPanel->text().toStdString();
    EXPECT_TRUE(F().StatusPanel->text().endsWith(QString::fromUtf8("prikazani proračun nije za ovaj unos.")));
    EXPECT_EQ(F().StatusColor, QColor(240, 144, 144));
    EXPECT_TRUE(F().windowTitle().startsWith('*'));
  }
};

// The same rule on the three paths: a text that does not read whole is
// designed nowhere, stays as typed and red, the status line names it in
// red, every output is refused, and a change elsewhere leaves it alone.
TEST_F(IntentTest, HostileTextsOnEveryInputPath) {
  const char* texts[] = {"1.000", "1;5", "350 kN", "abc", "", "1e400", "3,5,5", "0x10", "nan", "−5", "1 000"};
  const TUlaz before = F().Input;
  for (const char* raw : texts) {
    const QString text = QString::fromUtf8(raw);
    SCOPED_TRACE(raw);
    // The panel: c,nom.
    Paste(F().CnomEdit, text);
    EXPECT_EQ(F().Input, before);
    EXPECT_EQ(F().CnomEdit->text(), text);
    EXPECT_TRUE(F().CnomEdit->styleSheet().contains(kRed));
    ExpectNotCurrent("c,nom: ");
    ExpectEveryOutputRefused("c,nom: ");
    Paste(F().CnomEdit, "30");
    EXPECT_EQ(F().StatusColor, QColor(144, 224, 144));

    // The table: FEd,1 with Enter.
    QLineEdit* f1 = Key(kKeyF1);
    Paste(f1, text);
    QTest::keyClick(f1, Qt::Key_Return);
    EXPECT_EQ(F().Input, before);
    EXPECT_EQ(f1->text(), text);
    EXPECT_TRUE(f1->styleSheet().contains(kRed));
    ExpectNotCurrent("FEd,1: ");
    ExpectEveryOutputRefused("FEd,1: ");
    // Correcting another field designs that one and leaves this text as typed.
    Paste(F().GamaSEdit, "1,2");
    EXPECT_EQ(F().Input.GamaS, 1.2);
    EXPECT_EQ(f1->text(), text);
    EXPECT_TRUE(f1->styleSheet().contains(kRed));
    ExpectNotCurrent("FEd,1: ");
    Paste(F().GamaSEdit, "1,15");
    // Escape gives the value back.
    f1->setFocus();
    QTest::keyClick(f1, Qt::Key_Escape);
    EXPECT_EQ(f1->text(), "350,0");
    EXPECT_FALSE(f1->styleSheet().contains(kRed));
    EXPECT_EQ(f1->font(), F().KeyEdits[0]->font()) << "the table's own font again";
    EXPECT_EQ(F().StatusColor, QColor(144, 224, 144));

    // The dimension editor on the drawing: FEd,1 with Enter.
    test::PaintNow(F());
    const auto at = test::HotspotCentre(F(), kKeyF1);
    ASSERT_TRUE(at);
    QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *at);
    ASSERT_EQ(F().EditKey, kKeyF1);
    Paste(F().DimEditor, text);
    QTest::keyClick(F().DimEditor, Qt::Key_Return);
    EXPECT_EQ(F().EditKey, kKeyF1) << "stays open";
    EXPECT_EQ(F().DimEditor->text(), text);
    EXPECT_TRUE(F().DimEditor->styleSheet().contains(kRed));
    EXPECT_EQ(F().Input, before);
    ExpectNotCurrent("FEd,1: ");
    QTest::keyClick(F().DimEditor, Qt::Key_Escape);
    EXPECT_EQ(F().EditKey, 0);
    EXPECT_EQ(F().StatusColor, QColor(144, 224, 144));
    EXPECT_EQ(F().Input, before);
  }
  // A text box refuses a control character the same way; a pasted line
  // break becomes a blank, shown so once the box is left.
  Paste(F().PozicijaEdit, QString::fromUtf8("POS\x01 1"));
  EXPECT_TRUE(F().PozicijaEdit->styleSheet().contains(kRed));
  ExpectNotCurrent("Pozicija: kontrolni znak U+0001");
  ExpectEveryOutputRefused("Pozicija: kontrolni znak U+0001");
  Paste(F().PozicijaEdit, "POS\n2");
  EXPECT_EQ(F().Input.Pozicija, "POS 2");
  EXPECT_FALSE(F().PozicijaEdit->styleSheet().contains(kRed));
  QTest::keyClick(F().PozicijaEdit, Qt::Key_Tab);
  EXPECT_EQ(F().PozicijaEdit->text(), "POS 2");
}

// A number that reads but lies outside its range is designed, and the
// calculation refuses it: red as well, and nothing goes out.
TEST_F(IntentTest, ATableValueOutOfRangeIsRedAndRefused) {
  QLineEdit* h = Key(kKeyH);
  Paste(h, "1e5");
  QTest::keyClick(h, Qt::Key_Return);
  EXPECT_EQ(F().Input.h, 100000);
  ASSERT_FALSE(F().Result.OK);
  EXPECT_TRUE(h->styleSheet().contains(kRed));
  EXPECT_TRUE(h->toolTip().startsWith("h: ")) << h->toolTip().toStdString();
  EXPECT_EQ(F().StatusColor, QColor(240, 144, 144));
  F().DxfClick();
  EXPECT_TRUE(D().Asked.empty());
  ASSERT_EQ(D().Messages.size(), 1u);
  EXPECT_EQ(D().Messages[0], "Proračun nije uspio - ispravite ulazne podatke.");
}

// The wheel over a list the user has not put the focus in scrolls the panel
// and changes nothing; with the focus in it, it changes the list.
TEST(IntentSmallWindow, WheelChangesOnlyAFocusedList) {
  auto s = test::ShowForm(1000, 560);
  TFormMain& f = *s.Form;
  const TUlaz before = f.Input;
  QScrollBar* bar = f.InputScroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the panel scrolls";
  QComboBox* nib = f.PhiCombos[3];  // the nib stirrups
  for (QComboBox* c : {f.BetonCombo, nib}) {
    ASSERT_FALSE(c->hasFocus());
    EXPECT_EQ(c->focusPolicy(), Qt::StrongFocus);
    const int index = c->currentIndex();
    const int scrolled = bar->value();
    const QPointF at(c->width() / 2.0, c->height() / 2.0);
    QWheelEvent down(at, c->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &down);
    EXPECT_EQ(c->currentIndex(), index);
    EXPECT_GT(bar->value(), scrolled) << "the panel scrolled instead";
  }
  EXPECT_EQ(f.Input, before);
  EXPECT_EQ(f.Undo->count(), 0);
  // Chosen by the user: the wheel works as always.
  nib->setFocus();
  const QPointF at(nib->width() / 2.0, nib->height() / 2.0);
  QWheelEvent down(at, nib->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(nib, &down);
  EXPECT_EQ(nib->currentIndex(), 1);
  EXPECT_NE(f.Input.PhiK, before.PhiK);
}

// After an edit the focus is where the user is, never on a button of the
// bar that a Space would press; Tab follows the screen.
TEST_F(IntentTest, FocusAfterEditingAndTheOrderOfTab) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  // Enter in the dimension editor: back to the drawing.
  test::PaintNow(F());
  const auto at = test::HotspotCentre(F(), kKeyH);
  ASSERT_TRUE(at);
  QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *at);
  ASSERT_EQ(F().EditKey, kKeyH);
  F().DimEditor->selectAll();
  QTest::keyClicks(F().DimEditor, "820");
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  ASSERT_EQ(F().Input.h, 820);
  EXPECT_EQ(QApplication::focusWidget(), F().PaintBoxes[0]);
  const int steps = F().Undo->index();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(F().Undo->index(), steps) << "a Space undoes nothing";
  EXPECT_EQ(F().Input.h, 820);

  // Tab out of HEd, the last field of the table: not onto a button.
  QLineEdit* hed = Key(kKeyHEd);
  hed->setFocus();
  QTest::keyClick(hed, Qt::Key_Tab);
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
      << QApplication::focusWidget()->metaObject()->className();
  EXPECT_EQ(QApplication::focusWidget(), F().PageTabs->tabBar());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(F().Undo->index(), steps);

  // From the first control of the panel: down the panel, each row from the
  // left, then the table from the top.
  F().TipItems[0]->setFocus();
  std::vector<QWidget*> seen{QApplication::focusWidget()};
  for (int i = 0; i < 60 && seen.back() != hed; ++i) {
    QTest::keyClick(seen.back(), Qt::Key_Tab);
    seen.push_back(QApplication::focusWidget());
  }
  ASSERT_EQ(seen.back(), hed) << "Tab reaches HEd";
  QPoint last(-1, -1);
  size_t table = 0;
  for (QWidget* w : seen) {
    if (F().InputPanel->isAncestorOf(w)) {
      EXPECT_EQ(table, 0u) << "the panel before the table";
      const QPoint p = w->mapTo(F().InputPanel, QPoint(0, 0));
      EXPECT_TRUE(p.y() > last.y() || (p.y() == last.y() && p.x() > last.x()))
          << w->metaObject()->className() << " at " << p.x() << "," << p.y();
      last = p;
      continue;
    }
    const auto k = std::find(F().KeyEdits.begin(), F().KeyEdits.end(), w);
    ASSERT_NE(k, F().KeyEdits.end()) << "only the panel and the table: " << w->metaObject()->className();
    const auto i = static_cast<size_t>(k - F().KeyEdits.begin());
    EXPECT_GE(i, table);
    table = i + 1;
  }
  EXPECT_GE(seen.size(), 20u);
}

// A design that fails a check is exported or reported only when the user
// says so, Odustani being the default; every outcome is shown.
TEST_F(IntentTest, AFailingDesignAsksFirstAndEveryOutcomeIsShown) {
  // A bedding of 5 MPa under 7,8 MPa: a check no bar mends.
  Paste(Panel("fbed"), "5");
  ASSERT_TRUE(F().Result.OK);
  ASSERT_FALSE(AllChecksPass(F().Result));
  std::string failing;
  for (const TProvjera& p : F().Result.Provjere)
    if (!p.Zadovoljava) failing = MarkupToAscii(p.Opis);

  // No (the default): nothing asked, nothing written, said in the status row.
  F().DxfClick();
  F().IfcClick();
  F().ReportClick();
  ASSERT_EQ(D().Questions.size(), 3u);
  for (const TQuestion& q : D().Questions) {
    EXPECT_NE(q.Text.find("Proračun ne zadovoljava sve provjere"), std::string::npos) << q.Text;
    EXPECT_NE(q.Text.find("- " + failing), std::string::npos) << q.Text;
    EXPECT_EQ(q.No, "Odustani");
    EXPECT_FALSE(q.YesDefault);
  }
  EXPECT_EQ(D().Questions[0].Yes, "Izvezi");
  EXPECT_TRUE(D().Asked.empty());
  EXPECT_TRUE(FilesIn(dir).empty());
  EXPECT_TRUE(F().OutcomeLabel->isVisibleTo(&F()));
  EXPECT_EQ(F().OutcomeLabel->text(), QString::fromUtf8("Izvještaj nije napisan: odustali ste."));

  // Yes: written, and said with "Otvori mapu"; a folder nothing opens is named.
  D().ConfirmAnswers = {true, true, true};
  Answer(Path("nacrt.dxf"));
  D().AfterReport = {TAfterReport::OpenFolder};
  D().OpenFails = true;
  F().DxfClick();
  EXPECT_FALSE(F().OutcomeLabel->isVisibleTo(&F()));
  EXPECT_EQ(D().Messages.at(0), "Izvoz DXF je zapisan:\r\n" + Path("nacrt.dxf"));
  EXPECT_EQ(D().Opened, std::vector<std::string>{dir});
  EXPECT_EQ(D().Messages.at(1), "Mapa \"" + dir +
                                    "\" ne može se otvoriti: na ovom računalu nijedan program nije pridružen "
                                    "mapama.");
  Answer(Path("greda.ifc"));
  F().IfcClick();
  EXPECT_EQ(D().Messages.at(2), "Izvoz IFC je zapisan:\r\n" + Path("greda.ifc"));
  // The report: its first page names the failing check.
  Answer(Path("izvjestaj.rtf"));
  F().ReportClick();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !F().ReportRunning(); }, 60000));
  EXPECT_EQ(D().Messages.at(3), "Izvještaj je zapisan:\r\n" + Path("izvjestaj.rtf"));
  const std::string rtf = FileBytes(Path("izvjestaj.rtf"));
  const size_t warning = rtf.find("NE ZADOVOLJAVA. Ove provjere nisu zadovoljene");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_LT(warning, rtf.find("1. Ulazni podaci"));
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"greda.ifc", "izvjestaj.rtf", "nacrt.dxf"}));

  // A cancelled file dialog and a cancelled report are said as well.
  Paste(Panel("fbed"), "0");
  ASSERT_TRUE(AllChecksPass(F().Result));
  Answer(std::nullopt);
  F().IfcClick();
  EXPECT_EQ(F().OutcomeLabel->text(), QString::fromUtf8("Izvoz IFC nije zapisan: odustali ste."));
  EXPECT_EQ(D().Questions.size(), 6u) << "a passing design asks nothing";
}

// Saving where nothing can be written names the reason the system gives.
TEST_F(IntentTest, SavingToAnImpossiblePlaceNamesTheReason) {
  std::filesystem::create_directories(Path("mapa"));
  ASSERT_TRUE(std::filesystem::is_directory(Path("mapa")));
  {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(Path("datoteka"), "x", error));
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Path("nema/projekt.kav"), "datoteka ili mapa ne postoji."},
      {Path("mapa"), "to je mapa, a ne datoteka."},
      {Path("datoteka/projekt.kav"), "dio putanje nije mapa."},
  };
  for (const auto& [path, reason] : cases) {
    Answer(path);
    F().SaveAsClick();
    ASSERT_FALSE(D().Messages.empty());
    EXPECT_NE(D().Messages.back().find(path), std::string::npos) << D().Messages.back();
    EXPECT_NE(D().Messages.back().find(reason), std::string::npos) << D().Messages.back();
  }
  EXPECT_TRUE(F().ProjectFileName.empty());
}

// Every command can be reached on a window of 800 x 480: the buttons that do
// not fit are in the menu "»", which runs them.
TEST(IntentSmallWindow, EveryCommandReachableAt800x480) {
  auto s = test::ShowForm(800, 480);
  TFormMain& f = *s.Form;
  EXPECT_EQ(f.size(), QSize(800, 480));
  ASSERT_TRUE(f.MoreButton->isVisible());
  EXPECT_TRUE(f.ButtonBar->rect().contains(f.MoreButton->geometry()));
  f.FillMoreMenu();
  QStringList inMenu;
  for (QAction* a : f.MoreMenu->actions()) inMenu << a->text();
  int hidden = 0;
  for (QPushButton* b : f.ButtonBar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    if (b->isVisible()) {
      EXPECT_TRUE(f.ButtonBar->rect().contains(b->geometry())) << b->text().toStdString();
      EXPECT_FALSE(b->geometry().intersects(f.MoreButton->geometry())) << b->text().toStdString();
      EXPECT_FALSE(inMenu.contains(b->text())) << b->text().toStdString();
    } else {
      ++hidden;
      EXPECT_TRUE(inMenu.contains(b->text())) << b->text().toStdString() << " reachable";
    }
  }
  EXPECT_GE(hidden, 4);
  EXPECT_TRUE(inMenu.contains(QString::fromUtf8("O programu")));
  EXPECT_TRUE(inMenu.contains(QString::fromUtf8("Poništi")));
  // A menu item runs its command: Poništi undoes.
  f.Input.h = 850;
  f.ShowInput();
  f.Recalculate();
  f.FillMoreMenu();
  for (QAction* a : f.MoreMenu->actions())
    if (a->text() == QString::fromUtf8("Poništi")) {
      EXPECT_TRUE(a->isEnabled());
      a->trigger();
    }
  EXPECT_EQ(f.Input.h, 800);
  // The table beside the drawing and the status line are whole on the window.
  const QRect window = f.rect();
  for (QWidget* w : {static_cast<QWidget*>(f.KeyEdits.back()), static_cast<QWidget*>(f.StatusPanel)})
    EXPECT_TRUE(window.contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())));
  // Wider again, every button is back in the bar.
  f.resize(1180, 720);
  QApplication::processEvents();
  EXPECT_FALSE(f.MoreButton->isVisible());
  for (QPushButton* b : f.ButtonBar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
}

}  // namespace
}  // namespace kavrok
