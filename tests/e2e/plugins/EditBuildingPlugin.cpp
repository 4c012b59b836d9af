// A plug-in for the editing end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, with a sample model open and drawn, it looks straight down on the
// model, makes a building as the Buildings draw tool does (a markup and its
// building, one undo step "New feature"), selects the building, starts the
// edit tool through its command and drags the handle of the first corner 40
// pixels to the right with mouse events; while the button is held, with
// labels shown, the frame shows the lengths of the two sides that meet
// there and the turn at the corner. Then the model file holds the
// corner under the release pixel (to within two pixels' ground size), the
// next frames show the handles again and the building's fill over the whole
// edited outline, and Undo reads "Undo: Edit feature".
// Then it drags a rotation grip of the selection's box 157 pixels to the
// right: the outline in the file turns about 90 degrees with its edges kept,
// the next frames show the handles at the turned corner and Undo reads
// "Undo: Edit feature" again. Three undos then take back the turn, the drag
// and the building. A building made 2 m from a neighbour then has a corner
// dragged to 0.8 m short of the neighbour: the file holds it on the
// neighbour's edge (the buildings' snap rule). Last it selects one of the
// sample's buildings, a 2-D footprint with an absolute roof height: its
// handles stand on its roof, where the frame shows them at the roof's
// corners.
// It writes status.txt in ORIV_E2E_EDIT_OUT ("corner <step> x y" and
// "turn <degrees>" lines, "label <text>" lines, then "ok <text>" or
// "failed <text>") and the screenshots labels.png, edited.png and turned.png. Without the variables it does
// nothing.

#include "E2eEditing.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/RotationGrip.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/AnnoAPI.h>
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
    std::vector<Vec3d> edited; // the outline after the corner's drag
    Vec3d turnedCorner; // the first corner after the turn
    QString fill; // what the last look at the edited fill saw
    Vec3d roofCorner; // a sample building's first corner, at its roof
    Vec3d edgeFrom, edgeTo; // the neighbour's edge facing the building
    Vec3d snapTarget; // the ground under the snapping drag's end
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

bool editFileOutline(std::vector<Vec3d>& outline)
{
    return oriv::e2e::fileOutline(editFlow().model, QStringLiteral("Building"), editState().building, outline);
}

bool editFileCorner(Vec3d& corner)
{
    std::vector<Vec3d> outline;
    if (!editFileOutline(outline))
        return false;
    corner = outline.front();
    return true;
}

QPoint editPixelOf(const Vec3d& world)
{
    const kvon::KvonView* view = editView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// A square of about 30 m around the ground at the middle of the view, made
// as the draw tool makes a building, and selected.
bool editMakeBuilding()
{
    EditState& s = editState();
    kvon::GeometryBuffer square;
    QString error;
    if (!oriv::e2e::makeSelectedArea(L"Building", {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}}, s.building, square, error))
        return editFail(error);
    s.corner = square.GetPoint(0);
    editFlow().note(QStringLiteral("corner before %1 %2").arg(s.corner.x, 0, 'f', 3).arg(s.corner.y, 0, 'f', 3));
    return true;
}

kvon::EditTool* editCurrentTool()
{
    return oriv::e2e::currentEditTool();
}

bool editStartTool()
{
    QString error;
    return oriv::e2e::startEditTool(error) || (!error.isEmpty() && editFail(error));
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
    // As the preference "show statistics in edit mode" does.
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    app->SetNavigationFlags(app->NavigationFlags() | kvon::KvonApplication::NavShowStatisticsInEditMode);
    oriv::e2e::sendMouse(QEvent::MouseMove, s.from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, s.from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, s.from + QPoint(10 * step, 0), Qt::NoButton, Qt::LeftButton);
    s.framesAfterEdit = editView()->renderedFrames();
    return true;
}

