#pragma once

#include "component.h"

class TForm;

/// A picture stretched to fill the component's rectangle by dropping or repeating rows
/// and columns (nearest neighbour, no smoothing), drawn opaque. The picture is one of the
/// program's own, by name ("tree", "car_left", "car_right", "car_front", "beacon").
class TImage : public TControl {
public:
    TImage(TForm &owner, std::string_view pictureName);
};
