#pragma once

#include "motion_state.h"

#include <string>
#include <string_view>

/// The time of sample k (1 … n) in s: the tick that recorded it ran at (k − 1) × 0.1 s.
double sampleTime(int k);

/// The four numbers of sample k as the readouts write them, without prefix and unit:
/// t and a in the general format, s and v in the fixed format with two decimals.
struct SampleTexts {
    std::string t;
    std::string s;
    std::string v;
    std::string a;
};

/// Sample k (1 … state.n) of the run in the readouts' formats with `decimalSeparator`.
SampleTexts formatSample(const MotionState &state, int k, std::string_view decimalSeparator);

/// The recorded samples of the run as a table for a spreadsheet: a header row
/// "t in s", "s in m", "v in m/s", "a in m/s²", then one row per sample 1 … n, cells
/// separated by tabs, every row ended by a line feed. UTF-8. Empty when the run has no
/// samples.
std::string runTable(const MotionState &state, std::string_view decimalSeparator);
