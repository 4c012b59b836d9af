#include "MessageViewModel.h"

#include <Studio/CanvasUI/MessageController.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <QCoreApplication>

#include <algorithm>

namespace kvon {

namespace {

std::wstring messageViewText(const char* text)
{
    return QCoreApplication::translate("kvon::MessageManager", text).toStdWString();
}

} // namespace

MessageViewModel::MessageViewModel() = default;

MessageViewModel::~MessageViewModel()
{
    // The controller first: a task it still runs must not reach a model that is going.
    if (m_controller)
        m_controller->detach();
    m_controller.reset();
    // No receiver runs once the model is going.
    messagesChanged.disconnect_all(true);
    specialMessageClicked.disconnect_all(true);
}

std::wstring MessageViewModel::IconPath(MsgType type)
{
    switch (type) {
    case Information:
        return L"flash/icon_notices_information";
    case Upgrade:
        return L"flash/icon_notices_update";
    case Warning:
        return L"flash/icon_notices_warning";
    case Error:
        return L"flash/icon_notices_error";
    }
    return L"flash/icon_iconNotFound";
}

std::wstring MessageViewModel::addMessage(MsgType type, const std::wstring& text, std::function<void()> action)
{
    return addMessageImpl(Generic, type, text, std::move(action));
}

std::wstring MessageViewModel::addMessageImpl(MsgCategory category, MsgType type, const std::wstring& text,
                                              std::function<void()> action)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_messages.begin(), m_messages.end(), [&](const std::shared_ptr<MsgInfo>& m) {
        return m->category == category && m->type == type && m->text == text;
    });
    if (found == m_messages.begin() && found != m_messages.end())
        return (*found)->identifier;
    if (found != m_messages.end()) {
        // The older equal message comes first again, as it was.
        std::rotate(m_messages.begin(), found, found + 1);
    } else {
        auto message = std::make_shared<MsgInfo>();
        message->category = category;
        message->type = type;
        message->identifier = StringUtils::CreateGuid();
        message->text = text;
        message->action = std::move(action);
        message->iconPath = IconPath(type);
        m_messages.insert(m_messages.begin(), std::move(message));
    }
    messagesChanged.emit(true);
    return m_messages.front()->identifier;
}

std::shared_ptr<MessageViewModel::MsgInfo> MessageViewModel::getMessage(const std::wstring& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::shared_ptr<MsgInfo>& message : m_messages)
        if (message->identifier == identifier)
            return message;
    return nullptr;
}

std::vector<std::shared_ptr<MessageViewModel::MsgInfo>> MessageViewModel::getMessages() const
{
    return sortedMessages();
}

std::vector<std::shared_ptr<MessageViewModel::MsgInfo>> MessageViewModel::sortedMessages() const
{
    std::vector<std::shared_ptr<MsgInfo>> sorted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sorted = m_messages;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::shared_ptr<MsgInfo>& a, const std::shared_ptr<MsgInfo>& b) {
        if (a->type != b->type)
            return a->type > b->type;
        return a->category > b->category;
    });
    return sorted;
}

template <typename Predicate>
void MessageViewModel::removeIf(Predicate predicate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t before = m_messages.size();
    m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(), predicate), m_messages.end());
    if (m_messages.size() < before)
        messagesChanged.emit(true);
}

void MessageViewModel::removeGenericMessages()
{
    removeIf([](const std::shared_ptr<MsgInfo>& m) { return m->category == Generic; });
}

void MessageViewModel::removeMessage(const std::wstring& identifier)
{
    removeIf([&identifier](const std::shared_ptr<MsgInfo>& m) { return m->identifier == identifier; });
}

void MessageViewModel::setSpecialMessageImpl(bool show, MsgCategory category, MsgType type, const std::wstring& text)
{
    if (show) {
        addMessageImpl(category, type, text, [this, category] { specialMessageClicked.emit(true, category); });
        return;
    }
    std::wstring identifier;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::shared_ptr<MsgInfo>& message : m_messages)
            if (message->category == category) {
                identifier = message->identifier;
                break;
            }
    }
    if (!identifier.empty())
        removeMessage(identifier);
}

void MessageViewModel::reset()
{
    std::shared_ptr<MessageController> old = std::move(m_controller);
    m_controller = MessageController::create(this);
    if (old)
        old->detach();
}

void MessageViewModel::setInternetNotAvailable(bool show)
{
    setSpecialMessageImpl(show, InternetNotAvailable, Warning,
                          messageViewText("You are not connected to the Internet. Cloud functionality is not available."));
}

void MessageViewModel::setServiceNotAvailable(bool show)
{
    setSpecialMessageImpl(show, ServiceNotAvailable, Warning,
                          messageViewText("Terrovan cloud services are temporary unavailable."));
}

void MessageViewModel::setPendingInvites(bool show)
{
    setSpecialMessageImpl(show, PendingInvites, Information,
                          messageViewText("You have a pending group invitation. Click to accept."));
}

} // namespace kvon
