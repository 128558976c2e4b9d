#include "track_bar_qt.h"
#include "at_spi_guard_qt.h"
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"
#include "track_bar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimerEvent>
#include <QWheelEvent>

namespace qt {

namespace {

// Auto-repeat of a held channel click: the first repeat after a pause, then steady steps.
constexpr int channelRepeatDelayMs = 500;
constexpr int channelRepeatIntervalMs = 50;

} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QSlider(Qt::Vertical, parent)
{
    setRange(trackBarRules::minimum, trackBarRules::maximum);
    setValue(0);
    setSingleStep(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(1);
    // Qt puts a vertical slider's minimum at the bottom; this slider has it at the top.
    // The inverted controls make the wheel follow the picture (wheel up moves the thumb up).
    // The keys are mapped in keyPressEvent: Qt would send Left down and Right up here.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setFocusPolicy(Qt::StrongFocus);

    connect(this, &QAbstractSlider::actionTriggered, this, [this] { m_reportPending = true; });
    m_announcedPosition = position();
    connect(this, &TTrackBar::changed, this, &TTrackBar::announceValue);
    // Its name says the new value with its unit; a bare number would follow it otherwise.
    setProperty(valueSpokenByNameProperty, true);
}

void TTrackBar::setPosition(int position)
{
    // setValue triggers no slider action, so the report path stays silent.
    setValue(position);
}

QString TTrackBar::valueText() const
{
    return m_face ? text(m_face->valueText()) : QString::number(position());
}

QString TTrackBar::spokenName() const
{
    const QString name = accessibleName();
    return name.isEmpty() ? valueText() : name + QStringLiteral(", ") + valueText();
}

void TTrackBar::announceValue()
{
    // A report without a move (a key released, an end of the range) has nothing new to say.
    if (position() == m_announcedPosition)
        return;
    m_announcedPosition = position();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool TTrackBar::event(QEvent *event)
{
    // Qt announces an action before it commits the new value, so the report waits until the
    // base class has finished with the event. Nested events keep the outer event's flag.
    const bool outerPending = m_reportPending;
    m_reportPending = false;
    // A window that loses activation or a slider that is hidden never sees the release of the
    // mouse button; the press ends here instead, or a held channel click would page on.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        endPress();
    const bool result = QSlider::event(event);
    const bool report = m_reportPending;
    m_reportPending = outerPending;
    if (report)
        emit changed();
    return result;
}

void TTrackBar::keyPressEvent(QKeyEvent *event)
{
    const std::optional<int> target = trackBarRules::keyTarget(keyOf(event->key()), position());
    if (!target) {
        // Other keys belong to the window (shortcuts, default button).
        event->ignore();
        return;
    }
    event->accept();
    // Also at an end of the range: the thumb stays, the user is told.
    setValue(*target);
    m_reportPending = true;
}

void TTrackBar::keyReleaseEvent(QKeyEvent *event)
{
    if (!trackBarRules::isNavigationKey(keyOf(event->key()))) {
        QSlider::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat sends release/press pairs while the key is held; only the real release ends
    // the scroll.
    if (!event->isAutoRepeat())
        m_reportPending = true;
}

TTrackBar::SliderAction TTrackBar::pageActionToward(const QPoint &point) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const bool vertical = orientation() == Qt::Vertical;
    const int along = vertical ? point.y() : point.x();
    const int thumbStart = vertical ? thumb.top() : thumb.left();
    const int thumbEnd = vertical ? thumb.bottom() : thumb.right();
    // upsideDown: the maximum lies at the top (or left) end.
    if (along < thumbStart)
        return option.upsideDown ? SliderPageStepAdd : SliderPageStepSub;
    if (along > thumbEnd)
        return option.upsideDown ? SliderPageStepSub : SliderPageStepAdd;
    return SliderNoAction;
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    // Only the left button scrolls, and only when no other button is down.
    if (m_press != Press::None || event->button() != Qt::LeftButton
        || event->buttons() != Qt::LeftButton || minimum() == maximum()) {
        event->ignore();
        return;
    }

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint point = event->position().toPoint();
    if (thumb.contains(point)) {
        m_press = Press::Thumb;
        m_lastThumbPoint = point;
        QSlider::mousePressEvent(event);
        event->accept();
        return;
    }

    // A press anywhere else pages toward the click, never jumps there, whatever the style's
    // preference for absolute positioning is.
    event->accept();
    m_press = Press::Channel;
    m_channelPoint = point;
    m_channelAction = pageActionToward(point);
    if (m_channelAction != SliderNoAction)
        triggerAction(m_channelAction);
    m_channelRepeating = false;
    m_channelRepeat.start(channelRepeatDelayMs, this);
}

void TTrackBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_press == Press::Channel) {
        // The held click follows the mouse: paging stops once the thumb is under the pointer.
        m_channelPoint = event->position().toPoint();
        event->accept();
        return;
    }
    if (m_press == Press::Thumb)
        m_lastThumbPoint = event->position().toPoint();
    QSlider::mouseMoveEvent(event);
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_press == Press::None || event->button() != Qt::LeftButton) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    endPress();
    event->accept();
}

void TTrackBar::endPress()
{
    if (m_press == Press::None)
        return;
    if (m_press == Press::Thumb) {
        // The base class lets go of the thumb on the release of the last button.
        QMouseEvent release(QEvent::MouseButtonRelease, m_lastThumbPoint,
            mapToGlobal(m_lastThumbPoint), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QSlider::mouseReleaseEvent(&release);
    }
    m_channelRepeat.stop();
    m_channelAction = SliderNoAction;
    m_press = Press::None;
    m_reportPending = true;
}

void TTrackBar::wheelEvent(QWheelEvent *event)
{
    // A wheel step that adds up to less than a position triggers nothing and so reports
    // nothing. The slider keeps the wheel even at an end of the range, so that it never
    // scrolls the window behind it.
    QSlider::wheelEvent(event);
    event->accept();
}

void TTrackBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_channelRepeat.timerId()) {
        QSlider::timerEvent(event);
        return;
    }
    if (!m_channelRepeating) {
        m_channelRepeating = true;
        m_channelRepeat.start(channelRepeatIntervalMs, this);
    }
    // Page on only while the pointer still lies beyond the thumb in the first direction.
    if (m_channelAction != SliderNoAction && pageActionToward(m_channelPoint) == m_channelAction)
        triggerAction(m_channelAction);
}

} // namespace qt

// The face's track bar over the widget above.

TrackBarNative makeTrackBarNative(TTrackBar &trackBar, TForm &owner)
{
    auto *port = new qt::TTrackBar(qt::native<qt::TForm>(owner)->clientArea());
    port->setFace(&trackBar);
    QObject::connect(port, &qt::TTrackBar::changed, port, [&trackBar] {
        if (trackBar.OnChange)
            trackBar.OnChange();
    });
    return { qt::nativeOf(port), port };
}
