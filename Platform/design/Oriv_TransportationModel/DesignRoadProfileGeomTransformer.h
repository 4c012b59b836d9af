#pragma once

// Elevations of a design road between the frame local to its design geometry
// (model units, from the geometry's reference point up) and metres above the
// model's datum, the form in which the profile editors show and take them.
// The plan position is part of each call for the roads whose local frame
// tilts; a design geometry's frame here is level, so it does not change the
// answer.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>

namespace kvon {

class IDesignGeometryDef;

class DesignRoadProfileGeomTransformer {
public:
    // `unit` is the unit of the model's coordinate system (UOM_Meter when the
    // model has none); without a geometry the reference elevation is 0.
    DesignRoadProfileGeomTransformer(std::shared_ptr<const IDesignGeometryDef> geometry, Unit unit);

    double convElevLocalToMetric(const Vec2d& localPoint, double localElevation) const;
    double convElevMetricToLocalAtLocalPnt(const Vec2d& localPoint, double metricElevation) const;
    // The same at a station of the road.
    double convElevMetricToLocal(double station, double metricElevation) const;
    double convElevLocalToMetricAtStation(double station, double localElevation) const;

private:
    double m_referenceElevation = 0.0;
    Unit m_unit = UOM_Meter;
};

} // namespace kvon
