// A plug-in for the road earthwork end-to-end test, built only with the tests.
// In the real program it opens the shipped sample "Sample Village", looks
// down on it and reads Terrain Statistics over the middle of the view; draws
// a design road there with the palette's road tool and finds where the ground
// falls most across it. The view draws the high side lower (cut) and the low
// side higher (fill) than without the road and the ground past the daylight
// line where it was; where the slopes are the id image shows ground, not the
// road. The road clicked, the Road Profile dock plots the surveyed and the
// designed ground. Terrain Statistics over the same polygon read cut and fill
// (m3) from the window; Delete gives the ground back (the view and the
// statistics as before the road: against their corners' plane, the sample's
// ground being no plane), Undo brings the cut back (the same statistics).
// It writes status.txt in ORIV_E2E_EARTHWORK_OUT ("road", "grade", "stats",
// "profile" lines, then "ok <text>" or "failed <text>") and graded.png,
// profile.png, deleted.png, undone.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eProfile.h"
#include "E2eSampleTile.h"

#include <Studio/RoadProfile/RoadProfileWidget.h>

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/PolygonGizmo.h>
#include <Framework/Tools/Measurement/TerrainStatisticsTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kvon::Vec3d;

oriv::e2e::Flow& earthFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct EarthState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    qint64 roadsBefore = -1;
    kvon::ClassFeatureID road;
    Vec3d under;          // a point of the road's line (plan, at the profile)
    Vec3d cutAt, fillAt;  // ground the road cuts and fills there
    Vec3d pastAt;         // ground past the high side's daylight line
    Vec3d drawnGraded;    // the view's heights there with the road (cut, fill, past)
    Vec3d drawnBare;      // and with the road deleted
    std::vector<Vec3d> corners; // the statistics' polygon about the road
    double cut = 0.0, fill = 0.0;              // the statistics with the road
    double surveyedCut = 0.0, surveyedFill = 0.0; // before it was drawn
    int framesAtChange = 0;
    oriv::e2e::SceneSettled settledAfter;
};

EarthState& earthState()
{
    static EarthState state;
    return state;
}

bool earthFail(const QString& message)
{
    earthFlow().finish(false, message);
    return false;
}

qint64 earthRoads()
{
    return oriv::e2e::modelFileCount(oriv::e2e::activeModelFile(), QStringLiteral("Road"));
}

double earthGradings()
{
    return oriv::e2e::roadGradings(earthState().road.featureID);
}

bool earthShot(const char* name)
{
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return !shot.isNull() && shot.save(QDir(earthFlow().out).filePath(QLatin1String(name)));
}

// The statistics' polygon: ground under four pixels about the middle of
// the view, read before the road is drawn (the camera stays).
bool earthChooseCorners()
{
    EarthState& s = earthState();
    const kvon::KvonView* view = oriv::e2e::activeView();
    s.corners.clear();
    for (const auto& [fx, fy] : {std::pair<double, double>{0.12, 0.22}, {0.88, 0.22}, {0.88, 0.78}, {0.12, 0.78}}) {
        Vec3d ground;
        if (!oriv::e2e::pick(QPoint(int(fx * view->width()), int(fy * view->height())), ground))
            return earthFail(QStringLiteral("no ground at a corner of the statistics' polygon"));
        s.corners.push_back(ground);
    }
    return true;
}

bool earthDraw()
{
    EarthState& s = earthState();
    s.roadsBefore = earthRoads();
    const std::pair<double, double> pis[] = {{0.3, 0.55}, {0.5, 0.45}, {0.7, 0.55}};
    std::vector<std::pair<double, double>> along;
    for (int leg = 0; leg < 2; ++leg)
        for (int i = 0; i < 6; ++i)
            along.push_back({pis[leg].first + (pis[leg + 1].first - pis[leg].first) * i / 6.0,
                             pis[leg].second + (pis[leg + 1].second - pis[leg].second) * i / 6.0});
    along.push_back(pis[2]);
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels(along, 6.0, pixels, ground, true))
        return earthFail(QStringLiteral("no bare ground across the view for the road"));
    oriv::e2e::focusView();
    oriv::e2e::clickShape({pixels[0], pixels[6], pixels[12]});
    return true;
}

