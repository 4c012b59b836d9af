/*
 * Hands the feature to the UIContext base and keeps the object name, which getType() reports as
 * this object's type.
 */
#include "ConvertToComponentRoadPanelContext.h"

namespace kvon {

ConvertToComponentRoadPanelContext::ConvertToComponentRoadPanelContext(uiplatform::service::UIPlatformFeature* feature,
                                                                       const std::string& objectName)
    : UIContext(feature), m_objectName(objectName)
{
}

ConvertToComponentRoadPanelContext::~ConvertToComponentRoadPanelContext() = default;

} // namespace kvon
