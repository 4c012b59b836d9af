#pragma once

// The UI feature "settings": carries the view settings panel of an open
// model, at present the Sun & Sky panel. The settings module makes one
// feature each time a model session loads, registers it, has its context
// create the panel, and unregisters it when the session unloads; the
// context, and with it the panel, go with the feature.
//
// Main thread only.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform {

class SettingsContext;

class SettingsFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "settings";

    SettingsFeature();
    ~SettingsFeature() override;

    // The registered feature "settings"; empty before the UI platform is
    // initialised, when none is registered, or when the feature of that
    // name is of another class.
    static std::shared_ptr<SettingsFeature> Get();

    // The context (a SettingsContext).
    std::shared_ptr<widget::UIContext> getRoot() const override;
    SettingsContext* getContext() const { return m_context.get(); }

private:
    std::shared_ptr<SettingsContext> m_context;
};

} // namespace kvon::uiplatform
