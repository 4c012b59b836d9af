#include "NoticesWidget.h"

#include <Studio/CanvasUI/MessageViewModel.h>

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/ListSectionRow.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/MainThread.h>

#include <QString>

namespace kvon {

std::string stripFlashIconPrefix(const std::string& iconName)
{
    // The length of "flash/icon_".
    constexpr size_t prefix = 11;
    return iconName.size() < prefix ? std::string() : iconName.substr(prefix);
}

NoticesWidget::NoticesWidget(uiplatform::widget::UIObject* parent, const std::string& title, const std::string& name)
    : ListSection(title, true, name, L"home/OverviewSection.qss")
    , m_model(std::make_unique<MessageViewModel>())
    , m_alive(std::make_shared<NoticesWidget*>(this))
{
    setParent(parent);
    m_connections += m_model->messagesChanged.connect([this] { onMessagesChanged(); });
    m_model->reset();
    if (!addNoticeRows())
        setVisible(false);
}

NoticesWidget::~NoticesWidget()
{
    m_alive.reset();
    signals::disconnect_all(m_connections, true);
    m_model.reset();
}

std::string NoticesWidget::getType() const
{
    return "NoticesWidget";
}

void NoticesWidget::onMessagesChanged()
{
    // Called with the model's lock held, maybe off the main thread: the
    // rebuild reads the list later, on the main thread.
    const std::weak_ptr<NoticesWidget*> alive = m_alive;
    MainThread::InvokeAsync(
        [alive] {
            const std::shared_ptr<NoticesWidget*> held = alive.lock();
            if (!held)
                return;
            NoticesWidget* self = *held;
            self->update(
                [self] {
                    // The model tells of the messages its controller lists at
                    // once, which the section's first rows already show.
                    std::vector<std::wstring> identifiers;
                    for (const std::shared_ptr<MessageViewModel::MsgInfo>& message : self->m_model->getMessages())
                        identifiers.push_back(message->identifier);
                    if (identifiers == self->m_shownIdentifiers) {
                        self->setVisible(!identifiers.empty());
                        return;
                    }
                    self->clear();
                    self->setVisible(self->addNoticeRows());
                },
                true);
        },
        MainThread::Normal);
}

bool NoticesWidget::addNoticeRows()
{
    bool any = false;
    m_shownIdentifiers.clear();
    for (const std::shared_ptr<MessageViewModel::MsgInfo>& message : m_model->getMessages()) {
        any = true;
        m_shownIdentifiers.push_back(message->identifier);
        const std::string text = StringUtils::Trim(QString::fromStdWString(message->text).toStdString());
        const std::string icon = stripFlashIconPrefix(QString::fromStdWString(message->iconPath).toStdString());
        auto button = std::make_shared<uiplatform::controls::LabeledIconButton>(
            text, std::string(), icon, false, QString::fromStdWString(message->identifier).toStdString(),
            L"home/OverviewNoticesMessage.qss", 0);
        button->setElideMode(false);
        RowPtr row = addAsRow(button, L"home/OverviewNoticesRow.qss");
        if (!row)
            continue;
        if (message->action) {
            const std::function<void()> action = message->action;
            m_connections += row->rowClicked.connect([action](const uiplatform::listsection::ListSectionRow&) { action(); });
            row->setEnabled(true);
        } else {
            row->setEnabled(false);
        }
    }
    return any;
}

} // namespace kvon
