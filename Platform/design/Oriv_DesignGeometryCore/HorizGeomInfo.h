#pragma once

// The model core's horizontal-geometry interface over a design geometry: the
// kernel's alignment moved to model coordinates by the reference point.

#include <Oriv_ModelCore/IHorizGeomInfo.h>

#include <functional>
#include <memory>

namespace kvon {

class IDesignGeometryDef;

class HorizGeomInfo : public ModelCore::IHorizGeomInfo {
public:
    // Lists the crossings for getCrossings (class type, tolerance); the
    // road that knows its model gives one.
    using CrossingFinder =
        std::function<bool(std::vector<ModelCore::HorizCrossing>& crossings, int classType, double tolerance)>;

    explicit HorizGeomInfo(std::shared_ptr<const IDesignGeometryDef> geometry, CrossingFinder crossings = {});

    double getStartStation() const override;
    double getEndStation() const override;
    double getLength() const override;
    bool getPointAtStation(double station, Vec3d& point) const override;
    bool getStationAtPoint(const Vec3d& point, double& station, bool onAlignment) const override;
    bool getGeomDataNearPoint(const Vec3d& point, ModelCore::HorizLocation& location) const override;
    std::vector<ModelCore::HorizElement> getGeometryElements() const override;
    int getControlPointCount() const override;
    bool getControlPoint(int index, Vec3d& point) const override;
    bool getCrossings(std::vector<ModelCore::HorizCrossing>& crossings, int classType, double tolerance) const override;

private:
    std::shared_ptr<const IDesignGeometryDef> m_geometry;
    CrossingFinder m_crossings;
};

} // namespace kvon
