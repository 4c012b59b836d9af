#pragma once

// Triangles as the renderer draws them and picking finds them: positions in
// single precision relative to a double-precision origin (near the tile they
// belong to), a colour per vertex, and the feature (ObjectInfo) of each
// triangle. Lines and point markers are meshes too: the caller builds them
// as ribbons and small shapes. Plain data, no GL; a mesh handed to the
// render list is shared read-only.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

// A texture laid on a feature's triangles: its image file, the matrix from a
// surface point in model units (x, y, 1) to texture coordinates (u, v, 1),
// and the colour the renderer draws where the image cannot be shown. Flat
// surfaces are mapped in plan; steep ones (walls, slopes) in their own plane,
// with x along the face and y up.
struct SceneTexture {
    std::wstring imagePath;
    Mat<3, double> matrix;
    Color color;
};

struct SceneMesh {
    Vec3d origin;
    std::vector<Vec3f> positions;          // relative to origin
    std::vector<Color> colors;             // one per position
    std::vector<uint32_t> indices;         // three per triangle, counter-clockwise seen from the front
    std::vector<uint32_t> triangleObjects; // one per triangle: an index into objects
    std::vector<ObjectInfo> objects;
    // Closed surfaces show no back faces, so the renderer may cull them.
    bool closed = false;
    // Areas that lie under the other features on the ground (watersheds,
    // land uses, soils, sites): drawn below them, and a pick of one gives
    // way to a feature lying on it (RenderList::pick).
    bool underlay = false;
    // Among underlays met at about one place, the higher rank is drawn on
    // top and wins the pick (a watershed over the land uses covering it).
    int underlayRank = 0;
    // A road's side slopes (reshaped ground): drawn right after the
    // underlays, before all else, at every level of detail alike.
    bool earthwork = false;
    // An underlay's pieces lying on such slopes at their heights: drawn
    // over the slopes where they show, in rank order, as the underlays
    // over the ground (with `underlay` set).
    bool onEarthwork = false;
    // Blended by its colours' alpha (a preview or an envelope seen
    // through); any other mesh is drawn opaque, whatever its alpha.
    bool translucent = false;
    // Drawn in full at every level of detail (a model file shown by Direct
    // Display): the coarser levels keep it as it is.
    bool whole = false;
    // Point-cloud markers, each MarkerPositions positions and MarkerTriangles
    // triangles in a row: a coarser level keeps one marker per cell of this
    // many times the level's cell, so far clouds thin out; 0 keeps them all.
    double markerThinning = 0.0;
    static constexpr size_t MarkerPositions = 12;
    static constexpr size_t MarkerTriangles = 6;
    // Water's surface: with realistic water on, drawn by the water pass
    // (moving waves, the sky mirrored); otherwise as any other mesh.
    bool water = false;
    // Textured triangles: texture coordinates per position (none when no
    // triangle is textured) and per triangle 0 (its colour) or 1 + the index
    // of its image in `textures`.
    std::vector<Vec2f> texCoords;
    std::vector<uint16_t> triangleTextures;
    std::vector<std::wstring> textures;
    static constexpr size_t MaxTextures = 64;

    size_t triangleCount() const { return indices.size() / 3; }
    // Gives back what appending left spare (up to as much again as a vector
    // holds): for a mesh built piece by piece that stays drawn.
    void shrinkToFit();
    // Every index names a position, every triangle an object, every
    // position has a colour.
    bool isValid() const;
    bool textured() const { return !textures.empty(); }
    BBox3d bounds() const;
    Vec3d position(uint32_t vertex) const { return origin + Vec3d(positions[vertex]); }
    const ObjectInfo& triangleObject(size_t triangle) const { return objects[triangleObjects[triangle]]; }

    // Appends one feature's triangles: world positions, three indices into
    // them per triangle, one colour for all. Feature parts in a row share
    // their object entry. An empty mesh takes its origin from the first
    // position.
    void addFeature(const ObjectInfo& object, const std::vector<Vec3d>& worldPositions,
                    const std::vector<uint32_t>& triangleIndices, const Color& color);
    // The same with a texture over its triangles (each triangle its own
    // corners, mapped by its facing); without an image, or past MaxTextures
    // images, in the texture's colour only.
    void addFeature(const ObjectInfo& object, const std::vector<Vec3d>& worldPositions,
                    const std::vector<uint32_t>& triangleIndices, const SceneTexture& texture);

    // A surface point's texture coordinates: in plan where the face lies
    // flatter than 45 degrees, else in the face's plane (along its horizontal
    // direction, and up).
    static Vec2d TextureCoordinate(const Mat<3, double>& matrix, const Vec3d& point, const Vec3d& faceNormal);
};

} // namespace kvon
