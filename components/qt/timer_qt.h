#pragma once

#include <QBasicTimer>
#include <QObject>

#include "timer.h"

class QTimerEvent;

namespace qt {

/// The timer's port on Qt: the steady clock and a precise single shot. When the shot goes off
/// and the face counts it as a tick, timer() is emitted, which runs `OnTimer`.
///
/// Lives on the thread that created it and signals there, from that thread's event loop.
class TTimer : public QObject, public TimerPort {
    Q_OBJECT

public:
    TTimer(::TTimer &face, QObject *parent);

    /// The face's timer, which decides the ticks.
    ::TTimer &face() const { return m_face; }

    std::chrono::nanoseconds now() const override;
    void arm(std::chrono::milliseconds wait) override;
    void cancel() override;

signals:
    /// One tick of the timer.
    void timer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    ::TTimer &m_face;
    QBasicTimer m_shot;
};

} // namespace qt
