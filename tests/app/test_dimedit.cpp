// Editing dimensions by clicking them on the painted geometry drawing,
// driven by mouse and key events as a user gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "app/widgets.h"
#include "app_fixture.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

// Shows the window and acts on it through real mouse and key events. The helpers address a
// dimension by its key and find its place from the hotspots of the geometry sheet, paint box 0.
class DimEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = test::ShowForm(1600, 900);
    // Focus checks depend on an active window; without it `hasFocus` would be false whatever the
    // editor did. A failure here skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.Form.get()));
  }
  TFormMain& F() { return *s.Form; }
  TPaintBox* Box(int i) { return F().PaintBoxes[static_cast<size_t>(i)]; }
  // The centre of a dimension's hotspot in pixels. When there is none, the failure is recorded and
  // a point outside the box is returned, so the following click hits nothing.
  QPoint At(int32_t key) {
    const auto p = test::HotspotCentre(F(), key);
    EXPECT_TRUE(p.has_value()) << "no hotspot " << key;
    return p.value_or(QPoint(-100, -100));
  }
  // Opens the editor on a dimension with a left click.
  void Open(int32_t key) {
    QTest::mouseClick(Box(0), Qt::LeftButton, {}, At(key));
    ASSERT_EQ(F().EditKey, key);
    ASSERT_TRUE(F().DimEditor->isVisible());
  }
  // Replaces the old value without deleting it, because the editor opens with its whole text
  // selected.
  void TypeInEditor(const char* text) { QTest::keyClicks(F().DimEditor, text); }
  // Colour painted at the inner top-left corner of a hotspot.
  QColor ShadeOf(int32_t key) {
    // Painted first so that the picture and the view transform belong to the current state. MaxY
    // gives the top edge because drawing heights grow upwards and pixel rows downwards; one pixel
    // inwards avoids the edge itself. An unknown key gives an invalid colour, which equals none of
    // the expected ones.
    test::PaintNow(F());
    const QImage img = Box(0)->grab().toImage();
    for (const THotspot& h : F().Drawings[0]->Hotspots)
      if (h.Key == key)
        return img.pixelColor(PixelX(F().Views[0], h.MinX) + 1, PixelY(F().Views[0], h.MaxY) + 1);
    return {};
  }
  test::TShownForm s;
};

TEST_F(DimEditTest, HoverShadesTheDimensionAndShowsTheHand) {
  EXPECT_EQ(ShadeOf(kKeyH), kHotspotColor);
  QTest::mouseMove(Box(0), At(kKeyH));
  EXPECT_EQ(F().HoverKey, kKeyH);
  EXPECT_EQ(Box(0)->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(ShadeOf(kKeyH), kHoverColor);
  EXPECT_EQ(ShadeOf(kKeyHk), kHotspotColor);

  QTest::mouseMove(Box(0), At(kKeyHk));
  EXPECT_EQ(F().HoverKey, kKeyHk);
  EXPECT_EQ(ShadeOf(kKeyH), kHotspotColor);
  EXPECT_EQ(ShadeOf(kKeyHk), kHoverColor);

  // A point near the corner of the sheet, away from the dimensions; key 0 means that none is
  // hovered.
  QTest::mouseMove(Box(0), QPoint(3, 3));
  EXPECT_EQ(F().HoverKey, 0);
  EXPECT_EQ(Box(0)->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(ShadeOf(kKeyHk), kHotspotColor);
  // The one recalculation is that of the window being opened; the counts in the other tests start
  // from it too.
  EXPECT_EQ(F().RecalcCount, 1) << "hovering only repaints";
}

TEST_F(DimEditTest, ClickOpensTheEditorOverTheDimensionWithItsValueSelected) {
  Open(kKeyH);
  TDimEditor* ed = F().DimEditor;
  EXPECT_EQ(ed->text(), "800");
  EXPECT_EQ(ed->selectedText(), "800");
  EXPECT_TRUE(ed->hasFocus());
  EXPECT_EQ(ed->width(), 70);
  const TViewTransform& t = F().Views[0];
  for (const THotspot& h : F().Drawings[0]->Hotspots) {
    if (h.Key != kKeyH) continue;
    const int left = PixelX(t, h.MinX), top = PixelY(t, h.MaxY);
    // The editor sits on the hotspot's top-left corner but is pushed back inside the box. In a box
    // 1000 wide, a hotspot starting at 960 would put the editor, 70 wide, at 930.
    EXPECT_EQ(ed->pos(), QPoint(std::max(0, std::min(left, Box(0)->width() - 70)),
                                std::max(0, std::min(top, Box(0)->height() - ed->height()))));
  }
  EXPECT_EQ(F().RecalcCount, 1) << "opening the editor starts nothing";
}

TEST_F(DimEditTest, EnterCommitsAndRecalculates) {
  Open(kKeyH);
  TypeInEditor("850");
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.h, 850);
  EXPECT_EQ(F().EditKey, 0);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_EQ(F().RecalcCount, 2);

  Open(kKeyF1);
  EXPECT_EQ(F().DimEditor->text(), "350,0");
  // Input uses the decimal comma, as the display does: "420,5" is stored as 420.5.
  TypeInEditor("420,5");
  QTest::keyClick(F().DimEditor, Qt::Key_Enter);  // the key of the number pad
  EXPECT_EQ(F().Input.F1, 420.5);
  EXPECT_EQ(F().RecalcCount, 3);
}

TEST_F(DimEditTest, EscapeDiscards) {
  Open(kKeyHk);
  TypeInEditor("999");
  // Hiding a focused editor also takes its focus away, and losing the focus normally commits. The
  // unchanged 450 shows that Escape discards the text before that can happen.
  QTest::keyClick(F().DimEditor, Qt::Key_Escape);
  EXPECT_EQ(F().Input.hk, 450);
  EXPECT_EQ(F().EditKey, 0);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_EQ(F().RecalcCount, 1);
}

TEST_F(DimEditTest, LosingTheFocusCommits) {
  Open(kKeyB);
  TypeInEditor("420");
  // The click moves the focus to another field, and that alone commits the edit; no Enter is
  // pressed.
  QTest::mouseClick(F().ProjektEdit, Qt::LeftButton);
  EXPECT_TRUE(F().ProjektEdit->hasFocus());
  EXPECT_EQ(F().Input.b, 420);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_EQ(F().RecalcCount, 2);
}

TEST_F(DimEditTest, TextThatIsNoNumberStaysOpenRedAndChangesNothing) {
  Open(kKeyKl);
  TypeInEditor("abc");
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.Kl, 300);
  EXPECT_TRUE(F().DimEditor->isVisible()) << "the text is neither taken nor thrown away";
  EXPECT_EQ(F().EditKey, kKeyKl);
  EXPECT_EQ(F().DimEditor->text(), "abc");
  EXPECT_TRUE(F().DimEditor->styleSheet().contains("240, 144, 144"));
  // The status line gives the reason while the wrong text stands, and Escape brings back the line
  // about the checks.
  EXPECT_TRUE(F().StatusPanel->text().startsWith("  Kl: 'abc' nije broj"));
  EXPECT_EQ(F().RecalcCount, 1);
  QTest::keyClick(F().DimEditor, Qt::Key_Escape);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_EQ(F().Input.Kl, 300);
  EXPECT_TRUE(F().StatusPanel->text().startsWith("  Sve provjere"));
}

