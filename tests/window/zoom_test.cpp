// The projector zoom through the keys and the wheel of the real window: the showing grows,
// the program's own quantities do not. Run on a screen large enough for the window at 300 %.

#include "open_window.h"
#include "qt_widgets.h"

#include <QCryptographicHash>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLabel>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

/// Everything of the window that is measured in logical pixels or numbers, after one tick.
struct Snapshot {
    MotionState motion;
    std::vector<int> lefts;
    std::vector<bool> shown;
    QStringList readouts;
};

/// The smallest rectangle around the dark pixels (the ink of a text) of `image` within `area`.
QRect inkIn(const QImage &image, const QRect &area)
{
    QRect ink;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

/// `area` of the client area as a view at `percent` shows it, when not scrolled.
QRect scaledArea(const QRect &area, int percent)
{
    const auto at = [percent](int pixels) { return pixels * percent / 100; };
    return QRect(QPoint(at(area.left()), at(area.top())),
        QPoint(at(area.right() + 1) - 1, at(area.bottom() + 1) - 1));
}

/// Whether a text `measured` in pixels is `percent` of `at100`, within what hinting to whole
/// pixels and smoothing make of a text: two pixels and a tenth (a dash one pixel high at
/// 100 % is three pixels high at 150 %).
bool scaledText(const QSize &measured, const QSize &at100, int percent)
{
    const auto near = [percent](int got, int base) {
        const double wanted = base * percent / 100.0;
        return std::abs(got - wanted) <= 2 + 0.1 * wanted;
    };
    return near(measured.width(), at100.width()) && near(measured.height(), at100.height());
}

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
        return focus && focus == zoom()->view() ? widget(form.get())->clientArea()->focusWidget()
                                                : focus;
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    /// Ctrl+0, then Ctrl+Plus up to `percent`.
    void zoomTo(int percent)
    {
        press(Qt::Key_0);
        for (int step = 0; step < 5 && zoom()->percent() < percent; ++step)
            press(Qt::Key_Plus);
        settle();
        ASSERT_EQ(zoom()->percent(), percent);
    }
    void wheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    Snapshot snapshot() const
    {
        Snapshot shot { form->Motion, {}, {}, {} };
        for (QWidget *item : { widget(form->Baum1), widget(form->Baake1), widget(form->Baum2),
                 widget(form->Baum3), widget(form->Baum4), widget(form->Baum5), widget(form->Auto),
                 widget(form->Autolinks), widget(form->Autorechts) }) {
            shot.lefts.push_back(item->x());
            shot.shown.push_back(!item->isHidden());
        }
        shot.readouts = QStringList { widget(form->L_Zeit)->caption(),
            widget(form->L_Ort)->caption(), widget(form->L_Geschwindigkeit)->caption(),
            widget(form->L_Beschleunigung)->caption() };
        return shot;
    }
    /// A whole run at 3 m/s², braking with -5 m/s² from tick 200, with `zoomAt(n)` called
    /// before each tick.
    template<typename ZoomAt>
    std::vector<Snapshot> run(ZoomAt zoomAt)
    {
        form->Motion = MotionState {};
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget(form->Speed), Qt::Key_Up);
        widget(form->B_Start)->click();
        std::vector<Snapshot> shots;
        while (form->Motion.n < 501) {
            if (form->Motion.n == 200)
                for (int i = 0; i < 8; ++i)
                    QTest::keyClick(widget(form->Speed), Qt::Key_Down);
            zoomAt(form->Motion.n);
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
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return widget(form.get())->windowState() & Qt::WindowMaximized; }));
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
        for (const qt::TPaintBox *graph :
            { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) }) {
            const DrawingSurface &surface = graph->canvas();
            int checked = 0;
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x) {
                    // Pictures created after the graphs lie above them (the car's wheels
                    // reach into the top row of the position graph).
                    if (widget(form.get())->clientArea()->childAt(graph->pos() + QPoint(x, y))
                        != graph)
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
    const QWidget *order[] = { widget(form->Speed), widget(form->B_Stop), widget(form->B_Exit),
        widget(form->B_Start) };
    for (const QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(keyboard(), next) << keyboard()->objectName().toStdString() << " instead of "
                                    << next->objectName().toStdString();
    }
    widget(form->B_Stop)->hide();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(keyboard(), widget(form->Speed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(form->Motion.a, 1.0);

    // A click on "Start" where the zoomed window shows it.
    QWidget *viewport = zoom()->view()->viewport();
    const QPoint start = (widget(form->B_Start)->geometry().center()) * 2;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, start);
    EXPECT_TRUE(form->Timer1->enabled());
    untilTick(40);
    widget(form->B_Stop)->click();
    // The graph cursor follows the mouse in logical pixels.
    QTest::mouseMove(
        viewport, QPoint((widget(form->Bild2)->x() + 25) * 2, (widget(form->Bild2)->y() + 40) * 2));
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

TEST_F(Zoom, EveryTextIsDrawnAtTheZoomTimesItsSize)
{
    // Each text on the window's background or a button, measured where it stands at 100 %
    // (a button inside its frame).
    const struct {
        QWidget *component;
        int inset;
    } texts[] = { { widget(form->L_Zeit), 0 }, { widget(form->L_Ort), 0 },
        { widget(form->L_Geschwindigkeit), 0 }, { widget(form->L_Beschleunigung), 0 },
        { widget(form->Label1), 0 }, { widget(form->Label2), 0 }, { widget(form->Label3), 0 },
        { widget(form->Label4), 0 }, { widget(form->B_Start), 4 }, { widget(form->B_Exit), 4 } };
    settle();
    const QImage plain = widget(form.get())->clientArea()->grab().toImage();
    std::vector<QRect> areas;
    std::vector<QSize> at100;
    for (const auto &text : texts) {
        areas.push_back(
            text.component->geometry().adjusted(text.inset, text.inset, -text.inset, -text.inset));
        at100.push_back(inkIn(plain, areas.back()).size());
        ASSERT_FALSE(at100.back().isEmpty()) << text.component->objectName().toStdString();
    }
    for (int percent : { 125, 150, 200, 250, 300 }) {
        press(Qt::Key_Plus);
        ASSERT_EQ(zoom()->percent(), percent);
        settle();
        const QImage shown = zoom()->view()->viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("ZOOM_TEST_PICTURES"))
            shown.save(qEnvironmentVariable("ZOOM_TEST_PICTURES")
                + QStringLiteral("/texts_%1.png").arg(percent));
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            const std::string name = texts[i].component->objectName().toStdString();
            SCOPED_TRACE(name + " at " + std::to_string(percent) + " %");
            EXPECT_EQ(texts[i].component->geometry().adjusted(
                          texts[i].inset, texts[i].inset, -texts[i].inset, -texts[i].inset),
                areas[i])
                << "the logical geometry is that of 100 %";
            const QSize ink = inkIn(shown, scaledArea(areas[i], percent)).size();
            std::printf("%-18s %3d %%: %3d x %2d (100 %%: %2d x %2d)\n", name.c_str(), percent,
                ink.width(), ink.height(), at100[i].width(), at100[i].height());
            EXPECT_TRUE(scaledText(ink, at100[i], percent))
                << ink.width() << " x " << ink.height() << " at " << percent << " %, "
                << at100[i].width() << " x " << at100[i].height() << " at 100 %";
        }
    }
}

