#pragma once

#include <QString>

class QWidget;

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

/// Says `text` to a screen reader once, as a notice of `window`'s: an object of the
/// notification role, of no size, in the window, that shows with the text as its name (a
/// reader speaks a notification as it shows). Nothing is drawn. GUI thread only.
void announce(QWidget *window, const QString &text);

/// Makes `labels`, components of `clientArea`, a status bar for a reader: one object of the
/// status bar role in the client area's children, where the first label was, with the
/// labels as its children in this order. Nothing changes on screen. GUI thread only.
void setStatusBar(QWidget *clientArea, const QList<QWidget *> &labels);

/// A dynamic property of a paint box: while it holds a text, a reader gets that text as the
/// paint box's description instead of its accessible description (the values at a pinned
/// graph cursor on the graph with the keyboard).
inline constexpr char spokenDescriptionProperty[] = "spokenDescription";

} // namespace qt
