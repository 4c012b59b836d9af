#include "CFGripGlyphDefaults.h"

namespace kvon {

const Vec<4, float> CFGripGlyphDefaultColor(0.0f, 0.7f, 0.7f, 1.0f);

} // namespace kvon
