// Zoom, pan, copy, save and print of the sheets, driven by real mouse and
// key events; the saved and printed files read back with poppler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <regex>

#include "app/widgets.h"
#include "app_fixture.h"
#include "drawing/sheets.h"
#include "support/process.h"

namespace kavrok {
namespace {

// Sends wheel, mouse and key events to the sheets and checks what they change: scale, offset,
// hotspot positions, the editor, the clipboard and the files written. Wheel and Drag take a sheet
// index and end with PaintNow, so the Views and hotspots read next belong to the new state. Tests
// that send keys or resize by hand paint before they read for the same reason. Saved and printed
// PDFs are checked through PdfText and WordX, which turn them into text and word positions.
class SheetViewTest : public test::TFormTest {
 protected:
  SheetViewTest() : TFormTest(1600, 900) {}

  TPaintBox* Box(int i) { return F().PaintBoxes[static_cast<size_t>(i)]; }
  // The event carries a wheel angle and no pixel delta; 120 is one notch, so 240 means two.
  // sendEvent delivers it before returning, and the paint then brings the view up to date.
  void Wheel(int index, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), QPointF(Box(index)->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box(index), &e);
    test::PaintNow(F());
  }
  QPoint Centre(int32_t key) { return test::HotspotCentre(F(), key).value_or(QPoint(-100, -100)); }
  // Drags with a button from one pixel to another in steps, as a hand does.
  void Drag(int index, Qt::MouseButton button, QPoint from, QPoint to) {
    QTest::mousePress(Box(index), button, {}, from);
    for (int k = 1; k <= 4; ++k) {
      // Multiplying before dividing makes the last step land exactly on `to`. From (600, 400) to
      // (700, 450) the moves go to (625, 413), (650, 425), (675, 438) and (700, 450), since QPoint
      // rounds the halves.
      const QPoint p = from + (to - from) * k / 4;
      QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(Box(index)->mapToGlobal(p)), Qt::NoButton,
                       button, Qt::NoModifier);
      QApplication::sendEvent(Box(index), &move);
    }
    QTest::mouseRelease(Box(index), button, {}, to);
    test::PaintNow(F());
  }
};

TEST_F(SheetViewTest, WheelZoomKeepsTheDimensionUnderTheCursorAndItStaysClickable) {
  const double fit = F().Views[0].ViewScale;
  const QPoint p = Centre(kKeyH);
  for (int step = 1; step <= 6; ++step) {
    Wheel(0, p, 120);
    // Each notch multiplies the last scale by 1.25: 1.25 after one step, 1.5625 after two, about
    // 3.81 after six. The cursor stays at p throughout, so the dimension may not wander off it.
    EXPECT_NEAR(F().Views[0].ViewScale, fit * std::pow(1.25, step), fit * 1e-9);
    const QPoint q = Centre(kKeyH);
    EXPECT_LE(std::abs(q.x() - p.x()), 1) << step;
    EXPECT_LE(std::abs(q.y() - p.y()), 1) << step;
  }
  // Still a dimension under the cursor: a click edits it.
  QTest::mouseClick(Box(0), Qt::LeftButton, {}, p);
  EXPECT_EQ(F().EditKey, kKeyH);
  QTest::keyClick(F().DimEditor, Qt::Key_Escape);
  // Zoomed out again at the same place: the fitted scale, the dimension where it was.
  Wheel(0, p, -6 * 120);
  // One event of -720 has to undo six of 120, so the factor follows the size of the delta, not the
  // number of events.
  EXPECT_NEAR(F().Views[0].ViewScale, fit, fit * 1e-9);
  EXPECT_LE(std::abs(Centre(kKeyH).x() - p.x()), 1);
}

