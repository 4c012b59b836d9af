#pragma once

// The gizmo that edits an existing road's alignment and profile in place.
//
// Not here yet: grips, markup and the property UI; only the status-line
// interface and the end of the interaction context's facet timing.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon {

class DesignGeometryEditGizmo : public EditGizmoBase {
public:
    using EditGizmoBase::EditGizmoBase;
    // Stops the active interaction context's facet timing.
    ~DesignGeometryEditGizmo() override;

    // Whether the gizmo supplies a status line; the base does not.
    virtual bool hasStatusLine() const;
    // The status-line text for a point in the local edit coordinate system;
    // the base writes nothing and answers false.
    virtual bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text) const;
};

} // namespace kvon
