#include "ServiceNotifications.h"

namespace kvon {

void ServiceNotificationInfo::GetMessageTextAndLink(QString& messageText, QString& messageLink) const
{
    messageText = QString::fromStdWString(text);
    messageLink = QString::fromStdWString(link);
}

void OpListNotifications::Initialize(const AccessInfo& /*access*/, bool /*synchronous*/)
{
    m_result.clear();
}

bool OpListNotifications::Execute()
{
    // No cloud service to ask.
    m_result.clear();
    return false;
}

} // namespace kvon
