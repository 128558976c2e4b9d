// The cost of a tick through the real main window under the offscreen platform: the six
// display operations, the readouts, the scenery and the repaint of everything that changed
// on the screen, until the event loop is idle again.
//
// Each benchmark runs twice: with the window's client area as the offscreen platform gives
// it (no frame, so 808 × 580, and no scroll bar ever shows), and at 806 × 555, the client
// area the window gets inside openbox's frame, where the automatic scroll bars come and go
// while the scenery sticks out of the window.
#include "form1.h"
#include "plot_mapping.h"
#include "qt_widgets.h"
#include "teacher_tools.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

/// Counts the paint events of every widget and the pixels they cover.
class PaintCounter : public QObject {
public:
    int events = 0;
    qint64 pixels = 0;

    void reset()
    {
        events = 0;
        pixels = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++events;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

/// Everything that is pending (queued flushes of the plot areas, label and scenery moves,
/// the update request of the window) is handled and painted into the backing store, which
/// is then flushed to the platform.
void settle()
{
    // A queued flush of a plot area posts the update request of the window, so twice.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

/// The window as the program shows it, the slider moved three positions up (a = 3 m/s²)
/// and "Start" clicked. Its own timer is slowed down so that only the benchmark ticks.
struct Window {
    explicit Window(bool openboxClientArea)
    {
        form = std::make_unique<TForm1>();
        tools = std::make_unique<TeacherTools>(*form);
        widget(form.get())->show();
        if (!QTest::qWaitForWindowExposed(widget(form.get())))
            qFatal("the window was not exposed");
        if (openboxClientArea) {
            widget(form.get())->resize(806, 555);
            settle();
        }
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget(form->Speed), Qt::Key_Up);
        QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
        form->Timer1->setInterval(3600 * 1000);
        settle();
    }

    /// Ticks with a repaint after each one until tick `n` has run.
    void advanceTo(int n)
    {
        while (form->Motion.n < n) {
            form->Timer1Timer();
            settle();
        }
    }

    std::array<qt::TImage *, 6> scenery() const
    {
        return { widget(form->Baum1), widget(form->Baake1), widget(form->Baum2),
            widget(form->Baum3), widget(form->Baum4), widget(form->Baum5) };
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TeacherTools> tools;
};

// The worst tick of a run: tick 501 at a = 3 m/s², which draws the six axes and
// 3 × 500 curve segments, rewrites the readouts, moves the scenery by 150 pixels and
// repaints what changed. Before each repetition the motion record and the scenery go back
// to where tick 500 left them (outside the timed part).
void WorstTick(benchmark::State &state)
{
    Window window(state.range(0) != 0);
    window.advanceTo(500);
    const auto atTick500 = std::make_unique<MotionState>(window.form->Motion);
    std::array<int, 6> left {};
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = window.scenery()[i]->x();

    PaintCounter paints;
    qApp->installEventFilter(&paints);
    for (auto _ : state) {
        state.PauseTiming();
        window.form->Motion = *atTick500;
        for (std::size_t i = 0; i < left.size(); ++i)
            window.scenery()[i]->move(left[i], window.scenery()[i]->y());
        settle();
        paints.reset();
        state.ResumeTiming();

        window.form->Timer1Timer();
        settle();
    }
    qApp->removeEventFilter(&paints);
    if (window.form->Motion.n != 501)
        state.SkipWithError("tick 501 did not run");
    state.counters["paint_events"] = paints.events;
    state.counters["painted_pixels"] = double(paints.pixels);
}
BENCHMARK(WorstTick)->ArgName("openbox_client")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole run of 501 ticks at a = 3 m/s², each with its repaint, from the click on
// "Start" on: the mean cost of a tick, including the light ones at the beginning.
void WholeRun(benchmark::State &state)
{
    Window window(state.range(0) != 0);
    PaintCounter paints;
    qApp->installEventFilter(&paints);
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(widget(window.form->B_Start), Qt::LeftButton);
        settle();
        paints.reset();
        state.ResumeTiming();
        window.advanceTo(501);
    }
    qApp->removeEventFilter(&paints);
    state.counters["paint_events_per_tick"] = paints.events / 501.0;
    state.counters["painted_pixels_per_tick"] = double(paints.pixels) / 501.0;
    // Microseconds of CPU per tick.
    state.counters["us_per_tick"] = benchmark::Counter(501.0 * double(state.iterations()) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRun)->ArgName("openbox_client")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
