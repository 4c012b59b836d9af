// A plug-in for the component-road conversion end-to-end test, built only
// with the tests. In the real program, on the sample model as it opens:
// - starts the palette's design road tool and picks the road's street style
//   with the creation panel's Type picker (its style dialog, OK);
// - draws the road (three clicks, Return): one constrained definition more,
//   its road row in the chosen style;
// - the stack's Lanes Forward mode edits the road's lane zones in place
//   (the lane-zone gizmo), then Geometry again;
// - right-clicks the road: the menu offers "Convert to Component Road",
//   which opens the convert panel; the panel's assembly link opens the
//   content browser beside the docked stack (not under it), where the
//   assembly is clicked; "Convert" stores the road's components as one undo
//   step "Convert to component road";
// - clicks a lane of the converted road: the lane alone is drawn in the
//   selection colour; the stack shows the lane's Width,
//   typed 0.5 m wider: the stored lane, the drawn road and the arm of its
//   junction with a sample road are wider, one undo step "Edit road
//   component"; one Undo takes them back, one more takes back the components;
// - before the lane is clicked, "Show Cross Section View" from the road's
//   right-click menu: the section stays in sight while the lane is edited;
// - before the components are undone, "Place Decorations" (its bottom tip),
//   the street light clicked in the content browser and a click on the
//   road 5 m right of its line: the lights stored ("Add Decoration") and
//   drawn along the road (lights.png), each place an instance of the
//   light's model in the view's render list, none baked into the road's
//   mesh; a light clicked starts the decoration edit tool with its two
//   grips: the end grip's station typed 20 m back ("Component Decoration
//   grip edit", two instances fewer), undone; its Spacing and Spacing
//   Offset typed in its Dimensions rows (25 m, 5 m: the lights stored and
//   drawn at the new places, each one undo step) and its Rotation (90:
//   stored, its own step, the first light drawn turned by it), all undone; "Split
//   Decoration" and a click ("Split decoration"), undone; Delete ("Delete
//   decoration"), undone; the lights undone.
// It writes status.txt in ORIV_E2E_CONVERT_OUT ("style ...", "road ...",
// "zones ...", "menu ...", "browser ...", "components ...", "junction ...", "lane ...", "place ...",
// "lights ...", "decoration ..." lines, then "ok <text>" or "failed <text>"), converted.png and
// lights.png.

#include "E2eConvertRoad.h"
#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"

#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>
#include <Framework/ActionManager.h>
#include <Framework/Tools/ToolManager.h>
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eStack.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Framework/KvonView.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& convertFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const char* const kConvertStreetStyle = "Street/Concrete";
const char* const kConvertAssembly = "Component/Two Lane Urban";

struct ConvertState {
    oriv::e2e::SceneSettled settled;
    qint64 definitionsBefore = -1;
    int64_t definition = -1;
    int64_t roadRow = -1;
    QPoint onRoad;
    // The road's line on the ground: a point on its first tangent and the
    // unit vector across it to the right.
    kvon::Vec3d centre, across;
    int notches = 0;
    int64_t lane = -1;
    double laneWidth = 0.0;
    // How far right of the line the road is drawn, before and after the widening.
    double edgeBefore = 0.0, edgeWidened = 0.0;
    QString highlightDetail;
    // The half width of its junction arms once converted.
    double armConverted = -1.0;
    // The lights' end station before its grip moved it.
    double decorationEnd = 0.0;
};

ConvertState& convertState()
{
    static ConvertState state;
    return state;
}

bool convertFail(const QString& message)
{
    convertFlow().finish(false, message);
    return false;
}

qint64 convertDefinitions()
{
    // A model without design roads may have no table for them yet.
    return qint64(
        oriv::e2e::modelFileValue(convertFlow().model, "SELECT count(*) FROM \"ConstrainedDefinition\"").value_or(0));
}

// The stored lanes of the definition's components (none before conversion).
qint64 convertStoredLanes(int64_t definition)
{
    return qint64(oriv::e2e::modelFileValue(
                      convertFlow().model,
                      "SELECT count(*) FROM \"ConstrainedDefinition\" AS d, "
                      "json_each(json_extract(d.\"DesignGeometry\", '$.ComponentModel.Zones[0].References')) AS r "
                      "WHERE d.\"ID\" = ? AND json_extract(r.value, '$.definition') = 'ComponentDefinition/Lane'",
                      definition)
                      .value_or(-1));
}

// The widest arm the road's junctions give it (half widths, metres); -1
// without a junction.
double convertArmHalfWidth(int64_t definition)
{
    return oriv::e2e::modelFileValue(
               convertFlow().model,
               "SELECT max(json_extract(a.value, '$.halfWidth')) FROM \"Intersection\" AS j, "
               "json_each(j.\"JunctionData\", '$.arms') AS a WHERE json_extract(a.value, '$.road[1]') IN "
               "(SELECT r.\"ID\" FROM \"Road\" AS r, \"ConstrainedDefinition\" AS d "
               "WHERE d.\"ID\" = ? AND r.\"ParentGuid\" = d.\"Guid\")",
               definition)
        .value_or(-1.0);
}

QPoint convertAt(double fx, double fy)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return QPoint(int(fx * view->width()), int(fy * view->height()));
}

// The palette entry of the design road tool, as the Roads menu starts it.
bool convertStartRoadTool()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return false;
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        const std::string name = entry.command ? entry.command->getName() : std::string();
        if (!QString::fromStdString(name).endsWith(QLatin1String(".Design Roads")))
            continue;
        if (!entry.command->isEnabled())
            return false; // the window's refresh enables it
        oriv::e2e::focusView();
        entry.command->trigger();
        kvon::Tool* tool = view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return qobject_cast<kvon::DrawToolBase*>(tool) ? true
                                                       : convertFail(QStringLiteral("Design Roads started no road tool"));
    }
    return convertFail(QStringLiteral("no Design Roads tool in the palette"));
}

// The Type row's picker button, clicked from the event loop: its style
// dialog is modal.
bool convertOpenTypePicker()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return false;
    for (QWidget* child : column->findChildren<QWidget*>()) {
        auto* row = dynamic_cast<kvon::LinkImageQWidget*>(child);
        auto* button = row && row->isVisibleTo(column) ? row->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft"))
                                                       : nullptr;
        if (!button || !button->isVisible())
            continue;
        const QPointer<QPushButton> guarded(button);
        QTimer::singleShot(0, button, [guarded] {
            if (guarded)
                QTest::mouseClick(guarded, Qt::LeftButton);
        });
        return true;
    }
    return false;
}

bool convertChooseStreetStyle()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* list = dialog ? dialog->findChild<QListWidget*>() : nullptr;
    if (!list)
        return false;
    const QList<QListWidgetItem*> found = list->findItems(QLatin1String(kConvertStreetStyle), Qt::MatchExactly);
    if (found.isEmpty())
        return convertFail(QStringLiteral("the Type picker does not offer %1").arg(QLatin1String(kConvertStreetStyle)));
    const QRect item = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
            ok = button;
    if (!ok || !ok->isEnabled())
        return convertFail(QStringLiteral("the style dialog's OK cannot be pressed"));
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

