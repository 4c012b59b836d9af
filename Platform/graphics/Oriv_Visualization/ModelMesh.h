#pragma once

// A 3-D model file (COLLADA, Wavefront OBJ) read into triangles the scene
// draws: positions in the file's units with every node's transform applied,
// a colour per vertex from its material (textures are not read), and the
// repairs a data source asks for. The file's size and triangle count are
// bounded so that one file cannot take the program's memory.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

struct SceneMesh;

struct ModelMesh {
    std::vector<Vec3d> positions;
    std::vector<Color> colors;     // one per position
    std::vector<uint32_t> indices; // three per triangle, counter-clockwise seen from the front
    BBox3d bounds;

    size_t triangleCount() const { return indices.size() / 3; }
};

struct ModelMeshOptions {
    bool flipYZ = false;            // the file's up axis is Y
    bool invertUpAxis = false;      // upside down
    bool invertOrientation = false; // faces wound the other way
    bool overrideColorOn = false;
    Color overrideColor = Color(255, 255, 255, 255);
};

struct ModelMeshLimits {
    int64_t maxFileBytes = 256ll * 1024 * 1024;
    size_t maxTriangles = 4000000;
};

class ModelMeshReader {
public:
    // The model, or null with `error` saying why (unreadable, empty, over a limit).
    static std::shared_ptr<const ModelMesh> Read(const std::wstring& path, const ModelMeshOptions& options,
                                                 std::wstring& error, const ModelMeshLimits& limits = {});

    // As Read, kept for the file as it is now (a few models): the view's
    // tiles and previews draw one model many times.
    static std::shared_ptr<const ModelMesh> Cached(const std::wstring& path, const ModelMeshOptions& options,
                                                   std::wstring& error);

    // Appends the model's triangles to `mesh`, each vertex moved by `placement`.
    static void AddToSceneMesh(SceneMesh& mesh, const ObjectInfo& object, const ModelMesh& model,
                               const Mat4d& placement);
};

} // namespace kvon
