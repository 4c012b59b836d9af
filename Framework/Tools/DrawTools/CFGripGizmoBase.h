#pragma once

// A grip of a component feature or junction: one shape built by its glyph,
// pressed, dragged over the terrain and released. A drag starts after more
// than 3 pixels (Manhattan) from the press; the release answers whether one
// happened, and the owner then commits. Points are in the tool's local edit
// coordinate system.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <QCursor>

#include <functional>
#include <memory>

namespace kvon {

class CFGripGlyph;
class DrawToolBase;

namespace ModelCore {
class IRoadModel;
}

class CFGripGizmoBase : public GripGizmo {
public:
    CFGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS, short classType,
                    std::shared_ptr<ModelCore::IRoadModel> model, std::shared_ptr<CFGripGlyph> glyph);
    ~CFGripGizmoBase() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    void SetSelected(bool selected) override;
    bool IsSelected() const override;
    bool hit(const ObjectInfo& info) const override;

    virtual bool GetPoint(Vec3d& point) const = 0;
    // Moves what the grip edits to the point; false: refused, nothing moved.
    virtual bool SetPoint(const Vec3d& point) = 0;
    virtual bool isEnabled() const;

    double elevation() const { return m_elevation; }
    bool pressed() const { return m_pressed; }
    float pressX() const { return m_pressX; }
    bool isShapeValid() const { return m_shapeValid; }
    int shapeId() const { return m_shapeId; }
    const std::shared_ptr<ModelCore::IRoadModel>& model() const { return m_model; }

    // True when the two screen points lie more than 3 pixels apart.
    static bool isDrag(float x0, float y0, float x1, float y1);

protected:
    bool SetupToolBar() override;
    void UpdateToolBarPos() override;
    // Builds or replaces the shape at the grip's point; false without one.
    bool buildShape();
    DrawToolBase* drawTool() const { return m_drawTool; }
    Vec3d toModel(const Vec3d& local) const;
    Vec3d toLocal(const Vec3d& model) const;
    // Escape ends a drag's preview; Return and Enter end it too, or apply the
    // mini toolbar when no drag runs. The cursor goes back to the arrow.
    bool previewKeyTest(int key, const std::function<void()>& clearPreview);
    // For grips whose glyph needs the grip's own data first.
    void setGlyph(std::shared_ptr<CFGripGlyph> glyph) { m_glyph = std::move(glyph); }

private:
    DrawToolBase* m_drawTool;
    std::shared_ptr<ModelCore::IRoadModel> m_model;
    double m_elevation = 0.0;
    std::shared_ptr<CFGripGlyph> m_glyph;
    int m_shapeId = -1;
    ObjectInfo m_shapeSelectionInfo;
    float m_pressX = 0.0f, m_pressY = 0.0f;
    Vec3d m_committedPoint;
    Vec3d m_dragPoint;
    QCursor m_savedCursor;
    bool m_pressed = false;
    bool m_shapeValid = false;
};

} // namespace kvon
