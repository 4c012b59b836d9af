#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

#include <memory>

namespace kvon {

class PreviewFeature;

// Passes while one preview feature is available and enabled. Fails until
// initialize gives it its feature. Main thread.
class PreviewFeatureCheck : public IFeatureOpCheck {
public:
    PreviewFeatureCheck();
    ~PreviewFeatureCheck() override;

    // Follows `feature` from now on; only the first call counts.
    void initialize(const std::shared_ptr<PreviewFeature>& feature);

private:
    void evaluate();

    bool m_initialized = false;
    // Kept alive here rather than inside its own properties' handlers, which
    // would hold it in a cycle.
    std::shared_ptr<PreviewFeature> m_feature;
};

} // namespace kvon