// Where the ground falls most across the road (as the model grades it):
// the cut on the high side, the fill on the low side, ground past the
// daylight line; then the view must show the same.
bool earthRoadGraded()
{
    EarthState& s = earthState();
    if (earthRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    kvon::KvonView* view = oriv::e2e::activeView();
    s.road = oriv::e2e::newestRoad();
    const double gradings = earthGradings();
    earthFlow().note(QStringLiteral("road %1 gradings %2").arg(s.road.featureID).arg(gradings));
    if (gradings != 2.0)
        return earthFail(QStringLiteral("the drawn road has %1 gradings, not one a side").arg(gradings));
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    if (!reader.initializeDesignGeometry(s.road))
        return earthFail(QStringLiteral("the drawn road has no design geometry"));
    const auto geometry = reader.getDesignGeometry();
    const auto manager = geometry->getConstraintManager();
    const Vec3d reference = geometry->getReferencePoint();
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(view->Db());
    if (!terrain)
        return earthFail(QStringLiteral("the view draws no ground"));
    const double length = manager->horizontal().length();
    double best = 0.0;
    kvon::BBox2d box;
    for (double station = 20.0; station + 20.0 < length; station += 5.0) {
        kvon::Vec2d at, ahead;
        double z = 0.0;
        if (!manager->horizontal().pointAt(station, at) || !manager->horizontal().pointAt(station + 1.0, ahead)
            || !manager->getElevationAtStation(station, z))
            continue;
        const double dx = ahead.x - at.x, dy = ahead.y - at.y, len = std::hypot(dx, dy);
        const Vec3d centre(reference.x + at.x, reference.y + at.y, reference.z + z);
        const Vec3d normal(-dy / len, dx / len, 0.0);
        box.extend(kvon::Vec2d(centre.x, centre.y));
        // Just past the road's edge on either side, where its slopes are.
        const Vec3d a = centre + normal * 5.0, b = centre - normal * 5.0;
        const double sa = terrain->surveyedGroundElevation(a.x, a.y), sb = terrain->surveyedGroundElevation(b.x, b.y);
        const Vec3d high = sa > sb ? a : b, low = sa > sb ? b : a;
        const double cutDepth = terrain->surveyedGroundElevation(high.x, high.y) - terrain->groundElevation(high.x, high.y);
        const double fillDepth = terrain->groundElevation(low.x, low.y) - terrain->surveyedGroundElevation(low.x, low.y);
        if (std::min(cutDepth, fillDepth) > best) {
            best = std::min(cutDepth, fillDepth);
            s.under = centre;
            s.cutAt = high;
            s.fillAt = low;
            s.pastAt = centre + (high - centre) * (150.0 / 5.0);
        }
    }
    earthFlow().note(QStringLiteral("grade best depth %1").arg(best));
    if (best < 0.05)
        return earthFail(QStringLiteral("nowhere along the road is one side cut and the other filled"));
    // The statistics' polygon holds the road and its slopes.
    kvon::BBox2d polygon;
    for (const Vec3d& c : s.corners)
        polygon.extend(kvon::Vec2d(c.x, c.y));
    if (!polygon.contains(kvon::BBox2d(box.min - kvon::Vec2d(30, 30), box.max + kvon::Vec2d(30, 30))))
        return earthFail(QStringLiteral("the road and its slopes reach out of the statistics' polygon"));
    s.framesAtChange = view->renderedFrames();
    return true;
}

// The height the view draws at a ground point.
bool earthDrawnAt(const Vec3d& at, double& z)
{
    Vec3d picked;
    if (!oriv::e2e::pick(oriv::e2e::screenPoint(at), picked))
        return false;
    z = picked.z;
    return true;
}

// The view's heights at the cut, the fill and past the daylight line:
// graded (kept), then with the road deleted (the high side higher, the low
// side lower, nothing moved past the daylight line), then undone (as graded
// again). Where the slopes are the road's id is not drawn: they are ground.
bool earthViewShowsEarthwork(const char* shot, int phase)
{
    EarthState& s = earthState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtChange + 2 || !s.settledAfter())
        return false;
    double cut = 0, fill = 0, past = 0;
    if (!earthDrawnAt(s.cutAt, cut) || !earthDrawnAt(s.fillAt, fill) || !earthDrawnAt(s.pastAt, past))
        return earthFail(QStringLiteral("nothing drawn beside the road"));
    earthFlow().note(QStringLiteral("grade drawn %1 cut side %2 fill side %3 past %4")
                         .arg(QLatin1String(shot))
                         .arg(cut)
                         .arg(fill)
                         .arg(past));
    earthShot(shot);
    const QPoint cutPixel = oriv::e2e::screenPoint(s.cutAt);
    if (phase != 1 && oriv::e2e::featureDrawnIn(QRect(cutPixel - QPoint(1, 1), QSize(3, 3)), s.road))
        return earthFail(QStringLiteral("the road itself is drawn where its cut slope should be"));
    if (phase == 0) {
        s.drawnGraded = {cut, fill, past};
        return true;
    }
    const Vec3d& graded = s.drawnGraded;
    if (phase == 1) {
        if (cut - graded.x < 0.03 || graded.y - fill < 0.03)
            return earthFail(QStringLiteral("with the road the view drew the high side %1 m and the low side %2 m off "
                                            "the ground it draws without it")
                                 .arg(graded.x - cut)
                                 .arg(graded.y - fill));
        if (std::abs(past - graded.z) > 0.02)
            return earthFail(QStringLiteral("past the daylight line the road moved the ground %1 m").arg(graded.z - past));
        s.drawnBare = {cut, fill, past};
        return true;
    }
    // Against the ground drawn without the road (the tiles the undo makes
    // again need not be those first drawn with it).
    const Vec3d& bare = s.drawnBare;
    if (bare.x - cut < 0.03 || fill - bare.y < 0.03)
        return earthFail(QStringLiteral("after Undo the view draws the high side %1 m and the low side %2 m off the bare ground")
                             .arg(bare.x - cut)
                             .arg(fill - bare.y));
    return true;
}

