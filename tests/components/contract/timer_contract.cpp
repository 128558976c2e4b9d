// The timer, as every back end must run it: OnTimer ticks while enabled, on a grid counted
// from when it was started and never ahead of it, and not at all while disabled. Waits are
// generous bounds for slow machines, never claims about speed.
#include "driver.h"

#include "form.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace contract;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds patience { 10 };

class Timer : public ::testing::Test {
protected:
    void SetUp() override
    {
        timer.OnTimer = [this] { tickTimes.push_back(Clock::now()); };
    }
    int ticks() const { return static_cast<int>(tickTimes.size()); }

    TForm form;
    TTimer &timer = *new TTimer(form);
    std::vector<Clock::time_point> tickTimes;
};

TEST_F(Timer, NewItIsEnabledAtOneSecond)
{
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
}

TEST_F(Timer, TicksWhileEnabledNeverAheadOfItsGrid)
{
    timer.setEnabled(false);
    timer.setInterval(15);
    EXPECT_EQ(timer.interval(), 15);
    const Clock::time_point started = Clock::now();
    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return ticks() >= 5; }, patience));
    timer.setEnabled(false);
    // Tick k is due k intervals after the start; ticks missed may be dropped, so tick k
    // comes k intervals after the start at the earliest.
    for (int k = 1; k <= ticks(); ++k)
        EXPECT_GE(tickTimes[k - 1] - started, k * std::chrono::milliseconds(15)) << "tick " << k;
}

TEST_F(Timer, IsSilentWhileDisabledOrAtIntervalZero)
{
    const struct {
        const char *name;
        bool enabled;
        int interval;
    } rows[] = { { "disabled", false, 5 }, { "interval 0", true, 0 },
        { "negative interval", true, -20 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        tickTimes.clear();
        timer.setInterval(row.interval);
        timer.setEnabled(row.enabled);
        waitMilliseconds(80);
        EXPECT_EQ(ticks(), 0);
    }
    EXPECT_EQ(timer.interval(), 0) << "a negative interval counts as 0";
    timer.setInterval(5);
    EXPECT_TRUE(waitUntil([&] { return ticks() >= 1; }, patience)) << "and ticks once it has one";
}

TEST_F(Timer, DisabledFromItsOwnHandlerItStopsAtOnce)
{
    timer.OnTimer = [this] {
        tickTimes.push_back(Clock::now());
        timer.setEnabled(false);
    };
    timer.setInterval(5);
    ASSERT_TRUE(waitUntil([&] { return ticks() >= 1; }, patience));
    waitMilliseconds(80);
    EXPECT_EQ(ticks(), 1);
    EXPECT_FALSE(timer.enabled());

    timer.setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return ticks() >= 2; }, patience)) << "enabled again, it ticks";
    waitMilliseconds(80);
    EXPECT_EQ(ticks(), 2);
}

TEST_F(Timer, WhatRestartsThePeriodAndWhatKeepsIt)
{
    // Poked every few milliseconds: a period kept runs out and ticks, a period restarted at
    // every poke never comes to an end (5 s is far beyond the time the pokes take).
    const struct {
        const char *name;
        int interval;
        std::function<void(TTimer &, int round)> poke;
        bool ticks;
    } rows[] = {
        { "enabling a running timer keeps its phase", 60,
            [](TTimer &t, int) { t.setEnabled(true); }, true },
        { "setting the same interval keeps the phase", 60,
            [](TTimer &t, int) { t.setInterval(60); }, true },
        { "switching off and on starts a new period", 5000,
            [](TTimer &t, int) {
                t.setEnabled(false);
                t.setEnabled(true);
            },
            false },
        { "a changed interval starts a new period", 5000,
            [](TTimer &t, int round) { t.setInterval(5000 + round % 2); }, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        timer.setEnabled(false);
        timer.setInterval(row.interval);
        tickTimes.clear();
        timer.setEnabled(true);
        const auto end = Clock::now() + (row.ticks ? patience : std::chrono::milliseconds(300));
        for (int round = 0; Clock::now() < end && !(row.ticks && ticks() > 0); ++round) {
            row.poke(timer, round);
            waitMilliseconds(10);
        }
        EXPECT_EQ(ticks() > 0, row.ticks);
    }
}

} // namespace
