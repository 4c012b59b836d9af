// A plug-in for the junction drag benchmark, built only with the tests and
// run in the release program by scripts/junction-drag-benchmark. In the real
// program it makes a new model through the New Model dialog and, with the
// palette's Design Roads tool, draws a 5 km design road of 20 PIs (a
// zigzag, west to east) and four short roads across it, which meet it in
// four junctions. With the edit tool it clicks the long road, presses the
// grip of a PI beside a junction and drags it with mouse events sent to
// the view. It times each move to the next frame (the markup and grips
// redrawn) and the release to the redrawn road and junctions (the edit
// stored, the junctions rebuilt in its step, the tiles meshed again and a
// frame drawn), with the frame after every tile was drawn in full (before
// its coarser levels) along the way, and the first frame begun once every
// tile was in, timed at its paint, which the poll may see only after it
// was drawn: the release is timed to that frame (or to the stored step, if
// later), not to the one the poll asks for once it sees the last result.
// Before the
// press it times frames of the same view with nothing moved, and during
// the drag each move's own event handling, so a move's frame splits into
// the program's work and the drawing of the scene. Once timed, it draws the
// whole model again from scratch and checks that the drag's tiles, layer by
// layer, drew the same ("redraw same ..."). It writes status.txt in ORIV_E2E_DRAGBENCH_OUT ("bench ..."
// lines, then "ok <text>" or "failed <text>") and dragged.png.

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFullRedraw.h"
#include "E2eModelFile.h"

#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& benchFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const Vec3d kBenchMiddle(500000.0, 5500000.0, 0.0);
constexpr int kBenchPIs = 20;
constexpr double kBenchLength = 5000.0;
constexpr int kBenchDragged = 8;  // the PI dragged: its tangent back meets a crossing road
constexpr int kBenchMoves = 20;   // mouse moves of the drag
constexpr int kBenchMovePixels = 3;

Vec3d benchPI(int i)
{
    return Vec3d(-kBenchLength / 2 + kBenchLength * i / (kBenchPIs - 1), i % 2 == 0 ? -40.0 : 40.0, 0.0);
}

// The crossing roads cross the long one half way along these tangents.
const int kBenchCrossed[] = {3, 7, 11, 15};

Vec3d benchCrossing(int tangent)
{
    return (benchPI(tangent) + benchPI(tangent + 1)) * 0.5;
}

struct BenchState {
    oriv::e2e::DrawnScene edited; // the tiles drawn after the drag
    int frames = 0;
    qint64 roadsBefore = -1;
    size_t crossing = 0; // the crossing road being drawn
    QPoint grip;
    int move = 0;
    QElapsedTimer clock;
    int framesAtEvent = 0;
    std::vector<double> moves; // ms, each to its next frame
    std::vector<double> handled; // ms, each move's own event handling
    std::vector<double> still;   // ms, a frame asked for with nothing moved
    double releaseCall = 0.0;  // ms in the release's own handling
    uint64_t sceneAtRelease = 0;
    int framesAtRelease = 0;
    bool stored = false;
    double storedMs = 0.0, meshedMs = 0.0;
    QString junctionBefore;
    double releasedAt = 0.0; // s, monotonic clock
    double firstTileMs = -1.0; // the scene first changed
    int framesAtDrawn = -1;    // every tile drawn (before its coarser levels)
    double drawnFrameMs = -1.0; // the frame after that
    // The first paint begun with every tile of the edit taken (the frames
    // drawn before it) and when its frame was seen drawn: a frame begun
    // just after the last result shows the redrawn road, though the poll,
    // held up by that frame, notices the last result only after it.
    bool sawPending = false; // the edit's tile request seen under way
    int framesAtComplete = -1;
    double completeStartMs = -1.0, completeFrameMs = -1.0;
};

BenchState& benchState()
{
    static BenchState state;
    return state;
}

bool benchFail(const QString& message)
{
    benchFlow().finish(false, message);
    return false;
}

