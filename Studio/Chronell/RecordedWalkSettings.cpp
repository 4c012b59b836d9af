#include "RecordedWalkSettings.h"

#include <Oriv_Chronell/RecordedWalkAnimation.h>

#include <QFormLayout>
#include <QLabel>

#include <algorithm>

namespace kvon {

RecordedWalkSettings::RecordedWalkSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CameraMoveSettings(StoryboardItem::RecordedWalk, view, parent, flags), m_moments(new QLabel(this)),
      m_length(new QLabel(this))
{
    m_moments->setObjectName(QStringLiteral("lblRecordedMoments"));
    m_length->setObjectName(QStringLiteral("lblRecordingLength"));
    formLayout()->addRow(tr("Recorded views"), m_moments);
    formLayout()->addRow(tr("Recording length"), m_length);
    addMoveRows(false);
}

RecordedWalkSettings::~RecordedWalkSettings() = default;

void RecordedWalkSettings::showItem(StoryboardItem* item)
{
    CameraMoveSettings::showItem(item);
    auto* walk = dynamic_cast<RecordedWalkAnimation*>(item);
    const std::vector<double> times = walk ? walk->getElapsedTimes() : std::vector<double>();
    const size_t moments = walk ? std::min(times.size(), walk->getRecordedCameras().size()) : 0;
    m_moments->setText(QString::number(moments));
    m_length->setText(tr("%1 s").arg(moments ? times[moments - 1] : 0.0, 0, 'f', 2));
}

} // namespace kvon
