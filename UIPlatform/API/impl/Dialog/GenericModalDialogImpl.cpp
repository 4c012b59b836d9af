/*
 * Sets up the panel around the content widget and performs the modal run. The widget's
 * buttonClicked signal is what ends the run, for the buttons of the row and for the panel's close
 * button alike. The widget is held by a QPointer and tested again after the run.
 */
#include <UIPlatform/API/impl/Dialog/GenericModalDialogImpl.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

namespace kvon {

GenericModalDialogImpl::GenericModalDialogImpl(const std::string& text, int buttons, const std::wstring& styleSheet,
                                               bool lightBox)
    : ModalPanelImpl("GenericModalDialogQWidget", false)
    , m_widget(new GenericModalDialogQWidget(panel(), lightBox))
{
    adoptContent(m_widget);
    // Unlike the message box, this dialog keeps the panel's close button.
    enableCloseButton(true);
    setStyleSheetFileName(styleSheet.empty() ? L"ModalDialog.qss" : styleSheet, std::wstring());
    m_widget->setText(QString::fromStdString(text));

    ModalDialogSupport::ShowButtons(m_widget->form(), buttons);
    // The close button belongs to the panel, not to the button row, so it is tied to the same
    // signal that show() passes to run().
    ModalDialogSupport::EndWithCancelOnClose(*panel(), m_widget, m_widget->buttonClicked);
}

GenericModalDialogImpl::~GenericModalDialogImpl()
{
    checkBoxToggled.disconnect_all(false);
}

GenericModalDialogQWidget* GenericModalDialogImpl::widget() const
{
    return m_widget.data();
}

void GenericModalDialogImpl::show()
{
    if (!m_widget)
        return;
    signals::connection relay =
        m_widget->checkBoxToggled.connect([this](bool checked) { checkBoxToggled.emit(true, checked); });
    const bool ran = run(m_widget->buttonClicked);
    relay.disconnect(false);
    // The widget may have been deleted while the run processed events, hence the second test. A
    // button click has usually released the light box already; releasing it twice does no harm.
    if (ran && m_widget)
        m_widget->releaseLightBox();
}

const ModalDialogSupport::ButtonRow* GenericModalDialogImpl::buttonRow() const
{
    // Points into the widget's form, so the result must not be kept beyond the widget's life.
    return m_widget ? &m_widget->form() : nullptr;
}

} // namespace kvon