qint64 benchValue(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(benchFlow().model, sql).value_or(-1));
}

qint64 benchJunctions()
{
    return benchValue("SELECT count(*) FROM sqlite_master WHERE name = 'Intersection'") == 1
               ? benchValue("SELECT count(*) FROM \"Intersection\"")
               : 0;
}

bool benchFillNewModel()
{
    auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCityName"));
    auto* folder = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditDataURI"));
    auto* system = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    if (!name || !folder || !system || !ok)
        return benchFail(QStringLiteral("the New Model dialog lacks its fields"));
    const QFileInfo file(benchFlow().model);
    for (const auto& [edit, text] : {std::pair{name, file.completeBaseName()}, std::pair{folder, file.absolutePath()},
                                     std::pair{system, QStringLiteral("EPSG:32633")}}) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

// The palette's "Design Roads", as its toolbar button starts it.
bool benchStartRoadTool()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return benchFail(QStringLiteral("the view has no draw tools"));
    const auto current = [view] {
        kvon::Tool* tool = view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return tool ? QString::fromLatin1(tool->metaObject()->className()) : QString();
    };
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        if (!entry.command || !QString::fromStdString(entry.command->getName()).endsWith(QLatin1String(".Design Roads")))
            continue;
        if (!entry.command->isEnabled())
            return false;
        if (current() != QLatin1String("kvon::DesignRoadDrawTool"))
            entry.command->trigger();
        return current() == QLatin1String("kvon::DesignRoadDrawTool");
    }
    return benchFail(QStringLiteral("no Design Roads in the draw-tool palette"));
}

QPoint benchPixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

void benchClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The camera straight down on a point of the model from `height`; then a
// frame, so pixels map to the model as shown.
std::vector<Step> benchLook(const QString& name, const Vec3d& at, double height)
{
    BenchState& s = benchState();
    return {{name, [&s, at, height] {
                 kvon::KvonView* view = oriv::e2e::activeView();
                 s.frames = view->renderedFrames();
                 oriv::e2e::activeGC()->camera()->setViewPoint(kvon::ViewPoint(
                     kBenchMiddle + at + Vec3d(0.0, 0.0, height), kBenchMiddle + at, Vec3d(0.0, 1.0, 0.0)));
                 view->postUpdate();
                 return true;
             }},
            {name + QStringLiteral(", drawn"), [&s] {
                 oriv::e2e::activeView()->postUpdate();
                 return oriv::e2e::activeView()->renderedFrames() > s.frames + 1;
             }}};
}

// A road through the model's points, a click each and Return. With `clear`
// the clicks must stay off the view's top band and its edges: the
// navigation cube and bar stand there (the cube steps left beside a docked
// panel) and take a press there as theirs, as they would a user's. (The
// long road's ends lie beyond the view's sides, on the ground it shows
// none of: those clicks reach the tool.)
Step benchDraw(const QString& name, std::vector<Vec3d> points, bool clear)
{
    return {name, [name, points, clear] {
                if (!benchStartRoadTool())
                    return false;
                kvon::KvonView* view = oriv::e2e::activeView();
                const QRect middle(view->width() / 20, view->height() / 4, view->width() * 9 / 10,
                                  view->height() * 7 / 10);
                std::vector<QPoint> pixels;
                for (const Vec3d& p : points) {
                    pixels.push_back(benchPixel(kBenchMiddle + p));
                    if (clear && !middle.contains(pixels.back()))
                        return benchFail(QStringLiteral("%1: a click at %2,%3 would land outside the view's clear "
                                                        "middle %4,%5 %6x%7")
                                             .arg(name)
                                             .arg(pixels.back().x())
                                             .arg(pixels.back().y())
                                             .arg(middle.x())
                                             .arg(middle.y())
                                             .arg(middle.width())
                                             .arg(middle.height()));
                }
                benchState().roadsBefore = benchValue("SELECT count(*) FROM \"Road\"");
                oriv::e2e::focusView();
                for (const QPoint& at : pixels)
                    benchClick(at);
                oriv::e2e::sendKey(Qt::Key_Return);
                return true;
            }};
}

