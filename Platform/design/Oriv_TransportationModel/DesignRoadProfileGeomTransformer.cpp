/*
 * Shifts elevations by one stored reference height, on the model-unit side of each conversion, so
 * the two directions undo each other up to rounding.
 */
#include "DesignRoadProfileGeomTransformer.h"

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon {

// The height is read once and the geometry is not kept, so a reference point moved later needs a
// new transformer.
DesignRoadProfileGeomTransformer::DesignRoadProfileGeomTransformer(std::shared_ptr<const IDesignGeometryDef> geometry,
                                                                   Unit unit)
    : m_referenceElevation(geometry ? geometry->getReferencePoint().z : 0.0), m_unit(unit)
{
}

double DesignRoadProfileGeomTransformer::convElevLocalToMetric(const Vec2d&, double localElevation) const
{
    return UnitConverter::UnitToMeters(m_unit, localElevation + m_referenceElevation);
}

double DesignRoadProfileGeomTransformer::convElevMetricToLocalAtLocalPnt(const Vec2d&, double metricElevation) const
{
    // Converts before subtracting because the reference is in model units: with a reference of 100
    // ft, 36.576 m becomes 120 ft, then 20 local.
    return UnitConverter::MetersToUnit(m_unit, metricElevation) - m_referenceElevation;
}

double DesignRoadProfileGeomTransformer::convElevMetricToLocal(double, double metricElevation) const
{
    return UnitConverter::MetersToUnit(m_unit, metricElevation) - m_referenceElevation;
}

double DesignRoadProfileGeomTransformer::convElevLocalToMetricAtStation(double, double localElevation) const
{
    // Must stay the same sum as for a plan point, or the two lookups would disagree.
    return UnitConverter::UnitToMeters(m_unit, localElevation + m_referenceElevation);
}

} // namespace kvon
