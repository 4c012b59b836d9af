#pragma once

// The process's cache of 3-D model converters, one per model file read.
// No model converter exists in this build, so the cache never holds one;
// Clear is still called at shut-down so the application's order stays whole.

namespace kvon {

class ModelConverterCache {
public:
    static ModelConverterCache& Instance();

    // Releases every cached converter.
    void Clear();

private:
    ModelConverterCache() = default;
};

} // namespace kvon
