// A plug-in for the planning-road end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog, looks down on it, draws a design road west to east with the
// palette's Design Roads tool, then a planning road (a plain line road,
// the General palette's sketch Roads tool) south to north across it. Their
// junction is made but cannot be edited: selected with the Edit tool, its
// gizmo shows only "Intersection not supported. Remove planning road(s) or
// modify road geometry to rebuild the intersection." Undone, the planning
// road takes the junction with it.
// It writes status.txt ("step" lines, then "ok <text>" or "failed <text>")
// and planning.png in ORIV_E2E_PLANNING_OUT; ORIV_E2E_PLANNING_MODEL names
// the model file to make.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"

#include <Framework/KvonApplication.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QDir>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// The one flow of this plug-in, made at first use. The helpers below reach the model path, the
// output folder and the notes through it.
oriv::e2e::Flow& planFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Degrees. At this latitude the window is about 1.5 km wide and 1.55 km high, so the roads of 300
// m and 240 m drawn around its middle stay well inside.
constexpr double kPlanMinLon = 15.0, kPlanMinLat = 47.85, kPlanMaxLon = 15.02, kPlanMaxLat = 47.864;

// Values that one step leaves for a later one, since the steps run as separate calls.
struct PlanState {
    Vec3d middle;
    int framesBefore = 0;
    QString undoBefore;
    // Frame count when the warning was first seen, or -1 before that.
    int shotFrames = -1;
    // Number of roads just before the latest drawing. It is taken again for the second road, so
    // the undo check compares with the state that holds the design road alone.
    qint64 roadsBefore = 0;
};

PlanState& planState()
{
    static PlanState state;
    return state;
}

// Returns false so that a step can end the flow as failed and leave in one statement.
bool planFail(const QString& message)
{
    planFlow().finish(false, message);
    return false;
}

// Counted in the model file and not in the scene, so a road drawn on screen counts only when it
// has been stored.
qint64 planRoads()
{
    return oriv::e2e::modelFileCount(planFlow().model, QStringLiteral("Road"));
}

qint64 planJunctions()
{
    return oriv::e2e::modelFileCount(planFlow().model, QStringLiteral("Intersection"));
}

// Compared whole with the label's text, so a change of wording or punctuation fails the test.
const QString& planWarning()
{
    static const QString text = QStringLiteral(
        "Intersection not supported. Remove planning road(s) or modify road geometry to rebuild the intersection.");
    return text;
}

// The junction's gizmo, once the Edit tool shows one for the selection.
kvon::IntersectionEditGizmo* planGizmo()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    // No Edit tool, no gizmo and a gizmo of another kind all give null, which the caller takes as
    // a reason to go on waiting.
    return tool ? dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo()) : nullptr;
}

bool planWarningOnScreen()
{
    PlanState& s = planState();
    kvon::IntersectionEditGizmo* gizmo = planGizmo();
    kvon::Label2D* label = gizmo ? gizmo->warningLabel() : nullptr;
    // Set before the tests below, so that a timeout tells whether the gizmo or only its warning
    // was absent.
    planFlow().waiting = gizmo ? QStringLiteral("the gizmo shows no warning") : QStringLiteral("no junction gizmo");
    if (!label || !label->isVisible())
        return false;
    kvon::KvonView* view = oriv::e2e::activeView();
    // The count is stored once, at the first poll that finds the label visible. The picture then
    // waits for four more frames: seen at frame 120, it is taken at 124 or later.
    if (s.shotFrames < 0)
        s.shotFrames = view->renderedFrames();
    // Asked for at each poll, because an idle view may draw nothing and the frame count would
    // stand still.
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 4)
        return false;
    // Saved before the text is checked, so a wrong warning leaves its picture too.
    oriv::e2e::screenFrame(*view).save(QDir(planFlow().out).filePath(QStringLiteral("planning.png")));
    planFlow().note(QStringLiteral("warning '%1'").arg(label->text()));
    if (label->text() != planWarning())
        return planFail(QStringLiteral("the junction's warning reads '%1'").arg(label->text()));
    // The warning alone is not enough: a junction that cannot be edited must offer no zone gizmos
    // either.
    if (!gizmo->zoneGizmos().empty())
        return planFail(QStringLiteral("the junction that cannot be edited offers its zones"));
    return true;
}

