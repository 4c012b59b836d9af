#pragma once

// Implementation of ModalMessageBox: a panel in window mode whose window is
// the box, holding the MessageBoxQWidget. show() is the modal run.

#include <UIPlatform/API/WidgetImpl.h>

#include <QPointer>

#include <string>

namespace kvon {

class MessageBoxQWidget;
class PanelQWidget;

class MessageBoxImpl : public WidgetImpl {
public:
    // Empty style sheet: "ModalMessageBox.qss".
    MessageBoxImpl(const std::string& text, int buttons, bool lightBox, const std::wstring& styleSheet,
                   const std::wstring& configStyleSheet);
    ~MessageBoxImpl() override;

    // The panel, so visibility, position and bounds act on the box.
    QWidget* getQWidget() const override;
    using WidgetImpl::show;
    // The modal run; its result is kept for getResult. The dimming ends with
    // the run, however it ends.
    void show() override;

    int getResult() const { return m_result; }
    PanelQWidget* panel() const;
    MessageBoxQWidget* widget() const;

    void setText(const std::string& text);
    void setTitle(const std::string& title);
    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);
    void setButtonsLeftAligned(bool leftAligned);
    void setRichText(bool richText);
    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

private:
    int m_result = 0;
    QPointer<PanelQWidget> m_panel;
    QPointer<MessageBoxQWidget> m_widget;
};

} // namespace kvon
