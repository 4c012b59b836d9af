// A plug-in for the elevation grip's end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. In
// the real program, with a sample model open and drawn, it looks at the
// model from the south at 45 degrees (the navigation cube and the wheel),
// makes a coverage as the draw tool does
// (corners clicked on the ground), selects it, starts the edit tool through
// its command and picks "Shape Terrain" from the edit tool's context menu
// (a right click on the coverage). Then it drags the arrow of the coverage's
// elevation grip 40 pixels up with mouse events: the model file holds the
// coverage raised, every point at one height, its plan kept, and Undo reads
// "Undo: Edit feature"; the undo puts the file's heights back.
// It writes status.txt in ORIV_E2E_ELEVATION_OUT ("height <step> z" lines,
// then "ok <text>" or "failed <text>") and the screenshot grip.png. Without
// the variables it does nothing.

#include "E2eEditing.h"
#include "E2eNadrix.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_VisAPI/AxisGizmo.h>

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& gripFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct GripState {
    int framesBefore = 0;
    // From the south at 45 degrees, where the grip's upright arrow shows.
    oriv::e2e::LookDownAsUser look{212.0, oriv::e2e::kNadrixBackTopEdge, Vec3d(0.0, 1.0, -1.0)};
    oriv::e2e::SceneSettled settled;
    int64_t coverage = -1;
    std::vector<Vec3d> original; // the outline as made
    int framesAtMenu = 0;
    QString menu; // what the context menu offered, for the failure's text
};

GripState& gripState()
{
    static GripState state;
    return state;
}

bool gripFail(const QString& message)
{
    gripFlow().finish(false, message);
    return false;
}

bool gripOutline(std::vector<Vec3d>& outline)
{
    return oriv::e2e::fileOutline(gripFlow().model, QStringLiteral("Coverage"), gripState().coverage, outline);
}

QPoint gripPixelOf(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

bool gripMakeCoverage()
{
    GripState& s = gripState();
    kvon::GeometryBuffer shape;
    QString error;
    if (!oriv::e2e::makeSelectedArea(L"Coverage", {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}}, s.coverage, shape, error))
        return gripFail(error);
    return true;
}

bool gripCoverageInTheFile()
{
    GripState& s = gripState();
    if (!gripOutline(s.original))
        return false; // not written yet
    double top = s.original.front().z;
    for (const Vec3d& p : s.original)
        top = std::max(top, p.z);
    gripFlow().note(QStringLiteral("height made %1").arg(top, 0, 'f', 3));
    return true;
}

bool gripStartTool()
{
    QString error;
    return oriv::e2e::startEditTool(error) || (!error.isEmpty() && gripFail(error));
}

bool gripEditGizmoShown()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    return tool && tool->FindEditGizmo() != nullptr;
}

// The menu runs its own event loop: a timer picks the entry from inside
// it, or closes the menu when the entry never shows.
void gripPickFromMenu(int tries)
{
    QTimer::singleShot(100, [tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0)
                gripPickFromMenu(tries - 1);
            return;
        }
        QStringList offered;
        for (const QAction* action : menu->actions())
            offered << action->objectName();
        gripState().menu = offered.join(QLatin1Char(','));
        QAction* shape = menu->findChild<QAction*>(QStringLiteral("kSwitchTerrainAndVertices"));
        menu->close();
        if (shape && shape->text() == QLatin1String("Shape Terrain"))
            shape->trigger();
    });
}

// A right click in the middle of the coverage, away from its handles.
bool gripShapeTerrain()
{
    GripState& s = gripState();
    Vec3d middle;
    for (size_t i = 0; i + 1 < s.original.size(); ++i)
        middle = middle + s.original[i] / double(s.original.size() - 1);
    const QPoint at = gripPixelOf(middle);
    s.framesAtMenu = oriv::e2e::activeView()->renderedFrames();
    gripPickFromMenu(50);
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    return true;
}

const kvon::ElevationGizmo* gripGizmo()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    return tool ? tool->FindElevationGizmo() : nullptr;
}

// The grip is built and a frame has sized its arrow.
bool gripShown()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const kvon::ElevationGizmo* grip = gripGizmo();
    if (!grip || !grip->axis() || grip->axis()->transformation()(0, 0) <= 0.0f
        || view->renderedFrames() <= gripState().framesAtMenu + 1)
        return false;
    view->grabFramebuffer().save(QDir(gripFlow().out).filePath(QStringLiteral("grip.png")));
    return true;
}

