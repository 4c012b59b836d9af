// A plug-in for the drainage-network end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it
// with the navigation cube and the wheel, selects the component street
// "Harbour Avenue" (a crest and a sag, curbs and gutters either side),
// starts the edit tool, right-clicks the street and chooses Drainage > Add
// Drainage Network: the model file holds inlets of the street (its sag's
// water leaves from a junction inlet: the standard's manholes stand on an
// inlet's flow line) and pipelines, every pipe falling at least the standard's minimum slope
// and covered at least its minimum cover at every structure; Undo reads
// "Undo: Add Drainage Network", one Undo leaves none of them in the file and
// Redo brings them back; the street stays the active road throughout.
// Drainage > Delete Drainage Network, chosen without selecting the street
// again, removes them as one undo step "Delete Drainage Network", and Add
// Drainage Network once more gives the same rows; every end structure at an
// outfall has a part type.
// Then it draws a new road with the palette's component-road tool and its
// default, curbed assembly on bare ground away from the street (three clicks,
// Return): the model file holds the new road and a network of its own, the
// last undo step "Add Drainage Network"; one Undo leaves the road without a
// network, a second takes the road away; Redo brings the road back, a second
// Redo its network.
// Zoomed in on the end of an outfall pipe, a click on the pipe shows
// its panel in the property stack with its size as the file has it.
// It writes status.txt in ORIV_E2E_DRAINNET_OUT ("rows", "checked", "menu"
// lines, then "ok <text>" or "failed <text>"), network.png and drawn.png.
// ORIV_E2E_DRAINNET_MODEL names the model. Without the variables it does
// nothing.

#include "E2eDesignGeometry.h"
#include "E2eDrainage.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eStack.h"
#include "E2eRoadMenu.h"
#include "E2eView.h"

#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>
#include <memory>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

// The shipped metric standard's minimum cover and its slope for 0.45 m pipes.
constexpr double kDnMinCover = 1.3;
constexpr double kDnMinSlope = 0.0012;

oriv::e2e::Flow& dnFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DnState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID road;
    std::wstring roadGuid;
    qint64 inlets = 0, manholes = 0, pipes = 0;
    Vec3d target;
    bool targetKnown = false;
    qint64 roadsBefore = -1, drawnRoad = -1, drawnConnectors = 0, drawnPipes = 0;
    // The outfall pipe clicked: its row, a point of its crown near its end.
    int64_t pipe = -1;
    Vec3d pipeEnd, pipeBack;
    int wheels = 0, framesAtWheel = 0, clicks = 0;
    QPoint clickedAt;
    QElapsedTimer lastClick;
};

DnState& dnState()
{
    static DnState state;
    return state;
}

bool dnFail(const QString& message)
{
    dnFlow().finish(false, message);
    return false;
}

kvon::KvonDocument* dnDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

bool dnFindStreet()
{
    return oriv::e2e::selectRoadNamed(dnFlow(), L"Harbour Avenue", dnState().road);
}

bool dnEditTool()
{
    return oriv::e2e::editToolOnActiveRoad(dnFlow());
}

// The pixel of the street's surface at its first third (found by picking
// from above while the street is the active road, then kept).
bool dnStreetPixel(QPoint& at)
{
    DnState& s = dnState();
    if (!s.targetKnown) {
        const auto road = oriv::e2e::activeRoadModel();
        const auto horizontal = road ? road->horizontalGeometry() : nullptr;
        if (!horizontal
            || !road->centrelinePoint(horizontal->getStartStation() + horizontal->getLength() / 3.0, s.target))
            return false;
        s.roadGuid = road->guid();
        s.targetKnown = true;
    }
    QString error;
    if (oriv::e2e::roadPixel(s.target, at, error))
        return true;
    return !error.isEmpty() && dnFail(error);
}

// The street clicked with `button` from the event loop.
bool dnClickStreet(Qt::MouseButton button)
{
    QPoint at;
    if (!dnStreetPixel(at))
        return false;
    oriv::e2e::clickViewLater(at, button);
    return true;
}

bool dnRightClickStreet() { return dnClickStreet(Qt::RightButton); }

bool dnChoose(const QString& text)
{
    return oriv::e2e::chooseMenuItemNoted(dnFlow(), text);
}

bool dnSubMenuOpen()
{
    return oriv::e2e::popupMenuOpen("Drainage_ContextMenu");
}

