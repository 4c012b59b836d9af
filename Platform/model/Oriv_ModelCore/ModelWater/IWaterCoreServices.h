#pragma once

// The water library's dynamic service. Other libraries never link the water
// library for these operations: they fetch this interface by type from the
// DynamicServiceManager (an empty pointer when it is not registered) and
// skip the call without it. Main thread only. What the operations write
// joins the caller's open edit, except where an operation names its own
// undo step.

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
    // The culverts of the design roads of these road rows follow the roads
    // again, as one undo step "Update Culverts" when any moved; the number
    // made, moved or deleted.
    virtual int updateCulvertsOnDesignRoads(Database* database, int32_t unused,
                                            const std::vector<ClassFeatureID>& ids) = 0;
    // `styleNames` gains the styles that use them; the features of the class
    // type drawn with any of them are signalled as changed.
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
    // After the content of these styles (ids) changed: roads of a changed
    // street style get their culverts updated, pipelines and pipe connectors
    // of a changed style are refreshed. Nothing at all when one id names no
    // style of the active model.
    virtual void onStylesChanged(Database* database, const std::set<std::wstring>& styleNames) = 0;
    // The culverts (selector 225), the drainage network (any other selector)
    // or both (0) of each road, gathered into `removed`; deleted unless
    // `keepFeatures`. The DesignRoads form takes road rows of design roads,
    // the other the design roads themselves. The number of ids in `removed`.
    virtual int removeDrainageAlongDesignRoads(FeatureIdMap& removed, Database* database,
                                               const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                               ClassType selector) = 0;
    virtual int removeDrainageAlongRoads(FeatureIdMap& removed, Database* database,
                                         const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                         ClassType selector) = 0;
};

} // namespace kvon::WaterCore
