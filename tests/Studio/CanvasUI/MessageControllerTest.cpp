// The message centre's controller on this offline platform: the network
// state drives the internet and service warnings, user notifications drive
// the invitation message, a reset leaves one controller connected, and a
// task still running when the model goes never reaches it.

#include <Studio/CanvasUI/MessageController.h>
#include <Studio/CanvasUI/MessageViewModel.h>

#include <Framework/ModelData/NotificationHandler.h>
#include <Framework/ModelData/NotificationManager.h>
#include <Framework/ModelData/UserNotificationInfo.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_ServiceFoundation/NetworkHandler.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <common/TestSupport.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using kvon::MessageViewModel;
using Msg = MessageViewModel;

class MessageControllerTestHandler : public kvon::NotificationHandler {
public:
    void Start() override {}
};

std::vector<Msg::MsgCategory> messageControllerCategories(const MessageViewModel& model)
{
    std::vector<Msg::MsgCategory> categories;
    for (const auto& message : model.getMessages())
        categories.push_back(message->category);
    return categories;
}

// Waits (bounded) until the model's categories are `expected`.
bool messageControllerAwait(const MessageViewModel& model, const std::vector<Msg::MsgCategory>& expected)
{
    QElapsedTimer clock;
    clock.start();
    while (messageControllerCategories(model) != expected) {
        if (clock.elapsed() > oriv::test::hangTimeout.count())
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Waits (bounded) until no controller task runs.
bool messageControllerTasksDone()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const auto running = kvon::Tasks::GetRunningTaskNames();
        if (std::none_of(running.begin(), running.end(), [](const std::wstring& name) {
                return name == L"initGenericMsgsAndInvites" || name == L"Update pending invites";
            }))
            return true;
        if (clock.elapsed() > oriv::test::hangTimeout.count())
            return false;
        std::this_thread::yield();
    }
}

class MessageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        network = kvon::ServiceFoundation::Instance(true)->GetNetworkHandler();
        ASSERT_NE(network, nullptr);
        kvon::NotificationManager::GetInstance()->RegisterHandler(kvon::NotificationHandler::CloudServiceNotifications,
                                                                  &handler);
    }
    void TearDown() override
    {
        // A controller's task still running would outlive the services it
        // asks when the test program ends.
        EXPECT_TRUE(messageControllerTasksDone());
        kvon::NotificationManager::GetInstance()->UnregisterHandler(kvon::NotificationHandler::CloudServiceNotifications);
    }

    kvon::NetworkHandler* network = nullptr;
    MessageControllerTestHandler handler;
};

TEST_F(MessageControllerTest, TheNetworkStateDrivesTheTwoWarnings)
{
    MessageViewModel model;
    model.reset();
    EXPECT_EQ(messageControllerCategories(model), std::vector<Msg::MsgCategory>{Msg::InternetNotAvailable})
        << "offline: the internet warning only";

    struct Case {
        bool internet;
        bool service;
        std::vector<Msg::MsgCategory> shown;
    };
    const Case cases[] = {
        {true, false, {Msg::ServiceNotAvailable}},
        {false, false, {Msg::InternetNotAvailable}},
        {false, true, {Msg::InternetNotAvailable}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        network->stateChanged.emit(true, c.internet, c.service);
        EXPECT_EQ(messageControllerCategories(model), c.shown) << c.internet << " " << c.service;
    }

    // A generic warning is listed before the service warning.
    network->stateChanged.emit(true, true, false);
    model.addMessage(Msg::Warning, L"Maintenance tonight", {});
    model.addMessage(Msg::Information, L"News", {});
    EXPECT_EQ(messageControllerCategories(model),
              (std::vector<Msg::MsgCategory>{Msg::Generic, Msg::ServiceNotAvailable, Msg::Generic}));
}

TEST_F(MessageControllerTest, UserNotificationsSwitchTheInvitationAndAResetLeavesOneController)
{
    MessageViewModel model;
    model.reset();
    model.reset();
    EXPECT_EQ(handler.notified.size(), 1u) << "the replaced controller let go";
    EXPECT_EQ(network->stateChanged.size(), 1u);
    EXPECT_EQ(model.specialMessageClicked.size(), 1u);
    // The first listing must not switch off the invitation below.
    ASSERT_TRUE(messageControllerTasksDone());

    const kvon::UserNotificationInfo invitation(kvon::UserNotificationInfo::Invitation, {7});
    handler.fireNotify(&invitation);
    ASSERT_TRUE(messageControllerAwait(model, {Msg::InternetNotAvailable, Msg::PendingInvites}));

    // Other notifications ask the service again, in a task; offline it lists no group.
    const kvon::NotificationInfo plain;
    handler.fireNotify(&plain);
    EXPECT_EQ(model.getMessages().size(), 2u) << "not a user notification";
    const kvon::UserNotificationInfo removed(kvon::UserNotificationInfo::RemovedFromGroups, {7});
    handler.fireNotify(&removed);
    EXPECT_TRUE(messageControllerAwait(model, {Msg::InternetNotAvailable}));
}

TEST_F(MessageControllerTest, OnlyTheInvitationIsAClickTheControllerHandles)
{
    std::mutex mutex;
    std::vector<std::wstring> logged;
    const kvon::Log::HandlerId id = kvon::Log::RegisterHandler(
        [&](const kvon::Log::Entry& entry) {
            std::lock_guard<std::mutex> lock(mutex);
            logged.push_back(entry.message);
        },
        kvon::Log::Warning);
    {
        MessageViewModel model;
        model.reset();
        const auto messages = model.getMessages();
        ASSERT_EQ(messages.size(), 1u);
        ASSERT_TRUE(messages[0]->action);
        messages[0]->action();
        model.setPendingInvites(true);
        for (const auto& message : model.getMessages())
            if (message->category == Msg::PendingInvites)
                message->action();
    }
    kvon::Log::UnregisterCallback(id);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), L"Click on unsupported message category"), 1);
}

TEST_F(MessageControllerTest, ATaskStillRunningNeverReachesAModelThatWent)
{
    // Each notification starts a task; the models go at once. Under the
    // sanitizer a task that reached its gone model would fail here.
    const kvon::UserNotificationInfo added(kvon::UserNotificationInfo::AddedToGroups, {1});
    for (int i = 0; i < 20; ++i) {
        auto model = std::make_unique<MessageViewModel>();
        model->reset();
        handler.fireNotify(&added);
        model.reset();
    }
    EXPECT_EQ(handler.notified.size(), 0u);
}

} // namespace
