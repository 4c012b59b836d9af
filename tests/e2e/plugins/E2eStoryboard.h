// The storyboard dock worked as a user works it: shown through its window
// command, an item picked by a click on its bar in the timeline, and the
// details that then show of it. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Oriv_Chronell/StoryboardItem.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/TimelineView.h>
#include <Studio/StudioDockWidget.h>

#include <QDoubleSpinBox>
#include <QTest>

namespace oriv::e2e {

inline kvon::ChronellWidget* storyboardDock()
{
    kvon::KvonMainWindow* window = mainWindow();
    auto* dock = window ? window->findChild<kvon::StudioDockWidget*>(QStringLiteral("StoryboardDock")) : nullptr;
    return dock ? qobject_cast<kvon::ChronellWidget*>(dock->widget()) : nullptr;
}

// The dock shown through its window command; false until it is there.
inline bool showStoryboardDock()
{
    QAction* command = action("action_Window_Chronell");
    if (!command || !command->isEnabled())
        return false;
    if (!command->isChecked())
        command->trigger();
    return storyboardDock() != nullptr;
}

// The "Around" of the orbit the details show; false until they show one.
inline bool shownOrbitAround(double& degrees)
{
    kvon::ChronellWidget* dock = storyboardDock();
    auto* around = dock ? dock->findChild<QDoubleSpinBox*>(QStringLiteral("sbOrbitLeftRight")) : nullptr;
    if (!around || !around->isVisible())
        return false;
    degrees = around->value();
    return true;
}

// Clicks the middle of the item's bar; false without the dock's timeline.
inline bool clickStoryboardItem(kvon::ChronellWidget* dock, const kvon::StoryboardItem& item)
{
    auto* timeline = dock ? dock->findChild<kvon::TimelineView*>() : nullptr;
    if (!timeline)
        return false;
    const double perSecond = kvon::TimelineView::kStepWidth / timeline->getTimeResolution();
    // The bars lie from 10 pixels below the scale's top.
    const QPointF middle((item.getStartTime() + item.getDuration() / 2.0) * perSecond, 14.0);
    timeline->ensureVisible(QRectF(middle, QSizeF(1.0, 1.0)));
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, Qt::NoModifier, timeline->mapFromScene(middle));
    return true;
}

} // namespace oriv::e2e
