#include "TrackLeftRightSettings.h"

#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <QCheckBox>
#include <QComboBox>

namespace kvon {

TrackLeftRightSettings::TrackLeftRightSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::Track, view, parent, flags),
      m_direction(addChoiceRow(tr("Direction"), "cbTrackDirection", {tr("Right"), tr("Left")})),
      m_distance(addQuantityRow(tr("Distance"), "sbTrackDistance", UT_Length, 0.0, FarthestMove)),
      m_lookAtCenter(addCheckRow(tr("Keep looking at the same point"), "cbTrackLookAtCenter"))
{
    addMoveRows(true);
}

TrackLeftRightSettings::~TrackLeftRightSettings() = default;

void TrackLeftRightSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* track = dynamic_cast<TrackAnimation*>(item);
    m_direction->setCurrentIndex(track && !track->isRight() ? 1 : 0);
    showQuantity(m_distance, track ? track->getDistance() : 0.0);
    m_lookAtCenter->setChecked(track && track->isLookAtCenter());
}

void TrackLeftRightSettings::applySettings(StoryboardItem* item)
{
    if (auto* track = dynamic_cast<TrackAnimation*>(item))
        track->setSettings(m_direction->currentIndex() == 0, quantity(m_distance), m_lookAtCenter->isChecked());
    CameraMoveSettings::applySettings(item);
}

} // namespace kvon
