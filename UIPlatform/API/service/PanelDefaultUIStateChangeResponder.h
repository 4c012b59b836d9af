#pragma once

// What a panel does when the application moves between the home screen and
// an open model: a floating panel is hidden on the home screen (and may not
// be shown there) and, when made with restoreOnModel, comes back when a
// model opens if it was visible before. A panel that leaves the stack is
// brought in line with the current state.

#include <UIPlatform/API/service/IUIStateChangeResponder.h>

#include <memory>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon::uiplatform::panel {
class Panel;
}

namespace kvon::uiplatform::service {

class PanelDefaultUIStateChangeResponder : public IUIStateChangeResponder {
public:
    PanelDefaultUIStateChangeResponder(panel::Panel& panel, bool restoreOnModel);
    // Copies the state; binds and registers nothing.
    PanelDefaultUIStateChangeResponder(const PanelDefaultUIStateChangeResponder& other);
    ~PanelDefaultUIStateChangeResponder() override;

    void onStateTransitioned(const StatePtr& from, const StatePtr& to) override;

protected:
    virtual void modifyPanelForState(const StatePtr& state);

private:
    void onInStackChanged(bool inStack);

    panel::Panel& m_panel;
    bool m_restoreOnModel;
    bool m_wasVisible = false;
    // The properties this responder bound to; unbound on destruction.
    std::weak_ptr<kvon::Platform::Properties::Property> m_inStack;
    std::weak_ptr<kvon::Platform::Properties::Property> m_visible;
};

} // namespace kvon::uiplatform::service
