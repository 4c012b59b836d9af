#pragma once

// The structure (bridge or tunnel) that stands on a road where a click hit
// it: the click's station along the road's horizontal alignment, and the
// first structure the road lists whose station range holds it strictly.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

namespace kvon {

class Database;

struct StructureAtStation {
    // True, and `out` set, when the road model of `road` (a constrained
    // definition) carries a structure of `type` around the station of
    // `hit`. False without a model context, road model or alignment, when
    // the hit lies beyond the alignment's ends, when the road is a design
    // road and the edit tool is current (editing takes the click), and when
    // no such structure holds the station.
    static bool Find(Database* db, const ObjectInfo& road, const Vec<3, double>& hit, ModelCore::FeatureType type,
                     ObjectInfo& out);
};

} // namespace kvon
