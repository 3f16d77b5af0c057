// The sheets on a screen of twice the usual pixel density (run with
// QT_SCALE_FACTOR=2): drawn at the screen's own pixels, not enlarged from a
// picture of half the resolution, so lines and texts stay sharp.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>

#include "app/widgets.h"
#include "app_fixture.h"

namespace kavrok {
namespace {

// Share of the 2x2 pixel blocks with ink that are not one flat colour. A
// picture enlarged from half the resolution has none.
double DetailedInkBlocks(const QImage& image) {
  int ink = 0, detailed = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y), c = image.pixel(x, y + 1),
                 d = image.pixel(x + 1, y + 1);
      if (a == qRgb(255, 255, 255) && b == a && c == a && d == a) continue;
      ++ink;
      detailed += !(a == b && a == c && a == d);
    }
  return ink == 0 ? 0 : static_cast<double>(detailed) / ink;
}

TEST(HighDpi, SheetsArePaintedAtTheScreensPixels) {
  test::TShownForm s = test::ShowForm(1600, 900);
  TFormMain& f = *s.Form;
  const qreal dpr = f.devicePixelRatioF();
  if (dpr < 2) GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);
  for (int sheet = 0; sheet < 3; ++sheet) {
    f.PageTabs->setCurrentIndex(sheet);
    test::PaintNow(f);
    TPaintBox* box = f.PaintBoxes[static_cast<size_t>(sheet)];
    const QImage shot = box->grab().toImage();
    ASSERT_EQ(shot.width(), qRound(box->width() * dpr)) << sheet;
    ASSERT_EQ(shot.height(), qRound(box->height() * dpr)) << sheet;
    EXPECT_GT(DetailedInkBlocks(shot.convertToFormat(QImage::Format_RGB32)), 0.15) << "sheet " << sheet;
    shot.save(dir + QString("/high_dpi_sheet%1.png").arg(sheet));
  }
}

}  // namespace
}  // namespace kavrok
