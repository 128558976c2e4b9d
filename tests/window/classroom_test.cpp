// The window in a classroom: the window manager's states and the screen's size, the
// keyboard alone, and what a screen reader reads. Real widgets under the offscreen platform;
// ticks are delivered by calling Timer1Timer directly.
#include "open_window.h"
#include "qt_widgets.h"
#include "run_state.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QGraphicsView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

class Classroom : public OpenWindow {
protected:
    QSize outerSize() const { return widget(form.get())->frameGeometry().size(); }
    /// Lets the platform deliver what a change of state or size brings, as a window manager
    /// answers a little later.
    static void answer()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
    /// A key as the keyboard delivers it: to whatever has the focus now.
    void press(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
};

// --- The window manager -----------------------------------------------------------------

TEST_F(Classroom, MaximisedFullScreenAndRestoredStatesStick)
{
    ASSERT_EQ(outerSize(), QSize(808, 580));
    const QRect available = widget(form.get())->screen()->availableGeometry();

    widget(form.get())->setWindowState(Qt::WindowMaximized);
    answer();
    EXPECT_TRUE(widget(form.get())->isMaximized())
        << "the outer size must not fight the window manager";
    EXPECT_EQ(outerSize(), available.size());
    // The scenery wraps at the new outer width; the components keep their places.
    EXPECT_EQ(widget(form.get())->outerWidth(), available.width());
    EXPECT_EQ(widget(form->B_Exit)->pos(), QPoint(696, 512));

    widget(form.get())->setWindowState(Qt::WindowNoState);
    answer();
    EXPECT_EQ(outerSize(), QSize(808, 580)) << "restore brings back the size before";

    // Resized by the frame: stays so.
    widget(form.get())->resize(600, 400);
    answer();
    EXPECT_EQ(widget(form.get())->size(), QSize(600, 400));
}

TEST_F(Classroom, F11TogglesFullScreenAndBackToTheStateBefore)
{
    press(Qt::Key_F11);
    answer();
    EXPECT_TRUE(widget(form.get())->isFullScreen());
    EXPECT_EQ(widget(form.get())->geometry(), widget(form.get())->screen()->geometry());
    press(Qt::Key_F11);
    answer();
    EXPECT_FALSE(widget(form.get())->isFullScreen());
    EXPECT_EQ(outerSize(), QSize(808, 580));

    // From maximised, full screen and back to maximised.
    widget(form.get())->setWindowState(Qt::WindowMaximized);
    answer();
    press(Qt::Key_F11);
    answer();
    EXPECT_TRUE(widget(form.get())->isFullScreen());
    press(Qt::Key_F11);
    answer();
    EXPECT_TRUE(widget(form.get())->isMaximized());
    EXPECT_FALSE(widget(form.get())->isFullScreen());

    // F11 works wherever the focus is, and leaves the run alone.
    widget(form->Speed)->setFocus();
    press(Qt::Key_F11);
    answer();
    EXPECT_TRUE(widget(form.get())->isFullScreen());
    EXPECT_EQ(widget(form->Speed)->position(), 0);
    EXPECT_EQ(runStateOf(*form), RunState::Idle);
}

TEST_F(Classroom, ZoomedBeyondTheScreenAndBackTheWindowHasItsSizeAgain)
{
    qt::TZoom *zoom = widget(tools->zoom());
    const QRect available = widget(form.get())->screen()->availableGeometry();
    zoom->setPercent(300); // 2424 × 1740 does not fit: cut to the screen
    answer();
    EXPECT_LE(outerSize().width(), available.width());
    EXPECT_LE(outerSize().height(), available.height());
    zoom->setPercent(200);
    zoom->reset();
    answer();
    EXPECT_EQ(outerSize(), QSize(808, 580));

    // Full screen and back while zoomed: back at 100 % it is the window from before.
    zoom->setPercent(200);
    press(Qt::Key_F11);
    answer();
    press(Qt::Key_F11);
    answer();
    zoom->reset();
    answer();
    EXPECT_EQ(outerSize(), QSize(808, 580));

    // Resized by the user while zoomed: that size counts from then on.
    zoom->setPercent(200);
    widget(form.get())->resize(700, 500);
    const QSize resized = outerSize();
    zoom->reset();
    answer();
    EXPECT_EQ(outerSize(), resized / 2);
}

// Run on the test screen of 1024 × 768, and again (see CMakeLists.txt) on a 640 × 480 screen
// and on a 1024 × 768 screen at scale factor 2.
TEST_F(Classroom, TheWindowFitsTheScreenAndEveryComponentCanBeReached)
{
    const QRect available = widget(form.get())->screen()->availableGeometry();
    const bool screenLargeEnough = available.width() >= 808 && available.height() >= 580;
    if (screenLargeEnough) {
        EXPECT_EQ(outerSize(), QSize(808, 580)) << "nothing changes on a large screen";
        return;
    }
    EXPECT_TRUE(available.contains(widget(form.get())->frameGeometry()))
        << "window " << widget(form.get())->frameGeometry().width() << "x"
        << widget(form.get())->frameGeometry().height() << ", screen " << available.width() << "x"
        << available.height();
    // The automatic scroll bars lead to the lowest and rightmost components.
    auto *scrollArea = widget(form.get())->findChild<QScrollArea *>();
    ASSERT_NE(scrollArea, nullptr);
    answer();
    for (QWidget *component :
        { static_cast<QWidget *>(widget(form->B_Exit)), static_cast<QWidget *>(widget(form->Bild3)),
            static_cast<QWidget *>(widget(form->Speed)) }) {
        SCOPED_TRACE(component->objectName().toStdString());
        scrollArea->ensureWidgetVisible(component, 0, 0);
        const QRect onViewport(
            component->mapTo(scrollArea->viewport(), QPoint(0, 0)), component->size());
        EXPECT_TRUE(scrollArea->viewport()->rect().contains(onViewport));
    }
    const int visibleWidth = scrollArea->viewport()->width();
    const int visibleHeight = scrollArea->viewport()->height();
    EXPECT_EQ(widget(form.get())->horizontalScrollBarShown(), visibleWidth < 771);
    EXPECT_EQ(widget(form.get())->verticalScrollBarShown(), visibleHeight < 542);
}

// --- The keyboard -----------------------------------------------------------------------

TEST_F(Classroom, AfterClearTheFocusIsOnStartNeverOnExit)
{
    const struct {
        const char *name;
        bool byMouse;
        Qt::Key key;
        int zoom;
    } ways[] = {
        { "Tab to Stop, Space", false, Qt::Key_Space, 100 },
        { "Tab to Stop, Enter", false, Qt::Key_Return, 100 },
        { "mouse on Stop and Clear, then Space", true, Qt::Key_Space, 100 },
        { "zoomed, Tab to Stop, Space", false, Qt::Key_Space, 200 },
    };
    qt::TZoom *zoom = widget(tools->zoom());
    // Zoomed, the window's focus widget is the view, which hands keys on to the client area.
    const auto keyboard = [&] {
        QWidget *focus = QApplication::focusWidget();
        const bool view = focus && focus == static_cast<QWidget *>(zoom->view());
        return view ? widget(form.get())->clientArea()->focusWidget() : focus;
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        zoom->setPercent(way.zoom);
        widget(form->B_Start)->setFocus();
        press(way.key); // Start
        ASSERT_EQ(runStateOf(*form), RunState::Running);
        ticks(1);
        if (way.byMouse) {
            QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton); // pause
            QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton); // Clear hides the button
        } else {
            press(Qt::Key_Tab); // slider
            press(Qt::Key_Tab); // Stop
            ASSERT_EQ(keyboard(), widget(form->B_Stop));
            press(way.key); // pause
            press(way.key); // Clear hides the focused button
        }
        ASSERT_EQ(runStateOf(*form), RunState::Idle);
        EXPECT_EQ(keyboard(), widget(form->B_Start));
        press(way.key); // the next press begins a run and does not end the program
        EXPECT_TRUE(widget(form.get())->isVisible());
        EXPECT_EQ(runStateOf(*form), RunState::Running);
        QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
        QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    }
}

