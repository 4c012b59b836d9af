#pragma once

// What a new culvert is made with through the feature cache
// (CacheManager::createFeature): culvert placement makes one on the stack
// for each culvert it creates.

#include <Oriv_ModelCore/ModelStorage/StorageCreationContext.h>

#include <cstdint>
#include <memory>

namespace kvon {
class Database;
}

namespace kvon::ModelCore::ModelWater {

class CulvertCreationContext : public ICreationContext {
public:
    FeatureType featureType() const override { return FeatureType_Culvert; }
};

// The water library's creator for the cache: a new culvert for a culvert
// context, else a new storage feature (drainage basin, bioretention area).
std::shared_ptr<IFeature> createWaterFeature(Database* db, int64_t ctx, ICreationContext* context);

} // namespace kvon::ModelCore::ModelWater
