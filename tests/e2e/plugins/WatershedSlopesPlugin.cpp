// A plug-in for the end-to-end test of a watershed or project site over a
// road's earthwork, built only with the tests. In the real program it opens
// the shipped sample "Sample Town" from its tile and looks down with the
// navigation cube and the wheel. It finds the steepest ground at least 50 m
// inside one of the sample's watersheds (else its project site) whose
// contour runs clear of the town, drags it to the middle of the view with
// the right button and turns the wheel over it until the camera is about
// 130 m away. There it draws a 100 m design road along the contour with the
// palette's road tool: its cut and fill slopes reshape the ground. Where the
// slopes are (the designed ground off the surveyed one and steeper than the
// road), the frame must show the area as it shows it just past the slopes'
// daylight line, not in the cut's or the fill's colour, and a pick there must
// land on the designed ground: the area follows the ground the road made,
// with no slope showing through and no hole.
// It writes status.txt in ORIV_E2E_SLOPES_OUT ("shed", "road", "slopes"
// lines, then "ok <text>" or "failed <text>") and before.png, slopes.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eSampleTile.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& slopesFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SlopesState {
    oriv::e2e::SceneSettled settled, settledNear, settledRoad;
    int framesBefore = 0;
    int framesAtNotch = -1;
    int notches = 0;
    int drags = 0;
    Vec3d inside;  // steep ground well inside a watershed
    Vec3d along;   // the contour's direction there, in plan
    std::shared_ptr<const kvon::GeometryBuffer> area; // the area it lies in
    qint64 roadsBefore = -1;
    kvon::ClassFeatureID road;
    int framesAtRoad = 0;
    QImage before; // the frame before the road
};

SlopesState& slopesState()
{
    static SlopesState state;
    return state;
}

bool slopesFail(const QString& message)
{
    slopesFlow().finish(false, message);
    return false;
}

qint64 slopesRoads()
{
    return oriv::e2e::modelFileCount(oriv::e2e::activeModelFile(), QStringLiteral("Road"));
}

std::shared_ptr<const kvon::TileMeshGenerator> slopesTerrain()
{
    return kvon::DesignGeometryGround::TerrainOfActiveView(oriv::e2e::activeView()->Db());
}

// The point at least 50 m inside one of the sample's watersheds or its
// project site where the surveyed ground falls most and its contour runs
// clear of the town for 50 m either way, and the contour's direction there.
bool slopesFindArea()
{
    SlopesState& s = slopesState();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const auto terrain = slopesTerrain();
    if (!terrain)
        return slopesFail(QStringLiteral("the view draws no ground"));
    struct Candidate {
        double fall;
        Vec3d at, along;
        QString area;
        std::shared_ptr<const kvon::GeometryBuffer> outline;
    };
    std::vector<Candidate> candidates;
    for (const wchar_t* cls : {L"Watershed", L"ProjectSite"}) {
        kvon::DatabaseTable table(db, db->GetClassID(cls));
        for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
            kvon::GeometryBuffer area;
            if (!table.queryID(id) || !table.getGeometryBuffer(area))
                continue;
            const QString name = QString::fromStdWString(table.get(L"Name").AsString());
            const auto outline = std::make_shared<const kvon::GeometryBuffer>(area);
            const auto edgeDistance = [&area](double x, double y) {
                double nearest = 1e300;
                for (size_t i = 0; i + 1 < area.point_count(); ++i) {
                    const Vec3d a = area.GetPoint(i), b = area.GetPoint(i + 1);
                    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
                    const double t = length > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
                    nearest = std::min(nearest, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
                }
                return nearest;
            };
            const kvon::BBox2d box = area.GetBBox2d();
            for (double x = box.min.x + 10.0; x < box.max.x; x += 10.0)
                for (double y = box.min.y + 10.0; y < box.max.y; y += 10.0) {
                    if (!area.PointInPolygon(x, y) || edgeDistance(x, y) < 50.0)
                        continue;
                    const double gx = (terrain->surveyedGroundElevation(x + 10, y) - terrain->surveyedGroundElevation(x - 10, y)) / 20.0;
                    const double gy = (terrain->surveyedGroundElevation(x, y + 10) - terrain->surveyedGroundElevation(x, y - 10)) / 20.0;
                    const double fall = std::hypot(gx, gy);
                    if (fall > 0.0)
                        candidates.push_back({fall, Vec3d(x, y, terrain->groundElevation(x, y)),
                                              Vec3d(-gy / fall, gx / fall, 0.0),
                                              QStringLiteral("%1 %2").arg(QString::fromWCharArray(cls), name), outline});
                }
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.fall > b.fall; });
    // The outlines of what a road must keep clear of, read once.
    std::vector<std::pair<Vec3d, Vec3d>> edges;
    for (const wchar_t* cls : {L"Building", L"Road", L"Railway"}) {
        kvon::DatabaseTable table(db, db->GetClassID(cls));
        for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
            kvon::GeometryBuffer geometry;
            if (!table.queryID(id) || !table.getGeometryBuffer(geometry))
                continue;
            for (int c = 0; c < geometry.cntr_count(); ++c)
                for (size_t i = 0; i + 1 < geometry.cntr_size(c); ++i)
                    edges.emplace_back(geometry.GetPoint(geometry.cntr_start(c) + i),
                                       geometry.GetPoint(geometry.cntr_start(c) + i + 1));
        }
    }
    const auto clearance = [&edges](const Vec3d& p) {
        double nearest = 1e300;
        for (const auto& [a, b] : edges) {
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
        return nearest;
    };
    // A watershed first: its colour is far from the slopes' browns.
    double steepest = 0.0;
    QString chosen;
    for (const bool watershed : {true, false})
        for (const Candidate& c : candidates) {
            if (steepest > 0.0 || c.area.startsWith(QLatin1String("Watershed")) != watershed)
                continue;
            bool clear = true;
            for (double d = -60.0; d <= 60.0 && clear; d += 15.0)
                clear = clearance(c.at + c.along * d) >= 12.0;
            if (clear) {
                steepest = c.fall;
                s.inside = c.at;
                s.along = c.along;
                chosen = c.area;
                s.area = c.outline;
            }
        }
    slopesFlow().note(QStringLiteral("shed %1, of %2 places the steepest clear falls %3 at %4, %5")
                          .arg(chosen)
                          .arg(candidates.size())
                          .arg(steepest, 0, 'f', 3)
                          .arg(s.inside.x, 0, 'f', 1)
                          .arg(s.inside.y, 0, 'f', 1));
    if (steepest < 0.02)
        return slopesFail(QStringLiteral("no watershed or project site has sloping ground clear of the town"));
    return true;
}

