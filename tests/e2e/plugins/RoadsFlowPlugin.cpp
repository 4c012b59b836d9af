// A plug-in for the roads end-to-end test, built only with the tests. In the
// real program it makes a new model through the New Model dialog with the
// metric road standards and an extent of 1 km chosen, looks down on it with
// the navigation cube and the wheel and, with the roads
// plug-in's own tools:
// - draws a design road with the palette's road tool, its speed and name
//   typed in the road-creation panel, which shows the model's standards
//   (three clicks, Return): one road row more in the model file, with that
//   name, "Undo: New feature";
// - edits it in place: the edit tool's road gizmo, the middle PI's grip
//   dragged 40 pixels up: the row moved, "Undo: Edit horizontal geometry",
//   one Undo gives the row back;
// - moves it: from closer above, the road clicked, the X arrow of its box's
//   move triad dragged to the pixel of the ground 20 m east: the road's row
//   and its design's reference point 20 m east within 0.1 m, its design's
//   vertices as they were, "Undo: Edit feature", the camera where it was;
//   one Undo gives both back;
// - draws a component road with the assembly chosen in the panel's content
//   browser (two clicks, Return) and inserts a barrier with the place tool
//   (a click left of the centreline, Return): one reference more in the
//   road's stored components, "Undo: Add component"; one Undo takes back
//   only the barrier;
// - selects the design road and shows the Properties dock: its attributes,
//   and no row of raw design-geometry JSON;
// - moves the component road as the design road above (its box's wire runs
//   along the triad's arrows there) and undoes it;
// - closes the model and opens it again: both roads and the standards are
//   still there.
// It writes status.txt in ORIV_E2E_ROADS_OUT ("model ...", "panel ...",
// "row ..." and "references ..." lines, then "ok <text>" or "failed
// <text>") and roads.png. ORIV_E2E_ROADS_MODEL names the model file to make.

#include "E2eDesignGeometry.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eStack.h"

#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& roadsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const QString kRoadsStandards = QStringLiteral("AASHTO_Metric_2011");
const char* const kRoadsAssembly = "Component/Four Lane Divided";
// The new model's own middle: a projected system, metres, no terrain.
// The extent typed into the dialog in the user's system (longitude and
// latitude): about 1 km around 500000 5500000 of UTM 33 N.
constexpr double kRoadsMinLon = 14.9931, kRoadsMinLat = 49.6481, kRoadsMaxLon = 15.0069, kRoadsMaxLat = 49.6570;

// A road to move by its box's triad: its definition, and what the file
// held of it before.
struct RoadsMoving {
    int64_t definition = -1;
    std::vector<Vec3d> drawn; // its row's outline
    Vec3d reference;          // its design's reference point
    double vertexSum = 0.0;   // of its design's local vertices
    int clicks = 0;
    QElapsedTimer lastClick;
    kvon::ViewPoint camera;
};

struct RoadsState {
    int framesBefore = 0;
    oriv::e2e::LookDownAsUser look{450.0};
    qint64 roadsBefore = -1;
    int64_t road = -1;
    int64_t componentDefinition = -1;
    qint64 referencesBefore = -1;
    std::vector<Vec3d> drawn, edited;
    RoadsMoving designMove, componentMove;
    Vec3d componentMiddle;
    int shotFrames = -1;
    QString toolSpeedTip; // what the road tool says of a design speed of 1000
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

bool roadsDesign(int64_t definition, Vec3d& reference, double& vertexSum);
bool roadsRemember(RoadsMoving& road, int64_t definition);

bool roadsDesignRoadStored()
{
    RoadsState& s = roadsState();
    if (!roadsStored(s.road))
        return false;
    if (!oriv::e2e::fileOutline(roadsFlow().model, QStringLiteral("Road"), s.road, s.drawn))
        return roadsFail(QStringLiteral("the drawn road has no outline in the file"));
    roadsFlow().note(QStringLiteral("row drawn %1").arg(s.drawn.size()));
    // A new road starts with a profile on its ground: PVIs to drag at once.
    const std::optional<double> pvis = oriv::e2e::modelFileValue(
        roadsFlow().model,
        "SELECT json_array_length(json_extract(d.\"DesignGeometry\", '$.Profile')) FROM \"Road\" r "
        "JOIN \"ConstrainedDefinition\" d ON r.\"ParentGuid\" = d.\"Guid\" WHERE r.\"ID\" = ?",
        s.road);
    if (!pvis || *pvis < 2)
        return roadsFail(QStringLiteral("the drawn road was stored without a profile"));
    roadsFlow().note(QStringLiteral("profile PVIs %1").arg(*pvis));
    const auto definition = oriv::e2e::modelFileValue(
        roadsFlow().model,
        "SELECT d.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d ON r.\"ParentGuid\" = d.\"Guid\" WHERE r.\"ID\" = ?",
        s.road);
    if (!roadsRemember(s.designMove, definition ? int64_t(*definition) : -1))
        return roadsFail(QStringLiteral("the drawn road's design is not in the file"));
    const std::optional<double> named = oriv::e2e::modelFileValue(
        roadsFlow().model, "SELECT \"Name\" = 'Main Street' FROM \"Road\" WHERE \"ID\" = ?", s.road);
    if (!named || *named != 1.0)
        return roadsFail(QStringLiteral("the drawn road was stored without the name typed in the panel"));
    roadsFlow().note(QStringLiteral("row name Main Street"));
    return true;
}

// The name typed into the road-creation panel's header, as the user types it.
bool roadsPanelName(const QString& name)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    auto* edit = column ? column->findChild<QLineEdit*>(QStringLiteral("m_lineEditAssetName")) : nullptr;
    if (!edit || !edit->isVisible() || edit->isReadOnly())
        return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// The drawn road in the Properties dock: its attributes, and no row of the
// design geometry that the road's definition keeps as JSON.
bool roadsPropertiesShown()
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    auto* panel = window ? window->findChild<kvon::CityObjectPropertyWidget*>() : nullptr;
    if (!panel || !panel->isVisible() || panel->nameLabel()->text() == QLatin1String("No Selection"))
        return false;
    QStringList rows;
    bool json = false;
    for (QtProperty* property : panel->valueManager()->properties()) {
        const QString value = property->valueText();
        rows << property->propertyName() + QLatin1Char('=') + value;
        // A GUID is braced too, but holds no member.
        const QString trimmed = value.trimmed();
        json = json || ((trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('[')))
                        && trimmed.contains(QLatin1Char(':')));
    }
    if (rows.isEmpty())
        return false;
    roadsFlow().note(QStringLiteral("properties %1: %2").arg(panel->nameLabel()->text(), rows.join(QStringLiteral("; "))));
    if (json || panel->valueManager()->propertyByColumnName(L"DesignGeometry"))
        return roadsFail(QStringLiteral("the Properties dock shows the road's design geometry as raw JSON"));
    return true;
}

