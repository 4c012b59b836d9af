// A plug-in for the design-geometry drawing end-to-end test, built only
// with the tests. In the real program it opens the sample model (whose
// standard classes hold the railway the line tool draws and the road the
// road tool draws), looks down on it, takes the design line tool from the
// draw-tool palette, clicks three points on bare ground and, while drawing,
// checks the PI grip, the labels and the status line (station and "X: ..
// Y: .. Z: .. m") and saves the screenshot drawing.png; it types 25 into the
// last tangent's length label and presses Return, checks the stored line
// rows and Undo "New feature", then draws a three-PI centreline with the
// palette's Design Roads, a road tool derived from the design-geometry
// draw-tool base, and opens the Road Profile dock on it with the Profile
// View command. Both are checked in the model file and on screen: pixels
// along each stored outline change. With the dock open it starts a second
// road and checks that the profile follows the road being drawn (its ground
// line grows with the road from click to click), then cancels it with Escape.
// It writes status.txt in ORIV_E2E_DESIGN_OUT ("count <step> <n>" lines,
// then "ok <text>" or "failed <text>") and drawing.png, line.png, road.png,
// profile.png, drawing-profile.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/FeaturePropertySystem/Annotation/AnnoEditingController.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/GripUiHandler.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDrawToolViewModel.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// The property UI a draw tool derived from the base keeps while drawing
// (the base gives it to derived tools only).
struct DesignToolUi : kvon::DesignGeometryDrawToolBase {
    static bool shown(const kvon::DesignGeometryDrawToolBase& tool)
    {
        return bool((tool.*&DesignToolUi::uiManager)());
    }
};

oriv::e2e::Flow& designFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DesignShape {
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
};

struct DesignState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    qint64 railwaysBefore = -1, roadsBefore = -1, definitionsBefore = -1;
    DesignShape line, road, road2;
    // The profile's ground line and the drawn length at the second click.
    double groundWidth2 = 0.0, drawnLength2 = 0.0;
    QImage beforeLine, beforeRoad;
    kvon::AnnoID lengthLabel = kvon::AnnoAPI::InvalidID;
};

DesignState& designState()
{
    static DesignState state;
    return state;
}

kvon::KvonView* designView() { return oriv::e2e::activeView(); }

bool designFail(const QString& message)
{
    designFlow().finish(false, message);
    return false;
}

// Rows of a table of the model file, on a connection of our own; -1 when
// it cannot be read.
qint64 designFileRows(const char* table)
{
    return qint64(
        oriv::e2e::modelFileValue(designFlow().model, QByteArray("SELECT count(*) FROM \"") + table + "\"").value_or(-1));
}

// Three pixels of the shape (fractions of the view), moved until each lies
// on ground well clear of every feature.
bool designChoose(const double (&shape)[3][2], DesignShape& out, const char* what)
{
    std::vector<std::pair<double, double>> fractions;
    for (const auto& p : shape)
        fractions.emplace_back(p[0], p[1]);
    out = DesignShape();
    if (!oriv::e2e::chooseClearPixels(fractions, 15.0, out.pixels, out.ground))
        return designFail(QStringLiteral("no three points on bare ground for the %1").arg(QLatin1String(what)));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        designFlow().note(QStringLiteral("%1 pixel %2 %3 ground %4 %5 %6")
                              .arg(QLatin1String(what))
                              .arg(out.pixels[i].x())
                              .arg(out.pixels[i].y())
                              .arg(out.ground[i].x, 0, 'f', 2)
                              .arg(out.ground[i].y, 0, 'f', 2)
                              .arg(out.ground[i].z, 0, 'f', 2));
    return true;
}

void designClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void designFocusView()
{
    kvon::KvonView* view = designView();
    // Without a window manager only Qt makes the window active.
    QApplication::setActiveWindow(view->window());
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
}

kvon::DesignGeometryDrawTool* designLineTool()
{
    kvon::ToolManager* tools = designView() ? designView()->GetToolManager() : nullptr;
    return tools ? qobject_cast<kvon::DesignGeometryDrawTool*>(tools->CurrentTool()) : nullptr;
}

