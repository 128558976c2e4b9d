// The timer's rules over a port whose clock and single shot the test holds in its hands:
// when a period starts, when a shot is a tick, and where the next shot is armed.
#include "timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(TimerGrid, NextPeriodKeepsToTheGridAndDropsMissedPeriods)
{
    const struct {
        const char *name;
        std::int64_t signalled;
        nanoseconds elapsed;
        std::int64_t expected;
    } cases[] = {
        { "on time", 1, 100ms, 2 },
        { "woken a little early, the same period is not signalled twice", 1, 99'500us, 2 },
        { "a little late, the next one keeps its own due time", 1, 100'400us, 2 },
        { "late by two and a half periods, the missed ones are dropped", 1, 350ms, 4 },
        { "exactly at the due time of a later period, that one is dropped too", 1, 300ms, 4 },
        { "after 500 ticks the grid still holds", 500, 50'000'300us, 501 },
        { "the first period of a fresh start", 0, 0ms, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextTimerPeriod(c.signalled, c.elapsed, 100ms), c.expected);
    }
}

/// A clock that stands until moved and a shot that goes off only when the test says so.
class FakePort : public TimerPort {
public:
    nanoseconds now() const override { return clock; }
    void arm(milliseconds wait) override
    {
        armedFor = clock + wait;
        ++arms;
    }
    void cancel() override { armedFor.reset(); }
    bool held() const override { return holding; }

    nanoseconds clock = 7'250us; // any origin
    std::optional<nanoseconds> armedFor;
    int arms = 0;
    bool holding = false;
};

class TimerGridTest : public ::testing::Test {
protected:
    /// Lets the armed shot go off `late` after its time: whether it was a tick. The shot is
    /// spent either way, as a platform's single shot is.
    bool fire(nanoseconds late = 0ns)
    {
        EXPECT_TRUE(port.armedFor) << "no shot armed";
        if (!port.armedFor)
            return false;
        port.clock = *port.armedFor + late;
        port.armedFor.reset();
        return grid.shotFired();
    }
    nanoseconds armedIn() const { return port.armedFor ? *port.armedFor - port.clock : -1ns; }

    FakePort port;
    TimerGrid grid { port };
};

TEST_F(TimerGridTest, NewItRunsAtOneSecondFromItsStart)
{
    EXPECT_TRUE(grid.enabled());
    EXPECT_EQ(grid.interval(), 1000);
    EXPECT_FALSE(port.armedFor) << "nothing armed before the start";
    grid.restart();
    EXPECT_EQ(armedIn(), 1s);
}

TEST_F(TimerGridTest, TicksStayOnTheGridCountedFromTheStart)
{
    grid.setInterval(100);
    const nanoseconds started = port.clock;
    // Every wake-up 0.3 ms late, on a shot armed in whole milliseconds: the lateness must
    // not add up over a whole run (501 ticks of 100 ms take 50.1 s, not 50.25 s).
    for (int k = 1; k <= 501; ++k) {
        ASSERT_TRUE(fire(300us)) << "tick " << k;
        ASSERT_GE(port.clock - started, k * 100ms) << "tick " << k;
        ASSERT_LT(port.clock - started, k * 100ms + 1ms + 300us) << "tick " << k;
    }
}

TEST_F(TimerGridTest, WhereTheNextShotIsArmed)
{
    // From a start at 0: the clock when the first shot goes off, and when the next is due
    // (from the start; a fixed reference, not computed by the rule under test).
    const struct {
        const char *name;
        nanoseconds firedAt;
        nanoseconds nextDue;
    } cases[] = {
        { "on time", 100ms, 200ms },
        { "a little late: the next keeps its own time", 100'400us, 200ms },
        { "late by two and a half periods: the missed ones are dropped", 350ms, 400ms },
        { "exactly at a later period's time: that one is dropped too", 300ms, 400ms },
        { "early (a platform that wakes too soon): the same period is not signalled twice",
            99'500us, 200ms },
        { "a fraction of a millisecond before the next: rounded up, never ahead", 199'999'999ns,
            200ms },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        TimerGrid grid { port };
        grid.setInterval(100);
        const nanoseconds started = port.clock;
        port.clock = started + c.firedAt;
        EXPECT_TRUE(grid.shotFired());
        ASSERT_TRUE(port.armedFor);
        // Whole milliseconds, rounded up: never before the due time, less than 1 ms after.
        EXPECT_GE(*port.armedFor - started, c.nextDue);
        EXPECT_LT(*port.armedFor - started, c.nextDue + 1ms);
    }
}

TEST_F(TimerGridTest, WhatRestartsThePeriodAndWhatKeepsIt)
{
    const struct {
        const char *name;
        std::function<void(TimerGrid &)> poke;
        bool keepsPhase;
    } cases[] = {
        { "enabling a running timer", [](TimerGrid &g) { g.setEnabled(true); }, true },
        { "setting the same interval", [](TimerGrid &g) { g.setInterval(100); }, true },
        { "a negative interval: silent", [](TimerGrid &g) { g.setInterval(-5); }, false },
        { "switching off and on",
            [](TimerGrid &g) {
                g.setEnabled(false);
                g.setEnabled(true);
            },
            false },
        { "a changed interval", [](TimerGrid &g) { g.setInterval(101); }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        TimerGrid grid { port };
        grid.setInterval(100);
        const nanoseconds started = port.clock;
        port.clock = started + 40ms;
        const int arms = port.arms;
        c.poke(grid);
        if (c.keepsPhase) {
            EXPECT_EQ(port.arms, arms) << "armed again";
            ASSERT_TRUE(port.armedFor);
            EXPECT_EQ(*port.armedFor, started + 100ms);
        } else if (grid.interval() > 0) {
            ASSERT_TRUE(port.armedFor);
            EXPECT_EQ(*port.armedFor, port.clock + milliseconds(grid.interval()))
                << "a new period from now";
        } else {
            EXPECT_FALSE(port.armedFor) << "silent";
        }
    }
}

TEST_F(TimerGridTest, SilentWhileDisabledAtIntervalZeroOrHeld)
{
    const struct {
        const char *name;
        std::function<void(TimerGrid &, FakePort &)> silence;
        std::function<void(TimerGrid &, FakePort &)> wake;
    } cases[] = {
        { "disabled", [](TimerGrid &g, FakePort &) { g.setEnabled(false); },
            [](TimerGrid &g, FakePort &) { g.setEnabled(true); } },
        { "interval 0", [](TimerGrid &g, FakePort &) { g.setInterval(0); },
            [](TimerGrid &g, FakePort &) { g.setInterval(100); } },
        { "negative interval", [](TimerGrid &g, FakePort &) { g.setInterval(-20); },
            [](TimerGrid &g, FakePort &) { g.setInterval(100); } },
        { "held by the platform",
            [](TimerGrid &g, FakePort &p) {
                p.holding = true;
                g.restart();
            },
            [](TimerGrid &g, FakePort &p) {
                p.holding = false;
                g.restart();
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakePort port;
        TimerGrid grid { port };
        grid.setInterval(100);
        port.clock += 30ms;
        c.silence(grid, port);
        EXPECT_FALSE(port.armedFor) << "the shot is disarmed at once";
        EXPECT_GE(grid.interval(), 0);
        // A shot the platform had already queued before it was disarmed.
        port.clock += 200ms;
        EXPECT_FALSE(grid.shotFired()) << "a stale shot is no tick";
        EXPECT_FALSE(port.armedFor);
        c.wake(grid, port);
        ASSERT_TRUE(port.armedFor);
        EXPECT_EQ(*port.armedFor - port.clock, 100ms) << "a fresh period from now";
    }
}

TEST_F(TimerGridTest, AHandlerThatDisablesItHasTheLastWord)
{
    grid.setInterval(100);
    ASSERT_TRUE(fire());
    ASSERT_TRUE(port.armedFor) << "the next shot is armed before the handler runs";
    grid.setEnabled(false); // the handler
    EXPECT_FALSE(port.armedFor);
    grid.setEnabled(true);
    ASSERT_TRUE(port.armedFor);
    EXPECT_EQ(armedIn(), 100ms) << "enabled again: a fresh period";

    ASSERT_TRUE(fire());
    grid.setInterval(250); // a handler that changes the interval
    EXPECT_EQ(armedIn(), 250ms);
}

} // namespace
