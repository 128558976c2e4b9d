/*
 * Turns one-shot Qt timers into a face's ticks: arm() starts a shot, timerEvent() ends it and asks
 * the face's grid whether it counts, and only then does timer() run OnTimer.
 */
#include "timer_qt.h"
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"

#include <QTimerEvent>

namespace qt {

TTimer::TTimer(::TTimer &face, QObject *parent) : QObject(parent), m_face(face) { }

std::chrono::nanoseconds TTimer::now() const
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

void TTimer::arm(std::chrono::milliseconds wait)
{
    // A precise Qt timer never fires before the time it is given.
    m_shot.start(static_cast<int>(wait.count()), Qt::PreciseTimer, this);
}

void TTimer::cancel()
{
    m_shot.stop();
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_shot.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped. Stopping it before shotFired() also means that an arm()
    // made from there or from OnTimer is not cancelled here.
    m_shot.stop();
    if (m_face.grid().shotFired())
        emit timer();
}

} // namespace qt

TimerNative makeTimerNative(TTimer &timer, TForm &owner)
{
    auto *port = new qt::TTimer(timer, qt::native<qt::TForm>(owner));
    QObject::connect(port, &qt::TTimer::timer, port, [&timer] {
        if (timer.OnTimer)
            timer.OnTimer();
    });
    return { qt::nativeOf(port), port };
}
