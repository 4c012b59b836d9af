#include "OrbitSettings.h"

#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

namespace kvon {

OrbitSettings::OrbitSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::Orbit, view, parent, flags),
      m_around(addQuantityRow(tr("Around"), "sbOrbitLeftRight", UT_Angle, -3600.0, 3600.0)),
      m_over(addQuantityRow(tr("Over"), "sbOrbitUpDown", UT_Angle, -180.0, 180.0))
{
    m_around->setToolTip(tr("Anticlockwise seen from above; a negative angle goes clockwise"));
    m_over->setToolTip(tr("Up over the point looked at; a negative angle goes down"));
    addMoveRows(true);
}

OrbitSettings::~OrbitSettings() = default;

void OrbitSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* orbit = dynamic_cast<OrbitAnimation*>(item);
    showQuantity(m_around, orbit ? orbit->getLeftRightAngle() : 0.0);
    showQuantity(m_over, orbit ? orbit->getUpDownAngle() : 0.0);
}

void OrbitSettings::applySettings(StoryboardItem* item)
{
    if (auto* orbit = dynamic_cast<OrbitAnimation*>(item))
        orbit->setSettings(quantity(m_around), quantity(m_over));
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
