#include <UIPlatform/API/Qt/DoubleSpinBoxQWidget.h>

namespace kvon::uiplatform::qt {

DoubleSpinBoxQWidget::DoubleSpinBoxQWidget(widget::UIObject*) {}

DoubleSpinBoxQWidget::~DoubleSpinBoxQWidget() = default;

} // namespace kvon::uiplatform::qt
