#pragma once

// Changes the arms of a roundabout's working state. Main thread only.

#include <Oriv_ModelCore/RoundaboutArmGeometries.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon::ModelCore {

class IRoundaboutArmManip {
public:
    // Where an arm hands over to the roundabout, and its distance along the
    // arm road from the roundabout's reference point.
    struct BlendPointParams {
        Vec3d point;
        double distance = 0.0;
    };

    virtual ~IRoundaboutArmManip();
    virtual int count() const = 0;
    // False when the arm's geometry cannot be produced.
    virtual bool previewArmGeometries(int arm, RoundaboutArmGeometries& geometries) const = 0;
    // False (nothing changed) when the distance is outside the arm's range.
    virtual bool setBlendPoint(int arm, const BlendPointParams& params) = 0;
};

} // namespace kvon::ModelCore
