// A plug-in for the roads end-to-end test, built only with the tests. In the
// real program it gives the sample model the standard classes, opens it,
// looks down on it and, with the roads plug-in's own tools:
// - draws a design road with the palette's road tool (three clicks, Return):
//   one road row more in the model file, "Undo: New feature";
// - edits it in place: the edit tool's road gizmo, the middle PI's grip
//   dragged 40 pixels up: the row moved, "Undo: Edit horizontal geometry",
//   one Undo gives the row back;
// - draws a component road (two clicks, Return) and inserts a barrier with
//   the place tool (a click left of the centreline, Return): one reference
//   more in the road's stored components, "Undo: Add component"; one Undo
//   takes back only the barrier.
// It writes status.txt in ORIV_E2E_ROADS_OUT ("row ..." and "references ..."
// lines, then "ok <text>" or "failed <text>") and roads.png.

#include "E2eDesignGeometry.h"
#include "E2eModelFile.h"
#include "E2eOpening.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/ConstrainedDefinition.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& roadsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct RoadsState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    qint64 roadsBefore = -1;
    int64_t road = -1;
    int64_t componentDefinition = -1;
    qint64 referencesBefore = -1;
    std::vector<Vec3d> drawn, edited;
    Vec3d componentMiddle;
};

RoadsState& roadsState()
{
    static RoadsState state;
    return state;
}

bool roadsFail(const QString& message)
{
    roadsFlow().finish(false, message);
    return false;
}

qint64 roadsCount()
{
    return qint64(oriv::e2e::modelFileValue(roadsFlow().model, "SELECT count(*) FROM \"Road\"").value_or(-1));
}

// Every component reference of the definition's stored zones.
qint64 roadsReferences(int64_t definition)
{
    return qint64(oriv::e2e::modelFileValue(
                      roadsFlow().model,
                      "SELECT sum(json_array_length(zone.value, '$.References')) FROM \"ConstrainedDefinition\" AS d, "
                      "json_each(json_extract(d.\"DesignGeometry\", '$.ComponentModel.Zones')) AS zone WHERE d.\"ID\" = ?",
                      definition)
                      .value_or(-1));
}

QString roadsCurrentTool()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool ? QString::fromLatin1(tool->metaObject()->className()) : QString();
}

// The palette's entry whose command name ends in `.name`, until `toolClass` runs.
Step roadsStartTool(const char* name, const char* toolClass)
{
    return {QString::fromLatin1(name), [name, toolClass] {
                auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
                kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
                if (!manager)
                    return roadsFail(QStringLiteral("the view has no draw tools"));
                oriv::e2e::focusView();
                roadsState().roadsBefore = roadsCount();
                for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
                    if (!entry.command
                        || !QString::fromStdString(entry.command->getName()).endsWith(QLatin1Char('.') + QLatin1String(name)))
                        continue;
                    if (!entry.command->isEnabled())
                        return false; // the window's refresh enables it
                    entry.command->trigger();
                    return roadsCurrentTool() == QLatin1String(toolClass)
                               ? true
                               : roadsFail(QStringLiteral("%1 started %2").arg(QLatin1String(name), roadsCurrentTool()));
                }
                return roadsFail(QStringLiteral("no %1 in the draw-tool palette").arg(QLatin1String(name)));
            }};
}

void roadsClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Clicks at the view fractions, then Return.
bool roadsDraw(const std::vector<std::pair<double, double>>& fractions)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    for (const auto& [fx, fy] : fractions)
        roadsClick(QPoint(int(fx * view->width()), int(fy * view->height())));
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

// One road row more, the newest; "Undo: New feature".
bool roadsStored(int64_t& road)
{
    if (roadsCount() != roadsState().roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    road = int64_t(oriv::e2e::modelFileValue(roadsFlow().model, "SELECT max(\"ID\") FROM \"Road\"").value_or(-1));
    return road > 0;
}

bool roadsDesignRoadStored()
{
    RoadsState& s = roadsState();
    if (!roadsStored(s.road))
        return false;
    if (!oriv::e2e::fileOutline(roadsFlow().model, QStringLiteral("Road"), s.road, s.drawn))
        return roadsFail(QStringLiteral("the drawn road has no outline in the file"));
    roadsFlow().note(QStringLiteral("row drawn %1").arg(s.drawn.size()));
    return true;
}

bool roadsRowIs(const std::vector<Vec3d>& expected)
{
    return oriv::e2e::outlineIs(roadsFlow().model, QStringLiteral("Road"), roadsState().road, expected);
}

bool roadsRowMoved()
{
    RoadsState& s = roadsState();
    if (roadsRowIs(s.drawn) || !oriv::e2e::fileOutline(roadsFlow().model, QStringLiteral("Road"), s.road, s.edited))
        return false;
    roadsFlow().note(QStringLiteral("row edited %1").arg(s.edited.size()));
    return true;
}

bool roadsComponentRoadStored()
{
    RoadsState& s = roadsState();
    int64_t row = -1;
    if (!roadsStored(row))
        return false;
    s.componentDefinition =
        int64_t(oriv::e2e::modelFileValue(roadsFlow().model, "SELECT max(\"ID\") FROM \"ConstrainedDefinition\"").value_or(-1));
    s.referencesBefore = roadsReferences(s.componentDefinition);
    if (s.referencesBefore <= 0)
        return roadsFail(QStringLiteral("the component road stored no components"));
    roadsFlow().note(QStringLiteral("references drawn %1").arg(s.referencesBefore));
    return true;
}

// As a click on the road leaves it: selected and the active road.
bool roadsActivateComponentRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Database* db = view ? view->Db() : nullptr;
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    if (!db || !context || !view->Document())
        return roadsFail(QStringLiteral("no model or interaction context"));
    const kvon::ClassFeatureID definition(kvon::ConstrainedDefinition::DbClassID(db), roadsState().componentDefinition);
    view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {definition});
    if (!kvon::AppLayer::InteractionContext::ActiveRoadModel().lock() && !context->activateRoadModel(db, definition, false))
        return roadsFail(QStringLiteral("the component road does not become the active road"));
    return true;
}