TEST_F(Zoom, TheSliderShowsItsFocusAsAtOneHundredPercent)
{
    // With the keyboard, the slider's groove and tick marks are drawn in the dark highlight
    // colour of the style (0x26709e), without it in light grey. Zoomed, the lines in that
    // colour grow with the zoom: at least in length (the style draws some of them one device
    // pixel wide at any zoom). The ticks are those in the left fifth of the slider.
    struct Ink {
        int all = 0;
        int ticks = 0;
    };
    const auto focusInk = [](const QImage &image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool inFocusColour = std::abs(c.red() - 0x26) + std::abs(c.green() - 0x70)
                        + std::abs(c.blue() - 0x9e)
                    < 24;
                ink.all += inFocusColour;
                ink.ticks += inFocusColour && x < image.width() / 5;
            }
        return ink;
    };
    const auto save = [](const QImage &image, const QString &name) {
        if (qEnvironmentVariableIsSet("ZOOM_TEST_PICTURES"))
            image.save(qEnvironmentVariable("ZOOM_TEST_PICTURES") + "/" + name + ".png");
    };
    const auto sliderAt = [&](int percent) {
        settle();
        if (percent == 100)
            return widget(form->Speed)->grab().toImage();
        return zoom()->view()->viewport()->grab().toImage().copy(
            scaledArea(widget(form->Speed)->geometry(), percent));
    };
    const Ink unfocused = focusInk(sliderAt(100));
    // The slider reached by Tab, as the keyboard user reaches it, at 100 % and zoomed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(keyboard(), widget(form->Speed));
    const QImage focused = sliderAt(100);
    save(focused, "slider_100");
    const Ink at100 = focusInk(focused);
    ASSERT_GT(at100.all, 200) << "the focus shows at 100 %";
    ASSERT_GT(at100.ticks, 40);
    ASSERT_LT(unfocused.all, at100.all / 20) << "without the focus";
    ASSERT_EQ(unfocused.ticks, 0);
    const struct {
        const char *name;
        int percent;
        bool tabHere;
    } rows[] = { { "Tab at 100 %, then 200 %", 200, false }, { "then 300 %", 300, false },
        { "Tab round at 250 %", 250, true }, { "Tab round at 125 %", 125, true } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        zoomTo(row.percent);
        if (row.tabHere) {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(keyboard(), widget(form->Speed));
        const QImage shown = sliderAt(row.percent);
        save(shown, QStringLiteral("slider_%1").arg(row.percent));
        const Ink ink = focusInk(shown);
        const double f = row.percent / 100.0;
        std::printf("slider focused at %3d %%: %5d pixels in the focus colour, %4d of them in "
                    "ticks (100 %%: %d, %d)\n",
            row.percent, ink.all, ink.ticks, at100.all, at100.ticks);
        // Less what smoothing makes lighter at the ends of the lines.
        EXPECT_GT(ink.all, 0.6 * f * at100.all);
        EXPECT_GT(ink.ticks, 0.6 * f * at100.ticks);
    }
}

