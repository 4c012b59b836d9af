/*
 * Both public removal calls end in one private helper, which logs the arguments and then answers
 * from a list the test fills in beforehand. Style changes are logged the same way, without an
 * answer. The logs are public and grow in call order, and nothing here clears them, so a test that
 * reuses a stub sees earlier calls too.
 */
#pragma once

// The water library's service as other libraries see it: it records the
// removals it is asked for and names the features `along` holds, and the
// style changes it hears of; every other operation does nothing.

#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>

#include <set>
#include <string>
#include <vector>

namespace oriv::test {

class WaterCoreServicesStub : public kvon::WaterCore::IWaterCoreServices {
public:
    struct Removal {
        std::set<kvon::ClassFeatureID> roads;
        bool keepFeatures = false;
        kvon::ClassType selector = 0;
        bool roadRows = true; // the DesignRoads form: rows of design roads
    };
    std::vector<Removal> removals;
    // Set by the test, by class. Neither the roads nor the selector of a call filters it.
    kvon::WaterCore::FeatureIdMap along;
    std::vector<std::set<std::wstring>> stylesChanged;
    // Runs parallel to stylesChanged: entry i of both comes from the same call. The pointers are
    // not owned.
    std::vector<kvon::Database*> styleDatabases;

    bool flagLowRunoffSurfaces(std::map<std::wstring, kvon::WaterCore::RunoffSurfaceFlag>&) override { return true; }
    std::shared_ptr<RuleSystem::ProceduralRuleSession> getRuleSession() override { return nullptr; }
    int updateCulvertsOnDesignRoads(kvon::Database*, int32_t, const std::vector<kvon::ClassFeatureID>&) override
    {
        return 0;
    }
    void refreshFeaturesUsingStyles(kvon::Database*, std::set<std::wstring>&, kvon::ClassType) override {}
    bool addDrainageNetworkWhenRoadCreated(std::shared_ptr<const kvon::ModelCore::IRoadModel>) override
    {
        return false;
    }
    bool addDrainageNetworkToRoad(std::shared_ptr<const kvon::ModelCore::IRoadModel>,
                                  kvon::WaterCore::DirtyRegionMap&) override
    {
        return false;
    }
    // The dirty regions and the int stay as the caller set them.
    void addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOp, std::shared_ptr<kvon::ModelCore::IRoadModel>,
                                                     const kvon::LocalCSTransforms*,
                                                     const kvon::WaterCore::FeatureIdMap&,
                                                     kvon::WaterCore::DirtyRegionMap&, int&) override
    {
    }
    bool isUserDefinedHydrology(std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel>) override
    {
        return true;
    }
    bool copyHydrology(std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel>,
                       std::shared_ptr<kvon::ModelCore::ModelWater::IWatershedModel>) override
    {
        return false;
    }
    void onStylesChanged(kvon::Database* database, const std::set<std::wstring>& styleNames) override
    {
        // Push to both vectors together, or their indexes no longer match.
        styleDatabases.push_back(database);
        stylesChanged.push_back(styleNames);
    }
    int removeDrainageAlongDesignRoads(kvon::WaterCore::FeatureIdMap& removed, kvon::Database* database,
                                       const std::set<kvon::ClassFeatureID>& roads, bool keepFeatures,
                                       kvon::ClassType selector) override
    {
        // The last argument is all that tells the two public forms apart in the log.
        return remove(removed, database, roads, keepFeatures, selector, true);
    }
    int removeDrainageAlongRoads(kvon::WaterCore::FeatureIdMap& removed, kvon::Database* database,
                                 const std::set<kvon::ClassFeatureID>& roads, bool keepFeatures,
                                 kvon::ClassType selector) override
    {
        return remove(removed, database, roads, keepFeatures, selector, false);
    }

private:
    int remove(kvon::WaterCore::FeatureIdMap& removed, kvon::Database*, const std::set<kvon::ClassFeatureID>& roads,
               bool keepFeatures, kvon::ClassType selector, bool roadRows)
    {
        // Logged first, so a call is recorded even when there is nothing to name. The values
        // follow the field order of Removal.
        removals.push_back({roads, keepFeatures, selector, roadRows});
        int count = 0;
        for (const auto& [cls, ids] : along) {
            // Appends, so ids the caller already had in the map stay and repeats are kept. With
            // two ids under one class and one under another, a call adds three and returns 3; a
            // second call with the same map returns 3 again and leaves six, since the source list
            // is never emptied.
            removed[cls].insert(removed[cls].end(), ids.begin(), ids.end());
            count += static_cast<int>(ids.size());
        }
        return count;
    }
};

} // namespace oriv::test
