// The projector zoom through the keys and the wheel of the real window: the showing grows,
// the program's own quantities do not. Run on a screen large enough for the window at 300 %.

#include "qt_widgets.h"
#include "open_window.h"


#include <QGraphicsView>
#include <QScreen>
#include <QWheelEvent>

#include <vector>

namespace {

/// Everything of the window that is measured in logical pixels or numbers, after one tick.
struct Snapshot {
    MotionState motion;
    std::vector<int> lefts;
    std::vector<bool> shown;
    QStringList readouts;
};

bool sameMotion(const MotionState &a, const MotionState &b)
{
    return a.n == b.n && a.t == b.t && a.a == b.a && a.v == b.v && a.s == b.s && a.aMax == b.aMax
        && a.vMax == b.vMax && a.sMax == b.sMax && a.sHist[a.n] == b.sHist[b.n];
}

class Zoom : public OpenWindow {
protected:
    void SetUp() override
    {
        OpenWindow::SetUp();
        const QSize screen = widget(form.get())->screen()->availableGeometry().size();
        ASSERT_GE(screen.width(), 3 * 808) << "run with a screen large enough for 300 %";
        ASSERT_GE(screen.height(), 3 * 580);
    }
    qt::TZoom *zoom() const { return widget(tools->zoom()); }
    /// The control with the keyboard: zoomed, the application's focus widget is the view,
    /// which hands the keys on to the client area's own focus widget.
    QWidget *keyboard() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus == zoom()->view() ? widget(form.get())->clientArea()->focusWidget() : focus;
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    void wheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    Snapshot snapshot() const
    {
        Snapshot shot { Motion, {}, {}, {} };
        for (QWidget *item : { widget(form->Baum1), widget(form->Baake1), widget(form->Baum2), widget(form->Baum3), widget(form->Baum4),
                 widget(form->Baum5), widget(form->Auto), widget(form->Autolinks), widget(form->Autorechts) }) {
            shot.lefts.push_back(item->x());
            shot.shown.push_back(!item->isHidden());
        }
        shot.readouts = QStringList { widget(form->L_Zeit)->caption(), widget(form->L_Ort)->caption(),
            widget(form->L_Geschwindigkeit)->caption(), widget(form->L_Beschleunigung)->caption() };
        return shot;
    }
    /// A whole run at 3 m/s², braking with -5 m/s² from tick 200, with `zoomAt(n)` called
    /// before each tick.
    template<typename ZoomAt>
    std::vector<Snapshot> run(ZoomAt zoomAt)
    {
        Motion = MotionState {};
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget(form->Speed), Qt::Key_Up);
        widget(form->B_Start)->click();
        std::vector<Snapshot> shots;
        while (Motion.n < 501) {
            if (Motion.n == 200)
                for (int i = 0; i < 8; ++i)
                    QTest::keyClick(widget(form->Speed), Qt::Key_Down);
            zoomAt(Motion.n);
            ticks(1);
            shots.push_back(snapshot());
        }
        return shots;
    }
};

TEST_F(Zoom, StepsByKeysAndWheel)
{
    EXPECT_EQ(zoom()->view(), nullptr) << "at 100 % the window is as it always was";
    const struct {
        const char *input;
        int percent;
    } steps[] = { { "Ctrl+Plus", 125 }, { "Ctrl+Plus", 150 }, { "Ctrl+=", 200 },
        { "Ctrl+Plus", 250 }, { "Ctrl+Plus", 300 }, { "Ctrl+Plus", 300 }, { "Ctrl+Minus", 250 },
        { "wheel down", 200 }, { "wheel up", 250 }, { "Ctrl+0", 100 }, { "Ctrl+Minus", 100 },
        { "wheel up", 125 }, { "Ctrl+keypad Plus", 150 }, { "Ctrl+keypad Minus", 125 } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.input);
        const QString input = QString::fromLatin1(step.input);
        if (input == "Ctrl+Plus")
            press(Qt::Key_Plus);
        else if (input == "Ctrl+=")
            press(Qt::Key_Equal);
        else if (input == "Ctrl+Minus")
            press(Qt::Key_Minus);
        else if (input == "Ctrl+0")
            press(Qt::Key_0);
        else if (input.startsWith("Ctrl+keypad"))
            QTest::keyClick(QApplication::focusWidget(),
                input.endsWith("Plus") ? Qt::Key_Plus : Qt::Key_Minus,
                Qt::ControlModifier | Qt::KeypadModifier);
        else
            wheel(widget(form->Speed), input == "wheel up" ? 120 : -120);
        EXPECT_EQ(zoom()->percent(), step.percent);
        EXPECT_EQ(widget(form.get())->zoomPercent(), step.percent);
    }
    EXPECT_EQ(widget(form->Speed)->position(), 0) << "Ctrl+wheel over the slider zooms, not slides";
    wheel(widget(form->Speed), -120, Qt::NoModifier);
    EXPECT_EQ(widget(form->Speed)->position(), 1) << "the wheel alone still moves the slider";
}

