// Reading a run off the graphs with the mouse and the keys of the real window: the cursor's
// values against what the readouts showed at each tick, when it shows and when it hides,
// and that the graphs' pixels never change for it.

#include "help_text.h"
#include "open_window.h"
#include "qt_widgets.h"
#include "run_state.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QGraphicsView>
#include <QImage>

#include <utility>
#include <vector>

namespace {

/// Copies of the three graphs' pixels.
std::vector<uint32_t> pixelsOf(const TForm1 &form)
{
    std::vector<uint32_t> pixels;
    for (const qt::TPaintBox *graph :
        { widget(form.Bild1), widget(form.Bild2), widget(form.Bild3) }) {
        const DrawingSurface &surface = graph->canvas();
        pixels.insert(
            pixels.end(), surface.bits(), surface.bits() + surface.width() * surface.height());
    }
    return pixels;
}

class GraphCursor : public OpenWindow {
protected:
    qt::TGraphCursor *cursor() const { return widget(tools->graphCursor()); }
    qt::TZoom *zoom() const { return widget(tools->zoom()); }
    /// The control with the keyboard: zoomed, the application's focus widget is the view,
    /// which hands the keys on to the client area's own focus widget.
    QWidget *keyboard() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus == zoom()->view() ? widget(form.get())->clientArea()->focusWidget()
                                                : focus;
    }
    /// Ctrl with `key`, as the teacher zooms.
    void zoomKey(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    /// What the pointer moves over: the client area at 100 %, else the zoomed view.
    QWidget *screenSurface() const
    {
        QGraphicsView *view = zoom()->view();
        return view ? view->viewport() : widget(form.get())->clientArea();
    }
    /// A click where the window shows point (x, y) of `graph`, at any zoom.
    void clickWhereShown(qt::TPaintBox *graph, int x, int y = 40)
    {
        const int percent = zoom()->percent();
        if (percent == 100)
            return clickOn(graph, x, y);
        QTest::mouseClick(
            screenSurface(), Qt::LeftButton, {}, (graph->pos() + QPoint(x, y)) * percent / 100);
    }

    void hover(qt::TPaintBox *graph, int x, int y = 40) { QTest::mouseMove(graph, QPoint(x, y)); }
    /// The mouse over the window's background, right of the graphs and left of the slider.
    void hoverOffTheGraphs()
    {
        QTest::mouseMove(widget(form.get())->clientArea(), QPoint(580, 250));
    }
    void clickOn(qt::TPaintBox *graph, int x, int y = 40)
    {
        QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(x, y));
    }
    void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    /// A fresh window, as the program opens it, for the next row of a table.
    void reopen()
    {
        TearDown();
        SetUp();
    }

    /// A run at 3 m/s² to tick 60, then -4 m/s² to tick `last`; what the readouts showed
    /// at each tick is kept, by sample.
    void run(int last)
    {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget(form->Speed), Qt::Key_Up);
        widget(form->B_Start)->click();
        readouts.assign(1, {});
        while (form->Motion.n < last) {
            if (form->Motion.n == 60)
                for (int i = 0; i < 7; ++i)
                    QTest::keyClick(widget(form->Speed), Qt::Key_Down);
            ticks(1);
            readouts.push_back({ widget(form->L_Zeit)->caption(), widget(form->L_Ort)->caption(),
                widget(form->L_Geschwindigkeit)->caption(),
                widget(form->L_Beschleunigung)->caption() });
        }
    }
    void runAndPause(int last)
    {
        run(last);
        widget(form->B_Stop)->click();
        ASSERT_EQ(runStateOf(*form), RunState::Paused);
    }

    /// Whether the cursor's line is drawn at sample k in all three graphs of the window.
    bool lineAt(int k) const
    {
        settle();
        const QImage picture = widget(form.get())->clientArea()->grab().toImage();
        for (const qt::TPaintBox *graph :
            { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) })
            if (picture.pixel(graph->x() + k, graph->y() + 100) != qRgb(0, 0, 255))
                return false;
        return true;
    }

    std::vector<QStringList> readouts;
};

TEST_F(GraphCursor, NothingOfItBeforeARunHasSamples)
{
    hover(widget(form->Bild1), 100);
    clickOn(widget(form->Bild2), 100);
    EXPECT_EQ(cursor()->overlay(), nullptr) << "not even a hidden widget";
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start));
}

