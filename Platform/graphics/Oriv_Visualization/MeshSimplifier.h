#pragma once

// Coarser forms of a tile's meshes for drawing from afar, made from the full
// ones: objects of closed meshes (buildings, structures) as boxes, those
// smaller than the level's cell left out, the ground with its vertices
// merged per cell, and other open meshes (ribbons, areas) with their edges
// collapsed where the surface stays within the cell's size of the full
// one; underlay areas stay whole, as they must keep lying over each other.
// Each level knows how far its
// surfaces may lie from the full ones, so a renderer chooses by the error's
// size on screen.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <memory>
#include <vector>

namespace kvon {

struct MeshDetailLevel {
    // The largest distance of a full surface point from the coarse one, in
    // the meshes' world units.
    double error = 0.0;
    std::vector<std::shared_ptr<const SceneMesh>> meshes;
    std::vector<BBox3d> bounds; // one per mesh
    size_t triangles = 0;
};

class MeshSimplifier {
public:
    // One level with cells of `cell` world units; `ground`: the meshes of
    // a ground tile.
    static MeshDetailLevel Simplify(const std::vector<std::shared_ptr<const SceneMesh>>& meshes, double cell,
                                    bool ground = false);
    // The coarser levels worth drawing (each with markedly fewer triangles
    // than the one before), the finest first; none for meshes that do not
    // simplify.
    static std::vector<MeshDetailLevel> Levels(const std::vector<std::shared_ptr<const SceneMesh>>& meshes,
                                               bool ground = false);
};

} // namespace kvon
