// A plug-in for the sample-road-grips end-to-end test, built only with the
// tests. In the real program it opens the shipped "Sample Valley" from its
// tile and, as a user who goes straight to the model's roads:
// - with no road tool started in the session, looks down on Harbour Avenue,
//   a design road of the sample, and clicks it: its grips are drawn, its
//   stack shows the road's rows with the editable ones editable, and its
//   right-click menu holds the road's own commands; a click on its side
//   slope then selects the grading zone there, whose grips and labels come
//   from the grading the road filed in the terrain;
// - draws a road of four PIs across the sample's streets with the Design
//   Roads tool (junctions are made where it crosses them);
// - closes the model and opens the copy again from its tile, where no road
//   tool has run: Harbour Avenue as before; the drawn road shows its PI and
//   curve grips, its editable rows and its commands; a junction of it shows
//   its editable rows.
// It writes status.txt in ORIV_E2E_SAMPLEGRIPS_OUT and a screenshot of each
// selected road with its grips (opened-sample.png, reopened-sample.png,
// reopened-drawn.png) and of the zone (terrain-grading.png).

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/CFGradingZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>
#include <Framework/Tools/DrawTools/GradingUiHandlerMgr.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Studio/StudioMainWindow.h>

#include <QDir>
#include <QMenu>
#include <QTimer>

#include <optional>
#include <typeinfo>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;
using SampleGripType = kvon::DesignGeom::eGripType;

const QString kSampleGripsModel = QStringLiteral("Sample Valley");
const std::wstring kSampleGripsStreet = L"Harbour Avenue";
// Commands the menu of every design road offers, whatever its kind.
const QStringList kSampleGripsRoadCommands = {QStringLiteral("Add Structure"), QStringLiteral("Drainage"),
                                              QStringLiteral("Add Right of Way")};
// Polls a check may wait before it says what shows instead.
constexpr int kSampleGripsPolls = 100;

oriv::e2e::Flow& sampleGripsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SampleGripsState {
    oriv::e2e::SceneSettled settled;
    ClassFeatureID road;       // the road row being checked
    ClassFeatureID definition; // its design geometry
    ClassFeatureID junction;   // a junction the drawn road made
    Vec3d onRoad;              // a point of the road's first tangent (or the junction's middle)
    QPoint pixel;              // where the view draws it there
    std::vector<QPoint> pis;   // the drawn road's clicks
    std::vector<Vec3d> ground;
    int framesBefore = 0;
    int polls = 0;
};

SampleGripsState& sampleGripsState()
{
    static SampleGripsState state;
    return state;
}

bool sampleGripsFail(const QString& message)
{
    sampleGripsFlow().finish(false, message);
    return false;
}

// A check tried on every poll: true once it holds; once it has not held for
// a while, the flow fails saying what shows instead.
bool sampleGripsAwait(bool holds, const QString& otherwise)
{
    SampleGripsState& s = sampleGripsState();
    if (holds || ++s.polls >= kSampleGripsPolls) {
        s.polls = 0;
        return holds || sampleGripsFail(otherwise);
    }
    return false;
}

QString sampleGripsModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

QString sampleGripsToolName()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    return current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none");
}

// The definition's vertex `i` in model coordinates, as the file stores it.
std::optional<Vec3d> sampleGripsStoredPI(int i)
{
    const QByteArray at = "$.Vertices[" + QByteArray::number(i) + "].";
    const auto value = [&](const QByteArray& path) {
        return oriv::e2e::modelFileValue(sampleGripsModelFile(),
                                         "SELECT json_extract(\"DesignGeometry\", '" + path
                                             + "') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
                                         sampleGripsState().definition.featureID);
    };
    const auto rx = value("$.ReferencePoint[0]"), ry = value("$.ReferencePoint[1]");
    const auto x = value(at + "X"), y = value(at + "Y");
    if (!rx || !ry || !x || !y)
        return std::nullopt;
    return Vec3d(*rx + *x, *ry + *y, 0.0);
}

