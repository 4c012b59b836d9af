#pragma once

// The UI platform feature "scripting"; its root context exists from its
// loading on.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform::scripting {

class ScriptingPlatformContext;

class ScriptingPlatformFeature : public service::UIPlatformFeature {
public:
    ScriptingPlatformFeature();
    ~ScriptingPlatformFeature() override;

    std::shared_ptr<widget::UIContext> getRoot() const override;

protected:
    void onLoaded() override;

private:
    std::shared_ptr<ScriptingPlatformContext> m_root;
};

} // namespace kvon::uiplatform::scripting
