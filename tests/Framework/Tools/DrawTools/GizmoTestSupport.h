#pragma once

// Small stand-ins for the gizmo tests: a view that is nothing but its
// canvas, and an edit gizmo that refuses every edit and has no grips.

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <Oriv_Flarex/IView.h>

#include <memory>

namespace gizmotest {

template <class Canvas>
class CanvasOnlyView : public kvon::IView {
public:
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    void Update() override {}
    kvon::ICanvas* canvas() const override { return &scene; }
    kvon::ToolManager* GetToolManager() override { return nullptr; }
    mutable Canvas scene;
};

class RefusingEditGizmo : public kvon::EditGizmoBase {
public:
    explicit RefusingEditGizmo(kvon::DrawToolBase* tool) : EditGizmoBase(tool, nullptr), m_tool(tool) {}
    kvon::DrawToolBase* tool() const override { return m_tool; }
    bool SplitFeature(float, float, bool) override { return false; }
    bool AddVertex(float, float, bool) override { return false; }
    bool AppendVertex(float, float, bool) override { return false; }
    bool RemoveVertex(float, float, bool) override { return false; }
    void GeometryChanged() override {}
    bool ShowContextMenu(QMouseEvent*) override { return false; }
    unsigned GetGripGizmosSize() const override { return 0; }
    bool GetGripPt(unsigned, kvon::Vec3d&) const override { return false; }
    std::shared_ptr<kvon::GripGizmo> GetGripNode(const kvon::ObjectInfo&) override { return nullptr; }

private:
    kvon::DrawToolBase* m_tool;
};

} // namespace gizmotest
