#pragma once

#include "motion_state.h"

/// The three plot areas of the motion graphs.
enum class GraphArea {
    Position, ///< s(t)
    Velocity, ///< v(t)
    Acceleration, ///< a(t)
};

/// The display effects of one tick, implemented by the main window. The tick never
/// reads anything back from them, so a do-nothing display runs the motion alone.
class MotionDisplay {
public:
    virtual ~MotionDisplay() = default;

    /// Sets the graph mapping and draws the axes of the three graphs.
    virtual void DrawAxes() = 0;
    /// Erases one graph area at once.
    virtual void EraseGraph(GraphArea area) = 0;
    /// Draws the curves of samples 1 to n in the three graphs.
    virtual void DrawCurves() = 0;
    /// Rewrites the four readouts from t, a, v and s.
    virtual void ShowReadouts() = 0;
    /// Shows the car picture that matches the sign of v.
    virtual void ShowCarPicture() = 0;
    /// Moves the trees and the beacon by round(-v) pixels.
    virtual void MoveScenery() = 0;
};

/// A display that shows nothing: the motion alone, for tests and measurements.
class NoDisplay : public MotionDisplay {
public:
    void DrawAxes() override { }
    void EraseGraph(GraphArea) override { }
    void DrawCurves() override { }
    void ShowReadouts() override { }
    void ShowCarPicture() override { }
    void MoveScenery() override { }
};

/// The end of a run: a tick whose time is past this many seconds does nothing.
inline constexpr double runDuration = 50.0;

/// One step of 0.1 s of simulated time, with all its display effects. Once t passes
/// 50 s a call only recomputes t and changes nothing else.
void advanceTick(MotionState &state, MotionDisplay &display);
