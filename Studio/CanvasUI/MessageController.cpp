/*
 * Feeds a message view model with network state, service notifications and pending group invites.
 * Once created, the controller reads the current state, connects to the signals that change it and
 * starts a task for the first service queries. Updates to the model go through withModel, whose
 * mutex lets tasks and signal handlers work while detach takes the model away. Tasks hold the
 * controller by shared pointer, whereas signal handlers hold a plain pointer and rely on being
 * disconnected in detach.
 */
#include "MessageController.h"

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/NotificationHandler.h>
#include <Framework/ModelData/NotificationManager.h>
#include <Framework/ModelData/UserNotificationInfo.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_ServiceFoundation/GroupManager.h>
#include <Oriv_ServiceFoundation/NetworkHandler.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <Oriv_ServiceFoundation/ServiceNotifications.h>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace kvon {

namespace {

// Null if there is no service foundation; callers treat that as having no network.
NetworkHandler* messageControllerNetwork()
{
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    return foundation ? foundation->GetNetworkHandler() : nullptr;
}

bool messageControllerInternet(bool check)
{
    NetworkHandler* network = messageControllerNetwork();
    return network && network->canConnectToInternet(check);
}

// The comparison is exact, including case: "warning" is not L"Warning". An unknown type is logged
// and shown as an error, so its message still reaches the user.
MessageViewModel::MsgType messageControllerType(const std::wstring& type)
{
    if (type == L"Information")
        return MessageViewModel::Information;
    if (type == L"Upgrade")
        return MessageViewModel::Upgrade;
    if (type == L"Warning")
        return MessageViewModel::Warning;
    Log::Add(Log::Error, L"Unsupported service notification of type '" + type + L"'", "CanvasUI\\MessageController",
             __LINE__, "kvon::MessageController::initServiceNotifications");
    return MessageViewModel::Error;
}

} // namespace

// Works in two steps because initialize calls shared_from_this, which needs a shared pointer that
// already owns the object; in the constructor there is none yet.
std::shared_ptr<MessageController> MessageController::create(MessageViewModel* model)
{
    std::shared_ptr<MessageController> controller(new MessageController(model));
    controller->initialize();
    return controller;
}

MessageController::MessageController(MessageViewModel* model) : m_model(model) {}

MessageController::~MessageController()
{
    detach();
}

// Disconnects first, so that signals stop bringing new work, then clears the model. A task still
// running keeps the controller alive, finds no model in withModel and changes nothing.
void MessageController::detach()
{
    signals::disconnect_all(m_connections, true);
    std::lock_guard<std::mutex> lock(m_modelMutex);
    m_model = nullptr;
}

// Runs the call under the mutex, or skips it if the model is gone. The mutex is not recursive, so
// the call must not lead back into withModel or detach on the same thread.
template <typename Call>
void MessageController::withModel(Call&& call)
{
    // Held through the call, so that detach waits for it.
    std::lock_guard<std::mutex> lock(m_modelMutex);
    if (m_model)
        call(*m_model);
}

void MessageController::setNetworkState(bool internet, bool service)
{
    withModel([internet, service](MessageViewModel& model) {
        model.setInternetNotAvailable(!internet);
        // A missing service is reported only while the internet is there. Without internet, just
        // the internet message shows, since the service cannot be reached then anyway.
        model.setServiceNotAvailable(internet && !service);
    });
}

void MessageController::initialize()
{
    Service::Instance();

    if (NotificationManager* manager = NotificationManager::GetInstance()) {
        if (NotificationHandler* handler = manager->GetHandler(NotificationHandler::CloudServiceNotifications))
            m_connections += handler->notified.connect([this](const NotificationInfo* info) { onUserNotification(info); });
        MessageViewModel* model = m_model;
        // Dereferences the model directly, so create needs a non-null model whenever there is a
        // notification manager.
        m_connections += model->specialMessageClicked.connect(
            [this](MessageViewModel::MsgCategory category) { handleSpecialMessageClick(category); });
    }

    NetworkHandler* network = messageControllerNetwork();
    const bool service = network && network->canConnectToUlvarService(false);
    const bool internet = network && network->canConnectToInternet(false);
    // Sets the starting state from the current values, because the signal connected below reports
    // later changes. Without a network handler both are false and the internet counts as missing.
    setNetworkState(internet, service);
    if (network)
        m_connections += network->stateChanged.connect([this](bool internetNow, bool serviceNow) {
            setNetworkState(internetNow, serviceNow);
        });

    // The captured self keeps the controller alive until both steps have run, even if its owner
    // lets go of it meanwhile.
    Tasks::Run(L"initGenericMsgsAndInvites", [self = shared_from_this()] {
        self->initServiceNotifications();
        self->checkPendingInvites();
    });

    // The outcome of this check decides whether invites are looked up at all, so they are checked
    // again once it is settled; a pending state is skipped.
    m_connections += Service::GetFendraSupport().stateChanged.connect([this](IFeatureOpCheck* check) {
        if (check && !check->isPending())
            checkPendingInvites();
    });
}

