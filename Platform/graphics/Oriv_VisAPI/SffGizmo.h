#pragma once

// A 3-D gizmo that shows a symbol: the scene graph of a symbol file, drawn at
// the gizmo's position. The graph is shared (one creator may make many
// gizmos of one symbol); made from a file name, the gizmo loads its own.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <memory>
#include <string>

namespace kvon {

class SceneGraph;

class SffGizmo : public Gizmo3D {
public:
    // `value` and `renderMode` are how the symbol is drawn; `flag` whether
    // it keeps facing the camera. They are carried for the drawing code.
    SffGizmo(ICanvas* canvas, std::shared_ptr<SceneGraph> sceneGraph, const LocalCS* localCS,
             const Vec3f& position, float value, int renderMode, bool flag);
    SffGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position, const std::wstring& symbolFile,
             float value, int renderMode, bool flag);
    ~SffGizmo() override;

    // Null when the symbol file could not be read.
    const std::shared_ptr<SceneGraph>& sceneGraph() const { return m_sceneGraph; }
    float value() const { return m_value; }
    int renderMode() const { return m_renderMode; }
    bool flag() const { return m_flag; }

private:
    std::shared_ptr<SceneGraph> m_sceneGraph;
    float m_value;
    int m_renderMode;
    bool m_flag;
};

} // namespace kvon
