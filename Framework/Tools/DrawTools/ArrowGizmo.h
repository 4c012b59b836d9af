#pragma once

// A flat arrow in the scene: its outline filled in one colour and its border
// stroked with the solid centre-line symbol in another, the border kept at
// its width on screen every frame. Draws nothing until updateScene.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <Styles/LinearFeatureStyle.h>

namespace kvon {

class GeometryBuffer;
class PlaygroundGenerator;

class ArrowGizmo : public Gizmo3D {
public:
    // The generator is not owned and may be null (the border is then not drawn).
    ArrowGizmo(ICanvas* canvas, const LocalCS* localCS, PlaygroundGenerator* generator, bool flag);
    ~ArrowGizmo() override;
    ArrowGizmo(const ArrowGizmo&) = delete;
    ArrowGizmo& operator=(const ArrowGizmo&) = delete;

    // The direction runs from tail to tip and is not normalised: its length
    // scales the arrow. A head as long as the arrow (within 0.1) becomes
    // half of it.
    void setArrow(const Vec3d& centre, const Vec3d& direction, double length, double headLength, double width,
                  bool update);
    void setFillColor(const Vec<4, float>& color, bool update);
    void setBorderColor(const Vec<4, float>& color, bool update);
    void setBorderScale(double scale, bool update);

    // Rebuilds the outline, the fill (first shape) and the border (second).
    void updateScene();
    // Re-strokes the border at the current screen scale.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    // Null before the first updateScene.
    const GeometryBuffer* outline() const { return m_outline; }
    double headLength() const { return m_headLength; }
    const MarkupStyle& borderStyle() const { return m_style; }

private:
    void updateFill();
    void updateBorder();
    // Adds the graph, or replaces shape `index` once there are two shapes.
    void placeShape(size_t index, std::shared_ptr<SceneGraph> graph);

    PlaygroundGenerator* m_generator;
    GeometryBuffer* m_outline = nullptr;
    MarkupStyle m_style;
    Vec<4, float> m_fillColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec<4, float> m_borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    double m_borderScale = 1.0;
    Vec3d m_centre{0.0, 0.0, 0.0};
    Vec3d m_direction{0.0, 0.0, 0.0};
    double m_length = 8.0;
    double m_headLength = 2.0;
    double m_width = 8.0;
};

} // namespace kvon
