#pragma once

// The plain box glyph of roundabout grips; the grips themselves use the
// box, cone and cylinder glyphs beside it.

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

namespace kvon {

class RoundaboutGripGlyph : public CFGripGlyph {
public:
    using CFGripGlyph::CFGripGlyph;
};

} // namespace kvon