qint64 dnCount(const char* sql)
{
    return qint64(oriv::e2e::modelFileValue(dnFlow().model, sql).value_or(-1));
}

// The rows of the networks the program laid. The sample's own inlets on
// Harbour Avenue name the street as their parent too; the street's network
// replaces them (dnNetworkInFile), its Undo brings them back.
void dnCountRows(qint64& inlets, qint64& manholes, qint64& pipes)
{
    inlets = dnCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 1"
                     " AND \"Name\" NOT LIKE 'Harbour Avenue Inlet %'");
    manholes = dnCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 2");
    pipes = dnCount("SELECT count(*) FROM \"Pipeline\" WHERE \"ParentGuid\" IS NOT NULL");
}

bool dnNetworkInFile()
{
    qint64 inlets = 0, manholes = 0, pipes = 0;
    dnCountRows(inlets, manholes, pipes);
    if (inlets <= 0 || pipes <= 0)
        return false;
    const qint64 sampleInlets =
        dnCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"Name\" LIKE 'Harbour Avenue Inlet %'");
    if (sampleInlets != 0)
        return dnFail(QStringLiteral("the street's network left %1 of the sample's own inlets beside it").arg(sampleInlets));
    DnState& s = dnState();
    if (s.inlets > 0 && (inlets != s.inlets || manholes != s.manholes || pipes != s.pipes))
        return dnFail(QStringLiteral("redo gave %1 inlets, %2 manholes, %3 pipes").arg(inlets).arg(manholes).arg(pipes));
    s.inlets = inlets;
    s.manholes = manholes;
    s.pipes = pipes;
    dnFlow().note(QStringLiteral("rows %1 inlets %2 manholes %3 pipes").arg(inlets).arg(manholes).arg(pipes));
    return true;
}

bool dnNoNetworkInFile()
{
    qint64 inlets = 0, manholes = 0, pipes = 0;
    dnCountRows(inlets, manholes, pipes);
    return inlets == 0 && manholes == 0 && pipes == 0;
}

bool dnFallsAndCover()
{
    return oriv::e2e::drainageFallsAndCover(dnFlow(), dnState().roadGuid, kDnMinCover, kDnMinSlope);
}

bool dnShot()
{
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    return !frame.isNull() && frame.save(QDir(dnFlow().out).filePath(QStringLiteral("network.png")));
}

qint64 dnRoads()
{
    return dnCount("SELECT count(*) FROM \"Road\"");
}

// The drawn road's own network rows (its definition's GUID as parent).
void dnDrawnRows(qint64& connectors, qint64& pipes)
{
    const qint64 road = dnState().drawnRoad;
    connectors = qint64(oriv::e2e::modelFileValue(dnFlow().model,
                                                  "SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" = "
                                                  "(SELECT \"ParentGuid\" FROM \"Road\" WHERE \"ID\" = ?)",
                                                  road)
                            .value_or(-1));
    pipes = qint64(oriv::e2e::modelFileValue(dnFlow().model,
                                             "SELECT count(*) FROM \"Pipeline\" WHERE \"ParentGuid\" = "
                                             "(SELECT \"ParentGuid\" FROM \"Road\" WHERE \"ID\" = ?)",
                                             road)
                       .value_or(-1));
}

bool dnStartRoadTool()
{
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Escape);
    QString error;
    const int started = oriv::e2e::startDrawTool("Component Road", error);
    if (started < 0)
        return dnFail(error);
    if (started == 0)
        return false;
    dnState().roadsBefore = dnRoads();
    return true;
}

// Three points on the bare ground in the view's upper part, clear of the
// sample's roads and the navigation cube, then Return.
bool dnDrawRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<QPoint> points;
    for (const auto& [fx, fy] : {std::pair{0.30, 0.25}, std::pair{0.50, 0.20}, std::pair{0.70, 0.25}})
        points.emplace_back(int(fx * view->width()), int(fy * view->height()));
    oriv::e2e::clickShape(points);
    return true;
}

