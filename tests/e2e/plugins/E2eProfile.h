// What the end-to-end plug-ins that work the Profile View share: the docked
// profile widget and a PVI dragged up in its plot with the mouse. Inline, as
// E2eFlow.h.

#pragma once

#include "E2eFlow.h"

#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/PlotAxes.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QTest>

namespace oriv::e2e {

inline kvon::RoadProfileWidget* roadProfile()
{
    auto* window = qobject_cast<StudioMainWindow*>(mainWindow());
    auto* dock = window ? window->findChild<kvon::StudioDockWidget*>(QStringLiteral("RoadProfileDock")) : nullptr;
    return dock ? dock->findChild<kvon::RoadProfileWidget*>() : nullptr;
}

// The PVI plotted at `pvi` pressed where the plot draws it, moved `rise`
// metres up in `steps` moves and released; then, unless `leave` is false,
// the pointer leaves the profile, so the edit goes to the model.
inline void dragProfilePvi(kvon::RoadProfileWidget& profile, const QPointF& pvi, double rise, int steps = 5,
                           bool leave = true)
{
    kvon::GraphPlot* plot = profile.plot();
    QWidget* canvas = plot->canvas();
    const QPoint from = kvon::PlotAxes::ToPixel(plot, pvi).toPoint();
    const QPoint to = kvon::PlotAxes::ToPixel(plot, pvi + QPointF(0.0, rise)).toPoint();
    QTest::mouseMove(canvas, from);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    if (!leave)
        return;
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(&profile, &left);
}

} // namespace oriv::e2e
