// A plug-in for the road surface end-to-end test, built only with the tests.
// In the real program it opens the shipped sample "Sample Village" from its
// home-screen tile, looks down on it with the view's cube and the wheel,
// draws a design road with the palette's road tool (three clicks, Return),
// selects it with a click, opens the Profile View on it and drags the
// middle PVI 10 m up with the mouse. Picks in the 3-D view read the
// road's surface near the PVI's station and the ground well beside it before
// and after: the road rises as its profile does there, the ground beside it
// stays where it was. The road selected again, the Profile View's existing
// ground there is the surveyed ground it showed before the drag, not the
// raised road.
// It writes status.txt in ORIV_E2E_SURFACE_OUT ("road", "pvi", "pick"
// lines, then "ok <text>" or "failed <text>") and before.png, after.png,
// profile.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eProfile.h"
#include "E2eSampleTile.h"

#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_GraphPlot/PlotAxes.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;
namespace dg = kvon::DesignGeom;

oriv::e2e::Flow& surfaceFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const QString kSurfaceSample = QStringLiteral("Sample Village");
// How far beside the road the ground is read: past any grading's reach and
// the ground cells (80 m in the sample) that the grading changes.
const double kSurfaceBeside = 150.0;

struct SurfaceState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    qint64 roadsBefore = -1;
    int64_t road = -1;
    double station = 0.0;  // of the middle PVI
    double pviBefore = 0.0;
    double profileBefore = 0.0; // the profile's elevation there
    Vec3d under;                // the alignment's point there (plan)
    Vec3d beside;               // a point of the ground beside it (plan)
    Vec3d roadPick, groundPick; // what the view showed before the drag
    int framesAtDrag = 0;
    oriv::e2e::SceneSettled settledAfter;
    double groundLineBefore = 0.0; // the profile's existing ground at the PVI
    bool reselected = false;
};

SurfaceState& surfaceState()
{
    static SurfaceState state;
    return state;
}

bool surfaceFail(const QString& message)
{
    surfaceFlow().finish(false, message);
    return false;
}

qint64 surfaceRoads()
{
    return oriv::e2e::modelFileCount(oriv::e2e::activeModelFile(), QStringLiteral("Road"));
}

// The design geometry the file holds for the drawn road.
std::shared_ptr<kvon::IDesignGeometryDef> surfaceStored()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    if (!reader.initializeDesignGeometry(kvon::ClassFeatureID(view->Db()->GetClassID(L"Road"), surfaceState().road)))
        return nullptr;
    return reader.getDesignGeometry();
}

bool surfaceStartTool()
{
    surfaceState().roadsBefore = surfaceRoads();
    QString error;
    const int started = oriv::e2e::startDrawTool("Design Roads", error);
    return started < 0 ? surfaceFail(error) : started > 0;
}

bool surfaceShot(const char* name);

// Three clicks across the middle of the view, then Return: moved together
// until the whole line lies clear of the buildings, so that what the view
// shows at the road is the road.
bool surfaceDraw()
{
    const std::pair<double, double> pis[] = {{0.3, 0.55}, {0.5, 0.45}, {0.7, 0.55}};
    std::vector<std::pair<double, double>> along;
    for (int leg = 0; leg < 2; ++leg)
        for (int i = 0; i < 6; ++i) {
            const double t = i / 6.0;
            along.push_back({pis[leg].first + (pis[leg + 1].first - pis[leg].first) * t,
                             pis[leg].second + (pis[leg + 1].second - pis[leg].second) * t});
        }
    along.push_back(pis[2]);
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels(along, 6.0, pixels, ground, true))
        return surfaceShot("no-bare.png"), surfaceFail(QStringLiteral("no bare ground across the view for the road"));
    oriv::e2e::focusView();
    oriv::e2e::clickShape({pixels[0], pixels[6], pixels[12]});
    return true;
}

// The places read at `station`: the alignment's point at the profile's
// height, and bare ground beside it on either side, as far out as needed.
bool surfaceReadAt(double station)
{
    SurfaceState& s = surfaceState();
    const auto stored = surfaceStored();
    if (!stored)
        return false;
    const auto manager = stored->getConstraintManager();
    const Vec3d reference = stored->getReferencePoint();
    kvon::Vec2d at, ahead;
    if (!manager->horizontal().pointAt(station, at) || !manager->horizontal().pointAt(station + 1.0, ahead)
        || !manager->getElevationAtStation(station, s.profileBefore))
        return false;
    s.station = station;
    const double dx = ahead.x - at.x, dy = ahead.y - at.y, len = std::hypot(dx, dy);
    s.under = Vec3d(reference.x + at.x, reference.y + at.y, reference.z + s.profileBefore);
    for (double out = kSurfaceBeside; out <= kSurfaceBeside + 40.0; out += 10.0)
        for (const double side : {1.0, -1.0}) {
            s.beside = s.under + Vec3d(-dy / len, dx / len, 0.0) * (side * out);
            Vec3d ground;
            if (oriv::e2e::pick(oriv::e2e::screenPoint(s.beside), ground) && oriv::e2e::featureClearance(ground) >= 10.0)
                return true;
        }
    return false;
}

