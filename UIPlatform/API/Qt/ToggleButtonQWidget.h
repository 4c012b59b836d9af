#pragma once

// A checkable push button; its look comes from "ToggleButton.qss".

#include <QPushButton>

#include <signals.h>

namespace kvon::uiplatform::qt {

class ToggleButtonQWidget : public QPushButton {
    Q_OBJECT

public:
    ToggleButtonQWidget();
    ~ToggleButtonQWidget() override;

    bool getChecked() const;
    // Notifies only when the state changes.
    void setChecked(bool checked);

    signals::signal<void(bool)> toggleButtonToggled;
};

} // namespace kvon::uiplatform::qt