bool convertTypeShown()
{
    kvon::DrawToolBase* tool = qobject_cast<kvon::DrawToolBase*>(oriv::e2e::activeView()->GetToolManager()->CurrentTool());
    if (QApplication::activeModalWidget() || !tool || tool->DrawStyle() != QString::fromLatin1(kConvertStreetStyle).toStdWString())
        return false;
    convertFlow().note(QStringLiteral("style %1").arg(QLatin1String(kConvertStreetStyle)));
    return true;
}

bool convertDrawRoad()
{
    ConvertState& s = convertState();
    s.definitionsBefore = convertDefinitions();
    const QPoint first = convertAt(0.25, 0.70), second = convertAt(0.45, 0.40), third = convertAt(0.65, 0.70);
    // A third of the way along the first tangent lies on the road, clear of its curve.
    s.onRoad = first + (second - first) / 3;
    oriv::e2e::focusView();
    oriv::e2e::clickShape({first, second, third});
    return true;
}

bool convertRoadStored()
{
    ConvertState& s = convertState();
    if (convertDefinitions() != s.definitionsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    s.definition = int64_t(
        oriv::e2e::modelFileValue(convertFlow().model, "SELECT max(\"ID\") FROM \"ConstrainedDefinition\"").value_or(-1));
    const std::optional<double> styled = oriv::e2e::modelFileValue(
        convertFlow().model,
        "SELECT count(*) FROM \"ConstrainedDefinition\" AS d, \"Road\" AS r ON r.\"ParentGuid\" = d.\"Guid\" "
        "WHERE d.\"ID\" = ? AND r.\"ManualStyle\" = 'Street/Concrete'",
        s.definition);
    if (!styled || *styled < 1)
        return convertFail(QStringLiteral("the drawn road is not in the chosen street style"));
    if (convertStoredLanes(s.definition) != 0)
        return convertFail(QStringLiteral("the drawn road has components before it was converted"));
    convertFlow().note(QStringLiteral("road drawn %1").arg(s.definition));
    return true;
}

// The lanes-forward mode edits the drawn road's lane zones in place.
bool convertZoneGizmoShown()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    auto* zones = tool ? dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    if (!zones)
        return false;
    convertFlow().note(QStringLiteral("zones of %1 edited in mode %2").arg(zones->featureInfo().featureID()).arg(zones->editMode()));
    return true;
}

bool convertStored()
{
    ConvertState& s = convertState();
    const qint64 lanes = convertStoredLanes(s.definition);
    if (lanes <= 0 || oriv::e2e::undoText() != QLatin1String("Undo: Convert to component road"))
        return false;
    convertFlow().note(QStringLiteral("components stored, lanes %1").arg(lanes));
    // The road crosses one of the sample's: its junction's arms on it are
    // as wide as its components.
    s.armConverted = convertArmHalfWidth(s.definition);
    convertFlow().note(QStringLiteral("junction arms %1").arg(s.armConverted));
    if (s.armConverted <= 0.0)
        return convertFail(QStringLiteral("the converted road has no junction"));
    kvon::KvonView* view = oriv::e2e::activeView();
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(convertFlow().out).filePath(QStringLiteral("converted.png"))))
        return convertFail(QStringLiteral("no screenshot of the converted road"));
    return true;
}

// The stored width of the lane (its own, else -1 for the definition's).
double convertStoredLaneWidth(int64_t definition, int64_t lane)
{
    return oriv::e2e::modelFileValue(
               convertFlow().model,
               "SELECT coalesce(json_extract(r.value, '$.attributes.width'), -1) FROM \"ConstrainedDefinition\" AS d, "
               "json_each(json_extract(d.\"DesignGeometry\", '$.ComponentModel.Zones')) AS z, "
               "json_each(json_extract(z.value, '$.References')) AS r "
               "WHERE d.\"ID\" = ? AND json_extract(r.value, '$.id') = " + QByteArray::number(qlonglong(lane)),
               definition)
        .value_or(-2);
}

// The scene's surface under a plan point: its height where it is drawn.
bool convertOnGround(double x, double y, kvon::Vec3d& ground)
{
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    ground = kvon::Vec3d(x, y, 0.0);
    for (int pass = 0; gc && pass < 3; ++pass) {
        const kvon::Vec3d screen = gc->world2Screen(ground);
        kvon::Vec3d hit;
        if (screen.z <= 0.0
            || !oriv::e2e::pick(QPoint(int(std::lround(screen.x)), int(std::lround(screen.y))), hit))
            return false;
        ground.z = hit.z;
    }
    return gc != nullptr;
}

// The converted road drawn at the ground point: its road row in the scene's
// id image, which the edit gizmos over the road are not part of.
// The road's surface is drawn by its components (a pick names them as the
// feature part); its side slopes by the road itself.
enum class ConvertDrawn { Surface, Slopes };

bool convertRoadDrawnAt(const kvon::Vec3d& ground, ConvertDrawn what = ConvertDrawn::Surface)
{
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const kvon::Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    if (!gc || !db)
        return false;
    const kvon::Vec3d screen = gc->world2Screen(ground);
    if (screen.z <= 0.0)
        return false;
    const kvon::Vec<2, int> pixel(int(std::lround(screen.x)), int(std::lround(screen.y)));
    std::vector<kvon::ObjectInfo> ids;
    if (!gc->getIDsInRegion(pixel, pixel, 1u, ids))
        return false;
    const ConvertState& s = convertState();
    for (const kvon::ObjectInfo& id : ids) {
        if (id.classID() != db->GetClassID(L"Road") || id.featureID() != s.roadRow)
            continue;
        // The slopes are picked as their grading zones, the surface as its
        // section's components.
        int kind = 0, region = 0;
        int64_t value = 0;
        const bool slope = id.featurePartID() > 0
                           && kvon::decodeRoadComponentFeaturePartID(
                               kvon::removeFlagOnRoadComponentFeaturePartID(id.featurePartID()), kind, value, region)
                           && (kind == 1 || kind == 2);
        if (what == ConvertDrawn::Surface ? id.featurePartID() > 0 && !slope : slope)
            return true;
    }
    return false;
}

// Across the road at the height of its line (its crossfall is small).
bool convertRoadDrawnAtOffset(double offset, double side = 1.0, ConvertDrawn what = ConvertDrawn::Surface)
{
    const ConvertState& s = convertState();
    return convertRoadDrawnAt(s.centre + s.across * (offset * side), what);
}

// How far right of its line the road is drawn, to 2 cm; -1 when the line
// itself is not drawn as the road.
double convertDrawnEdge(double side = 1.0)
{
    if (!convertRoadDrawnAtOffset(0.0))
        return -1.0;
    double on = 0.0, off = 25.0;
    if (convertRoadDrawnAtOffset(off, side))
        return off;
    while (off - on > 0.02) {
        const double middle = (on + off) / 2.0;
        (convertRoadDrawnAtOffset(middle, side) ? on : off) = middle;
    }
    return on;
}

