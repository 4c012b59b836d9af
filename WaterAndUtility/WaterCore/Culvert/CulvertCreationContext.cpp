/*
 * Routes a creation request by the context's feature type, so a null context, which has no type to
 * ask for, goes to the drainage basin creator.
 */
#include "CulvertCreationContext.h"

#include "CulvertFeature.h"

#include <WaterAndUtility/WaterCore/Storage/DrainageBasinFeature.h>

namespace kvon::ModelCore::ModelWater {

std::shared_ptr<IFeature> createWaterFeature(Database* db, int64_t ctx, ICreationContext* context)
{
    if (context && context->featureType() == FeatureType_Culvert)
        return WaterCore::CulvertFeature::Create(db, ctx, context);
    return storage::core::DrainageBasinFeature::Create(db, ctx, context);
}

} // namespace kvon::ModelCore::ModelWater
