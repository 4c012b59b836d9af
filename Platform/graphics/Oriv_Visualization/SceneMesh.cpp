#include "SceneMesh.h"

namespace kvon {

bool SceneMesh::isValid() const
{
    if (indices.size() % 3 != 0 || triangleObjects.size() != triangleCount() || colors.size() != positions.size())
        return false;
    for (uint32_t i : indices)
        if (i >= positions.size())
            return false;
    for (uint32_t o : triangleObjects)
        if (o >= objects.size())
            return false;
    return true;
}

BBox3d SceneMesh::bounds() const
{
    BBox3d box;
    for (const Vec3f& p : positions)
        box.extend(origin + Vec3d(p));
    return box;
}

void SceneMesh::addFeature(const ObjectInfo& object, const std::vector<Vec3d>& worldPositions,
                           const std::vector<uint32_t>& triangleIndices, const Color& color)
{
    if (worldPositions.empty())
        return;
    if (positions.empty())
        origin = worldPositions.front();
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (const Vec3d& p : worldPositions) {
        positions.push_back(Vec3f(p - origin));
        colors.push_back(color);
    }
    if (objects.empty() || objects.back() != object)
        objects.push_back(object);
    const uint32_t objectIndex = static_cast<uint32_t>(objects.size() - 1);
    for (size_t t = 0; t + 2 < triangleIndices.size(); t += 3) {
        if (triangleIndices[t] >= worldPositions.size() || triangleIndices[t + 1] >= worldPositions.size()
            || triangleIndices[t + 2] >= worldPositions.size())
            continue; // a triangle naming a missing corner is dropped
        for (int k = 0; k < 3; ++k)
            indices.push_back(base + triangleIndices[t + k]);
        triangleObjects.push_back(objectIndex);
    }
}

} // namespace kvon
