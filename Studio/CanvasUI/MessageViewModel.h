#pragma once

// The message centre's list: the short messages the home screen shows in
// its notices section, newest first, with at most one message of each
// special category (no internet, no cloud services, a pending group
// invitation). Any thread may change it; `messagesChanged` follows every
// change, on the changing thread, with the list's lock still held: a
// receiver must not call back into the model from it (post a refresh).

#include <signals.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class MessageController;

class MessageViewModel {
public:
    enum MsgCategory : int32_t { InternetNotAvailable = 0, ServiceNotAvailable = 1, PendingInvites = 2, Generic = 3 };
    enum MsgType : int32_t { Information = 0, Upgrade = 1, Warning = 2, Error = 3 };

    // One message; made only by the model.
    struct MsgInfo {
        MsgCategory category = Generic;
        MsgType type = Information;
        std::wstring text;
        std::wstring iconPath;
        // Called when the user clicks the message; empty: not clickable.
        std::function<void()> action;
        // A GUID made with the message; it never changes.
        std::wstring identifier;
    };

    MessageViewModel();
    ~MessageViewModel();
    MessageViewModel(const MessageViewModel&) = delete;
    MessageViewModel& operator=(const MessageViewModel&) = delete;

    // A generic message. An equal one (same type and text) is moved to the
    // front instead, keeping its action. Returns the front message's identifier.
    std::wstring addMessage(MsgType type, const std::wstring& text, std::function<void()> action);
    // Empty when no message has that identifier.
    std::shared_ptr<MsgInfo> getMessage(const std::wstring& identifier) const;
    // Errors first, then warnings, upgrades and information; within a type
    // the higher category first; otherwise newest first.
    std::vector<std::shared_ptr<MsgInfo>> getMessages() const;
    void removeGenericMessages();
    void removeMessage(const std::wstring& identifier);

    // Replaces the controller that fills the list by a new one, which
    // connects and starts listing at once; the old one lets go of the model.
    // The messages stay.
    void reset();

    void setInternetNotAvailable(bool show);
    void setServiceNotAvailable(bool show);
    void setPendingInvites(bool show);

    // The icon a new message of the type gets.
    static std::wstring IconPath(MsgType type);

    signals::signal<void()> messagesChanged;
    signals::signal<void(MsgCategory)> specialMessageClicked;

private:
    // A copy taken under the lock, in the order getMessages gives.
    std::vector<std::shared_ptr<MsgInfo>> sortedMessages() const;
    std::wstring addMessageImpl(MsgCategory category, MsgType type, const std::wstring& text,
                                std::function<void()> action);
    void setSpecialMessageImpl(bool show, MsgCategory category, MsgType type, const std::wstring& text);
    // Removes under the lock; emits when the list became shorter.
    template <typename Predicate>
    void removeIf(Predicate predicate);

    std::vector<std::shared_ptr<MsgInfo>> m_messages;
    mutable std::mutex m_mutex;
    std::shared_ptr<MessageController> m_controller;
};

} // namespace kvon
