#pragma once

// The integer spin box of the SpinBox controls (behaviour in
// SpinBoxQWidgetBase).

#include <UIPlatform/API/Qt/SpinBoxQWidgetBase.h>

#include <QSpinBox>

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class SpinBoxQWidget : public SpinBoxQWidgetBase<QSpinBox, int> {
    Q_OBJECT

public:
    explicit SpinBoxQWidget(widget::UIObject* owner = nullptr);
    ~SpinBoxQWidget() override;
};

} // namespace kvon::uiplatform::qt