// The road's line: a point a sixth along it, on its first tangent, and the
// direction across it to the right.
bool convertFindLine()
{
    ConvertState& s = convertState();
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const kvon::Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    if (!db)
        return false;
    const kvon::ClassFeatureID id(kvon::ConstrainedDefinition::DbClassID(db), s.definition);
    const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        doc->sessionHandler(), id);
    const auto line = road ? road->horizontalGeometry() : nullptr;
    kvon::Vec3d p;
    kvon::ModelCore::HorizLocation at;
    if (!line || !line->getPointAtStation(line->getStartStation() + line->getLength() / 6.0, p)
        || !line->getGeomDataNearPoint(p, at))
        return convertFail(QStringLiteral("the converted road has no line"));
    s.across = kvon::Vec3d(at.direction.y, -at.direction.x, 0.0);
    s.roadRow = int64_t(oriv::e2e::modelFileValue(convertFlow().model,
                                                  "SELECT r.\"ID\" FROM \"Road\" AS r, \"ConstrainedDefinition\" AS d "
                                                  "WHERE r.\"ParentGuid\" = d.\"Guid\" AND d.\"ID\" = ?",
                                                  s.definition)
                            .value_or(-1));
    if (!convertOnGround(p.x, p.y, s.centre))
        return convertFail(QStringLiteral("the ground under the road's line is not drawn"));
    return true;
}

// The wheel turned over the road until a lane is some 40 pixels wide, as a
// user zooms in to click one.
bool convertZoomOnRoad()
{
    ConvertState& s = convertState();
    if (!s.settled())
        return false;
    if (s.across.x == 0.0 && s.across.y == 0.0 && !convertFindLine())
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (!gc)
        return false;
    const kvon::Vec3d a = gc->world2Screen(s.centre), b = gc->world2Screen(s.centre + s.across * 3.5);
    if (std::hypot(a.x - b.x, a.y - b.y) >= 40.0)
        return true;
    if (++s.notches > 30)
        return convertFail(QStringLiteral("the wheel does not bring the road nearer"));
    kvon::KvonView* view = oriv::e2e::activeView();
    const QPointF at(a.x, a.y);
    QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    s.settled = oriv::e2e::SceneSettled();
    return false;
}

// Beside the converted road's surface its side slopes are drawn, from its
// gradings' edges out to their daylight lines (as the model keeps them,
// filed anew with its components), and the ground is cut for them. Where
// the widest slope in sight lies (a cut if there is one), the id image
// names the road's slope, not its components, and in the picture (where a
// ground not cut for it would cover it) its pixel is not the ground's
// beyond the daylight line.
bool convertSlopesDrawn()
{
    ConvertState& s = convertState();
    if (!s.settled())
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const QImage shot = view ? oriv::e2e::screenFrame(*view) : QImage();
    if (!gc || !doc || !doc->Model() || shot.isNull())
        return false;
    if (s.roadRow < 0 && !convertFindLine())
        return false;
    std::vector<kvon::StoredTerrainOperation> rows;
    if (!kvon::TerrainOperationTable::Read(*doc->Model()->Db(), kvon::BBox2d(), rows))
        return convertFail(QStringLiteral("the model's gradings cannot be read"));
    // The widest slope whose middle is in sight, cuts first.
    struct Slope {
        kvon::Vec3d middle, beyond; // beyond: 3 m past its daylight line, on the ground
        double width = 0.0;
        bool cut = false;
    } best;
    size_t gradings = 0, points = 0;
    double widest = 0.0;
    for (const auto& row : rows) {
        const auto grading = row.owner.featureID() == s.roadRow
                                 ? std::dynamic_pointer_cast<const kvon::Grading>(row.operation())
                                 : nullptr;
        if (!grading)
            continue;
        ++gradings;
        const auto& edge = grading->tiedEdge();
        const auto& daylight = grading->boundaries().daylight;
        for (size_t i = 0; i < std::min(edge.size(), daylight.size()); ++i) {
            const kvon::Vec3d middle = (edge[i] + daylight[i]) * 0.5;
            const double width = std::hypot(daylight[i].x - edge[i].x, daylight[i].y - edge[i].y);
            const bool cut = daylight[i].z > edge[i].z;
            ++points;
            widest = std::max(widest, width);
            const kvon::Vec3d at = gc->world2Screen(middle);
            if (at.z <= 0.0 || at.x < 20 || at.y < 60 || at.x > view->width() - 20 || at.y > view->height() - 20)
                continue;
            if (width > 0.0 && std::make_pair(cut, width) > std::make_pair(best.cut, best.width))
                best = {middle, daylight[i] + (daylight[i] - edge[i]) * (3.0 / width), width, cut};
        }
    }
    convertFlow().note(QStringLiteral("slopes of %1 gradings (%4 stations, the widest %5 m), the widest in sight %2 m, a %3")
                           .arg(gradings)
                           .arg(best.width, 0, 'f', 2)
                           .arg(best.cut ? QStringLiteral("cut") : QStringLiteral("fill"))
                           .arg(points)
                           .arg(widest, 0, 'f', 2));
    if (!(best.width > 0.3))
        return convertFail(QStringLiteral("the converted road has no side slope in sight"));
    if (!convertRoadDrawnAt(best.middle, ConvertDrawn::Slopes))
        return convertFail(QStringLiteral("the converted road's side slope is not drawn where its grading lies"));
    // In the picture, the slope is not the ground beside it (the road is
    // selected: its slopes are lit with it).
    const auto colourAt = [&](const kvon::Vec3d& p) {
        const kvon::Vec3d at = gc->world2Screen(p);
        return shot.pixelColor(QPoint(int(std::lround(at.x * shot.width() / view->width())),
                                      int(std::lround(at.y * shot.height() / view->height()))));
    };
    const QColor slope = colourAt(best.middle), ground = colourAt(best.beyond);
    convertFlow().note(QStringLiteral("slopes drawn %1,%2,%3 beside ground %4,%5,%6")
                           .arg(slope.red()).arg(slope.green()).arg(slope.blue())
                           .arg(ground.red()).arg(ground.green()).arg(ground.blue()));
    if (std::abs(slope.red() - ground.red()) + std::abs(slope.green() - ground.green())
            + std::abs(slope.blue() - ground.blue()) < 40)
        return convertFail(QStringLiteral("the converted road's side slope looks like the ground beside it"));
    if (!shot.save(QDir(convertFlow().out).filePath(QStringLiteral("slopes.png"))))
        return convertFail(QStringLiteral("no screenshot of the converted road's slopes"));
    return true;
}

// A click in the middle of the right lane, once the converted road is
// drawn again.
bool convertClickLane()
{
    ConvertState& s = convertState();
    if (!s.settled())
        return false;
    s.edgeBefore = convertDrawnEdge();
    // At least the 3.5 m lane, give or take the view's slant.
    if (s.edgeBefore < 3.0 || s.edgeBefore > 7.0)
        return convertFail(QStringLiteral("the converted road is drawn %1 m right of its line").arg(s.edgeBefore));
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const kvon::Vec3d at = gc->world2Screen(s.centre + s.across * 1.75);
    const QPoint pixel(int(std::lround(at.x)), int(std::lround(at.y)));
    oriv::e2e::focusView();
    QTimer::singleShot(0, oriv::e2e::activeView(), [pixel] {
        oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    });
    return true;
}

