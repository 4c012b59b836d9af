#pragma once

// What a new design road is made from (filled by the road draw tools, handed
// to CacheManager::createFeature).

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon::ModelCore {

struct RoadCreationContext {
    std::wstring className;       // class of the new road
    std::wstring designStandards; // design-standards name
    std::wstring roadFunction;
    std::wstring styleName;
    double designSpeed = 0.0;
    Vec3d position;
    const Dom* options = nullptr; // the featurizer's options; not owned
};

} // namespace kvon::ModelCore
