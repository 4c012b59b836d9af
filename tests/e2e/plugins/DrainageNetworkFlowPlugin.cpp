// A plug-in for the drainage-network end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it
// with the navigation cube and the wheel, selects the component street
// "Harbour Avenue" (a crest and a sag, curbs and gutters either side),
// starts the edit tool, right-clicks the street and chooses Drainage > Add
// Drainage Network: the model file holds inlets and manholes of the street
// and pipelines, every pipe falling at least the standard's minimum slope
// and covered at least its minimum cover at every structure; Undo reads
// "Undo: Add Drainage Network", one Undo leaves none of them in the file and
// Redo brings them back; the street stays the active road throughout.
// Drainage > Delete Drainage Network, chosen without selecting the street
// again, removes them as one undo step "Delete Drainage Network", and Add
// Drainage Network once more gives the same rows.
// Then it draws a new road with the palette's component-road tool and its
// default, curbed assembly on bare ground away from the street (three clicks,
// Return): the model file holds the new road and a network of its own, and the road's one undo step "New
// feature" takes both away; Redo brings both back.
// It writes status.txt in ORIV_E2E_DRAINNET_OUT ("rows", "checked", "menu"
// lines, then "ok <text>" or "failed <text>"), network.png and drawn.png.
// ORIV_E2E_DRAINNET_MODEL names the model. Without the variables it does
// nothing.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eView.h"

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
#include <QMenu>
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
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    kvon::DatabaseTable table(db, roads);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(db, roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
            dnState().road = ClassFeatureID(roads, id);
    }
    if (!dnState().road.isValid())
        return dnFail(QStringLiteral("the sample has no Harbour Avenue"));
    dnDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {dnState().road});
    return true;
}

std::shared_ptr<kvon::ModelCore::IRoadModel> dnActiveRoad()
{
    kvon::KvonDocument* doc = dnDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

bool dnEditTool()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && dnFail(error);
    return oriv::e2e::designEditGizmo() && dnActiveRoad();
}

// The pixel of the street's surface at its first third (found by picking
// from above while the street is the active road, then kept).
bool dnStreetPixel(QPoint& at)
{
    DnState& s = dnState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!s.targetKnown) {
        const auto road = dnActiveRoad();
        const auto horizontal = road ? road->horizontalGeometry() : nullptr;
        if (!horizontal
            || !road->centrelinePoint(horizontal->getStartStation() + horizontal->getLength() / 3.0, s.target))
            return false;
        s.roadGuid = road->guid();
        s.targetKnown = true;
    }
    const Vec3d target = s.target;
    const QPoint middle(view->width() / 2, view->height() / 2);
    Vec3d a, b;
    if (!oriv::e2e::pick(middle, a) || !oriv::e2e::pick(middle + QPoint(100, 0), b) || !(std::abs(b.x - a.x) > 1e-6))
        return false;
    const double metresPerPixel = (b.x - a.x) / 100.0;
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(target);
    at = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    Vec3d hit;
    for (int step = 0; step < 3 && oriv::e2e::pick(at, hit); ++step)
        at += QPoint(int(std::lround((target.x - hit.x) / metresPerPixel)),
                     int(std::lround(-(target.y - hit.y) / metresPerPixel)));
    if (!oriv::e2e::pick(at, hit) || std::hypot(hit.x - target.x, hit.y - target.y) > 2.0)
        return dnFail(QStringLiteral("the street's pixel shows %1, %2").arg(hit.x, 0, 'f', 1).arg(hit.y, 0, 'f', 1));
    return true;
}

// The street clicked with `button` from the event loop.
bool dnClickStreet(Qt::MouseButton button)
{
    QPoint at;
    if (!dnStreetPixel(at))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QTimer::singleShot(0, [at, button] {
        if (kvon::KvonView* v = oriv::e2e::activeView())
            QTest::mouseClick(v, button, Qt::NoModifier, at);
    });
    return true;
}

bool dnRightClickStreet() { return dnClickStreet(Qt::RightButton); }

