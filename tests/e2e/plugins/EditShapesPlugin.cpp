// A plug-in for the shape-editing end-to-end test, built only with the tests
// and copied by the test into an application folder of its own. Before the
// sample model opens it gives the model a draw tool "RoundedPark" (coverage
// areas with corners rounded by 6 m arcs), a terrain overlay (an 80 m
// magenta square) and a point cloud's row. In the real program, with the
// model open and drawn from above:
// - with the statistics shown (as the navigation preferences show them) it
//   starts RoundedPark from its draw-tool entry, clicks three corners of
//   a square on the ground, moves to the fourth and reads the area label,
//   clicks it and presses Return; the new coverage's area is the rounded
//   square's (the hand formula over its clicked corners) and the label read
//   that area; on screen the area fills the square's middle but not its
//   corners; Undo reads "Undo: New feature";
// - it selects the overlay, starts the edit tool and drags the overlay's
//   scaling grip (on the middle of its far side) outward with mouse events:
//   the overlay is larger about its first corner, by as much as the terrain
//   under the release gives, Undo reads "Undo: Rescale Terrain Overlay",
//   and after Undo it has its first size again;
// - it selects the point cloud and moves it as the bounding box's move does:
//   its placement holds the move, Undo reads "Undo: Edit feature", and after
//   Undo the placement is none again.
// It writes status.txt in ORIV_E2E_EDITSHAPES_OUT ("value ..." lines, then
// "ok <text>" or "failed <text>") and the screenshots rounded.png and
// rescaled.png. Without the variables it does nothing.

#include "E2eDrawTool.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/TerrainOverlayScaleGizmo.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

constexpr double kRoundRadius = 6.0;

oriv::e2e::Flow& shapesFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct ShapesState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    std::vector<QPoint> corners;
    QString label;
    qint64 coveragesBefore = -1;
    kvon::ClassFeatureID overlay;
    kvon::TerrainOverlayConfig overlayBefore;
    kvon::ClassFeatureID cloud;
    double expectedFactor = 0.0;
};

ShapesState& shapesState()
{
    static ShapesState state;
    return state;
}

kvon::KvonView* shapesView()
{
    return oriv::e2e::activeView();
}

bool shapesFail(const QString& message)
{
    shapesFlow().finish(false, message);
    return false;
}

QString shapesUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

kvon::Tool* shapesCurrentTool()
{
    kvon::KvonView* view = shapesView();
    return view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
}

// What the model gets before it opens: the draw tool, the overlay and the
// point cloud's row, south-west and north-east of the terrain's middle.
bool shapesPrepare(const QString& modelPath, QString& error)
{
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(modelPath.toStdWString(), &error);
    if (!db)
        return false;
    const QString tools = QString::fromStdWString(db->UnverPath()) + QStringLiteral("DrawTools");
    if (!QDir().mkpath(tools)
        || !oriv::e2e::writeFile(tools, QStringLiteral("RoundedPark.json"),
                                 R"({"Tool": {"GeometryType": "Polygon", "Tooltip": "Rounded park",
                                     "MarkupStyle": {"BaseAssetType": "Coverage", "SmoothType": 1,
                                                     "SmoothParam": 6}}})")) {
        error = QStringLiteral("cannot write the draw tool into ") + tools;
        return false;
    }
    const QString file = QStringLiteral("overlays/park.png");
    const QString path = QString::fromStdWString(db->FilesPath()) + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    if (!image.save(path)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    const kvon::BBox2d terrain = kvon::DatabaseTable(db.get(), db->GetClassID(L"Terrain")).queryExtent();
    if (terrain.isEmpty()) {
        error = QStringLiteral("the model has no terrain");
        return false;
    }
    const kvon::ClassID overlays = db->AddClass(L"TerrainOverlay", kvon::ClassType_PlatformTerrainOverlay,
                                                {{L"Name", fdo::DataType_String},
                                                 {kvon::CityObject::_Uri(), fdo::DataType_String},
                                                 {L"Visible", fdo::DataType_Boolean}},
                                                &error);
    if (overlays < 0 || !kvon::StandardClasses::AddMissing(*db, &error))
        return false;
    const kvon::Vec2d middle = terrain.center();
    const kvon::BBox2d square(middle - kvon::Vec2d(100, 100), middle - kvon::Vec2d(20, 20));
    kvon::DatabaseTable overlay(db.get(), overlays);
    overlay.set(L"Name", std::wstring(L"Park"));
    overlay.set(kvon::CityObject::_Uri(), file.toStdWString());
    overlay.set(L"Visible", true);
    overlay.setExtent(square);
    overlay.setGeometryBuffer(kvon::GeometryBuffer(square));
    const kvon::BBox2d cloudBox(middle + kvon::Vec2d(20, 20), middle + kvon::Vec2d(60, 60));
    kvon::PointCloud cloud(db.get(), db->GetClassID(L"PointCloud"));
    cloud.set(kvon::CityObject::_Name(), std::wstring(L"Scan"));
    cloud.setExtent(cloudBox);
    cloud.setGeometryBuffer(kvon::GeometryBuffer(cloudBox));
    if (overlay.insert() < 0 || !cloud.hasBaseXForm() || cloud.insert() < 0
        || !db->CommitChanges("Overlay and point cloud", 0)) {
        error = QStringLiteral("cannot add the overlay and the point cloud");
        return false;
    }
    return true;
}

