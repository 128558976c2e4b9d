// The digest of many whole runs: for every executed tick the bits of t, v and s, the four
// readouts as the window writes them and a hash of the three graph pictures. Its output is
// the same byte for byte on every processor the program is built for, which is what
// scripts/cross_test checks (x86-64, ARM64 under qemu, WebAssembly under node).
//
// The runs: every slider position for a whole run; every pair of positions with a change
// in the middle of the run at a tick that differs from pair to pair (braking through zero
// among them); runs with many changes drawn from a fixed sequence. One motion record and
// one set of graphs serve all runs one after the other, as in the window. Pauses are left
// out: a paused run resumes exactly where it stopped.
#include "drawing_surface.h"
#include "motion_graphs.h"
#include "motion_state.h"
#include "plot_mapping.h"
#include "readouts.h"
#include "tick.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The graphs' background: the window colour of the palette the window's paint boxes are
// erased with (the default palette of Qt's Fusion style).
constexpr uint32_t background = 0xEFEFEF;
constexpr const char *separator = ",";

uint64_t bitsOf(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// A running hash of a picture as it changes: each call mixes in the rectangle the surface
/// reports as changed since the last call (its place and all its pixels), as the window
/// brings it to the screen. Pixels outside it are as they were, so from the same blank
/// start two runs of calls give the same hashes only if every picture was the same, while
/// a tick that redraws its history in the same pixels costs just its newest segment.
class PictureHash {
public:
    explicit PictureHash(DrawingSurface &surface) : m_surface(surface) { }

    uint64_t update(uint64_t seed)
    {
        constexpr uint64_t prime = 0x100000001B3u;
        const DirtyRect changed = m_surface.takeDirtyRect();
        if (!changed.isEmpty()) {
            uint64_t hash = m_hash ^ 0xCBF29CE484222325u;
            for (const int number : { changed.x, changed.y, changed.width, changed.height })
                hash = (hash ^ static_cast<uint32_t>(number)) * prime;
            // Row by row, four lanes side by side over the row's pixels.
            const uint32_t *pixels = m_surface.bits();
            for (int y = changed.y; y < changed.y + changed.height; ++y) {
                const uint32_t *row
                    = pixels + static_cast<std::size_t>(y) * m_surface.width() + changed.x;
                uint64_t lanes[4] = { hash, hash + 1, hash + 2, hash + 3 };
                int x = 0;
                for (; x + 4 <= changed.width; x += 4) {
                    for (int lane = 0; lane < 4; ++lane)
                        lanes[lane] = (lanes[lane] ^ (row[x + lane] & 0xFFFFFFu)) * prime;
                }
                for (; x < changed.width; ++x)
                    lanes[0] = (lanes[0] ^ (row[x] & 0xFFFFFFu)) * prime;
                for (const uint64_t lane : lanes)
                    hash = (hash ^ lane) * prime;
            }
            m_hash = hash;
        }
        return ((seed ^ m_hash) * 0x9E3779B97F4A7C15u) ^ (seed >> 29);
    }

private:
    DrawingSurface &m_surface;
    uint64_t m_hash = 0;
};

/// The graphs of the window on surfaces of their own, and the readouts written out.
class DigestDisplay : public MotionDisplay {
public:
    explicit DigestDisplay(const MotionState &state) : m_state(state) { }

    void DrawAxes() override { ::DrawAxes(m_graphs, m_mapping); }
    void EraseGraph(GraphArea area) override { ::EraseGraph(m_graphs, area); }
    void DrawCurves() override { ::DrawCurves(m_graphs, m_state, m_mapping); }
    void ShowReadouts() override
    {
        m_readouts = timeReadout(m_state.t, separator) + " | "
            + accelerationReadout(m_state.a, separator) + " | "
            + velocityReadout(m_state.v, separator) + " | " + positionReadout(m_state.s, separator);
    }
    void ShowCarPicture() override { }
    void MoveScenery() override { }

    /// Start repaints the whole window, which erases the three graphs.
    void eraseAll()
    {
        for (const GraphArea area :
            { GraphArea::Position, GraphArea::Velocity, GraphArea::Acceleration })
            ::EraseGraph(m_graphs, area);
    }

    const std::string &readouts() const { return m_readouts; }
    uint64_t picturesHash() { return m_hash3.update(m_hash2.update(m_hash1.update(0))); }

private:
    const MotionState &m_state;
    DrawingSurface m_bild1 { 500, 150, background };
    DrawingSurface m_bild2 { 500, 150, background };
    DrawingSurface m_bild3 { 500, 150, background };
    MotionGraphs m_graphs { m_bild1, m_bild2, m_bild3 };
    PlotMapping m_mapping { 0, 0, 0, 0 };
    PictureHash m_hash1 { m_bild1 }, m_hash2 { m_bild2 }, m_hash3 { m_bild3 };
    std::string m_readouts;
};

/// A run: the slider's position at Start, and later positions from given ticks on.
struct Run {
    int start;
    std::vector<std::pair<int, int>> changes; ///< (before tick, position)
};

std::vector<Run> runs()
{
    std::vector<Run> result;
    for (int p = -10; p <= 10; ++p)
        result.push_back({ p, {} });
    for (int p = -10; p <= 10; ++p) {
        for (int q = -10; q <= 10; ++q) {
            if (q == p)
                continue;
            // The tick of the change wanders over the run from pair to pair.
            const int tick = 2 + ((p + 10) * 37 + (q + 10) * 101) % 490;
            result.push_back({ p, { { tick, q } } });
        }
    }
    // Many changes, from a fixed linear congruential sequence.
    uint32_t seed = 16;
    const auto next = [&seed](int count) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(count));
    };
    for (int r = 0; r < 60; ++r) {
        Run run { next(21) - 10, {} };
        for (int tick = 1 + next(20); tick <= 501; tick += 1 + next(40))
            run.changes.push_back({ tick, next(21) - 10 });
        result.push_back(run);
    }
    return result;
}

} // namespace