TEST_F(Zoom, TheListOfKeysZoomsWithTheWindow)
{
    const auto inkOfHelp = [&] {
        settle();
        return inkIn(
            widget(tools->helpWindow())->grab().toImage(), widget(tools->helpWindow())->rect())
            .size();
    };
    // The teacher clicks into the window and zooms there, the list of keys staying open.
    const auto backToTheWindow = [&] {
        widget(form.get())->activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == widget(form.get()); });
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_NE(tools->helpWindow(), nullptr);
    const QSize at100 = inkOfHelp();
    widget(tools->helpWindow())->close();
    backToTheWindow();
    // Opened at a zoom, and following the zoom while it is open.
    const struct {
        const char *name;
        int percent;
        bool reopen;
    } steps[] = { { "opened at 200 %", 200, true }, { "Ctrl+Plus while open", 250, false },
        { "Ctrl+Minus while open", 200, false }, { "Ctrl+Minus while open", 150, false },
        { "Ctrl+0 while open", 100, false }, { "opened at 125 %", 125, true },
        { "Ctrl+Plus while open", 150, false } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.reopen) {
            widget(tools->helpWindow())->close();
            backToTheWindow();
        }
        ASSERT_EQ(QApplication::activeWindow(), widget(form.get()));
        if (step.reopen || step.percent == 100) {
            zoomTo(step.percent);
        } else {
            press(zoom()->percent() < step.percent ? Qt::Key_Plus : Qt::Key_Minus);
            ASSERT_EQ(zoom()->percent(), step.percent);
        }
        if (step.reopen)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_TRUE(widget(tools->helpWindow())->isVisible());
        const QSize ink = inkOfHelp();
        std::printf("list of keys at %3d %%: %3d x %3d (100 %%: %3d x %3d)\n", step.percent,
            ink.width(), ink.height(), at100.width(), at100.height());
        if (qEnvironmentVariableIsSet("ZOOM_TEST_PICTURES"))
            widget(tools->helpWindow())
                ->grab()
                .save(qEnvironmentVariable("ZOOM_TEST_PICTURES")
                    + QStringLiteral("/help_%1.png").arg(step.percent));
        // A whole block of text: within 3 % and 2 pixels of the exact multiple.
        EXPECT_NEAR(ink.width(), at100.width() * step.percent / 100.0,
            2 + 0.03 * at100.width() * step.percent / 100.0);
        EXPECT_NEAR(ink.height(), at100.height() * step.percent / 100.0,
            2 + 0.03 * at100.height() * step.percent / 100.0);
        backToTheWindow();
    }
}

