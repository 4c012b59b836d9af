/*
 * Joins a toolbar's item tree to the UI platform: the feature makes a ToolbarContext for itself,
 * shares it as its root, and can be looked up by its name.
 */
#include "ToolbarFeature.h"

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon::uiplatform::toolbar {

ToolbarFeature::ToolbarFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_root(std::make_shared<ToolbarContext>(this))
{
}

ToolbarFeature::~ToolbarFeature() = default;

std::shared_ptr<ToolbarFeature> ToolbarFeature::Get()
{
    if (!service::UIPlatform::IsInitialized())
        return {};
    // The cast gives an empty pointer when the feature of that name has another class.
    return std::dynamic_pointer_cast<ToolbarFeature>(service::UIPlatform::Instance().getFeature(FEATURE_NAME));
}

std::shared_ptr<widget::UIContext> ToolbarFeature::getRoot() const
{
    return m_root;
}

ToolbarContext& ToolbarFeature::getContext() const
{
    return *m_root;
}

} // namespace kvon::uiplatform::toolbar
