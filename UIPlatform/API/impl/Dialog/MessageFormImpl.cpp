#include <UIPlatform/API/impl/Dialog/MessageFormImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <Oriv_Json/Dom.h>

namespace kvon {

MessageFormImpl::MessageFormImpl(MessageFormQWidget* widget, const char* windowObjectName, bool movable,
                                 int buttons)
    : ModalPanelImpl(windowObjectName, movable)
    , m_widget(widget)
{
    adoptContent(m_widget);
    ModalDialogSupport::ShowButtons(m_widget->form(), buttons);
}

MessageFormImpl::~MessageFormImpl() = default;

void MessageFormImpl::endWithCancelOnClose()
{
    if (PanelQWidget* owner = panel())
        ModalDialogSupport::EndWithCancelOnClose(*owner, m_widget, m_widget->buttonClicked);
}

MessageFormQWidget* MessageFormImpl::formWidget() const
{
    return m_widget.data();
}

void MessageFormImpl::show()
{
    if (m_widget && run(m_widget->buttonClicked) && m_widget)
        m_widget->releaseLightBox();
}

void MessageFormImpl::setText(const std::string& text)
{
    if (m_widget)
        m_widget->setText(QString::fromStdString(text));
}

void MessageFormImpl::setTitle(const std::string& title)
{
    if (m_widget)
        m_widget->setTitle(QString::fromStdString(title));
}

void MessageFormImpl::setButtonsLeftAligned(bool leftAligned)
{
    if (m_widget)
        m_widget->setButtonsLeftAligned(leftAligned);
}

const ModalDialogSupport::ButtonRow* MessageFormImpl::buttonRow() const
{
    return m_widget ? &m_widget->form() : nullptr;
}

bool MessageFormImpl::setFormValue(const std::string& name, const Dom& value)
{
    if (name == "text")
        setText(value.asString());
    else if (name == "title")
        setTitle(value.asString());
    else if (name == "leftAligned")
        setButtonsLeftAligned(value.asBool());
    else
        return false;
    return true;
}

} // namespace kvon
