// The text window, as every back end must show it: one window in front of the form, open
// or closed, that leaves the form going and gives the keyboard back when it closes.
#include "driver.h"

#include "button.h"
#include "form.h"
#include "text_window.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace contract;

constexpr std::chrono::seconds patience { 10 };

/// A shown form with a button that has the keyboard, and a closed text window.
class TextWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setOuterBounds(0, 0, 400, 300);
        button.setBounds(Rect { 20, 20, 100, 30 });
        ASSERT_TRUE(showForm(form));
        button.setFocus();
        settle();
        windowsBefore = shownWindowCount();
    }
    TForm form;
    TButton &button = *new TButton(form, "Start");
    TTextWindow &window = *new TTextWindow(form, "Hilfe",
        TextTable { { { "Tasten", { { "F1", "diese Hilfe" }, { "Strg+C", "kopieren" } } },
            { "Maus", { { "Klick", "festhalten" } } } } });
    int windowsBefore = 0;
};

TEST_F(TextWindow, OpensOnceAndCloses)
{
    EXPECT_FALSE(window.isOpen());
    window.open();
    settle();
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(shownWindowCount(), windowsBefore + 1);

    window.open();
    settle();
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(shownWindowCount(), windowsBefore + 1) << "opened twice, it is still one";

    window.close();
    settle();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(shownWindowCount(), windowsBefore);

    window.open();
    settle();
    EXPECT_TRUE(window.isOpen()) << "and opens again after closing";
}

TEST_F(TextWindow, EscapeClosesItAndTheFormHasTheKeyboardAgain)
{
    window.open();
    ASSERT_TRUE(waitUntil([&] { return !isActive(form); }, patience))
        << "the window comes to the front";
    pressKeyInActiveWindow(KeyCombination { Key::Escape });
    settle();
    EXPECT_FALSE(window.isOpen());
    EXPECT_TRUE(waitUntil([&] { return isActive(form); }, patience));
    EXPECT_EQ(form.focusedControl(), &button) << "the control that had it before";
}

TEST_F(TextWindow, TheFormGoesOnWhileItIsOpen)
{
    int ticks = 0;
    TTimer &timer = *new TTimer(form);
    timer.setInterval(5);
    timer.OnTimer = [&] { ++ticks; };
    window.open();
    EXPECT_TRUE(waitUntil([&] { return ticks >= 3; }, patience));
    EXPECT_TRUE(window.isOpen());
    int presses = 0;
    button.OnClick = [&] { ++presses; };
    click(button, Point { 10, 10 });
    EXPECT_EQ(presses, 1) << "the form takes clicks while the window is open";
    timer.setEnabled(false);
}

TEST_F(TextWindow, InFrontItTakesTheCopyKeysFromTheForm)
{
    // As any window in front of another: its keys are its own, and a list of keys has
    // nothing of the form's to copy.
    int copies = 0;
    form.addShortcut(ctrl(Key::C), [&] { ++copies; });
    form.addShortcut(ctrlShift(Key::C), [&] { ++copies; });
    window.open();
    ASSERT_TRUE(waitUntil([&] { return !isActive(form); }, patience))
        << "the window comes to the front";
    pressKeyInActiveWindow(ctrl(Key::C));
    pressKeyInActiveWindow(ctrlShift(Key::C));
    settle();
    EXPECT_EQ(copies, 0);
    EXPECT_TRUE(window.isOpen());
    // Closed, the form has the keys again.
    window.close();
    ASSERT_TRUE(waitUntil([&] { return isActive(form); }, patience));
    pressKey(button, ctrl(Key::C));
    settle();
    EXPECT_EQ(copies, 1);
}

} // namespace
