#pragma once

// Each PVI of the road's profile at its plan point: its station ("PVIStation_<i>",
// read-only) and its elevation above the datum ("PVIElevation_<i>"), which the
// user sets.

#include "RoadPropertyProviderBase.h"

namespace kvon::DesignGeometry {

class VerticalStationRoadPropertyProvider : public RoadPropertyProviderBase {
public:
    explicit VerticalStationRoadPropertyProvider(std::shared_ptr<const ModelCore::IRoadModel> road);

    bool applyEdit(const std::string& name, double value, ConstraintManager& manager) const override;
    QString undoText() const override;

protected:
    std::vector<Value> collect(const ModelCore::IRoadModel& road) const override;
    std::string level() const override { return "VAStationingLevel"; }
};

} // namespace kvon::DesignGeometry