bool benchRoadStored()
{
    // A new model has no road table until its first road.
    const qint64 roads = benchValue("SELECT count(*) FROM \"Road\"");
    return roads >= 1 && roads == std::max<qint64>(benchState().roadsBefore, 0) + 1
           && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

QString benchJunctionCentres()
{
    QStringList centres;
    const qint64 n = benchJunctions();
    for (qint64 i = 0; i < n; ++i)
        centres << QString::number(oriv::e2e::modelFileValue(
                                       benchFlow().model,
                                       QStringLiteral("SELECT json_extract(\"JunctionData\", '$.centre[1]') FROM "
                                                      "\"Intersection\" ORDER BY \"ID\" LIMIT 1 OFFSET %1")
                                           .arg(i)
                                           .toUtf8())
                                       .value_or(NAN),
                                   'f', 3);
    return centres.join(QLatin1Char(' '));
}

// The grip of the dragged PI, once the edit tool shows the road's grips.
bool benchGrip()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    if (!tool || !gizmo || !gizmo->horizontalGrips())
        return false;
    const Vec3d wanted = kBenchMiddle + benchPI(kBenchDragged);
    double nearest = 25.0;
    bool found = false;
    for (unsigned i = 0; i < gizmo->horizontalGrips()->getGripCount(); ++i) {
        const auto grip = gizmo->horizontalGrips()->getGrip(i);
        Vec3d local;
        if (grip->getGripType() != kvon::DesignGeom::eGripType::PointOfIntersection || !grip->getControlPoint(local))
            continue;
        const Vec3d world = tool->localEdit2World_D(local);
        const double d = std::hypot(world.x - wanted.x, world.y - wanted.y);
        if (d < nearest) {
            nearest = d;
            const Vec3d screen = tool->localEdit2Screen_D(Vec3d(local.x, local.y, local.z + 0.5));
            benchState().grip = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
            found = true;
        }
    }
    return found;
}

double benchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Frames of the same scene, camera and grips with nothing moved, each asked
// for as a move's frame is: what llvmpipe's drawing of this view costs.
constexpr int kBenchStillFrames = 15;

bool benchStillFrames()
{
    BenchState& s = benchState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.framesAtEvent >= 0) {
        if (view->renderedFrames() <= s.framesAtEvent)
            return false;
        s.still.push_back(double(s.clock.nsecsElapsed()) / 1e6);
        if (int(s.still.size()) >= kBenchStillFrames) {
            s.framesAtEvent = -1;
            return true;
        }
    }
    s.framesAtEvent = view->renderedFrames();
    s.clock.start();
    view->postUpdate();
    return false;
}

double benchMonotonic()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double benchMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Watches the view's paints from the release on (see framesAtComplete).
class BenchPaintWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        BenchState& s = benchState();
        if (event->type() == QEvent::Paint && s.framesAtComplete < 0 && s.releasedAt > 0.0) {
            kvon::KvonView* view = oriv::e2e::activeView();
            kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
            const int pending = view && gc && watched == view ? gc->pendingTileMeshes() : -1;
            s.sawPending = s.sawPending || pending > 0;
            if (pending == 0 && s.sawPending) {
                s.framesAtComplete = view->renderedFrames();
                s.completeStartMs = benchMs(s.clock);
                // Painted here to time its end: after it the edit tool's
                // reselection (its gizmo) may run before the poll does.
                const bool handled = watched->event(event);
                if (view->renderedFrames() > s.framesAtComplete)
                    s.completeFrameMs = benchMs(s.clock);
                return handled;
            }
        }
        return false;
    }
};

