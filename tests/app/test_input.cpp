// Reading the controls into the input, showing the input in the controls,
// and what every change does to the result, the summary and the status line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "app_fixture.h"
#include "design/design.h"
#include "design/markup.h"
#include "project/project.h"
#include "project/summary.h"

namespace kavrok {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { s = test::ShowForm(1180, 720); }
  TFormMain& F() { return *s.Form; }
  // Replaces the text of an edit box as a user would: select all, type.
  void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : text) {
      if (ch.unicode() < 128) {
        QTest::keyClick(e, ch.toLatin1());
      } else {  // no key code for it: the typed character alone
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
      }
    }
  }
  // Clicks a radio button or check box on its indicator.
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
  test::TShownForm s;
};

TEST_F(InputTest, EveryKeystrokeRecalculatesWithTheTypedNumber) {
  const int before = F().RecalcCount;
  Type(F().CnomEdit, "45");
  EXPECT_EQ(F().Input.Cnom, 45);
  // Select-all + delete + two keys: three changes of the text, three recalculations.
  EXPECT_EQ(F().RecalcCount, before + 3);
}

TEST_F(InputTest, TextThatIsNoNumberKeepsTheFieldAndTheResult) {
  const QString summary = F().SummaryMemo->toPlainText();
  const double masa = F().Result.Masa;
  Type(F().CnomEdit, "3x");  // "3" is read, then "3x" keeps 3
  EXPECT_EQ(F().Input.Cnom, 3);
  Type(F().CnomEdit, "30");
  EXPECT_EQ(F().SummaryMemo->toPlainText(), summary);
  Type(F().CnomEdit, "x");
  EXPECT_EQ(F().Input.Cnom, 30);
  EXPECT_EQ(F().CnomEdit->text(), "x") << "the text stays as typed";
  EXPECT_EQ(F().Result.Masa, masa);
  EXPECT_EQ(F().SummaryMemo->toPlainText(), summary);
  Type(F().CnomEdit, "");
  EXPECT_EQ(F().Input.Cnom, 30) << "an empty box keeps the value as well";
}

TEST_F(InputTest, NumbersWithCommaPointAndBlanks) {
  struct TCase {
    QLineEdit* Edit;
    double TUlaz::*Field;
    const char* Text;
    double Expected;
  };
  // A value the calculation refuses (0 or negative factors) is taken as
  // typed, never replaced by the previous one: the calculation rejects it.
  const std::vector<TCase> cases = {
      {F().GamaCEdit, &TUlaz::GamaC, "1,5", 1.5},
      {F().GamaCEdit, &TUlaz::GamaC, "1.6", 1.6},
      {F().GamaCEdit, &TUlaz::GamaC, " 1,7 ", 1.7},
      {F().GamaCEdit, &TUlaz::GamaC, "0", 0},
      {F().GamaCEdit, &TUlaz::GamaC, "-1,5", -1.5},
      {F().GamaSEdit, &TUlaz::GamaS, "1,2", 1.2},
      {F().GamaSEdit, &TUlaz::GamaS, "0,0", 0},
      {F().AlfaCCEdit, &TUlaz::AlfaCC, "0,85", 0.85},
      {F().AlfaCCEdit, &TUlaz::AlfaCC, "-0,85", -0.85},
      {F().CotEdit, &TUlaz::Cot, "2.0", 2.0},
      {F().CotEdit, &TUlaz::Cot, "-3", -3},
      {F().CnomEdit, &TUlaz::Cnom, "-5", -5},
      {F().CnomEdit, &TUlaz::Cnom, "32,6", 33},
      {F().CotEdit, &TUlaz::Cot, "1,234", 1.23},
  };
  for (const TCase& c : cases) {
    Type(c.Edit, QString::fromUtf8(c.Text));
    EXPECT_DOUBLE_EQ(F().Input.*c.Field, c.Expected) << c.Text;
    if (!(c.Expected > 0)) {
      EXPECT_FALSE(F().Result.OK) << c.Text;
    }
  }
}

