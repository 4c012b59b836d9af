#pragma once

// The bridge and the tunnel handler: after a road is created or updated,
// the structures of one kind that stand on it are laid again on its new
// geometry, listed in the update record and their classes kept for
// collectUpdatedAssets until the next begin event.

#include "RoadUpdateHandler.h"

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon::ModelCore {
struct RoadStructure;
namespace RPS {
class RPSIndex;
}
} // namespace kvon::ModelCore

namespace kvon {

class StructureUpdateHandler : public RoadUpdateHandler {
public:
    void collectUpdatedAssets(FeatureUpdate::UpdatedAssetsInfo& info) override;
    void reset() override;

protected:
    void onRoadCreated(const Dom& change, Dom& update) override;
    void onRoadUpdated(const Dom& change, Dom& update) override;
    void updateStructures(const Dom& change, Dom& update);

    // The RPS references of the road that the edit made or changed (the
    // change set of the change record, else of the update record).
    static std::set<std::wstring> ChangedReferences(const Dom& change, const Dom& update);
    // Re-lays the structures of the road near the changed references (all
    // of them where none or no pieces are known) by `rule` and answers
    // those updated.
    virtual std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context,
                                                             int rule, const std::set<std::wstring>& changed) = 0;
    // Whether the structure stands within 100 of a changed piece.
    static bool Affected(const ModelCore::IRoadModel& road, const ModelCore::RPS::RPSIndex* pieces,
                         const ModelCore::RoadStructure& structure, const std::set<std::wstring>& changed);
    virtual const char* ruleKey() const = 0;
    virtual const char* listKey() const = 0;

    // The road's regions whose terrain its gradings reshape, for the
    // spatial-dependency pass: those of the changed pieces, else between
    // its first and last station; false for a road without stations.
    bool postRoadGradingAreas(const ModelCore::IRoadModel& road, const ModelCore::RPS::RPSIndex* pieces,
                              const std::set<std::wstring>& changed) const;
    void noteClasses(const std::set<short>& classes);

private:
    std::set<short> m_classes;
};

class BridgeUpdateHandler : public StructureUpdateHandler {
protected:
    std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context, int rule,
                                                     const std::set<std::wstring>& changed) override;
    const char* ruleKey() const override;
    const char* listKey() const override;
};

class TunnelUpdateHandler : public StructureUpdateHandler {
protected:
    std::vector<ClassFeatureID> updateRoadStructures(const ModelCore::IRoadModel& road, int64_t context, int rule,
                                                     const std::set<std::wstring>& changed) override;
    const char* ruleKey() const override;
    const char* listKey() const override;
};

} // namespace kvon
