#pragma once

// The road's design speeds, each at the station it starts from
// ("DesignSpeed_<i>", km/h), which the user sets (1 to 300 km/h).

#include "RoadPropertyProviderBase.h"

namespace kvon::DesignGeometry {

class DesignSpeedRoadPropertyProvider : public RoadPropertyProviderBase {
public:
    explicit DesignSpeedRoadPropertyProvider(std::shared_ptr<const ModelCore::IRoadModel> road);

    bool applyEdit(const std::string& name, double value, ConstraintManager& manager) const override;
    QString undoText() const override;

protected:
    std::vector<Value> collect(const ModelCore::IRoadModel& road) const override;
};

} // namespace kvon::DesignGeometry