bool roadsPlaceBarrier()
{
    if (roadsCurrentTool() != QLatin1String("kvon::ComponentRoadPlaceTool"))
        return false;
    kvon::KvonView* view = oriv::e2e::activeView();
    auto* tool = qobject_cast<kvon::DrawToolBase*>(view->GetToolManager()->CurrentTool());
    // As the content browser sets it.
    tool->SetDrawStyle(L"ComponentDefinition/Barrier");
    // Drawn left to right on a north-up view: left of the centreline is up.
    const Vec3d middle = roadsState().componentMiddle;
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(Vec3d(middle.x, middle.y + 3.0, middle.z));
    oriv::e2e::focusView();
    roadsClick(QPoint(int(std::lround(screen.x)), int(std::lround(screen.y))));
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

std::vector<Step> roadsSteps()
{
    oriv::e2e::Flow& flow = roadsFlow();
    RoadsState& s = roadsState();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the standard classes"), [] { return oriv::e2e::addStandardClasses(roadsFlow()); }});
    oriv::e2e::appendOpenAndLookDown(steps, flow, s.settled, s.framesBefore, 450.0);

    // A design road, edited in place with its PI grip.
    steps.push_back(roadsStartTool("Design Roads", "kvon::DesignRoadDrawTool"));
    steps.push_back({QStringLiteral("three clicks and Return"), [] {
                         return roadsDraw({{0.30, 0.45}, {0.50, 0.25}, {0.70, 0.45}});
                     }});
    steps.push_back({QStringLiteral("the road stored, Undo: New feature"), &roadsDesignRoadStored});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && roadsFail(error));
                     }});
    steps.push_back({QStringLiteral("the road's edit gizmo with its PI grip"), [] { return oriv::e2e::designPIGrip() != nullptr; }});
    steps.push_back({QStringLiteral("drag the PI"), [] {
                         QPoint from;
                         return oriv::e2e::dragPIGripUp(from);
                     }});
    steps.push_back({QStringLiteral("the row moved"), &roadsRowMoved});
    steps.push_back({QStringLiteral("Undo: Edit horizontal geometry"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit horizontal geometry"); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the row as drawn, Undo: New feature"), [&s] {
                         if (!roadsRowIs(s.drawn) || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
                             return false;
                         roadsFlow().note(QStringLiteral("row undone %1").arg(s.drawn.size()));
                         return true;
                     }});

    // A component road and a barrier inserted on it.
    steps.push_back(roadsStartTool("Component Road", "kvon::ComponentRoadDrawTool"));
    steps.push_back({QStringLiteral("two clicks and Return"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         const QPoint middle(int(0.5 * view->width()), int(0.75 * view->height()));
                         if (!oriv::e2e::pick(middle, s.componentMiddle))
                             return roadsFail(QStringLiteral("no ground under the component road's middle"));
                         return roadsDraw({{0.25, 0.75}, {0.75, 0.75}});
                     }});
    steps.push_back({QStringLiteral("the component road stored, Undo: New feature"), &roadsComponentRoadStored});
    steps.push_back({QStringLiteral("the component road active"), &roadsActivateComponentRoad});
    steps.push_back(oriv::e2e::triggerStep("RoadComponentModel_PlaceRoadComponents_Action_ID"));
    steps.push_back({QStringLiteral("a click beside the centreline and Return"), &roadsPlaceBarrier});
    steps.push_back({QStringLiteral("Undo: Add component, one reference more"), [&s] {
                         if (oriv::e2e::undoText() != QLatin1String("Undo: Add component")
                             || roadsReferences(s.componentDefinition) != s.referencesBefore + 1)
                             return false;
                         roadsFlow().note(QStringLiteral("references inserted %1").arg(s.referencesBefore + 1));
                         const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
                         if (shot.isNull() || !shot.save(QDir(roadsFlow().out).filePath(QStringLiteral("roads.png"))))
                             return roadsFail(QStringLiteral("no screenshot of the roads"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the barrier alone undone"), [&s] {
                         if (roadsReferences(s.componentDefinition) != s.referencesBefore
                             || oriv::e2e::undoText() != QLatin1String("Undo: New feature") || roadsCount() != s.roadsBefore + 1)
                             return false;
                         roadsFlow().note(QStringLiteral("references undone %1").arg(s.referencesBefore));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("roads flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = roadsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROADS_MODEL", "ORIV_E2E_ROADS_OUT"))
        return 0;
    flow.logName = QStringLiteral("roads flow");
    flow.noteSteps = true;
    flow.giveUpMs = 160000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = roadsSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, undo '%2', tool %3, gizmo %4")
            .arg(roadsCount())
            .arg(oriv::e2e::undoText())
            .arg(roadsCurrentTool().isEmpty() ? QStringLiteral("none") : roadsCurrentTool())
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