std::vector<Step> planSteps()
{
    oriv::e2e::Flow& flow = planFlow();
    PlanState& s = planState();
    std::vector<Step> steps;
    // Both state values are handed over for the helper's steps to use; the later steps place the
    // roads and the click relative to s.middle.
    oriv::e2e::appendNewUtmModelLookingDown(steps, flow, QRectF(QPointF(kPlanMinLon, kPlanMinLat), QPointF(kPlanMaxLon, kPlanMaxLat)),
                                            320.0, s.middle, s.framesBefore);
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Design Roads tool"), "Design Roads"));
    steps.push_back({QStringLiteral("a design road west to east"), [&s] {
                         // Must be read before the clicks, or the new road might already be
                         // counted and the next step would wait for one too many.
                         s.roadsBefore = planRoads();
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape({oriv::e2e::screenPoint(s.middle + Vec3d(-150, 0, 0)), oriv::e2e::screenPoint(s.middle + Vec3d(150, 0, 0))});
                         return true;
                     }});
    steps.push_back({QStringLiteral("the design road stored"), [&s] {
                         // The stored row and the undo entry must both be there before the next
                         // tool is started.
                         return planRoads() == s.roadsBefore + 1 && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
                     }});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Road tool"), "Road"));
    steps.push_back({QStringLiteral("a planning road south to north across it"), [&s] {
                         // Example from a model without roads: the first drawing starts at 0 and
                         // ends at 1. This line then stores 1, the junction step waits for 2, and
                         // the undo must lead back to 1.
                         s.roadsBefore = planRoads();
                         oriv::e2e::focusView();
                         // Both roads run through s.middle, the first from west to east and this
                         // one from south to north, so the junction lies there and the later click
                         // can aim at that point.
                         oriv::e2e::clickShape({oriv::e2e::screenPoint(s.middle + Vec3d(0, -120, 0)), oriv::e2e::screenPoint(s.middle + Vec3d(0, 120, 0))});
                         return true;
                     }});
    steps.push_back({QStringLiteral("their junction made"), [&s] {
                         planFlow().waiting = QStringLiteral("roads %1, junctions %2").arg(planRoads()).arg(planJunctions());
                         return planRoads() == s.roadsBefore + 1 && planJunctions() == 1;
                     }});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         // An empty error means the tool is not ready yet and the step is tried
                         // again; a text ends the flow.
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && planFail(error));
                     }});
    steps.push_back({QStringLiteral("a click on the junction"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::clickView(oriv::e2e::screenPoint(s.middle));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the junction's warning on screen"), &planWarningOnScreen});
    steps.push_back({QStringLiteral("Escape"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    // Triggered once only: the next step expects this single undo to remove the planning road and
    // the junction together.
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the planning road undone with its junction"), [&s] {
                         // The design road has to stay, so the count returns to the one taken
                         // before the second road and not to zero.
                         return planRoads() == s.roadsBefore && planJunctions() == 0;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("planning road flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = planFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PLANNING_MODEL", "ORIV_E2E_PLANNING_OUT"))
        return 0;
    flow.logName = QStringLiteral("planning road flow");
    flow.noteSteps = true;
    // 150,000 ms, two and a half minutes for all steps.
    flow.giveUpMs = 150000;
    // Holds the flow back until the main window exists and is the studio's own; the cast gives
    // null for no window as well as for another type.
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = planSteps();
    // The screen is saved only if there is a view, as the flow can fail before the new model has
    // opened.
    flow.onFailure = [] {
        if (kvon::KvonView* view = oriv::e2e::activeView())
            oriv::e2e::screenFrame(*view).save(QDir(planFlow().out).filePath(QStringLiteral("failed.png")));
    };
    // Run when the text is needed and not here, so it gives the counts, undo entry and waiting
    // reason of that moment.
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, junctions %2, undo '%3', %4")
            .arg(planRoads())
            .arg(planJunctions())
            .arg(oriv::e2e::undoText())
            .arg(planFlow().waiting);
    };
    flow.start(50);
    return 0;
}