// The colour the view draws the road in at a ground point (found as the
// renderer finds it: the drawn part, else its road); none when plain.
std::optional<kvon::Color> convertHighlightAt(const kvon::Vec3d& ground, QString& drawn)
{
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const kvon::Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    const auto highlights = gc ? gc->drawnHighlights() : nullptr;
    if (!db || !highlights)
        return std::nullopt;
    const kvon::Vec3d screen = gc->world2Screen(ground);
    const kvon::Vec<2, int> pixel(int(std::lround(screen.x)), int(std::lround(screen.y)));
    std::vector<kvon::ObjectInfo> ids;
    gc->getIDsInRegion(pixel, pixel, 1u, ids);
    for (const kvon::ObjectInfo& id : ids) {
        if (id.classID() != db->GetClassID(L"Road") || id.featureID() != convertState().roadRow)
            continue;
        drawn = QStringLiteral("%1/%2/%3").arg(id.classID()).arg(id.featureID()).arg(id.featurePartID());
        auto it = highlights->find(id);
        if (it == highlights->end() && id.featurePartID() != -1)
            it = highlights->find(id.getParentFeature());
        if (it != highlights->end())
            return it->second;
        return std::nullopt;
    }
    return std::nullopt;
}

// A click on the ground beside the road clears the selection; a click on
// its left lane then selects the road through its definition.
bool convertSelectRoad()
{
    ConvertState& s = convertState();
    if (!s.settled())
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const auto pixelAt = [gc](const kvon::Vec3d& world) {
        const kvon::Vec3d at = gc->world2Screen(world);
        return QPoint(int(std::lround(at.x)), int(std::lround(at.y)));
    };
    const QPoint beside = pixelAt(s.centre + s.across * 15.0), left = pixelAt(s.centre - s.across * 1.75);
    oriv::e2e::focusView();
    QTimer::singleShot(0, oriv::e2e::activeView(), [beside, left] {
        for (const QPoint& pixel : {beside, left}) {
            oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
            oriv::e2e::sendMouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
            oriv::e2e::sendMouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
        }
    });
    return true;
}

// The pointer moved, without a click, to the middle of the right lane
// once the road's definition is the only selection.
bool convertHoverLane()
{
    ConvertState& s = convertState();
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const kvon::Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    if (!db || !selection)
        return false;
    const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
    s.highlightDetail = QStringLiteral("only selected %1/%2").arg(only.classID).arg(only.featureID);
    if (only != kvon::ClassFeatureID(kvon::ConstrainedDefinition::DbClassID(db), s.definition))
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const kvon::Vec3d at = gc->world2Screen(s.centre + s.across * 1.75);
    const QPoint pixel(int(std::lround(at.x)), int(std::lround(at.y)));
    QTimer::singleShot(0, oriv::e2e::activeView(),
                       [pixel] { oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton); });
    return true;
}

// Only the hovered lane is drawn in the hover colour: parts of the road
// alone light up, and the lane across the line from it does not.
bool convertHoverLit()
{
    ConvertState& s = convertState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto manager = view ? view->getHighlightingManager() : nullptr;
    if (!manager)
        return false;
    const std::map<kvon::ObjectInfo, kvon::Color> over = manager->getMouseOver();
    QString lane, other;
    const std::optional<kvon::Color> hovered = convertHighlightAt(s.centre + s.across * 1.75, lane);
    const std::optional<kvon::Color> across = convertHighlightAt(s.centre - s.across * 1.75, other);
    const auto look = [&over](const std::optional<kvon::Color>& drawn) {
        if (!drawn)
            return QStringLiteral("plain");
        return !over.empty() && *drawn == over.begin()->second ? QStringLiteral("in the hover colour")
                                                               : QStringLiteral("in another colour");
    };
    s.highlightDetail = QStringLiteral("%1 hovered, lane drawn as %2 %3, other as %4 %5")
                            .arg(over.size()).arg(lane, look(hovered)).arg(other, look(across));
    if (over.empty() || !hovered || *hovered != over.begin()->second)
        return false;
    for (const auto& entry : over)
        if (entry.first.featurePartID() == -1)
            return convertFail(QStringLiteral("the hover lights a whole feature: ") + s.highlightDetail);
    if (across && *across == *hovered)
        return convertFail(QStringLiteral("the hover lights the other lane too: ") + s.highlightDetail);
    convertFlow().note(QStringLiteral("lane hovered: ") + s.highlightDetail);
    return true;
}

// The clicked lane is drawn in the view's selection colour, the lane
// across the line from it is not.
bool convertLaneHighlighted()
{
    ConvertState& s = convertState();
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto manager = view ? view->getHighlightingManager() : nullptr;
    if (!context || !context->isRoadComponentSubSelected() || !manager)
        return false;
    QString lane, other;
    const std::optional<kvon::Color> clicked = convertHighlightAt(s.centre + s.across * 1.75, lane);
    const std::optional<kvon::Color> across = convertHighlightAt(s.centre - s.across * 1.75, other);
    const kvon::ObjectInfo sub = context->getActiveRoadModelSubSelection();
    s.highlightDetail = QStringLiteral("sub-selection %1/%2/%3, lane drawn as %4 %5, other as %6 %7")
                            .arg(sub.classID()).arg(sub.featureID()).arg(sub.featurePartID())
                            .arg(lane, clicked ? QStringLiteral("highlighted") : QStringLiteral("plain"))
                            .arg(other, across ? QStringLiteral("highlighted") : QStringLiteral("plain"));
    if (!clicked || *clicked != manager->getSelectionColor(0) || (across && *across == *clicked))
        return false;
    convertFlow().note(QStringLiteral("lane highlighted: ") + s.highlightDetail);
    return true;
}

// The visible cross-section plot in its dock; null when hidden.
QWidget* convertSectionPlot()
{
    QWidget* window = oriv::e2e::mainWindow();
    auto* dock = window ? window->findChild<QDockWidget*>(QStringLiteral("RoadCrossSectionDock")) : nullptr;
    if (!dock || !dock->isVisible())
        return nullptr;
    for (QWidget* widget : dock->findChildren<QWidget*>())
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "kvon::RoadCrossSectionWidget")
            return widget;
    return nullptr;
}

// The road's line right-clicked, as a user asks for its section.
bool convertRightClickRoad()
{
    ConvertState& s = convertState();
    const kvon::Vec3d at = oriv::e2e::activeGC()->world2Screen(s.centre);
    oriv::e2e::clickViewLater(QPoint(int(std::lround(at.x)), int(std::lround(at.y))), Qt::RightButton);
    return true;
}

