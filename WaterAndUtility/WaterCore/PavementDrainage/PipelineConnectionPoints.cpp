#include "PipelineConnectionPoints.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>

namespace kvon::WaterModelAPI {

bool PipelineConnectionPoints::lookupPipelineConnections(std::vector<ClassFeatureID>& ids) const
{
    auto* cache = ModelCore::CacheManager::Instance();
    const int64_t context = ModelCore::CacheManager::GenerateContext(database);
    for (const PipelineConnectionPoint& point : points) {
        const auto pipeline = std::dynamic_pointer_cast<ModelCore::ModelWater::IDrainagePipelineModelManip>(
            cache->getFeature(context, point.pipeline));
        if (!pipeline)
            continue;
        const std::optional<ClassFeatureID> piece = pipeline->splitAtPoint(point.location);
        if (!piece)
            continue;
        pipeline->commit();
        if (piece->classID != -1 && piece->featureID != -1)
            ids.push_back(*piece);
    }
    return true;
}

} // namespace kvon::WaterModelAPI
