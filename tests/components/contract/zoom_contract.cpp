// The zoom, as every back end must show it: the steps from 100 to 300 %, nothing between
// them, and a form that keeps its logical sizes and shows its pixels as blocks.
#include "driver.h"

#include "button.h"
#include "form.h"
#include "paint_box.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace contract;

/// A shown form small enough for 300 % on a 1024 × 768 screen, with a button and a paint box.
class Zoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 300, 200);
        button.setBounds(Rect { 150, 20, 80, 30 });
        box.move(10, 10);
        ASSERT_TRUE(showForm(form));
    }

    TForm form;
    TButton &button = *new TButton(form, "Start");
    TPaintBox &box = *new TPaintBox(form, 40, 30);
    TZoom &zoom = *new TZoom(form);
};

const std::vector<int> allSteps = { 100, 125, 150, 200, 250, 300 };

TEST_F(Zoom, InAndOutWalkTheStepsAndStopAtTheEnds)
{
    EXPECT_EQ(std::vector<int>(std::begin(TZoom::steps), std::end(TZoom::steps)), allSteps);
    EXPECT_EQ(zoom.percent(), 100);
    const std::vector<int> in = { 125, 150, 200, 250, 300, 300, 300 };
    for (const int percent : in) {
        zoom.zoomIn();
        EXPECT_EQ(zoom.percent(), percent);
    }
    const std::vector<int> out = { 250, 200, 150, 125, 100, 100 };
    for (const int percent : out) {
        zoom.zoomOut();
        EXPECT_EQ(zoom.percent(), percent);
    }
}

TEST_F(Zoom, SetPercentTakesOnlyASteps)
{
    zoom.setPercent(150);
    ASSERT_EQ(zoom.percent(), 150);
    for (const int percent : { 175, 0, 99, 101, 301, 400, -100, 120 }) {
        zoom.setPercent(percent);
        EXPECT_EQ(zoom.percent(), 150) << percent << " is no step";
    }
    for (const int percent : allSteps) {
        zoom.setPercent(percent);
        EXPECT_EQ(zoom.percent(), percent);
    }
    zoom.reset();
    EXPECT_EQ(zoom.percent(), 100);
}

TEST_F(Zoom, TheFormKeepsItsLogicalSizesAtEveryStep)
{
    const Rect buttonBounds = button.bounds();
    for (const int percent : { 125, 300, 150, 200, 250, 100 }) {
        SCOPED_TRACE(percent);
        zoom.setPercent(percent);
        settle();
        EXPECT_EQ(form.outerWidth(), 300) << "the window grows with the zoom";
        EXPECT_EQ(button.bounds(), buttonBounds);
        EXPECT_EQ(box.bounds(), (Rect { 10, 10, 40, 30 }));
    }
}

TEST_F(Zoom, APaintBoxShowsEachOfItsPixelsAsABlock)
{
    // A pattern of one-pixel lines, the finest a paint box shows: smoothed, their blocks
    // would blur into each other.
    box.canvas().setPenColor(0xFF0000);
    for (int y = 2; y < 30; y += 3) {
        box.canvas().moveTo(0, y);
        box.canvas().lineTo(40, y);
    }
    box.canvas().setPenColor(0x0000FF);
    box.canvas().moveTo(0, 0);
    box.canvas().lineTo(30, 30);
    std::vector<uint32_t> drawn;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            drawn.push_back(box.canvas().pixel(x, y));
    for (const int percent : allSteps) {
        SCOPED_TRACE(percent);
        zoom.setPercent(percent);
        settle();
        EXPECT_EQ(screenArea(form, box.bounds()).pixels, drawn);
    }
}

} // namespace
