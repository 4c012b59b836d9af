#include <UIPlatform/API/impl/Dialog/MessageBoxImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/MessageBoxQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

MessageBoxImpl::MessageBoxImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet,
                               const std::wstring& configStyleSheet)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_panel(new PanelQWidget(true))
    , m_widget(new MessageBoxQWidget(nullptr, lightBox))
{
    m_panel->getChildrenVerticalLayout()->addWidget(m_widget);
    ModalDialogSupport::SetUpPanel(*m_panel, "ModalMessageBoxQWidget", false);
    setStyleSheetFileName(styleSheet.empty() ? L"ModalMessageBox.qss" : styleSheet, configStyleSheet);
    setText(text);

    const ModalDialogSupport::MessageForm& form = m_widget->form();
    form.m_pushButtonOK->setVisible((buttons & uiplatform::StandardButton::OK) != 0);
    form.m_pushButtonCancel->setVisible((buttons & uiplatform::StandardButton::Cancel) != 0);
    form.m_pushButtonCustom->setVisible((buttons & uiplatform::StandardButton::Custom) != 0);

    // After the panel's own handler, which closes the window (a run ending
    // with 0): the box then ends with Cancel.
    if (QAbstractButton* close = ModalDialogSupport::CloseButton(*m_panel)) {
        const QPointer<MessageBoxQWidget> widget = m_widget;
        QObject::connect(close, &QAbstractButton::clicked, m_widget, [widget] {
            if (widget)
                widget->buttonClicked.emit(true, int(uiplatform::StandardButton::Cancel));
        });
    }
}

MessageBoxImpl::~MessageBoxImpl()
{
    delete m_widget.data();
    delete m_panel.data();
}

QWidget* MessageBoxImpl::getQWidget() const
{
    return m_panel.data();
}

PanelQWidget* MessageBoxImpl::panel() const
{
    return m_panel.data();
}

MessageBoxQWidget* MessageBoxImpl::widget() const
{
    return m_widget.data();
}

void MessageBoxImpl::show()
{
    if (!m_panel || !m_widget)
        return;
    m_result = ModalDialogSupport::Run(*m_panel, m_widget->buttonClicked);
    if (m_widget)
        m_widget->releaseLightBox();
}

void MessageBoxImpl::setText(const std::string& text)
{
    if (m_widget)
        m_widget->setText(QString::fromStdString(text));
}

void MessageBoxImpl::setTitle(const std::string& title)
{
    if (m_widget)
        m_widget->setTitle(QString::fromStdString(title));
}

void MessageBoxImpl::setButtonText(int buttons, const std::string& text)
{
    if (!m_widget)
        return;
    const ModalDialogSupport::MessageForm& form = m_widget->form();
    const QString caption = QString::fromStdString(text);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&caption](QPushButton& button) { button.setText(caption); });
}

void MessageBoxImpl::setButtonToolTip(int buttons, const std::string& toolTip)
{
    if (!m_widget)
        return;
    const ModalDialogSupport::MessageForm& form = m_widget->form();
    const QString tip = QString::fromStdString(toolTip);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&tip](QPushButton& button) { button.setToolTip(tip); });
}

void MessageBoxImpl::setButtonsLeftAligned(bool leftAligned)
{
    if (m_widget)
        m_widget->setButtonsLeftAligned(leftAligned);
}

void MessageBoxImpl::setRichText(bool richText)
{
    if (m_widget)
        m_widget->setRichText(richText);
}

void MessageBoxImpl::enableCloseButton(bool enable)
{
    if (m_panel)
        m_panel->enableCloseButton(enable);
}

bool MessageBoxImpl::isCloseButtonEnabled() const
{
    return m_panel && m_panel->isCloseButtonEnabled();
}

} // namespace kvon
