// The repeating timer: when it ticks, when it does not, and how it keeps to its grid.
#include "timer_qt.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct PeriodCase {
    const char *name;
    std::int64_t signalled;
    std::chrono::nanoseconds elapsed;
    std::int64_t expected;
};

TEST(TimerSchedule, NextPeriodKeepsToTheGridAndDropsMissedPeriods)
{
    const PeriodCase cases[] = {
        { "on time", 1, 100ms, 2 },
        { "woken a little early, the same period is not signalled twice", 1, 99'500us, 2 },
        { "a little late, the next one keeps its own due time", 1, 100'400us, 2 },
        { "late by two and a half periods, the missed ones are dropped", 1, 350ms, 4 },
        { "exactly at the due time of a later period, that one is dropped too", 1, 300ms, 4 },
        { "after 500 ticks the grid still holds", 500, 50'000'300us, 501 },
        { "the first period of a fresh start", 0, 0ms, 1 },
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextTimerPeriod(c.signalled, c.elapsed, 100ms), c.expected);
    }
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&timer_, &qt::TTimer::timer, &timer_, [this] {
            ++ticks_;
            if (onTick_)
                onTick_();
        });
    }

    qt::TTimer timer_;
    int ticks_ = 0;
    std::function<void()> onTick_;
};

TEST_F(TimerTest, NewTimerRunsEverySecond)
{
    EXPECT_TRUE(timer_.enabled());
    EXPECT_EQ(timer_.interval(), 1000);
}

TEST_F(TimerTest, TicksRepeatedlyWhileEnabled)
{
    timer_.setInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks_ >= 3; }, 5000));
}

TEST_F(TimerTest, NeverTicksWhileDisabled)
{
    timer_.setInterval(10);
    timer_.setEnabled(false);
    EXPECT_FALSE(timer_.enabled());
    QTest::qWait(200);
    EXPECT_EQ(ticks_, 0);
}

TEST_F(TimerTest, IntervalZeroKeepsAnEnabledTimerSilent)
{
    timer_.setInterval(0);
    EXPECT_TRUE(timer_.enabled());
    QTest::qWait(200);
    EXPECT_EQ(ticks_, 0);

    timer_.setInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks_ >= 1; }, 5000));
}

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

TEST_F(TimerTest, EnablingAgainAfterDisablingTicksAgain)
{
    timer_.setInterval(10);
    timer_.setEnabled(false);
    timer_.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks_ >= 2; }, 5000));
}

struct PhaseCase {
    const char *name;
    int interval;
    // Done every 50 ms for 1.5 s while the timer runs.
    std::function<void(qt::TTimer &, int round)> poke;
    bool ticks;
};

TEST_F(TimerTest, WhatRestartsThePeriodAndWhatKeepsIt)
{
    const PhaseCase cases[] = {
        { "enabling a running timer keeps its phase", 200,
            [](qt::TTimer &timer, int) { timer.setEnabled(true); }, true },
        { "setting the same interval keeps the phase", 200,
            [](qt::TTimer &timer, int) { timer.setInterval(200); }, true },
        { "switching off and on starts a new period", 1000,
            [](qt::TTimer &timer, int) {
                timer.setEnabled(false);
                timer.setEnabled(true);
            },
            false },
        { "a changed interval starts a new period", 1000,
            [](qt::TTimer &timer, int round) { timer.setInterval(1000 + round % 2); }, false },
    };
    for (const PhaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        qt::TTimer timer;
        timer.setInterval(c.interval);
        int ticks = 0;
        QObject::connect(&timer, &qt::TTimer::timer, &timer, [&ticks] { ++ticks; });
        // A period that restarted at every poke would never come to an end.
        for (int round = 0; round < 30; ++round) {
            c.poke(timer, round);
            QTest::qWait(50);
        }
        if (c.ticks)
            EXPECT_GE(ticks, 1);
        else
            EXPECT_EQ(ticks, 0);
    }
}

} // namespace
