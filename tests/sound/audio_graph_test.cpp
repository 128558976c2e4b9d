// The graphs' sound measured as a listener's ear (or a tuner) would: pitch from the spacing of
// the wave's rising zero crossings, loudness from its peaks, a click from a sudden steep step.
// The references are the plain formula 440 Hz × 2^(value / scale) by std::exp2, not the table
// the synthesis steps through.
#include "audio_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

using sound::AudioGraph;
using sound::renderAudioGraph;
using sound::sampleRate;

/// The frequency of the tone in samples [from, to), from its rising zero crossings (placed
/// between the samples by straight interpolation).
double frequencyIn(const std::vector<int16_t> &pcm, std::size_t from, std::size_t to)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (pcm[i - 1] < 0 && pcm[i] >= 0) {
            const double at = static_cast<double>(i - 1)
                + static_cast<double>(-pcm[i - 1]) / (pcm[i] - pcm[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return (crossings - 1) / (last - first) * sampleRate;
}

int peakIn(const std::vector<int16_t> &pcm, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int { pcm[i] }));
    return peak;
}

/// The biggest step from one sample to the next within [from, to).
int steepestIn(const std::vector<int16_t> &pcm, std::size_t from, std::size_t to)
{
    int steepest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < pcm.size(); ++i)
        steepest = std::max(steepest, std::abs(pcm[i] - pcm[i - 1]));
    return steepest;
}

double expectedPitch(double value, double scale)
{
    return 440 * std::exp2(std::clamp(value / scale, -1.0, 1.0));
}

AudioGraph line(int count, double from, double to, double scale)
{
    AudioGraph graph;
    graph.scale = scale;
    graph.count = count;
    for (int k = 0; k < count; ++k)
        graph.values.push_back(from + (to - from) * k / (count - 1));
    return graph;
}

TEST(AudioGraph, PitchTableFollowsThePowerOfTwo)
{
    for (int i = -1000; i <= 1000; ++i) {
        const double place = i / 1000.0;
        EXPECT_NEAR(sound::pitchOf(place) / (440 * std::exp2(place)), 1, 2e-5) << place;
    }
    EXPECT_EQ(sound::pitchOf(-1), 220);
    EXPECT_EQ(sound::pitchOf(0), 440);
    EXPECT_EQ(sound::pitchOf(1), 880);
    EXPECT_EQ(sound::pitchOf(-7), 220);
    EXPECT_EQ(sound::pitchOf(INFINITY), 880);
    EXPECT_EQ(sound::pitchOf(NAN), 440);
}

TEST(AudioGraph, ConstantValuesGiveOneSteadyPitchForFourSeconds)
{
    struct Case {
        const char *name;
        double value;
        double scale;
        double hz;
    };
    const Case cases[] = {
        { "half way up", 50, 100, 440 * std::sqrt(2.0) },
        { "top edge", 100, 100, 880 },
        { "beyond the top", 1e9, 100, 880 },
        { "zero line", 0, 5, 440 },
        { "no scale yet", 3, 0, 440 },
        { "not a number", NAN, 10, 440 },
        { "below zero", -7.5, 10, 440 * std::exp2(-0.75) },
    };
    for (const Case &c : cases) {
        AudioGraph graph = line(500, c.value, c.value, c.scale);
        const std::vector<int16_t> pcm = renderAudioGraph(graph);
        ASSERT_EQ(pcm.size(), 500u * sound::samplesPerValue(500)) << c.name;
        EXPECT_NEAR(pcm.size(), 4.0 * sampleRate, 0.01 * sampleRate) << c.name;
        // Ten windows of 0.2 s along the sound: the same pitch in every one.
        for (int w = 0; w < 10; ++w) {
            const std::size_t from = sampleRate / 10 + w * (sampleRate * 37 / 100);
            EXPECT_NEAR(frequencyIn(pcm, from, from + sampleRate / 5), c.hz, c.hz * 0.002)
                << c.name << ", window " << w;
        }
    }
}

