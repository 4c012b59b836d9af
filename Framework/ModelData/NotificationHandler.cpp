#include "NotificationHandler.h"

namespace kvon {

NotificationHandler::~NotificationHandler() = default;

void NotificationHandler::fireNotify(const NotificationInfo* info)
{
    notified.emit(true, info);
}

} // namespace kvon
