/*
 * Adds nothing to the shared spin box behaviour; the constructor ignores its argument.
 */
#include <UIPlatform/API/Qt/SpinBoxQWidget.h>

namespace kvon::uiplatform::qt {

SpinBoxQWidget::SpinBoxQWidget(widget::UIObject*) {}

SpinBoxQWidget::~SpinBoxQWidget() = default;

} // namespace kvon::uiplatform::qt
