#pragma once

// The named scene graphics of a draw tool as one 3-D gizmo on the tool's
// canvas (drawn in the canvas's gizmo layer, over the scene). Discs flagged
// for it keep their size on screen: every gizmo update scales them by the
// screen scale at the camera's target.
//
// Lines are styled by the tool's playground generator (outlines in the
// style's colour, one tenth of the screen scale wide: no symbol
// definitions are shipped, so a dashed stroke draws solid), as wide as the
// caller's generation value, else the gizmo's own screen scale. A line
// element of shape type 1 is picked; one of type 0 is only drawn, so a
// click through a wide helper line reaches what lies under it.
//
// Main thread only.

#include <Framework/Tools/DrawTools/IPlaygroundSceneGraphics.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <Styles/LinearFeatureStyle.h>

#include <cstdint>
#include <map>
#include <memory>

namespace kvon {
class DrawToolBase;
}

namespace kvon::Gizmos {

class PlaygroundSceneGraphicsGizmo : public Gizmo3D, public IPlaygroundSceneGraphics {
public:
    PlaygroundSceneGraphicsGizmo(DrawToolBase* tool, ICanvas* canvas, const LocalCS* localCS);
    // On the tool's canvas.
    PlaygroundSceneGraphicsGizmo(DrawToolBase* tool, const LocalCS* localCS);
    ~PlaygroundSceneGraphicsGizmo() override;

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    // Redraws unless done or inside an update bracket.
    virtual void checkAndUpdate();

    void beginUpdate() override;
    void endUpdate() override;
    void createElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color, bool dashed,
                            double zOffset, double generationValue, bool styleFlag,
                            const std::wstring& symbolDefinition, bool shapeTypeFlag) override;
    void updateElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color, bool dashed,
                            double zOffset, double generationValue, bool styleFlag,
                            const std::wstring& symbolDefinition, bool shapeTypeFlag) override;
    void updateElementMesh(const std::wstring& name, const std::vector<Vec3f>& vertices, const Color& color,
                           double zOffset) override;
    void updateElementDisc(const std::wstring& name, const Vec3f& centre, const Vec2f& size, const Color& color,
                           bool keepScreenSize, double unused) override;
    void updateElementArrow(const std::wstring& name, const Vec3f& tail, const Vec3f& head, const Vec3f& up,
                            float shaftWidth, float headLength, float headWidth, float thickness, const Color& color,
                            double zOffset) override;
    bool hasElement(const std::wstring& name) const override;
    void removeElement(const std::wstring& name) override;
    void showElement(const std::wstring& name) override;
    void hideElement(const std::wstring& name) override;
    // Plain outlines of the geometry; not part of the interface. In place,
    // a recorded element keeps its shape id and visibility.
    void updateLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color, bool shapeTypeFlag,
                     float width = 0.1f, bool inPlace = false);
    // Lines of `width` screen scales styled as stylizeLinesAt, in place as
    // updateLines.
    void updateStyledLines(const std::wstring& name, const GeometryBuffer& geometry, const MarkupStyle& style,
                           float width, bool shapeTypeFlag);

    // The markup style a line element is drawn with.
    static MarkupStyle LineStyle(const Color& color, bool dashed, bool styleFlag, const std::wstring& symbolDefinition);
    // The gizmo shape of an element; -1 when the name is not recorded.
    int elementShape(const std::wstring& name) const;
    uint64_t updateDepth() const { return m_updateDepth; }

protected:
    DrawToolBase* playgroundTool() const { return m_tool; }
    // 1 without a draw tool; else the gizmo screen scale at the camera's target.
    float computeScreenScale() const;
    void scaleGizmo(float scale);
    // The scene graph of a line element.
    virtual std::shared_ptr<SceneGraph> stylizeLines(const GeometryBuffer& geometry, const MarkupStyle& style,
                                                     double generationValue);
    // Lines of `width` screen scales: by the tool's generator, else plain
    // outlines.
    std::shared_ptr<SceneGraph> stylizeLinesAt(const GeometryBuffer& geometry, const MarkupStyle& style, float width);

private:
    std::shared_ptr<SceneGraph> linesGraph(const GeometryBuffer& geometry, const Color& color, bool dashed,
                                           double zOffset, double generationValue, bool styleFlag,
                                           const std::wstring& symbolDefinition);
    // Records a new element's shape or replaces the recorded one's graph.
    void placeElement(const std::wstring& name, std::shared_ptr<SceneGraph> graph, int type);
    // Removes a recorded element's shape and adds the graph as a new one.
    void replaceElement(const std::wstring& name, std::shared_ptr<SceneGraph> graph, int type);

    DrawToolBase* m_tool;
    std::map<std::wstring, int> m_elements;
    uint64_t m_updateDepth = 0;
    std::map<std::wstring, bool> m_screenScaled;
    std::map<std::wstring, Mat4f> m_baseMatrices;
};

} // namespace kvon::Gizmos
