#include "motion_graphs.h"

#include "extended.h"
#include "plot_mapping.h"

DrawingSurface &MotionGraphs::area(GraphArea which) const
{
    switch (which) {
    case GraphArea::Position:
        return position;
    case GraphArea::Velocity:
        return velocity;
    case GraphArea::Acceleration:
        break;
    }
    return acceleration;
}

void DrawAxes(MotionGraphs &graphs)
{
    Mapping.OriginX = 0;
    Mapping.OriginY = RoundToInt32(ext(graphs.position.height()) * 0.5);
    Mapping.ScaleX = 1;
    Mapping.ScaleY = 75;

    // The vertical axis reaches far beyond the top and bottom edges; clipped, it spans the
    // whole height of column 0.
    DrawLine(graphs.position, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.velocity, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.acceleration, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.position, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.velocity, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.acceleration, axisColour, 0, 0, 500, 0);
}

namespace {

/// The red curve of one history: samples 1 to n joined segment by segment. Each sample is
/// divided by the scale and mapped to its pixel once; segment i starts at the pixel where
/// segment i - 1 ended, with the same quotient and the same mapping, so the pen is already
/// there and each segment is one line-to. That paints what `DrawLine` paints for segment
/// after segment, for half the divisions and mappings.
void DrawCurve(DrawingSurface &area, const SampleHistory &x, const SampleHistory &values,
    double scale, int n)
{
    if (n <= 1)
        return;
    area.setPenColor(curveColour);
    const PixelPoint first = WorldToPixel(x[1], values[1] / scale);
    area.moveTo(first.x, first.y);
    for (int i = 2; i <= n; ++i) {
        const PixelPoint next = WorldToPixel(x[i], values[i] / scale);
        area.lineTo(next.x, next.y);
    }
}

} // namespace

void DrawCurves(MotionGraphs &graphs, const MotionState &state)
{
    // Each segment divides by the scale as it stands now, so after a scale grew the whole
    // curve comes out at the new scale. The quotients are plain double divisions. The three
    // areas are separate surfaces, so drawing one curve after the other paints the same
    // pixels as going through them segment by segment.
    DrawCurve(graphs.position, state.xHist, state.sHist, state.sMax, state.n);
    DrawCurve(graphs.velocity, state.xHist, state.vHist, state.vMax, state.n);
    DrawCurve(graphs.acceleration, state.xHist, state.aHist, state.aMax, state.n);
}

void EraseGraph(MotionGraphs &graphs, GraphArea which)
{
    graphs.area(which).clear();
}

GraphDisplay::GraphDisplay(MotionGraphs graphs, const MotionState &state)
    : m_graphs(graphs), m_state(state)
{
}

void GraphDisplay::DrawAxes()
{
    ::DrawAxes(m_graphs);
}

void GraphDisplay::EraseGraph(GraphArea area)
{
    ::EraseGraph(m_graphs, area);
}

void GraphDisplay::DrawCurves()
{
    ::DrawCurves(m_graphs, m_state);
}
