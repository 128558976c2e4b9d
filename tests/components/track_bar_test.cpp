// The thrust slider driven by real key presses, mouse presses and wheel turns.
#include "track_bar_qt.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A style that asks for the slider to jump to a left click, as some desktop styles do.
class JumpToClickStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Opens the style option to the test, so that the mouse can be put on the thumb and the channel.
class ProbedTrackBar : public qt::TTrackBar {
public:
    using qt::TTrackBar::TTrackBar;

    QRect thumbRect() const { return subControl(QStyle::SC_SliderHandle); }

    // The centre of the thumb when it would stand at position.
    QPoint thumbCentreAt(int position) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect thumb = thumbRect();
        const QRect groove = subControl(QStyle::SC_SliderGroove);
        const int span = groove.height() - thumb.height();
        const int offset = QStyle::sliderPositionFromValue(
            minimum(), maximum(), position, span, option.upsideDown);
        return QPoint(thumb.center().x(), groove.top() + offset + thumb.height() / 2);
    }

private:
    QRect subControl(QStyle::SubControl control) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
    }
};

class TrackBarTest : public ::testing::Test {
protected:
    void SetUp() override { createSlider(); }

    // A fresh slider in a shown window, with its reports recorded.
    void createSlider()
    {
        reports_.clear();
        host_ = std::make_unique<QWidget>();
        host_->resize(120, 240);
        bar_ = new ProbedTrackBar(host_.get());
        bar_->setGeometry(30, 20, 50, 180);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        QObject::connect(
            bar_, &qt::TTrackBar::changed, bar_, [this] { reports_.push_back(bar_->position()); });
    }

    void TearDown() override { host_.reset(); }

    void sendWheel(int angleDelta)
    {
        const QPointF at = bar_->thumbRect().center();
        QWheelEvent wheel(at, bar_->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar_, &wheel);
        wheelAccepted_ = wheel.isAccepted();
    }

    // Declared before the window, so that it outlives the slider that uses it.
    JumpToClickStyle jumpToClickStyle_;
    std::unique_ptr<QWidget> host_;
    ProbedTrackBar *bar_ = nullptr;
    // The position seen by each change report, in order.
    std::vector<int> reports_;
    bool wheelAccepted_ = false;
};

