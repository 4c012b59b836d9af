#pragma once

// What every controller of an object card holds: the feature the card is
// about and the model context its lookups pass. The card commit sequence,
// which applies a card's edits to the bridge that owns the feature, is here
// too, so that every card commits alike. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <set>

namespace kvon {

namespace ModelCore {
class IFeature;
class IBridgeModel;
} // namespace ModelCore

class BridgeObjectCardBaseController {
public:
    BridgeObjectCardBaseController(long long modelContext, const ClassFeatureID& featureId);
    BridgeObjectCardBaseController(const BridgeObjectCardBaseController&) = default;
    BridgeObjectCardBaseController& operator=(const BridgeObjectCardBaseController&) = default;
    virtual ~BridgeObjectCardBaseController();

    const ClassFeatureID& featureId() const { return m_featureId; }
    long long modelContext() const { return m_modelContext; }

    // The card commit sequence for `feature` (the card's) of `bridge`: the
    // bridge's and its settings' pending changes, the feature's write-back,
    // the bridge's drawn box as `extent`, the classes it touches, and, when
    // asked and not in Tessaly mode, its parts' lengths anew. Always true.
    static bool commitCard(long long modelContext, ModelCore::IFeature* feature, ModelCore::IBridgeModel& bridge,
                           std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);
    // Its first three steps only (no extent, classes or lengths).
    static bool commitCardChanges(ModelCore::IFeature* feature, ModelCore::IBridgeModel& bridge);
    // Its last step: the bridge's parts' lengths anew, unless in Tessaly
    // mode or without the extension service.
    static void regenerateCardLengths(long long modelContext, ModelCore::IBridgeModel& bridge);

protected:
    ClassFeatureID m_featureId;
    long long m_modelContext = 0;
};

} // namespace kvon
