// A seeded storm of user events through the real main window. Clicks, double clicks and keys on
// the buttons, keys through the focus chain, slider keys, thumb drags, channel clicks and holds,
// wheel turns, resizes and window states, changes of the regional settings, ticks in bursts and
// the occasional Exit come in random order, and after every one of them the window must still be
// in a state the program can be in.
//
// STORM_SEED picks the sequence and STORM_EVENTS its length. A failure names the seed, the
// event and the events before it, so that the run can be repeated exactly.
//
// Ticks are delivered by calling Timer1Timer directly, and only while Timer1 is enabled, as the
// event loop would; the real timer is slowed down so that it never fires behind the test.
#include "form1.h"
#include "plot_mapping.h"
#include "qt_widgets.h"
#include "regional_settings.h"
#include "run_state.h"
#include "teacher_tools.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t defaultSeed = 20240611;
// Sized for about ten seconds in CI; STORM_EVENTS runs longer storms.
constexpr long long defaultEvents = 5000;

// The last tick of a run: tick 501 at t = 50 s; later ticks change nothing.
constexpr int lastTick = 501;

// Opens the slider's style option, which QSlider keeps to itself and its subclasses, so that
// the mouse can be put on the thumb wherever the style draws it.
struct SliderGeometry : qt::TTrackBar {
    static QRect subControl(const qt::TTrackBar *slider, QStyle::SubControl control)
    {
        QStyleOptionSlider option;
        (slider->*(&SliderGeometry::initStyleOption))(&option);
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, control, slider);
    }
};

// QTest warns when a widget ignores an event it sends. Hidden buttons ignore every click and
// key by design, and the storm sends thousands of those.
QtMessageHandler previousMessageHandler = nullptr;

void quietAboutIgnoredEvents(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("not accepted by receiving widget")))
        return;
    previousMessageHandler(type, context, text);
}

// Rounds to the nearest integer, ties to the even one, the way the scenery rounds -v.
int roundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double fraction = x - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    return static_cast<int>(rounded);
}

enum class Car { Front, FacingLeft, FacingRight, Invalid };

const char *nameOf(RunState state)
{
    switch (state) {
    case RunState::Idle:
        return "Idle";
    case RunState::Running:
        return "Running";
    case RunState::Paused:
        return "Paused";
    case RunState::Resumed:
        return "Resumed";
    case RunState::Invalid:
        break;
    }
    return "none of the four";
}

const char *nameOf(Car car)
{
    switch (car) {
    case Car::Front:
        return "Auto";
    case Car::FacingLeft:
        return "Autorechts";
    case Car::FacingRight:
        return "Autolinks";
    case Car::Invalid:
        break;
    }
    return "not exactly one car";
}

// The scenery items in the order the tick moves them, with their places at program start.
constexpr std::array<const char *, 6> sceneryNames
    = { "Baum1", "Baake1", "Baum2", "Baum3", "Baum4", "Baum5" };
constexpr std::array<int, 6> sceneryAtStart = { 18, 328, 154, 393, 535, 713 };

// What the window must show, kept alongside it from the events the storm sends.
struct Expected {
    RunState run = RunState::Idle;
    Car car = Car::Front;
    int n = 0;
    int position = 0;
    std::array<int, 6> lefts = sceneryAtStart;
    // The acceleration readout has replaced the layout's caption "a(t) =".
    bool accelerationShown = false;
    // A fresh start came since the scales were last seen: they must be back at their start.
    bool freshStart = false;
    // The scales as last seen; between fresh starts they only grow.
    double aMax = 0;
    double vMax = 0;
    double sMax = 0;
    QString separator = QStringLiteral(",");
};

