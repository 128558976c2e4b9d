#pragma once

#include "component.h"

#include <functional>

class TForm;

/// Projector zoom of a form: its whole client area shown at 100, 125, 150, 200, 250 or
/// 300 %. The components keep their logical geometry and the program's quantities stay in
/// logical pixels; only the showing is scaled. Texts and controls are drawn at the zoomed
/// size; the paint boxes' and pictures' pixels become blocks, never smoothed. The window's
/// size follows the zoom within the screen, unless maximised or full screen. Ctrl with the
/// mouse wheel anywhere in the form zooms in or out by one step.
class TZoom : public TComponent {
public:
    explicit TZoom(TForm &form);

    /// The zoom steps in percent, smallest first.
    static constexpr int steps[] = { 100, 125, 150, 200, 250, 300 };

    int percent() const;
    /// Shows the form at `percent`, one of `steps`; other values are ignored.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void reset() { setPercent(100); }

    /// Runs after every change of the zoom, with the new percent.
    std::function<void(int percent)> OnChange;
};

/// Whether `percent` is one of the zoom's steps.
bool isZoomStep(int percent);
/// The step after the one at or below `percent`, the largest at most.
int zoomStepAfter(int percent);
/// The step before the one at or above `percent`, the smallest at least.
int zoomStepBefore(int percent);