// A road's definition as the file holds it: its reference point and the
// sum of its local vertices' coordinates.
bool roadsDesign(int64_t definition, Vec3d& reference, double& vertexSum)
{
    const QString& model = roadsFlow().model;
    const auto x = oriv::e2e::modelFileValue(
        model, "SELECT json_extract(\"DesignGeometry\", '$.ReferencePoint[0]') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
        definition);
    const auto y = oriv::e2e::modelFileValue(
        model, "SELECT json_extract(\"DesignGeometry\", '$.ReferencePoint[1]') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
        definition);
    const auto sum = oriv::e2e::modelFileValue(
        model,
        "SELECT sum(json_extract(v.value, '$.X') + json_extract(v.value, '$.Y')) FROM \"ConstrainedDefinition\" AS d, "
        "json_each(json_extract(d.\"DesignGeometry\", '$.Vertices')) AS v WHERE d.\"ID\" = ?",
        definition);
    if (!x || !y || !sum)
        return false;
    reference = Vec3d(*x, *y, 0.0);
    vertexSum = *sum;
    return true;
}

// The outline of the road row the definition makes.
bool roadsRowOf(int64_t definition, std::vector<Vec3d>& outline)
{
    const auto row = oriv::e2e::modelFileValue(
        roadsFlow().model,
        "SELECT r.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d ON r.\"ParentGuid\" = d.\"Guid\" WHERE d.\"ID\" = ?",
        definition);
    return row && oriv::e2e::fileOutline(roadsFlow().model, QStringLiteral("Road"), int64_t(*row), outline);
}

bool roadsRemember(RoadsMoving& road, int64_t definition)
{
    road.definition = definition;
    return definition > 0 && roadsRowOf(definition, road.drawn)
           && roadsDesign(definition, road.reference, road.vertexSum);
}

// The road's row (made again from its design) and its design are where
// they were, moved by (dx, 0) within `tolerance`.
bool roadsMovedBy(const RoadsMoving& road, double dx, double tolerance)
{
    std::vector<Vec3d> outline;
    Vec3d reference;
    double vertexSum = 0.0;
    if (!roadsRowOf(road.definition, outline) || outline.size() != road.drawn.size()
        || !roadsDesign(road.definition, reference, vertexSum))
        return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (std::abs(outline[i].x - road.drawn[i].x - dx) > tolerance
            || std::abs(outline[i].y - road.drawn[i].y) > tolerance)
            return false;
    return std::abs(reference.x - road.reference.x - dx) <= tolerance
           && std::abs(reference.y - road.reference.y) <= tolerance && std::abs(vertexSum - road.vertexSum) < 1e-6;
}

