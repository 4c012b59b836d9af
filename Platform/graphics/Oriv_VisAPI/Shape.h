#pragma once

// A simple shape of a gizmo: triangles in the shape's own coordinates, one
// colour, and the effect it is drawn with. SimpleShapes builds them; a
// SceneGraph places them.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

struct Shape {
    std::vector<Vec3f> positions;
    std::vector<uint32_t> indices; // three per triangle
    Color color;
    std::wstring effectName;
    int materialType = 0;

    size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace kvon