// While the corner is held: three labels, two lengths ("L=") and the turn
// ("A="), each drawn on screen (white text on its dark box). The frame is
// saved as labels.png on every look.
bool editLabelsWhileDragging()
{
    editView()->postUpdate();
    kvon::EditTool* tool = editCurrentTool();
    const auto* gizmo = tool ? dynamic_cast<const kvon::FeatureEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    auto* manager = gizmo ? gizmo->propertyUiManager() : nullptr;
    const auto labels = manager ? std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
                                      manager->handler(kvon::DesignGeometry::HT_Annotation))
                                : nullptr;
    kvon::AnnoAPI* anno = labels ? labels->annoApi() : nullptr;
    if (!anno || editView()->renderedFrames() <= editState().framesAfterEdit)
        return false;
    const QImage shot = editView()->grabFramebuffer();
    if (shot.isNull())
        return false;
    shot.save(QDir(editFlow().out).filePath(QStringLiteral("labels.png")));
    int lengths = 0;
    int turns = 0;
    QStringList texts;
    for (kvon::AnnoID id = 0; id < 100000 && texts.size() < int(anno->count()); ++id) {
        if (!anno->isValid(id) || !anno->isShown(id))
            continue;
        const QString text = QString::fromStdWString(anno->content(id));
        texts << text;
        const kvon::BBox<2, float> box = anno->getAnnoScreenBBox(id);
        int white = 0;
        for (int y = int(box.min.y); box.isValid() && y <= int(box.max.y); ++y)
            for (int x = int(box.min.x); x <= int(box.max.x); ++x) {
                if (!shot.rect().contains(x, y))
                    continue;
                const QColor c = shot.pixelColor(x, y);
                white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        if (white < 5)
            continue;
        lengths += text.startsWith(QLatin1String("L="));
        turns += text.startsWith(QLatin1String("A="));
    }
    if (lengths != 2 || turns != 1)
        return false;
    for (const QString& text : texts)
        editFlow().note(QStringLiteral("label %1").arg(text));
    return true;
}

bool editReleaseCorner()
{
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, editState().to, Qt::LeftButton, Qt::NoButton);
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

// The shot shows the building's fill (the selection's colour over it, no
// green of the ground) all over its edited outline, away from its edges;
// notes what it saw in EditState::fill.
bool editFrameShowsFill(const QImage& shot)
{
    std::vector<Vec3d> outline;
    if (!editFileOutline(outline) || outline.size() < 4)
        return editFail(QStringLiteral("no outline to look at"));
    int looked = 0, bare = 0;
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            const double u = i / 10.0, v = j / 10.0;
            const Vec3d p = (outline[0] * (1 - u) + outline[1] * u) * (1 - v) + (outline[3] * (1 - u) + outline[2] * u) * v;
            const QPoint at = editPixelOf(p);
            if (!shot.rect().contains(at))
                continue;
            ++looked;
            const QColor c = shot.pixelColor(at);
            bare += c.green() > c.blue() + 20;
        }
    // A frame drawn before the building's tiles are made again may still
    // show the old outline: the next looks decide.
    editState().fill = QStringLiteral("fill missing at %1 of %2 points").arg(bare).arg(looked);
    return looked >= 60 && bare <= 2;
}

// A frame drawn after the edit shows the handle's colour at `corner`; the
// frame is saved as `name` on every look, so that a failure leaves the last
// frame to see.
bool editFrameShowsHandles(const Vec3d& corner, const QString& name)
{
    // Frames are drawn on demand: ask for one at each look.
    editView()->postUpdate();
    if (editView()->renderedFrames() <= editState().framesAfterEdit || !editHandlesShown())
        return false;
    const QImage shot = editView()->grabFramebuffer();
    if (shot.isNull())
        return false;
    const QPoint at = editPixelOf(corner);
    int magenta = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!shot.rect().contains(p))
                continue;
            const QColor c = shot.pixelColor(p);
            magenta += c.red() > 110 && c.blue() > 110 && c.green() < 80;
        }
    shot.save(QDir(editFlow().out).filePath(name));
    return magenta >= 4 && (name != QLatin1String("edited.png") || editFrameShowsFill(shot));
}

const kvon::BBoxGizmo* editBox()
{
    return oriv::e2e::selectionBox();
}

// The box rebuilt around the edited outline, its grips sized by a frame.
bool editBoxShown()
{
    editView()->postUpdate();
    const kvon::BBoxGizmo* box = editBox();
    return box && box->rotationGrips().size() == 4 && box->rotationGrips()[3]->Size().x > 0.0f
           && editView()->renderedFrames() > editState().framesAfterEdit;
}

