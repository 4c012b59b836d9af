#pragma once

// The built-in meshes of the navigation renderer, in model units around the
// origin: mesh 0 a sphere of radius 0.4 with its poles on y (182 vertices,
// 360 triangles), mesh 1 three tubes on circles of radius 0.4, one around
// each axis (3 x 448 vertices, 3 x 896 triangles). Triangles are
// counter-clockwise seen from outside; both meshes are closed. Built once,
// on first use.

#include <GyrantUI/GyrantOriv/Core/RendererGeometry.h>

#include <cstdint>
#include <vector>

namespace Gyrant {

struct NavigationMesh {
    std::vector<Vector3f> vertices; // uploaded as they are: three floats a vertex
    std::vector<uint32_t> indices;  // three per triangle
};

const NavigationMesh& SphereMesh();
const NavigationMesh& RingsMesh();

} // namespace Gyrant
