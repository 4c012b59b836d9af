#pragma once

// The centreline of one junction arm as the model core gives it out: a
// straight line from the junction's centre along the arm, stations growing
// away from the junction from 0 to the arm's length. Offsets are positive
// to the right of the arm's direction. Model coordinates, z of the centre.

#include <Oriv_ModelCore/IHorizGeomInfo.h>

namespace kvon {

class JunctionArmCenterline : public ModelCore::IHorizGeomInfo {
public:
    JunctionArmCenterline(const Vec3d& origin, const Vec3d& direction, double length);

    double getStartStation() const override;
    double getEndStation() const override;
    double getLength() const override;
    bool getPointAtStation(double station, Vec3d& point) const override;
    bool getStationAtPoint(const Vec3d& point, double& station, bool onAlignment) const override;
    bool getGeomDataNearPoint(const Vec3d& point, ModelCore::HorizLocation& location) const override;
    std::vector<ModelCore::HorizElement> getGeometryElements() const override;

    // The point at a station and offset (not limited to the station range).
    Vec3d pointAt(double station, double offset) const;
    const Vec3d& direction() const { return m_direction; }

private:
    Vec3d m_origin;
    Vec3d m_direction; // unit, z 0
    double m_length;
};

} // namespace kvon
