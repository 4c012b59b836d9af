#pragma once

// The angle at which each end of a ramp being drawn meets its road edge,
// as two annotation properties "_endAngle_Start" and "_endAngle_End" bound
// to "_endAngle": {"_anglePts": [road leg, edge point, ramp leg],
// "_value": degrees between the ramp and the road (0 to 90), "_visible"}.
// An end with no baseline, or a ramp of one point, is hidden.

#include "RampEndBaselines.h"

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {
class IDesignGeometryDef;
}

namespace kvon::DesignGeometry {

class RampEndAnglesFeaturePropertySubProvider : public IFeaturePropertyProvider {
public:
    static const std::string& _endAngle_Str();
    // How long the two legs of the angle are drawn.
    static constexpr double LegLength = 10.0;

    RampEndAnglesFeaturePropertySubProvider(std::shared_ptr<IDesignGeometryDef> ramp,
                                            std::shared_ptr<RampEndBaselines> baselines);
    ~RampEndAnglesFeaturePropertySubProvider() override;

    std::vector<FeatureProperty> getFeatureProperties() const override;
    bool undo() override { return false; }

    // One end's value: `rampDirection` leaves the edge along the ramp.
    static Dom endAngleValue(const RampEndBaselines::Baseline* baseline, const Vec2d& rampDirection);

private:
    std::shared_ptr<IDesignGeometryDef> m_ramp;
    std::shared_ptr<RampEndBaselines> m_baselines;
};

} // namespace kvon::DesignGeometry
