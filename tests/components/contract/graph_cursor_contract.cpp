// The graph cursor, as every back end must show it: a line at sample k on column k of every
// paint box, with the source's texts, following the mouse while the source is readable,
// pinned by a click and moved by the keys, drawn above the paint boxes and never into them.
#include "driver.h"

#include "button.h"
#include "form.h"
#include "graph_cursor.h"
#include "paint_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace contract;

constexpr Colour cursorColour = 0x0000FF;
constexpr int sampleCount = 90;

/// The texts the source gives for sample k.
std::vector<std::string> textsOf(int k)
{
    return { "t = " + std::to_string(k) + " s", "x = " + std::to_string(k * k) + " m" };
}

/// A shown form with two paint boxes under one cursor, with a red line drawn across each,
/// and a button that has the keyboard.
class GraphCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        upper.move(10, 10);
        lower.move(10, 90);
        button.setBounds(Rect { 250, 20, 100, 30 });
        for (TPaintBox *graph : { &upper, &lower }) {
            graph->canvas().setPenColor(0xFF0000);
            graph->canvas().moveTo(0, 30);
            graph->canvas().lineTo(100, 30);
        }
        ASSERT_TRUE(showForm(form));
        button.setFocus();
        settle();
    }

    /// Whether the screen shows the cursor's line on column `k` of both paint boxes, with
    /// the boxes' own pixels left as they were drawn.
    bool lineShownAt(int k)
    {
        settle();
        bool shown = true;
        for (const TPaintBox *graph : { &upper, &lower }) {
            for (const int y : { 45, 55 }) {
                shown = shown
                    && screenPixel(form, Point { graph->left() + k, graph->top() + y })
                        == cursorColour;
                EXPECT_EQ(graph->canvas().pixel(k, y), graph->canvas().background())
                    << "never drawn into the paint box";
            }
        }
        return shown;
    }
    /// Whether the screen shows both paint boxes exactly as drawn: no trace of a cursor.
    bool boxesAsDrawn()
    {
        settle();
        for (const TPaintBox *graph : { &upper, &lower }) {
            const Picture shown = screenArea(form, graph->bounds());
            for (int y = 0; y < graph->height(); ++y)
                for (int x = 0; x < graph->width(); ++x)
                    if (shown.pixel(x, y) != graph->canvas().pixel(x, y))
                        return false;
        }
        return true;
    }

    TForm form;
    TPaintBox &upper = *new TPaintBox(form, 100, 60);
    TPaintBox &lower = *new TPaintBox(form, 100, 60);
    TButton &button = *new TButton(form, "Start");
    bool readable = true;
    TGraphCursor &cursor = *new TGraphCursor(form, { &upper, &lower },
        TGraphCursor::Source { [this] { return readable; }, [] { return sampleCount; },
            [](int k) { return textsOf(k); } },
        TGraphCursor::Look { cursorColour, 0 });
};

TEST_F(GraphCursor, FollowsTheMouseOnTheSampleOfItsColumn)
{
    ASSERT_TRUE(boxesAsDrawn());
    EXPECT_FALSE(cursor.isShown());
    const struct {
        const char *name;
        TPaintBox *graph;
        int column, sample;
    } rows[] = {
        { "upper box", &upper, 5, 5 },
        { "lower box", &lower, 40, 40 },
        { "the last sample", &upper, sampleCount, sampleCount },
        { "beyond the last sample", &lower, 95, sampleCount },
        { "back on the upper box", &upper, 17, 17 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        moveMouse(*row.graph, Point { row.column, 20 });
        settle();
        ASSERT_TRUE(cursor.isShown());
        EXPECT_FALSE(cursor.isPinned());
        EXPECT_EQ(cursor.sample(), row.sample);
        EXPECT_EQ(cursor.texts(), textsOf(row.sample));
        EXPECT_TRUE(lineShownAt(row.sample));
    }
    leave(upper);
    settle();
    EXPECT_FALSE(cursor.isShown()) << "off the paint boxes, an unpinned cursor hides";
    EXPECT_TRUE(boxesAsDrawn()) << "and leaves nothing behind";
}

TEST_F(GraphCursor, NotReadableItNeverShows)
{
    readable = false;
    moveMouse(upper, Point { 30, 20 });
    settle();
    EXPECT_FALSE(cursor.isShown());
    click(lower, Point { 30, 20 });
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_FALSE(cursor.isPinned());
    EXPECT_EQ(form.focusedControl(), &button) << "the click took no keyboard";
    EXPECT_TRUE(boxesAsDrawn());
}

TEST_F(GraphCursor, AClickPinsItAndTheKeysMoveItUntilEscape)
{
    // The click comes where the cursor already shows: it reaches the paint box through it.
    moveMouse(upper, Point { 12, 20 });
    settle();
    ASSERT_TRUE(cursor.isShown());
    click(upper, Point { 20, 20 });
    settle();
    ASSERT_TRUE(cursor.isPinned());
    EXPECT_TRUE(cursor.isShown());
    EXPECT_EQ(cursor.sample(), 20);
    EXPECT_TRUE(upper.focused()) << "the clicked paint box has the keyboard";

    leave(upper);
    settle();
    EXPECT_TRUE(cursor.isShown()) << "pinned, it stays when the mouse goes";
    moveMouse(lower, Point { 60, 20 });
    settle();
    EXPECT_EQ(cursor.sample(), 20) << "pinned, it does not follow the mouse";

    const struct {
        Key key;
        int sample;
    } presses[] = { { Key::Right, 21 }, { Key::Right, 22 }, { Key::Left, 21 }, { Key::Home, 1 },
        { Key::Left, 1 }, { Key::End, sampleCount }, { Key::Right, sampleCount },
        { Key::Left, sampleCount - 1 } };
    for (const auto &press : presses) {
        pressKey(upper, KeyCombination { press.key });
        settle();
        EXPECT_EQ(cursor.sample(), press.sample);
        EXPECT_EQ(cursor.texts(), textsOf(press.sample));
    }
    EXPECT_TRUE(lineShownAt(sampleCount - 1));

    pressKey(upper, KeyCombination { Key::Escape });
    settle();
    EXPECT_FALSE(cursor.isPinned());
    EXPECT_FALSE(cursor.isShown());
    EXPECT_EQ(form.focusedControl(), &button) << "the keyboard goes back where it was";
    EXPECT_TRUE(boxesAsDrawn());
}

TEST_F(GraphCursor, DismissHidesItPinnedOrNot)
{
    moveMouse(lower, Point { 30, 20 });
    settle();
    ASSERT_TRUE(cursor.isShown());
    cursor.dismiss();
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_TRUE(boxesAsDrawn());

    click(lower, Point { 44, 20 });
    settle();
    ASSERT_TRUE(cursor.isPinned());
    cursor.dismiss();
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_FALSE(cursor.isPinned());
    EXPECT_EQ(form.focusedControl(), &button) << "the paint box hands the keyboard back";
    EXPECT_TRUE(boxesAsDrawn());
}

} // namespace