TEST(AudioGraph, PitchFollowsARisingAndAFallingLineOnTheGraphsScale)
{
    // v(t) at 3 m/s² for 50 s on a scale of 225 m/s, and the same line falling below zero.
    for (const double sign : { 1.0, -1.0 }) {
        AudioGraph graph = line(500, sign * 0.3, sign * 150, 225);
        const std::vector<int16_t> pcm = renderAudioGraph(graph);
        const int each = sound::samplesPerValue(500);
        double previous = sign > 0 ? 0 : 1e9;
        for (int k = 25; k < 500; k += 25) {
            // 10 values' worth of sound around value k: the pitch of value k.
            const std::size_t from = static_cast<std::size_t>((k - 5) * each);
            const double hz = frequencyIn(pcm, from, from + 10 * each);
            EXPECT_NEAR(hz, expectedPitch(graph.values[k], graph.scale), hz * 0.004)
                << "sign " << sign << ", value " << k;
            EXPECT_TRUE(sign > 0 ? hz > previous : hz < previous) << k;
            previous = hz;
        }
    }
}

TEST(AudioGraph, LevelAndFades)
{
    const std::vector<int16_t> pcm = renderAudioGraph(line(100, 10, 10, 10));
    ASSERT_FALSE(pcm.empty());
    EXPECT_NEAR(peakIn(pcm, pcm.size() / 2, pcm.size() / 2 + 2000), sound::graphLevel, 2);
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    EXPECT_LT(peakIn(pcm, 0, 40), sound::graphLevel / 10);
    EXPECT_LT(peakIn(pcm, pcm.size() - 40, pcm.size()), sound::graphLevel / 10);
    EXPECT_TRUE(renderAudioGraph(AudioGraph {}).empty());
}

TEST(AudioGraph, BelowZeroSoundsInAnotherTimbre)
{
    // The same pitch above and below zero; below, a rounded square: its peak stands much
    // closer to its root mean square than a sine's (√2).
    const auto crest = [](double value) {
        const std::vector<int16_t> pcm = renderAudioGraph(line(100, value, value, 10));
        double sum = 0;
        const std::size_t from = pcm.size() / 4;
        const std::size_t to = pcm.size() * 3 / 4;
        for (std::size_t i = from; i < to; ++i)
            sum += static_cast<double>(pcm[i]) * pcm[i];
        return peakIn(pcm, from, to) / std::sqrt(sum / static_cast<double>(to - from));
    };
    EXPECT_NEAR(crest(5), std::sqrt(2.0), 0.01);
    EXPECT_LT(crest(-5), 1.15);
    const std::vector<int16_t> below = renderAudioGraph(line(100, -5, -5, 10));
    EXPECT_NEAR(frequencyIn(below, 10000, 30000), expectedPitch(-5, 10), 1.0);
}

TEST(AudioGraph, ACrossingOfTheZeroLineClicksWhereItCrosses)
{
    struct Case {
        const char *name;
        double from;
        double to;
        int count;
        int crossings;
    };
    const Case cases[] = {
        { "rising through zero", -10, 10, 101, 1 },
        { "falling through zero", 8, -12, 101, 1 },
        { "staying above", 0.5, 10, 101, 0 },
        { "from zero upwards", 0, 10, 101, 0 },
    };
    for (const Case &c : cases) {
        AudioGraph graph = line(c.count, c.from, c.to, 10);
        const std::vector<int16_t> pcm = renderAudioGraph(graph);
        const double crossingTime = c.from / (c.from - c.to) * (c.count - 1);
        const auto at = static_cast<std::size_t>(crossingTime * sound::samplesPerValue(c.count));
        const int quiet = steepestIn(pcm, 0, at > 400 ? at - 400 : 0);
        const int afterwards = steepestIn(pcm, at + 400, pcm.size());
        EXPECT_LT(std::max(quiet, afterwards), 1700) << c.name;
        if (c.crossings == 1) {
            EXPECT_GT(steepestIn(pcm, at - 50, at + 50), 2200) << c.name;
        }
    }
}

