// The desktop program on the offscreen platform: a keystroke in an edit box
// until the window is recalculated and repainted, one sheet painted alone,
// a zoom or pan step until the sheet is repainted, the start until the
// window is painted, and the longest stall of the event loop while a report
// is written in the background.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QUndoStack>

#include <unistd.h>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>

#include "app/formmain.h"
#include "app/report_job.h"
#include "app/widgets.h"

namespace {

using namespace kavrok;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_app";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Nothing the user's window remembers (size, tab) reaches the measured window.
  static const std::string config = "/tmp/kavrok-bench-config-" + std::to_string(::getpid());
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
  static QApplication app(argc, argv);
  return app;
}

// Lets the toolkit do everything it has queued, painting included.
void Settle() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

std::unique_ptr<TFormMain> ShownForm(int tab) {
  App();
  auto form = std::make_unique<TFormMain>();
  form->show();
  form->resize(1600, 900);
  form->PageTabs->setCurrentIndex(tab);
  Settle();
  return form;
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

void Key(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

// The very first window of the process: the toolkit itself started, the
// fonts found, the example designed, shown and painted.
void BM_ColdStartToPaintedWindow(benchmark::State& state) {
  for (auto _ : state) {
    App();
    TFormMain form;
    form.show();
    form.resize(1600, 900);
    Settle();
    benchmark::DoNotOptimize(form.Views[0].ViewScale);
  }
}
BENCHMARK(BM_ColdStartToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// A digit typed into "c,nom [mm]" and taken away again: two keystrokes, each
// recalculating and repainting the window with the drawing of `tab` showing
// (3: the checks table) and recorded for undo. With `steps`, the box is left
// after each keystroke, so that every keystroke is an undo step of its own.
void BM_KeystrokeToRepaintedWindow(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  const bool steps = state.range(1) != 0;
  auto form = ShownForm(tab);
  QLineEdit* edit = form->CnomEdit;
  edit->setFocus();
  edit->end(false);
  const int recalcs = form->RecalcCount;
  TPaintCounter counter;
  QWidget* box = tab < 3 ? static_cast<QWidget*>(form->PaintBoxes[static_cast<size_t>(tab)])
                         : form->PageTabs->currentWidget();
  box->installEventFilter(&counter);
  bool typed = false;
  for (auto _ : state) {
    if (typed)
      Key(edit, Qt::Key_Backspace, QString());
    else
      Key(edit, Qt::Key_1, QStringLiteral("1"));
    typed = !typed;
    if (steps) emit edit->editingFinished();
    Settle();
  }
  state.counters["undoSteps"] = form->Undo->count();
  state.counters["recalcs/iter"] =
      benchmark::Counter(form->RecalcCount - recalcs, benchmark::Counter::kAvgIterations);
  state.counters["paints/iter"] = benchmark::Counter(counter.Paints, benchmark::Counter::kAvgIterations);
  state.counters["width"] = box->width();
  state.counters["height"] = box->height();
}
BENCHMARK(BM_KeystrokeToRepaintedWindow)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// One sheet painted into the paint box's image at the size it has in a
// 1600 x 900 window.
void BM_PaintSheet(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  auto form = ShownForm(index);
  const QSize size = form->PaintBoxes[static_cast<size_t>(index)]->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    form->PaintBoxPaint(index, p, size.width(), size.height());
  }
  state.counters["elements"] =
      static_cast<double>(form->Drawings[static_cast<size_t>(index)]->Elements.size());
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
}
BENCHMARK(BM_PaintSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The window created with the example, shown and painted.
void BM_StartToPaintedWindow(benchmark::State& state) {
  App();
  for (auto _ : state) {
    auto form = std::make_unique<TFormMain>();
    form->show();
    form->resize(1600, 900);
    Settle();
    benchmark::DoNotOptimize(form->Views[0].ViewScale);
    state.PauseTiming();
    form.reset();
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// One wheel notch over the middle of the sheet of `tab` (alternately in and
// out) until the sheet is repainted.
void BM_ZoomStepToRepaintedSheet(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  auto form = ShownForm(tab);
  TPaintBox* box = form->PaintBoxes[static_cast<size_t>(tab)];
  const QPointF at(box->width() / 2.0, box->height() / 2.0);
  // Start zoomed in four notches: the texts large, much of the sheet outside the box.
  form->SheetWheel(tab, at.x(), at.y(), 4 * 120);
  Settle();
  TPaintCounter counter;
  box->installEventFilter(&counter);
  int delta = 120;
  for (auto _ : state) {
    QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
    delta = -delta;
    Settle();
  }
  state.counters["paints/iter"] = benchmark::Counter(counter.Paints, benchmark::Counter::kAvgIterations);
  state.counters["width"] = box->width();
  state.counters["height"] = box->height();
}
BENCHMARK(BM_ZoomStepToRepaintedSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One step of a drag with the middle button (10 pixels, alternately right and
// left) until the zoomed sheet of `tab` is repainted.
void BM_PanStepToRepaintedSheet(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  auto form = ShownForm(tab);
  TPaintBox* box = form->PaintBoxes[static_cast<size_t>(tab)];
  QPointF at(box->width() / 2.0, box->height() / 2.0);
  form->SheetWheel(tab, at.x(), at.y(), 4 * 120);
  Settle();
  QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                    Qt::NoModifier);
  QApplication::sendEvent(box, &press);
  double dx = 10;
  for (auto _ : state) {
    at.rx() += dx;
    dx = -dx;
    QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    Settle();
  }
  QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::MiddleButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(box, &release);
}
BENCHMARK(BM_PanStepToRepaintedSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The report of the example written to PDF in the background while the event
// loop turns: the longest time between two turns of the loop (a 1 ms timer
// measures it), and the whole report. LibreOffice must be installed. Arg 0
// measures the same loop for 5 s without a report: what the machine itself
// costs (other processes on a busy machine).
void BM_ReportEventLoopStall(benchmark::State& state) {
  const bool report = state.range(0) == 1;
  auto form = ShownForm(0);
  const std::string target =
      (std::filesystem::temp_directory_path() / ("kavrok-bench-" + std::to_string(::getpid()) + ".pdf"))
          .string();
  double longest = 0, total = 0, start = 0;
  for (auto _ : state) {
    TReportJob job(form->Input, form->Result, target);
    QElapsedTimer clock, gap;
    bool done = false;
    QObject::connect(&job, &TReportJob::Finished, [&] { done = true; });
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      longest = std::max(longest, static_cast<double>(gap.nsecsElapsed()) / 1e6);
      gap.restart();
    });
    clock.start();
    gap.start();
    tick.start();
    if (report) {
      job.Start();
    } else {
      QTimer::singleShot(5000, [&] { done = true; });
    }
    start = static_cast<double>(gap.nsecsElapsed()) / 1e6;
    longest = std::max(longest, start);
    gap.restart();
    while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    total = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (report && job.Outcome().Status != TReportStatus::Ok) state.SkipWithError(job.Outcome().Error.c_str());
  }
  std::filesystem::remove(target);
  state.counters["longest_stall_ms"] = longest;
  state.counters["start_ms"] = start;
  state.counters["report_s"] = total;
}
BENCHMARK(BM_ReportEventLoopStall)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
