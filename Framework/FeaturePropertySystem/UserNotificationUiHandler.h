#pragma once

// Shows the notifications posted to the dispatcher while design geometry is
// drawn or edited, as the message bar at the bottom of the main window.
// Takes no properties: the dispatcher's signals drive it. Main thread.
// While no tool holds one, the shell's (ShowWhileNoToolShows) shows them.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <signals.h>

#include <vector>

namespace kvon {

struct UserNotification;

namespace DesignGeometry {

class UserNotificationUiHandler : public FeaturePropertyUiHandlerBase {
public:
    UserNotificationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~UserNotificationUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    // Each hides the message bar while a notification was posted.
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // Once, at start-up: a notification posted while no tool's handler is
    // alive (a menu command refused with nothing selected) is shown all the
    // same, timed, since no tool is there to take it off the screen.
    static void ShowWhileNoToolShows();

private:
    static void present(const UserNotification& notification, bool forceTimed);
    static void refresh(const UserNotification& notification);
    static void hideShown();

    std::vector<signals::connection> m_connections;
    static int s_alive;
};

} // namespace DesignGeometry
} // namespace kvon
