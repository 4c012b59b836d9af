#pragma once

// The UI feature that owns the road cross-section panel's UI context.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon {

class RoadCrossSectionViewContext;

class RoadCrossSectionViewFeature : public uiplatform::service::UIPlatformFeature {
public:
    static constexpr const char* Name = "RoadCrossSectionViewFeature";

    RoadCrossSectionViewFeature();
    ~RoadCrossSectionViewFeature() override;

    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<RoadCrossSectionViewContext> m_root;
};

} // namespace kvon
