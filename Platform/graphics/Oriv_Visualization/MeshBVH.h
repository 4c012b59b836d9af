#pragma once

// A bounding-volume tree over the triangles of one mesh, for picking on the
// CPU: the nearest triangle along a ray, its point, normal and feature.
//
// Ties: where two triangles meet the ray at the same distance (two features
// at one height), the one later in the mesh wins, as it does on screen,
// where the later drawn triangle overwrites an equal depth.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {

struct MeshHit {
    double distance = 0.0; // along the ray, in units of its direction's length
    uint32_t triangle = 0;
    Vec3d point;
    Vec3d normal; // unit; facing the side from which the corners run counter-clockwise
};

class MeshBVH {
public:
    // Distances closer than this (relative, plus as much absolute) count as
    // equal; the later triangle then wins.
    static constexpr double TieTolerance = 1e-9;

    // When the tree is built: at once, or at the first ray that meets the
    // mesh's bounds (for meshes made again far more often than picked, as
    // a gizmo's while it is dragged).
    enum class Build { Now, AtFirstPick };

    explicit MeshBVH(std::shared_ptr<const SceneMesh> mesh, Build when = Build::Now);

    const SceneMesh& mesh() const { return *m_mesh; }
    const std::shared_ptr<const SceneMesh>& sharedMesh() const { return m_mesh; }
    const BBox3d& bounds() const { return m_bounds; }

    // The nearest hit at a distance from 0 to maxDistance; false, with `hit`
    // unchanged, when the ray meets no triangle there. Safe from several
    // threads at once.
    bool intersect(const Ray& ray, double maxDistance, MeshHit& hit) const;

    // Whether distance `a` of triangle `ta` beats distance `b` of `tb` under
    // the tie rule (later wins); shared with the scene's pick.
    static bool closer(double a, uint64_t drawOrderA, double b, uint64_t drawOrderB);

private:
    struct Node {
        Vec3f min, max;
        uint32_t first = 0; // leaf: first entry of m_order; inner: the right child
        uint32_t count = 0; // leaf: triangle count; inner: 0 (left child follows)
    };

    void buildTree();
    uint32_t build(uint32_t begin, uint32_t end, std::vector<Vec3f>& centroids);

    std::shared_ptr<const SceneMesh> m_mesh;
    BBox3d m_bounds;
    // Set while the tree waits for the first ray through the bounds.
    std::unique_ptr<std::once_flag> m_deferred;
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_order; // triangles, grouped by leaf
};

} // namespace kvon
