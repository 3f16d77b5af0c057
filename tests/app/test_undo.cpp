// No work lost: the unsaved-changes question, undo and redo, the title mark,
// Save without a dialog, and texts that are not taken - with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "app/widgets.h"
#include "app_fixture.h"
#include "base/numbers.h"
#include "drawing/sheets.h"
#include "project/project.h"

namespace kavrok {
namespace {

class UndoTest : public test::TFormTest {
 protected:
  // Replaces the text of an edit box by typing, as a user does.
  void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  void Leave(QLineEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }
  void Key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w, k, m); }
  // Presses `key` in the message box that the next modal question opens.
  void AnswerBoxWith(Qt::Key key, QString* text = nullptr) {
    auto* timer = new QTimer(&F());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, text] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      timer->stop();
      timer->deleteLater();
      if (text) *text = static_cast<QMessageBox*>(box)->text();
      QTest::keyClick(box, key);
    });
    timer->start();
  }
};

TEST_F(UndoTest, TypingIsOneStepPerFieldAndUndoRedoRecalculate) {
  EXPECT_FALSE(F().Modified());
  EXPECT_FALSE(F().windowTitle().startsWith('*'));
  const double masa = F().Result.Masa;
  Type(F().CnomEdit, "45");
  Leave(F().CnomEdit);
  Type(F().CotEdit, "2");
  Leave(F().CotEdit);
  EXPECT_EQ(F().Input.Cnom, 45);
  EXPECT_EQ(F().Input.Cot, 2);
  EXPECT_EQ(F().Undo->count(), 2) << "keystrokes of one field make one step";
  EXPECT_TRUE(F().windowTitle().startsWith('*'));

  Key(F().ProjektEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(F().Input.Cot, 1.25);
  EXPECT_EQ(F().CotEdit->text(), "1,25");
  EXPECT_EQ(F().Input.Cnom, 45);
  Key(F().ProjektEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(F().Input.Cnom, 30);
  EXPECT_EQ(F().Result.Masa, masa) << "each step recalculates";
  EXPECT_FALSE(F().windowTitle().startsWith('*')) << "back at the saved state";
  Key(F().CnomEdit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(F().Input.Cnom, 45);
  Key(F().CnomEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(F().Input.Cot, 2);
  EXPECT_EQ(F().CotEdit->text(), "2,00");

  // A dimension edit is a step, and a combo box too; buttons undo as well.
  test::PaintNow(F());
  const auto p = test::HotspotCentre(F(), kKeyH);
  ASSERT_TRUE(p);
  QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *p);
  ASSERT_EQ(F().EditKey, kKeyH);
  QTest::keyClicks(F().DimEditor, "900");
  Key(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.h, 900);
  QTest::mouseClick(F().UndoButton, Qt::LeftButton);
  EXPECT_EQ(F().Input.h, 800);
  QTest::mouseClick(F().RedoButton, Qt::LeftButton);
  EXPECT_EQ(F().Input.h, 900);

  // A variant applied from outside is one named step.
  TUlaz v = F().Input;
  v.PhiM = 20;
  v.PhiH = 16;
  F().ApplyInput(v, "Varijanta 3");
  EXPECT_EQ(F().Undo->undoText(), QString::fromUtf8("Promjena: Varijanta 3"));
  F().UndoClick();
  EXPECT_EQ(F().Input.PhiM, 0);
  EXPECT_EQ(F().Input.PhiH, 0);
}

TEST_F(UndoTest, UnsavedChangesAskFirstWithTheRealBox) {
  D().RealSaveBox = true;
  Type(F().CnomEdit, "40");
  Leave(F().CnomEdit);
  // Escape and Enter both answer Odustani: nothing happens.
  for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
    QString text;
    AnswerBoxWith(k, &text);
    QTest::mouseClick(F().NewButton, Qt::LeftButton);
    EXPECT_EQ(text, QString::fromUtf8("Spremiti promjene u Bez naziva?"));
    EXPECT_EQ(F().Input.Cnom, 40) << "cancelled: the work stays";
  }
  // Closing the window asks the same; cancelled, it stays open.
  AnswerBoxWith(Qt::Key_Escape);
  EXPECT_FALSE(F().close());
  EXPECT_TRUE(F().isVisible());
  // Odbaci (Alt+O is its mnemonic-free fallback: tab to it) - here: Discard by a click.
  QTimer::singleShot(0, [] {
    auto* box = static_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QString::fromUtf8("Odbaci")) QTest::mouseClick(b, Qt::LeftButton);
  });
  QTest::mouseClick(F().NewButton, Qt::LeftButton);
  EXPECT_EQ(F().Input.Cnom, 30);
  EXPECT_FALSE(F().Modified());
  EXPECT_EQ(D().SaveQuestions.size(), 4u);

  // An open dimension edit counts as a change.
  D().RealSaveBox = false;
  test::PaintNow(F());
  const auto p = test::HotspotCentre(F(), kKeyB);
  ASSERT_TRUE(p);
  QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *p);
  EXPECT_TRUE(F().Modified());
  EXPECT_TRUE(F().windowTitle().startsWith('*'));
  D().SaveAnswers.push_back(TSaveAnswer::Cancel);
  F().NewClick();
  EXPECT_EQ(D().SaveQuestions.size(), 5u);
  EXPECT_EQ(F().EditKey, kKeyB) << "cancelled: the edit stays open";
}

