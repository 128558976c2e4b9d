// The track bar, as every back end must make it work: -10 … 10 with -10 at the top, one
// position per key, OnChange for what the user does and never for what the program sets.
#include "driver.h"

#include "form.h"
#include "track_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace contract;

/// A shown form with a track bar that records the position at every OnChange.
class TrackBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        bar.setBounds(Rect { 20, 20, 40, 200 });
        bar.OnChange = [this] { reported.push_back(bar.position()); };
        ASSERT_TRUE(showForm(form));
        bar.setFocus();
        settle();
    }

    TForm form;
    TTrackBar &bar = *new TTrackBar(form);
    std::vector<int> reported;
};

TEST_F(TrackBar, RangesFromMinusTenToTen)
{
    EXPECT_EQ(bar.minimum(), -10);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.position(), 0);
}

TEST_F(TrackBar, AKeyMovesOnePositionAndReportsPressAndRelease)
{
    // -10 stands at the top: Down and Right go towards 10.
    const struct {
        const char *name;
        Key key;
        int from, to;
        bool control = false, shift = false;
    } rows[] = {
        { "Down", Key::Down, 0, 1 },
        { "Up", Key::Up, 0, -1 },
        { "Right", Key::Right, 3, 4 },
        { "Left", Key::Left, 3, 2 },
        { "Page Down", Key::PageDown, -5, -4 },
        { "Page Up", Key::PageUp, -5, -6 },
        { "Home", Key::Home, 4, -10 },
        { "End", Key::End, 4, 10 },
        { "Down at the bottom end", Key::Down, 10, 10 },
        { "Up at the top end", Key::Up, -10, -10 },
        // The modifiers do not matter, as on a desktop slider.
        { "Control+Down", Key::Down, 2, 3, true },
        { "Control+Home", Key::Home, 2, -10, true },
        { "Shift+Up", Key::Up, 2, 1, false, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        bar.setPosition(row.from);
        reported.clear();
        pressKey(bar, KeyCombination { row.key, row.control, row.shift });
        settle();
        EXPECT_EQ(bar.position(), row.to);
        // The press and its release, also at an end of the range; the position is already
        // the new one when the press is reported.
        EXPECT_EQ(reported, (std::vector<int> { row.to, row.to }));
    }
}

TEST_F(TrackBar, SetPositionIsBoundedAndReportsNothing)
{
    const struct {
        int set, position;
    } rows[] = { { 3, 3 }, { -7, -7 }, { 10, 10 }, { 11, 10 }, { 250, 10 }, { -10, -10 },
        { -11, -10 }, { 0, 0 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.set);
        bar.setPosition(row.set);
        settle();
        EXPECT_EQ(bar.position(), row.position);
    }
    EXPECT_TRUE(reported.empty());
}

// The mouse on the slider, 200 pixels tall, its thumb in the middle at position 0: the same
// gestures give the same positions and reports on every platform.
TEST_F(TrackBar, AClickInTheChannelPagesOnePositionTowardIt)
{
    const struct {
        const char *name;
        int y, to;
    } rows[] = {
        { "near the bottom end: one down", 196, 1 },
        { "near the top end: one up", 4, -1 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        bar.setPosition(0);
        settle();
        reported.clear();
        click(bar, Point { 20, row.y });
        settle();
        EXPECT_EQ(bar.position(), row.to) << "never jumps to the click";
        // The page step, then the release.
        EXPECT_EQ(reported, (std::vector<int> { row.to, row.to }));
    }
}

TEST_F(TrackBar, AHeldChannelClickPagesOnStepByStepUntilTheThumbIsUnderThePointer)
{
    // Held just above the bottom end: the thumb pages down one position at a time (after
    // a pause, then quickly) until it stands under the pointer, and stays there.
    pressMouse(bar, Point { 20, 196 });
    ASSERT_TRUE(waitUntil([&] { return bar.position() == 10; }, std::chrono::seconds(10)));
    waitMilliseconds(300);
    releaseMouse(bar, Point { 20, 196 });
    settle();
    EXPECT_EQ(bar.position(), 10);
    std::vector<int> steps;
    for (int p = 1; p <= 10; ++p)
        steps.push_back(p);
    steps.push_back(10); // the release
    EXPECT_EQ(reported, steps) << "every position in turn, never a jump";
}

TEST_F(TrackBar, DraggingTheThumbMovesItAndTheReleaseAlwaysReports)
{
    // Pressed and let go on the thumb without a move: nothing moves, the release reports.
    click(bar, Point { 20, 100 });
    settle();
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(reported, (std::vector<int> { 0 }));

    reported.clear();
    pressMouse(bar, Point { 20, 100 });
    dragMouse(bar, Point { 20, 300 });
    settle();
    EXPECT_EQ(bar.position(), 10);
    dragMouse(bar, Point { 20, -100 });
    settle();
    EXPECT_EQ(bar.position(), -10);
    releaseMouse(bar, Point { 20, -100 });
    settle();
    EXPECT_EQ(reported, (std::vector<int> { 10, -10, -10 }));
}

TEST_F(TrackBar, ANotchOfTheWheelIsOnePosition)
{
    turnWheel(bar, Point { 20, 100 }, false);
    settle();
    EXPECT_EQ(bar.position(), 1) << "toward the user: the thumb goes down";
    turnWheel(bar, Point { 20, 100 }, true);
    turnWheel(bar, Point { 20, 100 }, true);
    settle();
    EXPECT_EQ(bar.position(), -1);
    EXPECT_EQ(reported, (std::vector<int> { 1, 0, -1 }));
}

TEST_F(TrackBar, ValueTextIsThePositionUnlessGivenAText)
{
    for (const int position : { 0, -3, 10 }) {
        bar.setPosition(position);
        EXPECT_EQ(bar.valueText(), std::to_string(position));
    }
    bar.setValueText([](int position) { return std::to_string(-position) + ",0 m/s²"; });
    bar.setPosition(-3);
    EXPECT_EQ(bar.valueText(), "3,0 m/s²");
    pressKey(bar, KeyCombination { Key::Down });
    EXPECT_EQ(bar.valueText(), "2,0 m/s²") << "follows the user's moves";
}

} // namespace