// The road row becomes the one checked: its definition and a point of its
// first tangent, clear of the curve at its second PI.
bool sampleGripsTakeRoad(const ClassFeatureID& road)
{
    SampleGripsState& s = sampleGripsState();
    kvon::ObjectInfo definition;
    if (!road.isValid()
        || !kvon::TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
            oriv::e2e::activeView()->Db(), kvon::ObjectInfo(road), definition))
        return sampleGripsFail(QStringLiteral("the road %1 has no design geometry").arg(road.featureID));
    s.road = road;
    s.definition = definition.classFeatureID();
    const std::optional<Vec3d> a = sampleGripsStoredPI(0), b = sampleGripsStoredPI(1);
    if (!a || !b)
        return sampleGripsFail(QStringLiteral("the road's definition holds no PIs"));
    s.onRoad = *a + (*b - *a) * 0.3;
    if (!oriv::e2e::activeGC()->findElevationECEF(s.onRoad))
        return sampleGripsFail(QStringLiteral("no ground under the road"));
    sampleGripsFlow().note(QStringLiteral("road %1 definition %2").arg(s.road.featureID).arg(s.definition.featureID));
    return true;
}

bool sampleGripsTakeStreet()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    kvon::DatabaseTable table(db, roads);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(db, roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == kSampleGripsStreet)
            return sampleGripsTakeRoad(ClassFeatureID(roads, id));
    }
    return sampleGripsFail(QStringLiteral("the sample has no %1").arg(QString::fromStdWString(kSampleGripsStreet)));
}

// The road the Design Roads tool drew: the newest definition's.
bool sampleGripsTakeDrawnRoad()
{
    const std::optional<double> road = oriv::e2e::modelFileValue(
        sampleGripsModelFile(), "SELECT r.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d "
                                "ON r.\"ParentGuid\" = d.\"Guid\" ORDER BY d.\"ID\" DESC LIMIT 1");
    return sampleGripsTakeRoad(
        ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Road"), int64_t(road.value_or(-1))));
}

// Straight down on the point from `height`, north up.
void sampleGripsLookDownOn(const Vec3d& point, double height)
{
    SampleGripsState& s = sampleGripsState();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(point + Vec3d(0.0, 0.0, height), point, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    s.settled = oriv::e2e::SceneSettled();
}

// Once the view is drawn, a pixel near `onRoad` where it draws the feature.
bool sampleGripsFindPixel(const ClassFeatureID& feature, const ClassFeatureID& alternative, const char* what)
{
    SampleGripsState& s = sampleGripsState();
    if (!s.settled())
        return false;
    const QPoint centre = oriv::e2e::screenPoint(s.onRoad);
    const QRect around(centre - QPoint(40, 40), QSize(81, 81));
    std::optional<QPoint> at = oriv::e2e::featureDrawnPixel(around, feature);
    if (!at && alternative.isValid())
        at = oriv::e2e::featureDrawnPixel(around, alternative);
    if (at)
        s.pixel = *at;
    return sampleGripsAwait(at.has_value(), QStringLiteral("the view does not draw the %1 where it lies").arg(QLatin1String(what)));
}

void sampleGripsClick(const QPoint& at)
{
    oriv::e2e::focusView();
    oriv::e2e::clickView(at);
}

std::vector<ClassFeatureID> sampleGripsSelected()
{
    std::vector<ClassFeatureID> selected;
    oriv::e2e::activeView()->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, selected, 2);
    return selected;
}

// The road selected and its alignment's grips drawn in the view: at least
// its ends, and with `curves` PI and curve grips as well.
bool sampleGripsGripsShown(const QString& when, bool curves)
{
    SampleGripsState& s = sampleGripsState();
    const std::vector<ClassFeatureID> selected = sampleGripsSelected();
    const bool roadSelected = selected.size() == 1 && (selected.front() == s.road || selected.front() == s.definition);
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
    int shown = 0, pis = 0, arcs = 0;
    for (unsigned i = 0; grips && tool && i < grips->getGripCount(); ++i) {
        const auto grip = grips->getGrip(i);
        Vec3d local;
        if (!grip->getControlPoint(local))
            continue;
        const Vec3d screen = tool->localEdit2Screen_D(local);
        if (screen.z < 0 || !oriv::e2e::activeView()->rect().contains(int(screen.x), int(screen.y)))
            continue;
        ++shown;
        pis += grip->getGripType() == SampleGripType::PointOfIntersection;
        arcs += grip->getGripType() == SampleGripType::CurveMidPoint;
    }
    const bool holds = roadSelected && shown >= 2 && (!curves || (pis > 0 && arcs > 0));
    if (!sampleGripsAwait(holds, QStringLiteral("%1: a click on the road shows %2 grips, %3 of PIs and %4 of curves "
                                                "(road selected %5, tool %6, edit gizmo %7)")
                                     .arg(when)
                                     .arg(shown)
                                     .arg(pis)
                                     .arg(arcs)
                                     .arg(roadSelected ? QStringLiteral("yes") : QStringLiteral("no"))
                                     .arg(sampleGripsToolName())
                                     .arg(gizmo ? QStringLiteral("yes") : QStringLiteral("no"))))
        return false;
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(sampleGripsFlow().out).filePath(when + QStringLiteral(".png")));
    sampleGripsFlow().note(QStringLiteral("grips %1: %2 shown, %3 of PIs, %4 of curves").arg(when).arg(shown).arg(pis).arg(arcs));
    return true;
}

