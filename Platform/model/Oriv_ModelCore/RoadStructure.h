#pragma once

// A structure (bridge or tunnel) as its road lists it: which feature, where
// along the road, and the style it was made with.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <string>
#include <vector>

namespace kvon::ModelCore {

struct RoadStructure {
    ClassFeatureID id;
    FeatureType type = FeatureType_None; // FeatureType_Bridge or FeatureType_Tunnel
    double startStation = 0.0;
    double endStation = 0.0;
    std::wstring styleIdentifier; // a bridge's bridge style; empty for tunnels
};

// In ascending start station.
using RoadStructureList = std::vector<RoadStructure>;

} // namespace kvon::ModelCore
