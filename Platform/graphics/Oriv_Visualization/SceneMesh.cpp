/*
 * Builds up a triangle mesh feature by feature in parallel arrays and checks that those arrays
 * agree. The textured overload gives every triangle its own corners, works out their coordinates,
 * then appends through the plain-colour overload and fills in the texture arrays afterwards.
 * Positions are stored as offsets from one origin, fixed by the first feature appended, so all
 * later features depend on it.
 */
#include "SceneMesh.h"

#include <cmath>

namespace kvon {

void SceneMesh::shrinkToFit()
{
    positions.shrink_to_fit();
    colors.shrink_to_fit();
    indices.shrink_to_fit();
    triangleObjects.shrink_to_fit();
    objects.shrink_to_fit();
    texCoords.shrink_to_fit();
    triangleTextures.shrink_to_fit();
    textures.shrink_to_fit();
}

bool SceneMesh::isValid() const
{
    // triangleCount() rounds down, so the remainder is tested separately: 7 indices would
    // otherwise pass as two triangles.
    if (indices.size() % 3 != 0 || triangleObjects.size() != triangleCount() || colors.size() != positions.size())
        return false;
    // Texture data may stop short (what follows is untextured), never run over.
    if (texCoords.size() > positions.size() || triangleTextures.size() > triangleCount())
        return false;
    // Values are 1 + the image's index, so t equal to textures.size() is still in range and 0
    // needs no image.
    for (uint16_t t : triangleTextures)
        if (t > textures.size())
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
    // Set only while the mesh is empty: moving the origin later would displace every position
    // already stored.
    if (positions.empty())
        origin = worldPositions.front();
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (const Vec3d& p : worldPositions) {
        positions.push_back(Vec3f(p - origin));
        colors.push_back(color);
    }
    // Only the last entry is compared, so features appended in the order A, B, A give three
    // entries.
    if (objects.empty() || objects.back() != object)
        objects.push_back(object);
    const uint32_t objectIndex = static_cast<uint32_t>(objects.size() - 1);
    // One or two indices left over at the end are ignored.
    for (size_t t = 0; t + 2 < triangleIndices.size(); t += 3) {
        if (triangleIndices[t] >= worldPositions.size() || triangleIndices[t + 1] >= worldPositions.size()
            || triangleIndices[t + 2] >= worldPositions.size())
            continue; // a triangle naming a missing corner is dropped
        for (int k = 0; k < 3; ++k)
            indices.push_back(base + triangleIndices[t + k]);
        triangleObjects.push_back(objectIndex);
    }
    // Once a mesh has texture data, plain features pad it, so that the next textured feature's
    // entries line up with its positions and triangles.
    if (!texCoords.empty())
        texCoords.resize(positions.size());
    if (!triangleTextures.empty())
        triangleTextures.resize(triangleCount(), 0);
}

Vec2d SceneMesh::TextureCoordinate(const Mat<3, double>& matrix, const Vec3d& point, const Vec3d& faceNormal)
{
    Vec2d surface(point.x, point.y);
    const double length = faceNormal.length();
    // A zero normal, from a degenerate triangle, stays mapped in plan. Passing this test also
    // means x and y are not both zero, so the division below is sound. For a wall with normal (0,
    // -1, 0), along is (1, 0) and the point (3, 0, 2) maps to (3, 2).
    if (length > 0.0 && std::abs(faceNormal.z) < length * std::sqrt(0.5)) {
        const Vec2d along = Vec2d(-faceNormal.y, faceNormal.x) / std::hypot(faceNormal.x, faceNormal.y);
        surface = Vec2d(point.x * along.x + point.y * along.y, point.z);
    }
    const Vec3d uv = matrix * Vec3d(surface.x, surface.y, 1.0);
    return Vec2d(uv.x, uv.y);
}

void SceneMesh::addFeature(const ObjectInfo& object, const std::vector<Vec3d>& worldPositions,
                           const std::vector<uint32_t>& triangleIndices, const SceneTexture& texture)
{
    size_t slot = 0;
    if (!texture.imagePath.empty()) {
        for (; slot < textures.size() && textures[slot] != texture.imagePath; ++slot) {
        }
        // With the list full and the image not in it, slot stays equal to textures.size(), which
        // selects the colour-only path below.
        if (slot == textures.size() && textures.size() < MaxTextures)
            textures.push_back(texture.imagePath);
    }
    if (texture.imagePath.empty() || slot >= textures.size()) {
        addFeature(object, worldPositions, triangleIndices, texture.color);
        return;
    }
    // Each triangle gets corners of its own: a corner shared by a roof and a
    // wall has a coordinate on each.
    std::vector<Vec3d> corners;
    std::vector<Vec2d> uvs;
    corners.reserve(triangleIndices.size());
    uvs.reserve(triangleIndices.size());
    for (size_t t = 0; t + 2 < triangleIndices.size(); t += 3) {
        if (triangleIndices[t] >= worldPositions.size() || triangleIndices[t + 1] >= worldPositions.size()
            || triangleIndices[t + 2] >= worldPositions.size())
            continue;
        const Vec3d& a = worldPositions[triangleIndices[t]];
        const Vec3d& b = worldPositions[triangleIndices[t + 1]];
        const Vec3d& c = worldPositions[triangleIndices[t + 2]];
        const Vec3d normal = cross(b - a, c - a);
        for (const Vec3d* p : {&a, &b, &c}) {
            corners.push_back(*p);
            uvs.push_back(TextureCoordinate(texture.matrix, *p, normal));
        }
    }
    if (corners.empty())
        return;
    // Whole repetitions shifted off keep the pattern and the precision of
    // single floats far from the model's origin.
    const Vec2d shift(std::floor(uvs.front().x), std::floor(uvs.front().y));
    // The corners already stand in triangle order, so the indices simply count up.
    std::vector<uint32_t> own(corners.size());
    for (size_t i = 0; i < own.size(); ++i)
        own[i] = uint32_t(i);
    // Taken before the append, which changes both counts.
    const size_t firstPosition = positions.size(), firstTriangle = triangleCount();
    addFeature(object, corners, own, texture.color);
    texCoords.resize(positions.size());
    for (size_t i = 0; i < uvs.size(); ++i) {
        // One shift serves the whole feature, keeping the differences between corners: with a
        // first corner at (1000.25, -3.5) the shift is (1000, -4), leaving (0.25, 0.5).
        const Vec2d uv = uvs[i] - shift;
        texCoords[firstPosition + i] = std::isfinite(uv.x) && std::isfinite(uv.y) ? Vec2f(uv) : Vec2f();
    }
    triangleTextures.resize(triangleCount(), 0);
    for (size_t t = firstTriangle; t < triangleCount(); ++t)
        triangleTextures[t] = uint16_t(slot + 1);
}

} // namespace kvon