bool designStartLineTool()
{
    auto* view = dynamic_cast<StudioView*>(designView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return designFail(QStringLiteral("the view has no draw tools"));
    designFocusView();
    QStringList names;
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        const QString name = entry.command ? QString::fromStdString(entry.command->getName()) : QString();
        names << name;
        // The palette names a tool by its object name ("<kind>.<settings name>").
        if (!name.endsWith(QLatin1String(".Design Line")))
            continue;
        if (!entry.command->isEnabled())
            return false; // the window's refresh enables it
        entry.command->trigger();
        return designLineTool() ? true : designFail(QStringLiteral("Design Line started no design line tool"));
    }
    return designFail(QStringLiteral("no Design Line in the draw-tool palette: ") + names.join(QStringLiteral(", ")));
}

const kvon::DesignGeom::HAlignment* designLineAlignment()
{
    kvon::DesignGeometryDrawTool* tool = designLineTool();
    const auto geometry = tool && tool->ViewModel() ? tool->ViewModel()->designGeometry() : nullptr;
    return geometry ? &geometry->getConstraintManager()->horizontal() : nullptr;
}

bool designClickLine()
{
    for (const QPoint& p : designState().line.pixels)
        designClick(p);
    // The pointer rests between the second and third point: the status line follows it.
    const QPoint rest = (designState().line.pixels[1] + designState().line.pixels[2]) / 2;
    oriv::e2e::sendMouse(QEvent::MouseMove, rest, Qt::NoButton, Qt::NoButton);
    const auto* alignment = designLineAlignment();
    if (!alignment || alignment->vertexCount() != 3)
        return designFail(QStringLiteral("the line has %1 PIs, not 3").arg(alignment ? alignment->vertexCount() : 0));
    return true;
}

// While drawing: a grip on the middle PI, radius and length labels shown,
// the status line with the station and the cursor's coordinates.
bool designWhileDrawing()
{
    kvon::DesignGeometryDrawTool* tool = designLineTool();
    const auto& manager = tool ? tool->uiHandlerManager() : nullptr;
    if (!manager)
        return false;
    const auto grips =
        std::dynamic_pointer_cast<kvon::DesignGeometry::GripUiHandler>(manager->handler(kvon::DesignGeometry::HT_Grip));
    const auto labels = std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
        manager->handler(kvon::DesignGeometry::HT_Annotation));
    kvon::AnnoAPI* anno = labels ? labels->annoApi() : nullptr;
    if (!grips || !anno)
        return false;
    const Vec3d pi = designState().line.ground[1];
    double nearestGrip = 1e300;
    for (const auto& [name, grip] : grips->grips())
        nearestGrip = std::min(nearestGrip, std::hypot(grip.worldPosition.x - pi.x, grip.worldPosition.y - pi.y));
    bool radius = false;
    int lengths = 0;
    for (const std::wstring& text : anno->shownContents()) {
        radius = radius || text.rfind(L"R=", 0) == 0;
        lengths += text.rfind(L"L=", 0) == 0 ? 1 : 0;
    }
    const QString status = QString::fromStdString(designView()->StatusLine());
    static const QRegularExpression coordinates(QStringLiteral("X: -?[0-9.]+ Y: -?[0-9.]+ Z: -?[0-9.]+ m"));
    if (nearestGrip > 1.0 || !radius || lengths < 2 || !status.contains(QLatin1String("Stn"))
        || !coordinates.match(status).hasMatch())
        return false;
    designFlow().note(QStringLiteral("grip at the PI within %1 m, %2 length labels, status line '%3'")
                          .arg(nearestGrip, 0, 'f', 3)
                          .arg(lengths)
                          .arg(status.simplified()));
    const QImage shot = oriv::e2e::screenFrame(*designView());
    if (shot.isNull() || !shot.save(QDir(designFlow().out).filePath(QStringLiteral("drawing.png"))))
        return designFail(QStringLiteral("no screenshot while drawing"));
    return true;
}

