#pragma once

// Implementation of ModalDialog: a panel in window mode whose window is the
// dialog, holding the ModalDialogQWidget. show() is the modal run.

#include <UIPlatform/API/WidgetImpl.h>

#include <QPointer>

#include <string>

namespace kvon {

class ModalDialogQWidget;
class PanelQWidget;

class ModalDialogImpl : public WidgetImpl {
public:
    ModalDialogImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet);
    ~ModalDialogImpl() override;

    QWidget* getQWidget() const override;
    using WidgetImpl::show;
    // The modal run; the dimming ends with it, however it ends.
    void show() override;

    int getResult() const { return m_result; }
    PanelQWidget* panel() const;
    ModalDialogQWidget* widget() const;

private:
    int m_result = 0;
    QPointer<PanelQWidget> m_panel;
    QPointer<ModalDialogQWidget> m_widget;
};

} // namespace kvon
