// Keeping time: the main window driven by its own Timer1 for a whole run of 50 s, under the
// offscreen platform. Every executed tick (one that counts n up) is stamped with the steady
// clock when its timer event arrives; tick k should come (k - 1) × 100 ms after tick 1.
// Each repetition takes 50 s of wall-clock time.
#include "form1.h"
#include "plot_mapping.h"
#include "qt_widgets.h"
#include "teacher_tools.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ticksPerRun = 501;
constexpr double intervalMs = 100.0;

/// Stamps the timer events of one timer as they arrive.
class TimerEventClock : public QObject {
public:
    Clock::time_point last;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            last = Clock::now();
        return false;
    }
};

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void WholeRunOnOwnTimer(benchmark::State &state)
{
    double errorAtLastTick = 0;
    double latest = 0;
    double earliest = 0;
    double latestFromStart = 0;
    double earliestFromStart = 0;
    double longestGap = 0;
    int executed = 0;
    for (auto _ : state) {
        TForm1 form;
        TeacherTools tools(form);
        widget(&form)->show();
        if (!QTest::qWaitForWindowExposed(widget(&form))) {
            state.SkipWithError("the window was not exposed");
            return;
        }
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget(form.Speed), Qt::Key_Up);

        TimerEventClock arrival;
        widget(form.Timer1)->installEventFilter(&arrival);
        std::vector<Clock::time_point> ticks;
        ticks.reserve(ticksPerRun);
        QEventLoop loop;
        int lastN = 0;
        // Connected after the window's own handler, so it sees n after the tick.
        QObject::connect(widget(form.Timer1), &qt::TTimer::timer, &loop, [&] {
            if (form.Motion.n != lastN) {
                lastN = form.Motion.n;
                ticks.push_back(arrival.last);
            }
            // The tick after 501 changes nothing; the run is over.
            if (form.Motion.n == ticksPerRun && ticks.size() == ticksPerRun)
                loop.quit();
        });

        const Clock::time_point start = Clock::now();
        QTest::mouseClick(widget(form.B_Start), Qt::LeftButton);
        QTimer::singleShot(60 * 1000, &loop, &QEventLoop::quit);
        loop.exec();

        executed = int(ticks.size());
        if (executed != ticksPerRun) {
            state.SkipWithError("the run did not reach tick 501 within 60 s");
            return;
        }
        latest = earliest = latestFromStart = longestGap = 0;
        earliestFromStart = 1e9;
        for (int k = 1; k <= executed; ++k) {
            const double error = milliseconds(ticks[k - 1] - ticks[0]) - (k - 1) * intervalMs;
            latest = std::max(latest, error);
            earliest = std::min(earliest, error);
            // Against the click on "Start": tick k is due k × 100 ms after it.
            const double fromStart = milliseconds(ticks[k - 1] - start) - k * intervalMs;
            latestFromStart = std::max(latestFromStart, fromStart);
            earliestFromStart = std::min(earliestFromStart, fromStart);
            if (k > 1)
                longestGap = std::max(longestGap, milliseconds(ticks[k - 1] - ticks[k - 2]));
        }
        errorAtLastTick
            = milliseconds(ticks[executed - 1] - ticks[0]) - (executed - 1) * intervalMs;
        state.SetIterationTime(std::chrono::duration<double>(ticks.back() - ticks.front()).count());
    }
    state.counters["ticks"] = executed;
    state.counters["error_at_501_ms"] = errorAtLastTick;
    state.counters["latest_ms"] = latest;
    state.counters["earliest_ms"] = earliest;
    state.counters["latest_from_start_ms"] = latestFromStart;
    state.counters["earliest_from_start_ms"] = earliestFromStart;
    state.counters["longest_gap_ms"] = longestGap;
}
// The time reported is that from tick 1 to tick 501, ideally 50 s.
BENCHMARK(WholeRunOnOwnTimer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