// The length label of the last tangent: the "L=" label nearest its middle.
bool designFindLengthLabel()
{
    kvon::DesignGeometryDrawTool* tool = designLineTool();
    const auto labels = tool && tool->uiHandlerManager()
                            ? std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
                                  tool->uiHandlerManager()->handler(kvon::DesignGeometry::HT_Annotation))
                            : nullptr;
    kvon::AnnoAPI* anno = labels ? labels->annoApi() : nullptr;
    const auto* alignment = designLineAlignment();
    if (!anno || !alignment || alignment->elements().empty())
        return designFail(QStringLiteral("no labels to type into"));
    const kvon::DesignGeom::HCurve& last = alignment->elements().back();
    const kvon::Vec2d middle = (last.getStartPoint() + last.getEndPoint()) * 0.5;
    const Vec3d reference = tool->ViewModel()->designGeometry()->getReferencePoint();
    const Vec3d world(reference.x + middle.x, reference.y + middle.y, reference.z);
    double nearest = 1e300;
    // Label ids are small numbers handed out in turn.
    for (kvon::AnnoID id = 0; id < 100000 && anno->count() > 0; ++id) {
        if (!anno->isValid(id) || !anno->isShown(id) || anno->content(id).rfind(L"L=", 0) != 0)
            continue;
        const Vec3d at = anno->anchor(id);
        const double d = std::hypot(at.x - world.x, at.y - world.y);
        if (d < nearest) {
            nearest = d;
            designState().lengthLabel = id;
        }
    }
    if (designState().lengthLabel == kvon::AnnoAPI::InvalidID)
        return designFail(QStringLiteral("no length label on the last tangent"));
    designFlow().note(QStringLiteral("length label '%1' %2 m from the tangent's middle")
                          .arg(QString::fromStdWString(anno->content(designState().lengthLabel)))
                          .arg(nearest, 0, 'f', 2));
    const kvon::BBox<2, float> box = anno->getAnnoScreenBBox(designState().lengthLabel);
    if (!box.isValid())
        return designFail(QStringLiteral("the length label is not on screen"));
    return true;
}

kvon::DesignGeometry::AnnoEditingController* designLabelEditing()
{
    kvon::DesignGeometryDrawTool* tool = designLineTool();
    const auto labels = tool && tool->uiHandlerManager()
                            ? std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
                                  tool->uiHandlerManager()->handler(kvon::DesignGeometry::HT_Annotation))
                            : nullptr;
    return labels ? labels->editingController() : nullptr;
}

// Tab walks the editable labels of the view; the view routes no click to
// a label, so a label it does not reach is opened as its click would.
bool designOpenLengthField()
{
    static int tabs = 0;
    kvon::DesignGeometry::AnnoEditingController* editing = designLabelEditing();
    const kvon::AnnoID id = designState().lengthLabel;
    if (!editing)
        return designFail(QStringLiteral("the labels have no editing"));
    if (editing->isEditing(id)) {
        designFlow().note(QStringLiteral("length field open after %1 Tab presses").arg(tabs));
        return true;
    }
    if (tabs < 12) {
        ++tabs;
        designFocusView();
        oriv::e2e::sendKey(Qt::Key_Tab);
        return false;
    }
    designFlow().note(QStringLiteral("Tab did not reach the length label: it is opened as its click would"));
    tabs = -1000;
    return !editing->setEditing(id) && designFail(QStringLiteral("the length label opens no field"));
}

// The field opened on the label takes 25 and Return.
bool designTypeLength()
{
    kvon::DesignGeometry::AnnoEditingController* editing = designLabelEditing();
    if (!editing || !editing->isEditing(designState().lengthLabel))
        return false;
    QLineEdit* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit)
        for (QWidget* w : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<QLineEdit*>(w); candidate && candidate->isVisible()
                && QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("QElideLineEdit")))
                edit = candidate;
    if (!edit)
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("25"));
    // Return in the field takes the value and ends the drawing.
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// The stored line's last tangent is as long as typed.
bool designStoredLength()
{
    kvon::Database* db = designView()->Db();
    const kvon::ClassID railways = db->GetClassID(L"Railway");
    const std::vector<int64_t> ids = kvon::DatabaseTable(db, railways).queryIDs();
    kvon::DesignGeometryFeaturizerBase stored(db);
    if (ids.empty() || !stored.initializeDesignGeometry(kvon::ClassFeatureID(railways, ids.back())))
        return designFail(QStringLiteral("the stored line has no design geometry"));
    const auto& elements = stored.designGeometry()->getConstraintManager()->horizontal().elements();
    const double length = elements.empty() ? 0.0 : elements.back().getLength();
    designFlow().note(QStringLiteral("stored last tangent %1 m").arg(length, 0, 'f', 3));
    return std::abs(length - 25.0) < 1e-3
           || designFail(QStringLiteral("the stored last tangent is %1 m, not the 25 typed").arg(length, 0, 'f', 3));
}

