#pragma once

// Where new drainage structures landed on existing pipelines: each noted
// pipeline is split at its point (the editing interface's operation at a
// point, then its update), and the pieces the splits made are handed back.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class Database;

namespace WaterModelAPI {

struct PipelineConnectionPoint {
    Vec3d location;
    ClassFeatureID pipeline;
};

struct PipelineConnectionPoints {
    Database* database = nullptr;
    std::vector<PipelineConnectionPoint> points;

    // Appends the identity each noted point gave (in the order of the
    // points; never clears `ids`); a pipeline gone, no drainage pipeline, no
    // answer or an invalid one skips its point. Always true.
    bool lookupPipelineConnections(std::vector<ClassFeatureID>& ids) const;
};

} // namespace WaterModelAPI
} // namespace kvon
