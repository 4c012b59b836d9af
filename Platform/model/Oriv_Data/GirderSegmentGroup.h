#pragma once

// The girder segment groups of a bridge (ClassType_GirderGroup): the girders
// of one span. A girder names its group through its span in its definition,
// which the model core reads (IBridgeGirder::girderGroup).

#include <Oriv_Data/ClassTypes.h>

#include <string>

namespace kvon {

struct GirderSegmentGroup {
    static constexpr ClassType ClassTypeNumber = ClassType_GirderGroup;
    // The table a new model keeps them in.
    static const std::wstring& DbTableName();
};

} // namespace kvon
