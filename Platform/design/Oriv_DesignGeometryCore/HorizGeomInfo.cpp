#include "HorizGeomInfo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <cmath>
#include <limits>

namespace kvon {

HorizGeomInfo::HorizGeomInfo(std::shared_ptr<const IDesignGeometryDef> geometry, CrossingFinder crossings)
    : m_geometry(std::move(geometry)), m_crossings(std::move(crossings))
{
}

bool HorizGeomInfo::getCrossings(std::vector<ModelCore::HorizCrossing>& crossings, int classType,
                                 double tolerance) const
{
    crossings.clear();
    return m_crossings && m_crossings(crossings, classType, tolerance);
}

double HorizGeomInfo::getStartStation() const
{
    return m_geometry ? m_geometry->getConstraintManager()->horizontal().startStation() : 0.0;
}

double HorizGeomInfo::getEndStation() const
{
    return m_geometry ? m_geometry->getConstraintManager()->horizontal().endStation() : 0.0;
}

double HorizGeomInfo::getLength() const
{
    return m_geometry ? m_geometry->getConstraintManager()->horizontal().length() : 0.0;
}

bool HorizGeomInfo::getPointAtStation(double station, Vec3d& point) const
{
    Vec2d p;
    if (!m_geometry || !m_geometry->getConstraintManager()->horizontal().pointAt(station, p))
        return false;
    const Vec3d r = m_geometry->getReferencePoint();
    point = Vec3d(r.x + p.x, r.y + p.y, 0.0);
    return true;
}

bool HorizGeomInfo::getStationAtPoint(const Vec3d& point, double& station, bool onAlignment) const
{
    if (!m_geometry)
        return false;
    const Vec3d r = m_geometry->getReferencePoint();
    double offset = 0.0;
    return m_geometry->getConstraintManager()->horizontal().getStationOffset(
        Vec2d(point.x - r.x, point.y - r.y), station, offset,
        onAlignment ? 1e-4 : std::numeric_limits<double>::infinity());
}

bool HorizGeomInfo::getGeomDataNearPoint(const Vec3d& point, ModelCore::HorizLocation& location) const
{
    if (!m_geometry)
        return false;
    const Vec3d r = m_geometry->getReferencePoint();
    GeomLocationData data;
    if (!m_geometry->getConstraintManager()->getGeomDataNearPoint(Vec3d(point.x - r.x, point.y - r.y, 0.0), data, false,
                                                                  0.0))
        return false;
    location.station = data.station;
    location.offset = data.offset;
    location.point = Vec3d(r.x + data.point.x, r.y + data.point.y, 0.0);
    location.direction = data.direction;
    const auto& elements = m_geometry->getConstraintManager()->horizontal().elements();
    if (data.element >= 0 && std::size_t(data.element) < elements.size()) {
        const DesignGeom::HCurve& curve = elements[std::size_t(data.element)];
        if (curve.getHCurveType() == DesignGeom::HCurveType::Arc) {
            location.curveKind = 1;
            location.radius = curve.getRadius();
        } else if (curve.getHCurveType() == DesignGeom::HCurveType::Spiral) {
            location.curveKind = 2;
            const double k = std::fabs(curve.curvatureAt(data.station - curve.getStartStation()));
            location.radius = k > 0.0 ? 1.0 / k : std::numeric_limits<double>::infinity();
        }
    }
    return true;
}

int HorizGeomInfo::getControlPointCount() const
{
    return m_geometry ? int(m_geometry->getConstraintManager()->horizontal().vertexCount()) : 0;
}

bool HorizGeomInfo::getControlPoint(int index, Vec3d& point) const
{
    if (!m_geometry || index < 0 || index >= getControlPointCount())
        return false;
    const Vec2d p = m_geometry->getConstraintManager()->horizontal().vertex(std::size_t(index)).point;
    const Vec3d r = m_geometry->getReferencePoint();
    point = Vec3d(r.x + p.x, r.y + p.y, 0.0);
    return true;
}

std::vector<ModelCore::HorizElement> HorizGeomInfo::getGeometryElements() const
{
    std::vector<ModelCore::HorizElement> elements;
    if (!m_geometry)
        return elements;
    const Vec3d r = m_geometry->getReferencePoint();
    for (const DesignGeom::HCurve& curve : m_geometry->getConstraintManager()->horizontal().elements()) {
        ModelCore::HorizElement element;
        switch (curve.getHCurveType()) {
        case DesignGeom::HCurveType::Arc:
            element.kind = 1;
            break;
        case DesignGeom::HCurveType::Spiral:
            element.kind = 2;
            break;
        default:
            element.kind = 0;
            break;
        }
        element.start = Vec3d(r.x + curve.getStartPoint().x, r.y + curve.getStartPoint().y, 0.0);
        element.end = Vec3d(r.x + curve.getEndPoint().x, r.y + curve.getEndPoint().y, 0.0);
        elements.push_back(element);
    }
    return elements;
}

} // namespace kvon