bool earthRoadSelected()
{
    const auto selection = oriv::e2e::activeView()->Document()->GetSelectionSet();
    return !selection->queryIsEmpty();
}

// Pixels of a colour (each channel within 40) in the image.
int earthPixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                     && std::abs(c.blue() - colour.blue()) < 40;
        }
    return count;
}

bool earthProfileShown()
{
    kvon::RoadProfileWidget* profile = oriv::e2e::roadProfile();
    if (!profile || !profile->isVisible() || !profile->existingGroundCurve() || !profile->designedGroundCurve())
        return false;
    const kvon::GraphPlotCurve* surveyed = profile->existingGroundCurve();
    const kvon::GraphPlotCurve* designed = profile->designedGroundCurve();
    if (!surveyed->plot() || !designed->plot())
        return false;
    const QImage shot = profile->grab().toImage();
    shot.save(QDir(earthFlow().out).filePath(QStringLiteral("profile.png")));
    const int green = earthPixelsOf(shot, QColor(Qt::green)), yellow = earthPixelsOf(shot, QColor(Qt::darkYellow));
    earthFlow().note(QStringLiteral("profile surveyed %1 samples %2 px, designed %3 samples %4 px, titles %5 / %6")
                         .arg(surveyed->dataSize())
                         .arg(green)
                         .arg(designed->dataSize())
                         .arg(yellow)
                         .arg(surveyed->title().text(), designed->title().text()));
    if (green < 20 || yellow < 20)
        return earthFail(QStringLiteral("the profile draws %1 pixels of surveyed and %2 of designed ground").arg(green).arg(yellow));
    return true;
}

kvon::Tool* earthTool()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
}

// A volume read from the label's line that starts with `name`, in cubic
// metres; NaN when the line is missing or not in metres.
double earthVolume(const QString& label, const QString& name)
{
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(" ([-0-9.,]+) m\\S*"));
    const QRegularExpressionMatch m = line.match(label);
    return m.hasMatch() ? QString(m.captured(1)).remove(QLatin1Char(',')).toDouble() : NAN;
}

