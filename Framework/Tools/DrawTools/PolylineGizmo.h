#pragma once

// A polyline or polygon drawn in a markup style through the playground
// generator, kept at its size on screen: a frame redraws it only when the
// screen scale, the scene or the geometry changed since the last drawing.
// Owners replace what it shows with UpdateGeom.
//
// UpdateGeom and onGizmoUpdate hold the lock shared by all polyline gizmos.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <cstdint>

namespace kvon {

class GeometryBuffer;
class PlaygroundGenerator;
struct MarkupStyle;

class PolylineGizmo : public Gizmo3D {
public:
    // The generator is not owned and may be null (nothing is drawn then).
    PolylineGizmo(ICanvas* canvas, const LocalCS* localCS, PlaygroundGenerator* generator);
    ~PolylineGizmo() override;
    PolylineGizmo(const PolylineGizmo&) = delete;
    PolylineGizmo& operator=(const PolylineGizmo&) = delete;

    // Copies both (a null one is left as it was) and redraws when needed.
    void UpdateGeom(const GeometryBuffer* geometry, const MarkupStyle* style);
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    const GeometryBuffer& geometry() const { return *m_geometry; }
    const MarkupStyle& style() const { return *m_style; }
    // The last non-zero screen scale.
    float screenScale() const { return m_screenScale; }
    float drawnScale() const { return m_drawnScale; }

    // The style both this gizmo and the arrow gizmo start from.
    static MarkupStyle DefaultStyle();

protected:
    bool geometryChanged() const;
    // Redraws when the scale, the scene or the geometry changed; answers
    // whether it redrew. Called with the lock held.
    virtual bool updateImpl();

private:
    GeometryBuffer* m_geometry;
    PlaygroundGenerator* m_generator;
    MarkupStyle* m_style;
    float m_screenScale = 1.0f;
    float m_drawnScale = 0.0f;
    GeometryBuffer* m_drawnGeometry;
    uint64_t m_drawnTransaction = 0;
};

} // namespace kvon
