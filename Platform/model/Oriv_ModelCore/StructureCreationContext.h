#pragma once

// What a new structure on a road is made from (handed to
// CacheManager::createFeature).

#include <Oriv_ModelCore/FeatureType.h>

#include <memory>
#include <string>

namespace kvon::ModelCore {

class IRoadModel;

struct StructureCreationContext {
    StructureCreationContext(std::shared_ptr<IRoadModel> road, FeatureType type, std::wstring styleIdentifier,
                             double startStation = 0.0, double endStation = 0.0)
        : road(std::move(road)), type(type), styleIdentifier(std::move(styleIdentifier)),
          startStation(startStation), endStation(endStation)
    {
    }

    std::shared_ptr<IRoadModel> road;
    FeatureType type;             // FeatureType_Bridge or FeatureType_Tunnel
    std::wstring styleIdentifier; // the bridge style
    // Where along the road the structure lies: a structure row needs its
    // range from the start.
    double startStation;
    double endStation;
};

} // namespace kvon::ModelCore