// Presses the arrow a little above its foot and drags it 40 pixels up.
bool gripDragArrow()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    const kvon::ElevationGizmo* grip = gripGizmo();
    if (!tool || !grip || !grip->axis())
        return gripFail(QStringLiteral("no elevation grip to drag"));
    const double length = double(grip->axis()->transformation()(0, 0));
    const QPoint from = gripPixelOf(tool->localEdit2World_D(grip->anchor() + Vec3d(0.0, 0.0, 0.4 * length)));
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from - QPoint(0, 10 * step), Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, from - QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    return true;
}

// The file holds the coverage raised: one height over every point, above
// where it was made, the plan kept.
bool gripRaisedInTheFile()
{
    const GripState& s = gripState();
    std::vector<Vec3d> outline;
    if (!gripOutline(outline) || outline.size() != s.original.size())
        return false;
    double top = s.original.front().z;
    for (const Vec3d& p : s.original)
        top = std::max(top, p.z);
    if (!(outline.front().z > top + 0.5))
        return false; // not written yet
    gripFlow().note(QStringLiteral("height raised %1").arg(outline.front().z, 0, 'f', 3));
    for (size_t i = 0; i < outline.size(); ++i) {
        if (std::abs(outline[i].z - outline.front().z) > 1e-6)
            return gripFail(QStringLiteral("point %1 is at %2, not at the grip's height %3")
                                .arg(i)
                                .arg(outline[i].z, 0, 'f', 3)
                                .arg(outline.front().z, 0, 'f', 3));
        if (std::hypot(outline[i].x - s.original[i].x, outline[i].y - s.original[i].y) > 1e-6)
            return gripFail(QStringLiteral("point %1 moved in plan").arg(i));
    }
    return true;
}

bool gripRestoredInTheFile()
{
    const GripState& s = gripState();
    std::vector<Vec3d> outline;
    if (!gripOutline(outline) || outline.size() != s.original.size())
        return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (std::abs(outline[i].z - s.original[i].z) > 1e-9 || std::hypot(outline[i].x - s.original[i].x, outline[i].y - s.original[i].y) > 1e-9)
            return false;
    gripFlow().note(QStringLiteral("height undone %1").arg(outline.front().z, 0, 'f', 3));
    return true;
}

std::vector<Step> gripSteps()
{
    oriv::e2e::Flow& flow = gripFlow();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [] { return gripState().settled(); }});
    steps.push_back({QStringLiteral("look from the south with the cube and the wheel"), [] {
                         return oriv::e2e::lookDownAsUser(gripState().look, gripFlow(), gripState().framesBefore);
                     }});
    steps.push_back({QStringLiteral("drawn from the south"),
        [] { return oriv::e2e::activeView()->renderedFrames() > gripState().framesBefore; }});
    steps.push_back({QStringLiteral("a coverage"), &gripMakeCoverage});
    steps.push_back({QStringLiteral("the coverage in the file"), &gripCoverageInTheFile});
    steps.push_back({QStringLiteral("Tools.Edit"), &gripStartTool});
    steps.push_back({QStringLiteral("the edit gizmo on the coverage"), &gripEditGizmoShown});
    steps.push_back({QStringLiteral("Shape Terrain from the context menu"), &gripShapeTerrain});
    steps.push_back({QStringLiteral("the elevation grip in the frame"), &gripShown});
    steps.push_back({QStringLiteral("drag the grip's arrow up"), &gripDragArrow});
    steps.push_back({QStringLiteral("the coverage raised in the file"), &gripRaisedInTheFile});
    steps.push_back({QStringLiteral("Undo: Edit feature"),
        [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit feature"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the heights back in the file"), &gripRestoredInTheFile});
    steps.push_back({QStringLiteral("Undo: New feature"),
        [] { return oriv::e2e::undoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("elevation grip flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = gripFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ELEVATION_MODEL", "ORIV_E2E_ELEVATION_OUT"))
        return 0;
    flow.logName = QStringLiteral("elevation grip flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = gripSteps();
    flow.timeoutDetail = [] {
        const kvon::ElevationGizmo* grip = gripGizmo();
        std::vector<Vec3d> outline;
        const bool read = gripOutline(outline);
        return QStringLiteral("height in the file %1, undo '%2', grip %3, menu '%4'")
            .arg(read ? outline.front().z : 0.0, 0, 'f', 3)
            .arg(oriv::e2e::undoText())
            .arg(grip ? QStringLiteral("built") : QStringLiteral("none"))
            .arg(gripState().menu);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