TEST_F(TrackBarTest, StartsAsTheThrustSlider)
{
    EXPECT_EQ(bar_->orientation(), Qt::Vertical);
    EXPECT_EQ(bar_->minimum(), -10);
    EXPECT_EQ(bar_->maximum(), 10);
    EXPECT_EQ(bar_->position(), 0);
    EXPECT_EQ(bar_->singleStep(), 1);
    EXPECT_EQ(bar_->pageStep(), 1);
    EXPECT_EQ(bar_->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(bar_->tickInterval(), 1);
    EXPECT_EQ(bar_->focusPolicy(), Qt::StrongFocus);
}

TEST_F(TrackBarTest, MinimumIsDrawnAtTheTopEnd)
{
    bar_->setPosition(-10);
    const QRect atMinimum = bar_->thumbRect();
    bar_->setPosition(10);
    const QRect atMaximum = bar_->thumbRect();
    EXPECT_LT(atMinimum.bottom(), bar_->height() / 2);
    EXPECT_GT(atMaximum.top(), bar_->height() / 2);
}

TEST_F(TrackBarTest, SetPositionFromTheProgramReportsNothing)
{
    bar_->setPosition(7);
    EXPECT_EQ(bar_->position(), 7);
    bar_->setPosition(15);
    EXPECT_EQ(bar_->position(), 10);
    bar_->setPosition(-15);
    EXPECT_EQ(bar_->position(), -10);
    QTest::qWait(20);
    EXPECT_TRUE(reports_.empty());
}

struct KeyCase {
    const char *name;
    int start;
    Qt::Key key;
    int expected;
};

TEST_F(TrackBarTest, EachNavigationKeyReportsOnPressAndOnRelease)
{
    const KeyCase cases[] = {
        { "Up moves toward the top", 0, Qt::Key_Up, -1 },
        { "Left moves toward the top", 0, Qt::Key_Left, -1 },
        { "Down moves toward the bottom", 0, Qt::Key_Down, 1 },
        { "Right moves toward the bottom", 0, Qt::Key_Right, 1 },
        { "PageUp moves one page toward the top", 3, Qt::Key_PageUp, 2 },
        { "PageDown moves one page toward the bottom", 3, Qt::Key_PageDown, 4 },
        { "Home goes to the top end", 5, Qt::Key_Home, -10 },
        { "End goes to the bottom end", -5, Qt::Key_End, 10 },
        { "Up at the top end stays", -10, Qt::Key_Up, -10 },
        { "PageUp at the top end stays", -10, Qt::Key_PageUp, -10 },
        { "Home at the top end stays", -10, Qt::Key_Home, -10 },
        { "Down at the bottom end stays", 10, Qt::Key_Down, 10 },
        { "PageDown at the bottom end stays", 10, Qt::Key_PageDown, 10 },
        { "End at the bottom end stays", 10, Qt::Key_End, 10 },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        bar_->setPosition(c.start);
        reports_.clear();

        QTest::keyPress(bar_, c.key);
        EXPECT_EQ(bar_->position(), c.expected);
        EXPECT_EQ(reports_, std::vector<int>({ c.expected }));

        QTest::keyRelease(bar_, c.key);
        EXPECT_EQ(reports_, std::vector<int>({ c.expected, c.expected }));
    }
}

TEST_F(TrackBarTest, HeldKeyReportsEveryRepeatAndEndsOnTheRealRelease)
{
    QTest::keyPress(bar_, Qt::Key_Down);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(bar_, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(bar_, &press);
    }
    EXPECT_EQ(reports_, std::vector<int>({ 1, 2, 3, 4 }));
    QTest::keyRelease(bar_, Qt::Key_Down);
    EXPECT_EQ(reports_, std::vector<int>({ 1, 2, 3, 4, 4 }));
}

TEST_F(TrackBarTest, OtherKeysAreLeftToTheWindow)
{
    for (const Qt::Key key : { Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Plus }) {
        SCOPED_TRACE(key);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(bar_, &press);
        EXPECT_FALSE(press.isAccepted());
        QTest::keyRelease(bar_, key);
    }
    EXPECT_EQ(bar_->position(), 0);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(TrackBarTest, DraggingTheThumbToTheTopReportsEveryStepThenTheRelease)
{
    QPoint mouse = bar_->thumbRect().center();
    QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, mouse);
    EXPECT_TRUE(reports_.empty()) << "pressing on the thumb moves nothing";

    // One pixel at a time, past the top end of the slider.
    while (mouse.y() > -20) {
        mouse.ry() -= 1;
        QTest::mouseMove(bar_, mouse);
    }
    EXPECT_EQ(bar_->position(), -10);
    // Each report already carries the new position: -1 first, never the old 0.
    EXPECT_EQ(reports_, std::vector<int>({ -1, -2, -3, -4, -5, -6, -7, -8, -9, -10 }));

    QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, mouse);
    ASSERT_EQ(reports_.size(), 11u);
    EXPECT_EQ(reports_.back(), -10);
}

TEST_F(TrackBarTest, PressingOnTheThumbWithoutMovingReportsTheRelease)
{
    QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, bar_->thumbRect().center());
    EXPECT_EQ(bar_->position(), 0);
    EXPECT_EQ(reports_, std::vector<int>({ 0 }));
}

struct ChannelCase {
    const char *name;
    int pixelsFromThumb; // along the slider, from the thumb's edge; negative is above
    int expected;
};

TEST_F(TrackBarTest, ClickInTheChannelPagesOneStepTowardTheClick)
{
    const ChannelCase cases[] = {
        { "below the thumb", 10, 1 },
        { "far below the thumb", 60, 1 },
        { "above the thumb", -10, -1 },
    };
    for (const bool jumpingStyle : { false, true }) {
        SCOPED_TRACE(jumpingStyle ? "style that jumps to a click" : "platform style");
        if (jumpingStyle)
            bar_->setStyle(&jumpToClickStyle_);
        for (const ChannelCase &c : cases) {
            SCOPED_TRACE(c.name);
            bar_->setPosition(0);
            reports_.clear();
            const QRect thumb = bar_->thumbRect();
            const QPoint click(thumb.center().x(),
                c.pixelsFromThumb > 0 ? thumb.bottom() + c.pixelsFromThumb
                                      : thumb.top() + c.pixelsFromThumb);

            QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, click);
            EXPECT_EQ(bar_->position(), c.expected);
            EXPECT_EQ(reports_, std::vector<int>({ c.expected }));

            QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, click);
            EXPECT_EQ(reports_, std::vector<int>({ c.expected, c.expected }));
        }
    }
}

