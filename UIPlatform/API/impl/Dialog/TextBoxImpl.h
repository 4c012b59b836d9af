#pragma once

// Implementation of ModalTextBox: a movable panel in window mode holding
// the TextBoxQWidget. show() is the modal run; OK raises textAccepted first.

#include <UIPlatform/API/WidgetImpl.h>

#include <signals.h>

#include <QPointer>

#include <string>

namespace kvon {

class PanelQWidget;
class TextBoxQWidget;

class TextBoxImpl : public WidgetImpl {
public:
    TextBoxImpl(const std::string& text, int buttons, bool lightBox);
    ~TextBoxImpl() override;

    QWidget* getQWidget() const override;
    using WidgetImpl::show;
    // The modal run; the dimming ends with it, however it ends.
    void show() override;

    int getResult() const { return m_result; }
    PanelQWidget* panel() const;
    TextBoxQWidget* widget() const;
    // What the edit field holds now.
    std::string currentText() const;

    void setText(const std::string& text);
    void setTitle(const std::string& title);
    void setButtonsLeftAligned(bool leftAligned);
    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);
    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

    // OK was pressed (before the run ends).
    signals::signal<void()> textAccepted;

private:
    int m_result = 0;
    QPointer<PanelQWidget> m_panel;
    QPointer<TextBoxQWidget> m_widget;
    signals::connection m_okSubscription;
};

} // namespace kvon
