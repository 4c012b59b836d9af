#pragma once

// The water library's dynamic service. Other libraries never link the water
// library for these operations: they fetch this interface by type from the
// DynamicServiceManager (an empty pointer when it is not registered) and
// skip the call without it.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace solvane {
enum CulvertOp : int32_t;
}

namespace RuleSystem {
class ProceduralRuleSession;
}

namespace kvon {
class Database;
class LocalCSTransforms;
namespace ModelCore {
class IRoadModel;
namespace ModelWater {
class IWatershedModel;
}
} // namespace ModelCore
} // namespace kvon

namespace kvon::WaterCore {

// A surface's runoff record: the caller's own field, and the flag set to 1
// for a surface that sheds little runoff.
struct RunoffSurfaceFlag {
    int64_t value = 0;
    int32_t flag = 0;
};

using FeatureIdMap = std::map<ClassID, std::vector<int64_t>>;
using DirtyRegionMap = std::map<ClassID, std::vector<BBox2d>>;

class IWaterCoreServices : public IDynamicServiceObject {
public:
    ~IWaterCoreServices() override;

    virtual bool flagLowRunoffSurfaces(std::map<std::wstring, RunoffSurfaceFlag>& surfaces) = 0;
    virtual std::shared_ptr<RuleSystem::ProceduralRuleSession> getRuleSession() = 0;
    virtual int updateCulvertsOnDesignRoads(Database* database, int32_t unused,
                                            const std::vector<ClassFeatureID>& ids) = 0;
    virtual void refreshFeaturesUsingStyles(Database* database, std::set<std::wstring>& styleNames,
                                            ClassType classType) = 0;
    virtual bool addDrainageNetworkWhenRoadCreated(std::shared_ptr<const ModelCore::IRoadModel> road) = 0;
    virtual bool addDrainageNetworkToRoad(std::shared_ptr<const ModelCore::IRoadModel> road,
                                          DirtyRegionMap& dirtyRegions) = 0;
    virtual void addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOp operation,
                                                             std::shared_ptr<ModelCore::IRoadModel> road,
                                                             const LocalCSTransforms* localCS,
                                                             const FeatureIdMap& crossedFeatures,
                                                             DirtyRegionMap& dirtyRegions, int& counter) = 0;
    virtual bool isUserDefinedHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> watershed) = 0;
    virtual bool copyHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> source,
                               std::shared_ptr<ModelCore::ModelWater::IWatershedModel> target) = 0;
    virtual void onStylesChanged(Database* database, const std::set<std::wstring>& styleNames) = 0;
    virtual int removeDrainageAlongDesignRoads(FeatureIdMap& removed, Database* database,
                                               const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                               ClassType selector) = 0;
    virtual int removeDrainageAlongRoads(FeatureIdMap& removed, Database* database,
                                         const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                         ClassType selector) = 0;
};

} // namespace kvon::WaterCore