// The point a fifth along the road.
Vec3d roadsAlong(const RoadsMoving& road)
{
    const std::vector<Vec3d>& drawn = road.drawn;
    double length = 0.0;
    for (size_t i = 1; i < drawn.size(); ++i)
        length += std::hypot(drawn[i].x - drawn[i - 1].x, drawn[i].y - drawn[i - 1].y);
    double walked = 0.0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        const double step = std::hypot(drawn[i].x - drawn[i - 1].x, drawn[i].y - drawn[i - 1].y);
        if (walked + step >= 0.2 * length && step > 0.0) {
            const double t = (0.2 * length - walked) / step;
            return drawn[i - 1] + (drawn[i] - drawn[i - 1]) * t;
        }
        walked += step;
    }
    return drawn.front();
}

// Straight down on the point a fifth along the road, near enough that a
// pixel of the ground is about 6 cm.
bool roadsLookCloser(const RoadsMoving& road)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (!view || !gc)
        return false;
    const Vec3d at = roadsAlong(road);
    const kvon::ViewPoint now = gc->camera()->viewPoint();
    const double pixelsPerMetre = std::abs(gc->world2Screen(at + Vec3d(100.0, 0.0, 0.0)).x - gc->world2Screen(at).x) / 100.0;
    if (pixelsPerMetre <= 0.0)
        return roadsFail(QStringLiteral("the road is not in the view"));
    const double height = (now.eye - now.target).length() * pixelsPerMetre / 16.0;
    roadsState().framesBefore = view->renderedFrames();
    gc->camera()->setViewPoint(kvon::ViewPoint(at + Vec3d(0.0, 0.0, height), at, Vec3d(0.0, 1.0, 0.0)));
    view->postUpdate();
    return true;
}

int roadsSelectedCount()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<kvon::ClassFeatureID> ids;
    if (view && view->Document())
        view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    return int(ids.size());
}

QString roadsBoxState()
{
    const kvon::BBoxGizmo* box = oriv::e2e::selectionBox();
    if (!box)
        return QStringLiteral("none");
    if (!box->gripsShown())
        return QStringLiteral("edges only");
    return box->triad() ? QStringLiteral("triad of size %1").arg(double(box->triad()->Size().x))
                        : QStringLiteral("no triad");
}

// The road clicked where the closer view looks, until it alone is selected
// (its row or its definition) with its box's move triad.
bool roadsSelectedWithBox(RoadsMoving& road)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Database* db = view->Db();
    std::vector<kvon::ClassFeatureID> ids;
    view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    std::vector<Vec3d> row;
    kvon::ObjectInfo definition;
    const bool selected = ids.size() == 1
                          && (ids.front() == kvon::ClassFeatureID(kvon::ConstrainedDefinition::DbClassID(db), road.definition)
                              || (kvon::TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
                                      db, kvon::ObjectInfo(ids.front()), definition)
                                  && definition.featureID() == road.definition));
    if (!selected) {
        if (road.clicks == 0 || (road.clicks < 3 && road.lastClick.elapsed() > 1500)) {
            oriv::e2e::focusView();
            const Vec3d screen = oriv::e2e::activeGC()->world2Screen(roadsAlong(road));
            roadsClick(QPoint(int(std::lround(screen.x)), int(std::lround(screen.y))));
            ++road.clicks;
            road.lastClick.start();
        }
        return false;
    }
    QPoint arrow;
    view->postUpdate();
    return oriv::e2e::triadXArrowPixel(arrow);
}

// The triad's X arrow pressed and dragged to the pixel of the ground 20 m
// east of where it was pressed.
bool roadsDragTwenty(RoadsMoving& road)
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    QPoint from;
    Vec3d start, end;
    if (!tool || !oriv::e2e::triadXArrowPixel(from) || !tool->HitTestTerrain(float(from.x()), float(from.y()), start))
        return roadsFail(QStringLiteral("no ground under the triad's X arrow"));
    // The hit test looks through a pixel's centre.
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(start + Vec3d(20.0, 0.0, 0.0));
    const QPoint to(int(std::lround(screen.x - 0.5)), int(std::lround(screen.y - 0.5)));
    if (!tool->HitTestTerrain(float(to.x()), float(to.y()), end))
        return roadsFail(QStringLiteral("no ground 20 m east of the triad"));
    roadsFlow().note(QStringLiteral("drag from %1,%2 to %3,%4, on the ground %5 m")
                         .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())
                         .arg(end.x - start.x, 0, 'f', 3));
    road.camera = oriv::e2e::activeGC()->camera()->viewPoint();
    oriv::e2e::dragMouse(from, to);
    return true;
}

bool roadsMovedTwenty(const RoadsMoving& road, const QString& name)
{
    if (!roadsMovedBy(road, 20.0, 0.1) || oriv::e2e::undoText() != QLatin1String("Undo: Edit feature"))
        return false;
    const kvon::ViewPoint now = oriv::e2e::activeGC()->camera()->viewPoint();
    if ((now.eye - road.camera.eye).length() > 1e-6)
        return roadsFail(QStringLiteral("the drag moved the camera"));
    Vec3d reference;
    double vertexSum = 0.0;
    roadsDesign(road.definition, reference, vertexSum);
    roadsFlow().note(QStringLiteral("%1 moved %2 %3")
                         .arg(name)
                         .arg(reference.x - road.reference.x, 0, 'f', 3)
                         .arg(reference.y - road.reference.y, 0, 'f', 3));
    return true;
}

