#pragma once

// What the mouse selects of a design-geometry feature, as exchanged with the
// core: in grip selections, in menu requests and in menu clicks.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <limits>
#include <string>
#include <vector>

namespace kvon {

struct SelectionInfo {
    std::string typeString;
    std::string gripTypeString;
    std::vector<std::string> elemIds;
    ClassFeatureID cfid;
    ClassFeatureID assetCfid;
    Vec3d mouseLocLCS{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::quiet_NaN()};
    std::string className;
    bool planView = true;
    bool useAssetLevel = true;

    bool isValid() const { return !typeString.empty() && cfid.isValid(); }

    Dom toDom() const;
    // Missing keys read as empty, default ids, (0, 0, 0) and false flags.
    static SelectionInfo fromDom(const Dom& dom);
};

} // namespace kvon