// That point dragged to the middle of the view with the right button (which
// pans), again after a frame until it lies there.
bool slopesPanToMiddle()
{
    SlopesState& s = slopesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (view->renderedFrames() <= s.framesAtNotch) {
        view->postUpdate();
        return false;
    }
    const QPoint middle(view->width() / 2, view->height() / 2), at = oriv::e2e::screenPoint(s.inside);
    if ((at - middle).manhattanLength() < 60) {
        s.framesAtNotch = -1;
        return true;
    }
    if (++s.drags > 6)
        return slopesFail(QStringLiteral("dragging with the right button did not bring the steep ground to the middle"));
    if (!view->rect().contains(at))
        return slopesFail(QStringLiteral("the steep ground is out of the view"));
    s.framesAtNotch = view->renderedFrames();
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    for (int k = 1; k <= 10; ++k)
        oriv::e2e::sendMouse(QEvent::MouseMove, at + (middle - at) * k / 10, Qt::NoButton, Qt::RightButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, middle, Qt::RightButton, Qt::NoButton);
    view->postUpdate();
    return false;
}

// One wheel notch at a time over that point, each after a frame, until the
// camera is about 130 m from it.
bool slopesWheelIn()
{
    SlopesState& s = slopesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (view->renderedFrames() <= s.framesAtNotch) {
        view->postUpdate();
        return false;
    }
    const QPoint at = oriv::e2e::screenPoint(s.inside);
    if (!view->rect().contains(at))
        return slopesFail(QStringLiteral("the steep ground is out of the view"));
    const double away = (oriv::e2e::activeGC()->viewPoint().eye - s.inside).length();
    if (away < 150.0) {
        s.framesBefore = view->renderedFrames();
        return true;
    }
    if (++s.notches > 80)
        return slopesFail(QStringLiteral("the wheel did not bring the camera near (%1 m away)").arg(away, 0, 'f', 1));
    s.framesAtNotch = view->renderedFrames();
    QWheelEvent wheel(QPointF(at), view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    view->postUpdate();
    return false;
}

bool slopesKeepBefore()
{
    SlopesState& s = slopesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesBefore + 2 || !s.settledNear())
        return false;
    s.before = oriv::e2e::screenFrame(*view); // for the eye: the ground before the road
    return !s.before.isNull() && s.before.save(QDir(slopesFlow().out).filePath(QStringLiteral("before.png")));
}

// Three clicks along the contour through that point, clear of buildings.
bool slopesDraw()
{
    SlopesState& s = slopesState();
    s.roadsBefore = slopesRoads();
    const kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<std::pair<double, double>> fractions;
    for (const double d : {-50.0, 0.0, 50.0}) {
        const QPoint p = oriv::e2e::screenPoint(s.inside + s.along * d);
        fractions.push_back({double(p.x()) / view->width(), double(p.y()) / view->height()});
    }
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels(fractions, 6.0, pixels, ground, true))
        return slopesFail(QStringLiteral("no bare ground along the contour for the road"));
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

