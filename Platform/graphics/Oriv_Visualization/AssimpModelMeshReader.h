#pragma once

// The Assimp side of ModelMeshReader::Read: the file (already checked to be
// there and within the size limit) read into triangles, or null with `error`
// saying why. Built into libOriv_AssimpFiles.so, not into this library.

#include "ModelMesh.h"

namespace kvon {

std::shared_ptr<ModelMesh> AssimpReadModelMesh(const std::wstring& path, const ModelMeshOptions& options,
                                               std::wstring& error, const ModelMeshLimits& limits);

} // namespace kvon
