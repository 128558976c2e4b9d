// The form, as every back end must show it: its outer size, the automatic scroll bars, the
// repaint that erases the paint boxes, the keyboard's way through the controls and the
// window's shortcuts.
#include "driver.h"

#include "button.h"
#include "form.h"
#include "image.h"
#include "paint_box.h"
#include "track_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace contract;

// The parameter is the outer size asked for. The test body makes its own form, so no size inherits
// bounds from the one before it.
class FormOuterSize : public ::testing::TestWithParam<Size> { };

TEST_P(FormOuterSize, IsTheWholeWindowFrameIncluded)
{
    const Size outer = GetParam();
    TForm form;
    form.setOuterBounds(20, 10, outer.width, outer.height);
    ASSERT_TRUE(showForm(form));
    EXPECT_EQ(form.outerWidth(), outer.width);
    // The client area is what is left inside the frame, whatever frame the platform draws.
    EXPECT_LE(form.width(), outer.width);
    EXPECT_LE(form.height(), outer.height);
    // The bounds leave a platform less than 40 pixels of frame across and less than 80 down: at
    // 400 × 300 the client area must be 361 to 400 wide and 221 to 300 high.
    EXPECT_GT(form.width(), outer.width - 40);
    EXPECT_GT(form.height(), outer.height - 80);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormOuterSize,
    ::testing::Values(Size { 808, 580 }, Size { 400, 300 }, Size { 640, 480 }),
    [](const ::testing::TestParamInfo<Size> &info) {
        // Gives test names such as 808x580. GoogleTest accepts only letters, digits and
        // underscores here, hence a plain x rather than the sign ×.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

/// A shown form of outer size 400 × 300 with a picture, a hidden picture and a paint box.
class FormWithComponents : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        tree.setBounds(Rect { 10, 10, 50, 50 });
        hiddenTree.setBounds(Rect { 10, 10, 50, 50 });
        hiddenTree.hide();
        area.move(20, 100);
        ASSERT_TRUE(showForm(form));
        // Nothing sticks out yet, so the client area is the whole inside of the window.
        clientWidth = form.width();
        // Both sizes are taken before a test moves anything: a scroll bar shown later could take
        // its share of the client area and shift the edges the tests aim at.
        clientHeight = form.height();
    }

    // Must stay above the controls: members are initialised in the order declared, and the
    // constructors below are handed this form.
    TForm form;
    TImage &tree = *new TImage(form, "tree");
    TImage &hiddenTree = *new TImage(form, "tree");
    TPaintBox &area = *new TPaintBox(form, 100, 50);
    int clientWidth = 0;
    int clientHeight = 0;
};

TEST_F(FormWithComponents, ScrollBarShowsExactlyWhileAVisibleControlReachesBeyond)
{
    EXPECT_FALSE(form.horizontalScrollBarShown());
    EXPECT_FALSE(form.verticalScrollBarShown());
    // One change and the state of both bars expected after it. The changes add up: a step starts
    // from what the steps before it left on the form.
    struct Step {
        const char *name;
        std::function<void()> change;
        bool horizontal, vertical;
    };
    // The edge cases follow from the sizes. The picture is 50 wide, so with its left at
    // clientWidth - 50 it ends exactly on the client edge, and at clientWidth - 49 one pixel past
    // it. The paint box is 50 high and does the same at the bottom. When one bar appears the other
    // must stay away, although the client area may have shrunk: the remaining controls end by
    // column 120 and row 150, far inside.
    const Step steps[] = {
        { "right edge on the client edge", [&] { tree.move(clientWidth - 50, 10); }, false, false },
        { "one pixel beyond on the right", [&] { tree.move(clientWidth - 49, 10); }, true, false },
        { "back inside", [&] { tree.move(10, 10); }, false, false },
        { "hidden, far beyond both edges", [&] { hiddenTree.move(1000, 1000); }, false, false },
        { "the hidden one shown", [&] { hiddenTree.show(); }, true, true },
        { "and hidden again", [&] { hiddenTree.hide(); }, false, false },
        { "bottom edge on the client edge", [&] { area.move(20, clientHeight - 50); }, false,
            false },
        { "one pixel below", [&] { area.move(20, clientHeight - 49); }, false, true },
        { "hidden while below", [&] { area.hide(); }, false, false },
        { "shown again", [&] { area.show(); }, false, true },
        { "resized to fit",
            [&] {
                // Back at top 100 and only 20 high, the box ends at row 120, well within the
                // client area, so the bar must go without the box being hidden.
                area.setBounds(Rect { 20, 100, 100, 20 });
            },
            false, false },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        settle();
        EXPECT_EQ(form.horizontalScrollBarShown(), step.horizontal);
        EXPECT_EQ(form.verticalScrollBarShown(), step.vertical);
    }
}

