#pragma once

// The pipe-network engine's results keyed by the model's feature ids.

#include <Oriv_PipeNetSolver/NetworkAnalysisManager.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <map>
#include <memory>

namespace kvon {

namespace WaterCore::OutfallUtils {
class OutfallHandler;
}

// The resized outfall of one outfall pipe.
struct OutfallOptResult {
    solvane::PipeInfo pipe; // its id is the outfall pipe's GUID
    double outfallPoint[3] = {0.0, 0.0, 0.0}; // x, y, invert elevation
    double orientation = 0.0;                 // degrees
    std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler> outfallHandler;
};

struct NetworkOptResultUlvar {
    std::map<ClassFeatureID, std::shared_ptr<solvane::PipeOptResult>> pipeResults;
    std::map<ClassFeatureID, std::shared_ptr<solvane::StructureOptResult>> structureResults;
    std::map<ClassFeatureID, std::shared_ptr<OutfallOptResult>> outfallResults;
};

struct PipeAnalysisResultUlvar {
    ClassFeatureID fromStructureId;
    ClassFeatureID toStructureId;
    std::shared_ptr<solvane::PipeAnalysisResult> result;
};

} // namespace kvon