bool dnDrawnRoadStored()
{
    DnState& s = dnState();
    if (dnRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Network"))
        return false;
    s.drawnRoad = dnCount("SELECT max(\"ID\") FROM \"Road\"");
    dnDrawnRows(s.drawnConnectors, s.drawnPipes);
    const auto style = oriv::e2e::modelFileText(
        dnFlow().model, "SELECT \"ManualStyle\" FROM \"Road\" WHERE \"ID\" = ?", s.drawnRoad);
    dnFlow().note(QStringLiteral("drawn road %1 connectors %2 pipes, style %3")
                      .arg(s.drawnConnectors)
                      .arg(s.drawnPipes)
                      .arg(style.value_or(QStringLiteral("none"))));
    s.framesBefore = oriv::e2e::activeView()->renderedFrames();
    if (s.drawnConnectors <= 0 || s.drawnPipes <= 0)
        return dnFail(QStringLiteral("the drawn road was stored without a drainage network"));
    return true;
}

// The view drawn again with the new road and its network.
bool dnDrawnShot()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() < dnState().framesBefore + 3)
        return false;
    const QImage frame = oriv::e2e::screenFrame(*view);
    return !frame.isNull() && frame.save(QDir(dnFlow().out).filePath(QStringLiteral("drawn.png")));
}

// The drawn road in the file without a network, its own step next to undo.
bool dnDrawnRoadWithoutNetwork()
{
    qint64 connectors = 0, pipes = 0;
    dnDrawnRows(connectors, pipes);
    return dnRoads() == dnState().roadsBefore + 1 && connectors == 0 && pipes == 0
           && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

bool dnDrawnRoadGone()
{
    qint64 connectors = 0, pipes = 0;
    dnDrawnRows(connectors, pipes);
    return dnRoads() == dnState().roadsBefore && connectors == 0 && pipes == 0;
}

bool dnDrawnRoadBack()
{
    qint64 connectors = 0, pipes = 0;
    dnDrawnRows(connectors, pipes);
    if (dnRoads() != dnState().roadsBefore + 1)
        return false;
    if (connectors != dnState().drawnConnectors || pipes != dnState().drawnPipes)
        return dnFail(QStringLiteral("redo gave the drawn road %1 connectors, %2 pipes").arg(connectors).arg(pipes));
    dnFlow().note(QStringLiteral("drawn redone %1 connectors %2 pipes").arg(connectors).arg(pipes));
    return true;
}

QPointF dnPixel(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPointF(s.x, s.y);
}

// The road's end structures in the file, every one of a part type, and an
// outfall pipe: the pipe that ends at no structure of the network.
bool dnOutfallPipe()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const fdo::Expression ours = fdo::Expression::CreateValueFilter(kvon::CityObject::_ParentGuid(),
                                                                    fdo::Expression::Op_Equal, dnState().roadGuid);
    const qint64 ends = dnCount("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"ParentGuid\" IS NOT NULL");
    const qint64 types = dnCount("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"PartType\" BETWEEN 1 AND 3");
    if (ends < 0 || types != ends)
        return dnFail(QStringLiteral("%1 end structures, %2 of a part type").arg(ends).arg(types));
    dnFlow().note(QStringLiteral("end structures %1").arg(ends));
    std::vector<Vec3d> structures;
    kvon::DatabaseTable connectors(db, db->GetClassID(L"PipeConnector"));
    for (int64_t id : connectors.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (connectors.queryID(id) && connectors.getGeometryBuffer(g) && g.point_count() == 1)
            structures.push_back(g.GetPoint(0));
    }
    kvon::DatabaseTable pipes(db, db->GetClassID(L"Pipeline"));
    for (int64_t id : pipes.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (!pipes.queryID(id) || !pipes.getGeometryBuffer(g) || g.point_count() != 2)
            continue;
        const Vec3d a = g.GetPoint(0), b = g.GetPoint(1);
        const bool atStructure = std::any_of(structures.begin(), structures.end(), [&b](const Vec3d& p) {
            return std::hypot(b.x - p.x, b.y - p.y) < 0.01;
        });
        if (atStructure)
            continue;
        const double length = std::hypot(b.x - a.x, b.y - a.y), d = pipes.get(L"Diameter").AsReal();
        DnState& s = dnState();
        s.pipe = id;
        // Its crown half a metre back from its end.
        const double f = std::min(0.5, length / 2.0) / length;
        s.pipeBack = {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f, b.z + (a.z - b.z) * f + d};
        s.pipeEnd = {b.x, b.y, b.z + d};
        Vec3d ground;
        const QPointF at = dnPixel(s.pipeEnd);
        const bool picked = oriv::e2e::pick(at.toPoint(), ground);
        dnFlow().note(QStringLiteral("outfall pipe %1 ends at %2, %3, crown %4; the view shows %5 there")
                          .arg(id)
                          .arg(b.x, 0, 'f', 2)
                          .arg(b.y, 0, 'f', 2)
                          .arg(s.pipeEnd.z, 0, 'f', 2)
                          .arg(picked ? QString::number(ground.z, 'f', 2) : QStringLiteral("nothing")));
        return true;
    }
    return dnFail(QStringLiteral("no outfall pipe"));
}

