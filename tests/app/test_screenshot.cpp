// The real window on an X display (run under xvfb-run): one picture of the
// screen per tab, kept in <build>/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>

#include "app/report_job.h"
#include "app/widgets.h"
#include "app_fixture.h"
#include "design/design.h"
#include "report/export.h"

namespace kavrok {
namespace {

// Pixels of `img` inside `r` that have exactly colour `c`.
int CountColour(const QImage& img, const QRect& r, QColor c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) == c) ++n;
  return n;
}

int CountNotWhite(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) != QColor(Qt::white)) ++n;
  return n;
}

TEST(Screenshot, EachTabOfTheRealWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
  TFormMain f(std::make_unique<test::TFakeDialogs>());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QScreen* screen = f.screen();
  ASSERT_NE(screen, nullptr);
  // Opens 1180 x 720 outside, centred on the screen.
  const QRect area = screen->availableGeometry();
  EXPECT_EQ(f.frameGeometry(),
            QRect(area.x() + (area.width() - 1180) / 2, area.y() + (area.height() - 720) / 2, 1180, 720));
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);

  for (int tab = 0; tab < 4; ++tab) {
    f.PageTabs->setCurrentIndex(tab);
    QTest::qWait(200);
    QApplication::processEvents();
    const QRect frame = f.frameGeometry();
    const QImage shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(dir + QString("/kavrok_tab%1.png").arg(tab))) << dir.toStdString();

    // Where the window's client area lies inside the picture.
    const QPoint client = f.mapToGlobal(QPoint(0, 0)) - frame.topLeft();
    const QRect status(client + QPoint(f.width() - 40, f.height() - 18), QSize(20, 10));
    EXPECT_EQ(CountColour(shot, status, QColor(144, 224, 144)), status.width() * status.height())
        << "green status line on tab " << tab;
    if (tab < 3) {
      const QWidget* box = f.PaintBoxes[static_cast<size_t>(tab)];
      const QRect drawing(box->mapTo(&f, QPoint(0, 0)) + client, box->size());
      EXPECT_GT(CountNotWhite(shot, drawing), 4000) << "a drawing on tab " << tab;
      const int shaded = CountColour(shot, drawing, QColor(216, 236, 245));
      if (tab == 0)
        EXPECT_GT(shaded, 500) << "the clickable dimensions are shaded";
      else
        EXPECT_EQ(shaded, 0);
    }
  }
}

TEST(Screenshot, InclinedDapWithTheEditorOpen) {
  TFormMain f(std::make_unique<test::TFakeDialogs>());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QTest::mouseClick(f.TipItems[1], Qt::LeftButton, {}, QPoint(8, f.TipItems[1]->height() / 2));
  ASSERT_TRUE(f.Input.Kosi);
  QTest::qWait(100);
  const auto alfa = test::HotspotCentre(f, 8);
  const auto h = test::HotspotCentre(f, 1);
  ASSERT_TRUE(alfa && h);
  QTest::mouseMove(f.PaintBoxes[0], *h);
  QTest::mouseClick(f.PaintBoxes[0], Qt::LeftButton, {}, *alfa);
  ASSERT_TRUE(f.DimEditor->isVisible());
  QTest::qWait(200);
  const QRect frame = f.frameGeometry();
  const QImage shot =
      f.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(shot.save(dir + "/kavrok_inclined_editor.png"));
  const QPoint client = f.mapToGlobal(QPoint(0, 0)) - frame.topLeft();
  const QRect box(f.PaintBoxes[0]->mapTo(&f, QPoint(0, 0)) + client, f.PaintBoxes[0]->size());
  EXPECT_GT(CountColour(shot, box, QColor(255, 224, 128)), 100) << "the hovered dimension";
}

// The group of the bearing and the actions, scrolled into view, with
// characteristic actions given: the design values beside them, the service
// checks in the table of checks.
TEST(Screenshot, ActionsAndTheirDesignValues) {
  TFormMain f(std::make_unique<test::TFakeDialogs>());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  TUlaz u = f.Input;
  u.Djelovanja = 1;
  u.Gk1 = 150;
  u.Qk1 = 100;
  u.KategorijaQ = 1;
  f.ApplyInput(u, "Djelovanja");
  ASSERT_EQ(f.Input.F1, 352.5);
  f.InputScroll->ensureWidgetVisible(f.DesignLoadsLabel);
  QTest::qWait(200);
  const QRect frame = f.frameGeometry();
  const QImage shot =
      f.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(shot.save(dir + "/kavrok_actions.png"));
  EXPECT_TRUE(f.DesignLoadsLabel->isVisible());
  EXPECT_FALSE(f.DesignLoadsLabel->visibleRegion().isEmpty());
}