// From closer above, the road clicked and dragged 20 m east by its box's
// move triad (one step "Edit feature"), then undone back to `undoneText`;
// the view looks down as before at the end.
void roadsMoveSteps(std::vector<Step>& steps, RoadsMoving& road, const QString& name, const QString& undoneText)
{
    RoadsState& s = roadsState();
    const auto framesPassed = [&s] {
        oriv::e2e::activeView()->postUpdate();
        return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 1;
    };
    steps.push_back({QStringLiteral("look closer on the ") + name, [&road] { return roadsLookCloser(road); }});
    steps.push_back({QStringLiteral("drawn closer"), framesPassed});
    steps.push_back({QStringLiteral("the %1 selected with its box's triad").arg(name), [&road] { return roadsSelectedWithBox(road); }});
    steps.push_back({QStringLiteral("drag the triad's X arrow 20 m east"), [&road] { return roadsDragTwenty(road); }});
    steps.push_back({QStringLiteral("the %1 and its design 20 m east, Undo: Edit feature").arg(name),
                     [&road, name] { return roadsMovedTwenty(road, name); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the %1 and its design back, ").arg(name) + undoneText, [&road, name, undoneText] {
                         if (!roadsMovedBy(road, 0.0, 1e-6) || oriv::e2e::undoText() != undoneText)
                             return false;
                         roadsFlow().note(name + QStringLiteral(" move undone"));
                         return true;
                     }});
    // Home first: the cube shows its faces again, as in the first view.
    steps.push_back({QStringLiteral("Escape, then Home (F4)"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         s.framesBefore = oriv::e2e::activeView()->renderedFrames();
                         oriv::e2e::sendKey(Qt::Key_F4);
                         return true;
                     }});
    // The move home is animated: wait until the camera stands still.
    steps.push_back({QStringLiteral("at Home, the camera still"),
                     [&s, last = std::make_shared<Vec3d>(NAN, NAN, NAN)] {
                         oriv::e2e::activeView()->postUpdate();
                         const Vec3d eye = oriv::e2e::activeGC()->camera()->viewPoint().eye;
                         const bool still = (eye - *last).length() < 1e-6
                                            && oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 1;
                         *last = eye;
                         return still;
                     }});
    steps.push_back({QStringLiteral("look down again with the cube and the wheel"),
                     [&s, again = std::make_shared<oriv::e2e::LookDownAsUser>(450.0)] {
                         return oriv::e2e::lookDownAsUser(*again, roadsFlow(), s.framesBefore);
                     }});
    steps.push_back({QStringLiteral("drawn from above again"), framesPassed});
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

    roadsRemember(s.componentMove, s.componentDefinition);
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

kvon::KvonModel* roadsModel()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc ? doc->Model() : nullptr;
}