// --- A screen reader --------------------------------------------------------------------

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

TEST_F(Classroom, ButtonsAreNamedByTheirCurrentCaption)
{
    EXPECT_EQ(nameOf(widget(form->B_Start)), "Start");
    EXPECT_EQ(nameOf(widget(form->B_Exit)), "Exit");
    EXPECT_EQ(accessible(widget(form->B_Start))->role(), QAccessible::Button);
    QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
    EXPECT_EQ(nameOf(widget(form->B_Stop)), "Stop");
    QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    EXPECT_EQ(nameOf(widget(form->B_Start)), "weiter");
    EXPECT_EQ(nameOf(widget(form->B_Stop)), "Clear");
    QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    EXPECT_EQ(nameOf(widget(form->B_Start)), "Start");
}

TEST_F(Classroom, TheSliderReadsAsTheAccelerationItSets)
{
    QAccessibleInterface *slider = accessible(widget(form->Speed));
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QString::fromUtf8("Schubkraftregler, 0 m/s\u00B2"));
    EXPECT_FALSE(slider->text(QAccessible::Description).isEmpty());
    QAccessibleValueInterface *value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    // The number is the acceleration in m/s², largest at the top end.
    EXPECT_EQ(value->minimumValue().toInt(), -10);
    EXPECT_EQ(value->maximumValue().toInt(), 10);

    EXPECT_EQ(slider->text(QAccessible::Value), QString::fromUtf8("0 m/s\u00B2"));
    const struct {
        int upPresses; // Up moves the thumb toward the top, toward +10 m/s²
        int position;
        const char *valueText;
    } rows[] = { { 3, -3, "3 m/s\u00B2" }, { -6, 3, "-3 m/s\u00B2" }, { 3, 0, "0 m/s\u00B2" },
        { 20, -10, "10 m/s\u00B2" } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.valueText);
        for (int i = 0; i < std::abs(row.upPresses); ++i)
            QTest::keyClick(widget(form->Speed), row.upPresses > 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(widget(form->Speed)->position(), row.position);
        EXPECT_EQ(slider->text(QAccessible::Value), QString::fromUtf8(row.valueText));
        EXPECT_EQ(value->currentValue().toInt(), -row.position);
        EXPECT_EQ(widget(form->L_Beschleunigung)->caption(),
            "a(t) = " + slider->text(QAccessible::Value));
    }

    // The readout's separator; a value set through the screen reader moves the slider as
    // the user would, acceleration readout included.
    qputenv("LC_ALL", "C");
    reloadRegionalSettings();
    value->setCurrentValue(-2);
    EXPECT_EQ(widget(form->Speed)->position(), 2);
    EXPECT_EQ(form->Motion.a, -2.0);
    EXPECT_EQ(widget(form->L_Beschleunigung)->caption(), QString::fromUtf8("a(t) = -2 m/s\u00B2"));
    EXPECT_EQ(slider->text(QAccessible::Value), QString::fromUtf8("-2 m/s\u00B2"));
}

