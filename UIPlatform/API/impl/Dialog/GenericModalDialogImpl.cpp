#include <UIPlatform/API/impl/Dialog/GenericModalDialogImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

GenericModalDialogImpl::GenericModalDialogImpl(const std::string& text, int buttons, const std::wstring& styleSheet,
                                               bool lightBox)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_panel(new PanelQWidget(true))
{
    m_widget = new GenericModalDialogQWidget(m_panel, lightBox);
    m_panel->getChildrenVerticalLayout()->addWidget(m_widget);
    ModalDialogSupport::SetUpPanel(*m_panel, "GenericModalDialogQWidget", false);
    // Unlike the message box, this dialog keeps the panel's close button.
    m_panel->enableCloseButton(true);
    setStyleSheetFileName(styleSheet.empty() ? L"ModalDialog.qss" : styleSheet, std::wstring());
    m_widget->setText(QString::fromStdString(text));

    const GenericModalDialogQWidget::Form& form = m_widget->form();
    form.m_pushButtonOK->setVisible((buttons & uiplatform::StandardButton::OK) != 0);
    form.m_pushButtonCancel->setVisible((buttons & uiplatform::StandardButton::Cancel) != 0);
    form.m_pushButtonCustom->setVisible((buttons & uiplatform::StandardButton::Custom) != 0);

    if (QAbstractButton* close = ModalDialogSupport::CloseButton(*m_panel)) {
        const QPointer<GenericModalDialogQWidget> widget = m_widget;
        QObject::connect(close, &QAbstractButton::clicked, m_widget, [widget] {
            if (widget)
                widget->buttonClicked.emit(true, int(uiplatform::StandardButton::Cancel));
        });
    }
}

GenericModalDialogImpl::~GenericModalDialogImpl()
{
    checkBoxToggled.disconnect_all(false);
    delete m_widget.data();
    delete m_panel.data();
}

QWidget* GenericModalDialogImpl::getQWidget() const
{
    return m_panel.data();
}

PanelQWidget* GenericModalDialogImpl::panel() const
{
    return m_panel.data();
}

GenericModalDialogQWidget* GenericModalDialogImpl::widget() const
{
    return m_widget.data();
}

void GenericModalDialogImpl::show()
{
    if (!m_panel || !m_widget)
        return;
    signals::connection relay =
        m_widget->checkBoxToggled.connect([this](bool checked) { checkBoxToggled.emit(true, checked); });
    m_result = ModalDialogSupport::Run(*m_panel, m_widget->buttonClicked);
    relay.disconnect(false);
    if (m_widget)
        m_widget->releaseLightBox();
}

void GenericModalDialogImpl::setButtonText(int buttons, const std::string& text)
{
    if (!m_widget)
        return;
    const GenericModalDialogQWidget::Form& form = m_widget->form();
    const QString caption = QString::fromStdString(text);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&caption](QPushButton& button) { button.setText(caption); });
}

void GenericModalDialogImpl::setButtonToolTip(int buttons, const std::string& toolTip)
{
    if (!m_widget)
        return;
    const GenericModalDialogQWidget::Form& form = m_widget->form();
    const QString tip = QString::fromStdString(toolTip);
    ModalDialogSupport::ForEachButton(buttons, form.m_pushButtonOK, form.m_pushButtonCancel, form.m_pushButtonCustom,
                                      [&tip](QPushButton& button) { button.setToolTip(tip); });
}

void GenericModalDialogImpl::enableCloseButton(bool enable)
{
    if (m_panel)
        m_panel->enableCloseButton(enable);
}

bool GenericModalDialogImpl::isCloseButtonEnabled() const
{
    return m_panel && m_panel->isCloseButtonEnabled();
}

} // namespace kvon