qint64 shapesCoverages()
{
    kvon::DatabaseTable table(shapesView()->Db(), L"Coverage");
    return table.isValid() ? table.queryCount() : -1;
}

// A square of about 70 pixels a side south-east of the view's middle, its
// corners on the ground.
bool shapesChooseCorners()
{
    ShapesState& s = shapesState();
    const kvon::KvonView* view = shapesView();
    const QPoint centre(view->width() * 62 / 100, view->height() * 62 / 100);
    s.corners = {centre + QPoint(-35, 35), centre + QPoint(35, 35), centre + QPoint(35, -35), centre + QPoint(-35, -35)};
    for (const QPoint& corner : s.corners) {
        Vec3d ground;
        if (!oriv::e2e::pick(corner, ground))
            return shapesFail(QStringLiteral("no ground under %1 %2").arg(corner.x()).arg(corner.y()));
    }
    s.coveragesBefore = shapesCoverages();
    return s.coveragesBefore >= 0 || shapesFail(QStringLiteral("the model has no coverages"));
}

bool shapesStartRounded()
{
    // The running measures show as the navigation preferences' statistics
    // option has them shown.
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    app->SetNavigationFlags(app->NavigationFlags() | kvon::KvonApplication::NavShowStatisticsInEditMode);
    QString error;
    const int started = oriv::e2e::startDrawTool("DrawTool.RoundedPark", error);
    return started > 0 || (started < 0 && shapesFail(error));
}

void shapesClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Three corners, the cursor on the fourth: the label is the finished
// shape's; then the fourth and Return.
bool shapesDrawSquare()
{
    ShapesState& s = shapesState();
    auto* tool = qobject_cast<kvon::DrawTool*>(shapesCurrentTool());
    if (!tool)
        return shapesFail(QStringLiteral("RoundedPark is not the current tool"));
    for (int i = 0; i < 3; ++i)
        shapesClick(s.corners[size_t(i)]);
    oriv::e2e::sendMouse(QEvent::MouseMove, s.corners[3], Qt::NoButton, Qt::NoButton);
    s.label = tool->labelText();
    shapesFlow().note(QStringLiteral("value label ") + s.label);
    shapesClick(s.corners[3]);
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

// The new coverage is the rounded square: 6 m arcs at its clicked corners
// give up r^2 (cot(a/2) - (pi - a)/2) each; the label read its area.
bool shapesRounded()
{
    ShapesState& s = shapesState();
    if (shapesCoverages() != s.coveragesBefore + 1 || shapesUndoText() != QLatin1String("Undo: New feature"))
        return false;
    kvon::Database* db = shapesView()->Db();
    kvon::Markup markup(db);
    const std::vector<int64_t> markups = markup.queryIDs();
    kvon::GeometryBuffer drawn;
    if (markups.empty() || !markup.queryID(markups.back()) || !markup.getGeometryBuffer(drawn) || drawn.point_count() != 5)
        return shapesFail(QStringLiteral("the markup does not keep the four clicked corners"));
    kvon::DatabaseTable coverages(db, L"Coverage");
    const std::vector<int64_t> ids = coverages.queryIDs();
    kvon::GeometryBuffer shape;
    if (ids.empty() || !coverages.queryID(ids.back()) || !coverages.getGeometryBuffer(shape))
        return shapesFail(QStringLiteral("the new coverage cannot be read"));
    const double pi = std::acos(-1.0), r = kRoundRadius, sharp = drawn.PolygonArea(0);
    double expected = sharp;
    for (size_t i = 0; i < 4; ++i) {
        const Vec3d p = drawn.GetPoint(i), a = drawn.GetPoint((i + 3) % 4) - p, b = drawn.GetPoint((i + 1) % 4) - p;
        const double angle = std::acos((a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y)));
        expected -= r * r * (1.0 / std::tan(angle / 2) - (pi - angle) / 2);
    }
    const double area = shape.PolygonArea(0);
    shapesFlow().note(QStringLiteral("value rounded area %1 of a sharp %2, by hand %3")
                          .arg(area, 0, 'f', 2)
                          .arg(sharp, 0, 'f', 2)
                          .arg(expected, 0, 'f', 2));
    if (std::abs(area - expected) > expected * 2e-3 || area > sharp - 20.0)
        return shapesFail(QStringLiteral("the coverage's area %1 is not the rounded square's %2").arg(area).arg(expected));
    const QString shown = kvon::DrawTool::tr("Area: ")
                          + kvon::PropertyFormatStringUtils::getFormattedValue(area, kvon::UT_Area, true, false, -1);
    if (s.label != shown)
        return shapesFail(QStringLiteral("the label read '%1', not the rounded area '%2'").arg(s.label, shown));
    return true;
}

int shapesColourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// On screen the area fills the square's middle but not its corners: a pixel
// just inside each clicked corner shows the ground beside the corner, not
// the area (a sharp corner would cover it).
bool shapesRoundedDrawn()
{
    const ShapesState& s = shapesState();
    const QImage shot = shapesView()->grabFramebuffer();
    const qreal ratio = shot.devicePixelRatio() > 0 ? shot.devicePixelRatio() : 1.0;
    const auto colour = [&](const QPoint& at) { return shot.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio))); };
    QPoint centre;
    for (const QPoint& corner : s.corners)
        centre += corner;
    centre /= 4;
    const QColor inside = colour(centre);
    QString seen;
    for (const QPoint& corner : s.corners) {
        const QPoint inward((centre.x() - corner.x()) > 0 ? 2 : -2, (centre.y() - corner.y()) > 0 ? 2 : -2);
        const QColor atCorner = colour(corner + inward), beside = colour(corner - inward * 3);
        seen += QStringLiteral(" %1/%2").arg(shapesColourDistance(atCorner, beside)).arg(shapesColourDistance(atCorner, inside));
        if (shapesColourDistance(inside, beside) < 40 || shapesColourDistance(atCorner, beside) > shapesColourDistance(atCorner, inside))
            return false; // not drawn yet, or drawn sharp
    }
    shot.save(QDir(shapesFlow().out).filePath(QStringLiteral("rounded.png")));
    shapesFlow().note(QStringLiteral("value drawn rounded: corner pixel to ground / to area") + seen);
    return true;
}

kvon::EditTool* shapesEditTool()
{
    return qobject_cast<kvon::EditTool*>(shapesCurrentTool());
}

bool shapesStartEditTool()
{
    auto* view = dynamic_cast<StudioView*>(shapesView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return shapesFail(QStringLiteral("the view has no draw tools"));
    if (shapesEditTool())
        return true;
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
        if (entry.command && entry.command->getName() == "Tools.Edit") {
            if (!entry.command->isEnabled())
                return false;
            entry.command->trigger();
            return shapesEditTool() != nullptr || shapesFail(QStringLiteral("Tools.Edit did not start the edit tool"));
        }
    return shapesFail(QStringLiteral("no edit tool entry"));
}

bool shapesSelect(const kvon::ClassFeatureID& id)
{
    shapesView()->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, id.classID, id.featureID);
    return true;
}

kvon::TerrainOverlayScaleGizmo* shapesScaleGrip()
{
    kvon::EditTool* tool = shapesEditTool();
    if (!tool)
        return nullptr;
    for (kvon::Gizmo* gizmo : tool->AllGizmos())
        if (auto* grip = dynamic_cast<kvon::TerrainOverlayScaleGizmo*>(gizmo))
            return grip;
    return nullptr;
}

bool shapesFindOverlay()
{
    ShapesState& s = shapesState();
    const std::vector<kvon::ClassFeatureID> overlays = kvon::TerrainOverlaySupport(shapesView()->Db(), {}).getOverlays(false);
    if (overlays.size() != 1)
        return shapesFail(QStringLiteral("the model has %1 overlays, not one").arg(overlays.size()));
    s.overlay = overlays.front();
    return kvon::TerrainOverlaySupport::ReadPlacement(s.overlay, shapesView()->Db(), s.overlayBefore)
           || shapesFail(QStringLiteral("the overlay has no placement"));
}

