// A plug-in for the superelevation end-to-end test, built only with the
// tests. In the real program it makes a metric model through the New Model
// dialog, drops the user's terrain file on the window (a level GeoTIFF,
// written at load) and takes it as Terrain, looks down on it and draws a
// component road with the palette's tool (three clicks about a bend to the
// right, Return); selects it, starts the edit tool, clicks its curve and
// types its "Curve Radius" (90 m) into the stack; then switches the stack's
// "Superelevation" on and clicks the curve again. The stack's "Calculated
// Rate" and "Runoff Length In" show the curve's rate and run-off, and two
// points picked on the drawn road across the middle of its curve, 1.5 m
// either side of the centre line, give the road's cross slope there: the
// outside (left) higher.
// It writes status.txt in ORIV_E2E_SUPER_OUT ("road", "radius", "speed",
// "rate shown", "runoff shown", "drawn slope" lines, then "ok <text>" or
// "failed <text>") and super.png; ORIV_E2E_SUPER_MODEL names the model file
// to make. The script works the rate by hand from the noted speed and
// radius.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"
#include "E2eStack.h"
#include "E2eTerrainImport.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>

#include <QDir>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;
namespace dg = kvon::DesignGeom;

constexpr double kSuperRadius = 90.0;  // m, typed into the stack
constexpr double kSuperAcross = 1.5;   // m either side of the centre line

oriv::e2e::Flow& superFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SuperState {
    Vec3d middle;
    int framesBefore = 0;
    QString undoBefore;
    ClassFeatureID roadRow;
    QPoint onRoad;
    int framesAtApply = 0;
    oriv::e2e::SceneSettled settled;
    QString terrain; // the user's terrain file
};

SuperState& superState()
{
    static SuperState state;
    return state;
}

bool superFail(const QString& message)
{
    superFlow().finish(false, message);
    return false;
}

qint64 superRoads()
{
    return oriv::e2e::modelFileCount(superFlow().model, QStringLiteral("Road"));
}

std::shared_ptr<kvon::ModelCore::IRoadModel> superActiveRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

// The road's curve: its first arc's start and end stations.
bool superArc(const dg::HAlignment& plan, double& start, double& end)
{
    for (const auto& e : plan.elements())
        if (e.getHCurveType() == dg::HCurveType::Arc) {
            start = e.getStartStation();
            end = e.getEndStation();
            return end > start;
        }
    return false;
}

// The world point `offset` m left of the active road's centre line at
// `station`, at its profile's height.
bool superWorldAt(double station, double offset, Vec3d& world)
{
    const auto road = superActiveRoad();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!road || !road->constraintManager() || !view)
        return false;
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    if (!reader.initializeDesignGeometry(superState().roadRow) || !reader.getDesignGeometry())
        return false;
    const Vec3d reference = reader.getDesignGeometry()->getReferencePoint();
    const auto& plan = road->constraintManager()->horizontal();
    kvon::Vec2d at, ahead;
    if (!plan.pointAt(station, at) || !plan.pointAt(station + 0.5, ahead))
        return false;
    const double dx = ahead.x - at.x, dy = ahead.y - at.y, len = std::hypot(dx, dy);
    double height = 0.0;
    if (!(len > 0.0))
        return false;
    road->constraintManager()->getElevationAtStation(station, height);
    world = Vec3d(reference.x + at.x - offset * dy / len, reference.y + at.y + offset * dx / len,
                  reference.z + height);
    return true;
}

// A component road about a bend to the right: its first tangent heads
// north-east, its second south-east.
bool superDrawRoad()
{
    SuperState& s = superState();
    s.undoBefore = oriv::e2e::undoText();
    const Vec3d a = s.middle + Vec3d(-200, -80, 0), b = s.middle + Vec3d(0, 60, 0), c = s.middle + Vec3d(200, -80, 0);
    s.onRoad = oriv::e2e::screenPoint(a + (b - a) * (1.0 / 3.0));
    oriv::e2e::focusView();
    oriv::e2e::clickShape({oriv::e2e::screenPoint(a), oriv::e2e::screenPoint(b), oriv::e2e::screenPoint(c)});
    return true;
}

bool superRoadStored()
{
    SuperState& s = superState();
    if (superRoads() < 1 || oriv::e2e::undoText() == s.undoBefore)
        return false;
    const kvon::Database* db = oriv::e2e::activeView()->Db();
    s.roadRow = ClassFeatureID(
        db->GetClassID(L"Road"),
        int64_t(oriv::e2e::modelFileValue(superFlow().model, "SELECT max(\"ID\") FROM \"Road\"").value_or(-1)));
    superFlow().note(QStringLiteral("road %1 drawn, %2").arg(s.roadRow.featureID).arg(oriv::e2e::undoText()));
    return true;
}

// Escape ends the tool; a click on the road's first tangent selects it.
bool superSelectRoad()
{
    const QPoint at = superState().onRoad;
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Escape);
    oriv::e2e::clickView(at);
    return true;
}

