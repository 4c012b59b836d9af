// A plug-in for the design-geometry editing end-to-end test, built only
// with the tests. In the real program it opens the shipped "Sample Village"
// from its tile on the home screen (the user's copy of it), looks down on it
// with the view's cube and the wheel, draws a three-PI line with
// the palette's design line tool (three clicks on the ground, Return),
// starts the edit tool on the selected line, drags the middle PI's grip 40
// pixels up the screen with mouse events and checks: the line's row in the
// model file moved, Undo reads "Undo: Edit horizontal geometry", one Undo
// gives the row back as it was and leaves "Undo: New feature".
// It writes status.txt in ORIV_E2E_DESIGNEDIT_OUT ("opened <path>", "row
// <step> <points>" lines, then "ok <text>" or "failed <text>") and edited.png.

#include "E2eDesignGeometry.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eSampleTile.h"

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Visualization/BrivoCamera.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& dgEditFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DgEditState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    qint64 railwaysBefore = -1;
    int64_t line = -1;
    std::vector<Vec3d> drawn, edited;
};

DgEditState& dgEditState()
{
    static DgEditState state;
    return state;
}

bool dgEditFail(const QString& message)
{
    dgEditFlow().finish(false, message);
    return false;
}

qint64 dgEditRailways()
{
    return qint64(oriv::e2e::modelFileValue(dgEditFlow().model, "SELECT count(*) FROM \"Railway\"").value_or(-1));
}

kvon::DesignGeometryDrawTool* dgEditLineTool()
{
    kvon::ToolManager* tools = oriv::e2e::activeView()->GetToolManager();
    return tools ? qobject_cast<kvon::DesignGeometryDrawTool*>(tools->CurrentTool()) : nullptr;
}

bool dgEditStartLineTool()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return dgEditFail(QStringLiteral("the view has no draw tools"));
    oriv::e2e::focusView();
    dgEditState().railwaysBefore = dgEditRailways();
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        if (!entry.command || !QString::fromStdString(entry.command->getName()).endsWith(QLatin1String(".Design Line")))
            continue;
        if (!entry.command->isEnabled())
            return false; // the window's refresh enables it
        entry.command->trigger();
        return dgEditLineTool() ? true : dgEditFail(QStringLiteral("Design Line started no design line tool"));
    }
    return dgEditFail(QStringLiteral("no Design Line in the draw-tool palette"));
}

// A wide V upside down across the middle of the view, then Return.
bool dgEditDrawLine()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    for (const auto& [fx, fy] : {std::pair(0.30, 0.62), std::pair(0.50, 0.38), std::pair(0.70, 0.62)}) {
        const QPoint at(int(fx * view->width()), int(fy * view->height()));
        oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

bool dgEditLineStored()
{
    DgEditState& s = dgEditState();
    if (dgEditRailways() != s.railwaysBefore + 1)
        return false;
    s.line = int64_t(oriv::e2e::modelFileValue(dgEditFlow().model, "SELECT max(\"ID\") FROM \"Railway\"").value_or(-1));
    if (!oriv::e2e::fileOutline(dgEditFlow().model, QStringLiteral("Railway"), s.line, s.drawn))
        return dgEditFail(QStringLiteral("the drawn line has no outline in the file"));
    dgEditFlow().note(QStringLiteral("row drawn %1").arg(s.drawn.size()));
    return oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

bool dgEditStartEditTool()
{
    QString error;
    return oriv::e2e::startEditTool(error) || (!error.isEmpty() && dgEditFail(error));
}

bool dgEditRowIs(const std::vector<Vec3d>& expected)
{
    return oriv::e2e::outlineIs(dgEditFlow().model, QStringLiteral("Railway"), dgEditState().line, expected);
}

bool dgEditRowMoved()
{
    DgEditState& s = dgEditState();
    if (dgEditRowIs(s.drawn)
        || !oriv::e2e::fileOutline(dgEditFlow().model, QStringLiteral("Railway"), s.line, s.edited))
        return false;
    dgEditFlow().note(QStringLiteral("row edited %1").arg(s.edited.size()));
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    if (shot.isNull() || !shot.save(QDir(dgEditFlow().out).filePath(QStringLiteral("edited.png"))))
        return dgEditFail(QStringLiteral("no screenshot of the edited line"));
    return true;
}

std::vector<Step> dgEditSteps()
{
    oriv::e2e::Flow& flow = dgEditFlow();
    DgEditState& s = dgEditState();
    std::vector<Step> steps;
    const QString sample = flow.model;
    oriv::e2e::appendOpenSample(steps, sample);
    steps.push_back({QStringLiteral("the user's copy"), [sample] {
                         // From here on the flow reads the copy's file.
                         dgEditFlow().model = oriv::e2e::shownModel(sample)->Uri();
                         dgEditFlow().note(QStringLiteral("opened ") + dgEditFlow().model);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the model drawn"), [&s] { return s.settled(); }});
    auto look = std::make_shared<oriv::e2e::LookDownAsUser>(450.0);
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s, look] { return oriv::e2e::lookDownAsUser(*look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore;
                     }});
    steps.push_back({QStringLiteral("Design Line"), &dgEditStartLineTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &dgEditDrawLine});
    steps.push_back({QStringLiteral("the line stored, Undo: New feature"), &dgEditLineStored});
    steps.push_back({QStringLiteral("Tools.Edit"), &dgEditStartEditTool});
    steps.push_back({QStringLiteral("the line's edit gizmo with its PI grip"), [] { return oriv::e2e::designPIGrip() != nullptr; }});
    steps.push_back({QStringLiteral("drag the PI"), [] {
                         QPoint from;
                         if (!oriv::e2e::dragPIGripUp(from))
                             return false;
                         dgEditFlow().note(QStringLiteral("PI grip at pixel %1 %2").arg(from.x()).arg(from.y()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the row moved"), &dgEditRowMoved});
    steps.push_back({QStringLiteral("Undo: Edit horizontal geometry"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit horizontal geometry"); }});
    // The edited line is selected again, with its gizmo, once its tiles are in.
    steps.push_back({QStringLiteral("the edited line's gizmo with its PI grip again"), [] {
                         const kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
                         if (!gizmo || gizmo->IsDone() || !oriv::e2e::designPIGrip())
                             return false;
                         dgEditFlow().note(QStringLiteral("grips back, tiles pending %1")
                                               .arg(oriv::e2e::activeGC()->pendingTileMeshes()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the row as drawn"), [&s] {
                         if (!dgEditRowIs(s.drawn))
                             return false;
                         dgEditFlow().note(QStringLiteral("row undone %1").arg(s.drawn.size()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("one step: Undo: New feature"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("design editing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = dgEditFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DESIGNEDIT_MODEL", "ORIV_E2E_DESIGNEDIT_OUT"))
        return 0;
    flow.logName = QStringLiteral("design editing flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = dgEditSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = oriv::e2e::activeView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return QStringLiteral("railways %1, undo '%2', tool %3, gizmo %4")
            .arg(dgEditRailways())
            .arg(oriv::e2e::undoText())
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    flow.start(50);
    return 0;
}