// Once the lane's own edit tool is up, the section is still shown.
bool convertSectionKept()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
    // By name: the tool lives in the roads plug-in, which tests do not link.
    kvon::Tool* tool = tools ? tools->CurrentTool() : nullptr;
    if (!tool || QLatin1String(tool->metaObject()->className()) != "kvon::ComponentRoadEditTool")
        return false;
    if (!convertSectionPlot())
        return convertFail(QStringLiteral("the cross-section panel is hidden while the lane is selected"));
    convertFlow().note(QStringLiteral("section kept while the lane is edited"));
    return true;
}

double convertLeadingNumber(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("-?[0-9]+([.,][0-9]+)?")).match(text);
    return m.hasMatch() ? m.captured(0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : -1.0;
}

// The lane's rows in the stack; its width typed 0.5 m wider, Return.
bool convertWidenLane()
{
    ConvertState& s = convertState();
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    auto* row = oriv::e2e::stackRow(QStringLiteral("Width"));
    if (!context || !context->isRoadComponentSubSelected() || !row)
        return false;
    s.lane = context->getActiveRoadModelSubSelection().featurePartID();
    const QString shown = oriv::e2e::stackShown(QStringLiteral("Width"));
    s.laneWidth = convertLeadingNumber(shown);
    if (!shown.endsWith(QLatin1String(" m")) || std::abs(s.laneWidth - 3.5) > 1e-6)
        return convertFail(QStringLiteral("the lane's Width row shows '%1'").arg(shown));
    if (convertStoredLaneWidth(s.definition, s.lane) != -1.0)
        return convertFail(QStringLiteral("lane %1 has a width of its own before the edit").arg(s.lane));
    convertFlow().note(QStringLiteral("lane %1 width %2").arg(s.lane).arg(shown));
    auto* edit = row->valueEditor();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(s.laneWidth + 0.5));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool convertLaneWidened()
{
    ConvertState& s = convertState();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit road component"))
        return false;
    const double stored = convertStoredLaneWidth(s.definition, s.lane);
    if (std::abs(stored - (s.laneWidth + 0.5)) > 1e-6)
        return convertFail(QStringLiteral("the lane stored %1 m").arg(stored));
    // Polled until the road is drawn again (the edit tool's grips keep the
    // scene from settling).
    s.edgeWidened = convertDrawnEdge();
    // The drawn edge moves out by the half metre, give or take a pixel.
    if (s.edgeWidened < s.edgeBefore + 0.3)
        return false;
    convertFlow().note(QStringLiteral("lane widened stored %1, drawn edge %2 -> %3")
                           .arg(stored).arg(s.edgeBefore).arg(s.edgeWidened));
    // Its junction follows in the same step: the arm as much wider.
    const double arm = convertArmHalfWidth(s.definition);
    convertFlow().note(QStringLiteral("junction arms widened %1 from %2").arg(arm).arg(s.armConverted));
    if (std::abs(arm - s.armConverted - 0.5) > 0.01)
        return convertFail(QStringLiteral("the junction's arm on the road is %1 m wide, not %2 m")
                               .arg(2.0 * arm)
                               .arg(2.0 * (s.armConverted + 0.5)));
    return true;
}

bool convertLaneRestored()
{
    ConvertState& s = convertState();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Convert to component road"))
        return false;
    const double stored = convertStoredLaneWidth(s.definition, s.lane);
    if (stored != -1.0)
        return convertFail(QStringLiteral("after the undo the lane stores %1 m").arg(stored));
    const double edge = convertDrawnEdge();
    if (std::abs(edge - s.edgeBefore) > 0.15)
        return false;
    convertFlow().note(QStringLiteral("lane restored, drawn edge %1").arg(edge));
    const double arm = convertArmHalfWidth(s.definition);
    convertFlow().note(QStringLiteral("junction arms restored %1").arg(arm));
    if (std::abs(arm - s.armConverted) > 1e-6)
        return convertFail(QStringLiteral("the undo left the junction's arm %1 m wide").arg(2.0 * arm));
    return true;
}

bool convertUndone()
{
    ConvertState& s = convertState();
    if (convertStoredLanes(s.definition) != 0 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    convertFlow().note(QStringLiteral("components undone"));
    return true;
}

// ---------------------------------------------------------------- decorations

// The road's decorations as stored: their count, and a member of the n-th.
qint64 convertDecorations()
{
    return qint64(oriv::e2e::modelFileValue(
                      convertFlow().model,
                      "SELECT json_array_length(json_extract(\"DesignGeometry\", '$.ComponentModel.Decorations')) "
                      "FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
                      convertState().definition)
                      .value_or(-1));
}

double convertDecorationValue(int n, const char* member)
{
    const QByteArray sql = QByteArray("SELECT json_extract(\"DesignGeometry\", '$.ComponentModel.Decorations[")
                           + QByteArray::number(n) + "]." + member + "') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?";
    return oriv::e2e::modelFileValue(convertFlow().model, sql, convertState().definition).value_or(NAN);
}

QString convertCurrentToolClass()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool ? QString::fromLatin1(tool->metaObject()->className()) : QString();
}

bool convertTriggerCommand(const char* objectName)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    QAction* command = app ? app->GetActionManager().FindActionByObjectName(QLatin1String(objectName)) : nullptr;
    if (!command)
        return convertFail(QStringLiteral("no command %1").arg(QLatin1String(objectName)));
    if (!command->isEnabled())
        return false; // enabled by the window's next refresh
    oriv::e2e::focusView();
    command->trigger();
    return true;
}

// The screen box over the lights' track near the road's sixth: from the
// ground to above their heads, 15 m along the road either way.
QRect convertLightsBox()
{
    ConvertState& s = convertState();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const kvon::Vec3d along(-s.across.y, s.across.x, 0.0);
    const kvon::Vec3d track = s.centre + s.across * convertDecorationValue(0, "Offset");
    QRect box;
    for (double a : {-15.0, 15.0})
        for (double up : {0.0, 9.0}) {
            const kvon::Vec3d at = gc->world2Screen(track + along * a + kvon::Vec3d(0, 0, up));
            box |= QRect(QPoint(int(at.x), int(at.y)), QSize(1, 1));
        }
    return box.adjusted(-20, -20, 20, 20).intersected(oriv::e2e::activeView()->rect());
}

// How the view holds the road's first decoration: its places among the
// tiles' placed models, and its triangles baked into the tiles' meshes.
struct ConvertLightsHeld {
    size_t instances = 0;
    size_t baked = 0;
};
ConvertLightsHeld convertLightsHeld()
{
    ConvertState& s = convertState();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const int64_t id = int64_t(convertDecorationValue(0, "Id"));
    const auto isLight = [&](const kvon::ObjectInfo& o) {
        return o.featureID() == s.roadRow && o.featurePartID() == id;
    };
    ConvertLightsHeld held;
    const auto list = gc ? gc->renderList() : nullptr;
    for (const auto& entry : list ? list->snapshot() : kvon::RenderList::Snapshot()) {
        for (const auto& placed : entry->instances)
            for (size_t i = 0; i < placed->count(); ++i)
                held.instances += isLight(placed->object(i)) ? 1 : 0;
        for (const auto& tree : entry->meshes)
            for (size_t t = 0; t < tree->mesh().triangleCount(); ++t)
                held.baked += isLight(tree->mesh().triangleObject(t)) ? 1 : 0;
    }
    return held;
}