bool designPressEnter()
{
    designFocusView();
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

Step designRowsAre(const QString& step, const char* table, qint64 DesignState::*before, qint64 more)
{
    return {QStringLiteral("count ") + step, [step, table, before, more] {
                const qint64 count = designFileRows(table);
                if (count < 0 || count != designState().*before + more)
                    return false;
                designFlow().note(QStringLiteral("count %1 %2").arg(step).arg(count));
                return true;
            }};
}

// The stored outline of the newest row of the class, in model coordinates.
std::vector<Vec3d> designStoredOutline(const wchar_t* className)
{
    const kvon::Database* db = designView()->Db();
    kvon::DatabaseTable table(db, db->GetClassID(className));
    const std::vector<int64_t> ids = table.isValid() ? table.queryIDs() : std::vector<int64_t>();
    kvon::GeometryBuffer geometry;
    std::vector<Vec3d> points;
    if (ids.empty() || !table.queryID(ids.back()) || !table.getGeometryBuffer(geometry) || geometry.cntr_count() < 1)
        return points;
    for (size_t i = 0; i < geometry.cntr_size(0); ++i)
        points.push_back(geometry.GetPoint(geometry.cntr_start(0) + i));
    return points;
}

// Pixels along the stored outline (every few pixels between its points,
// so a long straight stretch counts by its length, where the view shows
// them) that differ from the frame before it was drawn, each within a
// pixel; three in four must (the ones under a crossing road or a roof
// do not). Waits for the regenerated tiles.
Step designDrawn(const QString& step, const wchar_t* className, QImage DesignState::*before, const char* file)
{
    return {step, [step, className, before, file] {
                const QImage now = oriv::e2e::screenFrame(*designView());
                const QImage& was = designState().*before;
                kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
                const std::vector<Vec3d> outline = designStoredOutline(className);
                if (now.isNull() || was.size() != now.size() || !gc || outline.size() < 2)
                    return false;
                // Kept as it is when the step times out.
                now.save(QDir(designFlow().out).filePath(QLatin1String(file)));
                const auto differs = [&](const QPoint& p) {
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy) {
                            const QPoint q = p + QPoint(dx, dy);
                            if (!now.rect().contains(q))
                                continue;
                            const QRgb a = now.pixel(q), b = was.pixel(q);
                            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                    + std::abs(qBlue(a) - qBlue(b))
                                > 30)
                                return true;
                        }
                    return false;
                };
                int changed = 0, probed = 0;
                for (size_t i = 0; i + 1 < outline.size(); ++i) {
                    const Vec3d a = gc->camera()->world2Screen(outline[i], now.width(), now.height());
                    const Vec3d b = gc->camera()->world2Screen(outline[i + 1], now.width(), now.height());
                    if (a.z < 0 || b.z < 0)
                        continue;
                    const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 8.0));
                    for (int k = 0; k < steps; ++k) {
                        const double t = (k + 0.5) / steps;
                        const QPoint p(int(std::lround(a.x + (b.x - a.x) * t)), int(std::lround(a.y + (b.y - a.y) * t)));
                        if (!now.rect().contains(p))
                            continue;
                        ++probed;
                        changed += differs(p) ? 1 : 0;
                    }
                }
                if (probed == 0 || changed * 4 < probed * 3)
                    return false;
                designFlow().note(QStringLiteral("%1: %2 of %3 pixels along it changed").arg(step).arg(changed).arg(probed));
                return true;
            }};
}

// The Profile View command with the drawn road just made: the ground
// under the road is a green line in the plot. Waits for the ground.
bool designProfileShowsTheGround()
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    if (!window)
        return false;
    auto* profile = window->findChild<kvon::RoadProfileWidget*>();
    if (!profile || !profile->isVisible())
        return false;
    kvon::GraphPlotCurve* ground = profile->existingGroundCurve();
    if (!ground || ground->plot() != profile->plot() || ground->dataSize() < 2)
        return false;
    const QImage plot = profile->plot()->grab().toImage();
    plot.save(QDir(designFlow().out).filePath(QStringLiteral("profile.png")));
    window->grab().toImage().save(QDir(designFlow().out).filePath(QStringLiteral("window.png")));
    int green = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) {
            const QColor c = plot.pixelColor(x, y);
            green += c.green() > 160 && c.red() < 100 && c.blue() < 100 ? 1 : 0;
        }
    if (green < 40)
        return false;
    designFlow().note(QStringLiteral("the profile: %1 ground samples, %2 green pixels, title '%3'")
                          .arg(ground->dataSize())
                          .arg(green)
                          .arg(profile->title()));
    return true;
}

