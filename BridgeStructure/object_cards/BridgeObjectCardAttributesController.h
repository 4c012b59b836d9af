#pragma once

// The bridge card's attributes: bridge type, design standard, road-deck
// style, length and width. Shown only for a bridge on a road.

#include "BridgeObjectCardBaseController.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <set>
#include <string>
#include <vector>

namespace kvon {

class BridgeObjectCardController;
class IBridgeObjectCardAttributesView;

class BridgeObjectCardAttributesController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardAttributesController(long long modelContext, const ClassFeatureID& bridge,
                                         BridgeObjectCardController* owner);
    BridgeObjectCardAttributesController(const BridgeObjectCardAttributesController&) = default;
    BridgeObjectCardAttributesController& operator=(const BridgeObjectCardAttributesController&) = default;
    ~BridgeObjectCardAttributesController() override;

    void initialize(IBridgeObjectCardAttributesView* view);
    // The model's answer; the card is shown anew when it took the type.
    // `confirmed` changes nothing.
    bool updateBridgeType(ModelCore::BridgeModel::GirderType type, bool confirmed);
    // Stored in the bridge and, with the extension service, as the user's
    // default; the card shown anew. Whether the service was there.
    bool updateBridgeDesignStandardType(ModelCore::BridgeModel::BridgeDesignStandardType standard);
    // False for a bridge whose road keeps its own style across it.
    bool updateBridgeRoadDeckStyle(const std::wstring& style);
    // The card's commit, the road left as it is.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeObjectCardController* m_owner = nullptr;
    IBridgeObjectCardAttributesView* m_view = nullptr;
    std::vector<ModelCore::BridgeModel::GirderType> m_bridgeTypes;
    std::set<ModelCore::BridgeModel::BridgeDesignStandardType> m_designStandards;
};

} // namespace kvon
