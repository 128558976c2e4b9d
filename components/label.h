#pragma once

#include "component.h"

class TForm;

/// A text label showing one line of plain text (UTF-8), sized to it and keeping its
/// top-left corner. It uses the window's font and background unless given its own.
class TLabel : public TControl {
public:
    TLabel(TForm &owner, std::string_view caption);

    std::string caption() const;
    /// Sets the text and resizes the label to it; an unchanged text costs nothing.
    void setCaption(std::string_view caption);
    /// Gives the label a background colour of its own.
    void setColor(Colour colour);

    /// Whether a new caption is announced to a screen reader (on by default); off, the
    /// label still reads as its current caption whenever asked.
    bool announcesChanges() const;
    void setAnnouncesChanges(bool announces);

    /// Marks the label as a decoration of a control that says the same itself: drawn as ever,
    /// but left out of what a screen reader reads.
    void setDecorative(bool decorative);
};