/// With --time-ticks: no digest, but the cost of the motion alone (whole runs with a display
/// that does nothing) and of the mapping of a whole run's graphs, on the processor at hand,
/// printed to stderr. For figures under node, where there is no benchmark library.
int timeTicks()
{
    using Clock = std::chrono::steady_clock;
    auto state = std::make_unique<MotionState>();
    NoDisplay nothing;
    constexpr int runs = 2000;
    const Clock::time_point start = Clock::now();
    for (int run = 0; run < runs; ++run) {
        thrustChange(*state, -3);
        freshStartReset(*state);
        for (int tick = 0; tick < 501; ++tick)
            advanceTick(*state, nothing);
    }
    const double perTick
        = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / (runs * 501.0);
    const PlotMapping mapping { 0, 75, 1, 75 };
    int64_t sum = 0;
    const Clock::time_point mapStart = Clock::now();
    for (int k = 1; k <= 501; ++k) {
        for (int i = 1; i <= k; ++i) {
            const PixelPoint p
                = WorldToPixel(mapping, state->xHist[i], state->sHist[i] / state->sMax);
            const PixelPoint q
                = WorldToPixel(mapping, state->xHist[i], state->vHist[i] / state->vMax);
            const PixelPoint r
                = WorldToPixel(mapping, state->xHist[i], state->aHist[i] / state->aMax);
            sum += p.y + q.y + r.y;
        }
    }
    const double mappingTime
        = std::chrono::duration<double, std::milli>(Clock::now() - mapStart).count();
    std::fprintf(stderr,
        "motion alone: %.1f ns per tick; mapping a whole run's graphs: %.1f ms (%lld)\n", perTick,
        mappingTime, static_cast<long long>(sum));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--time-ticks") == 0)
        return timeTicks();
    auto state = std::make_unique<MotionState>();
    DigestDisplay display(*state);
    std::string line;
    char buffer[160];
    const std::vector<Run> all = runs();
    long lines = 0;
    const auto print = [&lines](const std::string &text) {
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        ++lines;
    };
    // The slider as SpeedChange moves it: a, its readout, the scale rule for a.
    const auto slide = [&](int position) {
        thrustChange(*state, position);
        const bool erased = growScale(state->a, state->aMax);
        if (erased)
            display.EraseGraph(GraphArea::Acceleration);
        std::snprintf(buffer, sizeof buffer, "slider %d: ", position);
        print(
            buffer + accelerationReadout(state->a, separator) + (erased ? " (Bild3 erased)" : ""));
    };
    for (std::size_t r = 0; r < all.size(); ++r) {
        const Run &run = all[r];
        std::snprintf(buffer, sizeof buffer, "run %zu", r + 1);
        print(buffer);
        slide(run.start);
        display.eraseAll();
        freshStartReset(*state);
        std::size_t change = 0;
        // Two ticks past the end: they recompute t and change nothing else.
        for (int call = 1; call <= 503; ++call) {
            if (change < run.changes.size() && run.changes[change].first == call)
                slide(run.changes[change++].second);
            const int before = state->n;
            advanceTick(*state, display);
            if (state->n == before) {
                std::snprintf(buffer, sizeof buffer, "ended t=%016" PRIx64, bitsOf(state->t));
                print(buffer);
                continue;
            }
            std::snprintf(buffer, sizeof buffer,
                "%d t=%016" PRIx64 " v=%016" PRIx64 " s=%016" PRIx64 " ", state->n,
                bitsOf(state->t), bitsOf(state->v), bitsOf(state->s));
            std::snprintf(buffer + std::strlen(buffer), sizeof buffer - std::strlen(buffer),
                "graphs=%016" PRIx64 " | ", display.picturesHash());
            print(buffer + display.readouts());
        }
    }
    std::printf("%zu runs, %ld lines before this one\n", all.size(), lines);
    return 0;
}