bool surfaceRoadStored()
{
    SurfaceState& s = surfaceState();
    if (surfaceRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    s.road = int64_t(oriv::e2e::modelFileValue(oriv::e2e::activeModelFile(), "SELECT max(\"ID\") FROM \"Road\"").value_or(-1));
    const auto stored = surfaceStored();
    if (!stored)
        return surfaceFail(QStringLiteral("the drawn road has no design geometry"));
    const auto manager = stored->getConstraintManager();
    const std::vector<dg::PVI> pvis = manager->vertical().pvis();
    if (pvis.size() < 3)
        return surfaceFail(QStringLiteral("the drawn road's profile has %1 PVIs").arg(pvis.size()));
    QStringList listed;
    for (const dg::PVI& p : pvis)
        listed << QStringLiteral("%1/%2/%3").arg(p.station).arg(p.elevation).arg(p.curveLength);
    surfaceFlow().note(QStringLiteral("road profile ") + listed.join(QLatin1Char(' ')));
    const dg::PVI& middle = pvis[pvis.size() / 2];
    s.station = middle.station;
    s.pviBefore = middle.elevation;
    const Vec3d reference = stored->getReferencePoint();
    surfaceFlow().note(QStringLiteral("opened ") + oriv::e2e::activeModelFile());
    // Its two sides graded with it, in the same step.
    const double gradings = oriv::e2e::modelFileValue(oriv::e2e::activeModelFile(),
                                                      "SELECT count(*) FROM kvon_terrain_operation WHERE owner_feature = ? "
                                                      "AND kind = 1 AND owner_class = (SELECT class_id FROM kvon_class "
                                                      "WHERE name = 'Road')",
                                                      s.road)
                                .value_or(-1);
    surfaceFlow().note(QStringLiteral("road gradings %1").arg(gradings));
    if (gradings != 2.0)
        return surfaceFail(QStringLiteral("the drawn road has %1 gradings, not one a side").arg(gradings));
    surfaceFlow().note(QStringLiteral("road %1 reference %2 pvis %3 middle %4 at %5")
                           .arg(s.road)
                           .arg(reference.z)
                           .arg(pvis.size())
                           .arg(s.pviBefore)
                           .arg(s.station));
    return true;
}

// The road's surface above its alignment at the PVI and the ground beside it.
bool surfacePicks(Vec3d& road, Vec3d& ground)
{
    SurfaceState& s = surfaceState();
    return oriv::e2e::pick(oriv::e2e::screenPoint(s.under), road) && oriv::e2e::pick(oriv::e2e::screenPoint(s.beside), ground);
}

bool surfaceShot(const char* name)
{
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return !shot.isNull() && shot.save(QDir(surfaceFlow().out).filePath(QLatin1String(name)));
}

// Near the middle PVI, where the view shows the road itself (not a road it
// crosses or the junction made there): the readings before the drag.
bool surfacePickBefore()
{
    SurfaceState& s = surfaceState();
    if (!s.settled())
        return false;
    const double middle = s.station;
    bool found = false;
    for (int k = 0; k <= 16 && !found; ++k) {
        const double station = middle + (k % 2 ? 5.0 : -5.0) * ((k + 1) / 2);
        found = surfaceReadAt(station) && surfacePicks(s.roadPick, s.groundPick)
                && std::abs(s.roadPick.z - s.profileBefore) < 0.1;
    }
    if (!found && !(surfaceReadAt(middle) && surfacePicks(s.roadPick, s.groundPick)))
        return surfaceFail(QStringLiteral("nothing drawn under the road or beside it"));
    surfaceFlow().note(QStringLiteral("pick before at %1 road %2 profile %3 ground %4")
                           .arg(s.station)
                           .arg(s.roadPick.z)
                           .arg(s.profileBefore)
                           .arg(s.groundPick.z));
    return surfaceShot("before.png");
}

// A click where the world point is drawn.
bool surfaceClickAt(const Vec3d& world)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const QPoint at = oriv::e2e::screenPoint(world);
    if (!view->rect().contains(at))
        return surfaceFail(QStringLiteral("the point to click is drawn outside the view"));
    oriv::e2e::focusView();
    oriv::e2e::clickView(at);
    return true;
}