// Whether a change is announced is heard through the real AT-SPI bridge (at_spi_test.py);
// here, which readouts announce in which run state, and that names follow the captions.
TEST_F(Classroom, ReadoutsAreStaticTextAndAnnounceChangesOnlyBetweenRuns)
{
    for (qt::TLabel *label :
        { widget(form->L_Zeit), widget(form->L_Beschleunigung), widget(form->L_Geschwindigkeit),
            widget(form->L_Ort), widget(form->Label1), widget(form->Label4) }) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(accessible(label)->role(), QAccessible::StaticText);
        EXPECT_EQ(nameOf(label), label->caption());
    }
    const auto announcing = [this] {
        int count = 0;
        for (qt::TLabel *readout : { widget(form->L_Zeit), widget(form->L_Beschleunigung),
                 widget(form->L_Geschwindigkeit), widget(form->L_Ort) })
            count += readout->announcesChanges();
        return count;
    };
    EXPECT_EQ(announcing(), 4) << "before a run";
    QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
    for (int i = 0; i < 20; ++i)
        form->Timer1Timer();
    EXPECT_EQ(announcing(), 0) << "during a run";
    EXPECT_EQ(nameOf(widget(form->L_Zeit)), widget(form->L_Zeit)->caption());
    EXPECT_EQ(nameOf(widget(form->L_Zeit)), QString::fromUtf8("t = 1,9 s"));
    EXPECT_EQ(nameOf(widget(form->L_Ort)), widget(form->L_Ort)->caption());
    QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    EXPECT_EQ(announcing(), 4) << "paused";
    QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
    EXPECT_EQ(announcing(), 0) << "resumed";
    QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    QTest::mouseClick(widget(form->B_Stop), Qt::LeftButton);
    EXPECT_EQ(announcing(), 4) << "cleared";
    // The labels beside the slider never change and keep announcing.
    EXPECT_TRUE(widget(form->Label4)->announcesChanges());
}