class Storm : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousMessageHandler = qInstallMessageHandler(quietAboutIgnoredEvents);
        for (const char *variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
            savedEnvironment.push_back(
                { variable, qEnvironmentVariableIsSet(variable), qgetenv(variable) });
            qunsetenv(variable);
        }
        qputenv("LC_ALL", "de_DE.UTF-8");
        startProgram();
    }

    void TearDown() override
    {
        tools.reset();
        form.reset();
        for (const auto &saved : savedEnvironment) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
        reloadRegionalSettings();
        qInstallMessageHandler(previousMessageHandler);
    }

    // As the program starts: all motion zero, the settings read afresh, the window shown.
    void startProgram()
    {
        tools.reset();
        form.reset();
        reloadRegionalSettings();
        form = std::make_unique<TForm1>();
        tools = std::make_unique<TeacherTools>(*form);
        // The real timer must not tick behind the storm's back.
        form->Timer1->setInterval(3600 * 1000);
        widget(form.get())->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget(form.get()))) << context();
        const QString separator = expected.separator;
        expected = Expected {};
        expected.separator = separator;
        scenery = {};
        for (std::size_t i = 0; i < sceneryNames.size(); ++i) {
            scenery[i]
                = widget(form.get())->findChild<qt::TImage *>(QString::fromLatin1(sceneryNames[i]));
            ASSERT_NE(scenery[i], nullptr) << sceneryNames[i];
        }
    }

    // Random numbers from the one seeded engine, so that a seed repeats the storm exactly.
    std::uint64_t below(std::uint64_t bound) { return engine() % bound; }
    int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    void describe(const char *format, auto... arguments)
    {
        char text[160];
        std::snprintf(text, sizeof text, format, arguments...);
        recent.emplace_back(text);
        step.clear();
        if (recent.size() > 12)
            recent.pop_front();
    }

    // Where the storm is: printed with every failure.
    std::string context() const
    {
        std::string text = "seed " + std::to_string(seed) + ", event " + std::to_string(event)
            + " (repeat with STORM_SEED=" + std::to_string(seed)
            + " STORM_EVENTS=" + std::to_string(event + 1) + ")\nlast events, newest last:";
        for (const std::string &line : recent)
            text += "\n  " + line;
        if (!step.empty())
            text += "\n  at: " + step;
        return text;
    }

    // --- The run controls --------------------------------------------------------------

    enum class Press { Click, Space, DoubleClick };

    Press randomPress()
    {
        const std::uint64_t roll = below(10);
        return roll < 6 ? Press::Click : roll < 8 ? Press::Space : Press::DoubleClick;
    }

    static const char *pressName(Press press)
    {
        return press == Press::Click ? "click"
            : press == Press::Space  ? "Space on"
                                     : "double-click";
    }

    // A double click is press, release, double-click press, release: two presses of the
    // button, the second one only if the first left the button shown.
    void pressButton(qt::TButton *button, Press press, void (Storm::*pressed)())
    {
        switch (press) {
        case Press::Click:
            QTest::mouseClick(button, Qt::LeftButton);
            (this->*pressed)();
            break;
        case Press::Space:
            QTest::keyClick(button, Qt::Key_Space);
            (this->*pressed)();
            break;
        case Press::DoubleClick:
            QTest::mouseClick(button, Qt::LeftButton);
            (this->*pressed)();
            checkWindow();
            if (HasFatalFailure())
                return;
            step = "second press of the double click";
            QTest::mouseDClick(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton);
            (this->*pressed)();
            break;
        }
        checkWindow();
        step.clear();
    }

    void start(Press press)
    {
        describe("%s Start (%s)", pressName(press), nameOf(expected.run));
        pressButton(widget(form->B_Start), press, &Storm::startPressed);
    }

    void stop(Press press)
    {
        describe("%s Stop (%s)", pressName(press), nameOf(expected.run));
        pressButton(widget(form->B_Stop), press, &Storm::stopPressed);
    }

    // What a press of B_Start does in each run state.
    void startPressed()
    {
        switch (expected.run) {
        case RunState::Idle:
        case RunState::Running:
            expected.run = RunState::Running;
            expected.n = 0;
            expected.car = Car::Front;
            expected.freshStart = true;
            // The trees go back, Baum3 a little left of its layout place; the beacon stays.
            expected.lefts = { 18, expected.lefts[1], 154, 383, 535, 713 };
            break;
        case RunState::Paused:
        case RunState::Resumed:
            expected.run = RunState::Resumed;
            break;
        case RunState::Invalid:
            break;
        }
    }

    // What a press of B_Stop does in each run state.
    void stopPressed()
    {
        switch (expected.run) {
        case RunState::Idle:
            // The button is hidden: nothing happens.
            break;
        case RunState::Running:
        case RunState::Resumed:
            expected.run = RunState::Paused;
            expected.car = Car::Front;
            break;
        case RunState::Paused:
            expected.run = RunState::Idle;
            break;
        case RunState::Invalid:
            break;
        }
    }

    void exitAndRestart(Press press)
    {
        describe("%s Exit (%s)", pressName(press), nameOf(expected.run));
        if (press == Press::Space)
            QTest::keyClick(widget(form->B_Exit), Qt::Key_Space);
        else
            QTest::mouseClick(widget(form->B_Exit), Qt::LeftButton);
        windowClosed();
    }

    // The window is closed; the program starts again.
    void windowClosed()
    {
        ASSERT_FALSE(widget(form.get())->isVisible()) << "Exit leaves the window open\n"
                                                      << context();
        startProgram();
        if (HasFatalFailure())
            return;
        checkWindow();
    }

    // Keys as the user types them: to whichever component has the keyboard focus, Tab and
    // Backtab moving it along the tab order.
    void keysToTheFocus()
    {
        if (!widget(form.get())->isActiveWindow()) {
            widget(form.get())->activateWindow();
            QApplication::processEvents();
        }
        QWidget *focus = QApplication::focusWidget();
        static constexpr Qt::Key keys[]
            = { Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                  Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown };
        const Qt::Key key = keys[below(std::size(keys))];
        describe("key 0x%x to the focus on %s %s (%s)", unsigned(key),
            focus ? focus->metaObject()->className() : "nothing",
            focus ? focus->objectName().toLatin1().constData() : "", nameOf(expected.run));
        // An inactive window, a minimised one say, takes no keys.
        if (!focus || !widget(form.get())->isActiveWindow())
            return;
        const bool presses = key == Qt::Key_Space || key == Qt::Key_Return;
        QTest::keyClick(focus, key);
        if (focus == widget(form->B_Exit) && presses)
            return windowClosed();
        if (focus == widget(form->B_Start) && presses)
            startPressed();
        else if (focus == widget(form->B_Stop) && presses)
            stopPressed();
        else if (focus == widget(form->Speed) && key != Qt::Key_Tab && key != Qt::Key_Backtab
            && !presses) {
            expected.position = afterKey(expected.position, key);
            sliderReported();
        }
        checkWindow();
    }

    // --- The thrust slider -------------------------------------------------------------

    static int afterKey(int position, Qt::Key key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            return std::max(position - 1, -10);
        case Qt::Key_Down:
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            return std::min(position + 1, 10);
        case Qt::Key_Home:
            return -10;
        case Qt::Key_End:
            return 10;
        default:
            return position;
        }
    }

    Qt::Key randomSliderKey()
    {
        static constexpr Qt::Key keys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End };
        return keys[below(std::size(keys))];
    }

    // One key, or the same key many times in a row, driving the thumb against an end and on.
    void sliderKeys()
    {
        const Qt::Key key = randomSliderKey();
        const int presses = chance(25) ? between(2, 30) : 1;
        describe("slider key 0x%x x%d from %d", unsigned(key), presses, expected.position);
        for (int i = 0; i < presses; ++i) {
            step = "press " + std::to_string(i);
            QTest::keyPress(widget(form->Speed), key);
            expected.position = afterKey(expected.position, key);
            sliderReported();
            checkWindow();
            if (HasFatalFailure())
                return;
            step = "release " + std::to_string(i);
            QTest::keyRelease(widget(form->Speed), key);
            sliderReported();
            checkWindow();
            if (HasFatalFailure())
                return;
        }
        step.clear();
    }

    // A held key: the platform sends release and press pairs marked as repeats, then the
    // real release.
    void heldSliderKey()
    {
        const Qt::Key key = randomSliderKey();
        const int repeats = between(1, 25);
        describe(
            "held slider key 0x%x, %d repeats, from %d", unsigned(key), repeats, expected.position);
        QTest::keyPress(widget(form->Speed), key);
        expected.position = afterKey(expected.position, key);
        sliderReported();
        checkWindow();
        for (int i = 0; i < repeats && !HasFatalFailure(); ++i) {
            step = "repeat " + std::to_string(i);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(widget(form->Speed), &release);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(widget(form->Speed), &press);
            expected.position = afterKey(expected.position, key);
            sliderReported();
            checkWindow();
        }
        if (HasFatalFailure())
            return;
        step = "real release";
        QTest::keyRelease(widget(form->Speed), key);
        sliderReported();
        checkWindow();
        step.clear();
    }

    QRect thumb() const
    {
        return SliderGeometry::subControl(widget(form->Speed), QStyle::SC_SliderHandle);
    }

    QPoint pointNearSlider()
    {
        const QRect area = widget(form->Speed)->rect();
        return QPoint(between(area.left() - 20, area.right() + 20),
            between(area.top() - 60, area.bottom() + 60));
    }

    // Press on the thumb, pull it about (the timer may tick meanwhile), let go.
    void dragThumb()
    {
        const QPoint grip = thumb().center();
        const int moves = between(1, 12);
        describe("drag thumb from %d, %d moves", expected.position, moves);
        QTest::mousePress(widget(form->Speed), Qt::LeftButton, Qt::NoModifier, grip);
        sliderMoved();
        checkWindow();
        QPoint point = grip;
        for (int i = 0; i < moves && !HasFatalFailure(); ++i) {
            if (chance(10)) {
                step = "tick while dragging";
                tick();
                if (HasFatalFailure())
                    return;
            }
            if (chance(5)) {
                const Qt::Key key = randomSliderKey();
                step = "key 0x" + QString::number(key, 16).toStdString() + " while dragging";
                QTest::keyClick(widget(form->Speed), key);
                sliderMoved();
                sliderReported();
                checkWindow();
                if (HasFatalFailure())
                    return;
            }
            point = chance(20) ? thumb().center() + QPoint(0, between(-3, 3)) : pointNearSlider();
            step = "move " + std::to_string(i) + " to " + std::to_string(point.x()) + ","
                + std::to_string(point.y());
            QTest::mouseMove(widget(form->Speed), point);
            sliderMoved();
            checkWindow();
        }
        if (HasFatalFailure())
            return;
        step = "release";
        QTest::mouseRelease(widget(form->Speed), Qt::LeftButton, Qt::NoModifier, point);
        sliderMoved();
        sliderReported();
        checkWindow();
        step.clear();
    }

    // A click or double click anywhere on the slider: beside the thumb it pages toward the
    // click, on it it only reports. Other buttons do nothing.
    void clickSlider()
    {
        const QRect area = widget(form->Speed)->rect();
        const QPoint point(between(area.left(), area.right()), between(area.top(), area.bottom()));
        const Qt::MouseButton button = chance(85) ? Qt::LeftButton
            : chance(50)                          ? Qt::RightButton
                                                  : Qt::MiddleButton;
        const bool doubleClick = chance(15);
        describe("%s slider at %d,%d with button %d from %d",
            doubleClick ? "double-click" : "click", point.x(), point.y(), int(button),
            expected.position);
        QTest::mouseClick(widget(form->Speed), button, Qt::NoModifier, point);
        if (button == Qt::LeftButton && doubleClick) {
            sliderMoved();
            sliderReported();
            checkWindow();
            if (HasFatalFailure())
                return;
            step = "second press of the double click";
            QTest::mouseDClick(widget(form->Speed), button, Qt::NoModifier, point);
            QTest::mouseRelease(widget(form->Speed), button, Qt::NoModifier, point);
        }
        if (button == Qt::LeftButton) {
            sliderMoved();
            sliderReported();
        }
        checkWindow();
    }

    void wheel()
    {
        static constexpr int deltas[] = { 120, -120, 240, -240, 15, -15, 60, -60, 1200, -1200 };
        const int delta = deltas[below(std::size(deltas))];
        const bool horizontal = chance(15);
        const QPointF at = chance(50) ? QPointF(thumb().center()) : QPointF(pointNearSlider());
        describe("wheel %s %d at %.0f,%.0f from %d", horizontal ? "x" : "y", delta, at.x(), at.y(),
            expected.position);
        const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        QWheelEvent event(at, widget(form->Speed)->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget(form->Speed), &event);
        sliderMoved();
        checkWindow();
    }

    // A wheel turn over a plot area or a label: the window scrolls, if it can, and nothing
    // else changes.
    void wheelOverTheWindow()
    {
        static constexpr const char *targets[] = { "Bild1", "Bild2", "Bild3", "L_Ort", "Label4" };
        const char *target = targets[below(std::size(targets))];
        auto *under = widget(form.get())->findChild<QWidget *>(QString::fromLatin1(target));
        ASSERT_NE(under, nullptr) << target;
        const int delta = chance(50) ? 120 : -360;
        const bool horizontal = chance(40);
        describe("wheel %s %d over %s", horizontal ? "x" : "y", delta, target);
        const QPointF at(under->width() / 2, under->height() / 2);
        const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        QWheelEvent event(at, under->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &event);
        checkWindow();
    }

    // A left press held in the channel: it pages toward the pointer, and the repeat pages on
    // until the thumb lies under the pointer or at the end of the range, then stops. The mouse
    // then moves to the other side of the thumb, where the held click must not page back.
    // Real time passes for the repeat, so the storm does this rarely.
    void holdInChannel()
    {
        const QRect area = widget(form->Speed)->rect();
        const QRect before = thumb();
        bool towardTop = chance(50);
        if (before.top() <= area.top())
            towardTop = false;
        if (before.bottom() >= area.bottom())
            towardTop = true;
        const int x = before.center().x();
        const QPoint pointer(x,
            towardTop ? between(area.top(), before.top() - 1)
                      : between(before.bottom() + 1, area.bottom()));
        const int end = towardTop ? widget(form->Speed)->minimum() : widget(form->Speed)->maximum();
        describe(
            "hold in the channel at %d,%d from %d", pointer.x(), pointer.y(), expected.position);
        QTest::mousePress(widget(form->Speed), Qt::LeftButton, Qt::NoModifier, pointer);
        sliderMoved();
        sliderReported();
        checkWindow();
        if (HasFatalFailure())
            return;

        step = "held";
        const bool reached = QTest::qWaitFor(
            [&] { return thumb().contains(pointer) || widget(form->Speed)->position() == end; },
            10000);
        ASSERT_TRUE(reached) << "the held click stops short of the pointer\n" << context();
        sliderMoved();
        checkWindow();
        if (HasFatalFailure())
            return;

        const QRect reachedThumb = thumb();
        const QPoint behind(x, towardTop ? reachedThumb.bottom() + 5 : reachedThumb.top() - 5);
        if (area.contains(behind)) {
            step = "held, the mouse behind the thumb";
            QTest::mouseMove(widget(form->Speed), behind);
            const int position = widget(form->Speed)->position();
            QTest::qWait(120);
            ASSERT_EQ(widget(form->Speed)->position(), position) << "the held click pages back\n"
                                                                 << context();
            checkWindow();
            if (HasFatalFailure())
                return;
        }

        step = "release";
        QTest::mouseRelease(widget(form->Speed), Qt::LeftButton, Qt::NoModifier, behind);
        sliderMoved();
        sliderReported();
        checkWindow();
        step.clear();
    }

    // The thumb went wherever the mouse took it; the acceleration must have followed.
    void sliderMoved() { expected.position = widget(form->Speed)->position(); }

    // The event is one the slider reports in every case: the readout is up to date and the
    // scale of the acceleration graph holds a.
    void sliderReported()
    {
        expected.accelerationShown = true;
        ASSERT_LE(std::abs(form->Motion.a), form->Motion.aMax)
            << "a slider report leaves a beyond its scale\n"
            << context();
    }

    // --- The window and its settings ---------------------------------------------------

    void resizeWindow()
    {
        static constexpr int widths[] = { 1, 10, 5000, 808, 0 };
        static constexpr int heights[] = { 1, 580, 3000, 0 };
        int width = widths[below(std::size(widths))];
        int height = heights[below(std::size(heights))];
        if (width == 0)
            width = between(20, 1600);
        if (height == 0)
            height = between(20, 900);
        describe("resize to %dx%d", width, height);
        widget(form.get())->resize(width, height);
        QApplication::processEvents();
        checkWindow();
    }

    // The window's own buttons: maximised, full screen, minimised, back to normal, or
    // closed with the close box, which ends the program as Exit does.
    void changeWindowState()
    {
        const std::uint64_t roll = below(9);
        if (roll == 0) {
            describe("close box (%s)", nameOf(expected.run));
            widget(form.get())->close();
            return windowClosed();
        }
        static constexpr const char *names[]
            = { "maximised", "full screen", "minimised", "normal" };
        const std::uint64_t state = (roll - 1) / 2;
        describe("show %s", names[state]);
        switch (state) {
        case 0:
            widget(form.get())->showMaximized();
            break;
        case 1:
            widget(form.get())->showFullScreen();
            break;
        case 2:
            widget(form.get())->showMinimized();
            break;
        default:
            widget(form.get())->showNormal();
            break;
        }
        QApplication::processEvents();
        checkWindow();
    }

    // The separator comes from the first of LC_ALL, LC_NUMERIC and LANG that is set and not
    // empty; the storm varies LC_ALL and LANG.
    void changeRegionalSettings()
    {
        static constexpr const char *names[] = { "de_DE.UTF-8", "en_US.UTF-8", "C", "POSIX",
            "fr_FR.UTF-8", "de_CH.UTF-8", "de_DE@euro", "xx_YY", "", nullptr };
        const char *variable = chance(70) ? "LC_ALL" : "LANG";
        const char *name = names[below(std::size(names))];
        describe("regional settings %s=%s", variable, name ? name : "(unset)");
        if (name)
            qputenv(variable, name);
        else
            qunsetenv(variable);
        QByteArray governing = qgetenv("LC_ALL");
        if (governing.isEmpty())
            governing = qgetenv("LANG");
        expected.separator
            = governing.startsWith("de_DE") || governing.startsWith("fr_FR") ? "," : ".";
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(widget(form.get()), &change);
        checkWindow();
    }

    // The event loop gets a turn: queued flushes of the plot areas and the paint events of
    // every component, at whatever size the window has now.
    void idle()
    {
        const bool grab = chance(20);
        describe("idle%s", grab ? " and grab the window" : "");
        QApplication::processEvents();
        if (grab)
            widget(form.get())->grab();
        checkWindow();
    }

    // --- Ticks -------------------------------------------------------------------------

    void ticks()
    {
        int count = 1;
        if (chance(40)) {
            const int kind = between(0, 9);
            count = kind < 5 ? between(1, 20) : kind < 8 ? between(20, 150) : between(150, 600);
        }
        describe("%d ticks from n = %d (%s)", count, expected.n, nameOf(expected.run));
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            step = "tick " + std::to_string(i + 1) + " of " + std::to_string(count);
            tick();
        }
        step.clear();
    }

    // One tick, if the timer runs: a disabled timer delivers none.
    void tick()
    {
        if (!form->Timer1->enabled())
            return;
        const int width = widget(form.get())->outerWidth();
        const bool runs = expected.n < lastTick;
        form->Timer1Timer();
        if (runs) {
            ++expected.n;
            expected.accelerationShown = true;
            expected.car = form->Motion.v < 0 ? Car::FacingLeft
                : form->Motion.v > 0          ? Car::FacingRight
                                              : Car::Front;
            const int shift = roundHalfEven(-form->Motion.v);
            const int wrapAt = std::max(width, 1);
            for (int &left : expected.lefts) {
                left = (left + shift) % wrapAt;
                if (left < 0)
                    left = wrapAt;
            }
        }
        checkWindow();
        if (runs && !HasFatalFailure())
            checkAfterStep(width);
    }

    // What an executed tick leaves behind.
    void checkAfterStep(int width)
    {
        for (std::size_t i = 0; i < scenery.size(); ++i)
            ASSERT_LE(scenery[i]->x(), width)
                << sceneryNames[i] << " beyond the width it was wrapped at\n"
                << context();
        ASSERT_LE(std::abs(form->Motion.v), form->Motion.vMax) << context();
        ASSERT_LE(std::abs(form->Motion.s), form->Motion.sMax) << context();

        const QString &point = expected.separator;
        const int tenths = expected.n - 1;
        QString time = QString::number(tenths / 10);
        if (tenths % 10 != 0)
            time += point + QString::number(tenths % 10);
        ASSERT_EQ(widget(form->L_Zeit)->caption(), QStringLiteral("t = %1 s").arg(time))
            << context();
        const QString fixed = QStringLiteral("-?[0-9]+") + QRegularExpression::escape(point)
            + QStringLiteral("[0-9]{2}");
        const QRegularExpression velocity(QStringLiteral("^v\\(t\\) = ") + fixed + " m/s$");
        const QRegularExpression position(QStringLiteral("^s\\(t\\) = ") + fixed + " m$");
        ASSERT_TRUE(velocity.match(widget(form->L_Geschwindigkeit)->caption()).hasMatch())
            << widget(form->L_Geschwindigkeit)->caption().toStdString() << "\n"
            << context();
        ASSERT_TRUE(position.match(widget(form->L_Ort)->caption()).hasMatch())
            << widget(form->L_Ort)->caption().toStdString() << "\n"
            << context();
    }

    // --- The invariants, after every event ----------------------------------------------

    RunState runStateShown() const { return runStateOf(*form); }

    Car carShown() const
    {
        const bool front = !widget(form->Auto)->isHidden();
        const bool left = !widget(form->Autorechts)->isHidden();
        const bool right = !widget(form->Autolinks)->isHidden();
        if (front + left + right != 1)
            return Car::Invalid;
        return front ? Car::Front : left ? Car::FacingLeft : Car::FacingRight;
    }

    void checkWindow()
    {
        if (HasFatalFailure())
            return;

        ASSERT_GE(form->Motion.n, 0) << context();
        ASSERT_LE(form->Motion.n, lastTick) << context();
        ASSERT_EQ(form->Motion.n, expected.n) << context();

        ASSERT_GE(form->Motion.aMax, 0.0) << context();
        ASSERT_GE(form->Motion.vMax, 0.0) << context();
        ASSERT_GE(form->Motion.sMax, 0.0) << context();
        if (expected.freshStart) {
            ASSERT_EQ(form->Motion.aMax, 5.0) << "a fresh start sets the scales\n" << context();
            ASSERT_EQ(form->Motion.vMax, 10.0) << "a fresh start sets the scales\n" << context();
            ASSERT_EQ(form->Motion.sMax, 100.0) << "a fresh start sets the scales\n" << context();
            expected.freshStart = false;
        } else {
            ASSERT_GE(form->Motion.aMax, expected.aMax) << "aMax shrank\n" << context();
            ASSERT_GE(form->Motion.vMax, expected.vMax) << "vMax shrank\n" << context();
            ASSERT_GE(form->Motion.sMax, expected.sMax) << "sMax shrank\n" << context();
        }
        expected.aMax = form->Motion.aMax;
        expected.vMax = form->Motion.vMax;
        expected.sMax = form->Motion.sMax;

        const RunState run = runStateShown();
        ASSERT_TRUE(run != RunState::Invalid)
            << "B_Start \"" << widget(form->B_Start)->caption().toStdString() << "\", B_Stop \""
            << widget(form->B_Stop)->caption().toStdString() << "\" "
            << (widget(form->B_Stop)->isHidden() ? "hidden" : "shown") << ", Timer1 "
            << (form->Timer1->enabled() ? "on" : "off") << "\n"
            << context();
        ASSERT_STREQ(nameOf(run), nameOf(expected.run)) << context();
        ASSERT_STREQ(nameOf(runStateNamed(*form)), nameOf(run))
            << "the window's named run state is not the one its captions show\n"
            << context();

        const Car car = carShown();
        ASSERT_STREQ(nameOf(car), nameOf(expected.car)) << "v = " << form->Motion.v << "\n"
                                                        << context();

        for (std::size_t i = 0; i < scenery.size(); ++i) {
            ASSERT_GE(scenery[i]->x(), 0) << sceneryNames[i] << "\n" << context();
            ASSERT_EQ(scenery[i]->x(), expected.lefts[i]) << sceneryNames[i] << "\n" << context();
        }

        // The keyboard goes only to the four controls, in their tab order.
        if (QWidget *focus = QApplication::focusWidget()) {
            ASSERT_TRUE(focus == widget(form->B_Start) || focus == widget(form->Speed)
                || focus == widget(form->B_Stop) || focus == widget(form->B_Exit))
                << "the focus is on " << focus->metaObject()->className() << " \""
                << focus->objectName().toStdString() << "\"\n"
                << context();
            ASSERT_FALSE(focus->isHidden()) << "a hidden component has the focus\n" << context();
        }

        const int position = widget(form->Speed)->position();
        ASSERT_EQ(position, expected.position) << context();
        ASSERT_EQ(form->Motion.a, -double(position)) << context();
        const QString readout = QStringLiteral("a(t) = %1 m/s\u00B2").arg(-position);
        const QString caption = widget(form->L_Beschleunigung)->caption();
        if (expected.accelerationShown)
            ASSERT_EQ(caption.toStdString(), readout.toStdString()) << context();
        else
            ASSERT_TRUE(caption == readout || caption == QStringLiteral("a(t) ="))
                << caption.toStdString() << "\n"
                << context();
    }

    struct SavedVariable {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<SavedVariable> savedEnvironment;

    std::uint64_t seed = defaultSeed;
    std::mt19937_64 engine;
    long long event = 0;
    std::string step;
    std::deque<std::string> recent;

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TeacherTools> tools;
    std::array<qt::TImage *, 6> scenery {};
    Expected expected;
};