// The click selected the road: its row or the design record behind it.
bool surfaceRoadSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    if (selection->queryIsEmpty())
        return false;
    QStringList classes;
    for (const kvon::ClassID id : selection->queryNonEmptyClassIDs())
        classes << QString::fromStdWString(view->Db()->GetDBClassName(id));
    surfaceFlow().note(QStringLiteral("selected %1").arg(classes.join(QLatin1Char(','))));
    return true;
}

kvon::RoadProfileWidget* surfaceProfile()
{
    return oriv::e2e::roadProfile();
}

bool surfaceProfileShown()
{
    kvon::RoadProfileWidget* profile = surfaceProfile();
    QPointF pvi;
    return profile && profile->isVisible() && profile->pviSymbols() && profile->pviSymbols()->dataSize() >= 3
           && profile->getPviPoint(int(profile->pviSymbols()->dataSize() / 2), pvi);
}

// The profile's existing-ground line at `station` (plotted heights),
// between its two samples about it; false where it has none.
bool surfaceGroundLineAt(double station, double& height)
{
    kvon::RoadProfileWidget* profile = surfaceProfile();
    const QwtPlotCurve* curve = profile ? profile->existingGroundCurve() : nullptr;
    const QwtSeriesData<QPointF>* data = curve ? curve->data() : nullptr;
    for (size_t i = 1; data && i < data->size(); ++i) {
        const QPointF a = data->sample(i - 1), b = data->sample(i);
        if (a.x() <= station && station <= b.x() && b.x() > a.x()) {
            height = a.y() + (b.y() - a.y()) * (station - a.x()) / (b.x() - a.x());
            return true;
        }
    }
    return false;
}

// The middle PVI pressed where the plot draws it, moved up to 10 m higher
// in steps and released; then the pointer leaves the plot.
bool surfaceDragPvi()
{
    kvon::RoadProfileWidget* profile = surfaceProfile();
    SurfaceState& s = surfaceState();
    QPointF pvi;
    const int index = int(profile->pviSymbols()->dataSize() / 2);
    if (!profile->getPviPoint(index, pvi))
        return surfaceFail(QStringLiteral("the plot has no middle PVI"));
    surfaceFlow().note(QStringLiteral("pvi plotted %1 %2").arg(pvi.x()).arg(pvi.y()));
    if (!surfaceGroundLineAt(s.station, s.groundLineBefore))
        return surfaceFail(QStringLiteral("the profile has no existing ground at the middle PVI"));
    s.framesAtDrag = oriv::e2e::activeView()->renderedFrames();
    oriv::e2e::dragProfilePvi(*profile, pvi, 10.0);
    return true;
}

double surfaceRaised = 0.0; // how much the profile rose at the station read

bool surfacePviStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit vertical geometry"))
        return false;
    SurfaceState& s = surfaceState();
    const auto stored = surfaceStored();
    const std::vector<dg::PVI> pvis = stored ? stored->getConstraintManager()->vertical().pvis() : std::vector<dg::PVI>();
    double profile = 0.0;
    if (pvis.size() < 3 || !stored->getConstraintManager()->getElevationAtStation(s.station, profile))
        return surfaceFail(QStringLiteral("the edited profile does not read"));
    const double pvi = pvis[pvis.size() / 2].elevation;
    surfaceRaised = profile - s.profileBefore;
    surfaceFlow().note(
        QStringLiteral("pvi stored %1 from %2 profile %3 raised %4").arg(pvi).arg(s.pviBefore).arg(profile).arg(surfaceRaised));
    if (std::abs(pvi - s.pviBefore - 10.0) > 1.0)
        return surfaceFail(QStringLiteral("the PVI moved %1 m, not about 10").arg(pvi - s.pviBefore));
    return true;
}

