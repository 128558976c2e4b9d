#include "motion_graphs.h"

#include "extended.h"
#include "plot_mapping.h"

#include <array>
#include <cstddef>
#include <cstring>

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
    DrawAxes(graphs, Mapping);
}

void DrawAxes(MotionGraphs &graphs, PlotMapping &mapping)
{
    mapping.OriginX = 0;
    mapping.OriginY = RoundToInt32(ext(graphs.position.height()) * 0.5);
    mapping.ScaleX = 1;
    mapping.ScaleY = 75;

    // The vertical axis reaches far beyond the top and bottom edges; clipped, it spans the
    // whole height of column 0.
    DrawLine(graphs.position, mapping, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.velocity, mapping, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.acceleration, mapping, axisColour, 0, -90, 0, 90);
    DrawLine(graphs.position, mapping, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.velocity, mapping, axisColour, 0, 0, 500, 0);
    DrawLine(graphs.acceleration, mapping, axisColour, 0, 0, 500, 0);
}

namespace {

/// The pixels the samples of one curve were mapped to when it was last drawn, with what
/// they were mapped from: sample i's world x and quotient (value / scale), bit for bit, and
/// the mapping. The same inputs map to the same pixel, so a tick maps only the samples that
/// are new or changed since (after a scale grew, every sample of that curve once again);
/// in WebAssembly, where the extended arithmetic runs in integers, mapping the whole
/// history every tick was most of a tick's work. Module-level: a cache, which keeps the mapping
/// it holds for.
class MappedCurve {
public:
    PixelPoint pixel(int i, double x, double quotient)
    {
        const uint64_t xBits = bitsOf(x);
        const uint64_t quotientBits = bitsOf(quotient);
        Entry &entry = m_entries[static_cast<std::size_t>(i)];
        if (!entry.known || entry.x != xBits || entry.quotient != quotientBits) {
            entry = Entry { xBits, quotientBits, WorldToPixel(m_mapping, x, quotient), true };
        }
        return entry.pixel;
    }

    /// Forgets every pixel when the mapping is another than the one they were mapped with.
    void follow(const PlotMapping &mapping)
    {
        if (mapping.OriginX == m_mapping.OriginX && mapping.OriginY == m_mapping.OriginY
            && mapping.ScaleX == m_mapping.ScaleX && mapping.ScaleY == m_mapping.ScaleY)
            return;
        m_mapping = mapping;
        for (Entry &entry : m_entries)
            entry.known = false;
    }

private:
    static uint64_t bitsOf(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    struct Entry {
        uint64_t x = 0;
        uint64_t quotient = 0;
        PixelPoint pixel { 0, 0 };
        bool known = false;
    };
    PlotMapping m_mapping { 0, 0, 0, 0 };
    std::array<Entry, SampleHistory::capacity + 1> m_entries {};
};

MappedCurve &mappedCurve(GraphArea which)
{
    static std::array<MappedCurve, 3> curves;
    return curves[static_cast<std::size_t>(which)];
}

/// The red curve of one history: samples 1 to n joined segment by segment. Each sample is
/// divided by the scale and mapped to its pixel once; segment i starts at the pixel where
/// segment i - 1 ended, with the same quotient and the same mapping, so the pen is already
/// there and each segment is one line-to. That paints what `DrawLine` paints for segment
/// after segment, for half the divisions and mappings.
void DrawCurve(DrawingSurface &area, MappedCurve &mapped, const PlotMapping &mapping,
    const SampleHistory &x, const SampleHistory &values, double scale, int n)
{
    if (n <= 1)
        return;
    mapped.follow(mapping);
    area.setPenColor(curveColour);
    const PixelPoint first = mapped.pixel(1, x[1], values[1] / scale);
    area.moveTo(first.x, first.y);
    for (int i = 2; i <= n; ++i) {
        const PixelPoint next = mapped.pixel(i, x[i], values[i] / scale);
        area.lineTo(next.x, next.y);
    }
}

} // namespace

void DrawCurves(MotionGraphs &graphs, const MotionState &state)
{
    DrawCurves(graphs, state, Mapping);
}

void DrawCurves(MotionGraphs &graphs, const MotionState &state, const PlotMapping &mapping)
{
    // Each segment divides by the scale as it stands now, so after a scale grew the whole
    // curve comes out at the new scale. The quotients are plain double divisions. The three
    // areas are separate surfaces, so drawing one curve after the other paints the same
    // pixels as going through them segment by segment.
    DrawCurve(graphs.position, mappedCurve(GraphArea::Position), mapping, state.xHist, state.sHist,
        state.sMax, state.n);
    DrawCurve(graphs.velocity, mappedCurve(GraphArea::Velocity), mapping, state.xHist, state.vHist,
        state.vMax, state.n);
    DrawCurve(graphs.acceleration, mappedCurve(GraphArea::Acceleration), mapping, state.xHist,
        state.aHist, state.aMax, state.n);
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
