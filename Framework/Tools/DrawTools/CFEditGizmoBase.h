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
    explicit CFEditGizmoBase(DrawToolBase* tool, const LocalCS* localCS = nullptr);
    ~CFEditGizmoBase() override;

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

    // Writes the station, offset and curve details of the point (in the
    // local edit coordinate system) into `text`; false when the point does
    // not lie on the component road.
    virtual bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text);

private:
    DrawToolBase* m_tool;
};

} // namespace kvon
