#pragma once

namespace qt {

/// Makes the components readable by assistive technology (a screen reader):
/// - a form is a window, named by its caption;
/// - a label is static text named by the caption it shows; a decorative one (see
///   TLabel::setDecorative) is left out of its parent's children;
/// - a track bar is a slider named with its value (TTrackBar::spokenName), whose value text
///   is what its position means (see TTrackBar::setValueText), its numeric value the position;
/// - a scroll bar's numbers run from 0 to the length of its range, whatever the range's own
///   numbers are;
/// - a paint box is a chart and an image a graphic, both named by their accessible name
///   and description;
/// - a button is named by its current caption (Qt's own interface does that).
///
/// Installed once, by the first form, together with the guard in front of Qt's AT-SPI bridge
/// (see installAtSpiGuard); idempotent. GUI thread only.
void installComponentAccessibility();

/// A dynamic property of a paint box: while it holds a text, a reader gets that text as the
/// paint box's description instead of its accessible description (the values at a pinned
/// graph cursor on the graph with the keyboard).
inline constexpr char spokenDescriptionProperty[] = "spokenDescription";

} // namespace qt
