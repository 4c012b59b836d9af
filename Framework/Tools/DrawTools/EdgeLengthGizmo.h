#pragma once

// The lengths of a feature's edges written beside them in the view while it
// is edited, and for an extruded feature its height beside the leftmost and
// rightmost vertical edges on screen. A flat gizmo of the view's canvas: it
// takes no input, builds its labels in view updates and paints them into
// the overlay. Edges shorter than 20 pixels on screen get no label; a label
// keeps the text it was made with.
//
// Main thread only.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/AGizmo2D.h>

#include <memory>
#include <vector>

namespace kvon {

class ICanvas;
class LocalCS;
class TextGizmo;

class EdgeLengthGizmo : public AGizmo2D {
public:
    // 0: an outline draped on the terrain; 1: extruded between the minimum
    // and maximum elevation.
    enum GeomType : int32_t { Draped = 0, Extruded = 1 };

    EdgeLengthGizmo(ICanvas* canvas, const GeometryBuffer* geometry, const LocalCS* transforms, GeomType kind);
    ~EdgeLengthGizmo() override;

    bool initialized() const { return m_transforms && m_geometry; }
    void setMinMaxElev(float minimum, float maximum);
    bool readyToDelete() const { return IsDone(); }
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    void paint(QPainter& painter, int width, int height) const override;

    // The label of a slot (bottom edges, then top edges, then vertices);
    // null where there is none.
    const TextGizmo* label(size_t slot) const;
    size_t edgeCount() const;

private:
    void updateHorizontalEdges(int level);
    void updateVerticalEdges();
    void updateVertexElevations();
    void clearSlot(size_t slot);
    TextGizmo* labelAt(size_t slot, double value);
    Vec3d project(const Vec3d& local) const;
    // The screen offset that moves a label centred at c off the edge from a
    // to b, to the side v points to; false when the edge is too short.
    bool labelOffset(const Vec3d& c, const Vec2d& size, const Vec3d& a, const Vec3d& b, const Vec3d& v,
                     Vec2d& offset) const;
    void place(TextGizmo* label, const Vec3d& centre, const Vec2d& offset) const;

    ICanvas* m_canvas;
    std::vector<std::unique_ptr<TextGizmo>> m_labels;
    const LocalCS* m_transforms;
    std::unique_ptr<GeometryBuffer> m_geometry;
    std::vector<double> m_heights; // draped: the terrain height under each vertex
    std::vector<bool> m_found;
    bool m_elevationsComplete = false;
    float m_minElevation = 0.0f;
    float m_maxElevation = 0.0f;
    GeomType m_kind;
};

} // namespace kvon
