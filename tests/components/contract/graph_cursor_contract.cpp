// The graph cursor, as every back end must show it: a line at sample k on column k of every
// paint box, with the source's texts, following the mouse while the source is readable,
// pinned by a click and moved by the keys, drawn above the paint boxes and never into them.
#include "driver.h"

#include "button.h"
#include "form.h"
#include "graph_cursor.h"
#include "paint_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace contract;

constexpr Colour cursorColour = 0x0000FF;
constexpr int sampleCount = 190;

/// The texts the source gives for sample k: `lines` of them.
std::vector<std::string> textsOf(int k, int lines = 2)
{
    std::vector<std::string> texts { "t = " + std::to_string(k) + " s",
        "x = " + std::to_string(k * k) + " m", "v = 0 m/s", "a = 0 m/s²" };
    texts.resize(static_cast<std::size_t>(lines));
    return texts;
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
    TPaintBox &upper = *new TPaintBox(form, 200, 60);
    TPaintBox &lower = *new TPaintBox(form, 200, 60);
    TButton &button = *new TButton(form, "Start");
    bool readable = true;
    int lines = 2;
    TGraphCursor &cursor = *new TGraphCursor(form, { &upper, &lower },
        TGraphCursor::Source { [this] { return readable; }, [] { return sampleCount; },
            [this](int k) { return textsOf(k, lines); } },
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
        { "beyond the last sample", &lower, 195, sampleCount },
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

TEST_F(GraphCursor, AClickInTheOtherPaintBoxPinsItThereAndEscapeStillGivesTheKeysBack)
{
    click(upper, Point { 20, 20 });
    settle();
    ASSERT_TRUE(cursor.isPinned());
    // The keyboard goes from one paint box to the other: it has not left the paint boxes.
    click(lower, Point { 50, 20 });
    settle();
    EXPECT_TRUE(cursor.isPinned());
    EXPECT_TRUE(cursor.isShown());
    EXPECT_EQ(cursor.sample(), 50);
    EXPECT_TRUE(lower.focused());
    EXPECT_TRUE(lineShownAt(50));
    pressKey(lower, KeyCombination { Key::Right });
    settle();
    EXPECT_EQ(cursor.sample(), 51);
    pressKey(lower, KeyCombination { Key::Escape });
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_EQ(form.focusedControl(), &button) << "the keyboard goes back to the button";
    EXPECT_TRUE(boxesAsDrawn());
}

TEST_F(GraphCursor, TabLetsItGoAndGoesOnFromTheControlThatHadTheKeys)
{
    TButton &next = *new TButton(form, "Exit");
    next.setBounds(Rect { 250, 60, 100, 30 });
    TButton &first = *new TButton(form, "Stop");
    first.setBounds(Rect { 250, 100, 100, 30 });
    form.setTabOrder({ &first, &button, &next });
    // Made on a form already on the screen: shown by hand.
    next.show();
    first.show();
    settle();
    button.setFocus();
    settle();
    click(upper, Point { 20, 20 });
    settle();
    ASSERT_TRUE(cursor.isPinned());
    pressKey(upper, KeyCombination { Key::Tab });
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_EQ(form.focusedControl(), &next) << "on from the button, not from the paint box";

    click(lower, Point { 30, 20 });
    settle();
    ASSERT_TRUE(cursor.isPinned());
    pressKey(lower, KeyCombination { Key::Tab, false, true });
    settle();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_EQ(form.focusedControl(), &button) << "Shift+Tab: back from the button before";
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

TEST_F(GraphCursor, AKeyThatMovesACursorThatCanNoLongerBeReadDismissesIt)
{
    for (const Key key : { Key::Right, Key::Left, Key::Home, Key::End }) {
        SCOPED_TRACE(static_cast<int>(key));
        readable = true;
        click(upper, Point { 30, 20 });
        settle();
        ASSERT_TRUE(cursor.isPinned());
        // The run goes on, or the graphs are wiped: nothing to read at the cursor now.
        readable = false;
        pressKey(upper, KeyCombination { key });
        settle();
        EXPECT_FALSE(cursor.isShown());
        EXPECT_FALSE(cursor.isPinned());
        EXPECT_EQ(form.focusedControl(), &button) << "the keyboard goes back where it was";
        EXPECT_TRUE(boxesAsDrawn());
    }
}

TEST_F(GraphCursor, TheBoxStandsBesideTheLineWithinThePaintBoxes)
{
    // The paint boxes and what lies between them: columns 10 to 209, rows 10 to 149.
    const Rect area { 10, 10, 200, 140 };
    const auto inside = [&](const Rect &box) {
        return box.left >= area.left && box.right() <= area.right() && box.top >= area.top
            && box.bottom() <= area.bottom();
    };
    // The box's border is black on the screen all round, where the box says it is.
    const auto framed = [&](const Rect &box) {
        settle();
        return screenPixel(form, Point { box.left, box.top + box.height / 2 }) == 0x000000
            && screenPixel(form, Point { box.right() - 1, box.top + box.height / 2 }) == 0x000000
            && screenPixel(form, Point { box.left + box.width / 2, box.top }) == 0x000000
            && screenPixel(form, Point { box.left + box.width / 2, box.bottom() - 1 }) == 0x000000;
    };
    int lineHeight[5] = {};
    for (const int count : { 2, 4 }) {
        lines = count;
        const struct {
            const char *name;
            TPaintBox *graph;
            int column;
            bool right;
        } rows[] = {
            { "near the left edge: right of the line", &upper, 5, true },
            { "near the right edge: left of it", &upper, 185, false },
            { "on the lower box", &lower, 20, true },
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", lines " + std::to_string(count));
            moveMouse(*row.graph, Point { row.column, 20 });
            settle();
            ASSERT_TRUE(cursor.isShown());
            const Rect box = cursor.box();
            const int line = row.graph->left() + row.column;
            EXPECT_TRUE(inside(box)) << "sample " << cursor.sample() << " box " << box.left << ","
                                     << box.top << " " << box.width << "x" << box.height;
            if (row.right)
                EXPECT_EQ(box.left, line + 1 + TGraphCursor::boxGap);
            else
                EXPECT_EQ(box.right(), line - TGraphCursor::boxGap);
            // Its top a little below the paint box's, unless that would take it below them.
            EXPECT_EQ(box.top,
                std::min(row.graph->top() + TGraphCursor::boxGap, area.bottom() - box.height));
            EXPECT_TRUE(framed(box));
            lineHeight[count] = (box.height - 2 * TGraphCursor::boxPadding) / count;
        }
    }
    // Lettered at 13 px: a line of text is 14 to 17 pixels high (11 px would make 13).
    EXPECT_EQ(lineHeight[2], lineHeight[4]);
    EXPECT_GE(lineHeight[4], 14);
    EXPECT_LE(lineHeight[4], 17);
}

} // namespace