// The stack's visible text rows as "title=editable" or "title=read-only".
QStringList sampleGripsStackRows()
{
    QStringList rows;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
            row && row->isVisibleTo(column))
            rows << row->titleLabel()->text()
                        + (row->getEditable() ? QStringLiteral("=editable") : QStringLiteral("=read-only"));
    return rows;
}

// The stack shows the rows `shown` and lets the user edit the rows `editable`.
bool sampleGripsStackRowsAre(const QString& when, const QStringList& shown, const QStringList& editable)
{
    bool holds = true;
    for (const QString& title : shown)
        holds = holds && oriv::e2e::stackRow(title);
    for (const QString& title : editable) {
        const auto* row = oriv::e2e::stackRow(title);
        holds = holds && row && row->getEditable();
    }
    const QString rows = sampleGripsStackRows().join(QLatin1Char(','));
    if (!sampleGripsAwait(holds, QStringLiteral("%1: the stack's rows are %2, not %3 editable")
                                     .arg(when, rows, editable.join(QLatin1Char(',')))))
        return false;
    sampleGripsFlow().note(QStringLiteral("stack %1: %2").arg(when, rows));
    return true;
}

// The open menu holds the road's own commands; it is closed again.
bool sampleGripsRoadMenu(const QString& when)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return sampleGripsAwait(false, QStringLiteral("%1: a right-click on the road opens no menu").arg(when));
    QStringList shown;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            shown << action->text();
    menu->close();
    sampleGripsFlow().note(QStringLiteral("menu %1: %2").arg(when, shown.join(QLatin1Char(','))));
    for (const QString& command : kSampleGripsRoadCommands)
        if (!shown.contains(command))
            return sampleGripsFail(QStringLiteral("%1: the road's menu has no %2").arg(when, command));
    return true;
}

