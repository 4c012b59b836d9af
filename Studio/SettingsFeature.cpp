/*
 * Creates the settings feature together with its root context, and finds the registered feature by
 * its name.
 */
#include "SettingsFeature.h"

#include "SettingsContext.h"

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon::uiplatform {

// The context gets a plain pointer, since the feature has no shared owner yet while it is being
// constructed.
SettingsFeature::SettingsFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_context(std::make_shared<SettingsContext>(this))
{
}

SettingsFeature::~SettingsFeature()
{
    m_context.reset();
}

std::shared_ptr<SettingsFeature> SettingsFeature::Get()
{
    if (!service::UIPlatform::IsInitialized())
        return {};
    return std::dynamic_pointer_cast<SettingsFeature>(service::UIPlatform::Instance().getFeature(FEATURE_NAME));
}

std::shared_ptr<widget::UIContext> SettingsFeature::getRoot() const
{
    return m_context;
}

} // namespace kvon::uiplatform