void MessageController::initServiceNotifications()
{
    // Without internet, or if the listing fails below, no messages are added.
    if (!messageControllerInternet(true))
        return;
    OpListNotifications listing;
    listing.Initialize(AccessInfo(Service::Instance()->accessInfo()), true);
    if (!listing.Execute())
        return;
    for (const ServiceNotificationInfo& notification : listing.result()) {
        if (!notification.shown)
            continue;
        const MessageViewModel::MsgType type = messageControllerType(notification.type);
        QString text;
        QString link;
        notification.GetMessageTextAndLink(text, link);
        // Stays empty for a notification without a link. The link is copied into the action, which
        // outlives this loop.
        std::function<void()> action;
        if (!link.isEmpty())
            action = [link] { QDesktopServices::openUrl(QUrl(link)); };
        // Locks once per message and not around the loop, so detach waits for one message at most;
        // the rest are then skipped.
        withModel([&](MessageViewModel& model) { model.addMessage(type, text.toStdWString(), std::move(action)); });
    }
}

// Starts from false and stores the result in the model in every case, so an earlier flag is
// cleared when no pending group is found, and also when offline or when the listing fails.
void MessageController::checkPendingInvites()
{
    bool pending = false;
    if (!Service::GetFendraSupport().isTrue() && messageControllerInternet(true)) {
        std::vector<AccountGroupInfo> groups;
        try {
            Service::Instance()->groupManager().listGroups(Service::Instance()->accessInfo(), 0, GroupUserRole::Reader,
                                                           groups, true);
        } catch (const ServiceException&) {
            // Drops groups listed before the failure, so a partial list does not decide the flag.
            groups.clear();
        }
        for (const AccountGroupInfo& group : groups)
            if (group.status == GroupStatus::Pending)
                pending = true;
    }
    withModel([pending](MessageViewModel& model) { model.setPendingInvites(pending); });
}

// Uses lock() because shared_from_this would throw once no shared pointer owns the controller.
void MessageController::startPendingInvitesTask()
{
    // Empty only while the controller is being destroyed.
    std::shared_ptr<MessageController> self = weak_from_this().lock();
    if (self)
        Tasks::Run(L"Update pending invites", [self] { self->checkPendingInvites(); });
}

void MessageController::onUserNotification(const NotificationInfo* info)
{
    // A null info or another notification type gives null here and is ignored.
    const auto* user = dynamic_cast<const UserNotificationInfo*>(info);
    if (!user || Service::GetFendraSupport().isTrue())
        return;
    // An invitation proves by itself that one is pending, so the flag is set without a query.
    // Other operations may have added or settled invites, so the groups are listed again in a
    // task.
    if (user->GetUserOperationType() == UserNotificationInfo::Invitation)
        withModel([](MessageViewModel& model) { model.setPendingInvites(true); });
    else
        startPendingInvitesTask();
}

void MessageController::handleSpecialMessageClick(MessageViewModel::MsgCategory category)
{
    // Pending invites are the one category with an action here: their click opens group management
    // by command. Others are logged and ignored.
    if (category != MessageViewModel::PendingInvites) {
        Log::Add(Log::Warning, L"Click on unsupported message category", "CanvasUI\\MessageController", __LINE__,
                 "kvon::MessageController::handleSpecialMessageClick");
        return;
    }
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().Exec("ID_Collaborate_ManageGroups", Dom::Array());
}

} // namespace kvon
