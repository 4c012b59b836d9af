#pragma once

// The decimal spin box of the DoubleSpinBox controls (behaviour in
// SpinBoxQWidgetBase).

#include <UIPlatform/API/Qt/SpinBoxQWidgetBase.h>

#include <QDoubleSpinBox>

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class DoubleSpinBoxQWidget : public SpinBoxQWidgetBase<QDoubleSpinBox, double> {
    Q_OBJECT

public:
    explicit DoubleSpinBoxQWidget(widget::UIObject* owner = nullptr);
    ~DoubleSpinBoxQWidget() override;
};

} // namespace kvon::uiplatform::qt