// The dialog as the user fills it: name, folder, a projected coordinate
// system, the metric road standards (shown by clearing the unit filter
// when the culture hides them), then OK.
bool roadsFillNewModel()
{
    auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCityName"));
    auto* folder = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditDataURI"));
    auto* database = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"));
    auto* standards = dialog->findChild<QComboBox*>(QStringLiteral("comboRoadStandards"));
    auto* filter = dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxFilterStandards"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    if (!name || !folder || !database || !standards || !filter || !ok)
        return roadsFail(QStringLiteral("the New Model dialog lacks its fields"));
    if (standards->findText(kRoadsStandards) < 0) {
        if (!filter->isChecked())
            return roadsFail(QStringLiteral("the dialog does not offer %1").arg(kRoadsStandards));
        filter->click();
        return false; // listed again on the next tick
    }
    QStringList offered;
    for (int i = 0; i < standards->count(); ++i)
        offered << standards->itemText(i);
    roadsFlow().note(QStringLiteral("model standards offered %1").arg(offered.join(QLatin1Char(','))));
    const QFileInfo file(roadsFlow().model);
    for (const auto& [edit, text] : {std::pair{name, file.completeBaseName()}, std::pair{folder, file.absolutePath()},
                                     std::pair{database, QStringLiteral("EPSG:32633")}}) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Return takes the typed system: the extent is typed in its terms.
    QTest::keyClick(database, Qt::Key_Return);
    standards->setCurrentIndex(standards->findText(kRoadsStandards));
    auto* extent = dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxExtent"));
    if (!extent)
        return roadsFail(QStringLiteral("the New Model dialog has no Define Model Extent"));
    QTest::mouseClick(extent, Qt::LeftButton, Qt::NoModifier, QPoint(8, extent->height() / 2));
    const std::pair<const char*, double> corners[] = {
        {"m_leMinX", kRoadsMinLon}, {"m_leMinY", kRoadsMinLat}, {"m_leMaxX", kRoadsMaxLon}, {"m_leMaxY", kRoadsMaxLat}};
    for (const auto& [field, value] : corners) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
        if (!edit || !edit->isEnabled())
            return roadsFail(QStringLiteral("the extent field %1 is not there to type in").arg(QLatin1String(field)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value, 'f', 4));
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

bool roadsNewModelOpen()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return roadsFail(QStringLiteral("the New Model dialog refused: ") + box->text());
    kvon::KvonModel* model = roadsModel();
    if (!model || !oriv::e2e::modelShown(roadsFlow().model) || !oriv::e2e::activeView()
        || !QFileInfo::exists(roadsFlow().model))
        return false;
    roadsFlow().note(QStringLiteral("model made with %1").arg(model->GetRoadDesignStandards()));
    const std::shared_ptr<kvon::GeometryBuffer> boundary = model->getBoundary();
    const kvon::BBox2d extent = boundary ? boundary->GetBBox2d() : kvon::BBox2d();
    roadsFlow().note(QStringLiteral("model extent %1 %2 .. %3 %4")
                         .arg(extent.min.x, 0, 'f', 1)
                         .arg(extent.min.y, 0, 'f', 1)
                         .arg(extent.max.x, 0, 'f', 1)
                         .arg(extent.max.y, 0, 'f', 1));
    // The extent was typed in longitude and latitude: the model keeps it in UTM 33 N.
    if (!(extent.min.x > 499000.0 && extent.max.x < 501000.0 && extent.min.y > 5499000.0 && extent.max.y < 5501000.0))
        return roadsFail(QStringLiteral("the new model's extent is not the one typed"));
    return model->GetRoadDesignStandards() == kRoadsStandards
               ? true
               : roadsFail(QStringLiteral("the new model's standards are '%1'").arg(model->GetRoadDesignStandards()));
}


// Typed into the row's field as the user types, then Return.
bool roadsType(const QString& title, const QString& text)
{
    return oriv::e2e::typeIntoRow(title, text);
}

kvon::DrawToolBase* roadsDrawTool()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->GetToolManager() ? qobject_cast<kvon::DrawToolBase*>(view->GetToolManager()->CurrentTool())
                                          : nullptr;
}

// The panel shows the model's standards; the speed typed changes the curve
// the standards give.
Step roadsPanelSpeed(const QString& speed)
{
    auto radius = std::make_shared<QString>();
    return {QStringLiteral("the road-creation panel, speed ") + speed, [speed, radius] {
                const QString standards = oriv::e2e::stackShown(QStringLiteral("Design Standards"));
                if (standards.isEmpty() || oriv::e2e::stackShown(QStringLiteral("Curve Radius")).isEmpty())
                    return false;
                if (standards != kRoadsStandards)
                    return roadsFail(QStringLiteral("the panel shows the standards '%1'").arg(standards));
                if (radius->isEmpty()) {
                    *radius = oriv::e2e::stackShown(QStringLiteral("Curve Radius"));
                    roadsFlow().note(QStringLiteral("panel %1 speed %2 radius %3")
                                         .arg(standards, oriv::e2e::stackShown(QStringLiteral("Design Speed")), *radius));
                    roadsType(QStringLiteral("Design Speed"), speed);
                    return false; // the new curve comes with a later tick
                }
                const QString now = oriv::e2e::stackShown(QStringLiteral("Curve Radius"));
                if (now == *radius || !oriv::e2e::stackShown(QStringLiteral("Design Speed")).startsWith(speed))
                    return false;
                roadsFlow().note(QStringLiteral("panel speed %1 radius %2")
                                     .arg(oriv::e2e::stackShown(QStringLiteral("Design Speed")), now));
                return true;
            }};
}

// The link of the panel's assembly row, or null.
QPushButton* roadsAssemblyLink()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column || !roadsDrawTool())
        return nullptr;
    kvon::LinkImageQWidget* assembly = nullptr;
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<kvon::LinkImageQWidget*>(child); found && found->isVisibleTo(column))
            assembly = found;
    return assembly ? assembly->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft")) : nullptr;
}

// Before anything is picked the row names the assembly the tool draws with.
bool roadsAssemblyNamed()
{
    QPushButton* link = roadsAssemblyLink();
    kvon::DrawToolBase* tool = roadsDrawTool();
    if (!link || !tool || tool->DrawStyle().empty())
        return false;
    const QString style = QString::fromStdWString(tool->DrawStyle());
    const QString name = style.section(QLatin1Char('/'), -1);
    // Retried until the row is filled: the step's name says what was awaited.
    if (link->text().trimmed() != name)
        return false;
    roadsFlow().note(QStringLiteral("panel names %1").arg(name));
    return true;
}

