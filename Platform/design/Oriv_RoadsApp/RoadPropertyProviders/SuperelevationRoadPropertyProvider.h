#pragma once

// The rate each superelevated curve reaches, at the middle of its full
// superelevation ("SuperelevationRate_<i>", percent, read-only: the rates
// follow the road's settings, which its stack edits). None while the
// superelevation is not applied.

#include "RoadPropertyProviderBase.h"

namespace kvon::DesignGeometry {

class SuperelevationRoadPropertyProvider : public RoadPropertyProviderBase {
public:
    explicit SuperelevationRoadPropertyProvider(std::shared_ptr<const ModelCore::IRoadModel> road);

    bool applyEdit(const std::string& name, double value, ConstraintManager& manager) const override;
    QString undoText() const override;

protected:
    std::vector<Value> collect(const ModelCore::IRoadModel& road) const override;
};

} // namespace kvon::DesignGeometry
