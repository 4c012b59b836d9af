#pragma once

// The gizmos of a graphics context as the renderer draws them and picking
// finds them: triangle meshes in world coordinates, one per gizmo shape,
// kept apart from the scene. The live view draws them after the scene, over
// it, with the depth buffer cleared first: gizmos hide one another by depth
// but the scene never hides them. Shapes set "in scene depth" are drawn
// before that, against the scene's depth, so features in front hide them
// (a frame around features that must not cover them). A pick tries all
// gizmos before the scene.
//
// Each mesh's triangles name the gizmo pick (GizmoManager.h): class
// GizmoClassID, the gizmo's selection id, the shape id as the part. Drawing
// order: gizmos by selection id, then shapes by id.
//
// A gizmo (or one of its shapes) may be given a colour, which the renderer
// lays over the shapes' own as it lays a highlight over a feature: a
// selected or hovered grip.
//
// Main thread only, like the gizmos that fill it.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/RenderList.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace kvon {

class GizmoLayer {
public:
    // Replaces the mesh of one shape of one gizmo, with its picking tree
    // built already (the gizmo picks with it too); null or an empty mesh
    // removes it. A shape not `picked` is drawn only: pick() sees through it.
    void setShape(int64_t gizmo, int shape, std::shared_ptr<const MeshBVH> tree, bool inSceneDepth = false,
                  bool picked = true);
    void removeShape(int64_t gizmo, int shape);
    // Every shape of the gizmo.
    void removeGizmo(int64_t gizmo);
    void clear();

    bool isEmpty() const;
    // Counts changes, so that the view draws again.
    uint64_t revision() const;
    // The shapes drawn over the scene, and those drawn in its depth.
    RenderList::Snapshot snapshot() const;
    RenderList::Snapshot inSceneSnapshot() const;
    bool pick(const Ray& ray, ScenePick& pick) const;

    // The colour over every shape of the gizmo (shape -1) or over one shape,
    // which wins over the gizmo's; colour 0 takes it away. Removing a shape
    // or the gizmo takes its colours away too.
    void setColor(int64_t gizmo, int shape, const Color& color);
    // Keyed as the renderer's highlights: the gizmo's pick without a part,
    // or a shape's pick.
    const std::map<ObjectInfo, Color>& colors() const { return m_colors; }
    uint64_t colorRevision() const { return m_colorRevision; }

    // A drag of a gizmo holds the scene under the layer: while any hold is
    // kept, the view keeps the scene's colour and depth from the frame it
    // drew and puts only the layer over that image on the frames after, as
    // long as nothing the scene's image depends on changed (the view checks
    // that, not the holder). The hold ends when the last copy of the handle
    // goes; the layer then counts a change, so the view draws in full again.
    std::shared_ptr<void> holdScene();
    bool sceneHeld() const { return *m_sceneHolds > 0; }

private:
    void eraseColors(int64_t gizmo, int shape);

    std::map<ObjectInfo, Color> m_colors;
    std::set<std::pair<int64_t, int>> m_drawnOnly; // (gizmo, shape)
    uint64_t m_colorRevision = 0;
    // Shared with the handles, which may outlive the layer.
    std::shared_ptr<int> m_sceneHolds = std::make_shared<int>(0);
    std::shared_ptr<uint64_t> m_holdRevision = std::make_shared<uint64_t>(0);
    RenderList m_list; // layer: the gizmo; tile (0, shape, 0)
    RenderList m_inScene; // the same, drawn in the scene's depth
};

} // namespace kvon
