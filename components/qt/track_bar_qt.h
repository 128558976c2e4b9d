#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QSlider>

#include "track_bar.h"
#include "track_bar_pointer.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QTimerEvent;
class QWheelEvent;

namespace qt {

/// The slider's port on Qt: a vertical track bar with the minimum at the top end, the range and
/// the keys by `trackBarRules`, a tick mark on both sides at every position.
///
/// The mouse and the wheel go to the face's pointer machine (`TrackBarPointer`): a left click
/// in the channel beside the thumb pages toward the click and keeps paging while the button is
/// held, until the thumb reaches the mouse pointer; dragging the thumb moves it position by
/// position; the wheel adds up its turns.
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
class TTrackBar : public QSlider, public TrackBarPort, private TrackBarPointerPort {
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
    // The pointer machine's platform: the thumb as the style draws it, the repeat shot, the
    // pressed look of a dragged thumb (the base class's own, from the press and the release).
    void report() override { m_reportPending = true; }
    int thumbStart() const override;
    int thumbEnd() const override;
    int positionForThumbAt(int thumbStart) const override;
    void armRepeat(int milliseconds) override;
    void cancelRepeat() override;
    void showPressed(bool pressed) override;

    // Tells assistive technology of the new name after the user moved the thumb.
    void announceValue();
    // Ends a press of the left button on the slider: the machine lets go and reports.
    void endPress();

    // Set while an event is handled, whenever that event makes the slider act or ends a scroll;
    // event() turns it into one report after the base class has committed the new position.
    bool m_reportPending = false;
    const ::TTrackBar *m_face = nullptr;
    int m_announcedPosition = 0;
    TrackBarPointer m_pointer { *this };
    // The press being handled (for the base class's pressed look), and the dragged thumb's
    // last point (for its release).
    QMouseEvent *m_pressEvent = nullptr;
    QPoint m_lastThumbPoint;
    QBasicTimer m_repeat;
};

} // namespace qt
