// The main window driven through its real widgets under the offscreen platform. Ticks are
// delivered by calling Timer1Timer directly, so no test waits on the clock.
#include "open_window.h"
#include "qt_widgets.h"
#include "run_state.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every test starts as the program does: all motion zero, comma as separator.
class Window : public OpenWindow {
protected:
    void click(qt::TButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    /// The slider moved by the keyboard, as a learner does it.
    void key(Qt::Key key) { QTest::keyClick(widget(form->Speed), key); }

    RunState runState() const { return runStateOf(*form); }

    QString readout(qt::TLabel *label) const { return label->caption(); }
    // Stops at the first pure red pixel. The curves are drawn in 0xFF0000 and the axes are not, so
    // a graph holding only its axes gives false.
    bool hasRed(qt::TPaintBox *area) const
    {
        const DrawingSurface &surface = area->canvas();
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.pixel(x, y) == 0xFF0000)
                    return true;
        return false;
    }
    // True when the whole surface has one colour. The pixel at (250, 10) only serves as the
    // reference: if a curve or an axis happened to cross it, some other pixel would differ from it
    // and the answer would still be false. The surface must be at least 251 x 11 pixels.
    bool blank(qt::TPaintBox *area) const
    {
        const DrawingSurface &surface = area->canvas();
        const uint32_t background = surface.pixel(250, 10);
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.pixel(x, y) != background)
                    return false;
        return true;
    }
};

TEST_F(Window, LayoutOfEveryComponent)
{
    EXPECT_EQ(widget(form.get())->objectName(), "Form1");
    EXPECT_EQ(widget(form.get())->caption(), "Simulation von Bewegungen");
    EXPECT_FALSE(widget(form.get())->windowIcon().isNull());
    EXPECT_EQ(widget(form.get())->outerWidth(), 808);
    EXPECT_EQ(widget(form.get())->frameGeometry().height(), 580);

    // One row per component, in creation order, because the names are also compared with the
    // stacking order below. A width of -1 means that the size is not checked; every label has it.
    const struct {
        const char *name;
        int left, top, width, height;
        bool hidden;
    } rows[] = {
        { "Bild1", 8, 80, 500, 150, false },
        { "L_Zeit", 512, 80, -1, -1, false },
        { "L_Beschleunigung", 512, 456, -1, -1, false },
        { "L_Geschwindigkeit", 512, 304, -1, -1, false },
        { "L_Ort", 512, 144, -1, -1, false },
        { "Bild3", 8, 392, 500, 150, false },
        { "Bild2", 8, 240, 500, 150, false },
        { "Baum1", 18, -2, 53, 59, false },
        { "Baum2", 154, -2, 53, 59, false },
        { "Baum3", 393, -2, 53, 59, true },
        { "Baum4", 535, -2, 53, 59, false },
        { "Baum5", 713, -2, 53, 59, true },
        { "Autorechts", 276, 56, 53, 25, true },
        { "Autolinks", 276, 56, 53, 25, true },
        { "Auto", 286, 53, 43, 28, false },
        { "Baake1", 328, 32, 9, 25, false },
        { "Label1", 616, 352, -1, -1, false },
        { "Label2", 608, 429, -1, -1, false },
        { "Label3", 620, 504, -1, -1, false },
        { "Label4", 616, 336, -1, -1, false },
        { "B_Start", 696, 368, 75, 25, false },
        { "Speed", 632, 352, 50, 180, false },
        { "B_Stop", 696, 408, 75, 25, true },
        { "B_Exit", 696, 512, 75, 25, false },
    };
    // Creation order is stacking order: later components lie above earlier ones.
    QStringList order;
    // children() holds objects of every kind, so a timer or a layout placed in the client area
    // would add a name here and fail the comparison. Timer1 is therefore looked up separately, at
    // the end of the test.
    for (QObject *child : widget(form.get())->clientArea()->children())
        order << child->objectName();
    QStringList expected;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        expected << row.name;
        auto *component = widget(form.get())->findChild<QWidget *>(row.name);
        // Must be an ASSERT: the next lines dereference the pointer, and a missing component has
        // to end the test instead of crashing it.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->x(), row.left);
        EXPECT_EQ(component->y(), row.top);
        if (row.width >= 0) {
            EXPECT_EQ(component->width(), row.width);
            EXPECT_EQ(component->height(), row.height);
        }
        // isHidden() reports the component's own flag, whether or not the window around it is on
        // screen.
        EXPECT_EQ(component->isHidden(), row.hidden);
    }
    EXPECT_EQ(order, expected);

    const struct {
        const char *name;
        QString caption;
    } captions[] = { { "L_Zeit", "t =" }, { "L_Beschleunigung", "a(t) =" },
        { "L_Geschwindigkeit", "v(t) =" }, { "L_Ort", "s(t) =" }, { "Label1", "+" },
        { "Label2", "0 -" }, { "Label3", "-" }, { "Label4", "Schubkraftregler" } };
    for (const auto &c : captions)
        EXPECT_EQ(widget(form.get())->findChild<qt::TLabel *>(c.name)->caption(), c.caption)
            << c.name;
    EXPECT_EQ(widget(form->B_Start)->caption(), "Start");
    EXPECT_EQ(widget(form->B_Stop)->caption(), "Stop");
    EXPECT_EQ(widget(form->B_Exit)->caption(), "Exit");
    EXPECT_EQ(widget(form->Speed)->accessibleName(), "Schubkraftregler");
    EXPECT_EQ(widget(form->B_Start)->font().pixelSize(), 11);
    EXPECT_EQ(widget(form->Label4)->font().pixelSize(), 11);
    EXPECT_EQ(widget(form->L_Ort)->font().pixelSize(), 19);
    EXPECT_NE(widget(form->L_Zeit)->palette().color(QPalette::Window),
        widget(form->L_Ort)->palette().color(QPalette::Window));
    EXPECT_EQ(widget(form.get())->findChild<qt::TTimer *>("Timer1"), widget(form->Timer1));
}

