#pragma once

// The root UI object of the convert panel's feature.

#include <UIPlatform/API/UIContext.h>

#include <string>

namespace kvon {

class ConvertToComponentRoadPanelContext : public uiplatform::widget::UIContext {
public:
    ConvertToComponentRoadPanelContext(uiplatform::service::UIPlatformFeature* feature, const std::string& objectName);
    ~ConvertToComponentRoadPanelContext() override;

    std::string getType() const override { return m_objectName; }

private:
    std::string m_objectName;
};

} // namespace kvon
