#include "LookAroundSettings.h"

#include <Oriv_Chronell/LookAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

namespace kvon {

LookAroundSettings::LookAroundSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::LookAround, view, parent, flags),
      m_leftRight(addQuantityRow(tr("Turn right"), "sbLookLeftRight", UT_Angle, -3600.0, 3600.0)),
      m_upDown(addQuantityRow(tr("Turn up"), "sbLookUpDown", UT_Angle, -180.0, 180.0))
{
    m_leftRight->setToolTip(tr("A negative angle turns to the left"));
    m_upDown->setToolTip(tr("A negative angle turns down"));
    addMoveRows(true);
}

LookAroundSettings::~LookAroundSettings() = default;

void LookAroundSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* look = dynamic_cast<LookAnimation*>(item);
    showQuantity(m_leftRight, look ? look->getLeftRightAngle() : 0.0);
    showQuantity(m_upDown, look ? look->getUpDownAngle() : 0.0);
}

void LookAroundSettings::applySettings(StoryboardItem* item)
{
    if (auto* look = dynamic_cast<LookAnimation*>(item))
        look->setSettings(quantity(m_leftRight), quantity(m_upDown));
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
