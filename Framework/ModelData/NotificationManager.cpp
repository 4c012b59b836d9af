#include "NotificationManager.h"

namespace kvon {

NotificationManager NotificationManager::sm_notificationManager;

NotificationManager::~NotificationManager() = default;

NotificationManager* NotificationManager::GetInstance()
{
    return &sm_notificationManager;
}

void NotificationManager::RegisterHandler(NotificationHandler::HandlerId id, NotificationHandler* handler)
{
    m_handlers.erase(id);
    if (id != NotificationHandler::NoHandler && handler)
        m_handlers[id] = handler;
}

void NotificationManager::UnregisterHandler(NotificationHandler::HandlerId id)
{
    m_handlers.erase(id);
}

NotificationHandler* NotificationManager::GetHandler(NotificationHandler::HandlerId id) const
{
    const auto it = m_handlers.find(id);
    return it == m_handlers.end() ? nullptr : it->second;
}

} // namespace kvon
