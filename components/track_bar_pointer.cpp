#include "track_bar_pointer.h"
#include "track_bar.h"

#include <algorithm>
#include <cmath>

int TrackBarPointer::toward(int along) const
{
    if (along < m_port.thumbStart())
        return -1;
    if (along > m_port.thumbEnd())
        return 1;
    return 0;
}

void TrackBarPointer::page(int direction)
{
    m_port.showPosition(trackBarRules::bounded(m_port.position() + direction));
    m_port.report();
}

bool TrackBarPointer::pressed(int pointer, bool primary, int along, bool onThumb, bool finger)
{
    if (m_state != State::None) {
        if (pointer == m_pointer || m_state == State::Void)
            return true;
        // A second pointer: the gesture was never meant for the slider.
        voidGesture();
        return true;
    }
    if (!primary)
        return false;
    m_pointer = pointer;
    m_before = m_port.position();
    if (finger && !onThumb) {
        // The thumb's middle comes under the finger.
        const int half = (m_port.thumbEnd() - m_port.thumbStart() + 1) / 2;
        m_port.showPosition(trackBarRules::bounded(m_port.positionForThumbAt(along - half)));
        m_port.report();
        onThumb = true;
    }
    if (onThumb) {
        m_state = State::Thumb;
        m_grip = along - m_port.thumbStart();
        m_port.showPressed(true);
        return true;
    }
    m_state = State::Channel;
    m_direction = toward(along);
    m_along = along;
    if (m_direction != 0)
        page(m_direction);
    m_port.armRepeat(repeatDelayMs);
    return true;
}

void TrackBarPointer::moved(int pointer, int along)
{
    if (pointer != m_pointer)
        return;
    if (m_state == State::Channel) {
        m_along = along;
    } else if (m_state == State::Thumb) {
        const int target = trackBarRules::bounded(m_port.positionForThumbAt(along - m_grip));
        if (target != m_port.position()) {
            m_port.showPosition(target);
            m_port.report();
        }
    }
}

void TrackBarPointer::released(int pointer)
{
    if (m_state == State::None || pointer != m_pointer)
        return;
    const State ended = m_state;
    m_state = State::None;
    m_port.cancelRepeat();
    if (ended == State::Void)
        return;
    if (ended == State::Thumb)
        m_port.showPressed(false);
    m_port.report();
}

void TrackBarPointer::cancelled(int pointer)
{
    if (m_state == State::None || pointer != m_pointer)
        return;
    voidGesture();
    m_state = State::None;
}

void TrackBarPointer::voidGesture()
{
    m_port.cancelRepeat();
    if (m_state == State::Thumb)
        m_port.showPressed(false);
    m_state = State::Void;
    if (m_port.position() != m_before) {
        m_port.showPosition(m_before);
        m_port.report();
    }
}

void TrackBarPointer::repeatDue()
{
    if (m_state != State::Channel)
        return;
    m_port.armRepeat(repeatIntervalMs);
    if (m_direction != 0 && toward(m_along) == m_direction)
        page(m_direction);
}

void TrackBarPointer::wheel(int delta, bool pageWise)
{
    const double turn = delta / 120.0;
    int steps = 0;
    if (pageWise) {
        steps = std::clamp(static_cast<int>(turn), -1, 1);
        m_wheel = 0;
    } else {
        if (m_wheel != 0 && (turn < 0) != (m_wheel < 0))
            m_wheel = 0;
        m_wheel += linesPerNotch * turn;
        const double whole = std::trunc(m_wheel);
        steps = std::clamp(static_cast<int>(whole), -1, 1);
        m_wheel -= whole;
        if (steps == 0) {
            // Less than a position: kept for the next turn, unless the thumb stands at the end
            // it would go toward (wheel up moves the thumb up, toward the minimum).
            const int position = m_port.position();
            if ((m_wheel > 0 && position > trackBarRules::minimum)
                || (m_wheel < 0 && position < trackBarRules::maximum))
                return;
            m_wheel = 0;
            return;
        }
    }
    const int before = m_port.position();
    m_port.showPosition(trackBarRules::bounded(before - steps));
    m_port.report();
    if (m_port.position() == before)
        m_wheel = 0;
}
