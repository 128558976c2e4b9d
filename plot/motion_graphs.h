#pragma once

#include "drawing_surface.h"
#include "motion_state.h"
#include "plot_mapping.h"
#include "tick.h"

#include <cstdint>

/// Colours of the graphs, 0xRRGGBB.
inline constexpr uint32_t axisColour = 0x000000;
inline constexpr uint32_t curveColour = 0xFF0000;

/// The three plot areas of the motion graphs, each 500 × 150 pixels, named by what they
/// show: s(t), v(t) and a(t) (the window's Bild1, Bild2 and Bild3). The graphs keep no
/// picture of their own: every tick draws the axes and the whole history again.
struct MotionGraphs {
    DrawingSurface &position;
    DrawingSurface &velocity;
    DrawingSurface &acceleration;

    DrawingSurface &area(GraphArea which) const;
};

/// Sets `mapping` for the graphs (world x = 0 on column 0, y = 0 on the middle row, one
/// pixel per tick across, 75 pixels per unit up) and draws the black axes: the vertical
/// axis from world (0, -90) to (0, 90) in position, velocity, acceleration, then the
/// horizontal axis from (0, 0) to (500, 0) in the same order.
void DrawAxes(MotionGraphs &graphs, PlotMapping &mapping);
/// The same with the module's `Mapping`.
void DrawAxes(MotionGraphs &graphs);

/// Draws in red the curves of samples 1 to n in position, velocity, acceleration: the
/// pixels `DrawLine` paints for each segment from sample i to sample i + 1 (i = 1 … n - 1), at y =
/// value / scale of each area, so ±1 is ±scale. Draws nothing when n <= 1. Uses the mapping that
/// `DrawAxes` set.
void DrawCurves(MotionGraphs &graphs, const MotionState &state, const PlotMapping &mapping);
/// The same with the module's `Mapping`.
void DrawCurves(MotionGraphs &graphs, const MotionState &state);

/// Erases one graph area to its background at once, axes and curve alike.
void EraseGraph(MotionGraphs &graphs, GraphArea which);

/// The graph effects of a tick on three drawing surfaces, with nothing else of the
/// window: readouts, car picture and scenery are left out. Renders whole runs without a
/// window (tests, benchmarks), under the module's `Mapping`. Keeps references: the surfaces
/// and the state must outlive it.
class GraphDisplay : public MotionDisplay {
public:
    explicit GraphDisplay(MotionGraphs graphs, const MotionState &state);

    const MotionGraphs &graphs() const { return m_graphs; }

    void DrawAxes() override;
    void EraseGraph(GraphArea area) override;
    void DrawCurves() override;
    void ShowReadouts() override { }
    void ShowCarPicture() override { }
    void MoveScenery() override { }

private:
    MotionGraphs m_graphs;
    const MotionState &m_state;
};
