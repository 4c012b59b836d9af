#pragma once

// A component assembly style made from a classic street style.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

class StyleCache;

namespace ComponentModel {

struct AssemblyStyle;

class StreetStyleAssemblyStyleConverter {
public:
    // The lane counts replace the street's unless negative. With
    // `useDefault`, a street that gives no assembly gives a copy of the
    // default component style. Null when there is nothing to give.
    static std::unique_ptr<AssemblyStyle> AssemblyStyleFromStreetStyle(StyleCache& cache, const std::wstring& streetStyleId,
                                                                       int64_t forwardLanes, int64_t backwardLanes,
                                                                       bool useDefault, Dom* extra);
};

} // namespace ComponentModel
} // namespace kvon
