#pragma once

// The text of a ModalDialog: one line until the dialog reaches its maximum
// width, then wrapped there (the rule of the message box).

#include <UIPlatform/API/impl/Dialog/MessageBoxLabel.h>

namespace kvon {

class ModalDialogQWidget;

class ModalDialogLabel : public MessageBoxLabel {
    Q_OBJECT

public:
    explicit ModalDialogLabel(ModalDialogQWidget* owner);
};

} // namespace kvon