TEST_F(TrackBarTest, HeldChannelClickRepeatsUntilTheThumbReachesThePointer)
{
    const QPoint click = bar_->thumbCentreAt(5);
    // The first position whose thumb covers the pointer: there the paging stops.
    int stop = 1;
    for (; stop <= 10; ++stop) {
        bar_->setPosition(stop);
        if (bar_->thumbRect().contains(click))
            break;
    }
    ASSERT_GE(stop, 3) << "the pointer must lie a few pages away";
    ASSERT_LE(stop, 5);
    bar_->setPosition(0);
    std::vector<int> expected;
    for (int position = 1; position <= stop; ++position)
        expected.push_back(position);

    QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar_->position() == stop; }, 10000));
    // Well beyond the repeat delay and several repeats: the thumb must stay under the pointer.
    QTest::qWait(800);
    EXPECT_EQ(bar_->position(), stop);
    EXPECT_EQ(reports_, expected);

    QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, click);
    expected.push_back(stop);
    EXPECT_EQ(reports_, expected);
}

TEST_F(TrackBarTest, HeldChannelClickEndsWhenTheReleaseCannotArrive)
{
    const struct {
        const char *name;
        std::function<void(qt::TTrackBar &)> interrupt;
    } cases[] = {
        { "the window loses activation",
            [](qt::TTrackBar &bar) {
                QEvent deactivate(QEvent::WindowDeactivate);
                QApplication::sendEvent(&bar, &deactivate);
            } },
        { "the slider is hidden", [](qt::TTrackBar &bar) { bar.hide(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        createSlider();
        const QRect thumb = bar_->thumbRect();
        const QPoint channel(thumb.center().x(), thumb.bottom() + 60);
        QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, channel);
        c.interrupt(*bar_);
        EXPECT_EQ(reports_, std::vector<int>({ 1, 1 }));
        // Well beyond the repeat delay: no paging goes on.
        QTest::qWait(800);
        EXPECT_EQ(bar_->position(), 1);
        EXPECT_EQ(reports_, std::vector<int>({ 1, 1 }));
        // The button comes up somewhere else; the slider has nothing more to report.
        QTest::mouseRelease(host_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    }
}

TEST_F(TrackBarTest, OnlyTheLeftButtonScrolls)
{
    const QRect thumb = bar_->thumbRect();
    const QPoint channel(thumb.center().x(), thumb.bottom() + 40);
    for (const Qt::MouseButton button : { Qt::MiddleButton, Qt::RightButton }) {
        SCOPED_TRACE(button);
        QTest::mousePress(bar_, button, Qt::NoModifier, channel);
        QTest::mouseRelease(bar_, button, Qt::NoModifier, channel);
    }
    EXPECT_EQ(bar_->position(), 0);
    EXPECT_TRUE(reports_.empty());
}

struct WheelCase {
    const char *name;
    int start;
    int angleDelta;
    int expected;
    bool reports;
};

TEST_F(TrackBarTest, WheelStepsReportWhenTheyTriggerAStep)
{
    const WheelCase cases[] = {
        { "a notch up moves the thumb up", 0, 120, -1, true },
        { "a notch down moves the thumb down", 0, -120, 1, true },
        { "a notch up at the top end stays", -10, 120, -10, true },
        { "a notch down at the bottom end stays", 10, -120, 10, true },
        { "a fraction of a step moves nothing", 0, 20, 0, false },
    };
    for (const WheelCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slider each time: the wheel keeps fractions of steps between events.
        createSlider();
        bar_->setPosition(c.start);

        sendWheel(c.angleDelta);
        EXPECT_EQ(bar_->position(), c.expected);
        EXPECT_EQ(reports_, c.reports ? std::vector<int>({ c.expected }) : std::vector<int>());
        EXPECT_TRUE(wheelAccepted_) << "the wheel must not scroll the window behind the slider";
    }
}

TEST_F(TrackBarTest, TakesFocusByClickAndByTab)
{
    auto *button = new QPushButton(QStringLiteral("Start"), host_.get());
    button->setGeometry(0, 0, 20, 20);
    button->show();
    QWidget::setTabOrder(button, bar_);
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_TRUE(bar_->hasFocus());

    button->setFocus();
    QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, bar_->thumbRect().center());
    EXPECT_TRUE(bar_->hasFocus());
}

} // namespace