// The lights' places from their start, shifted by their spacing offset,
// to their end at their spacing.
size_t convertLightsExpected()
{
    const double span = std::abs(convertDecorationValue(0, "End") - convertDecorationValue(0, "Start"));
    const double spacing = convertDecorationValue(0, "Spacing"), shift = convertDecorationValue(0, "SpacingOffset");
    if (!std::isfinite(span) || !(spacing > 0.0) || !std::isfinite(shift) || shift > span)
        return 0;
    return size_t(std::floor((span - shift) / spacing + 1e-6)) + 1;
}

// The lights drawn as instances of their model, one per place, none baked.
bool convertLightsAsInstances(const char* when)
{
    const ConvertLightsHeld held = convertLightsHeld();
    if (held.baked > 0)
        return convertFail(QStringLiteral("%1 triangles of the lights baked into the road's mesh").arg(held.baked));
    if (held.instances != convertLightsExpected()) {
        // Named once per count, so a timeout shows what the view held.
        static QString waited;
        const QString now = QStringLiteral("waiting %1: %2 of %3 instances")
                                .arg(QLatin1String(when)).arg(held.instances).arg(convertLightsExpected());
        if (now != waited)
            convertFlow().note(waited = now);
        return false; // drawn with the road's next tiles
    }
    convertFlow().note(QStringLiteral("lights %1: %2 instances").arg(QLatin1String(when)).arg(held.instances));
    return true;
}

// Where the view draws the road's first decoration (the id image a click
// resolves), else none.
std::optional<QPoint> convertLightPixel()
{
    ConvertState& s = convertState();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const QRect box = convertLightsBox();
    const int64_t id = int64_t(convertDecorationValue(0, "Id"));
    for (int y = box.top(); gc && y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2) {
            std::vector<kvon::ObjectInfo> ids;
            gc->getIDsInRegion(kvon::Vec<2, int>(x, y), kvon::Vec<2, int>(x, y), 1u, ids);
            for (const kvon::ObjectInfo& o : ids)
                if (o.featureID() == s.roadRow && o.featurePartID() == id)
                    return QPoint(x, y);
        }
    return std::nullopt;
}

bool convertPlaceToolUp()
{
    if (convertCurrentToolClass() != QLatin1String("kvon::ComponentRoadDecorationPlaceTool"))
        return false;
    const QString tip = oriv::e2e::messageBarText();
    if (!tip.contains(QLatin1String("Hover over the road to select a track")))
        return false;
    convertFlow().note(QStringLiteral("place tool tip: ") + tip);
    return true;
}

// A click on the road 5 m right of its line: the lights' track.
bool convertClickTrack()
{
    ConvertState& s = convertState();
    const kvon::Vec3d at = oriv::e2e::activeGC()->world2Screen(s.centre + s.across * 5.0);
    oriv::e2e::clickViewLater(QPoint(int(std::lround(at.x)), int(std::lround(at.y))), Qt::LeftButton);
    return true;
}

bool convertLightsPlaced()
{
    ConvertState& s = convertState();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Add Decoration") || convertDecorations() != 1)
        return false;
    const double offset = convertDecorationValue(0, "Offset");
    if (std::abs(offset - 5.0) > 1.0)
        return convertFail(QStringLiteral("the lights stand %1 m right of the line, not 5 m").arg(offset));
    // The one-shot tool ends with the placement.
    if (convertCurrentToolClass() == QLatin1String("kvon::ComponentRoadDecorationPlaceTool") || !s.settled())
        return false;
    const std::optional<QPoint> light = convertLightPixel();
    if (!light || !convertLightsAsInstances("placed"))
        return false; // drawn with the road's next tiles
    convertFlow().note(QStringLiteral("lights placed from %1 to %2 at %3 m, drawn at %4,%5")
                           .arg(convertDecorationValue(0, "Start")).arg(convertDecorationValue(0, "End"))
                           .arg(offset).arg(light->x()).arg(light->y()));
    return true;
}

// A click on the ground well beside the road lets it go: the lights are
// shot on the road as it is drawn unselected.
bool convertClickBeside()
{
    ConvertState& s = convertState();
    const kvon::Vec3d at = oriv::e2e::activeGC()->world2Screen(s.centre + s.across * 40.0);
    oriv::e2e::clickViewLater(QPoint(int(std::lround(at.x)), int(std::lround(at.y))), Qt::LeftButton);
    return true;
}

bool convertShootLights()
{
    ConvertState& s = convertState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto manager = view ? view->getHighlightingManager() : nullptr;
    QString drawn;
    if (!s.settled() || convertHighlightAt(s.centre + s.across * 1.75, drawn) || !convertLightPixel())
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(convertFlow().out).filePath(QStringLiteral("lights.png"))))
        return convertFail(QStringLiteral("no screenshot of the lights"));
    convertFlow().note(QStringLiteral("lights shot"));
    return manager != nullptr;
}

// A light clicked: the decoration is sub-selected and its edit tool starts.
bool convertClickLight()
{
    ConvertState& s = convertState();
    if (!s.settled())
        return false;
    const std::optional<QPoint> light = convertLightPixel();
    if (!light)
        return false;
    oriv::e2e::clickViewLater(*light, Qt::LeftButton);
    return true;
}

std::vector<kvon::ComponentRangeGripBase*> convertGrips()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    std::vector<kvon::ComponentRangeGripBase*> grips;
    for (kvon::Gizmo* gizmo : tool ? tool->AllGizmos() : std::vector<kvon::Gizmo*>())
        if (auto* grip = dynamic_cast<kvon::ComponentRangeGripBase*>(gizmo))
            grips.push_back(grip);
    return grips;
}

bool convertEditToolUp()
{
    if (convertCurrentToolClass() != QLatin1String("kvon::ComponentRoadDecorationEditTool") || convertGrips().size() != 2)
        return false;
    convertFlow().note(QStringLiteral("decoration edit tool with %1 grips").arg(convertGrips().size()));
    return true;
}

// The end grip's station typed 20 m back, as its field's Return sets it.
bool convertMoveEndGrip()
{
    const std::vector<kvon::ComponentRangeGripBase*> grips = convertGrips();
    if (grips.size() != 2)
        return false;
    const double end = convertDecorationValue(0, "End");
    if (!grips[1]->setToStation(end - 20.0))
        return convertFail(QStringLiteral("the end grip refused station %1").arg(end - 20.0));
    convertState().decorationEnd = end;
    return true;
}

bool convertEndMoved()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Component Decoration grip edit"))
        return false;
    const double end = convertDecorationValue(0, "End");
    if (std::abs(end - (convertState().decorationEnd - 20.0)) > 1e-6)
        return convertFail(QStringLiteral("the lights end at %1 after the grip edit").arg(end));
    if (!convertLightsAsInstances("shortened"))
        return false;
    convertFlow().note(QStringLiteral("lights end moved to %1").arg(end));
    return true;
}