TEST_F(GraphCursor, ShowsWhatTheReadoutsShowedAtThatSample)
{
    runAndPause(150);
    const struct {
        const char *where;
        qt::TPaintBox *graph;
        int column;
        int sample;
    } points[] = {
        { "position graph", widget(form->Bild1), 10, 10 },
        { "velocity graph", widget(form->Bild2), 61, 61 },
        { "acceleration graph", widget(form->Bild3), 149, 149 },
        { "the axis column shows the first sample", widget(form->Bild1), 0, 1 },
        { "right of the curve: the last sample", widget(form->Bild2), 400, 150 },
    };
    for (const auto &point : points) {
        SCOPED_TRACE(point.where);
        hover(point.graph, point.column);
        ASSERT_TRUE(cursor()->isShown());
        EXPECT_EQ(cursor()->sample(), point.sample);
        EXPECT_EQ(cursor()->texts(), readouts[point.sample]);
        EXPECT_TRUE(lineAt(point.sample));
    }
    // Literal texts of one sample, in both separators.
    hover(widget(form->Bild1), 58);
    EXPECT_EQ(cursor()->texts(),
        QStringList({ "t = 5,7 s", "s(t) = 50,45 m", "v(t) = 17,10 m/s",
            QString::fromUtf8("a(t) = 3 m/s²") }));
    qputenv("LC_ALL", "en_US.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(widget(form.get()), &change);
    hover(widget(form->Bild1), 57);
    hover(widget(form->Bild1), 58);
    EXPECT_EQ(cursor()->texts(),
        QStringList({ "t = 5.7 s", "s(t) = 50.45 m", "v(t) = 17.10 m/s",
            QString::fromUtf8("a(t) = 3 m/s²") }));

    hoverOffTheGraphs();
    EXPECT_FALSE(cursor()->isShown());
}

TEST_F(GraphCursor, DrawnAboveTheGraphsNeverIntoThem)
{
    runAndPause(120);
    settle();
    const std::vector<uint32_t> graphs = pixelsOf(*form);
    const QImage window = widget(form.get())->grab().toImage();
    hover(widget(form->Bild2), 70);
    ASSERT_TRUE(lineAt(70));
    EXPECT_EQ(pixelsOf(*form), graphs);
    clickOn(widget(form->Bild3), 30);
    key(Qt::Key_End);
    ASSERT_TRUE(lineAt(120));
    EXPECT_EQ(pixelsOf(*form), graphs);
    key(Qt::Key_Escape);
    hoverOffTheGraphs();
    settle();
    EXPECT_EQ(pixelsOf(*form), graphs);
    EXPECT_EQ(widget(form.get())->grab().toImage(), window) << "nothing of the cursor remains";
}

TEST_F(GraphCursor, PinnedByAClickMovedByTheKeys)
{
    runAndPause(90);
    ASSERT_EQ(QApplication::focusWidget(), widget(form->B_Start));
    clickOn(widget(form->Bild2), 40);
    EXPECT_TRUE(cursor()->isPinned());
    EXPECT_EQ(QApplication::focusWidget(), widget(form->Bild2))
        << "the click gives the graph the keys";
    hover(widget(form->Bild1), 70);
    EXPECT_EQ(cursor()->sample(), 40) << "a pinned cursor stays";
    const struct {
        Qt::Key key;
        int sample;
    } steps[] = { { Qt::Key_Right, 41 }, { Qt::Key_Left, 40 }, { Qt::Key_Left, 39 },
        { Qt::Key_End, 90 }, { Qt::Key_Right, 90 }, { Qt::Key_Home, 1 }, { Qt::Key_Left, 1 } };
    for (const auto &step : steps) {
        key(step.key);
        EXPECT_EQ(cursor()->sample(), step.sample);
        EXPECT_EQ(cursor()->texts(), readouts[step.sample]);
    }
    EXPECT_TRUE(lineAt(1));
    key(Qt::Key_Escape);
    EXPECT_FALSE(cursor()->isShown());
    EXPECT_FALSE(cursor()->isPinned());
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start))
        << "the keys go back where they were";
}

