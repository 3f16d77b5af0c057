// The desktop program on the offscreen platform: a keystroke in an edit box
// until the window is recalculated and repainted, one sheet painted alone,
// and the start until the window is painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QUndoStack>

#include "app/formmain.h"
#include "app/widgets.h"

namespace {

using namespace kavrok;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_app";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
  QWidget* box = tab < 3 ? static_cast<QWidget*>(form->PaintBoxes[tab]) : form->PageTabs->currentWidget();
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
BENCHMARK(BM_KeystrokeToRepaintedWindow)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One sheet painted into the paint box's image at the size it has in a
// 1600 x 900 window.
void BM_PaintSheet(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  auto form = ShownForm(index);
  const QSize size = form->PaintBoxes[index]->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    form->PaintBoxPaint(index, p, size.width(), size.height());
  }
  state.counters["elements"] = static_cast<double>(form->Drawings[index]->Elements.size());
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

}  // namespace
