#pragma once

// The cylinder glyph of intersection grips.

#include <Framework/Tools/DrawTools/CFGripGlyphCylinder.h>

namespace kvon {

class IntersectionGripGlyphCylinder : public CFGripGlyphCylinder {
public:
    using CFGripGlyphCylinder::CFGripGlyphCylinder;
};

} // namespace kvon