TEST_F(GraphCursor, TabStillCyclesOnlyTheControls)
{
    runAndPause(30);
    widget(form->Speed)->setFocus();
    clickOn(widget(form->Bild1), 20);
    ASSERT_EQ(QApplication::focusWidget(), widget(form->Bild1));
    key(Qt::Key_Tab);
    EXPECT_FALSE(cursor()->isShown()) << "the pin goes with the keyboard";
    QList<QWidget *> visited;
    for (int i = 0; i < 8; ++i) {
        visited << QApplication::focusWidget();
        key(Qt::Key_Tab);
    }
    for (QWidget *widget : visited)
        EXPECT_EQ(qobject_cast<qt::TPaintBox *>(widget), nullptr)
            << widget->objectName().toStdString();
    EXPECT_TRUE(visited.contains(widget(form->B_Start)) && visited.contains(widget(form->Speed))
        && visited.contains(widget(form->B_Stop)) && visited.contains(widget(form->B_Exit)));

    // Escape gives the keys back to the control that had them before the click.
    widget(form->Speed)->setFocus();
    clickOn(widget(form->Bild3), 20);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), widget(form->Speed));
}

TEST_F(GraphCursor, StaysPinnedWhileTheHelpIsOpen)
{
    runAndPause(50);
    clickOn(widget(form->Bild1), 25);
    ASSERT_TRUE(cursor()->isPinned());
    key(Qt::Key_F1);
    qt::TTextWindow *help = widget(tools->helpWindow());
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }));
    EXPECT_TRUE(cursor()->isPinned()) << "another window in front takes nothing away";
    QTest::keyClick(help, Qt::Key_Escape);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == widget(form.get()); }));
    EXPECT_EQ(QApplication::focusWidget(), widget(form->Bild1));
    key(Qt::Key_Right);
    EXPECT_EQ(cursor()->sample(), 26);
    EXPECT_TRUE(lineAt(26));
}

TEST_F(GraphCursor, OnlyWhileTheMotionStandsStill)
{
    run(40);
    hover(widget(form->Bild1), 20);
    EXPECT_FALSE(cursor()->isShown()) << "running";
    clickOn(widget(form->Bild1), 20);
    EXPECT_FALSE(cursor()->isShown());
    EXPECT_NE(QApplication::focusWidget(), widget(form->Bild1));

    // Past the end of the run the timer still ticks, but nothing moves.
    untilTick(501);
    ASSERT_EQ(runStateOf(*form), RunState::Running);
    clickOn(widget(form->Bild2), 499);
    ASSERT_TRUE(cursor()->isShown());
    key(Qt::Key_End);
    EXPECT_EQ(cursor()->sample(), 501);
    EXPECT_TRUE(lineAt(501)) << "the last samples stand just right of the graphs";
    emit widget(form->Timer1)->timer();
    EXPECT_TRUE(cursor()->isShown()) << "a tick that moves nothing leaves it";
    widget(form->B_Stop)->click();
    EXPECT_TRUE(cursor()->isShown()) << "pausing an ended run leaves it";
    widget(form->B_Stop)->click();
    EXPECT_FALSE(cursor()->isShown()) << "Clear";
    hover(widget(form->Bild2), 100);
    EXPECT_FALSE(cursor()->isShown()) << "the graphs are wiped: nothing to read";
}

TEST_F(GraphCursor, EveryActionThatMovesOnHidesIt)
{
    const struct {
        const char *action;
        bool pinned;
        void (*act)(TForm1 &);
    } actions[] = {
        { "weiter", true, [](TForm1 &f) { f.B_Start->click(); } },
        { "weiter by the mouse", false,
            [](TForm1 &f) { QTest::mouseClick(widget(f.B_Start), Qt::LeftButton); } },
        { "Clear", true, [](TForm1 &f) { f.B_Stop->click(); } },
        { "slider", true, [](TForm1 &f) { QTest::keyClick(widget(f.Speed), Qt::Key_Down); } },
        { "slider at its end", true,
            [](TForm1 &f) {
                QTest::keyClick(widget(f.Speed), Qt::Key_End);
                QTest::keyClick(widget(f.Speed), Qt::Key_End);
            } },
        { "a tick that moves the car", true, [](TForm1 &f) { emit widget(f.Timer1)->timer(); } },
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.action);
        reopen();
        runAndPause(25);
        settle();
        const QImage before = widget(form.get())->grab().toImage();
        if (action.pinned)
            clickOn(widget(form->Bild2), 12);
        else
            hover(widget(form->Bild2), 12);
        ASSERT_TRUE(cursor()->isShown());
        action.act(*form);
        EXPECT_FALSE(cursor()->isShown());
        EXPECT_FALSE(cursor()->isPinned());
        EXPECT_NE(QApplication::focusWidget(), widget(form->Bild2));
        if (std::string(action.action) == "weiter") {
            settle();
            EXPECT_EQ(widget(form.get())->grab().toImage().copy(widget(form->Bild1)->geometry()),
                before.copy(widget(form->Bild1)->geometry()));
        }
    }
}