bool slopesRoadStored()
{
    SlopesState& s = slopesState();
    if (slopesRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    kvon::KvonView* view = oriv::e2e::activeView();
    s.road = oriv::e2e::newestRoad();
    const double gradings = oriv::e2e::roadGradings(s.road.featureID);
    slopesFlow().note(QStringLiteral("road %1 gradings %2").arg(s.road.featureID).arg(gradings));
    if (gradings != 2.0)
        return slopesFail(QStringLiteral("the drawn road has %1 gradings, not one a side").arg(gradings));
    s.framesAtRoad = view->renderedFrames();
    return true;
}

// Chromaticity: the colour without its brightness, which the slopes'
// lighting changes.
Vec3d slopesChroma(const QColor& c)
{
    const double sum = std::max(1, c.red() + c.green() + c.blue());
    return Vec3d(c.red() / sum, c.green() / sum, c.blue() / sum);
}

// Points in the middle of the road's slopes: across the road every 4 m of
// its length, runs at least 0.4 m wide where the designed ground lies more
// than 5 cm off the surveyed one and falls more than 0.1 m a metre across
// (the road itself falls 2 %, the sample's ground less than 0.1).
struct SlopePoint {
    Vec3d on;     // in the middle of a slope, at the designed ground
    Vec3d beside; // 2 m past its daylight line, on the surveyed ground
};

std::vector<SlopePoint> slopesPoints()
{
    std::vector<SlopePoint> points;
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    const auto terrain = slopesTerrain();
    if (!terrain || !reader.initializeDesignGeometry(slopesState().road))
        return points;
    const auto geometry = reader.getDesignGeometry();
    const auto manager = geometry->getConstraintManager();
    const Vec3d reference = geometry->getReferencePoint();
    const double length = manager->horizontal().length();
    for (double station = 10.0; station + 10.0 < length; station += 4.0) {
        kvon::Vec2d at, ahead;
        if (!manager->horizontal().pointAt(station, at) || !manager->horizontal().pointAt(station + 1.0, ahead))
            continue;
        const double dx = ahead.x - at.x, dy = ahead.y - at.y, len = std::hypot(dx, dy);
        const Vec3d centre(reference.x + at.x, reference.y + at.y, 0.0), normal(-dy / len, dx / len, 0.0);
        for (const double side : {1.0, -1.0}) {
            double start = -1.0;
            for (double o = 0.5; o <= 40.0; o += 0.1) {
                const Vec3d p = centre + normal * (side * o), q = centre + normal * (side * (o + 0.1));
                const double off = terrain->groundElevation(p.x, p.y) - terrain->surveyedGroundElevation(p.x, p.y);
                const double fall = std::abs(terrain->groundElevation(q.x, q.y) - terrain->groundElevation(p.x, p.y)) / 0.1;
                const bool slope = std::abs(off) > 0.05 && fall > 0.1;
                if (slope && start < 0.0)
                    start = o;
                if (!slope && start >= 0.0) {
                    if (o - start >= 0.4) {
                        const Vec3d m = centre + normal * (side * (start + o) / 2.0);
                        const Vec3d past = centre + normal * (side * (o + 2.0));
                        points.push_back({Vec3d(m.x, m.y, terrain->groundElevation(m.x, m.y)),
                                          Vec3d(past.x, past.y, terrain->groundElevation(past.x, past.y))});
                    }
                    start = -1.0;
                }
                if (start < 0.0 && std::abs(off) < 0.01 && o > 10.0)
                    break; // past the daylight line
            }
        }
    }
    return points;
}

// Where the slopes are, the frame shows the area as it shows it over the
// ground just past their daylight line, not in the cut's or the fill's
// colour, and the pick lands on the designed ground.
bool slopesCovered()
{
    SlopesState& s = slopesState();
    kvon::KvonView* view = oriv::e2e::activeView();
    // The pointer off the area: a feature under it is drawn highlighted.
    oriv::e2e::sendMouse(QEvent::MouseMove, QPoint(2, view->height() - 2), Qt::NoButton, Qt::NoButton);
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtRoad + 2 || !s.settledRoad())
        return false;
    const std::vector<SlopePoint> points = slopesPoints();
    const QImage frame = oriv::e2e::screenFrame(*view);
    frame.save(QDir(slopesFlow().out).filePath(QStringLiteral("slopes.png")));
    const Vec3d cut = slopesChroma(QColor(150, 112, 74)), fill = slopesChroma(QColor(176, 160, 104));
    int looked = 0, asArea = 0, asSlope = 0, onDesigned = 0;
    double worstMiss = 0.0, worstColour = 0.0;
    // Clear of the toolbar and the status line drawn over the view.
    const QRect open = frame.rect().adjusted(0, 60, 0, -40);
    for (const SlopePoint& p : points) {
        const QPoint at = oriv::e2e::screenPoint(p.on), besideAt = oriv::e2e::screenPoint(p.beside);
        if (!open.contains(at) || !open.contains(besideAt) || !s.area
            || !s.area->PointInPolygon(p.beside.x, p.beside.y))
            continue;
        // Beside the slope the view shows the area on the ground, not a
        // building or a road standing there.
        Vec3d ground;
        if (!oriv::e2e::pick(besideAt, ground) || std::hypot(ground.x - p.beside.x, ground.y - p.beside.y) > 1.0
            || std::abs(ground.z - p.beside.z) > 0.3)
            continue;
        ++looked;
        const Vec3d area = slopesChroma(frame.pixelColor(besideAt)), seen = slopesChroma(frame.pixelColor(at));
        const double toArea = (seen - area).length(), toSlope = std::min((seen - cut).length(), (seen - fill).length());
        worstColour = std::max(worstColour, toArea);
        const bool covered = toArea < 0.02 && toArea < toSlope;
        asArea += covered;
        if (!covered)
            slopesFlow().note(QStringLiteral("slopes uncovered at pixel %1, %2: %3 there, %4 beside")
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(frame.pixelColor(at).name(), frame.pixelColor(besideAt).name()));
        asSlope += toSlope < toArea;
        Vec3d hit;
        if (oriv::e2e::pick(at, hit)) {
            const double miss = std::abs(hit.z - p.on.z);
            worstMiss = std::max(worstMiss, miss);
            onDesigned += miss < 0.3;
        }
    }
    slopesFlow().note(QStringLiteral("slopes looked at %1 of %2 points: as the area beside them %3 (worst chroma %4 off), "
                                     "as the slopes %5, picks on the designed ground %6 (worst %7 m off)")
                          .arg(looked)
                          .arg(points.size())
                          .arg(asArea)
                          .arg(worstColour, 0, 'f', 3)
                          .arg(asSlope)
                          .arg(onDesigned)
                          .arg(worstMiss, 0, 'f', 2));
    if (looked < 10)
        return slopesFail(QStringLiteral("the road's slopes are too narrow or out of the view to look at"));
    if (asArea < looked * 95 / 100)
        return slopesFail(QStringLiteral("the area leaves %1 of %2 points of the road's slopes uncovered")
                              .arg(looked - asArea)
                              .arg(looked));
    if (onDesigned < looked * 95 / 100)
        return slopesFail(QStringLiteral("over the slopes %1 of %2 picks miss the designed ground (worst %3 m)")
                              .arg(looked - onDesigned)
                              .arg(looked)
                              .arg(worstMiss, 0, 'f', 2));
    return true;
}

