#pragma once

/// The shift of the scenery in one tick, in pixels: round(-v) with ties to even, for a
/// velocity v in m/s. One pixel per tick is 1 m/s.
int sceneryShift(double v);

/// The new left edge of a scenery item shifted by `shift` pixels in a window of outer
/// width `width`: items leaving on the left come back at `width`, items reaching `width`
/// or more wrap round to the left.
int wrapLeft(int left, int shift, int width);
