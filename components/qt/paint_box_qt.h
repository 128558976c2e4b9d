#pragma once

#include "drawing_surface.h"

#include <QWidget>

namespace qt {

/// A plot area: shows a drawing surface and paints nothing of its own. What is drawn on
/// `canvas()` stays until the area is repainted (`erase()`, or the form's `repaintAll()`),
/// which wipes it to the window's background at once.
///
/// Drawing happens in the surface's own pixels; the widget brings the changed part to
/// the screen once control returns to the event loop, so a tick that draws 1500 lines
/// costs one small repaint.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent, int width, int height);

    /// The surface to draw on, in pixels relative to the area's top-left corner.
    DrawingSurface &canvas();
    const DrawingSurface &canvas() const { return m_surface; }

    /// Repaints the area with the window's background, erasing what was drawn.
    void erase();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void flush();
    static void flushDrawnOn();
    static uint32_t backgroundOf(const QWidget *widget);

    DrawingSurface m_surface;
    bool m_flushPending = false;
};

} // namespace qt
