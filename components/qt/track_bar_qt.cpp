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

int TTrackBar::thumbStart() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).top();
}

int TTrackBar::thumbEnd() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
        .bottom();
}

int TTrackBar::positionForThumbAt(int start) const
{
    // As the base class maps a dragged thumb: its start within the groove's free length.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect thumb
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int first = groove.y();
    const int last = groove.bottom() - thumb.height() + 1;
    return QStyle::sliderValueFromPosition(
        minimum(), maximum(), start - first, last - first, option.upsideDown);
}

void TTrackBar::armRepeat(int milliseconds)
{
    m_repeat.start(milliseconds, this);
}

void TTrackBar::cancelRepeat()
{
    m_repeat.stop();
}

void TTrackBar::showPressed(bool pressed)
{
    if (pressed) {
        if (m_pressEvent) {
            m_lastThumbPoint = m_pressEvent->position().toPoint();
            QSlider::mousePressEvent(m_pressEvent);
        }
        return;
    }
    // The base class lets go of the thumb on the release of the last button.
    QMouseEvent release(QEvent::MouseButtonRelease, m_lastThumbPoint, mapToGlobal(m_lastThumbPoint),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    // Only the left button scrolls, and only when no other button is down.
    const bool primary = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton
        && minimum() != maximum();
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QPoint point = event->position().toPoint();
    const bool onThumb
        = style()
              ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
              .contains(point);
    m_pressEvent = event;
    const bool taken = m_pointer.pressed(0, primary, point.y(), onThumb);
    m_pressEvent = nullptr;
    event->setAccepted(taken);
}

void TTrackBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pointer.pressing()) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    m_lastThumbPoint = event->position().toPoint();
    m_pointer.moved(0, m_lastThumbPoint.y());
    event->accept();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pointer.pressing() || event->button() != Qt::LeftButton) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    endPress();
    event->accept();
}

void TTrackBar::endPress()
{
    m_pointer.released(0);
}

void TTrackBar::wheelEvent(QWheelEvent *event)
{
    const QPoint turn = event->angleDelta();
    int delta = turn.y() != 0 ? turn.y() : turn.x();
    if (event->inverted())
        delta = -delta;
    m_pointer.wheel(delta, (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0);
    // The slider keeps the wheel even at an end of the range, so that it never scrolls the
    // window behind it.
    event->accept();
}

void TTrackBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_repeat.timerId()) {
        QSlider::timerEvent(event);
        return;
    }
    m_pointer.repeatDue();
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
