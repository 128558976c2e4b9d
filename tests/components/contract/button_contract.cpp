// The button, as every back end must make it work: a click, Space and Enter press it, and
// so does click(); a hidden button takes no click and no key.
#include "driver.h"

#include "button.h"
#include "form.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace contract;

/// A shown form with a button that counts its presses.
class Button : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        button.setBounds(Rect { 20, 20, 100, 30 });
        other.setBounds(Rect { 20, 80, 100, 30 });
        button.OnClick = [this] { ++presses; };
        ASSERT_TRUE(showForm(form));
    }

    struct Press {
        const char *name;
        std::function<void(TButton &)> press;
    };
    /// What the user does to press the button, the keys with the button's keyboard.
    static inline const Press userPresses[] = {
        { "a click in the middle",
            [](TButton &b) {
                click(b, Point { 50, 15 });
            } },
        { "a click near the corner",
            [](TButton &b) {
                click(b, Point { 3, 3 });
            } },
        { "Space", [](TButton &b) { typeKey(b, ' '); } },
        { "Enter", [](TButton &b) { typeKey(b, '\r'); } },
    };

    TForm form;
    TButton &button = *new TButton(form, "Start");
    TButton &other = *new TButton(form, "Stop");
    int presses = 0;
};

TEST_F(Button, RunsOnClickForEveryPress)
{
    for (const Press &row : userPresses) {
        SCOPED_TRACE(row.name);
        presses = 0;
        button.setFocus();
        settle();
        row.press(button);
        settle();
        EXPECT_EQ(presses, 1);
    }
    presses = 0;
    button.click();
    EXPECT_EQ(presses, 1) << "click() presses it as a click would";
}

TEST_F(Button, HiddenTakesNoClickAndNoKey)
{
    button.setFocus();
    button.hide();
    settle();
    EXPECT_FALSE(button.visible());
    for (const Press &row : userPresses) {
        SCOPED_TRACE(row.name);
        row.press(button);
        settle();
        EXPECT_EQ(presses, 0);
    }
    button.show();
    settle();
    click(button, Point { 50, 15 });
    EXPECT_EQ(presses, 1) << "shown again, it takes clicks again";
}

TEST_F(Button, PressesOnlyItself)
{
    int otherPresses = 0;
    other.OnClick = [&] { ++otherPresses; };
    click(other, Point { 50, 15 });
    other.click();
    EXPECT_EQ(otherPresses, 2);
    EXPECT_EQ(presses, 0);
}

TEST_F(Button, CaptionComesBackAsGiven)
{
    EXPECT_EQ(button.caption(), "Start");
    for (const char *caption : { "Weiter", "Größe ändern", "" }) {
        button.setCaption(caption);
        EXPECT_EQ(button.caption(), caption);
    }
}

} // namespace
