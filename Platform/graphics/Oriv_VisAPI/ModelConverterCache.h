#pragma once

// The process's cache of 3-D model converters, one per model file read.
// No model converter exists in this build, so the cache never holds one;
// Clear is still called at shut-down so the application's order stays whole.

#include <functional>
#include <string>

namespace kvon {

class ModelConverterCache {
public:
    static ModelConverterCache& Instance();

    // Releases every cached converter.
    void Clear();
    // Calls back with each file extension a converter reads, until the
    // callback answers false. With no converter it is never called.
    void GetExtensions(const std::function<bool(const std::wstring&)>& callback) const;

private:
    ModelConverterCache() = default;
};

} // namespace kvon
