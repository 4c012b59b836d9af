#pragma once

// Implementation of LabeledToggleButton: hosts the labelled switch, marks
// every descendant with "toggleButtonChecked" and polishes at each toggle,
// and relays toggles and clicks. Once Qt has destroyed the widget the
// setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class LabeledToggleButtonQWidget;
}

class LabeledToggleButtonImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet stands for "LabeledToggleButton.qss".
    LabeledToggleButtonImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~LabeledToggleButtonImpl() override;

    void setChecked(bool checked);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    void setTitle(const std::string& title);
    void setTooltip(const std::string& text);
    void setToggleTooltip(const std::string& text, bool state);
    void setObjectName(const std::string& name);

    uiplatform::qt::LabeledToggleButtonQWidget* toggleWidget() const;

    signals::signal<void(bool)> toggleButtonToggled;
    signals::signal<void()> toggleButtonClicked;

private:
    void onStateChanged(bool checked);
};

} // namespace kvon