bool superSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
    return doc && !doc->GetSelectionSet()->queryIsEmpty();
}

bool superEditTool()
{
    QString error;
    if (oriv::e2e::startEditTool(error))
        return true;
    return !error.isEmpty() && superFail(error);
}

// The curve clicked a quarter along it (its middle holds a grip).
bool superClickArc()
{
    const auto road = superActiveRoad();
    if (!oriv::e2e::designEditGizmo() || !road || !road->constraintManager())
        return false;
    double start = 0.0, end = 0.0;
    if (!superArc(road->constraintManager()->horizontal(), start, end))
        return superFail(QStringLiteral("the drawn road has no curve"));
    Vec3d world;
    if (!superWorldAt(start + (end - start) / 4.0, 0.0, world))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::clickView(oriv::e2e::screenPoint(world));
    return true;
}

bool superTypeRadius()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Curve Radius"));
    if (!row)
        return false;
    superFlow().note(QStringLiteral("radius shown %1").arg(row->valueEditor()->text()));
    return oriv::e2e::enterIntoRow(QStringLiteral("Curve Radius"), QString::number(kSuperRadius));
}

bool superRadiusStored()
{
    const auto road = superActiveRoad();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit radius") || !road || !road->constraintManager())
        return false;
    const auto& plan = road->constraintManager()->horizontal();
    double start = 0.0, end = 0.0, speed = 0.0;
    if (!superArc(plan, start, end) || std::abs(plan.vertex(1).radius - kSuperRadius) > 1e-6)
        return false;
    if (const auto at = road->constraintManager()->designSpeeds().speedAt(start))
        speed = *at;
    superFlow().note(QStringLiteral("radius %1 m").arg(plan.vertex(1).radius, 0, 'f', 3));
    superFlow().note(QStringLiteral("speed %1 km/h").arg(speed, 0, 'f', 3));
    return true;
}

kvon::uiplatform::qt::LabeledToggleButtonQWidget* superToggle()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (auto* row : column ? column->findChildren<kvon::uiplatform::qt::LabeledToggleButtonQWidget*>()
                            : QList<kvon::uiplatform::qt::LabeledToggleButtonQWidget*>())
        if (row->getTitle() == "Superelevation" && row->isVisibleTo(column) && row->toggleButton()->isEnabled())
            return row;
    return nullptr;
}

bool superSwitchOn()
{
    auto* row = superToggle();
    if (!row)
        return false;
    if (row->getChecked())
        return superFail(QStringLiteral("the road's superelevation is on before it was switched on"));
    superState().framesAtApply = oriv::e2e::activeView()->renderedFrames();
    QTest::mouseClick(row->toggleButton(), Qt::LeftButton);
    return true;
}

bool superApplied()
{
    auto* row = superToggle();
    return oriv::e2e::undoText() == QLatin1String("Undo: Superelevation") && row && row->getChecked();
}

// The curve's rows, shown while its element is the edited one.
bool superRateShown()
{
    const QString rate = oriv::e2e::stackShown(QStringLiteral("Calculated Rate"));
    const QString runoff = oriv::e2e::stackShown(QStringLiteral("Runoff Length In"));
    if (rate.isEmpty() || runoff.isEmpty())
        return false;
    superFlow().note(QStringLiteral("rate shown %1").arg(rate));
    superFlow().note(QStringLiteral("runoff shown %1").arg(runoff));
    return true;
}

// Drawn anew after the switch, and settled.
bool superRedrawn()
{
    SuperState& s = superState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    return view->renderedFrames() > s.framesAtApply + 2 && s.settled();
}

// The drawn road's surface at the pixel of that world point; false where
// the pick meets anything else.
bool superPickRoad(const Vec3d& world, Vec3d& hit)
{
    const kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const QPoint at = oriv::e2e::screenPoint(world);
    kvon::ObjectInfo info;
    if (!gc || !gc->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 1, &hit, &info))
        return false;
    return info.featureID() == superState().roadRow.featureID && info.classID() == superState().roadRow.classID;
}