// The grip's pixel, pressed and dragged outward to half as far again from
// the image's first corner, then let go.
bool shapesDragGrip()
{
    const ShapesState& s = shapesState();
    kvon::TerrainOverlayScaleGizmo* grip = shapesScaleGrip();
    kvon::EditTool* tool = shapesEditTool();
    if (!grip || !tool)
        return false; // the gizmos follow the selection on the next pass
    const kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const kvon::Vec2d farOffset = kvon::TerrainOverlayConfig::planOffset(s.overlayBefore.matrix, 1, 0.5);
    const kvon::Vec2d firstOffset = kvon::TerrainOverlayConfig::planOffset(s.overlayBefore.matrix, 0, 0);
    const Vec3d local(grip->Position().x, grip->Position().y, grip->Position().z);
    const Vec3d gripWorld = tool->localEdit2World_D(local);
    const Vec3d gripScreen = gc->world2Screen(gripWorld);
    const Vec3d firstScreen = gc->world2Screen(Vec3d(s.overlayBefore.position.x + firstOffset.x,
                                                     s.overlayBefore.position.y + firstOffset.y, gripWorld.z));
    const QPoint from(int(std::lround(gripScreen.x)), int(std::lround(gripScreen.y)));
    const QPoint to(int(std::lround(firstScreen.x + (gripScreen.x - firstScreen.x) * 1.5)),
                    int(std::lround(firstScreen.y + (gripScreen.y - firstScreen.y) * 1.5)));
    shapesFlow().note(QStringLiteral("value grip dragged from %1 %2 to %3 %4 (grip at %5 %6 from the first corner)")
                          .arg(from.x())
                          .arg(from.y())
                          .arg(to.x())
                          .arg(to.y())
                          .arg(farOffset.x, 0, 'f', 1)
                          .arg(farOffset.y, 0, 'f', 1));
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + (to - from) * step / 5, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The factor the terrain under the release gives along the grip's line
    // (the terrain alone: the pick would meet the grip or a feature first).
    Vec3d ground;
    if (!tool->HitTestTerrain(float(to.x()), float(to.y()), ground))
        return shapesFail(QStringLiteral("no terrain under the release"));
    const double fx = s.overlayBefore.position.x + firstOffset.x, fy = s.overlayBefore.position.y + firstOffset.y;
    const double dx = farOffset.x - firstOffset.x, dy = farOffset.y - firstOffset.y;
    shapesState().expectedFactor = ((ground.x - fx) * dx + (ground.y - fy) * dy) / (dx * dx + dy * dy);
    return true;
}

// The edge of the image's first side, in the stored placement.
double shapesOverlayEdge()
{
    kvon::TerrainOverlayConfig now;
    if (!kvon::TerrainOverlaySupport::ReadPlacement(shapesState().overlay, shapesView()->Db(), now))
        return -1.0;
    return std::hypot(double(now.matrix(0, 0)), double(now.matrix(0, 1)));
}

bool shapesRescaled()
{
    const ShapesState& s = shapesState();
    if (shapesUndoText() != QLatin1String("Undo: Rescale Terrain Overlay"))
        return false;
    const double before = std::hypot(double(s.overlayBefore.matrix(0, 0)), double(s.overlayBefore.matrix(0, 1)));
    const double now = shapesOverlayEdge();
    kvon::TerrainOverlayConfig stored;
    kvon::TerrainOverlaySupport::ReadPlacement(s.overlay, shapesView()->Db(), stored);
    const kvon::Vec2d firstBefore = kvon::TerrainOverlayConfig::planOffset(s.overlayBefore.matrix, 0, 0);
    const kvon::Vec2d firstNow = kvon::TerrainOverlayConfig::planOffset(stored.matrix, 0, 0);
    const double shift = std::hypot(stored.position.x + firstNow.x - s.overlayBefore.position.x - firstBefore.x,
                                    stored.position.y + firstNow.y - s.overlayBefore.position.y - firstBefore.y);
    shapesFlow().note(QStringLiteral("value overlay edge %1 m, was %2 m (the release's ground gives %3 m); first corner moved %4 m")
                          .arg(now, 0, 'f', 2)
                          .arg(before, 0, 'f', 2)
                          .arg(before * s.expectedFactor, 0, 'f', 2)
                          .arg(shift, 0, 'f', 3));
    if (now < before * 1.2 || std::abs(now - before * s.expectedFactor) > before * 0.03 || shift > 0.01)
        return shapesFail(QStringLiteral("the overlay was not rescaled about its first corner to the release's ground"));
    shapesView()->grabFramebuffer().save(QDir(shapesFlow().out).filePath(QStringLiteral("rescaled.png")));
    return true;
}

bool shapesOverlayBack()
{
    const ShapesState& s = shapesState();
    const double before = std::hypot(double(s.overlayBefore.matrix(0, 0)), double(s.overlayBefore.matrix(0, 1)));
    if (std::abs(shapesOverlayEdge() - before) > 1e-3)
        return false;
    shapesFlow().note(QStringLiteral("value overlay back to %1 m").arg(before, 0, 'f', 2));
    return true;
}

