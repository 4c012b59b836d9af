#include "UserNotificationUiHandler.h"

namespace kvon {
namespace DesignGeometry {

UserNotificationUiHandler::UserNotificationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

UserNotificationUiHandler::~UserNotificationUiHandler() = default;

void UserNotificationUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void UserNotificationUiHandler::clearAll() {}

void UserNotificationUiHandler::removeUi(const std::vector<std::string>&) {}

void UserNotificationUiHandler::hideAll() {}

void UserNotificationUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
