/*
 * Passes editability and decimal places straight to m_value, the editor reached through the
 * templated base, and hands that base the class name as a string; no state is added here.
 */
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>

namespace kvon::uiplatform::qt {

LabeledDoubleSpinBoxQWidget::LabeledDoubleSpinBoxQWidget()
    : LabeledSpinBoxQWidgetBase("LabeledDoubleSpinBoxQWidget")
{
}

LabeledDoubleSpinBoxQWidget::~LabeledDoubleSpinBoxQWidget() = default;

void LabeledDoubleSpinBoxQWidget::setEditable(bool editable)
{
    m_value->setEditable(editable);
}

void LabeledDoubleSpinBoxQWidget::setDecimals(int decimals)
{
    m_value->setDecimals(decimals);
}

int LabeledDoubleSpinBoxQWidget::getDecimals() const
{
    return m_value->decimals();
}

} // namespace kvon::uiplatform::qt
