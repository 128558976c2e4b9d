#pragma once

// A fixture for tests of the main window as the program opens it: all motion zero, comma as
// decimal separator, the window shown and active. Ticks are delivered by calling Timer1Timer
// directly; the real timer is slowed down so that it never fires behind the test's back.
#include "form1.h"
#include "plot_mapping.h"
#include "qt_widgets.h"
#include "regional_settings.h"
#include "teacher_tools.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class OpenWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        reloadRegionalSettings();
        form = std::make_unique<TForm1>();
        // As the program's entry makes them: the window, then the teacher's tools.
        tools = std::make_unique<TeacherTools>(*form);
        form->Timer1->setInterval(3600 * 1000);
        widget(form.get())->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget(form.get())));
    }
    void TearDown() override
    {
        tools.reset();
        form.reset();
        qunsetenv("LC_ALL");
        reloadRegionalSettings();
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            form->Timer1Timer();
    }
    void untilTick(int n)
    {
        while (form->Motion.n < n)
            form->Timer1Timer();
    }
    /// Lets the window bring everything drawn to the screen.
    static void settle() { QApplication::processEvents(); }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TeacherTools> tools;
};
