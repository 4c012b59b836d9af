#pragma once

// The small drop-down below the stack's manage button: "Customize
// Attributes" enters the customize-attributes mode, "Reset Layout" puts the
// shared panels back to their defaults. The stack must exist.

#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <signals.h>

#include <memory>

namespace kvon::uiplatform::controls {
class PushButton;
}

namespace kvon {

class StackManagementDropdown : public uiplatform::dropdown::Dropdown {
public:
    StackManagementDropdown();
    ~StackManagementDropdown() override;

    uiplatform::controls::PushButton* customizeButton() const { return m_customizeButton.get(); }
    uiplatform::controls::PushButton* dockAllButton() const { return m_dockAllButton.get(); }

    signals::signal<void()> customizeClicked;
    signals::signal<void()> dockAllClicked;

private:
    std::shared_ptr<uiplatform::controls::PushButton> m_customizeButton;
    std::shared_ptr<uiplatform::controls::PushButton> m_dockAllButton;
    signals::connections m_buttonConnections;
};

} // namespace kvon
