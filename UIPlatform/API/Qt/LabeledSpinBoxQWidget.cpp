/*
 * Fixes the shared titled row to integers and adds setEditable(), which passes the state to both
 * box and title.
 */
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>

namespace kvon::uiplatform::qt {

LabeledSpinBoxQWidget::LabeledSpinBoxQWidget()
    : LabeledSpinBoxQWidgetBase("LabeledSpinBoxQWidget")
{
}

LabeledSpinBoxQWidget::~LabeledSpinBoxQWidget() = default;

void LabeledSpinBoxQWidget::setEditable(bool editable)
{
    m_value->setEditable(editable);
    m_title->setProperty("editable", editable);
}

} // namespace kvon::uiplatform::qt
