// The digest of the graphs' sound: for whole runs' s(t), v(t) and a(t) (as the window records
// them), played whole and from a cursor, and for live tones following runs with slider
// changes, the length and a hash of every sound. Its output is the same byte for byte on every
// processor the program is built for, which scripts/cross_test checks beside the motion's.
#include "audio_graph.h"
#include "motion_state.h"
#include "tick.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

/// The motion without a window: nothing to draw.
class Silent : public MotionDisplay {
    void DrawAxes() override { }
    void EraseGraph(GraphArea) override { }
    void DrawCurves() override { }
    void ShowReadouts() override { }
    void ShowCarPicture() override { }
    void MoveScenery() override { }
};

/// FNV-1a over the samples' bytes, low byte first.
uint64_t hashOf(const std::vector<int16_t> &pcm)
{
    uint64_t hash = 14695981039346656037ull;
    for (const int16_t sample : pcm) {
        const unsigned bits = static_cast<uint16_t>(sample);
        for (const unsigned byte : { bits & 0xFFu, bits >> 8 }) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

void print(const char *what, int position, int from, const std::vector<int16_t> &pcm)
{
    std::printf("%s %d %d %zu %016" PRIx64 "\n", what, position, from, pcm.size(), hashOf(pcm));
}

} // namespace

int main()
{
    Silent display;
    MotionState motion;
    for (int position = -10; position <= 10; position += 3) {
        thrustChange(motion, position);
        freshStartReset(motion);
        sound::LiveTone live;
        std::vector<int16_t> liveSound;
        for (int tick = 1; tick <= 500; ++tick) {
            // Half way, the slider moves to the other side: braking through zero.
            if (tick == 250)
                thrustChange(motion, -position / 2);
            advanceTick(motion, display);
            const std::vector<int16_t> chunk = live.next(motion.v, motion.vMax, motion.a);
            liveSound.insert(liveSound.end(), chunk.begin(), chunk.end());
        }
        print("live", position, 0, liveSound);
        const SampleHistory *histories[] = { &motion.sHist, &motion.vHist, &motion.aHist };
        const double scales[] = { motion.sMax, motion.vMax, motion.aMax };
        for (int graph = 0; graph < 3; ++graph) {
            for (const int from : { 1, 137, 500 }) {
                sound::AudioGraph played;
                played.scale = scales[graph];
                played.count = motion.n;
                for (int k = from; k <= motion.n; ++k)
                    played.values.push_back((*histories[graph])[k]);
                played.mark = from == 1 ? 211 : 0;
                print(graph == 0     ? "s"
                        : graph == 1 ? "v"
                                     : "a",
                    position, from, sound::renderAudioGraph(played));
            }
        }
    }
}