// The drawn length and the width of the profile's ground line while the
// second road is drawn; false until the profile shows a road model of the
// drawing (not stored) with a ground line.
bool designDrawingProfile(double& drawn, double& ground)
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    auto* profile = window ? window->findChild<kvon::RoadProfileWidget*>() : nullptr;
    kvon::AppLayer::InteractionContext* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    const auto road = context ? context->activeRoadModel().lock() : nullptr;
    kvon::GraphPlotCurve* curve = profile && profile->isVisible() ? profile->existingGroundCurve() : nullptr;
    if (!road || road->id().isValid() || !curve || curve->dataSize() < 2)
        return false;
    const auto& h = road->getDesignGeometry()->getConstraintManager()->horizontal();
    drawn = h.endStation() - h.startStation();
    ground = curve->boundingRect().width();
    return drawn > 0.0 && ground > 0.0;
}

QString designUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

kvon::DesignGeometryDrawToolBase* designRoadTool()
{
    kvon::ToolManager* tools = designView() ? designView()->GetToolManager() : nullptr;
    return tools ? dynamic_cast<kvon::DesignGeometryDrawToolBase*>(tools->CurrentTool()) : nullptr;
}

bool designStartRoadTool()
{
    DesignState& s = designState();
    s.roadsBefore = designFileRows("Road");
    s.definitionsBefore = designFileRows("ConstrainedDefinition");
    designFlow().note(QStringLiteral("count roads before %1").arg(s.roadsBefore));
    s.beforeRoad = oriv::e2e::screenFrame(*designView());
    QString error;
    const int started = oriv::e2e::startDrawTool("Design Roads", error);
    if (started < 0)
        return designFail(error);
    return started > 0
           && (designRoadTool() || designFail(QStringLiteral("Design Roads is no tool of the design-geometry draw-tool base")));
}

bool designClickRoad()
{
    for (const QPoint& p : designState().road.pixels)
        designClick(p);
    kvon::DesignGeometryDrawToolBase* tool = designRoadTool();
    const auto controller = tool ? tool->getDrawToolController() : nullptr;
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    const size_t count = geometry ? geometry->getConstraintManager()->horizontal().vertexCount() : 0;
    if (count != 3)
        return designFail(QStringLiteral("the centreline has %1 PIs, not 3").arg(count));
    if (!DesignToolUi::shown(*tool))
        return designFail(QStringLiteral("the road tool shows no property UI while drawing"));
    return designPressEnter();
}