// The statistics polygon about the road: its corners clicked on the
// ground, Return; cut and fill read from the label the window shows.
bool earthStatistics(const char* step, int phase)
{
    EarthState& s = earthState();
    if (!oriv::e2e::trigger(oriv::e2e::action("action_Tools_Measure_Polygon")))
        return false;
    auto* tool = dynamic_cast<kvon::TerrainStatisticsTool*>(earthTool());
    if (!tool)
        return earthFail(QStringLiteral("Terrain Statistics did not start its tool"));
    oriv::e2e::focusView();
    for (const Vec3d& corner : s.corners) {
        const QPoint at = oriv::e2e::screenPoint(corner);
        if (!oriv::e2e::activeView()->rect().contains(at))
            return earthFail(QStringLiteral("a corner about the road is drawn outside the view"));
        oriv::e2e::clickView(at);
    }
    oriv::e2e::sendKey(Qt::Key_Return);
    const std::vector<kvon::Gizmo*> gizmos = tool->AllGizmos();
    // The polygon just kept: the newest persistent one.
    kvon::PolygonGizmo* polygon = nullptr;
    for (auto it = gizmos.rbegin(); it != gizmos.rend() && !polygon; ++it) {
        auto* candidate = dynamic_cast<kvon::PolygonGizmo*>(*it);
        if (candidate && candidate->isPersistent() && candidate->data())
            polygon = candidate;
    }
    kvon::AnnoAPI* anno = oriv::e2e::activeGC() ? oriv::e2e::activeGC()->getAnnoAPI() : nullptr;
    if (!polygon || !anno)
        return earthFail(QStringLiteral("Return kept no polygon (%1 gizmos)").arg(gizmos.size()));
    const QString label = QString::fromStdWString(anno->content(polygon->areaLabel()));
    const double cut = earthVolume(label, QStringLiteral("Volume Cut:")), fill = earthVolume(label, QStringLiteral("Volume Fill:"));
    earthFlow().note(QStringLiteral("stats %1 cut %2 fill %3 label %4")
                         .arg(QLatin1String(step))
                         .arg(cut)
                         .arg(fill)
                         .arg(QString(label).replace(QLatin1Char('\n'), QLatin1String(" | "))));
    for (int i = 0; i < 3; ++i)
        oriv::e2e::sendKey(Qt::Key_Escape);
    if (!std::isfinite(cut) || !std::isfinite(fill))
        return earthFail(QStringLiteral("the statistics give no cut and fill in cubic metres: '%1'").arg(label));
    const auto same = [](double a, double b) { return std::abs(a - b) <= 0.01 * std::max(1.0, std::abs(b)); };
    // Before the road the view drew the sample's first tiles: the clicks
    // land a little apart from later ones (the polygon's area differs by
    // about 0.1 %), and the volumes against its corners' plane follow.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.1 * std::max(10.0, std::abs(b)); };
    switch (phase) {
    case 0:
        s.surveyedCut = cut;
        s.surveyedFill = fill;
        break;
    case 1:
        if (cut < 1.0 || fill < 1.0 || (same(cut, s.surveyedCut) && same(fill, s.surveyedFill)))
            return earthFail(QStringLiteral("the statistics over the road give cut %1 and fill %2").arg(cut).arg(fill));
        s.cut = cut;
        s.fill = fill;
        break;
    case 2:
        if (!near(cut, s.surveyedCut) || !near(fill, s.surveyedFill) || (same(cut, s.cut) && same(fill, s.fill)))
            return earthFail(QStringLiteral("with the road deleted the statistics give cut %1 and fill %2, not %3 and %4 "
                                            "as before it was drawn")
                                 .arg(cut)
                                 .arg(fill)
                                 .arg(s.surveyedCut)
                                 .arg(s.surveyedFill));
        break;
    default:
        if (!same(cut, s.cut) || !same(fill, s.fill))
            return earthFail(QStringLiteral("after Undo the statistics give cut %1 and fill %2, not %3 and %4")
                                 .arg(cut)
                                 .arg(fill)
                                 .arg(s.cut)
                                 .arg(s.fill));
    }
    return true;
}

// A click where the id image shows the road itself.
bool earthClickRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const std::optional<QPoint> at = oriv::e2e::featureDrawnPixel(view->rect(), earthState().road);
    oriv::e2e::focusView();
    oriv::e2e::clickView(at ? *at : oriv::e2e::screenPoint(earthState().under));
    return true;
}

