// The zoom's steps, the same on every platform.
#include "zoom.h"

#include <algorithm>
#include <iterator>

bool isZoomStep(int percent)
{
    return std::find(std::begin(TZoom::steps), std::end(TZoom::steps), percent)
        != std::end(TZoom::steps);
}

int zoomStepAfter(int percent)
{
    const auto next = std::upper_bound(std::begin(TZoom::steps), std::end(TZoom::steps), percent);
    return next != std::end(TZoom::steps) ? *next : *std::prev(std::end(TZoom::steps));
}

int zoomStepBefore(int percent)
{
    const auto at = std::lower_bound(std::begin(TZoom::steps), std::end(TZoom::steps), percent);
    return at != std::begin(TZoom::steps) ? *std::prev(at) : *std::begin(TZoom::steps);
}

void TZoom::zoomIn()
{
    setPercent(zoomStepAfter(percent()));
}

void TZoom::zoomOut()
{
    setPercent(zoomStepBefore(percent()));
}
