// The slider's pointer machine over a fake platform: a track of 21 positions, 10 pixels
// apart, the thumb 10 pixels long (position p drawn over pixels 10(p+10) … 10(p+10)+9), a
// repeat shot the test fires by hand, and every report and shown position written down.
#include "track_bar.h"
#include "track_bar_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class FakeSlider : public TrackBarPointerPort {
public:
    int position() const override { return m_position; }
    void showPosition(int position) override { m_position = position; }
    void report() override { reports.push_back(m_position); }
    int thumbStart() const override { return 10 * (m_position + 10); }
    int thumbEnd() const override { return thumbStart() + 9; }
    int positionForThumbAt(int start) const override
    {
        return static_cast<int>(std::floor(start / 10.0 + 0.5)) - 10;
    }
    void armRepeat(int milliseconds) override { armed = milliseconds; }
    void cancelRepeat() override { armed = 0; }
    void showPressed(bool pressed) override { pressedLook = pressed; }

    /// Where the middle of position p's thumb is.
    static int middleOf(int p) { return 10 * (p + 10) + 5; }

    std::vector<int> reports;
    int armed = 0;
    bool pressedLook = false;
    int m_position = 0;
};

class Pointer : public ::testing::Test {
protected:
    /// A press at `along`, on the thumb where the fake draws it.
    bool press(int pointer, bool primary, int along)
    {
        const bool onThumb = along >= slider.thumbStart() && along <= slider.thumbEnd();
        return machine.pressed(pointer, primary, along, onThumb);
    }

    FakeSlider slider;
    TrackBarPointer machine { slider };
};

TEST_F(Pointer, APressOnTheThumbDragsItAndEveryPositionPassedReports)
{
    ASSERT_TRUE(press(1, true, FakeSlider::middleOf(0) + 3));
    EXPECT_TRUE(slider.reports.empty()) << "the press on the thumb moves nothing";
    EXPECT_TRUE(slider.pressedLook);
    // Held 3 pixels below its middle: the thumb keeps that grip.
    machine.moved(1, FakeSlider::middleOf(2) + 3);
    machine.moved(1, FakeSlider::middleOf(2) + 4);
    machine.moved(1, FakeSlider::middleOf(-3) + 3);
    machine.moved(1, 10000);
    EXPECT_EQ(slider.reports, (std::vector<int> { 2, -3, 10 }));
    machine.moved(7, FakeSlider::middleOf(0));
    EXPECT_EQ(slider.position(), 10) << "another pointer's move is not the drag's";
    machine.released(1);
    EXPECT_EQ(slider.reports, (std::vector<int> { 2, -3, 10, 10 })) << "the release reports";
    EXPECT_FALSE(slider.pressedLook);
    EXPECT_FALSE(machine.pressing());
}

