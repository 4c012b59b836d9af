#pragma once

// The triangles of a generated SFF stream (our convention: a block64 scene,
// a block66 node per material with positions, normals, triangles and the
// material's name), all nodes in one list.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>
#include <vector>

class QByteArray;

namespace kvon {

struct SffMesh {
    std::vector<Vec3f> positions;
    std::vector<uint32_t> indices; // three per triangle, into positions
};

// False, with `error` set, for a file that cannot be read or a stream that
// does not hold triangles whose indices name its positions.
bool loadSff(const std::wstring& path, SffMesh& mesh, std::string& error);
bool loadSff(const QByteArray& stream, SffMesh& mesh, std::string& error);

} // namespace kvon
