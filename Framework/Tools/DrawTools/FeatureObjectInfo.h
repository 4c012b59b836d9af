#pragma once

// Ten texts that travel with a feature being drawn or edited; the edit
// gizmos copy them along without reading them.

#include <array>
#include <string>

namespace kvon {

struct FeatureObjectInfo {
    virtual ~FeatureObjectInfo();
    std::array<std::wstring, 10> texts;
};

} // namespace kvon
