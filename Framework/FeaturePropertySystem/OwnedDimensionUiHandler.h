#pragma once

// The dimension labels a handler draws with: on its owner's canvas and in
// its owner's frame, so that a handler on another view's canvas takes its
// labels along.

#include <Framework/FeaturePropertySystem/Annotation/DimensionUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class OwnedDimensionUiHandler : public DimensionUiHandler {
public:
    OwnedDimensionUiHandler(const FeaturePropertyUiHandlerBase& owner, NavToolBase* tool,
                            std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~OwnedDimensionUiHandler() override;

    ICanvas* canvas() const override;
    const LocalCSTransforms* localEditCS() const override;

private:
    const FeaturePropertyUiHandlerBase& m_owner;
};

} // namespace DesignGeometry
} // namespace kvon