// The wheel over the pipe's end, a notch after each frame, until its last
// half metre is drawn 30 pixels long (at most 40 notches).
bool dnZoomOnPipe()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    DnState& s = dnState();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtWheel + 1)
        return false;
    const QPointF a = dnPixel(s.pipeBack), b = dnPixel(s.pipeEnd);
    if (!QRectF(view->rect()).contains(a))
        return dnFail(QStringLiteral("the outfall pipe is outside the view"));
    if (std::hypot(a.x() - b.x(), a.y() - b.y()) >= 30.0)
        return true;
    if (s.wheels == 40)
        return dnFail(QStringLiteral("the outfall pipe is still small after 40 notches of the wheel"));
    ++s.wheels;
    s.framesAtWheel = view->renderedFrames();
    QWheelEvent wheel(a, view->mapToGlobal(a.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return false;
}

// Whether the view draws the pipe somewhere in the rectangle, as the id
// image a click is resolved with shows it.
bool dnPipeDrawnIn(const QRect& rect)
{
    std::vector<kvon::ObjectInfo> ids;
    if (!oriv::e2e::activeGC()->getIDsInRegion(kvon::Vec<2, int>(rect.left(), rect.top()),
                                               kvon::Vec<2, int>(rect.right(), rect.bottom()), 1u, ids))
        return false;
    const kvon::ClassID cls = oriv::e2e::activeView()->Db()->GetClassID(L"Pipeline");
    return std::any_of(ids.begin(), ids.end(),
                       [cls](const kvon::ObjectInfo& o) { return o.classID() == cls && o.featureID() == dnState().pipe; });
}

// A pixel of the pipe near its end where the view shows it, clicked.
bool dnClickPipe()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    DnState& s = dnState();
    const QRect around =
        QRectF(dnPixel(s.pipeBack), dnPixel(s.pipeEnd)).normalized().toAlignedRect().adjusted(-8, -8, 8, 8)
        & view->rect();
    if (around.isEmpty() || !dnPipeDrawnIn(around))
        return dnFail(QStringLiteral("the view draws the outfall pipe nowhere near its end"));
    QRect rect = around;
    while (rect.width() > 1 || rect.height() > 1) {
        QRect first = rect, second = rect;
        if (rect.width() >= rect.height()) {
            first.setWidth(rect.width() / 2);
            second.setLeft(first.right() + 1);
        } else {
            first.setHeight(rect.height() / 2);
            second.setTop(first.bottom() + 1);
        }
        rect = dnPipeDrawnIn(first) ? first : second;
    }
    s.clickedAt = rect.topLeft();
    oriv::e2e::focusView();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.clickedAt);
    s.clicks = 1;
    s.lastClick.start();
    return true;
}

bool dnPipeSelected()
{
    DnState& s = dnState();
    std::vector<ClassFeatureID> ids;
    dnDoc()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    if ((ids.size() != 1 || ids.front().featureID != s.pipe) && s.clicks < 3 && s.lastClick.elapsed() > 1500) {
        // The first click may only have activated the window.
        QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, s.clickedAt);
        ++s.clicks;
        s.lastClick.start();
    }
    return ids.size() == 1 && ids.front()
                                  == ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Pipeline"), s.pipe);
}

bool dnPipePanel() { return oriv::e2e::drainagePipePanelShowsSize(dnFlow(), dnState().pipe); }

// Polled: the street may be taken up again once the step's listeners are
// done, but no click of the user's is needed for it.
bool dnStillActive()
{
    static int polls = 0;
    const auto road = oriv::e2e::activeRoadModel();
    if (road && road->guid() == dnState().roadGuid) {
        polls = 0;
        return true;
    }
    if (++polls < 40)
        return false;
    std::vector<ClassFeatureID> selected;
    dnDoc()->GetSelectionSet()->queryClassFeatureIDs(-1, selected);
    const bool street = selected.size() == 1 && selected.front() == dnState().road;
    return dnFail(QStringLiteral("the street is not the active road (%1, %2 selected, %4) at '%3'")
                      .arg(road ? QStringLiteral("another road") : QStringLiteral("none"))
                      .arg(selected.size())
                      .arg(oriv::e2e::undoText())
                      .arg(street ? QStringLiteral("the street") : QStringLiteral("not the street")));
}

