#pragma once

// The box glyph of intersection grips.

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

namespace kvon {

class IntersectionGripGlyph : public CFGripGlyph {
public:
    using CFGripGlyph::CFGripGlyph;
};

} // namespace kvon