// Pressed, then one move per tick, each timed to the next frame.
bool benchDrag()
{
    BenchState& s = benchState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.move == 0) {
        s.junctionBefore = benchJunctionCentres();
        oriv::e2e::focusView();
        oriv::e2e::sendMouse(QEvent::MouseMove, s.grip, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, s.grip, Qt::LeftButton, Qt::LeftButton);
        s.move = 1;
        s.framesAtEvent = -1;
        return false;
    }
    if (s.framesAtEvent >= 0) {
        if (view->renderedFrames() <= s.framesAtEvent)
            return false;
        s.moves.push_back(benchMs(s.clock));
        s.framesAtEvent = -1;
        // The view mid-drag as a picture, where asked for (not timed); then
        // the same drawn whole: a layer no tile has, hidden and shown again,
        // changes what the view shows by nothing but draws all of it.
        const QString shot = qEnvironmentVariable("ORIV_E2E_DRAGBENCH_SHOT");
        if (s.move == kBenchMoves / 2 && !shot.isEmpty()) {
            const bool saved = view->grabFramebuffer().save(shot + QStringLiteral(".png"));
            kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
            gc->setLayerVisible(-77, false);
            gc->setLayerVisible(-77, true);
            if (!saved || !view->grabFramebuffer().save(shot + QStringLiteral("-whole.png")))
                benchFlow().note(QStringLiteral("bench cannot save %1").arg(shot));
        }
        if (++s.move > kBenchMoves)
            return true;
    }
    s.framesAtEvent = view->renderedFrames();
    s.clock.start();
    oriv::e2e::sendMouse(QEvent::MouseMove, s.grip - QPoint(0, kBenchMovePixels * s.move), Qt::NoButton,
                         Qt::LeftButton);
    s.handled.push_back(benchMs(s.clock));
    view->postUpdate();
    return false;
}

bool benchRelease()
{
    BenchState& s = benchState();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.sceneAtRelease = oriv::e2e::activeGC()->getSceneTransactionNumber();
    s.framesAtRelease = view->renderedFrames();
    s.releasedAt = benchMonotonic();
    view->installEventFilter(new BenchPaintWatch(view));
    s.clock.start();
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, s.grip - QPoint(0, kBenchMovePixels * kBenchMoves), Qt::LeftButton,
                         Qt::NoButton);
    s.releaseCall = benchMs(s.clock);
    s.framesAtEvent = -1;
    view->postUpdate();
    return true;
}

