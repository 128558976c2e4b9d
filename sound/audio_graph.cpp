#include "audio_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace sound {

namespace {

// A tone's phase runs through 2^32 steps a period; the top 12 bits pick the wave's sample.
constexpr int waveBits = 12;
constexpr int waveSize = 1 << waveBits;
constexpr double phaseSteps = 4294967296.0;

/// One period of a sine at full scale, 32767. sin(x) for the first quarter is its Taylor
/// series to x^17 (its error there is below 1e-9, far under half a step of the result),
/// and the rest is that quarter mirrored.
const std::array<int16_t, waveSize> &sineWave()
{
    static const std::array<int16_t, waveSize> wave = [] {
        std::array<int16_t, waveSize> result {};
        constexpr int quarter = waveSize / 4;
        constexpr double halfPi = 1.57079632679489661923;
        for (int i = 0; i <= quarter; ++i) {
            const double x = halfPi * i / quarter;
            const double x2 = x * x;
            double term = x;
            double sum = x;
            for (int n = 3; n <= 17; n += 2) {
                term = -term * x2 / ((n - 1) * n);
                sum += term;
            }
            const auto value = static_cast<int16_t>(std::floor(sum * 32767 + 0.5));
            result[i] = value;
            result[(waveSize / 2 - i) % waveSize] = value;
            result[(waveSize / 2 + i) % waveSize] = static_cast<int16_t>(-value);
            result[(waveSize - i) % waveSize] = static_cast<int16_t>(-value);
        }
        return result;
    }();
    return wave;
}

/// 2^(j/64) for j = 0 … 128: the 64th root of 2 by six square roots, its powers by
/// multiplication up to 2, and twice those above.
const std::array<double, 129> &powersOfTwo()
{
    static const std::array<double, 129> powers = [] {
        std::array<double, 129> result {};
        double root = 2;
        for (int i = 0; i < 6; ++i)
            root = std::sqrt(root);
        result[0] = 1;
        for (int j = 1; j < 64; ++j)
            result[j] = result[j - 1] * root;
        for (int j = 0; j <= 64; ++j)
            result[64 + j] = 2 * (j == 64 ? 2.0 : result[j]);
        result[64] = 2;
        return result;
    }();
    return powers;
}

double placeOf(double value, double scale)
{
    if (!(scale > 0) || std::isnan(value))
        return 0;
    return std::clamp(value / scale, -1.0, 1.0);
}

uint32_t phaseIncrement(double frequency)
{
    return static_cast<uint32_t>(std::floor(frequency * (phaseSteps / sampleRate) + 0.5));
}

/// Fades the samples [first, first + count) in (or out) linearly.
void fade(std::vector<int16_t> &samples, std::size_t first, int count, bool in)
{
    for (int i = 0; i < count && first + i < samples.size(); ++i) {
        const int gain = in ? i : count - 1 - i;
        samples[first + i] = static_cast<int16_t>(int64_t { samples[first + i] } * gain / count);
    }
}

} // namespace

void ToneWriter::glide(
    double from, double to, int levelFrom, int levelTo, int count, std::vector<int16_t> &out)
{
    // The click: a 3520 Hz tone from five ninths of the tone's level, dying away.
    static const uint32_t clickStep = phaseIncrement(3520);
    const std::array<int16_t, waveSize> &sine = sineWave();
    for (int i = 0; i < count; ++i) {
        const double place = from + (to - from) * (static_cast<double>(i) / count);
        const int64_t level = levelFrom + static_cast<int64_t>(levelTo - levelFrom) * i / count;
        const bool below = place < 0;
        if (m_written && below != m_below) {
            m_clickLeft = clickSamples;
            m_clickPhase = 0;
            m_clickLevel = level * 5 / 9;
        }
        m_below = below;
        m_written = true;
        int64_t wave = sine[m_phase >> (32 - waveBits)];
        if (below) {
            // A rounded square, three fifths as loud to sound about as loud as the sine.
            wave = std::clamp<int64_t>(3 * wave, -32767, 32767) * 3 / 5;
        }
        int64_t sample = wave * level / 32768;
        if (m_clickLeft > 0) {
            sample += int64_t { sine[m_clickPhase >> (32 - waveBits)] } * m_clickLevel / 32768
                * m_clickLeft / clickSamples;
            m_clickPhase += clickStep;
            --m_clickLeft;
        }
        out.push_back(static_cast<int16_t>(std::clamp<int64_t>(sample, -m_ceiling, m_ceiling)));
        m_phase += phaseIncrement(pitchOf(place));
    }
}

double pitchOf(double place)
{
    if (std::isnan(place))
        place = 0;
    place = std::clamp(place, -1.0, 1.0);
    // 2^(place + 1) between the table's steps of 1/64 octave, straight between them: at most
    // 0.002 % off the exact power, far less than an ear tells.
    const double steps = (place + 1) * 64;
    const int j = std::min(static_cast<int>(steps), 127);
    const double within = steps - j;
    const std::array<double, 129> &powers = powersOfTwo();
    return 220 * (powers[j] + (powers[j + 1] - powers[j]) * within);
}

int samplesPerValue(int count)
{
    constexpr int whole = sampleRate * graphMilliseconds / 1000;
    return std::max(1, whole / std::max(1, count));
}

std::vector<int16_t> renderAudioGraph(const AudioGraph &graph)
{
    const int each = samplesPerValue(graph.count);
    const std::size_t n = graph.values.size();
    std::vector<int16_t> tone;
    tone.reserve(n * each);
    ToneWriter writer { 32767 };
    std::size_t markAt = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (graph.mark > 0 && k == static_cast<std::size_t>(graph.mark))
            markAt = tone.size();
        const double from = placeOf(graph.values[k], graph.scale);
        const double to = k + 1 < n ? placeOf(graph.values[k + 1], graph.scale) : from;
        writer.glide(from, to, graphLevel, graphLevel, each, tone);
    }
    if (markAt > 0) {
        // The tone fades out before the cursor's value and in again after the pause.
        const int fadeBefore = std::min<int>(fadeSamples, static_cast<int>(markAt));
        fade(tone, markAt - fadeBefore, fadeBefore, false);
        fade(tone, markAt, fadeSamples, true);
        tone.insert(tone.begin() + static_cast<std::ptrdiff_t>(markAt), markSamples, 0);
    }
    const int ends = std::min<int>(fadeSamples, static_cast<int>(tone.size() / 2));
    fade(tone, 0, ends, true);
    fade(tone, tone.size() - ends, ends, false);
    return tone;
}

std::vector<int16_t> LiveTone::next(double v, double vMax, double a)
{
    const double place = placeOf(v, vMax);
    const double size = std::isnan(a) ? 0 : std::min(std::fabs(a), 10.0);
    const int level = liveLevelMin
        + static_cast<int>(std::floor((liveLevelMax - liveLevelMin) * size / 10 + 0.5));
    std::vector<int16_t> out;
    out.reserve(liveChunkSamples);
    // The first 100 ms fade in from silence at the pitch of now.
    if (m_started)
        m_writer.glide(m_place, place, m_level, level, liveChunkSamples, out);
    else
        m_writer.glide(place, place, 0, level, liveChunkSamples, out);
    m_started = true;
    m_place = place;
    m_level = level;
    return out;
}

void LiveTone::reset()
{
    m_started = false;
    m_place = 0;
    m_level = 0;
    m_writer = ToneWriter { liveLevelMax };
}

} // namespace sound