// The assembly row's link opens the content browser beside the stack.
bool roadsOpenAssemblyPicker()
{
    QPushButton* link = roadsAssemblyLink();
    if (!link)
        return false;
    QTest::mouseClick(link, Qt::LeftButton);
    return true;
}

// The assembly clicked in the browser becomes the tool's and the row's.
bool roadsChooseAssembly()
{
    kvon::HUDContentBrowserPanel* browser = nullptr;
    QWidget* view = oriv::e2e::activeView();
    for (auto* shown : view ? view->findChildren<kvon::HUDContentBrowserPanel*>() : QList<kvon::HUDContentBrowserPanel*>())
        if (shown->isVisible())
            browser = shown;
    QListWidget* list = browser ? browser->styleList() : nullptr;
    kvon::DrawToolBase* tool = roadsDrawTool();
    if (!list || list->count() == 0 || !tool)
        return false;
    const QList<QListWidgetItem*> found = list->findItems(QLatin1String(kRoadsAssembly), Qt::MatchExactly);
    if (found.isEmpty())
        return roadsFail(QStringLiteral("the content browser does not offer %1").arg(QLatin1String(kRoadsAssembly)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    return true;
}

bool roadsAssemblyChosen()
{
    kvon::DrawToolBase* tool = roadsDrawTool();
    if (!tool || tool->DrawStyle() != QString::fromLatin1(kRoadsAssembly).toStdWString())
        return false;
    roadsFlow().note(QStringLiteral("panel assembly %1").arg(QLatin1String(kRoadsAssembly)));
    return true;
}

bool roadsReopened()
{
    kvon::KvonModel* model = roadsModel();
    if (!model || !oriv::e2e::modelShown(roadsFlow().model))
        return false;
    RoadsState& s = roadsState();
    const qint64 roads = roadsCount();
    const qint64 references = roadsReferences(s.componentDefinition);
    roadsFlow().note(QStringLiteral("reopened roads %1 references %2 standards %3")
                         .arg(roads)
                         .arg(references)
                         .arg(model->GetRoadDesignStandards()));
    if (roads != s.roadsBefore + 1 || references != s.referencesBefore
        || model->GetRoadDesignStandards() != kRoadsStandards)
        return roadsFail(QStringLiteral("the reopened model lost its roads or its standards"));
    return true;
}

// With the selection cleared (the lanes in their own colours, not the
// highlight) and a few frames later (the tiles redrawn), roads.png: the
// design road's middle and the component road's middle differ from the
// empty ground, and across the component road its lanes and median show
// in several colours.
bool roadsOnScreen()
{
    RoadsState& s = roadsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.shotFrames < 0) {
        view->Document()->GetSelectionSet()->clear();
        s.shotFrames = view->renderedFrames();
    }
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 3)
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(roadsFlow().out).filePath(QStringLiteral("roads.png"))))
        return roadsFail(QStringLiteral("no screenshot of the roads"));
    const auto pixelOf = [&shot](const Vec3d& world) {
        const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
        return QPoint(std::clamp(int(std::lround(screen.x)), 0, shot.width() - 1),
                      std::clamp(int(std::lround(screen.y)), 0, shot.height() - 1));
    };
    const auto apart = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    const QRgb ground = shot.pixel(shot.width() / 2, int(0.6 * shot.height()));
    const QPoint designAt = pixelOf(s.drawn[s.drawn.size() / 2]);
    const QPoint componentAt = pixelOf(s.componentMiddle);
    const int design = apart(shot.pixel(designAt), ground);
    // Across the component road: the colours of its bands, each unlike the ground.
    QSet<QRgb> bands;
    for (int dy = -30; dy <= 30; ++dy) {
        const int y = std::clamp(componentAt.y() + dy, 0, shot.height() - 1);
        const QRgb pixel = shot.pixel(componentAt.x(), y);
        if (apart(pixel, ground) > 30)
            bands.insert(qRgb(qRed(pixel) / 16 * 16, qGreen(pixel) / 16 * 16, qBlue(pixel) / 16 * 16));
    }
    roadsFlow().note(QStringLiteral("shot ground %1 design %2 component colours %3")
                         .arg(QColor(ground).name())
                         .arg(design)
                         .arg(bands.size()));
    if (design <= 30 || bands.size() < 2)
        return roadsFail(QStringLiteral("a road or the component road's lanes do not show on screen"));
    return true;
}

