#pragma once

// The root context of the "scripting" feature: panels made by scripts hang
// under it.

#include <UIPlatform/API/UIContext.h>

namespace kvon::uiplatform::scripting {

class ScriptingPlatformContext : public widget::UIContext {
public:
    explicit ScriptingPlatformContext(service::UIPlatformFeature* feature);
    ~ScriptingPlatformContext() override;
};

} // namespace kvon::uiplatform::scripting
