#pragma once

// Implementation of ToggleButton: hosts the switch button on
// "ToggleButton.qss" and relays its toggles.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

namespace kvon {

namespace uiplatform::qt {
class ToggleButtonQWidget;
}

class ToggleButtonImpl : public QtHostWidgetImpl {
public:
    ToggleButtonImpl();
    ~ToggleButtonImpl() override;

    void setChecked(bool checked);
    uiplatform::qt::ToggleButtonQWidget* buttonWidget() const;

    signals::signal<void(bool)> toggleButtonToggled;
};

} // namespace kvon