// How often the new name is announced is heard through the real AT-SPI bridge
// (at_spi_check.py: once per key, none at the end of the range, none during a run); here, that
// every way of moving the slider leaves it named with its value and unit.
TEST_F(Classroom, TheSliderIsNamedWithItsValueAndUnit)
{
    QAccessibleInterface *slider = accessible(widget(form->Speed));
    EXPECT_EQ(slider->text(QAccessible::Name), QString::fromUtf8("Schubkraftregler, 0 m/s\u00B2"));
    const struct {
        const char *input;
        std::function<void(qt::TTrackBar *)> act;
        const char *name;
    } rows[] = {
        { "Up", [](qt::TTrackBar *s) { QTest::keyClick(s, Qt::Key_Up); },
            "Schubkraftregler, 1 m/s\u00B2" },
        { "PageUp", [](qt::TTrackBar *s) { QTest::keyClick(s, Qt::Key_PageUp); },
            "Schubkraftregler, 2 m/s\u00B2" },
        { "End", [](qt::TTrackBar *s) { QTest::keyClick(s, Qt::Key_End); },
            "Schubkraftregler, -10 m/s\u00B2" },
        // At the bottom end the key moves nothing.
        { "Down at the end", [](qt::TTrackBar *s) { QTest::keyClick(s, Qt::Key_Down); },
            "Schubkraftregler, -10 m/s\u00B2" },
        { "Home", [](qt::TTrackBar *s) { QTest::keyClick(s, Qt::Key_Home); },
            "Schubkraftregler, 10 m/s\u00B2" },
        { "a click in the channel below the thumb",
            [](qt::TTrackBar *s) {
                QTest::mouseClick(
                    s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() / 2, s->height() - 5));
            },
            "Schubkraftregler, 9 m/s\u00B2" },
        { "the reader sets the value",
            [](qt::TTrackBar *s) { accessible(s)->valueInterface()->setCurrentValue(-2); },
            "Schubkraftregler, -2 m/s\u00B2" },
        // Never done by the program itself (and not announced); the name is right all the same.
        { "the program sets the position", [](qt::TTrackBar *s) { s->setPosition(-4); },
            "Schubkraftregler, 4 m/s\u00B2" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input);
        row.act(widget(form->Speed));
        EXPECT_EQ(slider->text(QAccessible::Name), QString::fromUtf8(row.name));
    }
    QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
    ticks(30);
    EXPECT_EQ(slider->text(QAccessible::Name), QString::fromUtf8("Schubkraftregler, 4 m/s\u00B2"));
}

/// Every interface of the tree below root, depth first, as a reader walks it.
void walk(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i))
            walk(child, visit);
    }
}

TEST_F(Classroom, TheMarksBesideTheSliderAreNotRead)
{
    QStringList texts;
    walk(accessible(widget(form.get())), [&](QAccessibleInterface *item) {
        if (item->role() == QAccessible::StaticText)
            texts << item->text(QAccessible::Name);
    });
    EXPECT_TRUE(texts.contains("Schubkraftregler")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("a(t) =")) << texts.join('|').toStdString();
    for (qt::TLabel *mark : { widget(form->Label1), widget(form->Label2), widget(form->Label3) }) {
        SCOPED_TRACE(mark->caption().toStdString());
        EXPECT_FALSE(texts.contains(mark->caption()));
        // Still drawn, but a reader exploring by position finds nothing there either.
        EXPECT_TRUE(mark->isVisible());
        QAccessibleInterface *area = accessible(mark->parentWidget());
        EXPECT_EQ(area->indexOfChild(accessible(mark)), -1);
        const QPoint centre = mark->mapToGlobal(mark->rect().center());
        QAccessibleInterface *there = area->childAt(centre.x(), centre.y());
        EXPECT_TRUE(there == nullptr || there->object() != mark);
    }
    // The slider's description says what they marked.
    EXPECT_EQ(accessible(widget(form->Speed))->text(QAccessible::Description),
        QString::fromUtf8(
            "Beschleunigung des Autos, von 10 m/s\u00B2 oben \u00FCber 0 in der Mitte "
            "bis -10 m/s\u00B2 unten"));
}

