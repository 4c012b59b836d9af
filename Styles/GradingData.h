#pragma once

// Roadside grading of a road side.
//
// Not here yet: the grading groups and components, reading and writing;
// only the part-id rule that tells a grading part from other road parts.

#include <cstdint>

namespace kvon {

// The side of a road a grading part belongs to: 2 and 3 for the two sides, 0 for none.
enum RoadSideGradingType : int { RoadSideGrading_None = 0, RoadSideGrading_SideA = 2, RoadSideGrading_SideB = 3 };

class GradingData {
public:
    // 2 or 3 for the two grading sides of a road (part kinds 1 and 2), 0 for
    // any other part.
    static RoadSideGradingType getTypeByFeaturePartID(const int64_t& partID);
};

} // namespace kvon
