#pragma once

// The UI feature "ViewOptions": carries the view-settings panel of an open
// model through its root context. The design-view module makes one when a
// model session loads and unregisters it when the session unloads; the
// context, and with it the panel, go with the feature.
//
// Main thread only.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform {

class DesignViewContext;

class DesignViewFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "ViewOptions";

    DesignViewFeature();
    ~DesignViewFeature() override;

    // The registered feature "ViewOptions"; empty before the UI platform is
    // initialised, when none is registered or when it is of another class.
    static std::shared_ptr<DesignViewFeature> Get();

    // The context (a DesignViewContext).
    std::shared_ptr<widget::UIContext> getRoot() const override;
    DesignViewContext* getContext() const { return m_context.get(); }

private:
    std::shared_ptr<DesignViewContext> m_context;
};

} // namespace kvon::uiplatform