TEST_F(FormWithComponents, DisabledAlignHoldsTheScrollBarsUntilTheLastEnable)
{
    // Two calls, to show that they nest: one enable must leave the form still held.
    form.disableAlign();
    form.disableAlign();
    tree.move(clientWidth + 5, 10);
    form.enableAlign();
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown()) << "the inner enable must not let it follow";
    form.enableAlign();
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown()) << "follows once the outer enable comes";
    form.enableAlign(); // one too many: harmless
    // The picture comes back inside with no disable pending, so the bar has to vanish at once.
    tree.move(10, 10);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown()) << "and every move again after it";
    // This is what tests the surplus enable above. Had it pushed a count below zero, this single
    // disable would only bring the count back to zero, and the bar would follow the move.
    form.disableAlign();
    tree.move(clientWidth + 5, 10);
    settle();
    EXPECT_FALSE(form.horizontalScrollBarShown()) << "one disable holds it again";
    form.enableAlign();
    settle();
    EXPECT_TRUE(form.horizontalScrollBarShown());
}

TEST_F(FormWithComponents, RepaintAllErasesWhatThePaintBoxesShow)
{
    TPaintBox &other = *new TPaintBox(form, 60, 40);
    other.move(200, 100);
    other.show(); // made on a form already shown
    settle();
    // Read from one box and expected of both, so the two must share the same background.
    const uint32_t background = area.canvas().background();
    const struct {
        TPaintBox *box;
        uint32_t colour;
    } drawings[] = { { &area, 0xFF0000 }, { &other, 0x0000FF } };
    for (const auto &drawing : drawings) {
        drawing.box->canvas().setPenColor(drawing.colour);
        drawing.box->canvas().moveTo(0, 5);
        drawing.box->canvas().lineTo(30, 5);
    }
    settle();
    // Makes sure the lines really are on the screen first; otherwise the checks after the repaint
    // would pass with nothing ever drawn.
    for (const auto &drawing : drawings)
        ASSERT_EQ(screenPixel(form, Point { drawing.box->left() + 10, drawing.box->top() + 5 }),
            drawing.colour);

    form.repaintAll();
    settle();
    for (const auto &drawing : drawings) {
        SCOPED_TRACE(drawing.colour);
        // The whole box is compared, not just the line. The canvas is checked as well, since a
        // drawing still held there could return with a later paint.
        const Picture shown = screenArea(form, drawing.box->bounds());
        EXPECT_EQ(shown.pixels, std::vector<uint32_t>(shown.pixels.size(), background));
        EXPECT_EQ(drawing.box->canvas().pixel(10, 5), background);
    }
}

/// A shown form with three buttons and a track bar, the controls that take the keyboard.
class FormWithControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        first.setBounds(Rect { 10, 10, 80, 30 });
        second.setBounds(Rect { 10, 50, 80, 30 });
        third.setBounds(Rect { 10, 90, 80, 30 });
        slider.setBounds(Rect { 300, 10, 40, 200 });
        ASSERT_TRUE(showForm(form));
    }

    TForm form;
    TButton &first = *new TButton(form, "Erster");
    TButton &second = *new TButton(form, "Zweiter");
    TButton &third = *new TButton(form, "Dritter");
    TTrackBar &slider = *new TTrackBar(form);
    // Left out of the tab order below, so a full round of Tab has to pass it by.
    TPaintBox &area = *new TPaintBox(form, 100, 50);
};

