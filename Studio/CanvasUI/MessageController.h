#pragma once

// Fills the message centre's list: the cloud service's notifications, the
// internet and service warnings and the pending group invitation. It lists
// the notifications and the groups in background tasks, follows the
// service's user notifications, the network state and the cloud-project
// check, and handles clicks on the special messages.
//
// Owned by its MessageViewModel. The tasks share the controller; a
// controller that its model let go (reset, or the model's end) no longer
// touches the model, even from a task still running.

#include <Studio/CanvasUI/MessageViewModel.h>

#include <signals.h>

#include <memory>
#include <mutex>

namespace kvon {

class NotificationInfo;

class MessageController : public std::enable_shared_from_this<MessageController> {
public:
    // Use create: the tasks need the controller to be shared.
    static std::shared_ptr<MessageController> create(MessageViewModel* model);
    ~MessageController();
    MessageController(const MessageController&) = delete;
    MessageController& operator=(const MessageController&) = delete;

    // Ends every connection (waiting for calls running through them) and
    // cuts the link to the model; afterwards nothing reaches the model.
    void detach();

private:
    explicit MessageController(MessageViewModel* model);
    void initialize();
    void initServiceNotifications();
    void checkPendingInvites();
    void onUserNotification(const NotificationInfo* info);
    void handleSpecialMessageClick(MessageViewModel::MsgCategory category);
    void startPendingInvitesTask();
    void setNetworkState(bool internet, bool service);

    // Runs `call` with the model while the controller is linked to it.
    template <typename Call>
    void withModel(Call&& call);

    std::mutex m_modelMutex;
    MessageViewModel* m_model;
    signals::connections m_connections;
};

} // namespace kvon
