#pragma once

// The UI feature that owns the convert panel's UI context; the component
// tool manager registers it for its life.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon {

class ConvertToComponentRoadPanelContext;

class ConvertToComponentRoadPanelFeature : public uiplatform::service::UIPlatformFeature {
public:
    static constexpr const char* Name = "ConvertToComponentRoadPanelFeature";

    ConvertToComponentRoadPanelFeature();
    ~ConvertToComponentRoadPanelFeature() override;

    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<ConvertToComponentRoadPanelContext> m_root;
};

} // namespace kvon
