#pragma once

// The highlight policies of bridges (ClassType_Bridge) and their parts: with
// nothing selected a click on a part selects the whole bridge; with the
// bridge selected it selects the part; girders and their girder
// segment groups select each other; a second click on a selected
// pier, deck or other part selects the bridge again. A selected group
// lights up its girders. Parts name their bridge by its GUID (the parent
// GUID); a girder names its group through its span, which the model core
// reads. Stateless;
// installed into the registry by the configuration callback that
// registerBridgeHighlightPolicies adds.

#include <Framework/Policies/IAssetHighlightPolicy.h>

#include <string>

namespace kvon {

struct BridgeBaseHighlightPolicy : IAssetHighlightPolicy {
    bool customSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked, ClassType target,
                            ObjectInfo& out) override;
};

struct GirderSegmentGroupHighlightPolicy : BridgeBaseHighlightPolicy {
    bool customSelectSet(Database* db, const fdo::Expression& filter, std::shared_ptr<api::SelectionSet>& set) override;
};

struct BridgeHighlightPolicy : BridgeBaseHighlightPolicy {
    // A second click on a selected constrained definition takes the bridge
    // whose station range holds the clicked station strictly; not while the
    // edit tool is current on a design road.
    bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                           const Vec<3, double>& hit, ObjectInfo& out) override;
};

// Adds the configuration callback and the select tables; true.
bool registerBridgeHighlightPolicies();

} // namespace kvon