// The lights' spacing and spacing offset typed in the decoration's
// Dimensions rows: stored, each one undo step, drawn at the new places.
bool convertTypeSpacing(const char* title, const char* text)
{
    return oriv::e2e::typeIntoRow(QLatin1String(title), QLatin1String(text));
}

bool convertSpaced(const char* member, double value, const char* when)
{
    // Each its own undo step: two Undos later take back both, not the lights.
    if (convertDecorationValue(0, member) != value || oriv::e2e::undoText() == QLatin1String("Undo: Add Decoration"))
        return false;
    if (!convertLightsAsInstances(when))
        return false; // drawn with the road's next tiles
    convertFlow().note(QStringLiteral("lights %1 %2 '%3'").arg(QLatin1String(member)).arg(value).arg(oriv::e2e::undoText()));
    return true;
}

// The plan direction of the model's x axis at the first light's place
// (the one at the lowest station stays first while only its turn changes);
// zero while none is drawn.
kvon::Vec3d convertFirstLightAxis()
{
    ConvertState& s = convertState();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const int64_t id = int64_t(convertDecorationValue(0, "Id"));
    const auto list = gc ? gc->renderList() : nullptr;
    kvon::Vec3d axis;
    double nearest = INFINITY;
    for (const auto& entry : list ? list->snapshot() : kvon::RenderList::Snapshot())
        for (const auto& placed : entry->instances)
            for (size_t i = 0; i < placed->count(); ++i) {
                const kvon::ObjectInfo& o = placed->object(i);
                if (o.featureID() != s.roadRow || o.featurePartID() != id)
                    continue;
                const kvon::Vec3d at = placed->placement(i).transformPoint(kvon::Vec3d(0, 0, 0));
                const double key = at.x * 1e-3 + at.y; // any fixed order picks the same light
                if (key < nearest) {
                    nearest = key;
                    const kvon::Vec3d x = placed->placement(i).transformVector(kvon::Vec3d(1, 0, 0));
                    axis = kvon::Vec3d(x.x, x.y, 0.0).normalized();
                }
            }
    return axis;
}

// The first decoration's stored turn about its vertical axis.
double convertRotation()
{
    const QByteArray sql = "SELECT json_extract(\"DesignGeometry\", '$.ComponentModel.Decorations[0].Transform.rotation[2]')"
                           " FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?";
    return oriv::e2e::modelFileValue(convertFlow().model, sql, convertState().definition).value_or(NAN);
}

kvon::Vec3d& convertAxisBefore()
{
    static kvon::Vec3d before;
    return before;
}

bool convertKeepAxis()
{
    convertAxisBefore() = convertFirstLightAxis();
    return convertAxisBefore().length() > 0.0;
}

// Rotation typed into the card: stored as the decoration's turn about its
// vertical axis, one undo step, and the lights drawn turned by it.
bool convertTurned(double degrees)
{
    const kvon::Vec3d& before = convertAxisBefore();
    if (convertRotation() != degrees || oriv::e2e::undoText() == QLatin1String("Undo: Add Decoration"))
        return false;
    const kvon::Vec3d after = convertFirstLightAxis();
    const double turn = std::acos(std::clamp(before.dot(after), -1.0, 1.0)) * 180.0 / M_PI;
    if (after.length() == 0.0 || std::abs(turn - std::abs(degrees)) > 1.0)
        return false; // drawn with the road's next tiles
    convertFlow().note(QStringLiteral("lights turned %1 drawn %2").arg(degrees).arg(std::lround(turn)));
    return true;
}

bool convertUndoneTo(const char* undo, qint64 decorations, const char* note)
{
    if (oriv::e2e::undoText() != QLatin1String(undo) || convertDecorations() != decorations)
        return false;
    convertFlow().note(QLatin1String(note));
    return true;
}

// The split tool's click at the middle of the lights' range.
bool convertClickSplit()
{
    ConvertState& s = convertState();
    if (convertCurrentToolClass() != QLatin1String("kvon::ComponentRoadDecorationSplitTool"))
        return false;
    // The road's sixth lies inside the lights' range.
    const kvon::Vec3d at = oriv::e2e::activeGC()->world2Screen(s.centre + s.across * 5.0);
    oriv::e2e::clickViewLater(QPoint(int(std::lround(at.x)), int(std::lround(at.y))), Qt::LeftButton);
    return true;
}

bool convertLightsSplit()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Split decoration") || convertDecorations() != 2)
        return false;
    convertFlow().note(QStringLiteral("lights split at %1").arg(convertDecorationValue(0, "End")));
    if (convertDecorationValue(0, "End") != convertDecorationValue(1, "Start"))
        return convertFail(QStringLiteral("the split pieces do not meet"));
    return true;
}

bool convertPressDelete()
{
    if (!convertEditToolUp())
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Delete);
    return true;
}

