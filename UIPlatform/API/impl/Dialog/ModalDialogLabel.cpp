/*
 * Hands the base label its owner and the owner's inner frame, or null without an owner.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>

#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>

#include <QFrame>

namespace kvon {

ModalDialogLabel::ModalDialogLabel(ModalDialogQWidget* owner)
    : MessageBoxLabel(owner, owner ? owner->form().m_frameInner : nullptr)
{
}

} // namespace kvon