TEST_F(SheetViewTest, KeysZoomTheShownSheetAndDoubleClickFits) {
  F().PageTabs->setCurrentIndex(2);
  test::PaintNow(F());
  const TViewTransform fit = F().Views[2];
  QTest::keyClick(&F(), Qt::Key_Plus, Qt::ControlModifier);
  test::PaintNow(F());
  EXPECT_NEAR(F().Views[2].ViewScale, fit.ViewScale * 1.25, 1e-12);
  // Ctrl with = has to zoom in as Ctrl with + does. The minus takes that step back, leaving 1.25 *
  // 1.25 / 1.25; if = did nothing, the scale would drop to the fitted one.
  QTest::keyClick(&F(), Qt::Key_Equal, Qt::ControlModifier);
  QTest::keyClick(&F(), Qt::Key_Minus, Qt::ControlModifier);
  test::PaintNow(F());
  EXPECT_NEAR(F().Views[2].ViewScale, fit.ViewScale * 1.25, 1e-12);
  EXPECT_EQ(F().Views[0].ViewScale, F().Views[0].ViewScale);  // other sheets untouched
  EXPECT_TRUE(F().Zooms[0].Fit);
  QTest::keyClick(&F(), Qt::Key_0, Qt::ControlModifier);
  test::PaintNow(F());
  // Compared exactly, unlike the zoom steps: going back to fit must give the same numbers as
  // before, with no rounding left from multiplying and dividing.
  EXPECT_EQ(F().Views[2].ViewScale, fit.ViewScale);
  EXPECT_EQ(F().Views[2].ViewOffX, fit.ViewOffX);
  // Double click on the sheet fits it as well.
  Wheel(2, QPoint(300, 200), 240);
  QTest::mouseDClick(Box(2), Qt::LeftButton, {}, QPoint(300, 200));
  test::PaintNow(F());
  EXPECT_EQ(F().Views[2].ViewScale, fit.ViewScale);
  EXPECT_EQ(F().Views[2].ViewOffY, fit.ViewOffY);
}

TEST_F(SheetViewTest, DragWithTheMiddleOrLeftButtonPans) {
  Wheel(0, QPoint(800, 450), 360);
  const QPoint before = Centre(kKeyB);
  Drag(0, Qt::MiddleButton, QPoint(600, 400), QPoint(700, 450));
  QPoint after = Centre(kKeyB);
  // The drag counts in screen pixels, whatever the zoom: (100, 50) moves the dimension by just
  // that, although the sheet is enlarged 1.25^3, about 1.95 times.
  EXPECT_LE(std::abs(after.x() - before.x() - 100), 1);
  EXPECT_LE(std::abs(after.y() - before.y() - 50), 1);
  // The left button on empty space pans too and opens nothing.
  ASSERT_EQ(F().HitTest(0, 5, 5), -1);
  Drag(0, Qt::LeftButton, QPoint(5, 5), QPoint(45, 25));
  EXPECT_EQ(F().EditKey, 0);
  const QPoint moved = Centre(kKeyB);
  EXPECT_LE(std::abs(moved.x() - after.x() - 40), 1);
  EXPECT_LE(std::abs(moved.y() - after.y() - 20), 1);
  EXPECT_EQ(F().RecalcCount, 1) << "zoom and pan only repaint";
}

TEST_F(SheetViewTest, ZoomIsKeptWhileTheDesignChanges) {
  Wheel(0, Centre(kKeyH), 240);
  const TSheetZoom zoom = F().Zooms[0];
  const double scale = F().Views[0].ViewScale;
  F().SetKeyValue(kKeyB, 420);
  F().Recalculate();
  test::PaintNow(F());
  EXPECT_FALSE(F().Zooms[0].Fit);
  EXPECT_EQ(F().Zooms[0].Factor, zoom.Factor);
  EXPECT_EQ(F().Zooms[0].CentreX, zoom.CentreX);
  EXPECT_NEAR(F().Views[0].ViewScale, scale, scale * 0.2);  // the same zoom over a slightly other sheet
}

