// A plug-in for the ramp end-angle end-to-end test, built only with the
// tests. The ramp tool is a development feature: the script turns it on in
// the application folder's FeatureToggles.ini ([ComponentRoads] 2=true), as
// an administrator does. In the real program the plug-in makes a new model
// through the New Model dialog, looks down on it, draws a component road
// west to east with the palette's tool, then with the Ramp tool clicks the
// road's north side (the ramp snaps to its lane edge) and a point 200 m away
// at 30 degrees to the road: the ramp's start end-angle label shows the
// angle between the ramp and the road edge, hand-worked 30 degrees (the
// edge lies a lane's half width from the clicked point, which turns the
// ramp by less than half a degree), in degrees.
// It writes status.txt ("label ..." lines, then "ok <text>" or "failed
// <text>") and ramp.png in ORIV_E2E_RAMP_OUT; ORIV_E2E_RAMP_MODEL names the
// model file to make.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/KvonApplication.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& rampFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

constexpr double kRampMinLon = 15.0, kRampMinLat = 47.85, kRampMaxLon = 15.02, kRampMaxLat = 47.864;
constexpr double kRampAngle = 30.0; // degrees between the ramp and the road

struct RampState {
    Vec3d middle;
    int framesBefore = 0;
    QString undoBefore;
    int shotFrames = -1;
    QString label;
};

RampState& rampState()
{
    static RampState state;
    return state;
}

bool rampFail(const QString& message)
{
    rampFlow().finish(false, message);
    return false;
}

qint64 rampRoads()
{
    return oriv::e2e::modelFileCount(rampFlow().model, QStringLiteral("Road"));
}

// Where the shown label of that text stands (world point); false when no
// label shows it.
bool rampLabelAnchor(const QString& text, Vec3d& at)
{
    kvon::AnnoAPI* anno = oriv::e2e::activeGC() ? oriv::e2e::activeGC()->getAnnoAPI() : nullptr;
    if (!anno)
        return false;
    // Ids are handed out one after another from 0.
    for (kvon::AnnoID id = 0, seen = 0; id < 100000 && seen < kvon::AnnoID(anno->count()); ++id) {
        if (!anno->isValid(id))
            continue;
        ++seen;
        if (anno->isShown(id) && QString::fromStdWString(anno->content(id)) == text) {
            at = anno->anchor(id);
            return true;
        }
    }
    return false;
}

// The three points of the end angle the drawing publishes (world points,
// the vertex in the middle); false while none is shown.
bool rampAnglePoints(std::vector<Vec3d>& points)
{
    const auto manager = kvon::FeaturePropertyUiHandlerMgrHolder::Instance().getUIManager();
    const auto list = manager ? manager->propertyList() : nullptr;
    if (!list)
        return false;
    for (const auto& entry : list->getProperties())
        for (const kvon::Platform::Properties::Property* binding : entry.second->getBindingProperties()) {
            const kvon::Dom& value = binding->getValue();
            const kvon::Dom& list3 = value["_anglePts"];
            if (!value["_visible"].asBool(false) || !list3.isArray() || list3.size() != 3)
                continue;
            points.clear();
            for (const kvon::Dom& p : list3.array())
                points.push_back(manager->localEdit2World(Vec3d(p[0].asDouble(), p[1].asDouble(), p[2].asDouble())));
            return true;
        }
    return false;
}

// The shown label that reads as an angle ("30.00°"); empty when none does.
QString rampAngleLabel(double& degrees)
{
    kvon::AnnoAPI* anno = oriv::e2e::activeGC() ? oriv::e2e::activeGC()->getAnnoAPI() : nullptr;
    static const QRegularExpression angle(QStringLiteral("^\\s*(-?[0-9]+(?:[.,][0-9]+)?)\\s*°"));
    QStringList all;
    for (const std::wstring& text : anno ? anno->shownContents() : std::vector<std::wstring>()) {
        const QString shown = QString::fromStdWString(text);
        all << shown;
        const QRegularExpressionMatch match = angle.match(shown);
        if (match.hasMatch()) {
            degrees = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            return shown;
        }
    }
    rampFlow().waiting = QStringLiteral("labels shown: '%1'").arg(all.join(QStringLiteral("', '")));
    return QString();
}

