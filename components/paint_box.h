#pragma once

#include "component.h"
#include "drawing_surface.h"

class TForm;

/// A plot area: shows a drawing surface and paints nothing of its own. What is drawn on
/// `canvas()` stays until the area is repainted (`erase()`, or the form's `repaintAll()`),
/// which wipes it to the window's background at once. What is drawn reaches the screen
/// once control returns to the event loop.
class TPaintBox : public TControl {
public:
    TPaintBox(TForm &owner, int width, int height);

    /// The surface to draw on, in pixels relative to the area's top-left corner.
    DrawingSurface &canvas();
    const DrawingSurface &canvas() const;

    /// Repaints the area with the window's background, erasing what was drawn.
    void erase();
};
