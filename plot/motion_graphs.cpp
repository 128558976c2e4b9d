#include "motion_graphs.h"

#include "extended.h"
#include "plot_mapping.h"

DrawingSurface &MotionGraphs::area(GraphArea which) const
{
    switch (which) {
    case GraphArea::Bild1:
        return Bild1;
    case GraphArea::Bild2:
        return Bild2;
    case GraphArea::Bild3:
        break;
    }
    return Bild3;
}

void DrawAxes(MotionGraphs &graphs)
{
    Mapping.OriginX = 0;
    Mapping.OriginY = RoundToInt32(ext(graphs.Bild1.height()) * 0.5);
    Mapping.ScaleX = 1;
    Mapping.ScaleY = 75;

    // The vertical axis reaches far beyond the top and bottom edges; clipped, it spans the
    // whole height of column 0.
    DrawLine(graphs.Bild1, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.Bild2, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.Bild3, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.Bild1, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.Bild2, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.Bild3, axisColour, 0, 0, 500, 0);
}

void DrawCurves(MotionGraphs &graphs, const MotionState &state)
{
    // Each segment divides by the scale as it stands now, so after a scale grew the whole
    // curve comes out at the new scale. The quotients are plain double divisions.
    for (int i = 1; i <= state.n - 1; ++i) {
        const double x1 = state.xHist[i];
        const double x2 = state.xHist[i + 1];
        DrawLine(graphs.Bild1, curveColour, x1, state.sHist[i] / state.sMax, x2,
            state.sHist[i + 1] / state.sMax);
        DrawLine(graphs.Bild2, curveColour, x1, state.vHist[i] / state.vMax, x2,
            state.vHist[i + 1] / state.vMax);
        DrawLine(graphs.Bild3, curveColour, x1, state.aHist[i] / state.aMax, x2,
            state.aHist[i + 1] / state.aMax);
    }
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
