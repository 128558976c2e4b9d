// The timer on Qt: what only the platform's event queue can do to it. Its rules are tested
// over a fake port (timer_grid_test.cpp) and its ticks in real time by the contract suite.
#include "form.h"
#include "qt_widgets.h"
#include "timer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timer_.OnTimer = [this] {
            ++ticks_;
            if (onTick_)
                onTick_();
        };
    }

    TForm form_;
    TTimer &timer_ = *new TTimer(form_);
    int ticks_ = 0;
    std::function<void()> onTick_;
};

TEST_F(TimerTest, DisablingAfterTheTickIsDueStillStopsIt)
{
    timer_.setInterval(5);
    // The tick falls due while the thread is busy, then the timer is switched off before the
    // event loop gets the chance to deliver it.
    std::this_thread::sleep_for(50ms);
    timer_.setEnabled(false);
    QTest::qWait(100);
    EXPECT_EQ(ticks_, 0);
}

TEST_F(TimerTest, DisablingFromItsOwnHandlerStopsIt)
{
    timer_.setInterval(5);
    onTick_ = [this] {
        timer_.setEnabled(false);
        // Ticks that fell due meanwhile must not arrive either.
        std::this_thread::sleep_for(20ms);
    };
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks_ >= 1; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(ticks_, 1);
}

TEST_F(TimerTest, ATickIsTheSignalOfItsQtObject)
{
    timer_.setEnabled(false);
    // Tests of the window tick it by hand through the signal.
    emit widget(&timer_)->timer();
    EXPECT_EQ(ticks_, 1);
}

} // namespace
