#pragma once

// Implementation of GenericModalDialog: a panel in window mode (its close
// button shown) holding the GenericModalDialogQWidget. show() is the modal
// run; while it runs, check-box toggles travel on to the public object.

#include <UIPlatform/API/impl/Dialog/ModalPanelImpl.h>

#include <signals.h>

#include <QPointer>

#include <string>

namespace kvon {

class GenericModalDialogQWidget;

class GenericModalDialogImpl : public ModalPanelImpl {
public:
    // Empty style sheet: "ModalDialog.qss".
    GenericModalDialogImpl(const std::string& text, int buttons, const std::wstring& styleSheet, bool lightBox);
    ~GenericModalDialogImpl() override;

    using ModalPanelImpl::show;
    // The modal run; the dimming ends with it, however it ends.
    void show() override;

    GenericModalDialogQWidget* widget() const;

    signals::signal<void(bool)> checkBoxToggled;

protected:
    const ModalDialogSupport::ButtonRow* buttonRow() const override;

private:
    QPointer<GenericModalDialogQWidget> m_widget;
};

} // namespace kvon
