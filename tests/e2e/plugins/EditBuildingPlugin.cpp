// A plug-in for the editing end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, with a sample model open and drawn, it looks straight down on the
// model, makes a building as the Buildings draw tool does (a markup and its
// building, one undo step "New feature"), selects the building, starts the
// edit tool through its command and drags the handle of the first corner 40
// pixels to the right with mouse events. Then the model file holds the
// corner under the release pixel (to within two pixels' ground size), the
// next frames show the handles again, Undo reads "Undo: Edit feature", and
// after Undo the file holds the corner where it was.
// It writes status.txt in ORIV_E2E_EDIT_OUT ("corner <step> x y" lines, then
// "ok <text>" or "failed <text>") and the screenshot edited.png. Without the
// variables it does nothing.

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QImage>

#include <cmath>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& editFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct EditState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    int64_t building = -1;
    Vec3d corner; // the first corner in the model before the drag
    QPoint from, to; // the drag's pixels
    Vec3d target; // the ground under `to`
    double pixelSize = 0.0;
    int framesAfterEdit = 0;
};

EditState& editState()
{
    static EditState state;
    return state;
}

kvon::KvonView* editView()
{
    return oriv::e2e::activeView();
}

bool editFail(const QString& message)
{
    editFlow().finish(false, message);
    return false;
}

// The building's first corner as the model file holds it, read on a
// connection of our own; false when it cannot be read.
bool editFileCorner(Vec3d& corner)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(QFile::encodeName(editFlow().model).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT \"Geometry\" FROM \"Building\" WHERE \"ID\" = ?", -1, &stmt, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, editState().building);
            kvon::GeometryBuffer geometry;
            if (sqlite3_step(stmt) == SQLITE_ROW
                && geometry.LoadFromDaz(sqlite3_column_blob(stmt, 0), size_t(sqlite3_column_bytes(stmt, 0)))
                && geometry.point_count() > 0) {
                corner = geometry.GetPoint(0);
                found = true;
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

QPoint editPixelOf(const Vec3d& world)
{
    const kvon::KvonView* view = editView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// A square of 30 m around the ground at the middle of the view, made as the
// draw tool makes a building, and selected.
bool editMakeBuilding()
{
    EditState& s = editState();
    kvon::KvonView* view = editView();
    kvon::Database* db = view->Db();
    Vec3d middle;
    if (!oriv::e2e::pick(QPoint(view->width() / 2, view->height() / 2), middle))
        return editFail(QStringLiteral("no ground in the middle of the view"));
    kvon::GeometryBuffer square(8, kvon::GeometryBuffer::Dim_XYZ, false);
    const double corners[4][2] = {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}};
    for (const auto& c : corners)
        square.AddPoint(square.point_count() == 0, middle.x + c[0], middle.y + c[1], middle.z);
    square.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    square.Close();
    kvon::MarkupFeaturizer featurizer(db, nullptr, std::wstring());
    std::vector<kvon::MarkupFeaturizer::SavedMarkup> saved;
    std::vector<int64_t> made;
    const kvon::ClassID buildings = db->GetClassID(L"Building");
    if (!featurizer.GenerateAndSaveMarkup(square, std::wstring(), buildings, saved)
        || !featurizer.FeaturizeMarkup(saved.front().first, square.geom_type(), std::wstring(), kvon::Dom(), made)
        || made.empty())
        return editFail(QStringLiteral("the building could not be made"));
    kvon::KvonDocument* doc = view->Document();
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    doc->SignalFeaturesChanged(buildings);
    s.building = made.front();
    s.corner = square.GetPoint(0);
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, buildings, s.building);
    editFlow().note(QStringLiteral("corner before %1 %2").arg(s.corner.x, 0, 'f', 3).arg(s.corner.y, 0, 'f', 3));
    return true;
}

kvon::EditTool* editCurrentTool()
{
    kvon::ToolManager* tools = editView() ? editView()->GetToolManager() : nullptr;
    return tools ? qobject_cast<kvon::EditTool*>(tools->CurrentTool()) : nullptr;
}

