#pragma once

#include <cstdint>
#include <vector>

/// Graphs as sound, for a listener who cannot see them: a series of values played as a tone
/// whose pitch follows the value. Plain arithmetic on integers and doubles (+, −, ×, ÷ and
/// square roots, each rounded once): the same samples, bit for bit, on every processor.
///
/// The sound is mono, 16-bit, `sampleRate` samples a second. A value's place on its graph,
/// p = value / scale cut to −1 … +1 (the graph's bottom edge, zero line and top edge), sets
/// the pitch 440 Hz × 2^p: 220 Hz at the bottom, 440 Hz on the zero line, 880 Hz at the top,
/// two octaves in even musical steps. At or above zero the tone is a sine; below zero a
/// rounded square, the same pitch in a reedier timbre. Where the curve crosses the zero line
/// a short soft click sounds.
namespace sound {

inline constexpr int sampleRate = 44100;

/// The pitch of place p on a graph, in Hz: 440 × 2^p for p cut to −1 … +1; NaN counts as 0.
double pitchOf(double place);

/// The loudest a graph plays: peak of a sine, of 32767.
inline constexpr int graphLevel = 9000;
/// The live tone's loudest (at |a| = 10 m/s²; no sample of it, click or not, goes beyond it)
/// and quietest (at a = 0).
inline constexpr int liveLevelMax = 4000;
inline constexpr int liveLevelMin = 1000;
/// A graph in full lasts about this long; each value has an equal share of it.
inline constexpr int graphMilliseconds = 4000;
/// The pause that marks the cursor's value.
inline constexpr int markSamples = sampleRate * 150 / 1000;
/// The fades at the beginning and the end of a sound, and around the mark's pause.
inline constexpr int fadeSamples = sampleRate * 10 / 1000;
/// The click at a zero crossing: 3 ms of a 3520 Hz tone dying away, from five ninths of the
/// tone's level.
inline constexpr int clickSamples = sampleRate * 3 / 1000;
/// The live tone: 100 ms of sound a tick.
inline constexpr int liveChunkSamples = sampleRate / 10;

/// A graph to be played.
struct AudioGraph {
    /// The values from the first to be played to the last, in the order of their ticks.
    std::vector<double> values;
    /// The graph's scale: a value of ±scale stands on its top or bottom edge.
    double scale = 0;
    /// How many values the whole graph has: each value lasts graphMilliseconds / count (at
    /// least one sample), also when only the values from the cursor on are played.
    int count = 0;
    /// The index in `values` of the value under the cursor, to be marked by a pause before
    /// it; none when negative or 0 (a pause before the first value marks nothing).
    int mark = -1;
};

/// How many samples each value of a graph of `count` values lasts.
int samplesPerValue(int count);

/// The graph as sound: each value sounds for `samplesPerValue(count)` samples, its pitch
/// gliding evenly to the next value's (the last one's holds); faded in and out.
std::vector<int16_t> renderAudioGraph(const AudioGraph &graph);

/// Writes a tone sample by sample; its phase, and a click under way, go on from one glide to
/// the next. No sample goes beyond ±`ceiling`.
class ToneWriter {
public:
    explicit ToneWriter(int ceiling) : m_ceiling(ceiling) { }

    /// Appends `count` samples in which the place glides evenly from `from` to `to` and the
    /// level (a sine's peak) from `levelFrom` to `levelTo`. The first sample on the other side
    /// of the zero line from the one before starts a click.
    void glide(
        double from, double to, int levelFrom, int levelTo, int count, std::vector<int16_t> &out);

private:
    int64_t m_ceiling;
    uint32_t m_phase = 0;
    bool m_written = false;
    bool m_below = false;
    int m_clickLeft = 0;
    uint32_t m_clickPhase = 0;
    int64_t m_clickLevel = 0;
};

/// A tone that follows v(t) while a run goes on: each tick adds 100 ms of sound in which the
/// pitch glides from the previous tick's velocity to this one's (on the velocity graph's
/// scale) and the loudness from the previous |a| to this one's, from `liveLevelMin` at
/// a = 0 to `liveLevelMax` at |a| = 10 m/s². It begins faded in.
class LiveTone {
public:
    /// The next 100 ms, for velocity `v` on scale `vMax` and acceleration `a`.
    std::vector<int16_t> next(double v, double vMax, double a);
    /// Starts again from silence.
    void reset();

private:
    bool m_started = false;
    double m_place = 0;
    int m_level = 0;
    ToneWriter m_writer { liveLevelMax };
};

} // namespace sound