TEST_F(InputTest, EachKindOfControlFeedsItsField) {
  TFormMain& f = F();
  int n = f.RecalcCount;

  Click(f.TipItems[1]);
  EXPECT_TRUE(f.Input.Kosi);
  EXPECT_TRUE(f.KosaArmCheck->isEnabled());
  EXPECT_EQ(f.RecalcCount, ++n);

  Click(f.KosaArmCheck);
  EXPECT_FALSE(f.Input.KosaArm);
  EXPECT_EQ(f.RecalcCount, ++n);

  Click(f.TipItems[0]);
  EXPECT_FALSE(f.Input.Kosi);
  EXPECT_FALSE(f.KosaArmCheck->isEnabled());
  EXPECT_FALSE(f.KosaArmCheck->isChecked()) << "disabling leaves the checked state";
  EXPECT_FALSE(f.Input.KosaArm) << "read also while disabled";
  EXPECT_EQ(f.RecalcCount, ++n);

  f.BetonCombo->setCurrentIndex(6);
  EXPECT_EQ(f.Input.Beton, "C40/50");
  EXPECT_EQ(f.Input.fck, 40);
  EXPECT_EQ(f.RecalcCount, ++n);

  const int32_t TUlaz::*phi[6] = {&TUlaz::PhiH, &TUlaz::PhiV, &TUlaz::PhiM,
                                  &TUlaz::PhiK, &TUlaz::PhiS, &TUlaz::PhiG};
  for (size_t i = 0; i < 6; ++i) {
    QComboBox* c = f.PhiCombos[i];
    c->setCurrentIndex(c->count() - 1);
    EXPECT_EQ(f.Input.*phi[i], c->currentText().toInt());
    c->setCurrentIndex(0);
    EXPECT_EQ(f.Input.*phi[i], 0);
  }
  n += 12;
  EXPECT_EQ(f.RecalcCount, n);

  Type(f.ProjektEdit, QString::fromUtf8("Most č"));
  EXPECT_EQ(f.Input.Projekt, "Most č");
  Type(f.PozicijaEdit, "P2");
  EXPECT_EQ(f.Input.Pozicija, "P2");
  Type(f.ProjektantEdit, QString::fromUtf8("Đuro"));
  EXPECT_EQ(f.Input.Projektant, "Đuro");
  EXPECT_GT(f.RecalcCount, n) << "the texts for the report recalculate too";
}

TEST_F(InputTest, ShowingAndReadingBackRoundsLikeTheControls) {
  TFormMain& f = F();
  f.Input.Cnom = 32.4;
  f.Input.Cot = 1.234;
  f.Input.GamaC = 1.456;
  f.Input.Beton = "C100/115";
  f.Input.PhiM = 18;
  f.Input.PhiH = 16;
  f.Input.Kosi = true;
  f.Input.KosaArm = false;
  f.ShowInput();
  EXPECT_FALSE(f.Updating);
  EXPECT_EQ(f.CnomEdit->text(), "32");
  EXPECT_EQ(f.CotEdit->text(), "1,23");
  EXPECT_EQ(f.GamaCEdit->text(), "1,46");
  EXPECT_EQ(f.BetonCombo->currentText(), "C30/37");
  EXPECT_EQ(f.PhiCombos[2]->currentText(), "auto");
  EXPECT_EQ(f.PhiCombos[0]->currentText(), "16");
  EXPECT_TRUE(f.TipItems[1]->isChecked());
  EXPECT_FALSE(f.KosaArmCheck->isChecked());

  f.ReadInput();
  EXPECT_EQ(f.Input.Cnom, 32);
  EXPECT_DOUBLE_EQ(f.Input.Cot, 1.23);
  EXPECT_DOUBLE_EQ(f.Input.GamaC, 1.46);
  EXPECT_EQ(f.Input.Beton, "C30/37");
  EXPECT_EQ(f.Input.fck, 30);
  EXPECT_EQ(f.Input.PhiM, 0);
  EXPECT_EQ(f.Input.PhiH, 16);

  f.Input.Beton = "c35/45";
  f.ShowInput();
  f.ReadInput();
  EXPECT_EQ(f.Input.Beton, "C35/45");
  EXPECT_EQ(f.Input.fck, 35);

  // Every class of Table 3.1 is offered and kept, the weakest and the strongest included.
  for (const char* beton : {"C12/15", "C16/20", "C55/67", "C90/105"}) {
    f.Input.Beton = beton;
    f.ShowInput();
    f.ReadInput();
    EXPECT_EQ(f.Input.Beton, beton);
  }
  EXPECT_EQ(f.Input.fck, 90);
}

