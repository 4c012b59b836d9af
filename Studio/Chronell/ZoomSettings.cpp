#include "ZoomSettings.h"

#include <Oriv_Chronell/ZoomAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <QComboBox>

namespace kvon {

ZoomSettings::ZoomSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::Zoom, view, parent, flags),
      m_direction(addChoiceRow(tr("Direction"), "cbZoomDirection", {tr("In"), tr("Out")})),
      m_distance(addQuantityRow(tr("Distance"), "sbZoomDistance", UT_Length, 0.0, FarthestMove))
{
    m_distance->setToolTip(tr("Zooming in stops just short of the point looked at"));
    addMoveRows(true);
}

ZoomSettings::~ZoomSettings() = default;

void ZoomSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* zoom = dynamic_cast<ZoomAnimation*>(item);
    m_direction->setCurrentIndex(zoom && zoom->isOut() ? 1 : 0);
    showQuantity(m_distance, zoom ? zoom->getDistance() : 0.0);
}

void ZoomSettings::applySettings(StoryboardItem* item)
{
    if (auto* zoom = dynamic_cast<ZoomAnimation*>(item))
        zoom->setSettings(m_direction->currentIndex() == 1, quantity(m_distance));
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
