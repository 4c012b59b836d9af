/*
 * Ties a ModalDialogQWidget to the shared message form run and decides at each show() whether
 * title and text take part.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialogImpl.h>

#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>

#include <QLabel>

namespace kvon {

ModalDialogImpl::ModalDialogImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet)
    : MessageFormImpl(new ModalDialogQWidget(nullptr, lightBox), "ModalMessageBoxQWidget", false, buttons)
{
    // The empty second argument names no configuration style sheet.
    setStyleSheetFileName(styleSheet, std::wstring());
    setText(text);
    // The run then ends with Cancel.
    endWithCancelOnClose();
}

ModalDialogImpl::~ModalDialogImpl() = default;

ModalDialogQWidget* ModalDialogImpl::widget() const
{
    // The static_cast relies on the constructor giving the base a ModalDialogQWidget as its form.
    return static_cast<ModalDialogQWidget*>(formWidget());
}

void ModalDialogImpl::show()
{
    if (ModalDialogQWidget* content = widget()) {
        const ModalDialogSupport::MessageForm& form = content->form();
        // Checked at each run, so a title set or cleared since the last one counts.
        form.m_Title->setVisible(!form.m_Title->text().isEmpty());
        if (ModalDialogLabel* label = content->label())
            label->setVisible(!label->text().isEmpty());
    }
    MessageFormImpl::show();
}

} // namespace kvon
