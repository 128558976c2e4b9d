// The label, as every back end must show it: its caption is UTF-8 text, it is sized to it
// and keeps its top-left corner, and it shows it in the window's text colour.
#include "driver.h"

#include "form.h"
#include "label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace contract;

class Label : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        label.move(40, 30);
    }
    /// The width of a label showing `caption` in the window's font.
    int widthOf(const std::string &caption)
    {
        TLabel &measured = *new TLabel(form, caption);
        return measured.width();
    }

    TForm form;
    TLabel &label = *new TLabel(form, "");
};

TEST_F(Label, CaptionComesBackAsGiven)
{
    // Written in UTF-8 here as well: "²", "ö", "ß" and the minus sign are more than a byte.
    const char *const captions[] = { "0,00 s", "m/s²", "Größe", "a = −3,00 m/s²", "", "Start" };
    for (const char *caption : captions) {
        SCOPED_TRACE(caption);
        label.setCaption(caption);
        EXPECT_EQ(label.caption(), caption);
        TLabel &made = *new TLabel(form, caption);
        EXPECT_EQ(made.caption(), caption);
    }
}

TEST_F(Label, IsSizedToItsCaptionAndKeepsItsCorner)
{
    // Each caption holds the one before it and more.
    const char *const captions[] = { "1", "12", "12,5", "12,5 m", "12,5 m/s", "12,5 m/s²" };
    int previousWidth = 0;
    int height = 0;
    for (const char *caption : captions) {
        SCOPED_TRACE(caption);
        label.setCaption(caption);
        EXPECT_GT(label.width(), previousWidth) << "a longer caption is wider";
        EXPECT_EQ(label.left(), 40);
        EXPECT_EQ(label.top(), 30);
        if (height == 0)
            height = label.height();
        EXPECT_EQ(label.height(), height) << "one line, whatever it holds";
        EXPECT_GT(label.height(), 5);
        previousWidth = label.width();
    }
    label.setCaption("1");
    EXPECT_EQ(label.width(), widthOf("1")) << "and narrower again with a shorter one";
}

TEST_F(Label, ReadsItsCaptionAsUtf8)
{
    // Read byte by byte instead, "ö" would be two letters ("Ã¶") and "²" two as well ("Â²"):
    // an umlaut is as wide as its letter, a superscript two no wider than a two.
    const struct {
        const char *utf8, *ascii;
    } pairs[] = { { "ö", "o" }, { "Ä", "A" }, { "ü", "u" } };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.utf8);
        EXPECT_NEAR(widthOf(pair.utf8), widthOf(pair.ascii), 1);
    }
    EXPECT_GT(widthOf("m/s²"), widthOf("m/s"));
    EXPECT_LE(widthOf("m/s²"), widthOf("m/s2") + 1);
}

TEST_F(Label, ShowsItsCaptionInTheTextColourOnItsOwnBackground)
{
    form.setTextColour(0xFF0000);
    label.setFont(Font { { "DejaVu Sans", "Liberation Sans", "Arial" }, 40 });
    label.setCaption(" IIII ");
    label.setColor(0x00FF00);
    ASSERT_TRUE(showForm(form));
    const Picture shown = screenArea(form, label.bounds());
    EXPECT_EQ(shown.pixel(0, 0), 0x00FF00u) << "its own background";
    EXPECT_EQ(shown.pixel(shown.width - 1, shown.height - 1), 0x00FF00u);
    EXPECT_TRUE(std::count(shown.pixels.begin(), shown.pixels.end(), 0xFF0000u) > 40)
        << "the strokes of the letters in the text colour";

    // A new caption shows at once it reaches the screen.
    label.setCaption(" ");
    settle();
    const Picture blank = screenArea(form, label.bounds());
    EXPECT_EQ(std::count(blank.pixels.begin(), blank.pixels.end(), 0xFF0000u), 0);
}

} // namespace
