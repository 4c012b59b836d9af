#pragma once

// Implementation of ModalDialog: a panel in window mode whose window is the
// dialog, holding the ModalDialogQWidget. show() is the modal run.

#include <UIPlatform/API/impl/Dialog/MessageFormImpl.h>

#include <string>

namespace kvon {

class ModalDialogQWidget;

class ModalDialogImpl : public MessageFormImpl {
public:
    ModalDialogImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet);
    ~ModalDialogImpl() override;

    using MessageFormImpl::show;
    // The modal run, showing the title and the text only where they are set.
    void show() override;

    ModalDialogQWidget* widget() const;
};

} // namespace kvon
