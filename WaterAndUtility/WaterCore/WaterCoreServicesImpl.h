#pragma once

#include "IWaterCoreServices.h"

namespace kvon {

// The registered water service. Holds no state: each operation looks up the
// outside services it needs when it is called.
class WaterCoreServicesImpl : public WaterCore::IWaterCoreServices {
public:
    bool flagLowRunoffSurfaces(std::map<std::wstring, WaterCore::RunoffSurfaceFlag>& surfaces) override;
    std::shared_ptr<RuleSystem::ProceduralRuleSession> getRuleSession() override;
    int updateCulvertsOnDesignRoads(Database* database, int32_t unused,
                                    const std::vector<ClassFeatureID>& ids) override;
    void refreshFeaturesUsingStyles(Database* database, std::set<std::wstring>& styleNames,
                                    ClassType classType) override;
    bool addDrainageNetworkWhenRoadCreated(std::shared_ptr<const ModelCore::IRoadModel> road) override;
    bool addDrainageNetworkToRoad(std::shared_ptr<const ModelCore::IRoadModel> road,
                                  WaterCore::DirtyRegionMap& dirtyRegions) override;
    void addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOp operation,
                                                     std::shared_ptr<ModelCore::IRoadModel> road,
                                                     const LocalCSTransforms* localCS,
                                                     const WaterCore::FeatureIdMap& crossedFeatures,
                                                     WaterCore::DirtyRegionMap& dirtyRegions, int& counter) override;
    bool isUserDefinedHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> watershed) override;
    bool copyHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> source,
                       std::shared_ptr<ModelCore::ModelWater::IWatershedModel> target) override;
    void onStylesChanged(Database* database, const std::set<std::wstring>& styleNames) override;
    int removeDrainageAlongDesignRoads(WaterCore::FeatureIdMap& removed, Database* database,
                                       const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                       ClassType selector) override;
    int removeDrainageAlongRoads(WaterCore::FeatureIdMap& removed, Database* database,
                                 const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                 ClassType selector) override;
};

} // namespace kvon