TEST_F(UndoTest, SaveWritesTheOpenFileWithoutADialogAndSaveAsAsks) {
  const std::string path = dir + "/a.kav";
  Type(F().CnomEdit, "35");
  D().Answers.push_back(path);
  Key(F().CnomEdit, Qt::Key_S, Qt::ControlModifier);  // no file yet: asks for a name
  EXPECT_EQ(D().Asked.size(), 1u);
  EXPECT_EQ(F().ProjectFileName, path);
  EXPECT_FALSE(F().Modified());
  EXPECT_EQ(F().windowTitle().toStdString().rfind("a.kav - ", 0), 0u);

  Type(F().CnomEdit, "36");
  EXPECT_TRUE(F().windowTitle().startsWith("*a.kav - "));
  Key(F().CnomEdit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(D().Asked.size(), 1u) << "Ctrl+S writes the open project's file without a dialog";
  TUlaz back;
  std::vector<TLoadWarning> w;
  std::string error;
  ASSERT_TRUE(LoadProjectFile(path, back, w, error)) << error;
  EXPECT_TRUE(w.empty());
  EXPECT_EQ(back, F().Input) << "the file holds the design on screen";

  D().Answers.push_back(std::nullopt);
  Key(F().CnomEdit, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(D().Asked.size(), 2u);
  EXPECT_EQ(D().Asked[1].ProposedName, path);
  EXPECT_TRUE(D().Asked[1].AskReplace);

  // Save with Spremi in the question: the file is written, then the new project.
  Type(F().CnomEdit, "37");
  D().SaveAnswers.push_back(TSaveAnswer::Save);
  F().NewClick();
  ASSERT_TRUE(LoadProjectFile(path, back, w, error));
  EXPECT_EQ(back.Cnom, 37);
  EXPECT_EQ(F().Input.Cnom, 30);
  EXPECT_TRUE(F().ProjectFileName.empty());
}

TEST_F(UndoTest, TextsNotTakenTurnRedAndTheDesignIsNotCurrent) {
  struct Case {
    QLineEdit* edit;
    const char* text;
    const char* status;
  } cases[] = {
      {F().CnomEdit, "abc", "  c,nom: 'abc' nije broj"},
      {F().CnomEdit, "1.000", "  c,nom: '1.000' nije jednoznačno. Napišite 1000 ili 1,0"},
      {F().GamaSEdit, "", "  gama S: upišite broj"},
  };
  for (const Case& c : cases) {
    // Every keystroke recalculates; the last one makes a text that is not taken.
    const QString text = QString::fromUtf8(c.text);
    Type(c.edit, text.left(text.size() - 1));
    const TUlaz before = F().Input;
    if (text.isEmpty())
      Type(c.edit, text);
    else
      QTest::keyClicks(c.edit, text.right(1));
    EXPECT_EQ(F().Input, before) << c.text << ": nothing taken";
    EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.text)) << "the text stays";
    EXPECT_TRUE(c.edit->styleSheet().contains("240, 144, 144")) << c.text;
    EXPECT_TRUE(F().StatusPanel->text().startsWith(QString::fromUtf8(c.status)))
        << F().StatusPanel->text().toStdString();
    EXPECT_TRUE(F().StatusPanel->text().contains(QString::fromUtf8("nije za ovaj unos")));
    EXPECT_EQ(F().StatusColor, QColor(240, 144, 144));
    EXPECT_TRUE(F().Modified());
    // Save and the exports refuse while the text is not taken.
    const size_t messages = D().Messages.size();
    F().SaveClick();
    EXPECT_TRUE(D().Asked.empty());
    ASSERT_EQ(D().Messages.size(), messages + 1);
    EXPECT_NE(D().Messages.back().find(c.status + 2), std::string::npos) << D().Messages.back();
    Type(c.edit, c.edit == F().GamaSEdit ? "1,15" : "30");
    EXPECT_TRUE(c.edit->styleSheet().isEmpty());
    EXPECT_TRUE(F().StatusPanel->text().startsWith(QString::fromUtf8("  Sve provjere")));
  }
  // A value the calculation refuses is taken and marked with the rule's message.
  Type(F().GamaCEdit, "0");
  EXPECT_EQ(F().Input.GamaC, 0);
  EXPECT_FALSE(F().Result.OK);
  EXPECT_TRUE(F().GamaCEdit->styleSheet().contains("240, 144, 144"));
  EXPECT_TRUE(F().GamaCEdit->toolTip().startsWith("gama C: Parcijalni koeficijenti"));
  EXPECT_FALSE(F().GamaSEdit->styleSheet().contains("240"));
  EXPECT_FALSE(F().ChecksTable->isVisible());

  // Committing rounds as the box shows it, and the box then shows that.
  Type(F().GamaCEdit, "1,5");
  Type(F().CnomEdit, "32,6");
  EXPECT_EQ(F().Input.Cnom, 33);
  Leave(F().CnomEdit);
  EXPECT_EQ(F().CnomEdit->text(), "33");

  // A dimension text that cannot be taken keeps its editor, red.
  test::PaintNow(F());
  const auto p = test::HotspotCentre(F(), kKeyF1);
  ASSERT_TRUE(p);
  QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *p);
  QTest::keyClicks(F().DimEditor, "1.500");
  Key(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().EditKey, kKeyF1);
  EXPECT_TRUE(F().DimEditor->isVisible());
  EXPECT_EQ(F().Input.F1, 350);
  EXPECT_TRUE(F().StatusPanel->text().startsWith(
      QString::fromUtf8("  FEd,1: '1.500' nije jednoznačno. Napišite 1500 ili 1,5")));
  Key(F().DimEditor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(F().DimEditor, "420,26");
  Key(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().EditKey, 0);
  EXPECT_EQ(F().Input.F1, 420.3) << "rounded as the dimension shows it";
}