TEST_F(GraphCursor, OnTheColumnThePixelUnderThePointerShowsAtEveryZoomStep)
{
    runAndPause(90);
    // Columns 30 to 59 of the velocity graph, rows 20 to 60, each in a colour of its own, so
    // that the window's picture tells which column each pixel shows.
    qt::TPaintBox *graph = widget(form->Bild2);
    constexpr uint32_t marked = 0x208000;
    for (int column = 30; column < 60; ++column) {
        graph->canvas().setPenColor(marked + uint32_t(column));
        graph->canvas().moveTo(column, 20);
        graph->canvas().lineTo(column, 60);
    }
    const int left = graph->x();
    for (int percent : TZoom::steps) {
        SCOPED_TRACE(percent);
        tools->zoom()->setPercent(percent);
        cursor()->dismiss();
        settle();
        QWidget *surface = screenSurface();
        const QImage shown = surface->grab().toImage();
        const int y = (graph->y() + 40) * percent / 100;
        // Every device pixel the pointer can stand on across columns 38 to 45.
        int checked = 0;
        for (int p = (left + 38) * percent / 100; p <= (left + 46) * percent / 100; ++p) {
            const uint32_t colour = shown.pixel(p, y) & 0xFFFFFFu;
            ASSERT_GE(colour, marked + 30) << "pixel " << p;
            ASSERT_LT(colour, marked + 60) << "pixel " << p;
            const int column = int(colour - marked);
            QTest::mouseMove(surface, QPoint(p, y));
            ASSERT_TRUE(cursor()->isShown());
            EXPECT_EQ(cursor()->sample(), column) << "pointer at " << p;
            EXPECT_EQ(cursor()->texts(), readouts[column]) << "pointer at " << p;
            // Where the pointer's pixel lies wholly in its column, the line lies under it.
            if (p * 100 >= (left + column) * percent
                && (p + 1) * 100 <= (left + column + 1) * percent) {
                settle();
                EXPECT_EQ(surface->grab(QRect(p, y, 1, 1)).toImage().pixel(0, 0), qRgb(0, 0, 255))
                    << "pointer at " << p;
            }
            ++checked;
        }
        EXPECT_GE(checked, 8 * percent / 100);
    }
}

TEST_F(GraphCursor, AZoomStepKeepsThePinAndTheBoxItsSize)
{
    runAndPause(90);
    widget(form->Speed)->setFocus();
    clickOn(widget(form->Bild2), 40);
    ASSERT_TRUE(cursor()->isPinned());
    const QRect box = cursor()->boxGeometry();
    ASSERT_FALSE(box.isEmpty());
    const struct {
        Qt::Key key;
        int percent;
    } steps[] = { { Qt::Key_Plus, 125 }, { Qt::Key_Plus, 150 }, { Qt::Key_Plus, 200 },
        { Qt::Key_Plus, 250 }, { Qt::Key_Plus, 300 }, { Qt::Key_0, 100 }, { Qt::Key_Plus, 125 },
        { Qt::Key_Minus, 100 }, { Qt::Key_Plus, 125 }, { Qt::Key_Plus, 150 }, { Qt::Key_Plus, 200 },
        { Qt::Key_0, 100 } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.percent);
        zoomKey(step.key);
        ASSERT_EQ(tools->zoom()->percent(), step.percent);
        EXPECT_TRUE(cursor()->isPinned());
        EXPECT_TRUE(cursor()->isShown());
        EXPECT_EQ(keyboard(), widget(form->Bild2));
        EXPECT_EQ(cursor()->sample(), 40);
        EXPECT_EQ(cursor()->boxGeometry(), box) << "as at 100 %, before the cursor moves";
        key(Qt::Key_Right);
        EXPECT_EQ(cursor()->sample(), 41);
        EXPECT_EQ(cursor()->texts(), readouts[41]);
        key(Qt::Key_Left);
        EXPECT_EQ(cursor()->sample(), 40);
        EXPECT_EQ(cursor()->boxGeometry(), box) << "as at 100 %, after it moved";
    }
    // Zoomed, Escape gives the keys back to the slider, and they work there.
    zoomKey(Qt::Key_Plus);
    key(Qt::Key_Escape);
    EXPECT_FALSE(cursor()->isShown());
    EXPECT_EQ(keyboard(), widget(form->Speed));
    key(Qt::Key_Up);
    EXPECT_EQ(widget(form->Speed)->position(), 3) << "-4 m/s², one up: -3 m/s²";

    // A cursor first shown zoomed has the same box, and keeps it back at 100 %.
    for (int percent : { 125, 200, 300 }) {
        SCOPED_TRACE(percent);
        reopen();
        runAndPause(90);
        tools->zoom()->setPercent(percent);
        clickWhereShown(widget(form->Bild2), 40);
        ASSERT_TRUE(cursor()->isPinned());
        EXPECT_EQ(cursor()->boxGeometry(), box) << "zoomed";
        zoomKey(Qt::Key_0);
        ASSERT_EQ(tools->zoom()->percent(), 100);
        EXPECT_EQ(cursor()->boxGeometry(), box) << "back at 100 %, before the cursor moves";
    }
}

