#pragma once

// Where the application and its dockable panels meet: the application names
// its current main view, which panels dock against, and a docked panel
// publishes the screen box it covers (the empty box when none is docked).
// One per process, made on first use and never destroyed.

#include <Oriv_Platform/Math/BBox.h>
#include <signals.h>

#include <memory>

namespace kvon::uiplatform {

namespace widget {
class Widget;
}

class PanelMonitor {
public:
    static PanelMonitor* Instance();
    ~PanelMonitor();

    PanelMonitor(const PanelMonitor&) = delete;
    PanelMonitor& operator=(const PanelMonitor&) = delete;

    // An empty pointer clears the view; nobody is notified.
    void setView(std::shared_ptr<widget::Widget> view);
    std::shared_ptr<widget::Widget> getCurrentView() const;

    signals::signal<void(const BBox<2, int>&)> dockedPanelBoundsChanged;

private:
    PanelMonitor();

    std::shared_ptr<widget::Widget> m_currentView;
};

} // namespace kvon::uiplatform
