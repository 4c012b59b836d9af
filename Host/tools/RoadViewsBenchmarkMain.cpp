// OrivRoadViewsBenchmark: starts the application as terrovan does, with a
// private home, stores a 10 km design road with a profile of 500 PVIs, makes
// it the active road and opens the Road Profile dock on it. It times the
// profile's full refresh (ground sampled along the road, finished ground,
// PVIs), one PVI drag step (the road model moved and the profile reloaded)
// and a refresh of the roads plug-in's cross-section panel at a new station
// (the road's two lanes over the view's ground).
// scripts/road-views-benchmark runs it.
//   OrivRoadViewsBenchmark [PVIs]

#include "BenchmarkStudio.h"
#include "RoadViewsRoad.h"

#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>

#include <qwt_plot_item.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Everything happens in one pass through main: set up the studio and road, show the views, time
// three loops, print. Each stage needs the one before it, so a failed check returns 1 before any
// figures are printed. Each loop collects one wall-clock time per repetition, and only the medians
// are reported. The aims in the printed lines are text and are not compared with the results, so a
// slow run still returns 0.
constexpr double kViewsBenchLength = 10000.0;

// Takes its own copy, so sorting leaves the caller's samples in measured order. An even count
// yields the upper of the two middle values: 30 drag steps give index 15, the 16th smallest.
double viewsBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Nanoseconds are divided down because whole milliseconds would be too coarse for the drag and
// section timings.
double viewsBenchMs(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number becomes 0 and is raised to 3. At least 3 PVIs keep the spacing's
    // divisor above zero and leave an inner PVI to drag.
    const int count = argc > 1 ? std::max(3, std::atoi(argv[1])) : 500;

    BenchmarkStudio studio(argv[0]);
    if (!studio.app)
        return 1;
    StudioApp& app = *studio.app;
    kvon::KvonView* view = studio.startOnSampleModel(QStringLiteral("Road views"));
    if (!view)
        return 1;
    kvon::KvonDocument* doc = view->Document();
    kvon::Database* db = view->Db();
    // A missing document ends up as a null context, so the one check below covers both.
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!context) {
        std::fprintf(stderr, "no interaction context\n");
        return 1;
    }

    // A straight 10 km road whose profile rolls over PVIs evenly spaced,
    // each inner one with a 10 m vertical curve.
    QString error;
    // The class has to exist before the controller looks up its id by name; the error text is kept
    // for the message there.
    roadviews::AddDesignRoadClass(*db, &error);
    kvon::ClassFeatureID definition;
    {
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db));
        if (!controller.initialize({kvon::Vec3d(500000, 5500000, 0), kvon::Vec3d()},
                                   static_cast<short>(db->GetClassID(L"DesignRoad")))
            || !controller.addPoint(kvon::Vec3d(kViewsBenchLength, 0, 0))) {
            std::fprintf(stderr, "the road did not start: %s\n", qPrintable(error));
            return 1;
        }
        std::vector<kvon::DesignGeom::PVI> pvis;
        for (int i = 0; i < count; ++i) {
            // The length is a double, so nothing is truncated: 500 PVIs lie 10000 / 499, about
            // 20.04 m, apart and the last falls exactly on 10000.
            const double station = kViewsBenchLength * i / (count - 1);
            const bool end = i == 0 || i == count - 1;
            // Heights alternate between 20.0 and 20.4 m, so the grade changes sign at every inner
            // PVI; the two ends get no curve.
            pvis.push_back({station, 20.0 + (i % 2 == 0 ? 0.0 : 0.4), end ? 0.0 : 10.0});
        }
        // The profile replaces the vertical constraints before the commit, so that the stored road
        // includes it.
        controller.designGeometry()->getConstraintManager()->vertical() = kvon::DesignGeom::VProfile(pvis);
        const kvon::ClassFeatureID feature = controller.commitDesignGeometry();
        definition = feature.isValid() ? kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, feature)
                                       : kvon::ClassFeatureID();
    }
    // Its components: a lane either side over the whole road.
    if (const char* failure = roadviews::StoreLaneEitherSide(*db, definition.featureID, kViewsBenchLength)) {
        std::fprintf(stderr, "%s\n", failure);
        return 1;
    }
    if (!definition.isValid() || !context->activateRoadModel(db, definition, false)) {
        std::fprintf(stderr, "the road was not stored\n");
        return 1;
    }

    // The dock refreshes only while it is shown.
    app.MainWindow()->show();
    app.MainWindow()->ShowRoadProfileDock(true);
    auto* dock = app.MainWindow()->findChild<kvon::StudioDockWidget*>(QStringLiteral("RoadProfileDock"));
    auto* profile = dock ? dock->findChild<kvon::RoadProfileWidget*>() : nullptr;
    if (!profile) {
        std::fprintf(stderr, "no profile dock\n");
        return 1;
    }
    profile->resetWithActiveRoadModel();
    // Lets pending show, layout and paint events run before the check and the timings.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A matching symbol count shows that the dock holds this road. It also guarantees the symbols
    // used by the drag below.
    if (!profile->isVisible() || !profile->pviSymbols() || int(profile->pviSymbols()->dataSize()) != count) {
        std::fprintf(stderr, "the profile dock does not show the road's %d PVIs\n", count);
        return 1;
    }

    const std::string load = kvon::TimingTool::LoadAverage();
    std::printf("load average: %s\n", load.c_str());

    std::vector<double> refreshes;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer clock;
        clock.start();
        profile->setContent(false, false, false);
        profile->plot()->replot();
        refreshes.push_back(viewsBenchMs(clock));
    }
    QPointF pvi;
    // With 3 or more PVIs this is never an end: 3 gives 1, 4 gives 2, 500 gives 250.
    const int middle = count / 2;
    if (!profile->getPviPoint(middle, pvi)) {
        std::fprintf(stderr, "the profile shows no PVIs\n");
        return 1;
    }
    std::vector<double> steps;
    // The plot's own signals stand in for the mouse, in the order of a drag: start, moves, commit.
    // Directly connected slots run before the emit returns, so the clock includes their work.
    Q_EMIT profile->plot()->symbolMoveStart(profile->pviSymbols());
    for (int step = 1; step <= 30; ++step) {
        QElapsedTimer clock;
        clock.start();
        // Offsets count from the position read before the drag, not from the last step, so the
        // 30th asks for 0.60 m in total.
        Q_EMIT profile->plot()->symbolsMoved(profile->pviSymbols(),
                                             kvon::GraphPlotMoves{{middle, pvi + QPointF(0.0, 0.02 * step)}});
        profile->plot()->replot();
        steps.push_back(viewsBenchMs(clock));
    }
    Q_EMIT profile->plot()->symbolMoveCommit(profile->pviSymbols());
    QPointF moved;
    // Read back after the commit, so the printed height shows whether the drag took effect.
    profile->getPviPoint(middle, moved);

    // The plug-in's cross-section panel on the road, moved along it.
    context->fireShowRoadCrossSectionPanel(true, true, 5000.0);
    QWidget* section = nullptr;
    // The panel may need several rounds of events to appear; the search stops once a visible one
    // is found, matched by class name.
    for (int i = 0; i < 100 && !section; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->isVisible()
                && QLatin1String(widget->metaObject()->className()) == QLatin1String("kvon::RoadCrossSectionWidget"))
                section = widget;
    }
    if (!section) {
        std::fprintf(stderr, "no cross-section panel\n");
        return 1;
    }
    std::vector<double> plots;
    for (int i = 1; i <= 15; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Stations run from 5010 to 5150, so none repeats the one the panel opened at.
        context->fireRoadCrossSectionGizmoSelected(5000.0 + 10.0 * i);
        // Unlike update(), repaint() paints before returning, which keeps the drawing inside the
        // measured time.
        section->repaint();
        plots.push_back(viewsBenchMs(clock));
    }
    const auto* sectionPlot = section->findChild<kvon::GraphPlot*>();
    const int shapes = sectionPlot ? sectionPlot->itemList(QwtPlotItem::Rtti_PlotShape).size() : 0;

    std::printf("road of %.0f m, %d PVIs: profile refresh median %.1f ms (aim < 200 ms)\n", kViewsBenchLength, count,
                viewsBenchMedian(refreshes));
    std::printf("PVI drag step median %.2f ms over %zu steps (aim < 16 ms); PVI %d now at %.2f m\n",
                viewsBenchMedian(steps), steps.size(), middle, moved.y());
    std::printf("cross-section plot refresh median %.2f ms over %zu stations (aim < 50 ms), %d shapes drawn\n",
                viewsBenchMedian(plots), plots.size(), shapes);
    app.CloseDocument();
    return 0;
}