TEST_F(Window, StateAtStart)
{
    // A second form that the fixture has not touched, so the timer and slider values checked on it
    // are those the constructor leaves. The remaining checks use the fixture's form.
    TForm1 fresh;
    EXPECT_EQ(fresh.Timer1->interval(), 100);
    EXPECT_FALSE(fresh.Timer1->enabled());
    EXPECT_EQ(fresh.Speed->position(), 0);
    EXPECT_EQ(runState(), RunState::Idle);
    EXPECT_EQ(form->Motion.n, 0);
    EXPECT_EQ(form->Motion.aMax, 0.0);

    // Tab order: Start, the slider, Stop (when shown), Exit; the focus starts on Start.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget(form.get())));
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start));
    QTest::keyClick(widget(form.get()), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->Speed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Exit)) << "a hidden Stop is skipped";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start))
        << "the order cycles over the controls";
    // Stop is shown directly, without a run, so that only its visibility changes. Tab from the
    // slider must now reach it before Exit.
    widget(form->B_Stop)->show();
    widget(form->Speed)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Stop));
}

TEST_F(Window, EnterOnTheFocusedStartButtonStartsARun)
{
    // QApplication::focusWidget() is null until the window is active, and the key below is sent to
    // whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget(form.get())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(runState(), RunState::Running);
}

