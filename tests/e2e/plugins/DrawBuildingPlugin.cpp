// A plug-in for the drawing end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, with a sample model open and drawn, it looks straight down on
// the model, starts the Buildings draw tool through its command, clicks four
// corners on bare ground of the view with mouse events, and presses Return.
// Then the model file holds one more building, whose footprint corners are
// the ground points the view shows under the clicked pixels (to within a
// pixel's ground size), and Undo reads "Undo: New feature"; after Undo the
// file holds as many buildings as before.
// It writes status.txt in ORIV_E2E_DRAW_OUT ("count <step> <n>" lines for the
// file's buildings, "corner ..." lines, then "ok <text>" or "failed <text>")
// and the screenshot drawn.png. Without the variables it does nothing.

#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eFlow.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using oriv::e2e::Step;
using kvon::Vec3d;

oriv::e2e::Flow& drawFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DrawState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    qint64 buildingsBefore = -1;
    std::set<int64_t> idsBefore;
    std::vector<QPoint> corners;
    std::vector<Vec3d> picks;
    std::vector<double> pixelSizes; // the ground a pixel spans at each corner
};

DrawState& drawState()
{
    static DrawState state;
    return state;
}

kvon::KvonView* drawView() { return oriv::e2e::activeView(); }

bool drawFail(const QString& message)
{
    drawFlow().finish(false, message);
    return false;
}

// The rows of the model file's building table, on a connection of our own;
// -1 when it cannot be read.
qint64 drawFileBuildings()
{
    return qint64(oriv::e2e::modelFileValue(drawFlow().model, "SELECT count(*) FROM \"Building\"").value_or(-1));
}

// Waits until the file holds `expected(before)` buildings, then notes it.
Step drawBuildingsAre(const QString& step, qint64 more)
{
    return {QStringLiteral("count ") + step, [step, more] {
                const qint64 count = drawFileBuildings();
                if (count < 0 || count != drawState().buildingsBefore + more)
                    return false;
                drawFlow().note(QStringLiteral("count %1 %2").arg(step).arg(count));
                return true;
            }};
}

std::set<int64_t> drawBuildingIDs()
{
    const kvon::Database* db = drawView()->Db();
    kvon::DatabaseTable table(db, db->GetClassID(L"Building"));
    const std::vector<int64_t> ids = table.queryIDs();
    return {ids.begin(), ids.end()};
}