TEST_F(FormWithControls, TabVisitsTheControlsInTheOrderGiven)
{
    // Deliberately neither the order of creation nor that of position: going by creation, Tab from
    // the track bar would lead to the first button instead of the third.
    form.setTabOrder({ &slider, &third, &first, &second });
    slider.setFocus();
    settle();
    ASSERT_EQ(form.focusedControl(), &slider);

    const struct {
        KeyCombination key;
        TControl *next;
    } presses[] = {
        { { Key::Tab }, &third },
        { { Key::Tab }, &first },
        { { Key::Tab }, &second },
        { { Key::Tab }, &slider }, // round to the first again
        { { Key::Tab, false, true }, &second }, // Shift+Tab goes back
        { { Key::Tab, false, true }, &first },
    };
    for (const auto &press : presses) {
        // Asked of the form rather than taken from the table, so the key goes to the control that
        // really has the focus, and a wrong step shows up in the next press too.
        TControl *from = form.focusedControl();
        ASSERT_NE(from, nullptr);
        pressKey(*from, press.key);
        settle();
        EXPECT_EQ(form.focusedControl(), press.next);
        EXPECT_TRUE(press.next->focused());
        EXPECT_FALSE(from->focused());
    }
}

TEST_F(FormWithControls, FocusedControlIsTheOneWithTheKeyboard)
{
    TControl *const controls[] = { &second, &slider, &first, &third };
    for (TControl *control : controls) {
        control->setFocus();
        settle();
        EXPECT_EQ(form.focusedControl(), control);
        // Asks all four controls after a change, so a control that keeps claiming the focus it has
        // lost is caught as well.
        for (TControl *each : controls)
            EXPECT_EQ(each->focused(), each == control);
    }
}

TEST_F(FormWithControls, AShortcutRunsWhereverTheFocusIs)
{
    int copies = 0;
    int tableCopies = 0;
    int helps = 0;
    form.addShortcut(ctrl(Key::C), [&] { ++copies; });
    form.addShortcut(ctrlShift(Key::C), [&] { ++tableCopies; });
    form.addShortcut({ Key::F1 }, [&] { ++helps; });
    // The counts are those expected from this one key press, zeros included: Ctrl+Shift+C must not
    // run the Ctrl+C shortcut too.
    struct Row {
        const char *name;
        TControl *focus;
        KeyCombination keys;
        int copies, tableCopies, helps;
    };
    const Row rows[] = {
        { "Ctrl+C on a button", &first, ctrl(Key::C), 1, 0, 0 },
        { "Ctrl+C on the track bar", &slider, ctrl(Key::C), 1, 0, 0 },
        { "Ctrl+Shift+C on a button", &second, ctrlShift(Key::C), 0, 1, 0 },
        { "F1 on the track bar", &slider, { Key::F1 }, 0, 0, 1 },
        { "F1 on a button", &third, { Key::F1 }, 0, 0, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Without the reset the second row would count 2 copies instead of 1.
        copies = tableCopies = helps = 0;
        row.focus->setFocus();
        settle();
        // Read after the focus has settled and before the key, so only the key press can account
        // for a difference. It matters most in the rows where the track bar itself receives the
        // keys.
        const int position = slider.position();
        pressKey(*row.focus, row.keys);
        settle();
        EXPECT_EQ(copies, row.copies);
        EXPECT_EQ(tableCopies, row.tableCopies);
        EXPECT_EQ(helps, row.helps);
        EXPECT_EQ(slider.position(), position) << "the shortcut's keys move nothing else";
    }
}

} // namespace
