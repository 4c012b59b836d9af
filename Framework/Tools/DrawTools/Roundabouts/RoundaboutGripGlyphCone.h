#pragma once

// The cone glyph of the roundel's radius grips, pointing away from the
// roundel's centre; always the common grip size and colour.

#include <Framework/Tools/DrawTools/Intersections/IntersectionConeGlyph.h>

namespace kvon {

class RoundaboutGripGlyphCone : public IntersectionConeGlyph {
public:
    using IntersectionConeGlyph::IntersectionConeGlyph;
};

} // namespace kvon