TEST_F(Zoom, TheWindowGrowsWithTheZoom)
{
    const QSize size = widget(form.get())->size();
    const QSize outer = widget(form.get())->frameGeometry().size();
    for (int percent : TZoom::steps) {
        zoom()->setPercent(percent);
        EXPECT_EQ(widget(form.get())->frameGeometry().size(), outer * percent / 100) << percent;
        EXPECT_EQ(widget(form.get())->outerWidth(), 808) << "in logical pixels: " << percent;
    }
    zoom()->reset();
    EXPECT_EQ(widget(form.get())->size(), size);
    widget(form.get())->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget(form.get())->windowState() & Qt::WindowMaximized; }));
    settle();
    const QSize maximised = widget(form.get())->size();
    zoom()->setPercent(200);
    EXPECT_EQ(widget(form.get())->size(), maximised) << "a maximised window keeps its size";
}

TEST_F(Zoom, EveryGraphPixelBecomesABlock)
{
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    widget(form->B_Start)->click();
    untilTick(150);
    for (int percent : { 200, 300 }) {
        SCOPED_TRACE(percent);
        zoom()->setPercent(percent);
        settle();
        const int f = percent / 100;
        const QImage shown = zoom()->view()->viewport()->grab().toImage();
        for (const qt::TPaintBox *graph : { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) }) {
            const DrawingSurface &surface = graph->canvas();
            int checked = 0;
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x) {
                    // Pictures created after the graphs lie above them (the car's wheels
                    // reach into the top row of the position graph).
                    if (widget(form.get())->clientArea()->childAt(graph->pos() + QPoint(x, y)) != graph)
                        continue;
                    for (int dy = 0; dy < f; ++dy)
                        for (int dx = 0; dx < f; ++dx) {
                            const QPoint at((graph->x() + x) * f + dx, (graph->y() + y) * f + dy);
                            ASSERT_EQ(shown.pixel(at) & 0xFFFFFFu, surface.pixel(x, y))
                                << graph->objectName().toStdString() << " " << x << ", " << y;
                            ++checked;
                        }
                }
            EXPECT_GT(checked, 499 * 150 * f * f);
        }
    }
}

TEST_F(Zoom, BackAtOneHundredPercentPixelForPixel)
{
    QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    widget(form->B_Start)->click();
    untilTick(80);
    widget(form->B_Stop)->click();
    settle();
    const QImage before = widget(form.get())->grab().toImage();
    const QSize size = widget(form.get())->size();
    for (Qt::Key key : { Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0 })
        press(key);
    settle();
    EXPECT_EQ(widget(form.get())->size(), size);
    EXPECT_EQ(widget(form.get())->grab().toImage(), before);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start));
}

TEST_F(Zoom, ARunWithZoomChangesIsTheSameRun)
{
    const std::vector<Snapshot> plain = run([](int) {});
    const int lefts = widget(form->Baum1)->x();
    form.reset();
    OpenWindow::SetUp();
    const std::vector<Snapshot> zoomed = run([this](int n) {
        const int changes[][2]
            = { { 30, 150 }, { 120, 300 }, { 260, 125 }, { 380, 250 }, { 470, 100 } };
        for (const auto &change : changes)
            if (n == change[0])
                zoom()->setPercent(change[1]);
    });
    ASSERT_EQ(zoomed.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(sameMotion(zoomed[i].motion, plain[i].motion));
        ASSERT_EQ(zoomed[i].lefts, plain[i].lefts);
        ASSERT_EQ(zoomed[i].shown, plain[i].shown);
        ASSERT_EQ(zoomed[i].readouts, plain[i].readouts);
    }
    EXPECT_NE(lefts, 18) << "the scenery did move";
}

TEST_F(Zoom, TheKeysAndTheMouseReachTheZoomedWindow)
{
    zoom()->setPercent(200);
    settle();
    ASSERT_EQ(keyboard(), widget(form->B_Start));
    EXPECT_TRUE(widget(form->B_Start)->hasFocus());
    // Tab goes round the controls as at 100 %.
    widget(form->B_Stop)->show();
    const QWidget *order[] = { widget(form->Speed), widget(form->B_Stop), widget(form->B_Exit), widget(form->B_Start) };
    for (const QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(keyboard(), next) << keyboard()->objectName().toStdString() << " instead of "
                                    << next->objectName().toStdString();
    }
    widget(form->B_Stop)->hide();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(keyboard(), widget(form->Speed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Motion.a, 1.0);

    // A click on "Start" where the zoomed window shows it.
    QWidget *viewport = zoom()->view()->viewport();
    const QPoint start = (widget(form->B_Start)->geometry().center()) * 2;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, start);
    EXPECT_TRUE(widget(form->Timer1)->enabled());
    untilTick(40);
    widget(form->B_Stop)->click();
    // The graph cursor follows the mouse in logical pixels.
    QTest::mouseMove(viewport, QPoint((widget(form->Bild2)->x() + 25) * 2, (widget(form->Bild2)->y() + 40) * 2));
    qt::TGraphCursor *cursor = widget(tools->graphCursor());
    EXPECT_TRUE(cursor->isShown());
    EXPECT_EQ(cursor->sample(), 25);
    // Pinned by a click, moved by the keys, let go by Escape, as at 100 %.
    QWidget *before = keyboard();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
        QPoint((widget(form->Bild3)->x() + 30) * 2, (widget(form->Bild3)->y() + 20) * 2));
    EXPECT_TRUE(cursor->isPinned());
    EXPECT_EQ(keyboard(), widget(form->Bild3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(cursor->sample(), 40);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(cursor->isShown());
    EXPECT_EQ(keyboard(), before);
}

} // namespace