TEST_F(UndoTest, ChecksTableNamesEveryValueInItsColumn) {
  // A bedding of 5 MPa under 7,8 MPa: a failing check no bar mends.
  for (const auto& [field, e] : F().FieldEdits)
    if (std::string(field->Key) == "fbed") e->setText("5");
  ASSERT_TRUE(F().Result.OK);
  QTableWidget* t = F().ChecksTable;
  ASSERT_EQ(t->rowCount(), static_cast<int>(F().Result.Provjere.size()));
  int failing = 0, governing = 0;
  for (int i = 0; i < t->rowCount(); ++i) {
    const TProvjera& p = F().Result.Provjere[static_cast<size_t>(i)];
    // The relation reads as the check's text: the symbol it names (else the
    // one asked of Ed against Rd), and each value's cell says which it is.
    const bool textAtMost = p.Opis.find("@<") != std::string::npos;
    const bool textAtLeast = p.Opis.find("@>") != std::string::npos;
    const bool atMost = textAtMost || textAtLeast ? textAtMost : p.Manje;
    EXPECT_EQ(t->item(i, 3)->text(), atMost ? QString::fromUtf8("≤") : QString::fromUtf8("≥")) << p.Opis;
    const bool edLeft = t->item(i, 2)->toolTip() == QString::fromUtf8("Računska vrijednost Ed");
    EXPECT_EQ(t->item(i, 4)->toolTip(),
              edLeft ? QString::fromUtf8("Otpornost Rd") : QString::fromUtf8("Računska vrijednost Ed"));
    EXPECT_EQ(edLeft, atMost == p.Manje) << p.Opis;
    EXPECT_TRUE(t->item(i, 2)->text().startsWith(QString::fromStdString(FormatNum(2, edLeft ? p.Ed : p.Rd))));
    EXPECT_TRUE(t->item(i, 4)->text().startsWith(QString::fromStdString(FormatNum(2, edLeft ? p.Rd : p.Ed))));
    EXPECT_TRUE(t->item(i, 5)->text().endsWith(" %") ||
                t->item(i, 5)->text() == QString::fromUtf8("beskonačna") ||
                t->item(i, 5)->text() == "nema zahtjeva");
    EXPECT_NE(t->item(i, 5)->text(), p.Zadovoljava ? QString() : QString::fromUtf8("100,0 %"));
    if (!p.Zadovoljava) {
      ++failing;
      EXPECT_EQ(t->item(i, 0)->background().color(), QColor(240, 144, 144));
    }
    governing += t->item(i, 6)->text().endsWith("(mjerodavno)");
  }
  EXPECT_GT(failing, 0);
  EXPECT_EQ(governing, 1);
  EXPECT_TRUE(F().StatusPanel->text().startsWith(QString::fromUtf8("  Nije zadovoljeno: ")));
  // The summary text stays below, and Kopiraj copies it.
  QTest::mouseClick(F().CopyButton, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), F().SummaryMemo->toPlainText());
}

}  // namespace
}  // namespace kavrok
