#pragma once

// A source of notifications of one kind. The cloud services library makes
// the handler of its notifications and registers it with the
// NotificationManager; the shell connects to `notified`.

#include <signals.h>

namespace kvon {

class NotificationInfo;

class NotificationHandler {
public:
    enum HandlerId { NoHandler = 0, CloudServiceNotifications = 1 };

    NotificationHandler() = default;
    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;
    virtual ~NotificationHandler();

    // Calls every target with the record, in connection order, on the
    // calling thread; nothing of the record is kept.
    void fireNotify(const NotificationInfo* info);

    // The derived handler's own start; nothing here calls it.
    virtual void Start() = 0;

    signals::signal<void(const NotificationInfo*)> notified;
};

} // namespace kvon
