#pragma once

// The stations where the road's horizontal elements meet and its end, each
// at its point ("HStation_<i>", read-only: a station follows the geometry).

#include "RoadPropertyProviderBase.h"

namespace kvon::DesignGeometry {

class HorizontalStationRoadPropertyProvider : public RoadPropertyProviderBase {
public:
    explicit HorizontalStationRoadPropertyProvider(std::shared_ptr<const ModelCore::IRoadModel> road);

    bool applyEdit(const std::string& name, double value, ConstraintManager& manager) const override;
    QString undoText() const override;

protected:
    std::vector<Value> collect(const ModelCore::IRoadModel& road) const override;
    std::string level() const override { return "HAStationingLevel"; }
};

} // namespace kvon::DesignGeometry