TEST_F(DimEditTest, RecessHeightSetsTheNibDepthFromTheBeamDepth) {
  Open(kKeyHz);
  // The recess is not stored but derived as h - hk, here 800 - 450 = 350. Typing 400 therefore
  // sets hk to 800 - 400 = 400 and leaves h alone.
  EXPECT_EQ(F().DimEditor->text(), "350");
  TypeInEditor("400");
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.hk, 400);
  EXPECT_EQ(F().Input.h, 800);
}

TEST_F(DimEditTest, RightClickCommitsThePendingEditAndOpensNothing) {
  Open(kKeyH);
  TypeInEditor("820");
  // Any press on the sheet first settles the open edit; only the left button then looks for a
  // dimension to open, so hk stays closed although the pointer is on it.
  QTest::mouseClick(Box(0), Qt::RightButton, {}, At(kKeyHk));
  EXPECT_EQ(F().Input.h, 820);
  EXPECT_EQ(F().EditKey, 0);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_EQ(F().RecalcCount, 2);
}

TEST_F(DimEditTest, ClickOnAnotherDimensionCommitsAndOpensThatOne) {
  Open(kKeyLp);
  TypeInEditor("160");
  // One click does two things in order: it commits 160 to Lp, then opens bp. The reverse order
  // would lose the typed text or write it under the wrong key.
  QTest::mouseClick(Box(0), Qt::LeftButton, {}, At(kKeyBp));
  EXPECT_EQ(F().Input.Lp, 160);
  EXPECT_EQ(F().EditKey, kKeyBp);
  EXPECT_EQ(F().DimEditor->text(), "300");
}

TEST_F(DimEditTest, TheOtherTwoSheetsOpenNothing) {
  // Taken while the geometry sheet is showing, then used on the other sheets at the same pixels.
  const QPoint onGeometry = At(kKeyH);
  for (int tab : {1, 2}) {
    F().PageTabs->setCurrentIndex(tab);
    test::PaintNow(F());
    // A positive scale proves the sheet was painted, so the -1 below comes from the sheet itself
    // and not from a view that has no transform yet.
    ASSERT_GT(F().Views[static_cast<size_t>(tab)].ViewScale, 0);
    const QPoint middle(Box(tab)->width() / 2, Box(tab)->height() / 2);
    for (QPoint p : {onGeometry, middle}) {
      QTest::mouseMove(Box(tab), p);
      EXPECT_EQ(F().HoverKey, 0);
      EXPECT_EQ(Box(tab)->cursor().shape(), Qt::ArrowCursor);
      QTest::mouseClick(Box(tab), Qt::LeftButton, {}, p);
      EXPECT_EQ(F().EditKey, 0);
      EXPECT_FALSE(F().DimEditor->isVisible());
      EXPECT_EQ(F().HitTest(tab, p.x(), p.y()), -1);
    }
  }
  EXPECT_EQ(F().RecalcCount, 1);
}

