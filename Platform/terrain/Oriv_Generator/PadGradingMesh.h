#pragma once

// The drawing of a building pad's grading: its faces are the gradings filed
// under the pad (one per face, its feature part the face's part id), each
// from the pad's edge out to its daylight line, as a graded road's side
// slopes are; a face takes the material its pad's grading text gives it.

#include "GradedRoadMesh.h"

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
struct StoredTerrainOperation;

class PadGradingMesh {
public:
    struct Face {
        int64_t partID = -1;
        std::wstring material; // empty: none, drawn as cut or fill
        GradedRoadMesh::Piece cut, fill;
    };

    // The faces filed under `pad` in `rows`; `grading` is the pad's
    // grading text (GradingSchema's stored form; empty or unreadable: no
    // materials).
    static std::vector<Face> Faces(const std::vector<StoredTerrainOperation>& rows, const ClassFeatureID& pad,
                                   const std::wstring& grading);
    // The pad's flat top: its outline's triangles at their own heights.
    static bool Top(const GeometryBuffer& outline, std::vector<Vec3d>& triangles);
};

} // namespace kvon
