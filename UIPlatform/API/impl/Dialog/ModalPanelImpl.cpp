/*
 * Owns a panel and the content placed in it, and passes settings and the modal run on to
 * ModalDialogSupport. Both are held through QPointer, because Qt may delete them earlier through
 * their parents.
 */
#include <UIPlatform/API/impl/Dialog/ModalPanelImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <QVBoxLayout>

namespace kvon {

ModalPanelImpl::ModalPanelImpl(const char* windowObjectName, bool movable)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_panel(new PanelQWidget(true))
{
    ModalDialogSupport::SetUpPanel(*m_panel, windowObjectName, movable);
    // The boxes' sheets give the panel itself its background; unpainted, the
    // translucent window shows black where no compositing manager runs.
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
}

ModalPanelImpl::~ModalPanelImpl()
{
    // The content goes first, while its panel still exists. A widget that Qt has already deleted
    // reads as null here, and deleting null does nothing, so neither is freed twice.
    delete m_content.data();
    delete m_panel.data();
}

void ModalPanelImpl::adoptContent(QWidget* content)
{
    m_content = content;
    // Adding the content to the layout makes it a child within the panel, so Qt deletes it along
    // with the panel.
    m_panel->getChildrenVerticalLayout()->addWidget(content);
}

QWidget* ModalPanelImpl::getQWidget() const
{
    return m_panel.data();
}

PanelQWidget* ModalPanelImpl::panel() const
{
    return m_panel.data();
}

void ModalPanelImpl::enableCloseButton(bool enable)
{
    if (m_panel)
        m_panel->enableCloseButton(enable);
}

bool ModalPanelImpl::isCloseButtonEnabled() const
{
    return m_panel && m_panel->isCloseButtonEnabled();
}

void ModalPanelImpl::setButtonText(int buttons, const std::string& text)
{
    if (const ModalDialogSupport::ButtonRow* row = buttonRow())
        ModalDialogSupport::SetButtonTexts(*row, buttons, QString::fromStdString(text));
}

void ModalPanelImpl::setButtonToolTip(int buttons, const std::string& toolTip)
{
    if (const ModalDialogSupport::ButtonRow* row = buttonRow())
        ModalDialogSupport::SetButtonToolTips(*row, buttons, QString::fromStdString(toolTip));
}

bool ModalPanelImpl::run(signals::signal<void(int)>& buttonClicked)
{
    // Returning here leaves m_result at the value of the previous run, or at 0 if there was none.
    if (!m_panel)
        return false;
    m_result = ModalDialogSupport::Run(*m_panel, buttonClicked);
    return true;
}

} // namespace kvon