// The window and the command-line program must make the same input of a
// project file: what the controls show and read back is NormalizeLikeControls.
TEST_F(InputTest, ControlsNormaliseExactlyLikeNormalizeLikeControls) {
  TFormMain& f = F();
  std::vector<TUlaz> inputs;
  for (int i = 0; i < 6; ++i) {
    TUlaz u;
    SetDefaultInput(u);
    inputs.push_back(u);
  }
  inputs[1].Cnom = 27.5;  // halves
  inputs[1].Cot = 1.005;
  inputs[1].GamaS = 1.155;
  inputs[2].GamaC = 0.004;  // shows 0,00: not positive, the field is kept
  inputs[2].AlfaCC = -1;
  inputs[3].Beton = "c50/60";
  inputs[3].PhiG = 12;
  inputs[3].PhiS = 14;
  inputs[4].Beton = "";
  inputs[4].fck = 77;
  inputs[4].PhiV = 10;
  inputs[4].PhiK = 9;
  inputs[5].Cnom = -0.4;
  inputs[5].Cot = 1e6;
  inputs[5].Beton = "LC25/28";
  for (size_t i = 0; i < inputs.size(); ++i) {
    TUlaz expected = inputs[i];
    NormalizeLikeControls(expected);
    f.Input = inputs[i];
    f.ShowInput();
    f.ReadInput();
    const TUlaz& got = f.Input;
    SCOPED_TRACE("input " + std::to_string(i));
    EXPECT_EQ(got.Beton, expected.Beton);
    EXPECT_EQ(got.fck, expected.fck);
    EXPECT_EQ(got.Cnom, expected.Cnom);
    EXPECT_EQ(got.Cot, expected.Cot);
    EXPECT_EQ(got.GamaC, expected.GamaC);
    EXPECT_EQ(got.GamaS, expected.GamaS);
    EXPECT_EQ(got.AlfaCC, expected.AlfaCC);
    EXPECT_EQ(got.PhiH, expected.PhiH);
    EXPECT_EQ(got.PhiV, expected.PhiV);
    EXPECT_EQ(got.PhiM, expected.PhiM);
    EXPECT_EQ(got.PhiK, expected.PhiK);
    EXPECT_EQ(got.PhiS, expected.PhiS);
    EXPECT_EQ(got.PhiG, expected.PhiG);
  }
}

