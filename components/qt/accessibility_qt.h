#pragma once

namespace qt {

/// Makes the components readable by assistive technology (a screen reader):
/// - a form is a window, named by its caption;
/// - a label is static text named by the caption it shows;
/// - a track bar is a slider whose value text is what its position means (see
///   TTrackBar::setValueText), its numeric value the position;
/// - a paint box is a chart and an image a graphic, both named by their accessible name
///   and description;
/// - a button is named by its current caption (Qt's own interface does that).
///
/// Installed once, by the first form; idempotent. GUI thread only.
void installComponentAccessibility();

} // namespace qt