// The edit stored in its step, the tiles of the road and its junctions
// meshed again and shown, then a frame drawn.
bool benchRedrawn()
{
    BenchState& s = benchState();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    // No frame asked for until every tile is in: the view draws what comes
    // as it would for a user who only waits.
    if (s.framesAtEvent >= 0)
        view->postUpdate();
    if (s.firstTileMs < 0.0 && gc->getSceneTransactionNumber() != s.sceneAtRelease)
        s.firstTileMs = benchMs(s.clock);
    if (s.framesAtDrawn < 0 && s.firstTileMs >= 0.0 && gc->undrawnTileMeshes() == 0)
        s.framesAtDrawn = view->renderedFrames();
    if (s.framesAtDrawn >= 0 && s.drawnFrameMs < 0.0 && view->renderedFrames() > s.framesAtDrawn)
        s.drawnFrameMs = benchMs(s.clock);
    s.sawPending = s.sawPending || gc->pendingTileMeshes() > 0;
    if (s.framesAtComplete >= 0 && s.completeFrameMs < 0.0 && view->renderedFrames() > s.framesAtComplete)
        s.completeFrameMs = benchMs(s.clock);
    if (!s.stored) {
        if (oriv::e2e::undoText() != QLatin1String("Undo: Edit horizontal geometry"))
            return false;
        s.stored = true;
        s.storedMs = benchMs(s.clock);
    }
    if (s.framesAtEvent < 0) {
        if (gc->getSceneTransactionNumber() == s.sceneAtRelease || gc->pendingTileMeshes() > 0)
            return false;
        s.meshedMs = benchMs(s.clock);
        s.framesAtEvent = view->renderedFrames();
        view->postUpdate();
        return false;
    }
    if (view->renderedFrames() <= s.framesAtEvent)
        return false;
    const double frameMs = benchMs(s.clock);
    if (s.drawnFrameMs < 0.0)
        s.drawnFrameMs = frameMs;
    // The road was redrawn by the first frame begun with every tile in,
    // whether or not the poll saw the last result before it.
    const double redrawnMs = s.completeFrameMs >= 0.0 ? std::max(s.storedMs, s.completeFrameMs) : frameMs;
    std::vector<double> sorted = s.moves;
    std::sort(sorted.begin(), sorted.end());
    const QString after = benchJunctionCentres();
    benchFlow().note(QStringLiteral("bench load average %1").arg(QString::fromStdString(kvon::TimingTool::LoadAverage())));
    benchFlow().note(QStringLiteral("bench a %1 m design road of %2 PIs and %3 junctions: PI drag, mouse move to the next "
                                    "frame median %4 ms over %5 moves (max %6 ms)")
                         .arg(kBenchLength)
                         .arg(kBenchPIs)
                         .arg(benchJunctions())
                         .arg(sorted.empty() ? 0.0 : sorted[sorted.size() / 2], 0, 'f', 1)
                         .arg(sorted.size())
                         .arg(sorted.empty() ? 0.0 : sorted.back(), 0, 'f', 1));
    benchFlow().note(QStringLiteral("bench a move's own event handling median %1 ms; a frame of the same view with "
                                    "nothing moved median %2 ms over %3 frames")
                         .arg(benchMedian(s.handled), 0, 'f', 1)
                         .arg(benchMedian(s.still), 0, 'f', 1)
                         .arg(s.still.size()));
    benchFlow().note(QStringLiteral("bench release to redrawn road and junctions %1 ms (aim < 100 ms): the release "
                                    "itself %2 ms, the scene first changed %6 ms, every tile drawn and a frame %7 ms, "
                                    "the step stored %3 ms, every tile meshed with its coarser levels %4 ms, next "
                                    "frame %5 ms, %8 frames drawn; the first frame begun with every tile in began "
                                    "%9 ms and was drawn %10 ms")
                         .arg(redrawnMs, 0, 'f', 1)
                         .arg(s.releaseCall, 0, 'f', 1)
                         .arg(s.storedMs, 0, 'f', 1)
                         .arg(s.meshedMs, 0, 'f', 1)
                         .arg(frameMs, 0, 'f', 1)
                         .arg(s.firstTileMs, 0, 'f', 1)
                         .arg(s.drawnFrameMs, 0, 'f', 1)
                         .arg(view->renderedFrames() - s.framesAtRelease)
                         .arg(s.completeStartMs, 0, 'f', 1)
                         .arg(s.completeFrameMs < 0.0 ? frameMs : s.completeFrameMs, 0, 'f', 1));
    // For a profiler's time filter (perf record -k CLOCK_MONOTONIC).
    benchFlow().note(QStringLiteral("bench window %1,%2").arg(s.releasedAt, 0, 'f', 6).arg(benchMonotonic(), 0, 'f', 6));
    benchFlow().note(QStringLiteral("bench junction centres (north) before %1 after %2").arg(s.junctionBefore, after));
    if (after == s.junctionBefore)
        return benchFail(QStringLiteral("no junction followed the dragged PI"));
    oriv::e2e::screenFrame(*view).save(QDir(benchFlow().out).filePath(QStringLiteral("dragged.png")));
    return true;
}

