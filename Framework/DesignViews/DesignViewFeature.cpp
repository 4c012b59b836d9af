/*
 * Gives the UI platform a feature registered under a fixed name that holds one root context from
 * construction to destruction, so that other code can find the panel's context through the
 * platform.
 */
#include "DesignViewFeature.h"

#include "DesignViewContext.h"

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon::uiplatform {

DesignViewFeature::DesignViewFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_context(std::make_shared<DesignViewContext>(this))
{
}

DesignViewFeature::~DesignViewFeature()
{
    // Released before the base class goes, because the context was handed a raw pointer to this
    // feature.
    m_context.reset();
}

std::shared_ptr<DesignViewFeature> DesignViewFeature::Get()
{
    if (!service::UIPlatform::IsInitialized())
        return {};
    return std::dynamic_pointer_cast<DesignViewFeature>(service::UIPlatform::Instance().getFeature(FEATURE_NAME));
}

std::shared_ptr<widget::UIContext> DesignViewFeature::getRoot() const
{
    return m_context;
}

} // namespace kvon::uiplatform
