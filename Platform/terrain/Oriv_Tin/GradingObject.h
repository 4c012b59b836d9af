#pragma once

// The feature part ids of a building pad's grading faces: a pick on a face
// carries its level and its index in the level (GradingSchema). Part ids
// of zero or below name no face.

#include <cstdint>

namespace kvon {

class GradingObject {
public:
    // Levels and indices each keep to 24 bits.
    static int64_t encodeFeaturePartID(int level, int index);
    // False, with both -1, for a part id that names no face.
    static bool decodeFeaturePartID(int64_t partID, int& level, int& index);
};

} // namespace kvon
