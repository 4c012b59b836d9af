#include "SffGizmo.h"

#include "SceneGraph.h"

namespace kvon {

SffGizmo::SffGizmo(ICanvas* canvas, std::shared_ptr<SceneGraph> sceneGraph, const LocalCS* localCS,
                   const Vec3f& position, float value, int renderMode, bool flag)
    : Gizmo3D(canvas, localCS, position)
    , m_sceneGraph(std::move(sceneGraph))
    , m_value(value)
    , m_renderMode(renderMode)
    , m_flag(flag)
{
}

SffGizmo::SffGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position, const std::wstring& symbolFile,
                   float value, int renderMode, bool flag)
    : SffGizmo(canvas, SceneGraph::Load(symbolFile), localCS, position, value, renderMode, flag)
{
}

SffGizmo::~SffGizmo() = default;

} // namespace kvon
