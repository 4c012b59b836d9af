#include "PanAndZoomSettings.h"

#include <Oriv_Chronell/PanAndZoomAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

namespace kvon {

PanAndZoomSettings::PanAndZoomSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::PanAndZoom, view, parent, flags),
      m_leftRight(addQuantityRow(tr("Sideways"), "sbPanLeftRight", UT_Length, -FarthestMove, FarthestMove)),
      m_upDown(addQuantityRow(tr("Up"), "sbPanUpDown", UT_Length, -FarthestMove, FarthestMove)),
      m_inOut(addQuantityRow(tr("Forward"), "sbPanInOut", UT_Length, -FarthestMove, FarthestMove))
{
    m_leftRight->setToolTip(tr("To the right; a negative distance goes to the left"));
    m_upDown->setToolTip(tr("A negative distance goes down"));
    m_inOut->setToolTip(tr("Along the view; a negative distance goes back"));
    addMoveRows(true);
}

PanAndZoomSettings::~PanAndZoomSettings() = default;

void PanAndZoomSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* pan = dynamic_cast<PanAndZoomAnimation*>(item);
    showQuantity(m_leftRight, pan ? pan->getLeftRightDistance() : 0.0);
    showQuantity(m_upDown, pan ? pan->getUpDownDistance() : 0.0);
    showQuantity(m_inOut, pan ? pan->getInOutDistance() : 0.0);
}

void PanAndZoomSettings::applySettings(StoryboardItem* item)
{
    if (auto* pan = dynamic_cast<PanAndZoomAnimation*>(item))
        pan->setSettings(quantity(m_leftRight), quantity(m_upDown), quantity(m_inOut));
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