TEST_F(Zoom, ZoomFullScreenAndMaximiseCompose)
{
    // Every row starts with the window moved by the user to 300, 200 at 100 % (outer size
    // 808 × 580) on a screen of 2560 × 1800; a window too large is moved back onto it.
    const struct {
        const char *name;
        std::vector<const char *> steps;
        int percent;
        QRect outer;
    } rows[] = {
        { "100 -> 300 -> 100 % gives back the place", { "+", "+", "+", "+", "+", "0" }, 100,
            QRect(300, 200, 808, 580) },
        { "at 300 % the window stays on the screen", { "+", "+", "+", "+", "+" }, 300,
            QRect(136, 60, 2424, 1740) },
        { "F11 at 125 %, two zoom steps, F11", { "+", "F11", "+", "+", "F11" }, 200,
            QRect(300, 200, 1616, 1160) },
        { "full screen at 300 %, Ctrl+0, F11", { "+", "+", "+", "+", "+", "F11", "0", "F11" }, 100,
            QRect(300, 200, 808, 580) },
        { "maximise at 200 %, Ctrl+0, restore", { "+", "+", "+", "max", "0", "restore" }, 100,
            QRect(300, 200, 808, 580) },
        { "maximise at 100 %, two zoom steps, restore", { "max", "+", "+", "restore" }, 150,
            QRect(300, 200, 1212, 870) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form.reset();
        OpenWindow::SetUp();
        widget(form.get())->move(300, 200);
        settle();
        ASSERT_EQ(widget(form.get())->frameGeometry(), QRect(300, 200, 808, 580));
        for (const char *step : row.steps) {
            const QString key = QString::fromLatin1(step);
            if (key == "+")
                press(Qt::Key_Plus);
            else if (key == "0")
                press(Qt::Key_0);
            else if (key == "F11")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            else // what the window manager does on a click on the frame's button
                widget(form.get())
                    ->setWindowState(key == "max" ? Qt::WindowMaximized : Qt::WindowNoState);
            settle();
            if (key == "max") {
                EXPECT_EQ(widget(form.get())->outerWidth(), 2560) << "maximised, at any zoom";
            }
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return widget(form.get())->windowState() == Qt::WindowNoState; }));
        settle();
        EXPECT_EQ(zoom()->percent(), row.percent);
        EXPECT_EQ(widget(form.get())->frameGeometry(), row.outer);
        EXPECT_EQ(widget(form.get())->outerWidth(), 808);
    }
}