std::vector<Step> roadsSteps()
{
    oriv::e2e::Flow& flow = roadsFlow();
    RoadsState& s = roadsState();
    std::vector<Step> steps;
    // A new model through the dialog.
    steps.push_back({QStringLiteral("action_Project_New"), [] { return oriv::e2e::triggerFromLoop("action_Project_New"); }});
    steps.push_back({QStringLiteral("the New Model dialog filled, metric standards"), &roadsFillNewModel});
    steps.push_back({QStringLiteral("the new model open with its standards"), &roadsNewModelOpen});
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s] { return oriv::e2e::lookDownAsUser(s.look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore;
                     }});

    // A design road from the panel's standards, edited in place with its PI grip.
    steps.push_back(roadsStartTool("Design Roads", "kvon::DesignRoadDrawTool"));
    steps.push_back(roadsPanelSpeed(QStringLiteral("60")));
    // A negative radius typed key by key reaches the tool's range check
    // whole (never cut to "50"): the row flags it with the range in words.
    auto radiusBefore = std::make_shared<QString>();
    steps.push_back({QStringLiteral("the road tool's radius -50 flagged"), [radiusBefore] {
                         auto* row = oriv::e2e::stackRow(QStringLiteral("Curve Radius"));
                         if (!row)
                             return false;
                         if (radiusBefore->isEmpty()) {
                             *radiusBefore = row->valueEditor()->text();
                             roadsType(QStringLiteral("Curve Radius"), QStringLiteral("-50"));
                         }
                         auto* edit = row->valueEditor();
                         // Back into the field: its error tip says why.
                         QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
                         const QString tip = oriv::e2e::errortipShown();
                         roadsFlow().note(QStringLiteral("panel radius -50 kept '%1' tip '%2'").arg(edit->text(), tip));
                         if (edit->text() != QLatin1String("-50"))
                             return roadsFail(QStringLiteral("the radius field turned -50 into '%1'").arg(edit->text()));
                         if (!tip.startsWith(QLatin1String("Enter a value ")))
                             return false;
                         // The radius the panel had, typed back for the road to come.
                         edit->selectAll();
                         QTest::keyClicks(edit, *radiusBefore);
                         QTest::keyClick(edit, Qt::Key_Return);
                         return true;
                     }});
    // The tool's design speed of 1000 km/h, beyond its standards: flagged
    // with their range; the drawn road's stack must say the same.
    steps.push_back({QStringLiteral("the road tool's design speed 1000 flagged"), [] {
                         auto* row = oriv::e2e::stackRow(QStringLiteral("Design Speed"));
                         if (!row)
                             return false;
                         auto* edit = row->valueEditor();
                         if (edit->text() != QLatin1String("1000"))
                             roadsType(QStringLiteral("Design Speed"), QStringLiteral("1000"));
                         QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
                         roadsState().toolSpeedTip = oriv::e2e::errortipShown();
                         roadsFlow().note(QStringLiteral("panel speed 1000 tip '%1'").arg(roadsState().toolSpeedTip));
                         if (!roadsState().toolSpeedTip.startsWith(QLatin1String("Enter a value between ")))
                             return false;
                         edit->selectAll();
                         QTest::keyClicks(edit, QStringLiteral("60"));
                         QTest::keyClick(edit, Qt::Key_Return);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road named in the panel"), [] { return roadsPanelName(QStringLiteral("Main Street")); }});
    steps.push_back({QStringLiteral("three clicks and Return"), [] {
                         return roadsDraw({{0.30, 0.45}, {0.50, 0.25}, {0.70, 0.45}});
                     }});
    steps.push_back({QStringLiteral("the road stored, Undo: New feature"), &roadsDesignRoadStored});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && roadsFail(error));
                     }});
    steps.push_back({QStringLiteral("the road's edit gizmo with its PI grip"), [] { return oriv::e2e::designPIGrip() != nullptr; }});
    // The drawn road's design speed typed in its stack: 1000 km/h refused
    // with the road tool's range and words, the stored speed kept.
    steps.push_back({QStringLiteral("the drawn road's design speed 1000 flagged"), [] {
                         auto* row = oriv::e2e::stackRow(QStringLiteral("Speed"));
                         if (!row)
                             return false;
                         const QByteArray speed =
                             "SELECT json_extract(d.\"DesignGeometry\", '$.DesignSpeeds[0].Speed') FROM \"Road\" r "
                             "JOIN \"ConstrainedDefinition\" d ON r.\"ParentGuid\" = d.\"Guid\" WHERE r.\"ID\" = ?";
                         const double stored = oriv::e2e::modelFileValue(roadsFlow().model, speed, roadsState().road).value_or(-1.0);
                         auto* edit = row->valueEditor();
                         if (edit->text() != QLatin1String("1000"))
                             roadsType(QStringLiteral("Speed"), QStringLiteral("1000"));
                         QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
                         const QString tip = oriv::e2e::errortipShown();
                         const double after = oriv::e2e::modelFileValue(roadsFlow().model, speed, roadsState().road).value_or(-1.0);
                         roadsFlow().note(QStringLiteral("road speed 1000 tip '%1' stored %2 then %3").arg(tip).arg(stored).arg(after));
                         if (after != stored || after == 1000.0)
                             return roadsFail(QStringLiteral("the road took the design speed 1000: %1").arg(after));
                         if (tip.isEmpty())
                             return false;
                         if (tip != roadsState().toolSpeedTip)
                             return roadsFail(QStringLiteral("the road's stack says '%1', the road tool '%2'")
                                                  .arg(tip, roadsState().toolSpeedTip));
                         // Left without a commit (Escape would end the edit tool too).
                         oriv::e2e::focusView();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drag the PI"), [] {
                         QPoint from;
                         return oriv::e2e::dragPIGripUp(from);
                     }});
    steps.push_back({QStringLiteral("the row moved"), &roadsRowMoved});
    // The commit centred the edit frame on the moved road again.
    steps.push_back({QStringLiteral("the PI pressed again shows its bar beside it"), [] {
                         QPoint at;
                         if (!oriv::e2e::clickPIGrip(at))
                             return false; // the gizmo is made again after the commit
                         const auto grip = oriv::e2e::designPIGrip();
                         kvon::MiniToolBar* bar = grip ? grip->miniToolBar(0) : nullptr;
                         if (!bar || !bar->isVisible())
                             return false;
                         const QPoint barAt = oriv::e2e::activeView()->mapFromGlobal(bar->pos());
                         const QString where = QStringLiteral("grip at %1,%2, its bar at %3,%4")
                                                   .arg(at.x()).arg(at.y()).arg(barAt.x()).arg(barAt.y());
                         roadsFlow().note(QStringLiteral("PI bar: ") + where);
                         return (barAt - at).manhattanLength() < 60
                             || roadsFail(QStringLiteral("the PI's bar stands away from it: ") + where);
                     }});
    steps.push_back({QStringLiteral("Undo: Edit horizontal geometry"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit horizontal geometry"); }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the row as drawn, Undo: New feature"), [&s] {
                         if (!roadsRowIs(s.drawn) || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
                             return false;
                         roadsFlow().note(QStringLiteral("row undone %1").arg(s.drawn.size()));
                         return true;
                     }});

    // The same road moved by its box's move triad.
    roadsMoveSteps(steps, s.designMove, QStringLiteral("road"), QStringLiteral("Undo: New feature"));

    // A component road of the panel's assembly and a barrier inserted on it.
    steps.push_back(roadsStartTool("Component Road", "kvon::ComponentRoadDrawTool"));
    steps.push_back({QStringLiteral("the panel's assembly row names the tool's"), &roadsAssemblyNamed});
    steps.push_back({QStringLiteral("the panel's assembly link"), &roadsOpenAssemblyPicker});
    steps.push_back({QStringLiteral("the assembly clicked in the content browser"), &roadsChooseAssembly});
    steps.push_back({QStringLiteral("the tool's assembly"), &roadsAssemblyChosen});
    steps.push_back({QStringLiteral("two clicks and Return"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         kvon::DrawToolBase* tool = roadsDrawTool();
                         const QPoint middle(int(0.5 * view->width()), int(0.75 * view->height()));
                         if (!tool || !tool->HitTestTerrain(float(middle.x()), float(middle.y()), s.componentMiddle))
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
                         return true;
                     }});
    steps.push_back({QStringLiteral("the roads on screen"), &roadsOnScreen});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the barrier alone undone"), [&s] {
                         if (roadsReferences(s.componentDefinition) != s.referencesBefore
                             || oriv::e2e::undoText() != QLatin1String("Undo: New feature") || roadsCount() != s.roadsBefore + 1)
                             return false;
                         roadsFlow().note(QStringLiteral("references undone %1").arg(s.referencesBefore));
                         return true;
                     }});
    roadsMoveSteps(steps, s.componentMove, QStringLiteral("component road"), QStringLiteral("Undo: New feature"));

    steps.push_back({QStringLiteral("the design road selected, the Properties dock"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
                         if (!view || !window)
                             return false;
                         // A click on the road selects its definition.
                         const std::optional<double> definition = oriv::e2e::modelFileValue(
                             roadsFlow().model,
                             "SELECT d.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d "
                             "ON r.\"ParentGuid\" = d.\"Guid\" WHERE r.\"ID\" = ?",
                             s.road);
                         if (!definition)
                             return roadsFail(QStringLiteral("the design road has no definition"));
                         view->Document()->GetSelectionSet()->combineFeatures(
                             kvon::SelectionSet::Replace,
                             {{view->Db()->GetClassID(kvon::ConstrainedDefinition::DbTableName()),
                               int64_t(*definition)}});
                         window->ShowPropertiesDock(true);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road's properties without raw JSON"), &roadsPropertiesShown});
    steps.push_back({QStringLiteral("the Properties dock closed"), [] {
                         if (auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()))
                             window->ShowPropertiesDock(false);
                         return true;
                     }});

    // Closed and opened again.
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown() && !roadsModel(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("both roads and the standards after reopening"), &roadsReopened});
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
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"))
            + QStringLiteral(", %1 selected, box %2").arg(roadsSelectedCount()).arg(roadsBoxState())
            + QStringLiteral(", modal %1").arg(QApplication::activeModalWidget()
                                                  ? QApplication::activeModalWidget()->metaObject()->className()
                                                  : "none");
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