TEST(AudioGraph, TheCursorsValueIsMarkedByAPauseBeforeIt)
{
    AudioGraph graph = line(100, 2, 8, 10);
    const std::size_t plain = renderAudioGraph(graph).size();
    graph.mark = 40;
    const std::vector<int16_t> pcm = renderAudioGraph(graph);
    ASSERT_EQ(pcm.size(), plain + sound::markSamples);
    const std::size_t at = 40u * sound::samplesPerValue(100);
    EXPECT_EQ(peakIn(pcm, at - 1, at + sound::markSamples + 1), 0);
    EXPECT_GT(peakIn(pcm, at - 1000, at - 500), sound::graphLevel - 10);
    EXPECT_GT(peakIn(pcm, at + sound::markSamples + 500, at + sound::markSamples + 1000),
        sound::graphLevel - 10);
    // After the pause, the cursor's value's pitch.
    const std::size_t after = at + sound::markSamples + sound::fadeSamples;
    EXPECT_NEAR(frequencyIn(pcm, after, after + 1600), expectedPitch(graph.values[40], 10), 6);
    // A mark on the first value marks nothing.
    graph.mark = 0;
    EXPECT_EQ(renderAudioGraph(graph).size(), plain);
}

TEST(AudioGraph, PlayedFromTheCursorEachValueLastsAsLongAsInTheWhole)
{
    AudioGraph whole = line(200, 1, 9, 10);
    AudioGraph rest = whole;
    rest.values.erase(rest.values.begin(), rest.values.begin() + 150);
    EXPECT_EQ(renderAudioGraph(rest).size(), 50u * sound::samplesPerValue(200));
}

TEST(LiveTone, FollowsVelocityInPitchAndAccelerationInLoudness)
{
    sound::LiveTone tone;
    const std::vector<int16_t> first = tone.next(0, 10, 0);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(sound::liveChunkSamples));
    EXPECT_EQ(first.front(), 0);
    EXPECT_NEAR(peakIn(first, first.size() - 200, first.size()), sound::liveLevelMin, 20);

    std::vector<int16_t> all = first;
    struct Step {
        double v;
        double a;
        int level;
    };
    // Speeding up at 10 m/s² to half the scale, then steady at a = 0.
    const Step steps[] = { { 5, 10, sound::liveLevelMax }, { 5, 10, sound::liveLevelMax },
        { 5, 0, sound::liveLevelMin }, { 5, 0, sound::liveLevelMin },
        { -5, -10, sound::liveLevelMax } };
    for (const Step &step : steps) {
        const std::vector<int16_t> chunk = tone.next(step.v, 10, step.a);
        EXPECT_LE(peakIn(chunk, 0, chunk.size()), sound::liveLevelMax + 1);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    const auto chunkAt
        = [](int i) { return static_cast<std::size_t>(i * sound::liveChunkSamples); };
    EXPECT_NEAR(frequencyIn(all, chunkAt(2), chunkAt(3)), expectedPitch(5, 10), 2);
    EXPECT_NEAR(peakIn(all, chunkAt(2), chunkAt(3)), sound::liveLevelMax, 3);
    EXPECT_NEAR(peakIn(all, chunkAt(4), chunkAt(5)), sound::liveLevelMin, 3);
    // One tone throughout: no step at a chunk's seam steeper than the tone's own.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(steepestIn(all, chunkAt(i) - 1, chunkAt(i) + 2), 600) << i;
    tone.reset();
    EXPECT_EQ(tone.next(5, 10, 10).front(), 0);
}

TEST(AudioGraph, SameSamplesEveryTime)
{
    AudioGraph graph = line(333, -3, 7, 9);
    graph.mark = 100;
    EXPECT_EQ(renderAudioGraph(graph), renderAudioGraph(graph));
}

} // namespace