std::vector<Step> slopesSteps()
{
    oriv::e2e::Flow& flow = slopesFlow();
    SlopesState& s = slopesState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Town"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    auto look = std::make_shared<oriv::e2e::LookDownAsUser>(1200.0);
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s, look] { return oriv::e2e::lookDownAsUser(*look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("steep ground in a watershed"), &slopesFindArea});
    steps.push_back({QStringLiteral("drag it to the middle"), &slopesPanToMiddle});
    steps.push_back({QStringLiteral("the wheel over it"), &slopesWheelIn});
    steps.push_back({QStringLiteral("the frame before the road"), &slopesKeepBefore});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("Design Roads"), "Design Roads"));
    steps.push_back({QStringLiteral("three clicks along the contour and Return"), &slopesDraw});
    steps.push_back({QStringLiteral("the road stored and graded"), &slopesRoadStored});
    // Selected, the road and its slopes show the selection's colour.
    steps.push_back({QStringLiteral("Escape until nothing is selected"), [&s] {
                         if (oriv::e2e::activeView()->Document()->GetSelectionSet()->queryIsEmpty()) {
                             s.framesAtRoad = oriv::e2e::activeView()->renderedFrames();
                             return true;
                         }
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return false;
                     }});
    steps.push_back({QStringLiteral("the watershed over the road's slopes"), &slopesCovered});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("watershed over slopes flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = slopesFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SLOPES_MODEL", "ORIV_E2E_SLOPES_OUT"))
        return 0;
    flow.logName = QStringLiteral("watershed over slopes flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = slopesSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("undo '%1', roads %2").arg(oriv::e2e::undoText()).arg(slopesRoads());
    };
    flow.start(50);
    return 0;
}
