#pragma once

// The highlight policies of tunnels (ClassType_Tunnel) and their parts
// (ClassType_TunnelComponent): a click on a part selects its whole tunnel unless the tunnel or
// another of its parts is selected already; a second click on a selected
// part selects the tunnel again. Stateless; installed into the registry by
// the configuration callback that registerTunnelHighlightPolicies adds.

#include <Framework/Policies/IAssetHighlightPolicy.h>

namespace kvon {

struct TunnelBaseHighlightPolicy : IAssetHighlightPolicy {
    bool customSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked, ClassType target,
                            ObjectInfo& out) override;
};

struct TunnelHighlightPolicy : TunnelBaseHighlightPolicy {
    // A second click on a selected constrained definition takes the tunnel
    // whose station range holds the clicked station strictly; not while the
    // edit tool is current on a design road.
    bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                           const Vec<3, double>& hit, ObjectInfo& out) override;
};

// Adds the configuration callback and the select tables; true.
bool registerTunnelHighlightPolicies();

} // namespace kvon
