/*
 * Binds the shared labelled-row template to DoubleSpinBoxQWidget and double in a concrete class,
 * which Q_OBJECT requires because moc does not support class templates.
 */
#pragma once

// A title beside a decimal spin box.

#include <UIPlatform/API/Qt/DoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidgetBase.h>

namespace kvon::uiplatform::qt {

class LabeledDoubleSpinBoxQWidget : public LabeledSpinBoxQWidgetBase<DoubleSpinBoxQWidget, double> {
    Q_OBJECT

public:
    LabeledDoubleSpinBoxQWidget();
    ~LabeledDoubleSpinBoxQWidget() override;

    void setEditable(bool editable);
    void setDecimals(int decimals);
    int getDecimals() const;
};

} // namespace kvon::uiplatform::qt
