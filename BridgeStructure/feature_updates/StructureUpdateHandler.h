#pragma once

// The bridge and the tunnel handler: after a road is created or updated,
// the structures of one kind that stand on it are laid again on its new
// geometry, listed in the update record and their classes kept for
// collectUpdatedAssets until the next begin event.

#include "RoadUpdateHandler.h"

#include <Oriv_Platform/ClassFeatureID.h>

#include <set>
#include <vector>

namespace kvon {

class StructureUpdateHandler : public RoadUpdateHandler {
public:
    void collectUpdatedAssets(FeatureUpdate::UpdatedAssetsInfo& info) override;
    void reset() override;

protected:
    void onRoadCreated(const Dom& change, Dom& update) override;
    void onRoadUpdated(const Dom& change, Dom& update) override;
    void updateStructures(const Dom& change, Dom& update);

    // Re-lays the structures of the road by `rule` and answers those updated.
    virtual std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context,
                                                             int rule) = 0;
    virtual const char* ruleKey() const = 0;
    virtual const char* listKey() const = 0;

    // The road's region between its first and last station, whose terrain
    // its gradings reshape, for the spatial-dependency pass.
    void postRoadGradingArea(const ModelCore::IRoadModel& road) const;
    void noteClasses(const std::set<short>& classes);

private:
    std::set<short> m_classes;
};

class BridgeUpdateHandler : public StructureUpdateHandler {
protected:
    std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context,
                                                     int rule) override;
    const char* ruleKey() const override;
    const char* listKey() const override;
};

class TunnelUpdateHandler : public StructureUpdateHandler {
protected:
    std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context,
                                                     int rule) override;
    const char* ruleKey() const override;
    const char* listKey() const override;
};

} // namespace kvon
