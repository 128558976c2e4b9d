// F1 opens the list of keys; the run goes on underneath; Escape closes it and gives the
// keyboard back.
#include "help_text.h"
#include "open_window.h"
#include "qt_widgets.h"
#include "run_state.h"

namespace {

class Help : public OpenWindow {
protected:
    qt::TTextWindow *help() const { return widget(tools->helpWindow()); }
    /// Where the platform sends a key: the focused widget, else the active window.
    static QWidget *keyTarget()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    void pressF1() { QTest::keyClick(keyTarget(), Qt::Key_F1); }
    void pressEscape() { QTest::keyClick(keyTarget(), Qt::Key_Escape); }
    /// Whether `window` gets the keyboard, once the platform has said so to the widgets.
    static bool becomesActive(QWidget *window)
    {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
    }
};

TEST_F(Help, ListsEveryKeyInGerman)
{
    EXPECT_EQ(help(), nullptr) << "nothing of it exists before F1";
    pressF1();
    ASSERT_NE(help(), nullptr);
    ASSERT_TRUE(becomesActive(help()));
    EXPECT_EQ(help()->windowTitle(), "Hilfe: Tasten");
    const QString text = qt::TTextWindow::html(helpText());
    for (const char *line : { "Strg+C", "Strg+Umschalt+C", "Strg+Plus", "Strg+Minus", "Strg+0",
             "Strg+Mausrad", "F11", "F1", "Esc", "Pos1 / Ende", "Schubkraftregler", "1 m/s² mehr",
             "1 m/s² weniger", "+10 m/s²", "Messung", "Tab", "Leertaste" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // Last, the version the build was made with (the top CMakeLists.txt's).
    EXPECT_TRUE(text.contains(QStringLiteral("Version " BEWEGUNGEN_PROJECT_VERSION)))
        << text.toStdString();
    // And the licence a school installs it under (LICENSE, the package's copyright file).
    EXPECT_TRUE(text.contains(QString::fromUtf8("GNU GPL, Version 3 oder später")))
        << text.toStdString();
    EXPECT_LT(help()->width(), widget(form.get())->width()) << "a small window";
}

TEST_F(Help, TheRunGoesOnWhileItIsOpen)
{
    ASSERT_EQ(QApplication::focusWidget(), widget(form->B_Start));
    QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    form->Timer1->setInterval(10);
    widget(form->B_Start)->click();
    pressF1();
    ASSERT_TRUE(becomesActive(help()));
    // Keys meant for the window's buttons do nothing while the help has the keyboard.
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Up, Qt::Key_Tab })
        QTest::keyClick(keyTarget(), key);
    const int before = form->Motion.n;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Motion.n >= before + 3; }, 10000))
        << "the timer keeps ticking underneath";
    EXPECT_EQ(runStateOf(*form), RunState::Running);
    EXPECT_EQ(form->Motion.a, 1.0);
    EXPECT_TRUE(help()->isVisible());

    pressEscape();
    EXPECT_FALSE(help()->isVisible());
    ASSERT_TRUE(becomesActive(widget(form.get())));
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start))
        << "the control that had the keyboard";
    EXPECT_EQ(runStateOf(*form), RunState::Running);
}

TEST_F(Help, LeavesTheWindowAsItWas)
{
    widget(form->B_Start)->click();
    ticks(40);
    widget(form->B_Stop)->click();
    settle();
    const QImage before = widget(form.get())->grab().toImage();
    pressF1();
    ASSERT_TRUE(becomesActive(help()));
    pressF1();
    EXPECT_EQ(widget(form.get())->findChildren<qt::TTextWindow *>().size(), 1)
        << "F1 again: the same window";
    pressEscape();
    EXPECT_FALSE(help()->isVisible());
    ASSERT_TRUE(becomesActive(widget(form.get())));
    settle();
    EXPECT_EQ(widget(form.get())->grab().toImage(), before);
    EXPECT_EQ(runStateOf(*form), RunState::Paused);
    EXPECT_EQ(form->Motion.n, 40);
}

} // namespace
