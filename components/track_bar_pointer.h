#pragma once

/// What the slider's platform does for its pointer machine: it knows where the thumb is drawn
/// and moves it, keeps a repeat shot, and reports. Lengths run along the track, in logical
/// pixels from its top; the minimum stands at the top.
class TrackBarPointerPort {
public:
    virtual ~TrackBarPointerPort() = default;
    virtual int position() const = 0;
    /// Puts the thumb at `position` (within the range); reports nothing.
    virtual void showPosition(int position) = 0;
    /// The user scrolled (or tried to): `OnChange`.
    virtual void report() = 0;
    /// Where the thumb is drawn now: its first and its last pixel along the track.
    virtual int thumbStart() const = 0;
    virtual int thumbEnd() const = 0;
    /// The position whose thumb would be drawn starting at `thumbStart` (a thumb dragged there).
    virtual int positionForThumbAt(int thumbStart) const = 0;
    /// Arms the repeat shot to go off `milliseconds` from now (replacing one armed), or
    /// disarms it; when it goes off the platform calls `TrackBarPointer::repeatDue()`.
    virtual void armRepeat(int milliseconds) = 0;
    virtual void cancelRepeat() = 0;
    /// Whether the slider shows itself pressed (a thumb being dragged looks pressed).
    virtual void showPressed(bool pressed) { (void)pressed; }
};

/// What the slider does with pointers (mouse, pen, fingers) and the wheel, on every platform
/// alike, after the classic slider control the window was designed for:
///
/// - A press of the primary button (or a first finger) on the thumb takes the thumb where it
///   is held; every position a move passes reports. Elsewhere on the track, the press pages
///   one position toward the pointer and reports, even at an end of the range; held, it pages
///   on after 500 ms and then every 50 ms while the pointer still lies beyond the thumb in the
///   first direction (the pointer may move meanwhile). A finger on the track is the touch
///   screens' convention instead: the thumb comes to it at once, and follows it from there.
/// - Letting go always reports once more. A pointer the platform takes over for a gesture of
///   its own (a pinch) is treated as a second pointer below.
/// - A second pointer going down while one is pressed (a second finger, a pinch) voids the
///   gesture: the thumb goes back to where it stood before it (reported if that moves it),
///   and nothing more happens until the first pointer is lifted.
/// - The wheel adds up its turns: a notch (120) or a third of one is a position, smaller turns
///   add up until they make one (what is left over of a turn past one position is dropped);
///   a turn the other way starts afresh; wheel up moves the thumb up. Page-wise (Shift) a
///   notch is a position whatever its size. Each position reports, also at an end.
class TrackBarPointer {
public:
    explicit TrackBarPointer(TrackBarPointerPort &port) : m_port(port) { }

    /// Pointer `pointer` went down at `along`, on the thumb or not (the platform knows the
    /// thumb's shape); `primary` when it is the primary button alone (or a finger). Whether the
    /// slider took it. A press level with the thumb but beside it pages nowhere. `finger` for
    /// a touch.
    bool pressed(int pointer, bool primary, int along, bool onThumb, bool finger = false);
    void moved(int pointer, int along);
    /// Let go (or the window lost the pointer: deactivated, the slider hidden).
    void released(int pointer);
    /// Taken over by the platform for a gesture of its own (a touch screen's pinch or pan): the
    /// gesture was never the slider's, and the thumb goes back to where it stood before it.
    void cancelled(int pointer);
    /// The wheel turned by `delta` (120 a notch, positive away from the user).
    void wheel(int delta, bool pageWise = false);
    /// The repeat shot went off.
    void repeatDue();

    /// Whether a press is under way (not counting a voided one).
    bool pressing() const { return m_state == State::Thumb || m_state == State::Channel; }

    /// The held channel press's pause before it pages on, and its pace after that.
    static constexpr int repeatDelayMs = 500;
    static constexpr int repeatIntervalMs = 50;
    /// Wheel: lines a notch scrolls, as a desktop sets it; one position per line at most one.
    static constexpr int linesPerNotch = 3;

private:
    enum class State { None, Thumb, Channel, Void };

    /// Ends the gesture in the void: the thumb back where it stood before it.
    void voidGesture();
    /// -1 toward the top, +1 toward the bottom, 0 level with the thumb.
    int toward(int along) const;
    void page(int direction);

    TrackBarPointerPort &m_port;
    State m_state = State::None;
    int m_pointer = 0;
    int m_before = 0;
    int m_grip = 0;
    int m_direction = 0;
    int m_along = 0;
    double m_wheel = 0;
};
