#pragma once

// The cache of feature styles of a model.
//
// Not here yet: loading, looking up and storing styles; only the id rule.

#include <string>

namespace kvon {

class StyleCache {
public:
    // True for an id that is an inline JSON style body (it begins with "{").
    static bool IsInstancedStyle(const std::wstring& id);
};

} // namespace kvon
