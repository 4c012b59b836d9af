#include "TransitionSettings.h"

#include <Oriv_Chronell/CanvasItem.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>

#include <algorithm>

namespace kvon {

TransitionSettings::TransitionSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(0, view, parent, flags),
      // In the stored order: 0 none, 1 fade, 2 dissolve.
      m_kind(addChoiceRow(tr("Transition"), "cbTransitionType", {tr("Cut"), tr("Fade"), tr("Dissolve")})),
      m_length(addSecondsRow(tr("Transition length"), "sbTransitionDuration"))
{
    setObjectName(QStringLiteral("TransitionSettings"));
    setTitleShown(false);
    layout()->setContentsMargins(0, 0, 0, 0);
    showCurrentItem();
}

TransitionSettings::~TransitionSettings() = default;

void TransitionSettings::showItem(StoryboardItem* item)
{
    StoryboardItemSettings::showItem(item);
    auto* canvas = dynamic_cast<CanvasItem*>(item);
    m_kind->setCurrentIndex(canvas ? std::clamp(canvas->getTransitionType(), 0, 2) : 0);
    m_length->setValue(canvas ? canvas->getTransitionDuration() : 0.0);
}

void TransitionSettings::applySettings(StoryboardItem* item)
{
    if (auto* canvas = dynamic_cast<CanvasItem*>(item)) {
        canvas->setTransitionType(m_kind->currentIndex());
        canvas->setTransitionDuration(m_length->value());
    }
}

} // namespace kvon