// Characteristic actions in the group "Ležaj i djelovanja": the design values
// they give are designed and shown, FEd,1, FEd,2 and HEd in the table are not
// typed, and the fields of the actions are used only with them.
TEST_F(InputTest, ActionsGiveTheDesignValues) {
  auto combo = [this](const char* key) -> QComboBox* {
    for (const auto& [f, c] : F().ChoiceCombos)
      if (std::string(f->Key) == key) return c;
    return nullptr;
  };
  auto edit = [this](const char* key) -> QLineEdit* {
    for (const auto& [f, e] : F().FieldEdits)
      if (std::string(f->Key) == key) return e;
    return nullptr;
  };
  ASSERT_NE(combo("Djelovanja"), nullptr);
  EXPECT_FALSE(edit("Gk1")->isEnabled());
  combo("Djelovanja")->setCurrentIndex(1);
  ASSERT_TRUE(edit("Gk1")->isEnabled());
  Type(edit("Gk1"), "150");
  Type(edit("Qk1"), "100");
  combo("KategorijaQ")->setCurrentIndex(1);  // B
  EXPECT_EQ(F().Input.F1, 352.5);
  EXPECT_EQ(F().Input.H, 0.2 * 352.5);
  EXPECT_EQ(F().DesignLoadsLabel->text().toStdString(),
            "Proračunske vrijednosti (6.10): FEd,1 = 352,5 kN, FEd,2 = 0,0 kN, HEd = 70,5 kN");
  combo("Kombinacija")->setCurrentIndex(1);
  EXPECT_EQ(F().Input.F1, 322.125);
  EXPECT_EQ(F().Result.Provjere.size(), kCheckCount + kServiceCheckCount);
  // The table shows the derived forces and takes none.
  int derived = 0;
  for (QLineEdit* e : F().KeyEdits) {
    if (!e->isEnabled()) ++derived;
    if (e->text() == QStringLiteral("322,1")) {
      EXPECT_FALSE(e->isEnabled());
    }
  }
  EXPECT_EQ(derived, 4);  // and α of a vertical dap
  // A dry bearing: f_bed does not apply.
  combo("Lezaj")->setCurrentIndex(1);
  EXPECT_EQ(F().Input.Lezaj, 1);
  EXPECT_FALSE(edit("fbed")->isEnabled());
  // Back to design values: the last ones stay and are typed again.
  combo("Djelovanja")->setCurrentIndex(0);
  EXPECT_FALSE(edit("Gk1")->isEnabled());
  EXPECT_EQ(F().Result.Provjere.size(), kCheckCount);
}

TEST_F(InputTest, StatusLineRedForRejectedInputOrangeForAFailingCheck) {
  TFormMain& f = F();
  Type(f.CotEdit, "3");
  ASSERT_FALSE(f.Result.OK);
  EXPECT_EQ(f.StatusColor, QColor(240, 144, 144));
  EXPECT_EQ(f.StatusPanel->text().toStdString(), "  " + MarkupToAscii(f.Result.Greske.front()));
  EXPECT_TRUE(f.StatusPanel->text().startsWith("  cot"));
  QStringList expected;
  for (const std::string& e : f.Result.Greske) expected << QString::fromStdString(MarkupToAscii(e));
  EXPECT_EQ(f.SummaryMemo->toPlainText(), expected.join('\n'));
  EXPECT_FALSE(f.Drawings[0]->Elements.empty()) << "the geometry is drawn for a rejected input as well";

  Type(f.CotEdit, "1,25");
  // A bedding of 5 MPa under 7,8 MPa: no bar mends the bearing.
  for (const auto& [field, e] : f.FieldEdits)
    if (std::string(field->Key) == "fbed") Type(e, "5");
  ASSERT_TRUE(f.Result.OK);
  ASSERT_FALSE(AllChecksPass(f.Result));
  EXPECT_EQ(f.StatusColor, QColor(248, 192, 128));
  EXPECT_TRUE(f.StatusPanel->text().startsWith(QString::fromUtf8("  Nije zadovoljeno: ")));
  EXPECT_EQ(f.StatusPanel->text().toStdString(), StatusLine(f.Input, f.Result).Text);
  EXPECT_TRUE(f.SummaryMemo->toPlainText().contains("\n[NE] "));
  EXPECT_EQ(f.StatusPanel->palette().color(QPalette::Window), QColor(248, 192, 128));

  for (const auto& [field, e] : f.FieldEdits)
    if (std::string(field->Key) == "fbed") Type(e, "0");
  EXPECT_EQ(f.StatusColor, QColor(144, 224, 144));
}

TEST_F(InputTest, SeveralMessagesShowTheFirstInTheStatusAndAllInTheSummary) {
  TFormMain& f = F();
  f.Input.F1 = 0;
  f.Input.F2 = 0;
  f.ShowInput();
  f.Recalculate();
  ASSERT_FALSE(f.Result.OK);
  ASSERT_GE(f.Result.Greske.size(), 2u);
  EXPECT_EQ(f.StatusPanel->text().toStdString(), "  " + MarkupToAscii(f.Result.Greske[0]));
  EXPECT_EQ(f.SummaryMemo->toPlainText().split('\n').size(), static_cast<qsizetype>(f.Result.Greske.size()));
}

}  // namespace
}  // namespace kavrok