TEST_F(Window, WholeRunAtOneMetrePerSecondSquared)
{
    // The acceleration is the slider position with its sign reversed: one step up gives position
    // -1 and a = 1 m/s², one step down gives 1 and a = -1.
    key(Qt::Key_Up);
    EXPECT_EQ(widget(form->Speed)->position(), -1);
    EXPECT_EQ(readout(widget(form->L_Beschleunigung)), QString::fromUtf8("a(t) = 1 m/s²"));
    click(widget(form->B_Start));
    EXPECT_EQ(runState(), RunState::Running);

    // The first tick records t = 0, so tick n shows t = (n - 1) / 10: tick 6 shows 0,5 and tick
    // 501 shows 50.
    untilTick(1);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0 s");
    EXPECT_TRUE(widget(form->Auto)->isVisibleTo(widget(form.get())))
        << "v = 0 shows the front view";
    EXPECT_FALSE(hasRed(widget(form->Bild1))) << "after the first tick only the axes";
    untilTick(6);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0,5 s");
    // The expected distances fit steps that add v·dt + a·dt²/2 with v already advanced. Five steps
    // give 0.15 + 0.025 = 0.175, shown as 0,17, and 500 steps give 1252.5 + 2.5 = 1255, where the
    // textbook a·t²/2 would give 0.125 and 1250.
    EXPECT_EQ(readout(widget(form->L_Ort)), "s(t) = 0,17 m");
    EXPECT_EQ(readout(widget(form->L_Geschwindigkeit)), "v(t) = 0,50 m/s");
    // A positive v shows Autolinks, a negative one Autorechts, and zero the front view Auto.
    // Exactly one of the three pictures is shown at a time.
    EXPECT_TRUE(widget(form->Autolinks)->isVisibleTo(widget(form.get())));
    EXPECT_TRUE(widget(form->Auto)->isHidden());
    EXPECT_TRUE(widget(form->Autorechts)->isHidden());
    EXPECT_TRUE(hasRed(widget(form->Bild3)));

    untilTick(501);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 50 s");
    EXPECT_EQ(readout(widget(form->L_Beschleunigung)), QString::fromUtf8("a(t) = 1 m/s²"));
    EXPECT_EQ(readout(widget(form->L_Geschwindigkeit)), "v(t) = 50,00 m/s");
    EXPECT_EQ(readout(widget(form->L_Ort)), "s(t) = 1255,00 m");

    // After the end the ticks change nothing on screen.
    const int treeLeft = widget(form->Baum1)->x();
    // Tick 501 is the last one recorded. Further ticks leave n, the readouts and the scenery
    // alone, yet the state stays Running, because reaching the end does not press Stop.
    ticks(5);
    EXPECT_EQ(form->Motion.n, 501);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 50 s");
    EXPECT_EQ(widget(form->Baum1)->x(), treeLeft);
    EXPECT_EQ(runState(), RunState::Running);
}

// Walks through the button states. Start leads from Idle to Running and from Paused to Resumed;
// Stop leads from Running or Resumed to Paused, and from Paused to Idle. Only a Start that begins
// a run resets the record, so n survives pause, resume and Clear.
TEST_F(Window, PauseResumeClearAndRestart)
{
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    click(widget(form->B_Start));
    ticks(20);
    const double s20 = form->Motion.s;

    click(widget(form->B_Stop));
    EXPECT_EQ(runState(), RunState::Paused);
    EXPECT_TRUE(widget(form->Auto)->isVisibleTo(widget(form.get())))
        << "paused: front view whatever v is";
    EXPECT_TRUE(widget(form->Autolinks)->isHidden());

    click(widget(form->B_Start)); // "weiter"
    EXPECT_EQ(runState(), RunState::Resumed);
    // Unlike in Running, where a second Start begins the run afresh, Start in Resumed has no
    // effect.
    click(widget(form->B_Start)); // "weiter" again changes nothing
    EXPECT_EQ(runState(), RunState::Resumed);
    ticks(1);
    EXPECT_EQ(form->Motion.n, 21);
    EXPECT_NEAR(form->Motion.dt, 0.1, 1e-15) << "the run continues where it stopped";
    EXPECT_GT(form->Motion.s, s20);
    EXPECT_TRUE(widget(form->Autolinks)->isVisibleTo(widget(form.get())));
    // The curve continues without a gap: column 21 is red in the position graph.
    bool red = false;
    // Pixels count from 0, so column 21 is x = 20. The height of the curve there depends on the
    // scale, so the whole column is searched.
    for (int y = 0; y < 150; ++y)
        red = red || widget(form->Bild2)->canvas().pixel(20, y) == 0xFF0000;
    EXPECT_TRUE(red);

    // The run is in Resumed here, so the first click only pauses it and the second one clears the
    // graphs.
    click(widget(form->B_Stop));
    click(widget(form->B_Stop)); // "Clear"
    EXPECT_EQ(runState(), RunState::Idle);
    EXPECT_TRUE(blank(widget(form->Bild1)));
    EXPECT_TRUE(blank(widget(form->Bild2)));
    EXPECT_TRUE(blank(widget(form->Bild3)));
    EXPECT_EQ(form->Motion.n, 21) << "Clear keeps the record";
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 2 s") << "readouts keep their last texts";

    click(widget(form->B_Start));
    EXPECT_EQ(runState(), RunState::Running);
    EXPECT_EQ(form->Motion.n, 0);
    ticks(3);
    EXPECT_EQ(form->Motion.n, 3);
}

