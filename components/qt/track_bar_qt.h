#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QSlider>

#include "track_bar.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QTimerEvent;
class QWheelEvent;

namespace qt {

/// The slider's port on Qt: a vertical track bar with the minimum at the top end, the range and
/// the keys by `trackBarRules`, a tick mark on both sides at every position.
///
/// A left click in the
/// channel beside the thumb pages toward the click and keeps paging while the button is held,
/// until the thumb reaches the mouse pointer. Dragging the thumb moves it position by position.
///
/// `changed()` is the change report. It comes for every scroll notification the user produces:
/// every press (and auto-repeated press) of a navigation key, also at an end of the range where
/// the thumb cannot move; the release of a navigation key; every drag step that moves the thumb;
/// every page step of a channel click and of its auto-repeat; every wheel step; and a final one
/// when the left mouse button is let go after a press on the slider (or the press ends because
/// the window lost activation or the slider was hidden). The position is always updated before
/// the report. Setting the position from the program reports nothing.
///
/// Lives on the user-interface thread, like every widget.
class TTrackBar : public QSlider, public TrackBarPort {
    Q_OBJECT

public:
    /// A track bar with the defaults above.
    explicit TTrackBar(QWidget *parent = nullptr);

    /// The face whose value text a screen reader hears (without one, the bare position).
    void setFace(const ::TTrackBar *face) { m_face = face; }

    int position() const override { return value(); }
    void showPosition(int position) override { setValue(position); }
    void showValue() override { }

    /// Moves the thumb from the program, bounded to the range; produces no change report.
    void setPosition(int position);

    /// What the current position means, as assistive technology reads it out (the face's
    /// value text).
    QString valueText() const;
    /// The name assistive technology reads: the accessible name followed by the value text
    /// ("Schubkraftregler, 3 m/s²"), so that the value is heard with its unit. A screen reader
    /// hears the new name whenever the user changes the position (a change report with a new
    /// position); a position set from the program is not announced.
    QString spokenName() const;
    /// Whether assistive technology reads the negated position as the slider's number, so
    /// that the top end is the largest value (the face's choice). The text is not affected.
    bool valueNegated() const { return m_face && m_face->valueNegated(); }

signals:
    /// The change report: the user moved, or tried to move, or let go of the thumb.
    void changed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    enum class Press { None, Thumb, Channel };

    // Tells assistive technology of the new name after the user moved the thumb.
    void announceValue();

    // The page action that brings the thumb closer to point, or SliderNoAction when the point
    // lies level with the thumb.
    SliderAction pageActionToward(const QPoint &point) const;
    // Ends a press of the left button on the slider: stops dragging or paging and reports.
    void endPress();

    // Set while an event is handled, whenever that event makes the slider act or ends a scroll;
    // event() turns it into one report after the base class has committed the new position.
    bool m_reportPending = false;
    const ::TTrackBar *m_face = nullptr;
    int m_announcedPosition = 0;
    Press m_press = Press::None;
    QPoint m_lastThumbPoint;
    // The channel click: the direction it pages in, where the mouse is now, and the repeat.
    SliderAction m_channelAction = SliderNoAction;
    QPoint m_channelPoint;
    QBasicTimer m_channelRepeat;
    bool m_channelRepeating = false;
};

} // namespace qt