TEST_F(Zoom, TheWrapWidthIsTheOuterWidthAtOneHundredPercent)
{
    // The outer width the user gives the window at 100 % or at a zoom, the zoom keys, and
    // the scenery's wrap width then and after Ctrl+0 (with the window's outer width there).
    const struct {
        const char *name;
        int widthAt100;
        int zoomSteps;
        int widthAtZoom;
        int wrapWidth;
    } rows[] = {
        { "301 at 125 %", 301, 1, 0, 301 },
        { "605 at 125 %", 605, 1, 0, 605 },
        { "1000 at 300 %, cut short by the screen", 1000, 5, 0, 1000 },
        { "resized to 1000 at 150 %", 808, 2, 1000, 666 },
        { "resized to 1001 at 150 %", 808, 2, 1001, 667 },
        { "resized to 999 at 125 %", 808, 1, 999, 799 },
        { "resized to 2000 at 300 %", 808, 5, 2000, 666 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        form.reset();
        OpenWindow::SetUp();
        const int frame = widget(form.get())->frameGeometry().width() - widget(form.get())->width();
        widget(form.get())->resize(row.widthAt100 - frame, widget(form.get())->height());
        settle();
        for (int i = 0; i < row.zoomSteps; ++i)
            press(Qt::Key_Plus);
        if (row.widthAtZoom > 0)
            widget(form.get())->resize(row.widthAtZoom - frame, widget(form.get())->height());
        settle();
        EXPECT_EQ(widget(form.get())->outerWidth(), row.wrapWidth) << "zoomed";
        // Back and forth: the way is exact both ways.
        press(Qt::Key_0);
        settle();
        EXPECT_EQ(widget(form.get())->outerWidth(), row.wrapWidth) << "at 100 %";
        EXPECT_EQ(widget(form.get())->frameGeometry().width(), row.wrapWidth);
        for (int i = 0; i < row.zoomSteps; ++i)
            press(Qt::Key_Plus);
        settle();
        EXPECT_EQ(widget(form.get())->outerWidth(), row.wrapWidth) << "zoomed again";
    }
}

/// The zoom on whatever screen the test runs on: on a small one the zoomed window is cut
/// short by the screen and scrolls.
class ZoomOnAnyScreen : public Zoom {
protected:
    void SetUp() override { OpenWindow::SetUp(); }

    /// How much of `component` the window shows now, in the pixels of the screen, and the
    /// whole of it.
    std::pair<QRect, QRect> shownOf(QWidget *component) const
    {
        if (QGraphicsView *view = zoom()->view()) {
            auto *proxy = widget(form.get())->clientArea()->graphicsProxyWidget();
            const QRect whole
                = view->mapFromScene(proxy->mapRectToScene(proxy->subWidgetRect(component)))
                      .boundingRect();
            return { whole & view->viewport()->rect(), whole };
        }
        auto *scrollArea = widget(form.get())->findChild<QScrollArea *>();
        const QRect whole(
            component->mapTo(scrollArea->viewport(), QPoint(0, 0)), component->size());
        return { whole & scrollArea->viewport()->rect(), whole };
    }
    /// Whether the window shows as much of `component` as its view can.
    bool inView(QWidget *component) const
    {
        const auto [shown, whole] = shownOf(component);
        const QSize viewport = zoom()->view()
            ? zoom()->view()->viewport()->size()
            : widget(form.get())->findChild<QScrollArea *>()->viewport()->size();
        // Zoomed, a control's edge may fall within a pixel: that pixel may be cut.
        const int edge = zoom()->view() ? 1 : 0;
        return shown.width() >= std::min(whole.width(), viewport.width()) - edge
            && shown.height() >= std::min(whole.height(), viewport.height()) - edge;
    }
};

TEST_F(ZoomOnAnyScreen, TheFocusedStartIsInViewWhenTheWindowOpens)
{
    settle();
    ASSERT_EQ(keyboard(), widget(form->B_Start));
    EXPECT_TRUE(inView(widget(form->B_Start)));
}

TEST_F(ZoomOnAnyScreen, TabBringsTheFocusedControlIntoView)
{
    widget(form->B_Stop)->show();
    const QWidget *order[] = { widget(form->Speed), widget(form->B_Stop), widget(form->B_Exit),
        widget(form->B_Start) };
    for (int percent : { 100, 250, 300 }) {
        zoomTo(percent);
        for (const QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            ASSERT_EQ(keyboard(), next);
            EXPECT_TRUE(inView(keyboard()))
                << next->objectName().toStdString() << " at " << percent << " %";
        }
        const QWidget *backwards[] = { widget(form->B_Exit), widget(form->B_Stop),
            widget(form->Speed), widget(form->B_Start) };
        for (const QWidget *previous : backwards) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            settle();
            ASSERT_EQ(keyboard(), previous);
            EXPECT_TRUE(inView(keyboard()))
                << previous->objectName().toStdString() << " at " << percent << " %, Shift+Tab";
        }
    }
}

