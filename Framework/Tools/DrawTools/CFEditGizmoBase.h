#pragma once

// Base of the zone edit gizmos of component roads (lanes, grading,
// transitions).
//
// Not here yet: the zones, grips and the station lookup along the road; the
// status line therefore finds no road under a point.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon {

class CFEditGizmoBase : public EditGizmoBase {
public:
    using EditGizmoBase::EditGizmoBase;
    ~CFEditGizmoBase() override;

    // Writes the station, offset and curve details of the point (in the
    // local edit coordinate system) into `text`; false when the point does
    // not lie on the component road.
    virtual bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text);
};

} // namespace kvon