std::vector<oriv::e2e::Step> earthSteps()
{
    using oriv::e2e::Step;
    oriv::e2e::Flow& flow = earthFlow();
    EarthState& s = earthState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    auto look = std::make_shared<oriv::e2e::LookDownAsUser>(450.0);
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s, look] { return oriv::e2e::lookDownAsUser(*look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2;
                     }});
    steps.push_back({QStringLiteral("the statistics' corners"), &earthChooseCorners});
    steps.push_back({QStringLiteral("terrain statistics before the road"), [] { return earthStatistics("surveyed", 0); }});
    steps.push_back({QStringLiteral("Design Roads"), [] {
                         QString error;
                         const int started = oriv::e2e::startDrawTool("Design Roads", error);
                         return started < 0 ? earthFail(error) : started > 0;
                     }});
    steps.push_back({QStringLiteral("three clicks and Return"), &earthDraw});
    steps.push_back({QStringLiteral("the road stored and graded"), &earthRoadGraded});
    steps.push_back({QStringLiteral("the view cuts the high side and fills the low side"),
                     [] { return earthViewShowsEarthwork("graded.png", 0); }});
    steps.push_back({QStringLiteral("Escape and a click beside the road"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         oriv::e2e::clickView(oriv::e2e::screenPoint(s.pastAt));
                         return true;
                     }});
    steps.push_back({QStringLiteral("nothing selected"), [] {
                         return oriv::e2e::activeView()->Document()->GetSelectionSet()->queryIsEmpty();
                     }});
    steps.push_back({QStringLiteral("a click on the road"), &earthClickRoad});
    steps.push_back({QStringLiteral("the road selected"), &earthRoadSelected});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the profile plots both grounds"), &earthProfileShown});
    steps.push_back({QStringLiteral("terrain statistics over the road"), [] { return earthStatistics("road", 1); }});
    steps.push_back({QStringLiteral("the road clicked for Delete"), &earthClickRoad});
    steps.push_back({QStringLiteral("the road selected for Delete"), &earthRoadSelected});
    steps.push_back({QStringLiteral("Delete"), [&s] {
                         s.framesAtChange = oriv::e2e::activeView()->renderedFrames();
                         s.settledAfter = oriv::e2e::SceneSettled();
                         return oriv::e2e::trigger(oriv::e2e::action("action_Edit_Delete"));
                     }});
    steps.push_back({QStringLiteral("the road and its gradings gone"), [&s] {
                         return earthRoads() == s.roadsBefore && earthGradings() == 0.0;
                     }});
    steps.push_back({QStringLiteral("the view draws the surveyed ground"),
                     [] { return earthViewShowsEarthwork("deleted.png", 1); }});
    steps.push_back({QStringLiteral("terrain statistics as before the road"), [] { return earthStatistics("deleted", 2); }});
    steps.push_back({QStringLiteral("Undo"), [&s] {
                         s.framesAtChange = oriv::e2e::activeView()->renderedFrames();
                         s.settledAfter = oriv::e2e::SceneSettled();
                         return oriv::e2e::trigger(oriv::e2e::action("action_Undo"));
                     }});
    steps.push_back({QStringLiteral("the road and its gradings back"), [&s] {
                         return earthRoads() == s.roadsBefore + 1 && earthGradings() == 2.0;
                     }});
    steps.push_back({QStringLiteral("the view cuts again"), [] { return earthViewShowsEarthwork("undone.png", 2); }});
    steps.push_back({QStringLiteral("terrain statistics: the cut back"), [] { return earthStatistics("undone", 3); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("road earthwork flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = earthFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_EARTHWORK_MODEL", "ORIV_E2E_EARTHWORK_OUT"))
        return 0;
    flow.logName = QStringLiteral("road earthwork flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = earthSteps();
    flow.timeoutDetail = [] {
        kvon::RoadProfileWidget* profile = oriv::e2e::roadProfile();
        const auto onPlot = [](const kvon::GraphPlotCurve* c) {
            return c ? QStringLiteral("%1 samples%2").arg(c->dataSize()).arg(c->plot() ? "" : " off the plot") : QStringLiteral("none");
        };
        return QStringLiteral("undo '%1', profile %2, surveyed %3, designed %4")
            .arg(oriv::e2e::undoText(), profile && profile->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                 onPlot(profile ? profile->existingGroundCurve() : nullptr),
                 onPlot(profile ? profile->designedGroundCurve() : nullptr));
    };
    flow.start(50);
    return 0;
}
