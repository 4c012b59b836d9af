#pragma once

// Changes the roundel of a roundabout's working state. A refused value
// answers false and changes nothing. Main thread only.

#include <Oriv_ModelCore/RoundaboutRoundelGeometries.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon::ModelCore {

class IRoundaboutRoundelManip {
public:
    virtual ~IRoundaboutRoundelManip();
    virtual Vec3d centre() const = 0;
    virtual bool previewGeometries(RoundaboutRoundelGeometries& geometries) const = 0;
    virtual bool setCentre(const Vec3d& centre) = 0;
    virtual bool setIcdRadius(double radius) = 0;
    virtual bool setApronRadius(double radius) = 0;
    virtual bool setIslandRadius(double radius) = 0;
    // Lanes of the same width: the roadway widens or narrows inwards.
    virtual bool setCirculatingLanes(int lanes)
    {
        (void)lanes;
        return false;
    }
    virtual bool setPlaneSlope(double slope) = 0;
    virtual bool setPlaneBearing(double degrees) = 0;
};

} // namespace kvon::ModelCore
