#pragma once

#include <memory>
#include <vector>

namespace kvon {

class KvonApplication;
class PreviewFeature;

// The preview features that ship with the framework ("LandAreas"). Owned by
// the application, which asks it to register them once the preview-feature
// manager exists.
class BuiltinPreviewFeatures {
public:
    explicit BuiltinPreviewFeatures(KvonApplication* application);
    ~BuiltinPreviewFeatures();
    BuiltinPreviewFeatures(const BuiltinPreviewFeatures&) = delete;
    BuiltinPreviewFeatures& operator=(const BuiltinPreviewFeatures&) = delete;

    // Registers the built-in features with the current manager; switching
    // one of them on or off then closes the open document. False when there
    // is no manager or the registration was refused.
    bool registerPreviewFeatures();

private:
    KvonApplication* m_application;
    // The registered features, to drop this object's handler from them.
    std::vector<std::weak_ptr<PreviewFeature>> m_features;
};

} // namespace kvon
