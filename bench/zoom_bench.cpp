// The cost of a tick through the real main window at each step of the projector zoom,
// under the offscreen platform on a 1024 × 768 screen (from 150 % on the window is fitted to
// it and scrolls). A whole run of 501 ticks at a = 3 m/s², each with its repaint.
#include "form1.h"
#include "plot_mapping.h"
#include "qt_widgets.h"
#include "teacher_tools.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void settle()
{
    // A queued flush of a plot area posts the update request of the window, so twice.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

void WholeRunZoomed(benchmark::State &state)
{
    auto form = std::make_unique<TForm1>();
    TeacherTools tools(*form);
    widget(form.get())->show();
    if (!QTest::qWaitForWindowExposed(widget(form.get())))
        qFatal("the window was not exposed");
    tools.zoom()->setPercent(int(state.range(0)));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    form->Timer1->setInterval(3600 * 1000);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        widget(form->B_Start)->click();
        settle();
        state.ResumeTiming();
        while (form->Motion.n < 501) {
            form->Timer1Timer();
            settle();
        }
    }
    // Microseconds of CPU per tick.
    state.counters["us_per_tick"] = benchmark::Counter(501.0 * double(state.iterations()) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRunZoomed)
    ->ArgName("percent")
    ->Arg(100)
    ->Arg(125)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