// The end-angle label, within a degree of the ramp's angle to the road, on
// the screen a few frames after it came.
bool rampLabelOnScreen()
{
    RampState& s = rampState();
    kvon::KvonView* view = oriv::e2e::activeView();
    double degrees = NAN;
    const QString label = rampAngleLabel(degrees);
    if (label.isEmpty())
        return false;
    if (s.shotFrames < 0)
        s.shotFrames = view->renderedFrames();
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 6)
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(rampFlow().out).filePath(QStringLiteral("ramp.png"))))
        return rampFail(QStringLiteral("no screenshot of the ramp"));
    rampFlow().note(QStringLiteral("label '%1' reads %2 degrees").arg(label).arg(degrees, 0, 'f', 2));
    if (!(std::abs(degrees - kRampAngle) <= 1.0))
        return rampFail(QStringLiteral("the end-angle label does not show the ramp's angle to the road"));
    // The label stands in the arc between the road edge (east) and the ramp,
    // not on one of the arms.
    Vec3d at;
    if (!rampLabelAnchor(label, at))
        return rampFail(QStringLiteral("the end-angle label has no anchor"));
    std::vector<Vec3d> arms;
    if (!rampAnglePoints(arms))
        return rampFail(QStringLiteral("the drawing publishes no end angle"));
    // The arms run from the vertex (the middle point) to the first and third.
    const Vec3d vertex = arms[1];
    const auto bearing = [&vertex](const Vec3d& p) { return std::atan2(p.y - vertex.y, p.x - vertex.x) * 180.0 / M_PI; };
    const double road = bearing(arms[0]), ramp = bearing(arms[2]), toLabel = bearing(at);
    const double distance = std::hypot(at.x - vertex.x, at.y - vertex.y);
    rampFlow().note(QStringLiteral("label %1 m from the vertex at %2 degrees, arms at %3 and %4 degrees")
                        .arg(distance, 0, 'f', 2)
                        .arg(toLabel, 0, 'f', 2)
                        .arg(road, 0, 'f', 2)
                        .arg(ramp, 0, 'f', 2));
    const double low = std::min(road, ramp), high = std::max(road, ramp);
    if (!(distance > 1.0 && toLabel > low + 2.0 && toLabel < high - 2.0))
        return rampFail(QStringLiteral("the end-angle label does not stand inside the angle"));
    return true;
}

std::vector<Step> rampSteps()
{
    oriv::e2e::Flow& flow = rampFlow();
    RampState& s = rampState();
    std::vector<Step> steps;
    oriv::e2e::appendNewUtmModelLookingDown(steps, flow, QRectF(QPointF(kRampMinLon, kRampMinLat), QPointF(kRampMaxLon, kRampMaxLat)),
                                            320.0, s.middle, s.framesBefore);
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Component Road tool"), "Component Road"));
    steps.push_back({QStringLiteral("a component road west to east"), [&s] {
                         s.undoBefore = oriv::e2e::undoText();
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape({oriv::e2e::screenPoint(s.middle + Vec3d(-200, -60, 0)),
                                                oriv::e2e::screenPoint(s.middle + Vec3d(200, -60, 0))});
                         return true;
                     }});
    // The tool keeps a row while drawing: the commit is its undo step.
    steps.push_back({QStringLiteral("the road stored"), [&s] {
                         return rampRoads() >= 1 && oriv::e2e::undoText() != s.undoBefore;
                     }});
    // What the ramp's start click meets: the road's lane, not the ground.
    steps.push_back({QStringLiteral("the road's lane under the ramp's start"), [&s] {
                         kvon::Vec3d hit;
                         kvon::ObjectInfo info;
                         const kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
                         const QPoint at = oriv::e2e::screenPoint(s.middle + Vec3d(-150, -58, 0));
                         if (!gc || !gc->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 1, &hit, &info))
                             return false;
                         rampFlow().note(QStringLiteral("hit class %1 feature %2 part %3 at z %4")
                                             .arg(info.classID())
                                             .arg(info.featureID())
                                             .arg(info.featurePartID())
                                             .arg(hit.z, 0, 'f', 3));
                         const auto road = oriv::e2e::modelFileValue(rampFlow().model, "SELECT max(\"ID\") FROM \"Road\"");
                         if (info.classID() < 0 || !road || info.featureID() != qint64(*road))
                             return rampFail(QStringLiteral("the ramp's start meets the ground, not the road's lane"));
                         return true;
                     }});
    // Offered only with the toggle on.
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Ramp tool"), "Ramp"));
    steps.push_back({QStringLiteral("the ramp's start on the road's north side"), [&s] {
                         oriv::e2e::focusView();
                         const Vec3d at = s.middle + Vec3d(-150, -58, 0);
                         oriv::e2e::clickView(oriv::e2e::screenPoint(at));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the ramp's second point at 30 degrees"), [&s] {
                         const double a = kRampAngle * M_PI / 180.0;
                         oriv::e2e::clickView(oriv::e2e::screenPoint(s.middle + Vec3d(-150 + 200 * std::cos(a), -58 + 200 * std::sin(a), 0)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the end-angle label on screen"), &rampLabelOnScreen});
    steps.push_back({QStringLiteral("Escape"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("ramp end-angle flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rampFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_RAMP_MODEL", "ORIV_E2E_RAMP_OUT"))
        return 0;
    flow.logName = QStringLiteral("ramp end-angle flow");
    flow.noteSteps = true;
    flow.giveUpMs = 150000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = rampSteps();
    flow.onFailure = [] {
        if (kvon::KvonView* view = oriv::e2e::activeView())
            oriv::e2e::screenFrame(*view).save(QDir(rampFlow().out).filePath(QStringLiteral("failed.png")));
    };
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, undo '%2', %3")
            .arg(rampRoads())
            .arg(oriv::e2e::undoText())
            .arg(rampFlow().waiting);
    };
    flow.start(50);
    return 0;
}