TEST_F(GraphCursor, TabGoesOnFromTheControlThatHadTheKeys)
{
    // Paused, the order is "weiter", slider, "Clear", "Exit", and round again.
    const struct {
        const char *row;
        const char *had;
        bool backwards;
        const char *next;
        int percent;
    } rows[] = {
        { "slider, Tab", "Speed", false, "B_Stop", 100 },
        { "slider, Shift+Tab", "Speed", true, "B_Start", 100 },
        { "weiter, Tab", "B_Start", false, "Speed", 100 },
        { "Clear, Shift+Tab", "B_Stop", true, "Speed", 100 },
        { "Exit, Tab: round to the first", "B_Exit", false, "B_Start", 100 },
        { "weiter, Shift+Tab: round to the last", "B_Start", true, "B_Exit", 100 },
        { "slider, Tab at 200 %", "Speed", false, "B_Stop", 200 },
        { "Clear, Tab at 250 %", "B_Stop", false, "B_Exit", 250 },
        { "slider, Shift+Tab at 125 %", "Speed", true, "B_Start", 125 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        reopen();
        runAndPause(30);
        tools->zoom()->setPercent(row.percent);
        // Zoomed, the client area is a window of its own inside the view.
        widget(form.get())
            ->clientArea()
            ->findChild<QWidget *>(row.had)
            ->setFocus(Qt::TabFocusReason);
        clickWhereShown(widget(form->Bild2), 20);
        ASSERT_TRUE(cursor()->isPinned());
        ASSERT_EQ(keyboard(), widget(form->Bild2));
        if (row.backwards)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(cursor()->isShown());
        EXPECT_FALSE(cursor()->isPinned());
        ASSERT_NE(keyboard(), nullptr);
        EXPECT_EQ(keyboard()->objectName(), row.next);
    }
}

// What a screen reader hears (announced when a pinned cursor moves, not when the mouse passes
// over the graphs) comes through the real AT-SPI bridge: graph_cursor_at_spi_check.py. The
// offscreen platform has no bridge, so Qt hands no event on; here, what it reads.
TEST_F(GraphCursor, AScreenReaderReadsTheValues)
{
    runAndPause(90);
    hover(widget(form->Bild1), 58);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(cursor()->overlay());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::StaticText);
    EXPECT_EQ(reader->text(QAccessible::Name), "Werte am Cursor");
    EXPECT_EQ(reader->text(QAccessible::Description),
        QString::fromUtf8("t = 5,7 s; s(t) = 50,45 m; v(t) = 17,10 m/s; a(t) = 3 m/s²"));
    QAccessibleTextInterface *text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()),
        QString::fromUtf8("t = 5,7 s\ns(t) = 50,45 m\nv(t) = 17,10 m/s\na(t) = 3 m/s²"));
    EXPECT_FALSE(reader->state().invisible);

    clickOn(widget(form->Bild1), 58);
    key(Qt::Key_Right);
    EXPECT_EQ(reader->text(QAccessible::Description).section(QLatin1Char(';'), 0, 0), "t = 5,8 s");
    EXPECT_EQ(text->text(0, text->characterCount()).section(QLatin1Char('\n'), 0, 0), "t = 5,8 s");
    key(Qt::Key_Escape);
    EXPECT_TRUE(reader->state().invisible);
}

} // namespace
