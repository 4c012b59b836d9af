#pragma once

// One result of the feature search, in the field order in which the heads-up
// display sends results to its search panel.

#include <cstdint>
#include <string>

namespace kvon {

struct SearchResultItemInfo {
    // The row's "ID"; -1: an unusable result.
    int64_t featureId = -1;
    std::wstring name;
    std::wstring description;
    // The database class of the row's table; 0xffff: an unusable result.
    uint16_t classId = 0xffff;
    std::wstring className;
    // "img://qrc" followed by the class's default icon path without its ':'.
    std::wstring iconPath;
};

} // namespace kvon
