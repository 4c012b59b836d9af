#pragma once

// Implementation of ModalMessageBox: a panel in window mode whose window is
// the box, holding the MessageBoxQWidget. show() is the modal run.

#include <UIPlatform/API/impl/Dialog/MessageFormImpl.h>

#include <string>

namespace kvon {

class MessageBoxQWidget;

class MessageBoxImpl : public MessageFormImpl {
public:
    // Empty style sheet: "ModalMessageBox.qss".
    MessageBoxImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet,
                   const std::wstring& configStyleSheet);
    ~MessageBoxImpl() override;

    MessageBoxQWidget* widget() const;

    void setRichText(bool richText);
};

} // namespace kvon
