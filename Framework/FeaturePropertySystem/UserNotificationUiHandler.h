#pragma once

// Shows the notifications posted to the dispatcher while design geometry is
// drawn or edited, as the message bar at the bottom of the main window.
// Takes no properties: the dispatcher's signals drive it. Main thread.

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

private:
    void showNotification(const UserNotification& notification);
    void refreshNotification(const UserNotification& notification);

    std::vector<signals::connection> m_connections;
};

} // namespace DesignGeometry
} // namespace kvon