TEST_F(Pointer, AClickInTheChannelPagesTowardThePointerAndRepeatsWhileHeld)
{
    const struct {
        const char *name;
        int from;
        int along;
        int repeats;
        int to;
    } rows[] = {
        { "below the thumb: one down", 0, FakeSlider::middleOf(5), 0, 1 },
        { "above the thumb: one up", 0, FakeSlider::middleOf(-7), 0, -1 },
        { "held: on until the thumb is under the pointer", 0, FakeSlider::middleOf(4), 10, 4 },
        { "held above", 2, FakeSlider::middleOf(-1), 5, -1 },
        { "at the bottom end, below it: stays, reported", 10, 500, 3, 10 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        slider = FakeSlider {};
        slider.m_position = row.from;
        ASSERT_TRUE(press(1, true, row.along));
        EXPECT_EQ(slider.armed, TrackBarPointer::repeatDelayMs);
        for (int i = 0; i < row.repeats; ++i) {
            machine.repeatDue();
            EXPECT_EQ(slider.armed, TrackBarPointer::repeatIntervalMs);
        }
        machine.released(1);
        EXPECT_EQ(slider.position(), row.to);
        EXPECT_EQ(slider.armed, 0) << "the release stops the repeat";
        // One report per page step that came due (all of them while the pointer lay beyond
        // the thumb), and the release's.
        const int steps = std::min(std::abs(row.to - row.from), row.repeats + 1);
        EXPECT_GE(slider.reports.size(), static_cast<std::size_t>(steps + 1));
        EXPECT_EQ(slider.reports.back(), row.to);
    }
}

TEST_F(Pointer, TheHeldChannelClickFollowsThePointerButNeverTurnsBack)
{
    press(1, true, FakeSlider::middleOf(8));
    EXPECT_EQ(slider.position(), 1);
    machine.moved(1, FakeSlider::middleOf(2));
    for (int i = 0; i < 5; ++i)
        machine.repeatDue();
    EXPECT_EQ(slider.position(), 2) << "paging stops once the thumb is under the pointer";
    machine.moved(1, FakeSlider::middleOf(-6));
    machine.repeatDue();
    EXPECT_EQ(slider.position(), 2) << "the pointer above the thumb pages nowhere";
    machine.released(1);
}

TEST_F(Pointer, APressBesideTheThumbPagesNowhereButItsReleaseReports)
{
    ASSERT_TRUE(machine.pressed(1, true, FakeSlider::middleOf(0), false));
    machine.repeatDue();
    machine.repeatDue();
    EXPECT_TRUE(slider.reports.empty());
    machine.released(1);
    EXPECT_EQ(slider.reports, (std::vector<int> { 0 }));
}

TEST_F(Pointer, AFingerOnTheTrackBringsTheThumbThereAndDragsItOn)
{
    ASSERT_TRUE(machine.pressed(1, true, FakeSlider::middleOf(7), false, true));
    EXPECT_EQ(slider.position(), 7);
    EXPECT_EQ(slider.armed, 0) << "no paging";
    machine.moved(1, FakeSlider::middleOf(5));
    machine.released(1);
    EXPECT_EQ(slider.reports, (std::vector<int> { 7, 5, 5 }));
}

TEST_F(Pointer, OnlyThePrimaryButtonAndASecondPointerVoidsTheGesture)
{
    EXPECT_FALSE(press(1, false, FakeSlider::middleOf(6)));
    EXPECT_EQ(slider.position(), 0);
    EXPECT_TRUE(slider.reports.empty());

    // A pinch that starts on the thumb: the second finger puts it back.
    press(1, true, FakeSlider::middleOf(0));
    machine.moved(1, FakeSlider::middleOf(2));
    press(2, true, FakeSlider::middleOf(9));
    EXPECT_EQ(slider.position(), 0);
    machine.moved(1, FakeSlider::middleOf(5));
    machine.moved(2, FakeSlider::middleOf(7));
    machine.released(2);
    machine.released(1);
    EXPECT_EQ(slider.position(), 0);
    EXPECT_EQ(slider.reports, (std::vector<int> { 2, 0 }));

    // Two fingers together, the first on the track: its page step is taken back.
    slider.reports.clear();
    press(3, true, FakeSlider::middleOf(-8));
    press(4, true, FakeSlider::middleOf(-8));
    machine.repeatDue();
    machine.released(3);
    machine.released(4);
    EXPECT_EQ(slider.position(), 0);
    EXPECT_EQ(slider.armed, 0);
    EXPECT_EQ(slider.reports, (std::vector<int> { -1, 0 }));
    EXPECT_FALSE(machine.pressing());

    // A drag the platform takes over for a pinch of its own.
    slider.reports.clear();
    press(5, true, FakeSlider::middleOf(0));
    machine.moved(5, FakeSlider::middleOf(3));
    machine.cancelled(5);
    EXPECT_EQ(slider.position(), 0);
    EXPECT_EQ(slider.reports, (std::vector<int> { 3, 0 }));
    EXPECT_FALSE(machine.pressing());
}

TEST_F(Pointer, TheWheelAddsUpItsTurns)
{
    const struct {
        const char *name;
        int from;
        std::vector<int> deltas;
        bool pageWise;
        int to;
        int reports;
    } rows[] = {
        { "a notch up: one up", 0, { 120 }, false, -1, 1 },
        { "a notch down: one down", 0, { -120 }, false, 1, 1 },
        { "three notches", 0, { 120, 120, 120 }, false, -3, 3 },
        { "a third of a notch is a position", 0, { 40 }, false, -1, 1 },
        { "a sixth adds up with the next", 0, { 20, 20 }, false, -1, 1 },
        { "a sixth alone is nothing", 0, { 20 }, false, 0, 0 },
        { "the other way starts afresh", 0, { 20, -20, -20 }, false, 1, 1 },
        { "a big turn is one position", 0, { 600 }, false, -1, 1 },
        { "at the top end: stays, reported", -10, { 120 }, false, -10, 1 },
        { "page-wise a notch is a position", 0, { 120 }, true, -1, 1 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        slider = FakeSlider {};
        slider.m_position = row.from;
        TrackBarPointer fresh { slider };
        for (int delta : row.deltas)
            fresh.wheel(delta, row.pageWise);
        EXPECT_EQ(slider.position(), row.to);
        EXPECT_EQ(slider.reports.size(), static_cast<std::size_t>(row.reports));
    }
}

} // namespace
