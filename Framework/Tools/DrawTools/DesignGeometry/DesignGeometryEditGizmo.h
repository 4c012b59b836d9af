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
    explicit DesignGeometryEditGizmo(DrawToolBase* tool, const LocalCS* localCS = nullptr);
    // Stops the active interaction context's facet timing.
    ~DesignGeometryEditGizmo() override;

    DrawToolBase* tool() const override { return m_tool; }
    // No zones or grips yet: every vertex operation is refused, nothing
    // changes and no grip exists.
    bool SplitFeature(float x, float y, bool checkOnly) override;
    bool AddVertex(float x, float y, bool checkOnly) override;
    bool AppendVertex(float x, float y, bool checkOnly) override;
    bool RemoveVertex(float x, float y, bool checkOnly) override;
    void GeometryChanged() override;
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override;
    bool GetGripPt(unsigned index, Vec3d& point) const override;
    std::shared_ptr<GripGizmo> GetGripNode(const ObjectInfo& pick) override;

    // Whether the gizmo supplies a status line; the base does not.
    virtual bool hasStatusLine() const;
    // The status-line text for a point in the local edit coordinate system;
    // the base writes nothing and answers false.
    virtual bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text) const;

private:
    DrawToolBase* m_tool;
};

} // namespace kvon