// Presses the middle of the arc of the grip at the box's far corner and
// drags it 157 pixels to the right (0.01 radian a pixel: a quarter turn).
bool editDragRotationGrip()
{
    EditState& s = editState();
    kvon::EditTool* tool = editCurrentTool();
    const kvon::BBoxGizmo* box = editBox();
    if (!tool || !box || !editFileOutline(s.edited) || s.edited.size() < 4)
        return editFail(QStringLiteral("no box to turn the building with"));
    const kvon::RotationGrip& grip = *box->rotationGrips()[3];
    const float r = grip.Size().x;
    const kvon::Vec3f onArc = grip.Position() + kvon::Vec3f(r * float(M_SQRT1_2), r * float(M_SQRT1_2), 0.0f);
    const Vec3d screen = tool->localEdit2Screen_D(Vec3d(onArc));
    const QPoint from(int(std::lround(screen.x)), int(std::lround(screen.y)));
    const QPoint to = from + QPoint(157, 0);
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + QPoint(30 * step, 0), Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The direction of the edge from the second to the third corner, which the
// corner's drag left alone, in degrees.
double editEdgeDegrees(const std::vector<Vec3d>& outline)
{
    return std::atan2(outline[2].y - outline[1].y, outline[2].x - outline[1].x) * 180.0 / M_PI;
}

// The file holds the outline turned about a quarter, its edges kept.
bool editOutlineTurned()
{
    EditState& s = editState();
    std::vector<Vec3d> outline;
    if (!editFileOutline(outline) || outline.size() != s.edited.size())
        return false;
    if (std::hypot(outline[1].x - s.edited[1].x, outline[1].y - s.edited[1].y) < 1e-6)
        return false; // not written yet
    double turn = editEdgeDegrees(outline) - editEdgeDegrees(s.edited);
    turn = std::remainder(turn, 360.0);
    editFlow().note(QStringLiteral("turn %1").arg(turn, 0, 'f', 2));
    for (size_t i = 1; i < outline.size(); ++i) {
        const double before = std::hypot(s.edited[i].x - s.edited[i - 1].x, s.edited[i].y - s.edited[i - 1].y);
        const double after = std::hypot(outline[i].x - outline[i - 1].x, outline[i].y - outline[i - 1].y);
        if (std::abs(after - before) > 0.01 * before + 0.01)
            return editFail(QStringLiteral("edge %1 is %2 m long after the turn, %3 m before")
                                .arg(i)
                                .arg(after, 0, 'f', 3)
                                .arg(before, 0, 'f', 3));
    }
    if (std::abs(std::abs(turn) - 90.0) > 5.0)
        return editFail(QStringLiteral("the outline turned %1 degrees, not about 90").arg(turn, 0, 'f', 2));
    s.turnedCorner = outline.front();
    s.framesAfterEdit = editView()->renderedFrames();
    return true;
}

bool editOutlineIs(const std::vector<Vec3d>& wanted)
{
    std::vector<Vec3d> outline;
    if (!editFileOutline(outline) || outline.size() != wanted.size())
        return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (std::hypot(outline[i].x - wanted[i].x, outline[i].y - wanted[i].y) > 1e-6)
            return false;
    return true;
}

QString editUndoText()
{
    return oriv::e2e::undoText();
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

// A neighbour 2 m east of a new building, which is selected; the
// neighbour's west edge is noted.
bool editMakeNeighbours()
{
    EditState& s = editState();
    int64_t neighbour = -1;
    kvon::GeometryBuffer shape;
    QString error;
    if (!oriv::e2e::makeSelectedArea(L"Building", {{17, -15}, {45, -15}, {45, 15}, {17, 15}}, neighbour, shape, error))
        return editFail(error);
    s.edgeFrom = shape.GetPoint(0);
    s.edgeTo = shape.GetPoint(3);
    if (!oriv::e2e::makeSelectedArea(L"Building", {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}}, s.building, shape,
                                     error))
        return editFail(error);
    s.corner = shape.GetPoint(2);
    return true;
}

// The plan distance of a point from the neighbour's edge line.
double editFromEdge(const Vec3d& p)
{
    const EditState& s = editState();
    const double dx = s.edgeTo.x - s.edgeFrom.x, dy = s.edgeTo.y - s.edgeFrom.y;
    return std::abs((p.x - s.edgeFrom.x) * dy - (p.y - s.edgeFrom.y) * dx) / std::hypot(dx, dy);
}

// Drags the building's north-east corner to 0.8 m short of the neighbour's
// edge: the building's snap rule (2 m to buildings) takes it onto the edge.
bool editDragCornerNearTheNeighbour()
{
    EditState& s = editState();
    const QPoint from = editPixelOf(s.corner);
    const QPoint to = editPixelOf(s.corner + Vec3d(1.2, -5.0, 0.0));
    if (!oriv::e2e::pick(to, s.snapTarget))
        return editFail(QStringLiteral("no ground under the snapping drag's end"));
    if (editFromEdge(s.snapTarget) < 0.3)
        return editFail(QStringLiteral("the drag's end is on the neighbour's edge already"));
    oriv::e2e::dragMouse(from, to);
    return true;
}

// The file holds the dragged corner on the neighbour's edge.
bool editCornerOnTheNeighboursEdge()
{
    const EditState& s = editState();
    std::vector<Vec3d> outline;
    if (!editFileOutline(outline) || outline.size() < 3
        || std::hypot(outline[2].x - s.corner.x, outline[2].y - s.corner.y) < 1e-6)
        return false; // not written yet
    const double off = editFromEdge(outline[2]);
    editFlow().note(QStringLiteral("snapped %1 from the edge, the pointer %2")
                        .arg(off, 0, 'f', 3)
                        .arg(editFromEdge(s.snapTarget), 0, 'f', 3));
    if (off > 0.05)
        return editFail(QStringLiteral("the corner is %1 m from the neighbour's edge").arg(off, 0, 'f', 3));
    return true;
}

// The sample's building nearest the middle of the view whose roof corners
// are all well inside it, selected.
bool editSelectSampleBuilding()
{
    EditState& s = editState();
    kvon::KvonView* view = editView();
    const kvon::Database* db = view->Db();
    const kvon::ClassID cls = db->GetClassID(L"Building");
    kvon::DatabaseTable table(db, cls);
    const QPoint middle(view->width() / 2, view->height() / 2);
    double best = 1e300;
    for (int64_t id : table.queryIDs()) {
        kvon::GeometryBuffer footprint;
        if (!table.queryID(id) || !table.getGeometryBuffer(footprint) || footprint.Is3D() || footprint.cntr_count() != 1
            || table.isNull(L"RoofHeight") || table.isNull(L"RoofHeightAbsolute")
            || !table.get(L"RoofHeightAbsolute").AsBool())
            continue;
        const double roof = table.get(L"RoofHeight").AsReal();
        bool inside = true;
        for (size_t i = 0; i < footprint.point_count() && inside; ++i) {
            const Vec3d p = footprint.GetPoint(i);
            inside = QRect(40, 40, view->width() - 80, view->height() - 80).contains(editPixelOf(Vec3d(p.x, p.y, roof)));
        }
        const Vec3d first = footprint.GetPoint(0);
        const QPoint at = editPixelOf(Vec3d(first.x, first.y, roof));
        const double distance = std::hypot(at.x() - middle.x(), at.y() - middle.y());
        if (inside && distance < best) {
            best = distance;
            s.building = id;
            s.roofCorner = Vec3d(first.x, first.y, roof);
        }
    }
    if (best > 1e299)
        return editFail(QStringLiteral("no sample building with an absolute roof in view"));
    editFlow().note(QStringLiteral("roof corner %1 %2 %3")
                        .arg(s.roofCorner.x, 0, 'f', 3)
                        .arg(s.roofCorner.y, 0, 'f', 3)
                        .arg(s.roofCorner.z, 0, 'f', 3));
    view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, cls, s.building);
    s.framesAfterEdit = view->renderedFrames();
    return true;
}