// Two points picked across the middle of the curve: the rise from the
// inside (right) to the outside (left) over their distance across. The
// tiles are drawn anew in the background after the commit: until the road
// shows a bank it is waited for, and the last slope is said on a timeout.
bool superDrawnSlope()
{
    const auto road = superActiveRoad();
    double start = 0.0, end = 0.0;
    if (!road || !road->constraintManager() || !superArc(road->constraintManager()->horizontal(), start, end))
        return superFail(QStringLiteral("the road has no curve after the switch"));
    const double middle = (start + end) / 2.0;
    Vec3d left, right, hitLeft, hitRight;
    if (!superWorldAt(middle, kSuperAcross, left) || !superWorldAt(middle, -kSuperAcross, right))
        return superFail(QStringLiteral("no point of the road at station %1").arg(middle));
    if (!superPickRoad(left, hitLeft) || !superPickRoad(right, hitRight)) {
        superFlow().waiting = QStringLiteral("the picks across the curve at station %1 miss the road").arg(middle);
        return false;
    }
    // Measured across the road: the picks land a little off the points asked.
    const double nx = (left.x - right.x) / (2.0 * kSuperAcross), ny = (left.y - right.y) / (2.0 * kSuperAcross);
    const double run = (hitLeft.x - hitRight.x) * nx + (hitLeft.y - hitRight.y) * ny;
    if (!(run > kSuperAcross))
        return superFail(QStringLiteral("the picks lie %1 m apart across the road").arg(run));
    const double slope = (hitLeft.z - hitRight.z) / run;
    // A crowned road picked either side of its crown shows no slope.
    if (std::abs(slope) < 0.005) {
        superFlow().waiting = QStringLiteral("the road shows a slope of %1 across its curve").arg(slope, 0, 'f', 5);
        return false;
    }
    superFlow().note(QStringLiteral("drawn slope %1 over %2 m at station %3").arg(slope, 0, 'f', 5).arg(run, 0, 'f', 3).arg(middle, 0, 'f', 1));
    kvon::KvonView* view = oriv::e2e::activeView();
    oriv::e2e::screenFrame(*view).save(QDir(superFlow().out).filePath(QStringLiteral("super.png")));
    return true;
}

std::vector<Step> superSteps()
{
    oriv::e2e::Flow& flow = superFlow();
    SuperState& s = superState();
    std::vector<Step> steps;
    oriv::e2e::appendNewModelOnTerrain(steps, flow, s.terrain, s.settled);
    steps.push_back({QStringLiteral("look down on the terrain"), [&s] {
                         return oriv::e2e::lookDownOnModel(360.0, s.framesBefore)
                                || superFail(QStringLiteral("the model has no terrain extent"));
                     }});
    steps.push_back({QStringLiteral("the terrain's middle drawn from above"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->postUpdate();
                         return view->renderedFrames() > s.framesBefore + 2
                                && oriv::e2e::pick(QPoint(view->width() / 2, view->height() / 2), s.middle);
                     }});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Component Road tool"), "Component Road"));
    steps.push_back({QStringLiteral("three clicks about a bend and Return"), &superDrawRoad});
    steps.push_back({QStringLiteral("the road stored"), &superRoadStored});
    steps.push_back({QStringLiteral("Escape and a click on the road"), &superSelectRoad});
    steps.push_back({QStringLiteral("the road selected"), &superSelected});
    steps.push_back({QStringLiteral("Tools.Edit"), &superEditTool});
    steps.push_back({QStringLiteral("a click on its curve"), &superClickArc});
    steps.push_back({QStringLiteral("Curve Radius typed"), &superTypeRadius});
    steps.push_back({QStringLiteral("Undo: Edit radius, the radius on the road"), &superRadiusStored});
    steps.push_back({QStringLiteral("Superelevation switched on"), &superSwitchOn});
    steps.push_back({QStringLiteral("Undo: Superelevation"), &superApplied});
    // The commit ends the edit of the curve: the user clicks it again.
    steps.push_back({QStringLiteral("a click on its curve again"), &superClickArc});
    steps.push_back({QStringLiteral("the curve's rate and run-off in the stack"), &superRateShown});
    steps.push_back({QStringLiteral("drawn anew"), &superRedrawn});
    steps.push_back({QStringLiteral("two picks across the curve"), &superDrawnSlope});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("superelevation flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = superFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SUPER_MODEL", "ORIV_E2E_SUPER_OUT"))
        return 0;
    flow.logName = QStringLiteral("superelevation flow");
    flow.noteSteps = true;
    // A hang watchdog: the sanitizer build on a loaded machine is slow.
    flow.giveUpMs = 280000;
    flow.ready = [] {
        return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr && oriv::e2e::windowShown();
    };
    superState().terrain = QDir(flow.out).filePath(QStringLiteral("terrain.tif"));
    if (!oriv::e2e::writeLevelTerrain(superState().terrain)) {
        flow.finish(false, QStringLiteral("terrain.tif could not be written"));
        return 0;
    }
    flow.steps = superSteps();
    flow.onFailure = [] {
        if (kvon::KvonView* view = oriv::e2e::activeView())
            oriv::e2e::screenFrame(*view).save(QDir(superFlow().out).filePath(QStringLiteral("failed.png")));
    };
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, undo '%2', rate '%3', toggle %4, %5")
            .arg(superRoads())
            .arg(oriv::e2e::undoText())
            .arg(oriv::e2e::stackShown(QStringLiteral("Calculated Rate")))
            .arg(superToggle() ? (superToggle()->getChecked() ? "on" : "off") : "absent")
            .arg(superFlow().waiting);
    };
    flow.start(50);
    return 0;
}
