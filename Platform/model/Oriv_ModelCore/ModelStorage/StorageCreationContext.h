#pragma once

// What a new drainage basin or bioretention area is made with through the
// feature cache (CacheManager::createFeature): its kind and, for a basin,
// its analysis record. Both make features of type 23.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/ModelStorage/DrainageBasinAnalysisData.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>

namespace kvon::ModelCore {

class ICreationContext {
public:
    virtual ~ICreationContext();
    virtual FeatureType featureType() const = 0;
};

namespace ModelStorage {

class BioretentionCreationContext : public ICreationContext {
public:
    FeatureType featureType() const override { return FeatureType_DrainageBasin; }
};

class DrainageBasinCreationContext : public ICreationContext {
public:
    explicit DrainageBasinCreationContext(const DrainageBasinAnalysisData& data) : analysisData(data) {}
    FeatureType featureType() const override { return FeatureType_DrainageBasin; }
    DrainageBasinAnalysisData analysisData;
};

} // namespace ModelStorage
} // namespace kvon::ModelCore
