#pragma once

// What the implementations of the panel-based modal dialogs share: a panel
// in window mode whose window is the dialog, its content widget, the close
// button and the modal run with its result.

#include <UIPlatform/API/WidgetImpl.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QPointer>

#include <string>

namespace kvon {

class PanelQWidget;

class ModalPanelImpl : public WidgetImpl {
public:
    ~ModalPanelImpl() override;

    // The panel, so visibility, position and bounds act on the dialog.
    QWidget* getQWidget() const override;

    int getResult() const { return m_result; }
    PanelQWidget* panel() const;

    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

    // Every button whose StandardButton flag is in `buttons`.
    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);

protected:
    // A new panel whose window is named `windowObjectName`.
    ModalPanelImpl(const char* windowObjectName, bool movable);

    // Puts `content` into the panel; it goes with the panel.
    void adoptContent(QWidget* content);
    // The modal run (see ModalDialogSupport::Run); its result is kept for
    // getResult. False, with nothing run, once the panel is gone.
    bool run(signals::signal<void(int)>& buttonClicked);
    // The content's button row; null once the content is gone.
    virtual const ModalDialogSupport::ButtonRow* buttonRow() const = 0;

private:
    int m_result = 0;
    QPointer<PanelQWidget> m_panel;
    QPointer<QWidget> m_content;
};

} // namespace kvon
