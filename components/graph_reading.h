#pragma once

#include "keys.h"

#include <optional>

// How the graph cursor reads the graphs, the same on every platform: sample k (1 … count)
// stands on column k of every paint box.

/// The column of a paint box standing at logical column `left` of the client area that
/// device pixel `pixel` of the client area shows at `percent` (a zoom step): the column
/// its centre falls in, the left one where the centre lies on the edge between two, as the
/// scaled drawing of the paint box takes its pixels. At 100 % it is `pixel - left`.
int columnShownAt(int pixel, int left, int percent);

/// The sample on `column` of a paint box, kept within 1 … count (1 when there is none).
int sampleAtColumn(int column, int count);

/// Where a key moves a pinned cursor that stands on `sample` of `count`: Left and Right one
/// sample, Home and End to the first and the last; nothing for any other key.
std::optional<int> sampleAfterKey(Key key, int sample, int count);
