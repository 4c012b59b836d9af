#pragma once

// One annotation of a canvas as the view's tooltips see it: the feature it
// belongs to, where it stands and how near the camera must come for the
// feature's tooltip to pop up by itself (0: never).

#include <Oriv_Platform/ClassFeatureID.h>

#include <array>

namespace kvon {

struct Annotation {
    ClassFeatureID feature;
    std::array<float, 3> position{{0.0f, 0.0f, 0.0f}}; // world coordinates
    float proximityRadius = 0.0f;
};

} // namespace kvon