void appendMenuChoice(std::vector<Step>& steps, const QString& item)
{
    steps.push_back({QStringLiteral("right-click the street"), &dnRightClickStreet});
    steps.push_back({QStringLiteral("choose Drainage"), [] { return dnChoose(QStringLiteral("Drainage")); }});
    steps.push_back({QStringLiteral("the Drainage menu"), &dnSubMenuOpen});
    steps.push_back({QStringLiteral("choose ") + item, [item] { return dnChoose(item); }});
}

std::vector<Step> dnSteps()
{
    oriv::e2e::Flow& flow = dnFlow();
    DnState& s = dnState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 400.0);
    steps.push_back({QStringLiteral("no network in the file"), &dnNoNetworkInFile});
    steps.push_back({QStringLiteral("select Harbour Avenue"), &dnFindStreet});
    steps.push_back({QStringLiteral("Tools.Edit"), &dnEditTool});
    appendMenuChoice(steps, QStringLiteral("Add Drainage Network"));
    steps.push_back({QStringLiteral("the network in the file"), &dnNetworkInFile});
    steps.push_back({QStringLiteral("falls and cover"), &dnFallsAndCover});
    steps.push_back({QStringLiteral("Undo: Add Drainage Network"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Add Drainage Network"); }});
    steps.push_back({QStringLiteral("the screenshot"), &dnShot});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no network after Undo"), &dnNoNetworkInFile});
    steps.push_back({QStringLiteral("the street still active after Undo"), &dnStillActive});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the same network after Redo"), &dnNetworkInFile});
    // The street stays selected and active across Undo and Redo: its menu
    // acts on it without a new click.
    steps.push_back({QStringLiteral("the street still active after Undo and Redo"), &dnStillActive});
    appendMenuChoice(steps, QStringLiteral("Delete Drainage Network"));
    steps.push_back({QStringLiteral("no network after the delete"), &dnNoNetworkInFile});
    steps.push_back({QStringLiteral("Undo: Delete Drainage Network"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Delete Drainage Network"); }});
    // Added again, the street gets the same network.
    appendMenuChoice(steps, QStringLiteral("Add Drainage Network"));
    steps.push_back({QStringLiteral("the same network added again"), &dnNetworkInFile});
    // A road drawn with the creation tool brings its network in its own step.
    steps.push_back({QStringLiteral("the component-road tool"), &dnStartRoadTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &dnDrawRoad});
    steps.push_back({QStringLiteral("the drawn road and its network, Undo: Add Drainage Network"), &dnDrawnRoadStored});
    steps.push_back({QStringLiteral("the drawn road's screenshot"), &dnDrawnShot});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the drawn road stays without its network"), &dnDrawnRoadWithoutNetwork});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the drawn road undone"), &dnDrawnRoadGone});
    steps.push_back({QStringLiteral("the street keeps its network"), &dnNetworkInFile});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the drawn road redone without its network"), &dnDrawnRoadWithoutNetwork});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the drawn road's network redone"), &dnDrawnRoadBack});
    steps.push_back({QStringLiteral("the end structures and an outfall pipe"), &dnOutfallPipe});
    // Nothing stays selected before the pipe is clicked (Unselect All is
    // offered only while something is).
    steps.push_back({QStringLiteral("nothing selected"), [] {
                         oriv::e2e::unselectAll();
                         return true;
                     }});
    steps.push_back({QStringLiteral("zoom on the outfall pipe's end"), &dnZoomOnPipe});
    steps.push_back({QStringLiteral("click the outfall pipe"), &dnClickPipe});
    steps.push_back({QStringLiteral("the pipe selected"), &dnPipeSelected});
    steps.push_back({QStringLiteral("the pipe's panel shows its size"), &dnPipePanel});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drainage network flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = dnFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAINNET_MODEL", "ORIV_E2E_DRAINNET_OUT"))
        return 0;
    flow.logName = QStringLiteral("drainage network flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = dnSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        std::vector<ClassFeatureID> selected;
        if (kvon::KvonDocument* doc = dnDoc())
            doc->GetSelectionSet()->queryClassFeatureIDs(-1, selected);
        return QStringLiteral("undo '%1', popup '%2', active road %3, edit tool %4, gizmo %5, %6 selected")
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"))
            .arg(oriv::e2e::activeRoadModel() ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(oriv::e2e::currentEditTool() ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(selected.size());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