TEST_F(Window, StartTwiceWhileRunningRestartsTheRun)
{
    key(Qt::Key_Up);
    click(widget(form->B_Start));
    ticks(40);
    // Makes sure that the scenery has left its starting place; otherwise the position checks after
    // the restart would prove nothing.
    EXPECT_NE(widget(form->Baum1)->x(), 18);
    click(widget(form->B_Start));
    EXPECT_EQ(runState(), RunState::Running);
    EXPECT_EQ(form->Motion.n, 0);
    // The history is indexed by tick number, so entry 40 was filled by the last tick before the
    // restart. Zero here shows that the stored values are wiped too, not just the counter.
    EXPECT_EQ(form->Motion.sHist[40], 0.0);
    EXPECT_TRUE(blank(widget(form->Bild1)));
    // The places a start gives the trees. Baum3 goes to 383, although the form creates it at 393,
    // so this list differs from the layout table.
    const int lefts[] = { 18, 154, 383, 535, 713 };
    const char *trees[] = { "Baum1", "Baum2", "Baum3", "Baum4", "Baum5" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(widget(form.get())->findChild<qt::TImage *>(trees[i])->x(), lefts[i]) << trees[i];
    EXPECT_TRUE(widget(form->Auto)->isVisibleTo(widget(form.get())));
}

TEST_F(Window, SliderWhilePausedChangesAccelerationAndErasesItsGraph)
{
    click(widget(form->B_Start));
    ticks(10);
    click(widget(form->B_Stop));
    EXPECT_TRUE(hasRed(widget(form->Bild3)) || !blank(widget(form->Bild3)));
    // Home takes the slider to its minimum, -10, which is the largest acceleration, 10 m/s².
    QTest::keyClick(widget(form->Speed), Qt::Key_Home);
    EXPECT_EQ(form->Motion.a, 10.0);
    EXPECT_EQ(readout(widget(form->L_Beschleunigung)), QString::fromUtf8("a(t) = 10 m/s²"));
    // The new scale is 1.5 times the size of the acceleration: 1.5 x 10 = 15, up from the 5 that
    // Start sets.
    EXPECT_EQ(form->Motion.aMax, 15.0);
    EXPECT_TRUE(blank(widget(form->Bild3))) << "the graph stays blank until ticks resume";
    EXPECT_FALSE(blank(widget(form->Bild1)));
    EXPECT_EQ(form->Motion.n, 10);
    click(widget(form->B_Start));
    ticks(1);
    EXPECT_FALSE(blank(widget(form->Bild3)));
    // Ten ticks ran before the pause, so the first tick after it fills entry 11 and is the first
    // to record the new acceleration.
    EXPECT_EQ(form->Motion.aHist[11], 10.0);
}

TEST_F(Window, SliderBeforeTheFirstStartGrowsTheScaleFromZero)
{
    key(Qt::Key_Down);
    EXPECT_EQ(form->Motion.a, -1.0);
    // Before any start the scale is 0, so even a = -1 raises it, to 1.5 x |-1| = 1.5. Start then
    // sets it to 5 whatever the slider has done.
    EXPECT_EQ(form->Motion.aMax, 1.5);
    EXPECT_EQ(readout(widget(form->L_Beschleunigung)), QString::fromUtf8("a(t) = -1 m/s²"));
    click(widget(form->B_Start));
    EXPECT_EQ(form->Motion.aMax, 5.0);
}

TEST_F(Window, WeiterAfterTheRunEndedMovesNothing)
{
    key(Qt::Key_Up);
    click(widget(form->B_Start));
    untilTick(501);
    click(widget(form->B_Stop));
    click(widget(form->B_Start));
    EXPECT_EQ(runState(), RunState::Resumed);
    ticks(3);
    EXPECT_EQ(form->Motion.n, 501);
    // v is still 50 m/s, but the picture is changed only by a tick that advances the run, and none
    // does after tick 501.
    EXPECT_TRUE(widget(form->Auto)->isVisibleTo(widget(form.get())))
        << "the front view of the pause stays";
}

TEST_F(Window, TheBeaconIsNotPutBackByAFreshStart)
{
    // Drive until the beacon has wrapped to the window's width.
    QTest::keyClick(widget(form->Speed), Qt::Key_Home);
    click(widget(form->B_Start));
    const int width = widget(form.get())->outerWidth();
    // The limit on n ends the loop if the beacon never stands exactly at the width; the ASSERT
    // below then fails instead of the test hanging.
    while (widget(form->Baake1)->x() != width && form->Motion.n < 501)
        ticks(1);
    ASSERT_EQ(widget(form->Baake1)->x(), width);
    click(widget(form->B_Start));
    EXPECT_EQ(widget(form->Baake1)->x(), width);
    ticks(1);
    EXPECT_EQ(widget(form->Baake1)->x(), 0) << "v = 0, and the remainder of W by W is 0";
}

TEST_F(Window, BrakingToATinyNegativeVelocity)
{
    click(widget(form->B_Start));
    // Reach a velocity a little below zero, as braking with the slider can leave it.
    form->Motion.v = -2.2e-16;
    // Read after Start, which puts the trees back, so any difference later comes from the single
    // tick.
    const int before = widget(form->Baum2)->x();
    ticks(1);
    EXPECT_LT(form->Motion.v, 0.0);
    // Rounded to two decimals the value is zero, and the text must not read -0,00. The choice of
    // picture below goes by the sign of v itself, not by the text.
    EXPECT_EQ(readout(widget(form->L_Geschwindigkeit)), "v(t) = 0,00 m/s");
    EXPECT_TRUE(widget(form->Autorechts)->isVisibleTo(widget(form.get())));
    EXPECT_TRUE(widget(form->Auto)->isHidden());
    // A shift far below one pixel must not be rounded into a step of a whole pixel.
    EXPECT_EQ(widget(form->Baum2)->x(), before);
}

TEST_F(Window, ANarrowedWindowWrapsAtItsNewWidth)
{
    widget(form.get())->resize(600, widget(form.get())->height());
    QApplication::processEvents();
    const int width = widget(form.get())->outerWidth();
    // Checks that the resize took effect. With a width above 713 the tree would not wrap, and the
    // expected remainder would just be its old place.
    ASSERT_LT(width, 700);
    // Baum5 (hidden) stands at 713, beyond the new width: even at rest it wraps.
    click(widget(form->B_Start));
    ticks(1);
    // With an outer width of 600, for example, the tree would land at 113.
    EXPECT_EQ(widget(form->Baum5)->x(), 713 % width);
}

TEST_F(Window, DecimalSeparatorFollowsTheRegionalSettings)
{
    key(Qt::Key_Up);
    click(widget(form->B_Start));
    untilTick(2);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0,1 s");

    qputenv("LC_ALL", "en_US.UTF-8");
    QEvent change(QEvent::LocaleChange);
    // Changing the environment notifies nobody, so the event is sent by hand. sendEvent does not
    // take ownership, so the same event on the stack can be sent again below.
    QApplication::sendEvent(widget(form.get()), &change);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0,1 s") << "texts already shown keep theirs";
    ticks(1);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0.2 s");
    EXPECT_EQ(readout(widget(form->L_Ort)), "s(t) = 0.04 m");

    // LC_ALL takes precedence over LANG, so it has to go before LANG can have an effect.
    qunsetenv("LC_ALL");
    qputenv("LANG", "C");
    QApplication::sendEvent(widget(form.get()), &change);
    ticks(1);
    EXPECT_EQ(readout(widget(form->L_Zeit)), "t = 0.3 s") << "no separator set gives the full stop";
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run afterwards.
    qunsetenv("LANG");
}

TEST_F(Window, ExitClosesTheWindowInAnyState)
{
    click(widget(form->B_Start));
    ticks(3);
    click(widget(form->B_Stop));
    click(widget(form->B_Exit));
    // Closing only hides the window. The fixture still holds the form, which must outlive the
    // click to be asked here.
    EXPECT_FALSE(widget(form.get())->isVisible());
}

} // namespace