// The road taken by `take` clicked as the user does: its grips (with
// `curves`, those of its PIs and curves too), its stack, its menu.
void sampleGripsAppendRoadChecks(std::vector<Step>& steps, const QString& when, bool (*take)(), bool curves,
                                 const QStringList& editable)
{
    SampleGripsState& s = sampleGripsState();
    steps.push_back({QStringLiteral("the road of ") + when, take});
    steps.push_back({QStringLiteral("look down on the road of ") + when, [&s] {
                         sampleGripsLookDownOn(s.onRoad, 250.0);
                         return true;
                     }});
    steps.push_back({QStringLiteral("where the road of %1 is drawn").arg(when),
                     [&s] { return sampleGripsFindPixel(s.road, s.definition, "road"); }});
    steps.push_back({QStringLiteral("click the road of ") + when, [&s] {
                         sampleGripsClick(s.pixel);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the grips of ") + when, [when, curves] { return sampleGripsGripsShown(when, curves); }});
    steps.push_back({QStringLiteral("the stack of ") + when, [when, editable] {
                         return sampleGripsStackRowsAre(when, {QStringLiteral("Length"), QStringLiteral("Design Standards")},
                                                        editable);
                     }});
    steps.push_back({QStringLiteral("right-click the road of ") + when, [&s] {
                         oriv::e2e::clickViewLater(s.pixel, Qt::RightButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the menu of ") + when, [when] { return sampleGripsRoadMenu(when); }});
}

// A junction the drawn road made (the sample has none of its own).
bool sampleGripsTakeJunction()
{
    SampleGripsState& s = sampleGripsState();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    kvon::DatabaseTable rows(db, db->GetClassID(L"Intersection"));
    const std::vector<int64_t> ids = rows.isValid() ? rows.queryIDs() : std::vector<int64_t>();
    if (ids.empty() || !rows.queryID(ids.front()))
        return sampleGripsFail(QStringLiteral("the drawn road made no junction"));
    s.junction = ClassFeatureID(db->GetClassID(L"Intersection"), ids.front());
    const kvon::BBox2d extent = rows.getExtent();
    const double z = s.onRoad.z;
    s.onRoad = Vec3d((extent.min.x + extent.max.x) / 2.0, (extent.min.y + extent.max.y) / 2.0, z);
    if (!oriv::e2e::activeGC()->findElevationECEF(s.onRoad))
        s.onRoad.z = z; // the junction's own surface stands there
    sampleGripsFlow().note(QStringLiteral("junction %1 of %2").arg(s.junction.featureID).arg(ids.size()));
    return true;
}

void sampleGripsAppendJunctionChecks(std::vector<Step>& steps, const QString& when)
{
    SampleGripsState& s = sampleGripsState();
    steps.push_back({QStringLiteral("a junction of ") + when, &sampleGripsTakeJunction});
    steps.push_back({QStringLiteral("look down on the junction"), [&s] {
                         sampleGripsLookDownOn(s.onRoad, 150.0);
                         return true;
                     }});
    steps.push_back({QStringLiteral("where the junction is drawn"),
                     [&s] { return sampleGripsFindPixel(s.junction, ClassFeatureID(), "junction"); }});
    steps.push_back({QStringLiteral("click the junction"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         sampleGripsClick(s.pixel);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the junction selected"), [&s] {
                         const std::vector<ClassFeatureID> selected = sampleGripsSelected();
                         return sampleGripsAwait(selected.size() == 1 && selected.front() == s.junction,
                                                 QStringLiteral("a click on the junction did not select it"));
                     }});
    steps.push_back({QStringLiteral("the junction's stack"), [when] {
                         return sampleGripsStackRowsAre(when + QStringLiteral(" junction"), {}, {QStringLiteral("Name")});
                     }});
}

// A point half way down the road's first filed side slope, at its middle
// station, as the model's terrain operations keep it.
bool sampleGripsTakeSlope()
{
    SampleGripsState& s = sampleGripsState();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    if (!db->IsTessalyMode())
        return sampleGripsFail(QStringLiteral("the sample is not in Tessaly mode"));
    kvon::TerrainAPI terrain(db);
    const kvon::TerrainAPI::OperationFilter filed(kvon::ObjectInfo(s.road, -1), 0, std::wstring(), kvon::BBox2d(),
                                                  kvon::TerrainOperationType_Grading);
    for (const std::wstring& name : terrain.queryOperations(filed)) {
        const auto grading = std::dynamic_pointer_cast<const kvon::Grading>(terrain.queryOperation(name));
        const auto& edge = grading ? grading->tiedEdge() : std::vector<Vec3d>();
        const auto& daylight = grading ? grading->boundaries().daylight : std::vector<Vec3d>();
        if (edge.size() < 3 || edge.size() != daylight.size())
            continue;
        const size_t i = edge.size() / 2;
        if (std::hypot(daylight[i].x - edge[i].x, daylight[i].y - edge[i].y) < 1.0)
            continue;
        s.onRoad = (edge[i] + daylight[i]) * 0.5;
        sampleGripsFlow().note(QStringLiteral("slope filed %1 at %2, %3").arg(QString::fromStdWString(name))
                                   .arg(s.onRoad.x, 0, 'f', 1).arg(s.onRoad.y, 0, 'f', 1));
        return true;
    }
    return sampleGripsFail(QStringLiteral("the road has no side slope filed in the terrain"));
}

kvon::AppLayer::InteractionContext* sampleGripsContext()
{
    kvon::KvonDocument* doc = oriv::e2e::activeView() ? oriv::e2e::activeView()->Document() : nullptr;
    return doc ? doc->GetInteractionContext() : nullptr;
}

// The zone clicked: its grips and labels are those of the terrain's
// grading filed for it.
bool sampleGripsTerrainGradingShown()
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    auto* gizmo = tool ? dynamic_cast<kvon::CFGradingZoneEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    kvon::GradingUiHandlerMgr* ui = gizmo ? gizmo->gradingUiManager() : nullptr;
    const size_t grips = ui ? ui->grips().size() : 0, labels = ui ? ui->annotations().size() : 0;
    if (!sampleGripsAwait(ui && (grips > 0 || labels > 0),
                          QStringLiteral("the grading zone shows no grading of the terrain (zone gizmo %1, grading UI %2, "
                                         "gizmo %3, grading sub-selected %4, part %5, selected %6)")
                              .arg(gizmo ? QStringLiteral("yes") : QStringLiteral("no"))
                              .arg(ui ? QStringLiteral("yes") : QStringLiteral("no"))
                              .arg(tool && tool->FindEditGizmo() ? QString::fromLatin1(typeid(*tool->FindEditGizmo()).name())
                                                                 : QStringLiteral("none"))
                              .arg(sampleGripsContext() && sampleGripsContext()->isRoadGradingSubSelected())
                              .arg(sampleGripsContext() ? sampleGripsContext()->getActiveRoadModelSubSelection().featurePartID() : -2)
                              .arg(sampleGripsSelected().size())))
        return false;
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(sampleGripsFlow().out).filePath(QStringLiteral("terrain-grading.png")));
    sampleGripsFlow().note(QStringLiteral("terrain grading: %1 grips, %2 labels").arg(grips).arg(labels));
    return true;
}

std::vector<Step> sampleGripsSteps()
{
    oriv::e2e::Flow& flow = sampleGripsFlow();
    SampleGripsState& s = sampleGripsState();
    const QStringList streetEditable = {QStringLiteral("Link")};
    const QStringList drawnEditable = {QStringLiteral("Link"), QStringLiteral("Speed")};
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, kSampleGripsModel);
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    sampleGripsAppendRoadChecks(steps, QStringLiteral("opened-sample"), &sampleGripsTakeStreet, false, streetEditable);
    // A click on the selected street's side slope: in this Tessaly-mode
    // sample its grading zone is edited by the grading the road filed in
    // the terrain.
    steps.push_back({QStringLiteral("the street's side slope"), &sampleGripsTakeSlope});
    steps.push_back({QStringLiteral("look down on the slope"), [&s] {
                         sampleGripsLookDownOn(s.onRoad, 80.0);
                         return true;
                     }});
    steps.push_back({QStringLiteral("click the slope"), [&s] {
                         if (!s.settled())
                             return false;
                         sampleGripsClick(oriv::e2e::screenPoint(s.onRoad));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the terrain's grading of the zone"), &sampleGripsTerrainGradingShown});

    // A road of four PIs across the sample's streets, drawn with the tool.
    steps.push_back({QStringLiteral("look down on the sample"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         s.settled = oriv::e2e::SceneSettled();
                         return oriv::e2e::lookDownOnModel(350.0, s.framesBefore)
                                || sampleGripsFail(QStringLiteral("the sample has no terrain extent"));
                     }});
    steps.push_back({QStringLiteral("four PIs on bare ground"), [&s] {
                         if (!s.settled())
                             return false;
                         return oriv::e2e::chooseClearPixels({{0.40, 0.72}, {0.50, 0.55}, {0.62, 0.55}, {0.70, 0.38}},
                                                             6.0, s.pis, s.ground)
                                || sampleGripsFail(QStringLiteral("no bare ground for the road's PIs"));
                     }});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("Design Roads"), "Design Roads"));
    steps.push_back({QStringLiteral("four clicks and Return"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape(s.pis);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road stored"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: New feature"); }});

    steps.push_back({QStringLiteral("close the model"), [] {
                         kvon::KvonApplication* app = kvon::KvonApplication::Instance();
                         QTimer::singleShot(0, app, [app] { app->CloseDocument(); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the home screen"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("open the copy from its tile"), [] { return oriv::e2e::clickOpenOnCopy(kSampleGripsModel); }});
    steps.push_back({QStringLiteral("the copy shown"), [&s] {
                         if (!oriv::e2e::shownModel(kSampleGripsModel))
                             return false;
                         s.settled = oriv::e2e::SceneSettled();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the copy drawn"), [&s] { return s.settled(); }});
    sampleGripsAppendRoadChecks(steps, QStringLiteral("reopened-sample"), &sampleGripsTakeStreet, false, streetEditable);
    sampleGripsAppendRoadChecks(steps, QStringLiteral("reopened-drawn"), &sampleGripsTakeDrawnRoad, true, drawnEditable);
    sampleGripsAppendJunctionChecks(steps, QStringLiteral("reopened"));
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("sample road grips flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = sampleGripsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SAMPLEGRIPS_MODEL", "ORIV_E2E_SAMPLEGRIPS_OUT"))
        return 0;
    flow.logName = QStringLiteral("sample road grips flow");
    flow.noteSteps = true;
    flow.giveUpMs = 280000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = sampleGripsSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("tool %1, edit gizmo %2, undo '%3'")
            .arg(sampleGripsToolName())
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(oriv::e2e::undoText());
    };
    flow.start(50);
    return 0;
}
