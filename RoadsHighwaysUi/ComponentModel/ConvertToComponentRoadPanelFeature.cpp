/*
 * Creates one root context along with the feature, named Name plus "RootWidget", and returns that
 * same shared object from every getRoot() call.
 */
#include "ConvertToComponentRoadPanelFeature.h"

#include "ConvertToComponentRoadPanelContext.h"

#include <string>

namespace kvon {

ConvertToComponentRoadPanelFeature::ConvertToComponentRoadPanelFeature()
    : UIPlatformFeature(Name),
      m_root(std::make_shared<ConvertToComponentRoadPanelContext>(this, std::string(Name) + "RootWidget"))
{
}

ConvertToComponentRoadPanelFeature::~ConvertToComponentRoadPanelFeature() = default;

std::shared_ptr<uiplatform::widget::UIContext> ConvertToComponentRoadPanelFeature::getRoot() const
{
    return m_root;
}

} // namespace kvon