class ZoomedScrollBars : public Classroom, public ::testing::WithParamInterface<bool> { };

TEST_P(ZoomedScrollBars, ReadFromZeroToTheirLength)
{
    if (GetParam()) {
        // A window made small by the user, scrolled at 100 % to the control with the focus.
        widget(form.get())->resize(500, 350);
        answer();
        widget(form->B_Exit)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab); // to "Start" at the top left
        press(Qt::Key_Tab); // to the slider
        press(Qt::Key_Tab); // to "Exit" at the bottom right
        answer();
        ASSERT_EQ(QApplication::focusWidget(), widget(form->B_Exit));
        ASSERT_LT(widget(form.get())->clientArea()->x(), 0) << "scrolled to the right";
    }
    qt::TZoom *zoom = widget(tools->zoom());
    for (int step = 0; step < 5; ++step) // 125, 150, 200, 250, 300 %
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    answer();
    ASSERT_EQ(zoom->percent(), 300);
    ASSERT_NE(zoom->view(), nullptr);

    std::vector<QAccessibleInterface *> bars;
    walk(accessible(widget(form.get())), [&](QAccessibleInterface *item) {
        if (item->role() == QAccessible::ScrollBar && !item->state().invisible)
            bars.push_back(item);
    });
    // The window is cut to the screen: the zoomed view scrolls both ways.
    ASSERT_EQ(bars.size(), 2u);
    for (QAccessibleInterface *item : bars) {
        auto *bar = qobject_cast<QScrollBar *>(item->object());
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(QStringLiteral("%1 bar %2 ... %3")
                         .arg(bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical")
                         .arg(bar->minimum())
                         .arg(bar->maximum())
                         .toStdString());
        EXPECT_TRUE(zoom->view()->isAncestorOf(bar));
        QAccessibleValueInterface *value = item->valueInterface();
        ASSERT_NE(value, nullptr);
        const int length = bar->maximum() - bar->minimum();
        ASSERT_GT(length, 0);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), length);
        const int now = value->currentValue().toInt();
        EXPECT_GE(now, 0);
        EXPECT_LE(now, length);
        EXPECT_EQ(item->text(QAccessible::Value), QString::number(now));

        // The view's own ends read as 0 and as the length; a value set by the reader scrolls.
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        EXPECT_EQ(value->currentValue().toInt(), 0);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(value->currentValue().toInt(), length);
        value->setCurrentValue(length / 2);
        EXPECT_EQ(bar->value(), bar->minimum() + length / 2);
        EXPECT_EQ(value->currentValue().toInt(), length / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Classroom, ZoomedScrollBars, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) {
        return info.param ? "FromAWindowScrolledAt100" : "FromTheWindowAsItOpens";
    });

TEST_F(Classroom, GraphsAndPicturesHaveNames)
{
    const struct {
        QWidget *component;
        const char *name;
        QAccessible::Role role;
    } rows[] = {
        { widget(form->Bild1), "s(t)", QAccessible::Chart },
        { widget(form->Bild2), "v(t)", QAccessible::Chart },
        { widget(form->Bild3), "a(t)", QAccessible::Chart },
        { widget(form->Auto), "Auto von vorn", QAccessible::Graphic },
        { widget(form->Autolinks), "Auto von der Seite, nach rechts gewandt",
            QAccessible::Graphic },
        { widget(form->Autorechts), "Auto von der Seite, nach links gewandt",
            QAccessible::Graphic },
        { widget(form->Baum1), "Baum", QAccessible::Graphic },
        { widget(form->Baake1), "Bake", QAccessible::Graphic },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nameOf(row.component), QString::fromUtf8(row.name));
        EXPECT_EQ(accessible(row.component)->role(), row.role);
    }
    for (QWidget *graph : { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) })
        EXPECT_TRUE(accessible(graph)->text(QAccessible::Description).contains("über der Zeit"));
    // The car shown while driving to the right is the one facing right.
    QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    QTest::mouseClick(widget(form->B_Start), Qt::LeftButton);
    form->Timer1Timer();
    form->Timer1Timer();
    EXPECT_FALSE(widget(form->Autolinks)->isHidden());
    EXPECT_FALSE(accessible(widget(form->Autolinks))->state().invisible);
    EXPECT_TRUE(accessible(widget(form->Auto))->state().invisible);
}

} // namespace
