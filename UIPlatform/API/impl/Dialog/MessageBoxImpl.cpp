#include <UIPlatform/API/impl/Dialog/MessageBoxImpl.h>

#include <UIPlatform/API/impl/Dialog/MessageBoxQWidget.h>

namespace kvon {

MessageBoxImpl::MessageBoxImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet,
                               const std::wstring& configStyleSheet)
    : MessageFormImpl(new MessageBoxQWidget(nullptr, lightBox), "ModalMessageBoxQWidget", false, buttons)
{
    setStyleSheetFileName(styleSheet.empty() ? L"ModalMessageBox.qss" : styleSheet, configStyleSheet);
    setText(text);
    // The box then ends with Cancel rather than 0.
    endWithCancelOnClose();
}

MessageBoxImpl::~MessageBoxImpl() = default;

MessageBoxQWidget* MessageBoxImpl::widget() const
{
    return static_cast<MessageBoxQWidget*>(formWidget());
}

void MessageBoxImpl::setRichText(bool richText)
{
    if (MessageBoxQWidget* content = widget())
        content->setRichText(richText);
}

} // namespace kvon