std::vector<Step> benchSteps()
{
    oriv::e2e::Flow& flow = benchFlow();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("action_Project_New"), [] { return oriv::e2e::triggerFromLoop("action_Project_New"); }});
    steps.push_back({QStringLiteral("the New Model dialog filled"), &benchFillNewModel});
    steps.push_back({QStringLiteral("the new model open"), [] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             return benchFail(QStringLiteral("the New Model dialog refused: ") + box->text());
                         return oriv::e2e::modelShown(benchFlow().model) && oriv::e2e::activeView() != nullptr;
                     }});
    for (Step& step : benchLook(QStringLiteral("the whole road in view"), Vec3d(), 3200.0))
        steps.push_back(std::move(step));
    std::vector<Vec3d> pis;
    for (int i = 0; i < kBenchPIs; ++i)
        pis.push_back(benchPI(i));
    steps.push_back(benchDraw(QStringLiteral("the long road, a click a PI"), pis, false));
    steps.push_back({QStringLiteral("the long road stored"), &benchRoadStored});
    for (const int tangent : kBenchCrossed) {
        const Vec3d at = benchCrossing(tangent);
        // From high enough that the road across lies in the view's middle.
        for (Step& step : benchLook(QStringLiteral("crossing %1").arg(tangent), at, 900.0))
            steps.push_back(std::move(step));
        steps.push_back(
            benchDraw(QStringLiteral("a road across it"), {at + Vec3d(0, -120, 0), at + Vec3d(0, 120, 0)}, true));
        steps.push_back({QStringLiteral("the road across stored"), &benchRoadStored});
    }
    steps.push_back({QStringLiteral("four junctions"), [] {
                         const qint64 n = benchJunctions();
                         benchFlow().note(QStringLiteral("bench junctions %1").arg(n));
                         return n == 4 || benchFail(QStringLiteral("%1 junctions, not four").arg(n));
                     }});
    const Vec3d dragged = benchPI(kBenchDragged);
    for (Step& step : benchLook(QStringLiteral("the dragged PI"), dragged, 400.0))
        steps.push_back(std::move(step));
    steps.push_back({QStringLiteral("Escape"), [] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && benchFail(error));
                     }});
    steps.push_back({QStringLiteral("a click on the long road"), [dragged] {
                         oriv::e2e::focusView();
                         // A third of the way along the tangent ahead, clear of curves and junctions.
                         benchClick(benchPixel(kBenchMiddle + dragged + (benchPI(kBenchDragged + 1) - dragged) / 3.0));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the dragged PI's grip"), &benchGrip});
    steps.push_back({QStringLiteral("still frames"), [] {
                         benchState().framesAtEvent = -1;
                         return true;
                     }});
    steps.push_back({QStringLiteral("still frames drawn"), &benchStillFrames});
    steps.push_back({QStringLiteral("drag"), &benchDrag});
    steps.push_back({QStringLiteral("release"), &benchRelease});
    steps.push_back({QStringLiteral("the road and its junctions redrawn"), &benchRedrawn});
    // What the drag redrew, tile by tile, against the whole model drawn anew.
    steps.push_back({QStringLiteral("a full redraw from scratch"), [] {
                         if (oriv::e2e::activeGC()->pendingTileMeshes() > 0)
                             return false;
                         benchState().edited = oriv::e2e::drawnScene();
                         return oriv::e2e::redrawFromScratch() || benchFail(QStringLiteral("no tile source to redraw"));
                     }});
    steps.push_back({QStringLiteral("the full redraw drawn"), [] {
                         if (oriv::e2e::activeGC()->pendingTileMeshes() > 0)
                             return false;
                         const oriv::e2e::DrawnScene redrawn = oriv::e2e::drawnScene();
                         const QString difference = oriv::e2e::drawnSceneDifference(benchState().edited, redrawn);
                         if (!difference.isEmpty())
                             return benchFail(QStringLiteral("the dragged model's tiles differ from a full redraw: ")
                                              + difference);
                         benchFlow().note(QStringLiteral("redraw same %1").arg(oriv::e2e::drawnSceneSummary(redrawn)));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("junction drag benchmark done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = benchFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAGBENCH_MODEL", "ORIV_E2E_DRAGBENCH_OUT"))
        return 0;
    flow.logName = QStringLiteral("junction drag benchmark");
    flow.noteSteps = true;
    flow.giveUpMs = 280000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = benchSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    // Polled often: the timings are read at the ticks.
    flow.start(2);
    return 0;
}
