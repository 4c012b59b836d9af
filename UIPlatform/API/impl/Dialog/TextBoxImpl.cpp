#include <UIPlatform/API/impl/Dialog/TextBoxImpl.h>

#include <UIPlatform/API/impl/Dialog/StandardButton.h>
#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>

namespace kvon {

TextBoxImpl::TextBoxImpl(const std::string& text, int buttons, bool lightBox)
    // The user may drag the text box; the panel's close button is not wired
    // to a result (enabled by a caller, it ends the run with 0).
    : MessageFormImpl(new TextBoxQWidget(nullptr, lightBox), "ModalTextBoxQWidget", true, buttons)
{
    m_okSubscription = widget()->buttonClicked.connect([this](int button) {
        if (button == uiplatform::StandardButton::OK)
            textAccepted.emit(true);
    });
    setText(text);
    setStyleSheetFileName(L"ModalTextBox.qss", std::wstring());
}

TextBoxImpl::~TextBoxImpl()
{
    m_okSubscription.disconnect(false);
    textAccepted.disconnect_all(false);
}

TextBoxQWidget* TextBoxImpl::widget() const
{
    return static_cast<TextBoxQWidget*>(formWidget());
}

std::string TextBoxImpl::currentText() const
{
    const TextBoxQWidget* content = widget();
    return content ? content->text().toStdString() : std::string();
}

} // namespace kvon
