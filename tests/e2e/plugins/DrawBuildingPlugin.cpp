// A plug-in for the drawing end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, with a sample model open and drawn, it looks straight down on
// the model, starts the Buildings draw tool through its command, clicks four
// corners on bare ground of the view with mouse events, each to the widget
// under its pixel as the window system would send it, and presses Return
// where the keyboard is. After the second corner the segment-length bar
// stands in the view, which keeps the keyboard; a length typed over the view
// (a metre less than the third corner's distance) places the third corner.
// Then the model file holds one more building, whose footprint corners are
// the ground points the view shows under the clicked pixels (to within a
// pixel's ground size; the third at the typed length toward its pixel), and
// Undo reads "Undo: New feature"; after Undo the file holds as many
// buildings as before. Two corners more and Escape over the view: the tool
// ends and the file holds no building more.
// It writes status.txt in ORIV_E2E_DRAW_OUT ("count <step> <n>" lines for the
// file's buildings, "corner ..." lines, then "ok <text>" or "failed <text>")
// and the screenshot drawn.png. Without the variables it does nothing.

#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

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
    int barTicks = 0;        // ticks the bar has stood so far
    double typedMeters = 0.0; // the length typed for the third corner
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

// A mouse event to the widget under the view's pixel, as the window system
// sends it: a window over the view takes it.
void drawMouseAt(QEvent::Type type, const QPoint& pixel, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    kvon::KvonView* view = drawView();
    const QPoint global = view->mapToGlobal(pixel);
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        target = view;
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void drawClick(const QPoint& pixel)
{
    drawMouseAt(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    drawMouseAt(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    drawMouseAt(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
}

// A key where the keyboard is; false when no widget has it.
bool drawKey(int key, const QString& text = QString())
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(focus, &release);
    return true;
}

kvon::DrawTool* drawTool()
{
    kvon::ToolManager* tools = drawView()->GetToolManager();
    return tools ? qobject_cast<kvon::DrawTool*>(tools->CurrentTool()) : nullptr;
}

Step drawCornerStep(size_t i)
{
    return {QStringLiteral("corner %1").arg(i + 1), [i] {
                drawClick(drawState().corners[i]);
                return true;
            }};
}

// The bar shows in the view, not as a window of its own, and for some ticks
// (a window manager's time to activate a new window) the view keeps the
// keyboard.
bool drawBarLeavesTheKeyboard()
{
    DrawState& s = drawState();
    kvon::DrawTool* tool = drawTool();
    kvon::MiniToolBar* bar = tool ? tool->miniToolBar() : nullptr;
    if (!bar || !bar->isVisible())
        return false;
    if (bar->isWindow() || bar->parentWidget() != drawView())
        return drawFail(QStringLiteral("the segment-length bar is a window of its own"));
    if (QApplication::focusWidget() != drawView())
        return drawFail(QStringLiteral("the segment-length bar took the keyboard from the view (it is with %1)")
                            .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                             : "nothing"));
    return ++s.barTicks >= 10;
}

// Over the view: a whole number of the bar's unit a metre short of the
// third corner's distance.
bool drawTypeLength()
{
    DrawState& s = drawState();
    kvon::DrawTool* tool = drawTool();
    kvon::MiniToolBarEdit* edit = tool ? tool->segmentLengthEdit() : nullptr;
    if (!edit)
        return drawFail(QStringLiteral("no segment-length edit"));
    const double distance = std::hypot(s.picks[2].x - s.picks[1].x, s.picks[2].y - s.picks[1].y);
    const int typed = int(std::floor(kvon::UnitConverter::MetersToUnit(edit->unit(), distance - 1.0)));
    s.typedMeters = kvon::UnitConverter::UnitToMeters(edit->unit(), typed);
    for (const QChar digit : QString::number(typed))
        if (!drawKey(Qt::Key_0 + digit.digitValue(), QString(digit)))
            return drawFail(QStringLiteral("no widget has the keyboard"));
    if (edit->text() != QString::number(typed))
        return drawFail(QStringLiteral("typed %1 over the view, the bar shows '%2'").arg(typed).arg(edit->text()));
    drawFlow().note(QStringLiteral("typed %1 (%2 m)").arg(typed).arg(s.typedMeters, 0, 'f', 3));
    return true;
}

bool drawReturn()
{
    if (QApplication::focusWidget() != drawView())
        return drawFail(QStringLiteral("the view does not have the keyboard for Return"));
    return drawKey(Qt::Key_Return);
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
    // The third corner lies at the typed length toward its pixel.
    std::vector<Vec3d> wanted = s.picks;
    const Vec3d toward = s.picks[2] - s.picks[1];
    const double along = std::hypot(toward.x, toward.y);
    wanted[2] = s.picks[1] + Vec3d(toward.x / along, toward.y / along, 0.0) * s.typedMeters;
    for (size_t i = 0; i < wanted.size(); ++i) {
        double nearest = 1e300;
        for (const Vec3d& p : ring)
            nearest = std::min(nearest, std::hypot(p.x - wanted[i].x, p.y - wanted[i].y));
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
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, drawState().settled, drawState().framesBefore, 450.0);
    steps.push_back({QStringLiteral("corners on the ground"), &drawChooseCorners});
    steps.push_back({QStringLiteral("Buildings"), &drawStartBuildings});
    steps.push_back(drawCornerStep(0));
    steps.push_back(drawCornerStep(1));
    steps.push_back({QStringLiteral("the bar in the view, the keyboard with the view"), &drawBarLeavesTheKeyboard});
    steps.push_back({QStringLiteral("a length typed over the view"), &drawTypeLength});
    steps.push_back(drawCornerStep(2));
    steps.push_back(drawCornerStep(3));
    steps.push_back({QStringLiteral("Return"), &drawReturn});
    steps.push_back(drawBuildingsAre(QStringLiteral("drawn"), 1));
    steps.push_back({QStringLiteral("the footprint"), &drawFootprintMatches});
    // The window refreshes its undo actions after the change.
    steps.push_back({QStringLiteral("Undo: New feature"), [] { return drawUndoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back(drawBuildingsAre(QStringLiteral("undone"), 0));
    // Escape over the view drops a drawing begun and ends the tool.
    steps.push_back({QStringLiteral("Buildings again"), &drawStartBuildings});
    steps.push_back(drawCornerStep(0));
    steps.push_back(drawCornerStep(1));
    steps.push_back({QStringLiteral("Escape"), [] {
                         kvon::DrawTool* tool = drawTool();
                         if (!tool || !tool->miniToolBar() || !tool->miniToolBar()->isVisible())
                             return false;
                         if (QApplication::focusWidget() != drawView())
                             return drawFail(QStringLiteral("the view does not have the keyboard for Escape"));
                         return drawKey(Qt::Key_Escape);
                     }});
    steps.push_back({QStringLiteral("the drawing dropped and the tool ended"), [] {
                         if (drawTool())
                             return drawFail(QStringLiteral("Escape left the Buildings tool running"));
                         return true;
                     }});
    steps.push_back(drawBuildingsAre(QStringLiteral("escaped"), 0));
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
