#include <UIPlatform/API/scripting/ScriptingPlatformContext.h>

namespace kvon::uiplatform::scripting {

ScriptingPlatformContext::ScriptingPlatformContext(service::UIPlatformFeature* feature) : UIContext(feature) {}

ScriptingPlatformContext::~ScriptingPlatformContext() = default;

} // namespace kvon::uiplatform::scripting
