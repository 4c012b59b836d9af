#pragma once

// The process-wide registry of notification handlers by identifier. It owns
// no handler: whoever registers one unregisters it before it goes. No lock:
// registration and lookup happen on the main thread.

#include <Framework/ModelData/NotificationHandler.h>

#include <map>

namespace kvon {

class NotificationManager {
public:
    virtual ~NotificationManager();

    static NotificationManager* GetInstance();

    // Replaces any handler of the identifier; a null handler or identifier 0
    // only removes it.
    void RegisterHandler(NotificationHandler::HandlerId id, NotificationHandler* handler);
    void UnregisterHandler(NotificationHandler::HandlerId id);
    NotificationHandler* GetHandler(NotificationHandler::HandlerId id) const;

private:
    NotificationManager() = default;

    std::map<NotificationHandler::HandlerId, NotificationHandler*> m_handlers;
    static NotificationManager sm_notificationManager;
};

} // namespace kvon
