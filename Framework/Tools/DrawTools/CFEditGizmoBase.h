#pragma once

// Base of the zone edit gizmos of component roads (lanes, style, grading,
// transitions): the generic vertex editing is off, and the status line
// tells the station and offset of a point by the road.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class CFEditGizmoBase : public EditGizmoBase {
public:
    explicit CFEditGizmoBase(DrawToolBase* tool, const LocalCS* localCS = nullptr);
    ~CFEditGizmoBase() override;

    DrawToolBase* tool() const override { return m_tool; }
    bool SplitFeature(float x, float y, bool checkOnly) override;
    bool AddVertex(float x, float y, bool checkOnly) override;
    bool AppendVertex(float x, float y, bool checkOnly) override;
    bool RemoveVertex(float x, float y, bool checkOnly) override;
    void GeometryChanged() override;
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override;
    bool GetGripPt(unsigned index, Vec3d& point) const override;
    std::shared_ptr<GripGizmo> GetGripNode(const ObjectInfo& pick) override;

    // Drops the grip being edited; false when nothing was reloaded.
    virtual bool cancelGripEdit();
    // Writes the station, offset (in `unit`) and curve details of the point
    // (in the local edit coordinate system) into `text`; false when the
    // point lies by no road, and `text` is left as it was.
    virtual bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text);
    // The edited road; null in the base, which edits none.
    virtual std::shared_ptr<const ModelCore::IRoadModel> constRoadModel() const;
    virtual std::shared_ptr<ModelCore::IRoadModel> roadModel();

private:
    DrawToolBase* m_tool;
};

} // namespace kvon
