#include <UIPlatform/API/Qt/ToggleButtonQWidget.h>

namespace kvon::uiplatform::qt {

ToggleButtonQWidget::ToggleButtonQWidget()
{
    setCheckable(true);
    QObject::connect(this, &QAbstractButton::toggled, this,
                     [this](bool checked) { toggleButtonToggled.emit(true, checked); });
}

ToggleButtonQWidget::~ToggleButtonQWidget()
{
    toggleButtonToggled.disconnect_all(false);
}

bool ToggleButtonQWidget::getChecked() const
{
    return isChecked();
}

void ToggleButtonQWidget::setChecked(bool checked)
{
    QPushButton::setChecked(checked);
}

} // namespace kvon::uiplatform::qt
