// OrivDesignEditBenchmark: starts the application as terrovan does, with a
// private home, opens a small sample model, stores a design-geometry line of
// 500 PIs on level ground, selects it with the real edit tool and drags one
// PI grip. It times opening the edit gizmo (selection to markup and grips)
// and each mouse move of the drag to the redrawn markup and grips, then
// to the next frame of the view (the move and a repaint); with a file name
// it saves the view after the drag as a PNG, and the view in the middle of
// the drag beside it (NAME-mid.png). scripts/design-edit-benchmark runs it.
//   OrivDesignEditBenchmark [PIs] [screenshot.png]

#include "BenchmarkStudio.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Height shared by the ground mesh, the camera's target and the stored line, so the line lies on
// the ground.
constexpr double kEditBenchGround = 400.0;
// Middle of the ground, the line and the view; the PIs are laid out as offsets from it.
constexpr double kEditBenchX = 500500.0, kEditBenchY = 5500500.0;

const char kEditBenchTool[] = R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
    "MarkupStyle": {"BaseAssetType": "Railway"}}})";

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: of 60 moves, index 30, the 31st smallest. An empty list gives 0.
double editBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Goes through nanoseconds to keep fractions of a millisecond, which elapsed() would drop.
double editBenchMs(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

// Sets up the ground and camera, stores the line, opens it in the edit tool, drags a grip and
// reports. A setup step that fails returns 1; a missed aim shows only in the printed figures and
// still returns 0.
int main(int argc, char** argv)
{
    // Three PIs are the least that leave one between the ends. Text that is not a number reads as
    // 0 and so becomes 3 as well.
    const int count = argc > 1 ? std::max(3, std::atoi(argv[1])) : 500;
    const QString screenshot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    BenchmarkStudio studio(argv[0]);
    if (!studio.app)
        return 1;
    StudioApp& app = *studio.app;
    kvon::KvonView* view = studio.startOnSampleModel(QStringLiteral("Edit"));
    if (!view)
        return 1;
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    kvon::KvonDocument* doc = view->Document();
    if (!doc) {
        std::fprintf(stderr, "no view of the model\n");
        return 1;
    }

    // A zigzag 10 m on and 30 m across; the camera looks down on its middle.
    const auto point = [&](int i) {
        // Offsets from the centre, at height 0. With 500 PIs, number 0 is at (-2500, -15), number
        // 250 at (0, -15) and number 499 at (2490, 15), so one PI always has x = 0.
        return kvon::Vec3d(10.0 * (i - count / 2), i % 2 == 0 ? -15.0 : 15.0, 0.0);
    };
    // Half the side of the ground square. For 500 PIs it is 5100 m, while the line reaches 2500 m
    // from the middle.
    const double span = 10.0 * count + 100.0;
    auto ground = std::make_shared<kvon::SceneMesh>();
    // Four corners, anticlockwise from above, joined as two triangles that share the diagonal from
    // 0 to 2.
    ground->addFeature(kvon::ObjectInfo(1, 1),
                       {{kEditBenchX - span, kEditBenchY - span, kEditBenchGround},
                        {kEditBenchX + span, kEditBenchY - span, kEditBenchGround},
                        {kEditBenchX + span, kEditBenchY + span, kEditBenchGround},
                        {kEditBenchX - span, kEditBenchY + span, kEditBenchGround}},
                       {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {ground}, true);
    // The eye stands 1 m south of the target, since looking straight down would run parallel to
    // the up vector and leave the view's turn undefined. From 180 m up, only the middle of a long
    // line is in view.
    gc->setViewPoint(kvon::ViewPoint({kEditBenchX, kEditBenchY - 1.0, kEditBenchGround + 180.0},
                                     {kEditBenchX, kEditBenchY, kEditBenchGround}, {0, 0, 1}));
    QCoreApplication::processEvents();

    const std::shared_ptr<kvon::DrawToolSettings> settings = studio.loadToolSettings(*view, kEditBenchTool);
    if (!settings)
        return 1;

    // The line, stored through the design-geometry core as the draw tool
    // stores it, without curves so every PI can move.
    kvon::ClassFeatureID line;
    {
        // The controller owns the featurizer, and the block ends both before the edit tool opens
        // the line.
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(view->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const kvon::Vec3d first = point(0);
        // The first point is given in world coordinates, and the later ones as offsets from it.
        if (!controller.initialize(kvon::DesignGeometry::PointData{kvon::Vec3d(kEditBenchX + first.x, kEditBenchY + first.y,
                                                                                kEditBenchGround),
                                                                    kvon::Vec3d(nan, nan, nan)},
                                   settings->classID())) {
            std::fprintf(stderr, "the line did not start\n");
            return 1;
        }
        // Each offset is from the first PI, not from the one before: PI 1 is (10, 30, 0) and PI 2
        // is (20, 0, 0).
        for (int i = 1; i < count; ++i)
            controller.addPoint(point(i) - first);
        // Runs over the PIs between the ends, 1 to 498 of 500.
        for (int i = 1; i + 1 < count; ++i)
            controller.designGeometry()->deletePICurve(kvon::CONTROL_POINT_ID(unsigned(i), 3, true, 0.0));
        line = controller.commitDesignGeometry();
        if (!line.isValid()) {
            std::fprintf(stderr, "the line was not stored\n");
            return 1;
        }
        // Closes the storing of the line as its own undo step. If the report at the end still
        // names "New feature", the drag closed no step after it.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }

    // The tool is given a pointer to this map, so the map is declared first and outlives it.
    kvon::EditTool::SettingsByClass byClass;
    byClass[uint16_t(settings->classID())].push_back(settings);
    auto tool = std::make_unique<kvon::EditTool>(&byClass);
    // The manager gets a plain pointer while the unique_ptr here keeps the tool, hence the order
    // of the teardown at the end.
    view->GetToolManager()->PushTool(tool.get(), false);

    const std::string load = kvon::TimingTool::LoadAverage();
    std::printf("load average: %s\n", load.c_str());
    QElapsedTimer open;
    // The time covers the selection change, the events it queued and the lookup of the gizmo.
    open.start();
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {line});
    QCoreApplication::processEvents();
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    const double openMs = editBenchMs(open);
    if (!gizmo || !gizmo->horizontalGrips()) {
        std::fprintf(stderr, "the line got no edit gizmo\n");
        return 1;
    }
    // Looks for the PI grip at the view's middle. Control points are in the tool's edit
    // coordinates, so they are converted to world before the comparison. PIs stand 10 m apart in
    // x, so a 6 m limit on either side lets in the one at the centre and keeps out its neighbours.
    std::shared_ptr<kvon::ConstraintGripGizmo> grip;
    for (unsigned i = 0; i < gizmo->horizontalGrips()->getGripCount(); ++i) {
        const auto each = gizmo->horizontalGrips()->getGrip(i);
        kvon::Vec3d p;
        if (each->getGripType() == kvon::DesignGeom::eGripType::PointOfIntersection && each->getControlPoint(p)
            && std::abs(tool->localEdit2World_D(p).x - kEditBenchX) < 6.0)
            grip = each;
    }
    if (!grip) {
        std::fprintf(stderr, "no PI grip in the view's middle\n");
        return 1;
    }
    kvon::Vec3d p;
    grip->getControlPoint(p);
    // Aims at the grip's own elevation plus half a metre instead of the control point's z, then
    // converts to the pixel where the press goes.
    const kvon::Vec3d s = tool->localEdit2Screen_D(kvon::Vec3d(p.x, p.y, grip->Elevation() + 0.5));
    const QPointF at(s.x, s.y);
    // Calls the tool's handlers directly, past the view's event delivery. As in Qt, a move names
    // no changed button, but it reports the left one as held because each move here is part of the
    // drag; a release reports none held.
    const auto mouse = [&](QEvent::Type type, const QPointF& where) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, where, button, held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    };
    // Sums the drawn elements of the gizmo's markups. It uses the gizmo found at opening, so it is
    // called only before the release.
    const auto markupShapes = [&] {
        std::size_t n = 0;
        for (const auto& markup : gizmo->markups())
            n += markup->drawnElements().size();
        return n;
    };
    const std::size_t openedShapes = markupShapes();
    // A view in the background draws two frames a second: without a window
    // manager nothing makes the window active.
    QApplication::setActiveWindow(view->window());
    mouse(QEvent::MouseButtonPress, at);
    view->repaint(); // the frame the drag starts on
    // Taken after the repaint, so the frame of the press is not counted among those of the drag.
    const int framesAtPress = view->renderedFrames();
    std::vector<double> moves, framed;
    for (int step = 1; step <= 60; ++step) {
        QElapsedTimer clock;
        clock.start();
        // Positions count from the press point, not from the last move: step 1 is 1 pixel up the
        // screen, step 60 is 60. Each move thus shifts the grip by one more pixel.
        mouse(QEvent::MouseMove, at + QPointF(0, -1.0 * step));
        moves.push_back(editBenchMs(clock));
        // repaint() draws at once, where update() would only queue. The clock runs on, so the
        // second time includes the first: a 4 ms move and a 7 ms repaint are stored as 4 and 11.
        view->repaint();
        framed.push_back(editBenchMs(clock));
        // The view mid-drag, beside the one after it (not timed).
        if (step == 30 && !screenshot.isEmpty()) {
            // For out/drag.png this gives out/drag-mid.png; completeBaseName() drops only the last
            // suffix, so a.b.png becomes a.b-mid.png.
            const QString mid = QFileInfo(screenshot).path() + QStringLiteral("/")
                                + QFileInfo(screenshot).completeBaseName() + QStringLiteral("-mid.png");
            if (!view->grabFramebuffer().save(mid))
                std::fprintf(stderr, "cannot save %s\n", qPrintable(mid));
        }
    }
    // The loop asks for 60 repaints; a lower count here tells that some of the frame times cover
    // no drawn frame.
    const int dragFrames = view->renderedFrames() - framesAtPress;
    const std::size_t draggedShapes = markupShapes();
    // Released where the last move ended, so the release adds no movement of its own.
    mouse(QEvent::MouseButtonRelease, at + QPointF(0, -60));
    for (int i = 0; i < 50; ++i) {
        // Each round handles pending events for up to 10 ms, then moves the tool on by a sixtieth
        // of a second, so work queued by the release can finish before the report.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        tool->animate(1.0 / 60.0);
    }
    // Looked up anew, because the tool may have replaced the gizmo since the release; the earlier
    // pointer is not used from here on. Without a gizmo the report says 0 grips.
    const auto* current = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    std::printf("a line of %d PIs: opening the edit gizmo %.1f ms (aim < 300 ms), %zu markup shapes\n", count,
                openMs, openedShapes);
    std::printf("PI drag: mouse move to redrawn markup and grips median %.3f ms over %zu moves (aim < 16 ms), "
                "%zu markup shapes while dragged\n",
                editBenchMedian(moves), moves.size(), draggedShapes);
    std::printf("PI drag: mouse move to the next frame median %.3f ms over %zu moves (aim < 16 ms), %d frames drawn, "
                "view %dx%d\n",
                editBenchMedian(framed), framed.size(), dragFrames, view->width(), view->height());
    std::printf("grips after the release: %u\n", current ? current->GetGripGizmosSize() : 0u);
    // The message can be null, which printf must not get for %s.
    std::printf("undo step: %s\n", doc->UndoMessage() ? doc->UndoMessage() : "(none)");
    int live = 0, done = 0;
    // Counts the edit gizmos the tool still lists, split by whether they are done; the conditional
    // picks which counter to raise.
    for (kvon::Gizmo* each : tool->AllGizmos())
        if (dynamic_cast<kvon::DesignGeometryEditGizmo*>(each))
            ++(each->IsDone() ? done : live);
    std::printf("edit gizmos after the drag: %d working, %d done\n", live, done);
    if (!screenshot.isEmpty()) {
        // The regeneration and the tool's new gizmo first.
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            tool->animate(1.0 / 60.0);
            // Queues a frame that the next round's event handling can draw, so the view follows
            // the tool while it settles.
            view->RenderLater();
        }
        if (!view->grabFramebuffer().save(screenshot))
            std::fprintf(stderr, "cannot save %s\n", qPrintable(screenshot));
    }
    // The tool leaves the manager before it is destroyed, so the manager keeps no pointer to a
    // dead tool, and both happen while the document is still open.
    view->GetToolManager()->PopTool();
    tool.reset();
    app.CloseDocument();
    return 0;
}
