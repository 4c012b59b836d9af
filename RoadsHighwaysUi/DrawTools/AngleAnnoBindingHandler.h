#pragma once

// Shows the angle at which a ramp end meets the road edge: bound to the
// ramp end-angle property {"_anglePts": [[x, y, z], ...], "_value": n,
// "_visible": bool}.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>

namespace kvon::DesignGeometry::Anno {

class AngleAnnoBindingHandler : public FeaturePropertyBindingHandlerBase {
public:
    // What a missing or null "_value" reads as.
    static constexpr double MissingValue = -99999999.0;

    AngleAnnoBindingHandler();
    ~AngleAnnoBindingHandler() override;

    // "_value" when it is a number; else the plan angle at the middle of
    // exactly three points, in degrees; else 0.
    double getAnnoTextDoubleValue(const Platform::Properties::Property& bindingProperty) const override;
    // The angle's points while visible; three not-a-number points (nothing
    // drawn) otherwise.
    std::vector<Vec3d> getAnnoPoints(const Platform::Properties::Property& bindingProperty) const override;
    bool isAngleAnnotation() const override { return true; }
};

} // namespace kvon::DesignGeometry::Anno
