/*
 * A click toggles between unchecked and checked, and a partial state set by code becomes
 * unchecked.
 */
#include <GyrantUI/GyrantOriv/Widgets/MyTristateCheckBox.h>

namespace Gyrant {

MyTristateCheckBox::MyTristateCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void MyTristateCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

} // namespace Gyrant