// How far the ground point is, in plan, from the outlines of every building
// and road (the tool snaps to those nearby).
double drawClearance(const Vec3d& ground)
{
    const kvon::Database* db = drawView()->Db();
    double nearest = 1e300;
    const auto segment = [&ground](const Vec3d& a, const Vec3d& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(((ground.x - a.x) * dx + (ground.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
        return std::hypot(a.x + t * dx - ground.x, a.y + t * dy - ground.y);
    };
    for (const wchar_t* name : {L"Building", L"Road"}) {
        kvon::DatabaseTable table(db, db->GetClassID(name));
        for (int64_t id : table.queryIDs()) {
            kvon::GeometryBuffer geometry;
            if (!table.queryID(id) || !table.getGeometryBuffer(geometry))
                continue;
            const kvon::BBox2d e = table.getExtent();
            if (ground.x > e.min.x && ground.x < e.max.x && ground.y > e.min.y && ground.y < e.max.y
                && std::wstring(name) == L"Building")
                return 0.0; // under a roof
            for (int c = 0; c < geometry.cntr_count(); ++c)
                for (size_t i = 0; i < geometry.cntr_size(c); ++i) {
                    const Vec3d a = geometry.GetPoint(geometry.cntr_start(c) + i);
                    const Vec3d b = geometry.GetPoint(geometry.cntr_start(c) + (i + 1) % geometry.cntr_size(c));
                    nearest = std::min(nearest, segment(a, b));
                }
        }
    }
    return nearest;
}

// How far, in degrees, the corner angles the tool looks at while the
// shape grows click by click are from the multiples of 45 degrees it turns
// a corner to: the least of them.
double drawAngleMargin(const std::vector<Vec3d>& corners)
{
    double margin = 90.0;
    for (size_t k = 3; k <= corners.size(); ++k) {
        const long at = long(k) - 1, n = long(k);
        const Vec3d& v = corners[size_t(at)];
        for (long step : {1L, -1L}) {
            const Vec3d& p1 = corners[size_t(((at + step) % n + n) % n)];
            const Vec3d& p2 = corners[size_t(((at + 2 * step) % n + n) % n)];
            const double a = std::atan2(v.y - p1.y, v.x - p1.x) - std::atan2(p2.y - p1.y, p2.x - p1.x);
            const double degrees = std::fmod(std::abs(a) * 180.0 / M_PI, 45.0);
            margin = std::min({margin, degrees, 45.0 - degrees});
        }
    }
    return margin;
}

// A quadrilateral around the middle of the view, counter-clockwise on
// screen, moved until each corner is on ground well clear of buildings and
// roads (the tool snaps to those) and no corner is near a multiple of 45
// degrees (it squares those); with the ground points the view shows under
// the corners and the ground a pixel spans there.
bool drawChooseCorners()
{
    DrawState& s = drawState();
    s.buildingsBefore = drawFileBuildings();
    if (s.buildingsBefore < 1)
        return drawFail(QStringLiteral("cannot count the buildings in the model file"));
    drawFlow().note(QStringLiteral("count before %1").arg(s.buildingsBefore));
    s.idsBefore = drawBuildingIDs();
    const kvon::KvonView* view = drawView();
    const double shape[4][2] = {{0.32, 0.60}, {0.59, 0.62}, {0.65, 0.39}, {0.38, 0.38}};
    for (int ring = 0; ring < 7; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                s.corners.clear();
                s.picks.clear();
                s.pixelSizes.clear();
                for (const auto& corner : shape) {
                    const QPoint pixel(int((corner[0] + 0.02 * dx) * view->width()),
                                       int((corner[1] + 0.02 * dy) * view->height()));
                    Vec3d ground, right, below;
                    if (!oriv::e2e::pick(pixel, ground) || drawClearance(ground) < 8.0
                        || !oriv::e2e::pick(pixel + QPoint(1, 0), right) || !oriv::e2e::pick(pixel + QPoint(0, 1), below))
                        break;
                    s.corners.push_back(pixel);
                    s.picks.push_back(ground);
                    s.pixelSizes.push_back(std::max(std::hypot(right.x - ground.x, right.y - ground.y),
                                                    std::hypot(below.x - ground.x, below.y - ground.y)));
                }
                if (s.picks.size() == 4 && drawAngleMargin(s.picks) >= 10.0) {
                    for (size_t i = 0; i < s.picks.size(); ++i)
                        drawFlow().note(QStringLiteral("corner pixel %1 %2 ground %3 %4 pixel size %5")
                                            .arg(s.corners[i].x())
                                            .arg(s.corners[i].y())
                                            .arg(s.picks[i].x, 0, 'f', 3)
                                            .arg(s.picks[i].y, 0, 'f', 3)
                                            .arg(s.pixelSizes[i], 0, 'f', 3));
                    return true;
                }
            }
    drawView()->grabFramebuffer().save(QDir(drawFlow().out).filePath(QStringLiteral("drawn.png")));
    return drawFail(QStringLiteral("no four corners on bare ground in the middle of the view"));
}

// The Buildings entry of the draw-tool menu.
bool drawStartBuildings()
{
    QString error;
    const int started = oriv::e2e::startDrawTool("DrawTool.Building", error);
    return started > 0 || (started < 0 && drawFail(error));
}

bool drawClickCorners()
{
    oriv::e2e::clickShape(drawState().corners);
    return true;
}

// The new building's footprint has the four picked corners, each within its
// pixel's ground size, and nothing else.
bool drawFootprintMatches()
{
    const DrawState& s = drawState();
    std::vector<int64_t> added;
    for (int64_t id : drawBuildingIDs())
        if (!s.idsBefore.count(id))
            added.push_back(id);
    if (added.size() != 1)
        return drawFail(QStringLiteral("the model shows %1 new buildings, not one").arg(added.size()));
    const kvon::Database* db = drawView()->Db();
    kvon::DatabaseTable table(db, db->GetClassID(L"Building"));
    kvon::GeometryBuffer footprint;
    if (!table.queryID(added.front()) || !table.getGeometryBuffer(footprint) || footprint.cntr_count() < 1)
        return drawFail(QStringLiteral("the new building has no footprint"));
    std::vector<Vec3d> ring;
    for (size_t i = 0; i < footprint.cntr_size(0); ++i)
        ring.push_back(footprint.GetPoint(footprint.cntr_start(0) + i));
    if (ring.size() > 1 && std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) < 1e-9)
        ring.pop_back();
    QStringList shown;
    for (const Vec3d& p : ring)
        shown << QStringLiteral("%1 %2").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
    drawFlow().note(QStringLiteral("footprint %1").arg(shown.join(QStringLiteral(", "))));
    if (ring.size() != s.picks.size())
        return drawFail(QStringLiteral("the footprint has %1 corners, not %2").arg(ring.size()).arg(s.picks.size()));
    for (size_t i = 0; i < s.picks.size(); ++i) {
        double nearest = 1e300;
        for (const Vec3d& p : ring)
            nearest = std::min(nearest, std::hypot(p.x - s.picks[i].x, p.y - s.picks[i].y));
        if (nearest > s.pixelSizes[i])
            return drawFail(QStringLiteral("the footprint misses corner %1 by %2 m (a pixel spans %3 m)")
                                .arg(i + 1)
                                .arg(nearest, 0, 'f', 3)
                                .arg(s.pixelSizes[i], 0, 'f', 3));
    }
    const QImage shot = drawView()->grabFramebuffer();
    if (!shot.isNull())
        shot.save(QDir(drawFlow().out).filePath(QStringLiteral("drawn.png")));
    return true;
}

QString drawUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

std::vector<Step> drawSteps()
{
    oriv::e2e::Flow& flow = drawFlow();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDown(steps, flow, drawState().settled, drawState().framesBefore, 450.0);
    steps.push_back({QStringLiteral("corners on the ground"), &drawChooseCorners});
    steps.push_back({QStringLiteral("Buildings"), &drawStartBuildings});
    steps.push_back({QStringLiteral("four corners and Return"), &drawClickCorners});
    steps.push_back(drawBuildingsAre(QStringLiteral("drawn"), 1));
    steps.push_back({QStringLiteral("the footprint"), &drawFootprintMatches});
    // The window refreshes its undo actions after the change.
    steps.push_back({QStringLiteral("Undo: New feature"), [] { return drawUndoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back(drawBuildingsAre(QStringLiteral("undone"), 0));
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drawing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = drawFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAW_MODEL", "ORIV_E2E_DRAW_OUT"))
        return 0;
    flow.logName = QStringLiteral("drawing flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = drawSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = drawView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return QStringLiteral("buildings in the file %1, undo '%2', tool %3")
            .arg(drawFileBuildings())
            .arg(drawUndoText())
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
