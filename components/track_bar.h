#pragma once

#include "component.h"

#include <functional>

class TForm;

/// The thrust slider: a vertical track bar, range -10 … 10 with -10 at the top, a tick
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

    int position() const;
    /// Moves the thumb from the program, bounded to the range; no `OnChange`.
    void setPosition(int position);
    int minimum() const;
    int maximum() const;

    /// What a position means, as a screen reader reads it (the position as a number unless
    /// given a text for it).
    void setValueText(std::function<std::string(int position)> text);
    std::string valueText() const;
    /// Whether a screen reader takes the negated position as the slider's number, so that
    /// the top end is the largest value.
    void setValueNegated(bool negated);

    std::function<void()> OnChange;
};
