#pragma once

#include "component.h"
#include "keys.h"

#include <functional>
#include <optional>
#include <string>

class TForm;
class TTrackBar;

/// The slider's rules, the same on every platform: its range, and what the keys do.
namespace trackBarRules {

/// The range: -10 at the top end, 10 at the bottom end.
inline constexpr int minimum = -10;
inline constexpr int maximum = 10;

/// `position` brought into the range.
int bounded(int position);

/// Where a key press takes the thumb from `position`: Up, Left and Page Up one position
/// toward the top, Down, Right and Page Down one toward the bottom, Home and End to the ends;
/// at an end of the range the thumb stays where it is (and the press is reported all the
/// same). The modifiers held do not matter, as on a desktop slider. Nothing for a key that is
/// not the slider's: it belongs to the window (shortcuts, the default button).
std::optional<int> keyTarget(Key key, int position);

/// Whether `key` is one of the slider's keys above: their release ends a scroll and is reported.
bool isNavigationKey(Key key);

} // namespace trackBarRules

/// What a slider needs of its platform: the thumb's position shown and kept (the platform's
/// pointer and wheel handling moves it too), and the value's text passed on to screen readers.
/// The platform reports the user's scrolls as `OnChange`, keys by `trackBarRules`.
class TrackBarPort {
public:
    virtual ~TrackBarPort() = default;
    /// Where the thumb stands.
    virtual int position() const = 0;
    /// Puts the thumb at `position` (within the range); reports nothing.
    virtual void showPosition(int position) = 0;
    /// The value's text or its negation changed: what a screen reader hears follows.
    virtual void showValue() = 0;
};

/// Made by the back end for a new track bar on `owner`: its native part, which serves as its
/// port. The port keeps `trackBar` to ask for its value text; the face is still being made
/// at that time.
struct TrackBarNative {
    NativeComponent *native;
    TrackBarPort *port;
};
TrackBarNative makeTrackBarNative(TTrackBar &trackBar, TForm &owner);

/// A slider: a vertical track bar, range -10 … 10 with -10 at the top, a tick
/// mark on both sides at every position, one position per arrow or page key.
///
/// `OnChange` runs for every scroll the user makes: every press (and repeat) of a
/// navigation key, also at an end of the range, and its release; every drag step; every
/// page step of a click in the channel; every wheel step; and once more when the mouse
/// button is let go. The position is updated before. Setting it from the program reports
/// nothing.
class TTrackBar : public TControl {
public:
    explicit TTrackBar(TForm &owner);

    int position() const { return m_port->position(); }
    /// Moves the thumb from the program, bounded to the range; no `OnChange`.
    void setPosition(int position);
    int minimum() const { return trackBarRules::minimum; }
    int maximum() const { return trackBarRules::maximum; }

    /// What a position means, as a screen reader reads it (the position as a number unless
    /// given a text for it).
    void setValueText(std::function<std::string(int position)> text);
    std::string valueText() const;
    /// Whether a screen reader takes the negated position as the slider's number, so that
    /// the top end is the largest value.
    void setValueNegated(bool negated);
    bool valueNegated() const { return m_valueNegated; }

    std::function<void()> OnChange;

private:
    TTrackBar(TForm &owner, TrackBarNative native);

    TrackBarPort *m_port;
    std::function<std::string(int)> m_valueText;
    bool m_valueNegated = false;
};