TEST_F(ZoomOnAnyScreen, BackAtOneHundredPercentTheFocusedControlIsInView)
{
    // A narrow window, scrolled to the graphs at 100 %; zoomed, Tab takes the keyboard to
    // the controls on the right, and Ctrl+0 must not leave it out of sight.
    const int frame = widget(form.get())->frameGeometry().width() - widget(form.get())->width();
    widget(form.get())->resize(360 - frame, widget(form.get())->height());
    settle();
    auto *scrollArea = widget(form.get())->findChild<QScrollArea *>();
    for (int zoomSteps : { 1, 2, 5 }) {
        SCOPED_TRACE(zoomSteps);
        scrollArea->horizontalScrollBar()->setValue(0);
        settle();
        for (int i = 0; i < zoomSteps; ++i)
            press(Qt::Key_Plus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget *focused = keyboard();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(inView(focused)) << "zoomed, Tab brings it into view";
        press(Qt::Key_0);
        settle();
        ASSERT_EQ(zoom()->percent(), 100);
        ASSERT_EQ(keyboard(), focused);
        EXPECT_TRUE(inView(focused)) << focused->objectName().toStdString();
    }
}

TEST_F(ZoomOnAnyScreen, ARunWithZoomKeysIsTheRunWithout)
{
    // At the given ticks: the zoom keys (in the zoomed run only), and the window manager
    // maximising and restoring the window (in both runs).
    const struct {
        int tick;
        const char *keys;
        const char *state;
    } events[] = { { 20, "++", nullptr }, { 60, "+++", nullptr }, { 100, "0+", nullptr },
        { 140, "+++", "max" }, { 180, "-", nullptr }, { 220, "0", "restore" },
        { 260, "++++", nullptr }, { 300, "", "max" }, { 330, "0", nullptr },
        { 360, "++", "restore" }, { 420, "+++", nullptr }, { 480, "0", nullptr } };
    struct Run {
        std::vector<Snapshot> ticks;
        // Before each tick: the three graphs' pixels (hashed) and the wrap width.
        std::vector<std::size_t> graphs;
        std::vector<int> wrapWidths;
        QImage picture;
    };
    const auto runWith = [&](bool zoomKeys) {
        form.reset();
        OpenWindow::SetUp();
        Run result;
        result.ticks = run([&](int n) {
            for (const auto &event : events) {
                if (event.tick != n)
                    continue;
                for (const char *key = event.keys; zoomKeys && *key; ++key)
                    press(*key == '+' ? Qt::Key_Plus : *key == '-' ? Qt::Key_Minus : Qt::Key_0);
                if (event.state)
                    widget(form.get())
                        ->setWindowState(QString::fromLatin1(event.state) == "max"
                                ? Qt::WindowMaximized
                                : Qt::WindowNoState);
                settle();
            }
            std::size_t graphs = 0;
            for (const qt::TPaintBox *graph :
                { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) })
                graphs = graphs * 31
                    + qHashBits(graph->canvas().bits(),
                        4 * static_cast<std::size_t>(graph->canvas().width())
                            * graph->canvas().height());
            result.graphs.push_back(graphs);
            result.wrapWidths.push_back(widget(form.get())->outerWidth());
        });
        settle();
        result.picture = widget(form.get())->clientArea()->grab().toImage();
        return result;
    };
    const Run plain = runWith(false);
    const Run zoomed = runWith(true);
    EXPECT_EQ(zoom()->percent(), 100);
    ASSERT_EQ(zoomed.ticks.size(), plain.ticks.size());
    for (std::size_t i = 0; i < plain.ticks.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(zoomed.wrapWidths[i], plain.wrapWidths[i]);
        ASSERT_EQ(zoomed.graphs[i], plain.graphs[i]);
        ASSERT_TRUE(sameMotion(zoomed.ticks[i].motion, plain.ticks[i].motion));
        ASSERT_EQ(zoomed.ticks[i].lefts, plain.ticks[i].lefts);
        ASSERT_EQ(zoomed.ticks[i].shown, plain.ticks[i].shown);
        ASSERT_EQ(zoomed.ticks[i].readouts, plain.ticks[i].readouts);
    }
    EXPECT_EQ(zoomed.picture, plain.picture) << "the whole client area at the end";
}

} // namespace

