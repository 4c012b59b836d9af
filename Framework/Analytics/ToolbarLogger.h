#pragma once

// Reports the toolbar buttons the user activates as usage way points. It
// watches every item the toolbar announces from the moment it is attached;
// the main window attaches one to its toolbar feature when it makes the
// feature. Every subscription ends with the logger.
// Main thread (the toolbar's notifications arrive there).

#include <signals.h>

namespace kvon::uiplatform::toolbar {
class ToolbarFeature;
class ToolbarItem;
}

namespace kvon {

class ToolbarLogger {
public:
    explicit ToolbarLogger(uiplatform::toolbar::ToolbarFeature* feature);
    ~ToolbarLogger();

    ToolbarLogger(const ToolbarLogger&) = delete;
    ToolbarLogger& operator=(const ToolbarLogger&) = delete;

private:
    static void LogWendleInfo(const uiplatform::toolbar::ToolbarItem* item);

    signals::connections m_subscriptions;
};

} // namespace kvon
