#pragma once

// One model drawn many times: trees, street furniture, the decorations a
// road style repeats along a road, any model placed at many points. The
// model is one mesh in its own coordinates (with coarser forms for drawing
// from afar); each place it stands is a placement matrix (model to world)
// and the feature a click there picks. The renderer hands the model to the
// GPU once and draws every place of one level of detail in one instanced
// call; each place is culled, given its level by its distance from the eye,
// drawn into the id image and found by RenderList::pick as its own feature.
//
// Who places models fills a ModelInstances per model and tile and hands it
// to the render list with the tile's meshes (RenderList::setTileTrees,
// ITileMeshSource::generateTileWithInstances). Plain data, no GL; shared
// read-only once made.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/Ray.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kvon {

class Frustum;
class MeshBVH;
struct ModelMesh;
struct SceneMesh;

class InstanceModel {
public:
    struct Level {
        // Positions relative to the model's origin (the mesh's origin is 0).
        std::shared_ptr<const SceneMesh> mesh;
        // From this distance from the eye on (world units) a place is drawn
        // at this level, unless a coarser level's distance is reached too.
        double fromDistance = 0.0;
    };

    // The full mesh and its coarser forms, finest first, each with the
    // distance it takes over from (ascending; the first is drawn from 0).
    // Levels without triangles are left out; null when the full mesh has
    // none.
    static std::shared_ptr<const InstanceModel> Make(std::shared_ptr<const SceneMesh> full,
                                                     std::vector<Level> coarser = {});
    // A model file's triangles with up to `levelCount` coarser forms made by
    // MeshSimplifier: the first from `lodDistance` on, each next one from
    // twice the distance of the one before. A form that saves too few
    // triangles is not made (the next one may still be). `levelCount` 0
    // draws the model in full at every distance.
    static std::shared_ptr<const InstanceModel> FromModelMesh(const ModelMesh& model, double lodDistance,
                                                              int levelCount);
    // A model's triangles in its own coordinates as a scene mesh of one
    // object (the instances name their own).
    static std::shared_ptr<const SceneMesh> SceneMeshOf(const ModelMesh& model);

    const std::vector<Level>& levels() const { return m_levels; }
    const BBox3d& bounds() const { return m_bounds; }
    // The box of every level (a coarser form may reach a little beyond the
    // full mesh): what a place may cover.
    const BBox3d& reach() const { return m_reach; }
    // A level's picking tree (0: the full mesh's).
    const MeshBVH& tree(size_t level = 0) const { return *m_trees[level]; }
    // The level drawn at a distance from the eye.
    size_t levelAt(double distance) const;
    // The model as its coarsest form alone, at every distance (itself when
    // it has no coarser form).
    static std::shared_ptr<const InstanceModel> Simplest(const std::shared_ptr<const InstanceModel>& model);

private:
    std::vector<Level> m_levels;
    BBox3d m_bounds, m_reach;
    std::vector<std::shared_ptr<const MeshBVH>> m_trees; // one per level
};

class ModelInstances {
public:
    // The places of `model`: placements (model to world coordinates) and the
    // feature of each, as many of both. Null when the model is null or there
    // is no place; a place whose placement cannot be inverted (a zero scale)
    // is left out.
    static std::shared_ptr<const ModelInstances> Make(std::shared_ptr<const InstanceModel> model,
                                                      const std::vector<Mat4d>& placements,
                                                      const std::vector<ObjectInfo>& objects);

    const InstanceModel& model() const { return *m_model; }
    const std::shared_ptr<const InstanceModel>& sharedModel() const { return m_model; }
    size_t count() const { return m_objects.size(); }
    const ObjectInfo& object(size_t i) const { return m_objects[i]; }
    const Mat4d& placement(size_t i) const { return m_placements[i]; }
    // Its inverse (world to the model's own coordinates).
    const Mat4d& inverse(size_t i) const { return m_inverses[i]; }
    // The world box of one place and of all.
    const BBox3d& bounds(size_t i) const { return m_bounds[i]; }
    const BBox3d& bounds() const { return m_allBounds; }
    // Near the places: the renderer draws them relative to it, in single
    // precision.
    const Vec3d& origin() const { return m_origin; }
    // The first three rows of each placement relative to the origin, in
    // single precision (what goes to the GPU per place).
    const std::array<float, 12>& rows(size_t i) const { return m_rows[i]; }
    // Whether some placement mirrors the model (turns its faces round), so
    // a closed level's back faces cannot be culled by winding.
    bool mirrors() const { return m_mirrors; }

    // The places to draw: those whose box meets the frustum (all without
    // one), each in the list of the level its distance from the eye gives.
    struct Selection {
        std::vector<std::vector<uint32_t>> byLevel; // indices of places, ascending
        size_t culled = 0;
    };
    void select(const Frustum* frustum, const Vec3d& eye, Selection& out) const;

    // The nearest place the ray meets, at a distance up to maxDistance (in
    // units of the ray's direction): its index, distance, world point and
    // unit normal. Each place is met as it is drawn to an eye at the ray's
    // origin: at the level its distance from there gives, so a click finds
    // what the view shows there.
    struct Hit {
        size_t instance = 0;
        double distance = 0.0;
        Vec3d point;
        Vec3d normal;
    };
    bool intersect(const Ray& ray, double maxDistance, Hit& hit) const;

    // The level place `i` is drawn at for an eye at `eye`.
    size_t levelOf(size_t i, const Vec3d& eye) const;

private:
    std::shared_ptr<const InstanceModel> m_model;
    std::vector<Mat4d> m_placements;
    std::vector<Mat4d> m_inverses;
    std::vector<ObjectInfo> m_objects;
    std::vector<BBox3d> m_bounds;
    std::vector<std::array<float, 12>> m_rows;
    BBox3d m_allBounds;
    Vec3d m_origin;
    bool m_mirrors = false;
};

} // namespace kvon
