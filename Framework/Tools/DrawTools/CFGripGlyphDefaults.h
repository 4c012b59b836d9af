#pragma once

// The look every grip glyph of intersections, roundabouts and component
// zones shares: one definition for the whole library.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

// Opaque teal (0.0, 0.7, 0.7, 1.0), red, green, blue, alpha from 0 to 1.
extern const Vec<4, float> CFGripGlyphDefaultColor;
constexpr float CFGripGlyphDefaultSize = 0.85f;

} // namespace kvon
