#pragma once

// What a new drainage feature is made with through the feature cache
// (CacheManager::createFeature): the kind of feature, and the name and owner
// its row is stored with. The cache itself makes these, as it reads them: a
// new row of the model's class of that type that keeps names and owners (else
// its first), stored by the feature's first commit.

#include <Oriv_ModelCore/ModelStorage/StorageCreationContext.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {
class Database;
class DrainageEndStructure;
class PipeConnector;
class Pipeline;
} // namespace kvon

namespace kvon::ModelCore::ModelWater {

class DrainageCreationContext : public ICreationContext {
public:
    std::wstring name;                    // empty: none
    std::wstring parentTable, parentGuid; // the owning road's; empty for a sketched network
};

class DrainagePipelineCreationContext : public DrainageCreationContext {
public:
    FeatureType featureType() const override { return FeatureType_DrainagePipeline; }
};

class DrainageConnectorCreationContext : public DrainageCreationContext {
public:
    FeatureType featureType() const override { return FeatureType_DrainageConnector; }
};

class DrainageEndStructureCreationContext : public DrainageCreationContext {
public:
    FeatureType featureType() const override { return FeatureType_DrainageEndStructure; }
};

// The feature database's row objects of a drainage class, new and unsaved.
std::shared_ptr<Pipeline> createPipeline(Database* db, ClassID classId);
std::shared_ptr<PipeConnector> createPipeConnector(Database* db, ClassID classId);
std::shared_ptr<DrainageEndStructure> createDrainageEndStructure(Database* db, ClassID classId);

// A new drainage feature of the session for a drainage context; null for
// another context, a read-only model or one without a class of that type.
std::shared_ptr<IFeature> createDrainageFeature(Database* db, int64_t ctx, const ICreationContext* context);

} // namespace kvon::ModelCore::ModelWater
