#pragma once

// The "Notices" section of the home overview page: the message centre's
// messages as rows, a click running the message's action. Hidden while
// there is no message. Built on the main thread; the model may announce
// changes from any thread.

#include <UIPlatform/API/ListSection.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class MessageViewModel;

// "flash/icon_notices_warning" -> "notices_warning"; a shorter name gives "".
std::string stripFlashIconPrefix(const std::string& iconName);

class NoticesWidget : public uiplatform::listsection::ListSection {
public:
    NoticesWidget(uiplatform::widget::UIObject* parent, const std::string& title, const std::string& name);
    ~NoticesWidget() override;

    std::string getType() const override;

    MessageViewModel* model() const { return m_model.get(); }

    // True when there is at least one message.
    bool addNoticeRows();
    void onMessagesChanged();

private:
    std::unique_ptr<MessageViewModel> m_model;
    signals::connections m_connections;
    // A rebuild still queued when the section goes finds this expired.
    std::shared_ptr<NoticesWidget*> m_alive;
    // The messages the rows were last built from, in their order: a
    // message's row follows from its identifier alone.
    std::vector<std::wstring> m_shownIdentifiers;
};

} // namespace kvon