std::vector<Step> convertSteps()
{
    oriv::e2e::Flow& flow = convertFlow();
    ConvertState& s = convertState();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("Design Roads"), &convertStartRoadTool});
    steps.push_back({QStringLiteral("the Type picker"), &convertOpenTypePicker});
    steps.push_back({QStringLiteral("the street style chosen, OK"), &convertChooseStreetStyle});
    steps.push_back({QStringLiteral("the tool's style"), &convertTypeShown});
    steps.push_back({QStringLiteral("three clicks and Return"), &convertDrawRoad});
    steps.push_back({QStringLiteral("the road stored in its style"), &convertRoadStored});
    steps.push_back({QStringLiteral("Lanes Forward"), [] { return oriv::e2e::clickStackMode(QStringLiteral("Lanes Forward")); }});
    steps.push_back({QStringLiteral("the lane-zone gizmo"), &convertZoneGizmoShown});
    steps.push_back({QStringLiteral("Geometry"), [] { return oriv::e2e::clickStackMode(QStringLiteral("Geometry")); }});
    steps.push_back({QStringLiteral("a right-click on the road"),
                     [&s] { return oriv::e2e::rightClickSelectedRoad(s.onRoad); }});
    steps.push_back({QStringLiteral("Convert to Component Road"),
                     [&flow] { return oriv::e2e::chooseConvertToComponentRoad(flow); }});
    steps.push_back({QStringLiteral("the panel's assembly link"), [&flow] { return oriv::e2e::openAssemblyBrowser(flow); }});
    steps.push_back({QStringLiteral("the assembly clicked in the content browser"),
                     [&flow] { return oriv::e2e::pickAssembly(flow, QLatin1String(kConvertAssembly)); }});
    steps.push_back({QStringLiteral("Convert"), [&flow] { return oriv::e2e::pressConvert(flow); }});
    steps.push_back({QStringLiteral("the components stored, one undo step"), &convertStored});
    steps.push_back({QStringLiteral("the side slopes drawn, the ground cut for them"), &convertSlopesDrawn});
    steps.push_back({QStringLiteral("the wheel over the road"), &convertZoomOnRoad});
    steps.push_back({QStringLiteral("the road selected by a click"), &convertSelectRoad});
    steps.push_back({QStringLiteral("the pointer over the right lane"), &convertHoverLane});
    steps.push_back({QStringLiteral("only the hovered lane lit"), &convertHoverLit});
    steps.push_back({QStringLiteral("a right-click on the road's line"), &convertRightClickRoad});
    steps.push_back({QStringLiteral("choose Show Cross Section View"), [&flow] {
                         return oriv::e2e::chooseMenuItemNoted(flow, QStringLiteral("Show Cross Section View"));
                     }});
    steps.push_back({QStringLiteral("the section shown"), [] { return convertSectionPlot() != nullptr; }});
    steps.push_back({QStringLiteral("a click on a lane"), &convertClickLane});
    steps.push_back({QStringLiteral("the clicked lane highlighted"), &convertLaneHighlighted});
    steps.push_back({QStringLiteral("the section kept while the lane is edited"), &convertSectionKept});
    steps.push_back({QStringLiteral("the lane's Width 0.5 m wider"), &convertWidenLane});
    steps.push_back({QStringLiteral("the lane stored and drawn wider"), &convertLaneWidened});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the lane restored"), &convertLaneRestored});
    // The road's lights: placed on a track, drawn, their end moved by its
    // grip, split and deleted, each one undo step, each undone.
    steps.push_back({QStringLiteral("Escape ends the lane's edit tool"), [] {
                         if (convertCurrentToolClass() != QLatin1String("kvon::ComponentRoadEditTool"))
                             return true;
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return false;
                     }});
    steps.push_back({QStringLiteral("Place Decorations"),
                     [] { return convertTriggerCommand("RoadComponentModel_PlaceRoadDecorations_Action_ID"); }});
    steps.push_back({QStringLiteral("the place tool and its tip"), &convertPlaceToolUp});
    steps.push_back({QStringLiteral("the street light clicked in the content browser"),
                     [&flow] { return oriv::e2e::pickAssembly(flow, QStringLiteral("3D Model/Street Furniture/Street Light")); }});
    steps.push_back({QStringLiteral("a click on the road's track"), &convertClickTrack});
    steps.push_back({QStringLiteral("the lights stored and drawn"), &convertLightsPlaced});
    steps.push_back({QStringLiteral("a click beside the road"), &convertClickBeside});
    steps.push_back({QStringLiteral("the lights shot on the unselected road"), &convertShootLights});
    steps.push_back({QStringLiteral("a click on a light selects the road"), &convertClickLight});
    steps.push_back({QStringLiteral("a click on a light"), &convertClickLight});
    steps.push_back({QStringLiteral("the decoration edit tool"), &convertEditToolUp});
    steps.push_back({QStringLiteral("Spacing 25 typed"), [] { return convertTypeSpacing("Spacing", "25"); }});
    steps.push_back({QStringLiteral("the lights 25 m apart"), [] { return convertSpaced("Spacing", 25.0, "spaced"); }});
    steps.push_back({QStringLiteral("Spacing Offset 5 typed"), [] { return convertTypeSpacing("Spacing Offset", "5"); }});
    steps.push_back({QStringLiteral("the lights 5 m on"), [] { return convertSpaced("SpacingOffset", 5.0, "shifted"); }});
    steps.push_back({QStringLiteral("the first light's axis"), &convertKeepAxis});
    steps.push_back({QStringLiteral("Rotation 90 typed"), [] { return convertTypeSpacing("Rotation", "90"); }});
    steps.push_back({QStringLiteral("the lights turned"), [] { return convertTurned(90.0); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the lights' spacing restored"), [] {
                         if (convertDecorationValue(0, "Spacing") != 10.0 || convertDecorationValue(0, "SpacingOffset") != 0.0
                             || convertRotation() != 0.0 || !convertLightsAsInstances("restored"))
                             return false;
                         return convertUndoneTo("Undo: Add Decoration", 1, "lights spacing restored");
                     }});
    steps.push_back({QStringLiteral("a click on a light after the spacing"), &convertClickLight});
    steps.push_back({QStringLiteral("the decoration edit tool after the spacing"), &convertEditToolUp});
    steps.push_back({QStringLiteral("the end grip's station 20 m back"), &convertMoveEndGrip});
    steps.push_back({QStringLiteral("the lights' end moved"), &convertEndMoved});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the lights' end restored"),
                     [] { return convertUndoneTo("Undo: Add Decoration", 1, "lights end restored"); }});
    steps.push_back({QStringLiteral("a click on a light again"), &convertClickLight});
    steps.push_back({QStringLiteral("the decoration edit tool again"), &convertEditToolUp});
    steps.push_back({QStringLiteral("Split Decoration"),
                     [] { return convertTriggerCommand("RoadComponentModel_SplitRoadDecorations_Action_ID"); }});
    steps.push_back({QStringLiteral("a click where to split"), &convertClickSplit});
    steps.push_back({QStringLiteral("the lights split"), &convertLightsSplit});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the split undone"),
                     [] { return convertUndoneTo("Undo: Add Decoration", 1, "lights split undone"); }});
    steps.push_back({QStringLiteral("a click on a light to delete it"), &convertClickLight});
    steps.push_back({QStringLiteral("Delete"), &convertPressDelete});
    steps.push_back({QStringLiteral("the lights deleted"),
                     [] { return convertUndoneTo("Undo: Delete decoration", 0, "lights deleted"); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the delete undone"),
                     [] { return convertUndoneTo("Undo: Add Decoration", 1, "lights delete undone"); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the lights undone"),
                     [] { return convertUndoneTo("Undo: Convert to component road", 0, "lights undone"); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the components undone"), &convertUndone});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("convert flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = convertFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CONVERT_MODEL", "ORIV_E2E_CONVERT_OUT"))
        return 0;
    flow.logName = QStringLiteral("convert flow");
    flow.noteSteps = true;
    flow.giveUpMs = 260000;
    flow.stepMs = 20000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = convertSteps();
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* popup = QApplication::activePopupWidget();
        auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
        const kvon::ObjectInfo sub = context ? context->getActiveRoadModelSubSelection() : kvon::ObjectInfo();
        kvon::Tool* tool = oriv::e2e::activeView() && oriv::e2e::activeView()->GetToolManager()
                               ? oriv::e2e::activeView()->GetToolManager()->CurrentTool()
                               : nullptr;
        QStringList rows;
        auto* stack = kvon::uiplatform::stack::Stack::Instance();
        QWidget* column = stack ? stack->getQWidget() : nullptr;
        for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
            if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
                row && row->isVisibleTo(column))
                rows << row->titleLabel()->text();
        return QStringLiteral("undo '%1', modal %2, popup %3, sub-selection %4/%5/%6, tool %7, rows %8, drawn edges %9 m and %10 m")
            .arg(oriv::e2e::undoText(), modal ? modal->metaObject()->className() : "none",
                 popup ? popup->metaObject()->className() : "none")
            .arg(sub.classID()).arg(sub.featureID()).arg(sub.featurePartID())
            .arg(tool ? tool->metaObject()->className() : "none", rows.join(QLatin1Char(',')))
            .arg(convertDrawnEdge()).arg(convertDrawnEdge(-1.0)) + QStringLiteral(", ") + convertState().highlightDetail;
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
