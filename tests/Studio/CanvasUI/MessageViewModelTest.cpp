// The message centre's list: one message per type and text, moving an equal
// message to the front, the special messages, the order they are shown in,
// removal, and changes from several threads.

#include <Studio/CanvasUI/MessageViewModel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using kvon::MessageViewModel;
using Msg = MessageViewModel;

std::vector<std::wstring> messageTestTexts(const MessageViewModel& model)
{
    std::vector<std::wstring> texts;
    for (const auto& message : model.getMessages())
        texts.push_back(message->text);
    return texts;
}

TEST(MessageViewModel, AnEqualMessageMovesToTheFrontAndKeepsItsAction)
{
    MessageViewModel model;
    int changes = 0;
    model.messagesChanged.connect([&changes] { ++changes; });

    int firstAction = 0;
    const std::wstring a = model.addMessage(Msg::Information, L"A", [&firstAction] { ++firstAction; });
    EXPECT_EQ(model.addMessage(Msg::Information, L"A", {}), a);
    EXPECT_EQ(changes, 1) << "already first: nothing changes";
    ASSERT_EQ(model.getMessages().size(), 1u);
    EXPECT_EQ(model.getMessage(a)->iconPath, L"flash/icon_notices_information");

    const std::wstring b = model.addMessage(Msg::Information, L"B", {});
    EXPECT_NE(b, a);
    EXPECT_EQ(model.addMessage(Msg::Information, L"A", [] {}), a);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(messageTestTexts(model), (std::vector<std::wstring>{L"A", L"B"}));
    model.getMessage(a)->action();
    EXPECT_EQ(firstAction, 1) << "the first action stays";

    model.addMessage(Msg::Warning, L"A", {});
    EXPECT_EQ(model.getMessages().size(), 3u) << "another type is another message";

    model.removeMessage(L"no-such-id");
    EXPECT_EQ(changes, 4);
    model.removeMessage(b);
    EXPECT_FALSE(model.getMessage(b));
    EXPECT_EQ(changes, 5);
}

TEST(MessageViewModel, SpecialMessagesAreSingleAndClickThroughTheirCategory)
{
    MessageViewModel model;
    int changes = 0;
    model.messagesChanged.connect([&changes] { ++changes; });
    std::vector<Msg::MsgCategory> clicked;
    model.specialMessageClicked.connect([&clicked](Msg::MsgCategory category) { clicked.push_back(category); });

    model.setPendingInvites(false);
    EXPECT_EQ(changes, 0) << "nothing to switch off";
    model.setPendingInvites(true);
    model.setPendingInvites(true);
    ASSERT_EQ(model.getMessages().size(), 1u);
    const auto invite = model.getMessages().front();
    EXPECT_EQ(invite->text, L"You have a pending group invitation. Click to accept.");
    EXPECT_EQ(invite->category, Msg::PendingInvites);
    invite->action();
    EXPECT_EQ(clicked, std::vector<Msg::MsgCategory>{Msg::PendingInvites});
    model.setPendingInvites(false);
    EXPECT_TRUE(model.getMessages().empty());

    model.addMessage(Msg::Information, L"Generic", {});
    model.setInternetNotAvailable(true);
    model.removeGenericMessages();
    ASSERT_EQ(model.getMessages().size(), 1u);
    EXPECT_EQ(model.getMessages().front()->category, Msg::InternetNotAvailable);
}

TEST(MessageViewModel, ErrorsComeFirstThenWarningsWithTheHigherCategoryFirst)
{
    MessageViewModel model;
    model.addMessage(Msg::Information, L"info", {});
    model.setInternetNotAvailable(true);
    model.setServiceNotAvailable(true);
    model.setPendingInvites(true);
    model.addMessage(Msg::Warning, L"warning", {});
    model.addMessage(Msg::Upgrade, L"upgrade", {});
    model.addMessage(Msg::Error, L"error", {});
    model.addMessage(Msg::Error, L"newer error", {});
    model.addMessage(static_cast<Msg::MsgType>(9), L"odd", {});

    const std::vector<std::wstring> expected = {
        L"odd",
        L"newer error",
        L"error",
        L"warning",
        L"Terrovan cloud services are temporary unavailable.",
        L"You are not connected to the Internet. Cloud functionality is not available.",
        L"upgrade",
        L"info",
        L"You have a pending group invitation. Click to accept.",
    };
    EXPECT_EQ(messageTestTexts(model), expected);
    EXPECT_EQ(model.getMessages().front()->iconPath, L"flash/icon_iconNotFound");
}

TEST(MessageViewModel, ThreadsAddAndRemoveWithoutLosingMessages)
{
    MessageViewModel model;
    std::atomic<int> changes{0};
    model.messagesChanged.connect([&changes] { ++changes; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&model, t] {
            for (int i = 0; i < 50; ++i) {
                const std::wstring id = model.addMessage(Msg::Information, std::to_wstring(t * 100 + i), {});
                if (i % 2)
                    model.removeMessage(id);
                model.setServiceNotAvailable(i % 3 == 0);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    size_t generic = 0;
    for (const auto& message : model.getMessages())
        generic += message->category == Msg::Generic;
    EXPECT_EQ(generic, 100u);
    EXPECT_GT(changes.load(), 200);
}

} // namespace
