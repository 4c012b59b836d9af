#pragma once

// The grading properties of a road-side grading: a transition of the road
// is at most 100 long, and grading id 0 means there is no grading.

#include <Framework/Tools/DrawTools/GradingPropertyProviderBase.h>

namespace kvon {

class RoadGradingPropertyProvider : public GradingPropertyProviderBase {
public:
    RoadGradingPropertyProvider(const LocalCS* localEditCS, const ObjectInfo& grading, Database* db = nullptr);

    bool isValidGradingId(const int64_t& id) const override;
};

} // namespace kvon
