#pragma once

// Implementation of GenericModalDialog: a panel in window mode (its close
// button shown) holding the GenericModalDialogQWidget. show() is the modal
// run; while it runs, check-box toggles travel on to the public object.

#include <UIPlatform/API/WidgetImpl.h>

#include <signals.h>

#include <QPointer>

#include <string>

namespace kvon {

class GenericModalDialogQWidget;
class PanelQWidget;

class GenericModalDialogImpl : public WidgetImpl {
public:
    // Empty style sheet: "ModalDialog.qss".
    GenericModalDialogImpl(const std::string& text, int buttons, const std::wstring& styleSheet, bool lightBox);
    ~GenericModalDialogImpl() override;

    QWidget* getQWidget() const override;
    using WidgetImpl::show;
    // The modal run; the dimming ends with it, however it ends.
    void show() override;

    int getResult() const { return m_result; }
    PanelQWidget* panel() const;
    GenericModalDialogQWidget* widget() const;

    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);
    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

    signals::signal<void(bool)> checkBoxToggled;

private:
    int m_result = 0;
    QPointer<PanelQWidget> m_panel;
    QPointer<GenericModalDialogQWidget> m_widget;
};

} // namespace kvon
