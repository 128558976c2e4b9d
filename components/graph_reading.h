#pragma once

#include "keys.h"

#include <optional>

// How the graph cursor reads the graphs, the same on every platform: sample k (1 … count)
// stands on column k of every paint box.

/// The sample under a pointer at logical column `x` of a paint box: the column the position
/// falls in (a zoomed pointer lies between logical pixels, and is rounded down, never to the
/// nearest column), kept within 1 … count (1 when there is none).
int sampleUnderPointer(double x, int count);

/// Where a key moves a pinned cursor that stands on `sample` of `count`: Left and Right one
/// sample, Home and End to the first and the last; nothing for any other key.
std::optional<int> sampleAfterKey(Key key, int sample, int count);
