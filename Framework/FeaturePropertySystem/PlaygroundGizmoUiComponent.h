#pragma once

// The gizmo the helper-line and markup handlers draw their named line
// elements on, with the picking of one element: a press selects it, a move
// drags it, the release tells whether it was dragged, Escape drops it.

#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Json/Dom.h>

#include <set>
#include <string>

namespace kvon {
struct MouseEvent;

namespace DesignGeometry {

class PlaygroundGizmoUiComponent : public Gizmos::PlaygroundSceneGraphicsGizmo {
public:
    PlaygroundGizmoUiComponent(DrawToolBase* tool, ICanvas* canvas, const LocalCS* localCS);
    PlaygroundGizmoUiComponent(DrawToolBase* tool, const LocalCS* localCS);
    ~PlaygroundGizmoUiComponent() override;

    // 0 for a name never drawn.
    int getShapeIndex(const std::wstring& name) const;
    bool setShapeSelected(int id, bool selected) override;
    void setMouseButtonDown(bool down) { m_mouseButtonDown = down; }
    int selectedShape() const { return m_selectedShape; }

    void createElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color, bool dashed,
                            double zOffset, double lineWidth, bool styleFlag, const std::wstring& symbolDefinition,
                            bool shapeTypeFlag) override;
    void updateElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color, bool dashed,
                            double zOffset, double lineWidth, bool styleFlag, const std::wstring& symbolDefinition,
                            bool shapeTypeFlag) override;
    void removeElement(const std::wstring& name) override;
    // The line width its owner calls plain: a line given twice that is
    // drawn twice as wide. 0 (the default): every line at the gizmo's own
    // width, whatever width it is given.
    void setPlainLineWidth(double width) { m_plainLineWidth = width; }

    // `out` takes the UTF-8 name of the newly selected (left) or picked
    // (right) element.
    virtual bool onLeftMouseButtonDown(const MouseEvent& event, Dom& out);
    virtual bool onRightMouseButtonDown(const MouseEvent& event, Dom& out);
    virtual bool onMousePosition(const MouseEvent& event);
    virtual bool onLeftMouseButtonUp(const MouseEvent& event);
    virtual bool onKeyDown(int key);

protected:
    std::shared_ptr<SceneGraph> stylizeLines(const GeometryBuffer& geometry, const MarkupStyle& style,
                                             double lineWidth) override;

private:
    // The first drawn element (name order) under the pointer; empty for none.
    std::wstring pickedElement(const MouseEvent& event, int filter);

    std::set<std::wstring> m_names;
    int m_selectedShape = -1;
    bool m_dragged = false;
    bool m_mouseButtonDown = false;
    double m_plainLineWidth = 0.0;
};

} // namespace DesignGeometry
} // namespace kvon
