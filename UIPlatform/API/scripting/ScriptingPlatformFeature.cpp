#include <UIPlatform/API/scripting/ScriptingPlatformFeature.h>

#include <UIPlatform/API/scripting/ScriptingPlatformContext.h>

namespace kvon::uiplatform::scripting {

ScriptingPlatformFeature::ScriptingPlatformFeature() : UIPlatformFeature("scripting") {}

ScriptingPlatformFeature::~ScriptingPlatformFeature() = default;

std::shared_ptr<widget::UIContext> ScriptingPlatformFeature::getRoot() const
{
    return m_root;
}

void ScriptingPlatformFeature::onLoaded()
{
    m_root = std::make_shared<ScriptingPlatformContext>(this);
}

} // namespace kvon::uiplatform::scripting
