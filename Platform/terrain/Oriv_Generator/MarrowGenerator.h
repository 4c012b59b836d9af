#pragma once

namespace kvon {

// The part-geometry generator. Only its process-wide settings live here so
// far (see README.md).
class MarrowGenerator {
public:
    class Settings {
    public:
        // Grading of road sides that follows the terrain's slope.
        static void SetSlopeBasedGradingEnabled(bool enabled);
        static bool IsSlopeBasedGradingEnabled();
    };
};

} // namespace kvon
