// The paint box, as every back end must show it: what is drawn on its canvas reaches the
// screen pixel for pixel once control returns to the event loop, and stays until erased.
#include "driver.h"

#include "form.h"
#include "paint_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace contract;

/// A shown form with a 60 × 40 paint box at (30, 20).
class PaintBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        box.move(30, 20);
        ASSERT_TRUE(showForm(form));
    }

    /// What the canvas holds, pixel for pixel.
    std::vector<uint32_t> canvasPixels() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                pixels.push_back(box.canvas().pixel(x, y));
        return pixels;
    }
    std::vector<uint32_t> shownPixels() const { return screenArea(form, box.bounds()).pixels; }

    TForm form;
    TPaintBox &box = *new TPaintBox(form, 60, 40);
};

TEST_F(PaintBox, IsAsLargeAsItsCanvasAndBlankAtFirst)
{
    EXPECT_EQ(box.bounds(), (Rect { 30, 20, 60, 40 }));
    EXPECT_EQ(box.canvas().width(), 60);
    EXPECT_EQ(box.canvas().height(), 40);
    const uint32_t background = box.canvas().background();
    EXPECT_EQ(shownPixels(), std::vector<uint32_t>(60 * 40, background));
    // The window's background: what the form shows where no component stands.
    EXPECT_EQ(screenPixel(form, Point { 200, 200 }), background);
}

TEST_F(PaintBox, WhatIsDrawnReachesTheScreen)
{
    // Lines in three colours, one of them across the corner and out of the box.
    DrawingSurface &canvas = box.canvas();
    canvas.setPenColor(0xFF0000);
    canvas.moveTo(0, 5);
    canvas.lineTo(50, 5);
    canvas.setPenColor(0x00FF00);
    canvas.moveTo(7, 0);
    canvas.lineTo(7, 40);
    canvas.setPenColor(0x123456);
    canvas.moveTo(40, 20);
    canvas.lineTo(80, 60);
    settle();
    const struct {
        int x, y;
        uint32_t colour;
    } expected[] = { { 0, 5, 0xFF0000 }, { 49, 5, 0xFF0000 }, { 50, 5, box.canvas().background() },
        { 7, 0, 0x00FF00 }, { 7, 39, 0x00FF00 }, { 40, 20, 0x123456 }, { 59, 39, 0x123456 },
        { 58, 39, box.canvas().background() } };
    for (const auto &pixel : expected)
        EXPECT_EQ(
            screenPixel(form, Point { box.left() + pixel.x, box.top() + pixel.y }), pixel.colour)
            << pixel.x << ", " << pixel.y;
    EXPECT_EQ(shownPixels(), canvasPixels());

    // Drawn again in a later turn of the event loop, the new lines join the old ones.
    canvas.setPenColor(0x0000FF);
    canvas.moveTo(0, 30);
    canvas.lineTo(60, 30);
    settle();
    EXPECT_EQ(screenPixel(form, Point { box.left() + 20, box.top() + 30 }), 0x0000FFu);
    EXPECT_EQ(screenPixel(form, Point { box.left() + 20, box.top() + 5 }), 0xFF0000u);
    EXPECT_EQ(shownPixels(), canvasPixels());
}

TEST_F(PaintBox, EraseWipesItToTheWindowBackground)
{
    const uint32_t background = box.canvas().background();
    box.canvas().setPenColor(0xFF0000);
    box.canvas().moveTo(0, 0);
    box.canvas().lineTo(60, 40);
    settle();
    ASSERT_EQ(screenPixel(form, Point { box.left() + 30, box.top() + 20 }), 0xFF0000u);

    box.erase();
    EXPECT_EQ(box.canvas().pixel(30, 20), background) << "at once";
    settle();
    EXPECT_EQ(shownPixels(), std::vector<uint32_t>(60 * 40, background));
}

TEST_F(PaintBox, MovedItShowsTheSamePixelsInTheNewPlace)
{
    box.canvas().setPenColor(0xFF00FF);
    box.canvas().moveTo(3, 3);
    box.canvas().lineTo(3, 30);
    settle();
    box.move(150, 120);
    settle();
    EXPECT_EQ(screenPixel(form, Point { 153, 130 }), 0xFF00FFu);
    EXPECT_EQ(screenPixel(form, Point { 33, 33 }), box.canvas().background())
        << "nothing stays behind";
    EXPECT_EQ(shownPixels(), canvasPixels());
}

} // namespace