bool shapesFindCloud()
{
    kvon::Database* db = shapesView()->Db();
    const kvon::ClassID cls = db->GetClassID(L"PointCloud");
    const std::vector<int64_t> ids = kvon::DatabaseTable(db, cls).queryIDs();
    if (ids.size() != 1)
        return shapesFail(QStringLiteral("the model has %1 point clouds, not one").arg(ids.size()));
    shapesState().cloud = kvon::ClassFeatureID(cls, ids.front());
    return true;
}

kvon::Mat4d shapesCloudPlacement()
{
    kvon::PointCloud row(shapesView()->Db(), shapesState().cloud.classID);
    return row.queryID(shapesState().cloud.featureID) ? row.getBaseXForm() : kvon::Mat4d();
}

// As the bounding box's move ends: one transform of the selection.
bool shapesMoveCloud()
{
    kvon::EditTool* tool = shapesEditTool();
    if (!tool)
        return shapesFail(QStringLiteral("the edit tool is not current"));
    const kvon::ClassFeatureID& id = shapesState().cloud;
    tool->TransformFeatures({kvon::ObjectInfo(id.classID, id.featureID)}, kvon::Vec<3, float>(12, -7, 0),
                            kvon::Vec<3, float>(), kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    return true;
}

bool shapesCloudMoved()
{
    if (shapesUndoText() != QLatin1String("Undo: Edit feature"))
        return false;
    const kvon::Mat4d placement = shapesCloudPlacement();
    shapesFlow().note(
        QStringLiteral("value cloud moved by %1 %2").arg(placement(0, 3), 0, 'f', 3).arg(placement(1, 3), 0, 'f', 3));
    if (std::abs(placement(0, 3) - 12) > 1e-3 || std::abs(placement(1, 3) + 7) > 1e-3)
        return shapesFail(QStringLiteral("the point cloud's placement does not hold the move"));
    return true;
}

bool shapesCloudBack()
{
    if (!(shapesCloudPlacement() == kvon::Mat4d::identity()))
        return false;
    shapesFlow().note(QStringLiteral("value cloud back"));
    return true;
}

std::vector<Step> shapesSteps()
{
    oriv::e2e::Flow& flow = shapesFlow();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, shapesState().settled, shapesState().framesBefore, 450.0);
    steps.push_back({QStringLiteral("the square's corners"), &shapesChooseCorners});
    steps.push_back({QStringLiteral("DrawTool.RoundedPark"), &shapesStartRounded});
    steps.push_back({QStringLiteral("the square drawn"), &shapesDrawSquare});
    steps.push_back({QStringLiteral("the coverage rounded"), &shapesRounded});
    steps.push_back({QStringLiteral("the coverage drawn rounded"), &shapesRoundedDrawn});
    steps.push_back({QStringLiteral("the overlay"), &shapesFindOverlay});
    steps.push_back({QStringLiteral("the overlay selected"), [] { return shapesSelect(shapesState().overlay); }});
    steps.push_back({QStringLiteral("Tools.Edit"), &shapesStartEditTool});
    steps.push_back({QStringLiteral("the scaling grip dragged"), &shapesDragGrip});
    steps.push_back({QStringLiteral("the overlay rescaled"), &shapesRescaled});
    steps.push_back(
        {QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the overlay back"), &shapesOverlayBack});
    steps.push_back({QStringLiteral("the point cloud"), &shapesFindCloud});
    steps.push_back({QStringLiteral("the point cloud selected"), [] { return shapesSelect(shapesState().cloud); }});
    steps.push_back({QStringLiteral("the point cloud moved"), &shapesMoveCloud});
    steps.push_back({QStringLiteral("the move stored"), &shapesCloudMoved});
    steps.push_back(
        {QStringLiteral("action_Undo again"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the point cloud back"), &shapesCloudBack});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("shape editing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = shapesFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_EDITSHAPES_MODEL", "ORIV_E2E_EDITSHAPES_OUT"))
        return 0;
    flow.logName = QStringLiteral("shape editing flow");
    QString error;
    if (!shapesPrepare(flow.model, error)) {
        flow.finish(false, QStringLiteral("the model could not be prepared: ") + error);
        return 0;
    }
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = shapesSteps();
    flow.timeoutDetail = [] {
        kvon::Tool* current = shapesCurrentTool();
        return QStringLiteral("tool %1, undo '%2', label '%3'")
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(shapesUndoText(), shapesState().label);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