// The whole screen, kept as <build>/screenshots/<name>.png.
QImage Shot(const QString& name) {
  QApplication::processEvents();
  QTest::qWait(150);
  const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);
  EXPECT_TRUE(img.save(dir + "/" + name + ".png"));
  return img;
}

// Runs `act` once a modal dialog or a pop-up is up.
void WhenUp(std::function<void(QWidget*)> act, int maxTries = 300) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries, maxTries] {
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::activeModalWidget();
    if (w || ++*tries > maxTries) {
      timer->stop();
      timer->deleteLater();
      if (w)
        act(w);
      else
        ADD_FAILURE() << "nothing came up";
    }
  });
  timer->start(30);
}

// The trial's "missing" list, each item on a picture: zoom, print, copy,
// remembered folders, recent projects, Croatian dialogs, the report in the
// background, the fields of a small window, tooltips, help.
TEST(Screenshot, TheDeskOfTheTrial) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots/trial";
  QDir(dir).removeRecursively();
  QDir().mkpath(dir + "/projekti");
  QSettings().setValue("mape/projekti", dir + "/projekti");
  QStringList recent;
  for (const char* n : {"most-sava.kav", "hala-zapad.kav", "garaza-b2.kav"}) recent << dir + "/projekti/" + n;
  QSettings().setValue("nedavni/projekti", recent);

  TFormMain f;  // the real dialogs
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  Shot("trial_01_window_with_table");

  // Zoom: the reinforcement sheet four notches in, around the schedule.
  f.PageTabs->setCurrentIndex(2);
  QApplication::processEvents();
  f.SheetWheel(2, f.PaintBoxes[2]->width() * 0.8, f.PaintBoxes[2]->height() * 0.3, 4 * 120);
  Shot("trial_02_zoom");

  // Copy: what Ctrl+C put on the clipboard, shown in a window of its own.
  f.activateWindow();
  (void)QTest::qWaitForWindowActive(&f);
  QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::clipboard()->mimeData()->hasImage(); }, 5000));
  QLabel pasted;
  pasted.setWindowTitle(
      QString("Međuspremnik: %1").arg(QApplication::clipboard()->mimeData()->formats().join(", ")));
  pasted.setPixmap(
      QPixmap::fromImage(qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()))
          .scaledToWidth(900, Qt::SmoothTransformation));
  pasted.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pasted));
  Shot("trial_03_copy");
  pasted.hide();

  // Print, with the scale page chosen.
  WhenUp([](QWidget* w) {
    Shot("trial_04_print_dialog");
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text().contains("Opcije") || b->text().contains("Options")) b->click();
    QApplication::processEvents();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Kavrok") tabs->setCurrentIndex(i);
    Shot("trial_04_print_dialog_scale");
    w->close();
  });
  f.PrintClick();

  // Remembered folder and Croatian file dialog.
  WhenUp([](QWidget* w) {
    Shot("trial_05_dialog_remembered_folder_croatian");
    w->close();
  });
  f.SaveClick();

  // Recent projects.
  WhenUp([](QWidget* w) {
    Shot("trial_06_recent_projects");
    w->close();
  });
  f.RecentButton->showMenu();

  // The report in the background: the window usable, a busy bar and "Odustani".
  f.PageTabs->setCurrentIndex(0);
  f.StartReport((dir + "/izvjestaj.pdf").toStdString());
  QTest::mouseMove(f.PaintBoxes[0], *test::HotspotCentre(f, 1));
  Shot("trial_07_report_in_background");
  bool closed = false;
  WhenUp(
      [&](QWidget* w) {
        Shot("trial_08_report_written");
        if (auto* box = qobject_cast<QMessageBox*>(w))
          for (QAbstractButton* b : box->buttons())
            if (b->text() == "Zatvori") b->click();
        closed = true;
      },
      10000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed && !f.ReportRunning(); }, 300000));

  // Tooltip of a control.
  QToolTip::showText(f.CnomEdit->mapToGlobal(QPoint(10, 20)), f.CnomEdit->toolTip(), f.CnomEdit);
  Shot("trial_09_tooltip");
  QToolTip::hideText();

  // Help (F1).
  f.activateWindow();
  (void)QTest::qWaitForWindowActive(&f);
  QTest::keyClick(&f, Qt::Key_F1);
  ASSERT_NE(f.HelpWindow, nullptr);
  Shot("trial_10_help");
  f.HelpWindow->close();
  WhenUp([](QWidget* w) {
    Shot("trial_11_about");
    w->close();
  });
  f.AboutClick();

  // A small window: the input panel scrolls down to "Projektant".
  f.resize(1000, 560);
  f.PozicijaEdit->setFocus();
  QTest::keyClick(f.PozicijaEdit, Qt::Key_Tab);
  QTest::keyClicks(f.ProjektantEdit, "Ana Horvat");
  Shot("trial_12_small_window_projektant");
  QSettings().clear();
}

