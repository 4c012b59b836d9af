#pragma once

// The root UI object of the road cross-section view feature.

#include <UIPlatform/API/UIContext.h>

#include <string>

namespace kvon {

class RoadCrossSectionViewContext : public uiplatform::widget::UIContext {
public:
    RoadCrossSectionViewContext(uiplatform::service::UIPlatformFeature* feature, const std::string& featureName);
    ~RoadCrossSectionViewContext() override;

    std::string getType() const override { return m_type; }

private:
    std::string m_type;
};

} // namespace kvon
