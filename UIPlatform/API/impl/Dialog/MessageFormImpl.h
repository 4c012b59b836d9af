#pragma once

// What the implementations of ModalMessageBox, ModalDialog and ModalTextBox
// share: the modal panel holding a message form widget, whose texts and
// buttons they set alike. show() is the modal run.

#include <UIPlatform/API/impl/Dialog/ModalPanelImpl.h>

#include <QPointer>

#include <string>

namespace kvon {

class Dom;
class MessageFormQWidget;

class MessageFormImpl : public ModalPanelImpl {
public:
    ~MessageFormImpl() override;

    using ModalPanelImpl::show;
    // The modal run; its result is kept for getResult. The dimming ends with
    // the run, however it ends.
    void show() override;

    void setText(const std::string& text);
    void setTitle(const std::string& title);
    void setButtonsLeftAligned(bool leftAligned);

    // Shows the value of the "text", "title" or "leftAligned" property;
    // false for any other name.
    bool setFormValue(const std::string& name, const Dom& value);

protected:
    // Takes `widget` over into a new panel whose window is named
    // `windowObjectName`; the buttons not in `buttons` are hidden for good.
    MessageFormImpl(MessageFormQWidget* widget, const char* windowObjectName, bool movable, int buttons);

    // The panel's close button, once enabled, ends the run with Cancel
    // (after the panel's own handler, which closes the window).
    void endWithCancelOnClose();

    MessageFormQWidget* formWidget() const;
    const ModalDialogSupport::ButtonRow* buttonRow() const override;

private:
    QPointer<MessageFormQWidget> m_widget;
};

} // namespace kvon