std::vector<Step> designSteps()
{
    oriv::e2e::Flow& flow = designFlow();
    DesignState& s = designState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 450.0);
    steps.push_back({QStringLiteral("line points"), [&s] {
                         static const double shape[3][2] = {{0.30, 0.62}, {0.48, 0.38}, {0.68, 0.60}};
                         s.railwaysBefore = designFileRows("Railway");
                         s.definitionsBefore = designFileRows("ConstrainedDefinition");
                         designFlow().note(QStringLiteral("count railways before %1").arg(s.railwaysBefore));
                         s.beforeLine = oriv::e2e::screenFrame(*designView());
                         return s.railwaysBefore >= 0 && designChoose(shape, s.line, "line");
                     }});
    steps.push_back({QStringLiteral("Design Line"), &designStartLineTool});
    steps.push_back({QStringLiteral("three clicks"), &designClickLine});
    steps.push_back({QStringLiteral("grip, labels and status line"), &designWhileDrawing});
    steps.push_back({QStringLiteral("the length label"), &designFindLengthLabel});
    steps.push_back({QStringLiteral("the length field"), &designOpenLengthField});
    steps.push_back({QStringLiteral("25 typed"), &designTypeLength});
    steps.push_back(designRowsAre(QStringLiteral("line"), "Railway", &DesignState::railwaysBefore, 1));
    steps.push_back({QStringLiteral("the typed length stored"), &designStoredLength});
    steps.push_back({QStringLiteral("the line's definition"), [&s] {
                         // A model without definitions gets the table with the first one.
                         const qint64 n = designFileRows("ConstrainedDefinition");
                         if (n != std::max<qint64>(s.definitionsBefore, 0) + 1)
                             return false;
                         designFlow().note(QStringLiteral("count line definitions %1").arg(n));
                         return true;
                     }});
    steps.push_back(designDrawn(QStringLiteral("the line drawn"), L"Railway", &DesignState::beforeLine, "line.png"));
    steps.push_back({QStringLiteral("Undo: New feature (line)"),
                     [] { return designUndoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back({QStringLiteral("road points"), [&s] {
                         static const double shape[3][2] = {{0.25, 0.25}, {0.50, 0.20}, {0.72, 0.32}};
                         return designChoose(shape, s.road, "road");
                     }});
    steps.push_back({QStringLiteral("road tool"), &designStartRoadTool});
    steps.push_back({QStringLiteral("three clicks and Enter"), &designClickRoad});
    steps.push_back(designRowsAre(QStringLiteral("road"), "Road", &DesignState::roadsBefore, 1));
    steps.push_back(designRowsAre(QStringLiteral("road definitions"), "ConstrainedDefinition",
                                  &DesignState::definitionsBefore, 1));
    steps.push_back(designDrawn(QStringLiteral("the road drawn"), L"Road", &DesignState::beforeRoad, "road.png"));
    steps.push_back({QStringLiteral("Undo: New feature (road)"),
                     [] { return designUndoText() == QLatin1String("Undo: New feature"); }});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the profile shows the ground"), &designProfileShowsTheGround});
    steps.push_back({QStringLiteral("second road points"), [&s] {
                         static const double shape[3][2] = {{0.28, 0.78}, {0.45, 0.72}, {0.70, 0.80}};
                         return designChoose(shape, s.road2, "second road");
                     }});
    steps.push_back({QStringLiteral("road tool again"), [] {
                         QString error;
                         if (designRoadTool())
                             return true;
                         return oriv::e2e::startDrawTool("Design Roads", error) > 0 && designRoadTool();
                     }});
    steps.push_back({QStringLiteral("two clicks"), [&s] {
                         designClick(s.road2.pixels[0]);
                         designClick(s.road2.pixels[1]);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the profile shows the road being drawn"), [&s] {
                         return designDrawingProfile(s.drawnLength2, s.groundWidth2);
                     }});
    steps.push_back({QStringLiteral("third click"), [&s] {
                         designClick(s.road2.pixels[2]);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the profile follows the third click"), [&s] {
                         double drawn = 0.0, ground = 0.0;
                         if (!designDrawingProfile(drawn, ground) || !(drawn > s.drawnLength2 * 1.2))
                             return false;
                         // Whatever the display unit: the ground line grows as the road does.
                         const double grown = ground / s.groundWidth2, longer = drawn / s.drawnLength2;
                         if (std::abs(grown - longer) > 0.05 * longer)
                             return false;
                         auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
                         auto* profile = window ? window->findChild<kvon::RoadProfileWidget*>() : nullptr;
                         if (profile)
                             profile->plot()->grab().toImage().save(
                                 QDir(designFlow().out).filePath(QStringLiteral("drawing-profile.png")));
                         designFlow().note(QStringLiteral("the profile while drawing: ground line %1 then %2 wide, "
                                                          "road %3 then %4 m")
                                               .arg(s.groundWidth2)
                                               .arg(ground)
                                               .arg(s.drawnLength2)
                                               .arg(drawn));
                         return true;
                     }});
    steps.push_back({QStringLiteral("Escape"), [] {
                         designFocusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the cancelled road is not stored"), [&s] {
                         kvon::AppLayer::InteractionContext* context =
                             kvon::AppLayer::InteractionContext::GetInteractionContext();
                         const auto road = context ? context->activeRoadModel().lock() : nullptr;
                         return designFileRows("Road") == s.roadsBefore + 1 && !(road && !road->id().isValid());
                     }});
    steps.push_back({QStringLiteral("done"), [&flow] {
                         flow.finish(true, QStringLiteral("design drawing flow done"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = designFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DESIGN_MODEL", "ORIV_E2E_DESIGN_OUT"))
        return 0;
    flow.logName = QStringLiteral("design drawing flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = designSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = designView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return QStringLiteral("railways %1, roads %2, undo '%3', tool %4, status line '%5'")
            .arg(designFileRows("Railway"))
            .arg(designFileRows("Road"))
            .arg(designUndoText())
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(view ? QString::fromStdString(view->StatusLine()).simplified() : QString());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
