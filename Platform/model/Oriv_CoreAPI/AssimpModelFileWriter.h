#pragma once

// The Assimp side of ModelFileWriter::Write: the meshes gathered and written in
// `format` (an Assimp exporter id; the target's folder exists). Built into
// libOriv_AssimpFiles.so, not into this library.

#include "ModelFileWriter.h"

namespace kvon {
namespace api {

bool AssimpWriteModelFile(Database& db, const std::wstring& fileName, const ModelFileWriter::Options& options,
                          const char* format, std::wstring* error);

} // namespace api
} // namespace kvon