// Clicks the item of the open menu (a sub-menu opens).
bool dnChoose(const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return false;
    QAction* chosen = nullptr;
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        texts << action->text();
        if (action->text() == text)
            chosen = action;
    }
    if (!chosen) // a sub-menu may still be opening
        return false;
    dnFlow().note(QStringLiteral("menu %1").arg(texts.join(QLatin1Char(','))));
    if (!chosen->isEnabled()) {
        menu->close();
        return dnFail(text + QStringLiteral(" is not enabled"));
    }
    if (chosen->menu()) {
        menu->setActiveAction(chosen);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        return true;
    }
    QTimer::singleShot(0, [menu, chosen] {
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    });
    return true;
}

bool dnSubMenuOpen()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() && menu->objectName() == QLatin1String("Drainage_ContextMenu");
}

qint64 dnCount(const char* sql)
{
    return qint64(oriv::e2e::modelFileValue(dnFlow().model, sql).value_or(-1));
}

void dnCountRows(qint64& inlets, qint64& manholes, qint64& pipes)
{
    inlets = dnCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 1");
    manholes = dnCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 2");
    pipes = dnCount("SELECT count(*) FROM \"Pipeline\" WHERE \"ParentGuid\" IS NOT NULL");
}

bool dnNetworkInFile()
{
    qint64 inlets = 0, manholes = 0, pipes = 0;
    dnCountRows(inlets, manholes, pipes);
    if (inlets <= 0 || manholes <= 0 || pipes <= 0)
        return false;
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

// Every pipe falls at least the minimum slope; at every structure it meets,
// its crown lies the minimum cover below the rim.
bool dnFallsAndCover()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID connectorClass = db->GetClassID(L"PipeConnector"), pipeClass = db->GetClassID(L"Pipeline");
    const fdo::Expression ours = fdo::Expression::CreateValueFilter(kvon::CityObject::_ParentGuid(),
                                                                    fdo::Expression::Op_Equal, dnState().roadGuid);
    std::vector<std::pair<Vec3d, double>> rims;
    kvon::DatabaseTable connectors(db, connectorClass);
    for (int64_t id : connectors.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (!connectors.queryID(id) || !connectors.getGeometryBuffer(g) || g.point_count() != 1)
            return dnFail(QStringLiteral("structure %1 has no point").arg(id));
        rims.emplace_back(g.GetPoint(0), connectors.get(L"RimElevation").AsReal());
    }
    kvon::DatabaseTable pipes(db, pipeClass);
    int ends = 0;
    for (int64_t id : pipes.queryIDs(ours)) {
        kvon::GeometryBuffer g;
        if (!pipes.queryID(id) || !pipes.getGeometryBuffer(g) || g.point_count() != 2)
            return dnFail(QStringLiteral("pipe %1 is no line").arg(id));
        const Vec3d start = g.GetPoint(0), end = g.GetPoint(1);
        const double diameter = pipes.get(L"Diameter").AsReal();
        const double length = std::hypot(end.x - start.x, end.y - start.y);
        if (end.z > start.z - kDnMinSlope * length + 0.001)
            return dnFail(QStringLiteral("pipe %1 falls %2 over %3 m").arg(id).arg(start.z - end.z).arg(length));
        for (const Vec3d& p : {start, end})
            for (const auto& [at, rim] : rims)
                if (std::hypot(p.x - at.x, p.y - at.y) < 0.01) {
                    ++ends;
                    if (rim - (p.z + diameter) < kDnMinCover - 0.001)
                        return dnFail(QStringLiteral("pipe %1 has %2 m of cover").arg(id).arg(rim - p.z - diameter));
                }
    }
    dnFlow().note(QStringLiteral("checked %1 structure ends").arg(ends));
    return ends > 0;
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
    if (dnRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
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

// Polled: the street may be taken up again once the step's listeners are
// done, but no click of the user's is needed for it.
bool dnStillActive()
{
    static int polls = 0;
    const auto road = dnActiveRoad();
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
    steps.push_back({QStringLiteral("the drawn road and its network, Undo: New feature"), &dnDrawnRoadStored});
    steps.push_back({QStringLiteral("the drawn road's screenshot"), &dnDrawnShot});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the drawn road and its network undone together"), &dnDrawnRoadGone});
    steps.push_back({QStringLiteral("the street keeps its network"), &dnNetworkInFile});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the drawn road and its network redone"), &dnDrawnRoadBack});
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
            .arg(dnActiveRoad() ? QStringLiteral("yes") : QStringLiteral("no"))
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