// A text that is not taken, a failing design's checks table, and the
// question before unsaved work is thrown away, as the user sees them.
TEST(Screenshot, RedFieldChecksTableAndTheUnsavedQuestion) {
  auto fake = std::make_unique<test::TFakeDialogs>();
  test::TFakeDialogs* dialogs = fake.get();
  TFormMain f(std::move(fake));
  dialogs->Owner = &f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);
  auto shoot = [&](QWidget* w, const QString& name) {
    QTest::qWait(150);
    QApplication::processEvents();
    const QRect frame = w->frameGeometry();
    const QImage shot =
        w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    EXPECT_TRUE(shot.save(dir + "/" + name)) << name.toStdString();
    return shot;
  };
  // A failing main-bar diameter, and the tab "Proračun".
  f.PhiCombos[2]->setCurrentIndex(f.PhiCombos[2]->findText("32"));
  f.PageTabs->setCurrentIndex(3);
  shoot(&f, "kavrok_checks_table.png");
  // An ambiguous thousands text in c,nom.
  f.CnomEdit->setFocus();
  QTest::keyClick(f.CnomEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f.CnomEdit, "1.000");
  const QImage red = shoot(&f, "kavrok_red_field.png");
  const QPoint client = f.mapToGlobal(QPoint(0, 0)) - f.frameGeometry().topLeft();
  const QRect edit(f.CnomEdit->mapTo(&f, QPoint(0, 0)) + client + QPoint(3, 3),
                   f.CnomEdit->size() - QSize(6, 6));
  EXPECT_GT(CountColour(red, edit, QColor(240, 144, 144)), 100) << "the box is red";
  // The question on New.
  dialogs->RealSaveBox = true;
  QTimer::singleShot(300, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    shoot(box, "kavrok_unsaved_question.png");
    QTest::keyClick(box, Qt::Key_Escape);
  });
  f.NewClick();
  EXPECT_EQ(f.CnomEdit->text(), "1.000") << "cancelled: the text stays";
}

// A text of the table not taken, the window at 800 x 480 with its menu "»"
// open, and the first page of a failing design's report (converted to PDF
// by LibreOffice, the page drawn by pdftoppm).
TEST(Screenshot, RedTableSmallScreenAndAFailingReport) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TFormMain f(std::make_unique<test::TFakeDialogs>());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QString dir = QString::fromUtf8(KAVROK_BINARY_DIR) + "/screenshots";
  QDir().mkpath(dir);
  auto shoot = [&](const QString& name) {
    QTest::qWait(200);
    QApplication::processEvents();
    const QRect frame = f.frameGeometry();
    const QImage shot =
        f.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    EXPECT_TRUE(shot.save(dir + "/" + name)) << name.toStdString();
    return shot;
  };
  const auto& fields = KeyFields();
  QLineEdit* f1 = nullptr;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Key == kKeyF1) f1 = f.KeyEdits[i];
  ASSERT_NE(f1, nullptr);
  f1->setFocus();
  f1->selectAll();
  QTest::keyClicks(f1, "1.000");
  QTest::keyClick(f1, Qt::Key_Return);
  shoot("kavrok_table_not_taken.png");
  EXPECT_EQ(f.StatusColor, QColor(240, 144, 144));
  QTest::keyClick(f1, Qt::Key_Escape);

  f.resize(800, 480);
  QTest::qWait(200);
  EXPECT_EQ(f.size(), QSize(800, 480));
  ASSERT_TRUE(f.MoreButton->isVisible());
  shoot("kavrok_800x480.png");
  bool shown = false;
  WhenUp([&](QWidget* menu) {
    Shot("kavrok_800x480_menu");
    shown = !qobject_cast<QMenu*>(menu)->actions().isEmpty();
    menu->close();
  });
  f.MoreButton->showMenu();
  EXPECT_TRUE(shown);

  // A bedding of 5 MPa under 7,8 MPa: a check no bar mends.
  for (const auto& [field, e] : f.FieldEdits)
    if (std::string(field->Key) == "fbed") e->setText("5");
  ASSERT_TRUE(f.Result.OK);
  ASSERT_FALSE(AllChecksPass(f.Result));
  const std::string pdf = (dir + "/izvjestaj_ne_zadovoljava.pdf").toStdString();
  const TReportOutcome out = ExportReport(pdf, f.Input, f.Result);
  ASSERT_EQ(out.Status, TReportStatus::Ok) << out.Error;
  QProcess render;
  render.start("pdftoppm", {"-png", "-r", "70", "-f", "1", "-l", "1", "-singlefile",
                            QString::fromStdString(pdf), dir + "/izvjestaj_ne_zadovoljava_str1"});
  ASSERT_TRUE(render.waitForFinished(60000));
  EXPECT_FALSE(QImage(dir + "/izvjestaj_ne_zadovoljava_str1.png").isNull());
}

}  // namespace
}  // namespace kavrok