bool surfacePickAfter()
{
    SurfaceState& s = surfaceState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtDrag + 2 || !s.settledAfter())
        return false;
    Vec3d road, ground;
    if (!surfacePicks(road, ground))
        return surfaceFail(QStringLiteral("nothing drawn under the road or beside it after the drag"));
    surfaceFlow().note(QStringLiteral("pick after road %1 ground %2 road rose %3 ground moved %4")
                           .arg(road.z)
                           .arg(ground.z)
                           .arg(road.z - s.roadPick.z)
                           .arg(ground.z - s.groundPick.z));
    surfaceShot("after.png");
    surfaceProfile()->grab().save(QDir(surfaceFlow().out).filePath(QStringLiteral("profile.png")));
    if (std::abs(road.z - (s.profileBefore + surfaceRaised)) > 0.15)
        return surfaceFail(QStringLiteral("the road's surface reads %1 m where its profile is %2 m")
                               .arg(road.z)
                               .arg(s.profileBefore + surfaceRaised));
    if (std::abs(road.z - s.roadPick.z - surfaceRaised) > 0.25)
        return surfaceFail(QStringLiteral("the road's surface rose %1 m where its profile rose %2 m")
                               .arg(road.z - s.roadPick.z)
                               .arg(surfaceRaised));
    if (std::abs(ground.z - s.groundPick.z) > 0.01)
        return surfaceFail(QStringLiteral("the ground beside the road moved %1 m").arg(ground.z - s.groundPick.z));
    return true;
}

// Selected again, the profile samples the ground anew: the surveyed ground,
// where it was before the drag, not the road graded over it.
bool surfaceGroundLineKept()
{
    SurfaceState& s = surfaceState();
    kvon::RoadProfileWidget* profile = surfaceProfile();
    if (!profile || !profile->isVisible()) {
        if (!s.reselected)
            oriv::e2e::trigger(oriv::e2e::action("ID_Window_ProfileView"));
        s.reselected = true;
        return false;
    }
    double now = 0.0;
    if (!surfaceProfileShown() || !surfaceGroundLineAt(s.station, now))
        return false;
    surfaceFlow().note(QStringLiteral("ground line at %1 before %2 after %3 road raised %4")
                           .arg(s.station)
                           .arg(s.groundLineBefore)
                           .arg(now)
                           .arg(surfaceRaised));
    if (std::abs(now - s.groundLineBefore) > 0.1)
        return surfaceFail(QStringLiteral("the profile's existing ground moved %1 m with the road").arg(now - s.groundLineBefore));
    return true;
}

std::vector<Step> surfaceSteps()
{
    oriv::e2e::Flow& flow = surfaceFlow();
    SurfaceState& s = surfaceState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, kSurfaceSample);
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    auto look = std::make_shared<oriv::e2e::LookDownAsUser>(450.0);
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s, look] { return oriv::e2e::lookDownAsUser(*look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2;
                     }});
    steps.push_back({QStringLiteral("Design Roads"), &surfaceStartTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &surfaceDraw});
    steps.push_back({QStringLiteral("the road stored, Undo: New feature"), &surfaceRoadStored});
    steps.push_back({QStringLiteral("picks before"), &surfacePickBefore});
    steps.push_back({QStringLiteral("Escape and a click on the ground beside"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return surfaceClickAt(s.beside);
                     }});
    steps.push_back({QStringLiteral("nothing selected"), [] {
                         return oriv::e2e::activeView()->Document()->GetSelectionSet()->queryIsEmpty();
                     }});
    // Where its middle PVI is drawn, as a user selects it.
    steps.push_back({QStringLiteral("a click on the road"), [&s] { return surfaceClickAt(s.under); }});
    steps.push_back({QStringLiteral("the road selected"), &surfaceRoadSelected});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the profile with its PVIs"), &surfaceProfileShown});
    steps.push_back({QStringLiteral("drag the middle PVI 10 m up"), &surfaceDragPvi});
    steps.push_back({QStringLiteral("Undo: Edit vertical geometry"), &surfacePviStored});
    steps.push_back({QStringLiteral("picks after"), &surfacePickAfter});
    steps.push_back({QStringLiteral("Escape and a click beside the road again"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return surfaceClickAt(s.beside);
                     }});
    steps.push_back({QStringLiteral("nothing selected again"), [] {
                         return oriv::e2e::activeView()->Document()->GetSelectionSet()->queryIsEmpty();
                     }});
    steps.push_back({QStringLiteral("the road clicked again"), [&s] { return surfaceClickAt(s.under); }});
    steps.push_back({QStringLiteral("the road selected again"), &surfaceRoadSelected});
    steps.push_back({QStringLiteral("the profile's existing ground kept"), &surfaceGroundLineKept});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("road surface flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = surfaceFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SURFACE_MODEL", "ORIV_E2E_SURFACE_OUT"))
        return 0;
    flow.logName = QStringLiteral("road surface flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = surfaceSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    flow.start(50);
    return 0;
}