// The edit entry of the canvas toolbar, through its registered command.
bool editStartTool()
{
    auto* view = dynamic_cast<StudioView*>(editView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return editFail(QStringLiteral("the view has no draw tools"));
    if (editCurrentTool())
        return true;
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
        if (entry.command && entry.command->getName() == "Tools.Edit") {
            if (!entry.command->isEnabled())
                return false;
            entry.command->trigger();
            return editCurrentTool() != nullptr || editFail(QStringLiteral("Tools.Edit did not start the edit tool"));
        }
    return editFail(QStringLiteral("no edit tool entry"));
}

bool editHandlesShown()
{
    kvon::EditTool* tool = editCurrentTool();
    const auto* gizmo = tool ? dynamic_cast<const kvon::FeatureEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    return gizmo && gizmo->GetObjectInfo()->featureID() == editState().building && gizmo->vertexHandles().size() == 4;
}

bool editDragCorner()
{
    EditState& s = editState();
    s.from = editPixelOf(s.corner);
    s.to = s.from + QPoint(40, 0);
    Vec3d right;
    if (!oriv::e2e::pick(s.to, s.target) || !oriv::e2e::pick(s.to + QPoint(1, 0), right))
        return editFail(QStringLiteral("no ground under the drag's end"));
    s.pixelSize = std::hypot(right.x - s.target.x, right.y - s.target.y);
    oriv::e2e::sendMouse(QEvent::MouseMove, s.from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, s.from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, s.from + QPoint(10 * step, 0), Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, s.to, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The file holds the corner under the release pixel.
bool editCornerMoved()
{
    const EditState& s = editState();
    Vec3d corner;
    if (!editFileCorner(corner) || std::hypot(corner.x - s.corner.x, corner.y - s.corner.y) < 1e-6)
        return false; // not written yet
    editFlow().note(QStringLiteral("corner edited %1 %2").arg(corner.x, 0, 'f', 3).arg(corner.y, 0, 'f', 3));
    const double miss = std::hypot(corner.x - s.target.x, corner.y - s.target.y);
    if (miss > 2.0 * s.pixelSize + 0.01)
        return editFail(QStringLiteral("the corner is %1 m from the release point (a pixel spans %2 m)")
                            .arg(miss, 0, 'f', 3)
                            .arg(s.pixelSize, 0, 'f', 3));
    editState().framesAfterEdit = editView()->renderedFrames();
    return true;
}

// A frame drawn after the edit shows the handle's colour at the new corner.
bool editFrameShowsHandles()
{
    // Frames are drawn on demand: ask for one at each look.
    editView()->postUpdate();
    if (editView()->renderedFrames() <= editState().framesAfterEdit || !editHandlesShown())
        return false;
    const QImage shot = editView()->grabFramebuffer();
    if (shot.isNull())
        return false;
    const QPoint at = editPixelOf(editState().target);
    int magenta = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!shot.rect().contains(p))
                continue;
            const QColor c = shot.pixelColor(p);
            magenta += c.red() > 110 && c.blue() > 110 && c.green() < 80;
        }
    // Saved on every look, so that a failure leaves the last frame to see.
    shot.save(QDir(editFlow().out).filePath(QStringLiteral("edited.png")));
    return magenta >= 4;
}

QString editUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

bool editCornerRestored()
{
    const EditState& s = editState();
    Vec3d corner;
    if (!editFileCorner(corner) || std::hypot(corner.x - s.corner.x, corner.y - s.corner.y) > 1e-6)
        return false;
    editFlow().note(QStringLiteral("corner undone %1 %2").arg(corner.x, 0, 'f', 3).arg(corner.y, 0, 'f', 3));
    return true;
}

std::vector<Step> editSteps()
{
    oriv::e2e::Flow& flow = editFlow();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("action_Project_Open"),
        [] { return oriv::e2e::trigger(oriv::e2e::action("action_Project_Open")); }});
    steps.push_back({QStringLiteral("the model drawn"), [] { return editState().settled(); }});
    steps.push_back({QStringLiteral("look down"), [] {
                         return oriv::e2e::lookDownOnModel(300.0, editState().framesBefore)
                             || editFail(QStringLiteral("the model has no terrain extent"));
                     }});
    steps.push_back(
        {QStringLiteral("drawn from above"), [] { return editView()->renderedFrames() > editState().framesBefore; }});
    steps.push_back({QStringLiteral("a building"), &editMakeBuilding});
    steps.push_back({QStringLiteral("Tools.Edit"), &editStartTool});
    steps.push_back({QStringLiteral("handles on the building"), &editHandlesShown});
    steps.push_back({QStringLiteral("drag the first corner"), &editDragCorner});
    steps.push_back({QStringLiteral("the corner in the file"), &editCornerMoved});
    steps.push_back({QStringLiteral("the handles in the frame"), &editFrameShowsHandles});
    steps.push_back(
        {QStringLiteral("Undo: Edit feature"), [] { return editUndoText() == QLatin1String("Undo: Edit feature"); }});
    steps.push_back(
        {QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the corner back in the file"), &editCornerRestored});
    steps.push_back({QStringLiteral("done"), [&flow] {
                         flow.finish(true, QStringLiteral("editing flow done"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    if (phase != kvon::KvonApplication::PluginLoad)
        return 0;
    oriv::e2e::Flow& flow = editFlow();
    if (!flow.begin("ORIV_E2E_EDIT_MODEL", "ORIV_E2E_EDIT_OUT"))
        return 0;
    flow.logName = QStringLiteral("editing flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = editSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = editView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        Vec3d corner;
        const bool read = editFileCorner(corner);
        return QStringLiteral("corner in the file %1 %2, undo '%3', tool %4")
            .arg(read ? corner.x : 0.0, 0, 'f', 3)
            .arg(read ? corner.y : 0.0, 0, 'f', 3)
            .arg(editUndoText())
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