TEST_F(DimEditTest, AngleAndRoundedValuesAsShown) {
  // Writing to Input directly bypasses the controls, so the fields, the result and the picture
  // must be brought up to date by hand before a hotspot can be clicked.
  F().Input.Kosi = true;
  F().Input.h = 812.6;
  F().ShowInput();
  F().Recalculate();
  test::PaintNow(F());
  Open(kKeyAlfa);
  EXPECT_EQ(F().DimEditor->text(), "30,0");
  QTest::keyClick(F().DimEditor, Qt::Key_Escape);
  Open(kKeyH);
  EXPECT_EQ(F().DimEditor->text(), "813");
  // Enter without typing commits the text as shown, so 812.6 becomes 813.
  QTest::keyClick(F().DimEditor, Qt::Key_Return);
  EXPECT_EQ(F().Input.h, 813);
}

TEST_F(DimEditTest, ClosingTheWindowWithAnOpenEditorIsQuiet) {
  Open(kKeyH);
  TypeInEditor("900");
  // Unlike a click on another field, closing drops the pending 900: h stays 800 and nothing is
  // recalculated.
  F().close();  // the focus leaves with the window, not to another control
  EXPECT_EQ(F().Input.h, 800);
  EXPECT_EQ(F().RecalcCount, 1);
  // Destroyed inside the test, so that trouble in tearing down a window with an editor left open
  // shows up here.
  s.Form.reset();
}

TEST(DimEditUnpainted, NoClickFindsAHotspotBeforeTheFirstPainting) {
  // Never shown, so never painted: the drawings and their hotspots already exist, but the view
  // scale is still 0 and no pixel can be matched to them.
  TFormMain form(std::make_unique<test::TFakeDialogs>());
  ASSERT_FALSE(form.Drawings[0]->Hotspots.empty());
  EXPECT_EQ(form.Views[0].ViewScale, 0);
  const THotspot& h = form.Drawings[0]->Hotspots.front();
  EXPECT_EQ(form.HitTest(0, 0, 0), -1);
  form.PaintBoxMouseDown(0, Qt::LeftButton, static_cast<int>(h.MinX), static_cast<int>(h.MinY));
  EXPECT_EQ(form.EditKey, 0);
}

TEST(DimEditKeys, KeyValueAndSetKeyValueCoverTheThirteenKeys) {
  TFormMain form(std::make_unique<test::TFakeDialogs>());
  // Key k belongs to entry k - 1, so key 1 is h and key 12 is Ldet. Key 13 has no field of its
  // own, and the loop stops before its null entry.
  double TUlaz::*fields[13] = {&TUlaz::h,  &TUlaz::hk,   &TUlaz::b,    &TUlaz::Kl, &TUlaz::a1,
                               &TUlaz::Lp, &TUlaz::bp,   &TUlaz::Alfa, &TUlaz::F1, &TUlaz::F2,
                               &TUlaz::H,  &TUlaz::Ldet, nullptr};
  for (int32_t key = 1; key <= 12; ++key) {
    // Each key gets a different value, for example 1003 for b, so two mixed-up keys could not pass
    // unnoticed.
    form.SetKeyValue(key, 1000 + key);
    EXPECT_EQ(form.Input.*fields[key - 1], 1000 + key) << key;
    EXPECT_EQ(form.KeyValue(key), 1000 + key) << key;
  }
  form.Input.h = 800;
  // Stored as hk = 800 - 300 = 500, and read back as 800 - 500 = 300.
  form.SetKeyValue(13, 300);
  EXPECT_EQ(form.Input.hk, 500);
  EXPECT_EQ(form.Input.h, 800);
  EXPECT_EQ(form.KeyValue(13), 300);
  const TUlaz before = form.Input;
  // Keys just outside 1 to 13 are ignored when set and read as 0. The fields of the first and the
  // twelfth key are compared to show that nothing spilled into them.
  form.SetKeyValue(14, 5);
  form.SetKeyValue(0, 5);
  EXPECT_EQ(form.KeyValue(14), 0);
  EXPECT_EQ(form.KeyValue(0), 0);
  EXPECT_EQ(form.Input.h, before.h);
  EXPECT_EQ(form.Input.Ldet, before.Ldet);
}

}  // namespace
}  // namespace kavrok