namespace {

/// The list of keys (F1) at every zoom on screens of any size: on the screen as a whole,
/// and every row of it within reach of the keys and of the wheel.
TEST_F(ZoomOnAnyScreen, TheListOfKeysFitsTheScreenAndScrolls)
{
    const QRect screen = widget(form.get())->screen()->availableGeometry();
    for (int percent : { 100, 125, 150, 200, 250, 300 }) {
        SCOPED_TRACE(percent);
        zoomTo(percent);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QDialog *help = widget(tools->helpWindow());
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }));
        settle();
        EXPECT_TRUE(screen.contains(help->frameGeometry()))
            << "list of keys at " << help->frameGeometry().width() << " x "
            << help->frameGeometry().height() << " on a screen of " << screen.width() << " x "
            << screen.height();
        auto *text = help->findChild<QLabel *>();
        ASSERT_NE(text, nullptr);
        // The part of the text shown, in the text's own pixels.
        const auto shown = [&] {
            QWidget *clip = text->parentWidget();
            return QRect(text->mapFrom(clip, QPoint(0, 0)), clip->size()) & text->rect();
        };
        const auto keys = [&](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
            }
            settle();
        };
        // Page by page with the keys, every row comes into view.
        keys(Qt::Key_Home, 1);
        EXPECT_EQ(shown().top(), 0);
        QRegion seen(shown());
        for (int page = 0; page < 20 && shown().bottom() < text->height() - 1; ++page) {
            keys(Qt::Key_PageDown, 1);
            seen += shown();
        }
        EXPECT_EQ(seen.boundingRect().top(), 0);
        EXPECT_EQ(seen.boundingRect().bottom(), text->height() - 1);
        EXPECT_EQ(seen.rectCount(), 1) << "no row skipped";
        keys(Qt::Key_Home, 1);
        EXPECT_EQ(shown().top(), 0);
        keys(Qt::Key_End, 1);
        EXPECT_EQ(shown().bottom(), text->height() - 1);
        // Line by line back up, and down again by the wheel.
        keys(Qt::Key_Up, 200);
        EXPECT_EQ(shown().top(), 0);
        for (int turn = 0; turn < 100 && shown().bottom() < text->height() - 1; ++turn) {
            // Where the label, which takes no wheel, passes the turn on to.
            QWidget *under = text->parentWidget();
            QWheelEvent event(QPointF(5, 5), under->mapToGlobal(QPointF(5, 5)), QPoint(),
                QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &event);
            settle();
        }
        std::printf("list of keys at %d %%: %d x %d, shows %d x %d\n", percent, text->width(),
            text->height(), shown().width(), shown().height());
        EXPECT_EQ(shown().bottom(), text->height() - 1) << "the wheel reaches the last row";
        // A list wider than the screen scrolls sideways to its right edge.
        if (auto *area = qobject_cast<QScrollArea *>(text->parentWidget()->parentWidget())) {
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            settle();
        }
        EXPECT_EQ(shown().right(), text->width() - 1);
        if (qEnvironmentVariableIsSet("ZOOM_TEST_PICTURES"))
            help->grab().save(qEnvironmentVariable("ZOOM_TEST_PICTURES")
                + QStringLiteral("/help_on_screen_%1.png").arg(percent));
        help->close();
        widget(form.get())->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == widget(form.get()); }));
    }
}

} // namespace

namespace {

/// At 100 % on a screen it fits, the list of keys is pixel for pixel what it was before it
/// could scroll. (Size and hash taken from the window without the scroll area, with the
/// same list of keys, version lines included; taken again when the licence line was added
/// as the last row: the same width, one row taller; and again when the graphs' sound keys
/// were added, a section of four rows: the same width, five rows taller.)
TEST_F(Zoom, TheListOfKeysAtOneHundredPercentIsAsItWas)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QDialog *help = widget(tools->helpWindow());
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }));
    settle();
    const QImage image = help->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
            4 * static_cast<qsizetype>(image.width())));
    EXPECT_EQ(help->size(), QSize(562, 602));
    EXPECT_EQ(hash.result().toHex().left(16).toStdString(), "74febc376f1d6d45");
}

} // namespace