TEST_F(Storm, EveryEventLeavesTheWindowInAStateOfTheProgram)
{
    bool ok = true;
    if (qEnvironmentVariableIsSet("STORM_SEED")) {
        seed = qEnvironmentVariable("STORM_SEED").toULongLong(&ok, 0);
        ASSERT_TRUE(ok) << "STORM_SEED is not a number";
    }
    long long events = defaultEvents;
    if (qEnvironmentVariableIsSet("STORM_EVENTS")) {
        events = qEnvironmentVariable("STORM_EVENTS").toLongLong(&ok, 0);
        ASSERT_TRUE(ok && events >= 0) << "STORM_EVENTS is not a count";
    }
    engine.seed(seed);
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("events", std::to_string(events));
    std::printf("storm: seed %llu, %lld events\n", static_cast<unsigned long long>(seed), events);

    for (event = 0; event < events; ++event) {
        // Weights out of 1000: ticks and the slider most often, Exit and held clicks rarely.
        const std::uint64_t roll = below(1000);
        if (roll < 80)
            start(randomPress());
        else if (roll < 160)
            stop(randomPress());
        else if (roll < 165)
            exitAndRestart(chance(70) ? Press::Click : Press::Space);
        else if (roll < 215)
            keysToTheFocus();
        else if (roll < 315)
            sliderKeys();
        else if (roll < 345)
            heldSliderKey();
        else if (roll < 405)
            dragThumb();
        else if (roll < 455)
            clickSlider();
        else if (roll < 505)
            wheel();
        else if (roll < 525)
            wheelOverTheWindow();
        else if (roll < 526)
            holdInChannel();
        else if (roll < 560)
            resizeWindow();
        else if (roll < 570)
            changeWindowState();
        else if (roll < 605)
            changeRegionalSettings();
        else if (roll < 630)
            idle();
        else
            ticks();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