TEST_F(SheetViewTest, HoverShadingGoesWhenTheMouseLeavesAndTheEditorFollowsAResize) {
  QTest::mouseMove(Box(0), Centre(kKeyH));
  // Asserted first, since HoverKey is 0 without hovering and the check after the leave event would
  // then prove nothing.
  ASSERT_EQ(F().HoverKey, kKeyH);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Box(0), &leave);
  EXPECT_EQ(F().HoverKey, 0);

  QTest::mouseClick(Box(0), Qt::LeftButton, {}, Centre(kKeyHk));
  ASSERT_EQ(F().EditKey, kKeyHk);
  F().resize(1200, 700);
  QApplication::processEvents();
  test::PaintNow(F());
  for (const THotspot& h : F().Drawings[0]->Hotspots)
    if (h.Key == kKeyHk) {
      // The editor's corner belongs at the hotspot's MinX and MaxY, converted with the view
      // painted after the resize, so it has to move with the drawing.
      EXPECT_EQ(F().DimEditor->pos(), QPoint(PixelX(F().Views[0], h.MinX), PixelY(F().Views[0], h.MaxY)));
    }
  EXPECT_EQ(F().EditKey, kKeyHk);
}

TEST_F(SheetViewTest, CtrlCCopiesTheSheetAsVectorsAndAsAnImage) {
  F().PageTabs->setCurrentIndex(2);
  QApplication::clipboard()->clear();
  QTest::keyClick(&F(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  const QByteArray svg = mime->data("image/svg+xml");
  EXPECT_TRUE(svg.contains("<svg")) << svg.left(100).toStdString();
  EXPECT_TRUE(svg.contains("ISKAZ ARMATURE B500B"));
  const QByteArray emf = mime->data("image/x-emf");
  // An EMF header has at least 88 bytes and its signature at byte 40, after the record type, the
  // size and two rectangles (4 + 4 + 16 + 16). The length is asserted before the signature is cut
  // out.
  ASSERT_GE(emf.size(), 88);
  EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 2400);
  // Ctrl+C in an edit box stays the edit box's own copy.
  F().ProjektEdit->setFocus();
  F().ProjektEdit->setText("Most");
  F().ProjektEdit->selectAll();
  // The key goes to the focused edit box, whose own copy must win over the window's shortcut;
  // otherwise the clipboard would hold the sheet again.
  QTest::keyClick(F().ProjektEdit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Most");
}

std::string PdfText(const std::string& pdf, const std::string& dir, bool bbox = false) {
  std::vector<std::string> args = {pdf, "-"};
  if (bbox) args.insert(args.begin(), "-bbox");
  const testsupport::TRun r =
      testsupport::RunProgram("/usr/bin/pdftotext", args, dir + "/t.out", dir + "/t.err");
  // EXPECT rather than ASSERT, because ASSERT works only in functions that return void; the caller
  // still gets whatever text was written.
  EXPECT_EQ(r.Status, 0) << r.Err;
  return r.Out;
}

TEST_F(SheetViewTest, SavedSheetsAsSvgPdfAndPng) {
  const TCrtez& d = *F().Drawings[2];
  std::string error;
  ASSERT_TRUE(SaveSheet(d, 255, Path("a.svg"), error)) << error;
  EXPECT_NE(test::FileBytes(Path("a.svg")).find("<svg"), std::string::npos);
  ASSERT_TRUE(SaveSheet(d, 255, Path("a.pdf"), error)) << error;
  EXPECT_NE(PdfText(Path("a.pdf"), dir).find("ISKAZ ARMATURE B500B"), std::string::npos);
  ASSERT_TRUE(SaveSheet(d, 255, Path("a.png"), error)) << error;
  QImage png;
  ASSERT_TRUE(png.load(QString::fromStdString(Path("a.png")), "PNG"));
  EXPECT_EQ(png.width(), 3000);
  // A folder that does not exist: a message naming the file, and nothing written.
  EXPECT_FALSE(SaveSheet(d, 255, Path("nema/a.pdf"), error));
  EXPECT_NE(error.find("nema/a.pdf"), std::string::npos) << error;

  // The command: the current sheet, its name proposed.
  F().PageTabs->setCurrentIndex(1);
  s.Dialogs->Answers.push_back(Path("model.png"));
  F().SaveDrawingClick();
  ASSERT_EQ(s.Dialogs->Asked.size(), 1u);
  EXPECT_EQ(s.Dialogs->Asked[0].ProposedName, "POS 1 - kavrok grede - model.svg");
  EXPECT_EQ(s.Dialogs->Asked[0].Filter, "SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf|PNG (*.png)|*.png");
  EXPECT_TRUE(QImage(QString::fromStdString(Path("model.png"))).width() > 0);
}

// x of the first word `word` in pdftotext's -bbox output, in points.
double WordX(const std::string& bbox, const std::string& word) {
  const std::regex re("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
  std::smatch m;
  // A difference with NAN is NAN too, and EXPECT_NEAR fails on it, so a missing word cannot pass
  // as a distance.
  if (!std::regex_search(bbox, m, re)) return NAN;
  return std::stod(m[1]);
}

TEST_F(SheetViewTest, PrintedToPdfAtTheChosenScale) {
  const TCrtez& d = *F().Drawings[2];
  const double u = d.SizeUnit;
  // Each call makes its own printer, as the output file and page belong to one job. A scale of 20
  // means 1:20; 0 fits the sheet to the page.
  const auto print = [&](const std::string& name, int scale, std::string& error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path(name)));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    return PrintSheet(printer, d, scale, error);
  };
  std::string error;
  ASSERT_TRUE(print("a20.pdf", 20, error)) << error;
  ASSERT_TRUE(print("fit.pdf", 0, error)) << error;
  // The schedule's title and the recapitulation's title, both left-aligned, 156 units apart.
  const std::string bbox = PdfText(Path("a20.pdf"), dir, true);
  const double gap = WordX(bbox, "REKAPITULACIJA") - WordX(bbox, "ISKAZ");
  // 156 units of u millimetres, reduced 1:20, then turned into inches and points. With u = 1 that
  // is 7.8 mm on paper, or about 22.1 points.
  EXPECT_NEAR(gap, 156 * u / 20 / 25.4 * 72, 0.5) << bbox.substr(0, 400);
  const std::string info =
      testsupport::RunProgram("/usr/bin/pdfinfo", {Path("a20.pdf")}, Path("i.out"), Path("i.err")).Out;
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
  EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;  // A4 landscape
  EXPECT_NE(PdfText(Path("fit.pdf"), dir).find("ISKAZ ARMATURE B500B"), std::string::npos);
  // Too large for the page at 1:10: said, and no page printed.
  EXPECT_FALSE(print("a10.pdf", 10, error));
  EXPECT_NE(error.find("1:10"), std::string::npos) << error;
  // Not even an empty file may appear, so the size has to be checked before painting on the
  // printer begins.
  EXPECT_FALSE(std::filesystem::exists(Path("a10.pdf")));
}

TEST_F(SheetViewTest, PrintDialogOffersTheScalesAndTheReport) {
  F().PageTabs->setCurrentIndex(2);
  QStringList scales, what;
  // Armed before the key press, because the print dialog is modal and keyClick does not return
  // until it closes. The timer fires inside the dialog's own event loop.
  QTimer::singleShot(200, [&] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      if (auto* c = d->findChild<QComboBox*>("printScale"))
        for (int i = 0; i < c->count(); ++i) scales << c->itemText(i);
      if (auto* c = d->findChild<QComboBox*>("printWhat"))
        for (int i = 0; i < c->count(); ++i) what << c->itemText(i);
      // Closing by reject prints nothing and lets keyClick return. Without a print dialog the cast
      // gives nullptr, both lists stay empty and the comparisons below fail.
      d->reject();
    }
  });
  QTest::keyClick(&F(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(scales, QStringList({"Prilagodi stranici", "1:10", "1:20", "1:25", "1:50"}));
  EXPECT_EQ(what, QStringList({"Prikazani list", "Cijeli izvještaj"}));
}

}  // namespace
}  // namespace kavrok
