#pragma once

// The box glyph of the roundabout centre grips.

#include <Framework/Tools/DrawTools/CFGripGlyph.h>

namespace kvon {

class RoundaboutGripGlyphBox : public CFGripGlyph {
public:
    using CFGripGlyph::CFGripGlyph;
};

} // namespace kvon