// Every handle of the selected sample building stands at its roof.
bool editHandlesOnTheRoof()
{
    kvon::EditTool* tool = editCurrentTool();
    const auto* gizmo = tool ? dynamic_cast<const kvon::FeatureEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    if (!gizmo || gizmo->GetObjectInfo()->featureID() != editState().building || gizmo->vertexHandles().size() != 4)
        return false;
    for (const auto& handle : gizmo->vertexHandles()) {
        if (!handle->valid())
            return false;
        const double z = tool->localEdit2World_D(Vec3d(0.0, 0.0, handle->Elevation())).z;
        if (std::abs(z - editState().roofCorner.z) > 0.01)
            return editFail(QStringLiteral("a handle stands at %1, the roof at %2")
                                .arg(z, 0, 'f', 3)
                                .arg(editState().roofCorner.z, 0, 'f', 3));
    }
    return true;
}

std::vector<Step> editSteps()
{
    oriv::e2e::Flow& flow = editFlow();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, editState().settled, editState().framesBefore, 300.0);
    steps.push_back({QStringLiteral("a building"), &editMakeBuilding});
    steps.push_back({QStringLiteral("Tools.Edit"), &editStartTool});
    steps.push_back({QStringLiteral("handles on the building"), &editHandlesShown});
    steps.push_back({QStringLiteral("drag the first corner"), &editDragCorner});
    steps.push_back({QStringLiteral("its labels while it is held"), &editLabelsWhileDragging});
    steps.push_back({QStringLiteral("release the corner"), &editReleaseCorner});
    steps.push_back({QStringLiteral("the corner in the file"), &editCornerMoved});
    steps.push_back({QStringLiteral("the handles in the frame"), [] {
                         return editFrameShowsHandles(editState().target, QStringLiteral("edited.png"));
                     }});
    const auto undoReads = [] { return editUndoText() == QLatin1String("Undo: Edit feature"); };
    const auto undo = [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); };
    steps.push_back({QStringLiteral("Undo: Edit feature"), undoReads});
    steps.push_back({QStringLiteral("the box on the building"), &editBoxShown});
    steps.push_back({QStringLiteral("drag the rotation grip"), &editDragRotationGrip});
    steps.push_back({QStringLiteral("the outline turned in the file"), &editOutlineTurned});
    steps.push_back({QStringLiteral("the handles in the turned frame"), [] {
                         return editFrameShowsHandles(editState().turnedCorner, QStringLiteral("turned.png"));
                     }});
    steps.push_back({QStringLiteral("Undo: Edit feature, after the turn"), undoReads});
    steps.push_back({QStringLiteral("action_Undo, the turn"), undo});
    steps.push_back({QStringLiteral("the outline back unturned"), [] { return editOutlineIs(editState().edited); }});
    steps.push_back({QStringLiteral("action_Undo, the drag"), undo});
    steps.push_back({QStringLiteral("the corner back in the file"), &editCornerRestored});
    steps.push_back({QStringLiteral("Undo: New feature"),
                     [] { return editUndoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back({QStringLiteral("action_Undo, the building"), undo});
    steps.push_back({QStringLiteral("the building gone from the file"), [] {
                         std::vector<Vec3d> outline;
                         return !editFileOutline(outline);
                     }});
    steps.push_back({QStringLiteral("a building beside a neighbour"), &editMakeNeighbours});
    steps.push_back({QStringLiteral("handles on the new building"), &editHandlesShown});
    steps.push_back({QStringLiteral("drag a corner near the neighbour"), &editDragCornerNearTheNeighbour});
    steps.push_back({QStringLiteral("the corner on the neighbour's edge"), &editCornerOnTheNeighboursEdge});
    steps.push_back({QStringLiteral("a sample building selected"), &editSelectSampleBuilding});
    steps.push_back({QStringLiteral("its handles on its roof"), &editHandlesOnTheRoof});
    steps.push_back({QStringLiteral("the roof's handles in the frame"), [] {
                         return editFrameShowsHandles(editState().roofCorner, QStringLiteral("roof.png"));
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("editing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = editFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_EDIT_MODEL", "ORIV_E2E_EDIT_OUT"))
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
        return QStringLiteral("corner in the file %1 %2, undo '%3', tool %4, %5")
            .arg(read ? corner.x : 0.0, 0, 'f', 3)
            .arg(read ? corner.y : 0.0, 0, 'f', 3)
            .arg(editUndoText())
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(editState().fill);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
