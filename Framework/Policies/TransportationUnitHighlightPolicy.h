#pragma once

// The highlight policy of railways in transportation units: a second click
// on the only selected member of a unit picks it as a part of its unit (the
// part id names the member), as a second click on a design road's
// definition picks the road's part. Stateless; installed into the registry
// by the configuration callback its registration adds.

#include <Framework/Policies/IAssetHighlightPolicy.h>

namespace kvon {

struct TransportationUnitHighlightPolicy : IAssetHighlightPolicy {
    bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                           const Vec<3, double>& hit, ObjectInfo& out) override;
};

bool registerTransportationUnitHighlightPolicy();

} // namespace kvon
