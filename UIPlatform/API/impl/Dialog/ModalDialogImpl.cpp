#include <UIPlatform/API/impl/Dialog/ModalDialogImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

ModalDialogImpl::ModalDialogImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_panel(new PanelQWidget(true))
    , m_widget(new ModalDialogQWidget(nullptr, lightBox))
{
    m_panel->getChildrenVerticalLayout()->addWidget(m_widget);
    ModalDialogSupport::SetUpPanel(*m_panel, "ModalMessageBoxQWidget", false);
    setStyleSheetFileName(styleSheet, std::wstring());
    m_widget->setText(QString::fromStdString(text));

    const ModalDialogSupport::MessageForm& form = m_widget->form();
    form.m_pushButtonOK->setVisible((buttons & uiplatform::StandardButton::OK) != 0);
    form.m_pushButtonCancel->setVisible((buttons & uiplatform::StandardButton::Cancel) != 0);
    form.m_pushButtonCustom->setVisible((buttons & uiplatform::StandardButton::Custom) != 0);

    // After the panel's own handler, which closes the window: the run then
    // ends with Cancel.
    if (QAbstractButton* close = ModalDialogSupport::CloseButton(*m_panel)) {
        const QPointer<ModalDialogQWidget> widget = m_widget;
        QObject::connect(close, &QAbstractButton::clicked, m_widget, [widget] {
            if (widget)
                widget->buttonClicked.emit(true, int(uiplatform::StandardButton::Cancel));
        });
    }
}

ModalDialogImpl::~ModalDialogImpl()
{
    delete m_widget.data();
    delete m_panel.data();
}

QWidget* ModalDialogImpl::getQWidget() const
{
    return m_panel.data();
}

PanelQWidget* ModalDialogImpl::panel() const
{
    return m_panel.data();
}

ModalDialogQWidget* ModalDialogImpl::widget() const
{
    return m_widget.data();
}

void ModalDialogImpl::show()
{
    if (!m_panel || !m_widget)
        return;
    const ModalDialogSupport::MessageForm& form = m_widget->form();
    form.m_Title->setVisible(!form.m_Title->text().isEmpty());
    if (ModalDialogLabel* label = m_widget->label())
        label->setVisible(!label->text().isEmpty());
    m_result = ModalDialogSupport::Run(*m_panel, m_widget->buttonClicked);
    if (m_widget)
        m_widget->releaseLightBox();
}

} // namespace kvon
