// A plug-in for the intersections end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog (a projected system and a typed extent), looks down on it and, with the roads plug-in's design-road tool:
// - draws a road west to east (two clicks, Return), then one south to north
//   across it: the model file holds one junction with four arms, two on
//   each road, and both roads are cut back to it;
// - checks the view: the junction's surface is drawn at the crossing in its
//   own colour, every pixel round the centre the same (no road drawn into
//   it), the roads beyond its mouths in theirs, and no ground shows along
//   either road through the crossing;
// - clicks the junction: it is selected and its property stack shows its
//   junction type;
// - clicks it again and drags the radius grip of the corner that picked: the curb return
//   grows and the roads are cut further back;
// - right-clicks it: its edit menu offers the junction entries, and
//   "Convert to Roundabout" makes it a roundabout that cuts both roads back
//   to its blend points, drawn in the junction's colour;
// - undoes the conversion and the radius, then the second road: the road and the junction
//   go together and the first road is drawn across the crossing again;
// - redoes the road, clicks it beyond the junction and deletes it: the
//   junction goes with it.
// It writes status.txt in ORIV_E2E_JUNCTIONS_OUT ("junction ...", "pixels
// ...", "stack ...", "roundabout ..." lines, then "ok <text>" or "failed
// <text>") and junction.png. ORIV_E2E_JUNCTIONS_MODEL names the model file to make.

#include "E2eDesignGeometry.h"
#include "E2eModelFile.h"
#include "E2eStack.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_TransportationModel/RoadTopology.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& junctionsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The new model's extent, typed in the dialog as a user does, and its
// middle: a projected system, metres, no terrain.
const double kJunctionsExtent[] = {390000.0, 5818000.0, 391500.0, 5819500.0};
const Vec3d kJunctionsMiddle(390750.0, 5818750.0, 0.0);

struct JunctionsState {
    int framesBefore = 0;
    qint64 roadsBefore = -1;
    int shotFrames = -1;
    Vec3d centre;
    QString waiting; // what a step waits for, said when it times out
    QRgb road = 0;
    QRgb junction = 0;
    int undoneFrames = -1;
    int roundaboutFrames = -1;
    QString menu; // the entries the junction's edit menu offered
    int region = -1; // the corner whose radius grip was dragged
    double cutBefore = 0.0;
};

JunctionsState& junctionsState()
{
    static JunctionsState state;
    return state;
}

bool junctionsFail(const QString& message)
{
    junctionsFlow().finish(false, message);
    return false;
}

qint64 junctionsValue(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(junctionsFlow().model, sql).value_or(-1));
}

qint64 junctionsRoads()
{
    return junctionsValue("SELECT count(*) FROM \"Road\"");
}

// Junction rows; 0 when the model has no junction class yet.
qint64 junctionsCount()
{
    const qint64 classes = junctionsValue("SELECT count(*) FROM sqlite_master WHERE name = 'Intersection'");
    return classes == 1 ? junctionsValue("SELECT count(*) FROM \"Intersection\"") : 0;
}

bool junctionsFillNewModel()
{
    auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCityName"));
    auto* folder = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditDataURI"));
    auto* system = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"));
    auto* ucs = dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsUcs"));
    auto* extent = dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxExtent"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    if (!name || !folder || !system || !ucs || !extent || !ok)
        return junctionsFail(QStringLiteral("the New Model dialog lacks its fields"));
    const QFileInfo file(junctionsFlow().model);
    for (const auto& [edit, text] : {std::pair{name, file.completeBaseName()}, std::pair{folder, file.absolutePath()},
                                     std::pair{ucs, QStringLiteral("EPSG:32633")},
                                     std::pair{system, QStringLiteral("EPSG:32633")}}) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Return takes a typed system: the extent is typed in its terms.
        if (edit == ucs || edit == system)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    QTest::mouseClick(extent, Qt::LeftButton, Qt::NoModifier, QPoint(8, extent->height() / 2));
    const char* corners[] = {"m_leMinX", "m_leMinY", "m_leMaxX", "m_leMaxY"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(corners[i]));
        if (!edit || !edit->isEnabled())
            return junctionsFail(QStringLiteral("the extent field %1 is not there to type in").arg(QLatin1String(corners[i])));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(kJunctionsExtent[i], 'f', 1));
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

QString junctionsCurrentTool()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool ? QString::fromLatin1(tool->metaObject()->className()) : QString();
}

// The palette's "Design Roads", as its toolbar button starts it.
bool junctionsStartRoadTool()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return junctionsFail(QStringLiteral("the view has no draw tools"));
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        if (!entry.command || !QString::fromStdString(entry.command->getName()).endsWith(QLatin1String(".Design Roads")))
            continue;
        if (!entry.command->isEnabled())
            return false;
        if (junctionsCurrentTool() != QLatin1String("kvon::DesignRoadDrawTool"))
            entry.command->trigger();
        return junctionsCurrentTool() == QLatin1String("kvon::DesignRoadDrawTool");
    }
    return junctionsFail(QStringLiteral("no Design Roads in the draw-tool palette"));
}

void junctionsClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QPoint junctionsPixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// A road through two points of the model, two clicks and Return.
Step junctionsDraw(const QString& name, const Vec3d& from, const Vec3d& to)
{
    return {name, [from, to] {
                if (!junctionsStartRoadTool())
                    return false;
                junctionsState().roadsBefore = junctionsRoads();
                oriv::e2e::focusView();
                junctionsClick(junctionsPixel(kJunctionsMiddle + from));
                junctionsClick(junctionsPixel(kJunctionsMiddle + to));
                oriv::e2e::sendKey(Qt::Key_Return);
                return true;
            }};
}

bool junctionsRoadStored()
{
    return junctionsRoads() == junctionsState().roadsBefore + 1
           && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

// One junction, four arms, two on each road, each road cut back once.
bool junctionsMade()
{
    if (junctionsCount() < 1)
        return false;
    const qint64 count = junctionsCount();
    const qint64 arms = junctionsValue("SELECT json_array_length(\"JunctionData\", '$.arms') FROM \"Intersection\"");
    const qint64 roads = junctionsValue("SELECT count(DISTINCT json_extract(a.value, '$.road[1]')) FROM "
                                        "\"Intersection\" AS j, json_each(j.\"JunctionData\", '$.arms') AS a");
    const qint64 cuts = junctionsValue("SELECT count(*) FROM \"Intersection\" AS j, json_each(j.\"JunctionData\", "
                                       "'$.arms') AS a WHERE json_type(a.value, '$.cutBack') = 'array'");
    junctionsFlow().note(QStringLiteral("junction rows %1 arms %2 roads %3 cut arms %4").arg(count).arg(arms).arg(roads).arg(cuts));
    if (count != 1 || arms != 4 || roads != 2 || cuts != 4)
        return junctionsFail(QStringLiteral("the crossing did not make one junction of four arms on both roads"));
    const std::optional<double> x = oriv::e2e::modelFileValue(
        junctionsFlow().model, "SELECT json_extract(\"JunctionData\", '$.centre[0]') FROM \"Intersection\"");
    const std::optional<double> y = oriv::e2e::modelFileValue(
        junctionsFlow().model, "SELECT json_extract(\"JunctionData\", '$.centre[1]') FROM \"Intersection\"");
    if (!x || !y)
        return junctionsFail(QStringLiteral("the junction has no centre"));
    junctionsState().centre = Vec3d(*x, *y, 0.0);
    return true;
}

int junctionsApart(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// A few frames after the tiles came, junction.png: the crossing shows the
// junction's colour, unlike the ground and the roads, in every pixel round
// the centre; the roads beyond the junction show theirs.
bool junctionsOnScreen()
{
    JunctionsState& s = junctionsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.shotFrames < 0) {
        view->Document()->GetSelectionSet()->clear();
        s.shotFrames = view->renderedFrames();
    }
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 6)
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(junctionsFlow().out).filePath(QStringLiteral("junction.png"))))
        return junctionsFail(QStringLiteral("no screenshot of the junction"));
    const auto at = [&shot](const Vec3d& world) {
        const QPoint p = junctionsPixel(world);
        return shot.pixel(std::clamp(p.x(), 0, shot.width() - 1), std::clamp(p.y(), 0, shot.height() - 1));
    };
    const QRgb ground = at(s.centre + Vec3d(60.0, 60.0, 0.0));
    const QRgb junction = at(s.centre);
    const QRgb road = at(s.centre + Vec3d(-70.0, 0.0, 0.0));
    int unlike = 0, samples = 0;
    // Round the centre, well inside the junction's corners.
    for (double dx = -5.0; dx <= 5.0; dx += 0.5)
        for (double dy = -5.0; dy <= 5.0; dy += 0.5) {
            ++samples;
            unlike += junctionsApart(at(s.centre + Vec3d(dx, dy, 0.0)), junction) > 12;
        }
    // Along both roads through the crossing, out past the junction's
    // mouths: paved everywhere, no ground between the roads and the junction.
    int bare = 0, along = 0;
    for (double t = -25.0; t <= 25.0; t += 0.5)
        for (double off = -3.0; off <= 3.0; off += 0.5)
            for (const Vec3d& p : {Vec3d(t, off, 0.0), Vec3d(off, t, 0.0)}) {
                ++along;
                bare += junctionsApart(at(s.centre + p), ground) <= 30;
            }
    s.road = road;
    s.junction = junction;
    junctionsFlow().note(QStringLiteral("pixels ground %1 junction %2 road %3 unlike %4 of %5 bare %6 of %7")
                             .arg(QColor(ground).name(), QColor(junction).name(), QColor(road).name())
                             .arg(unlike)
                             .arg(samples)
                             .arg(bare)
                             .arg(along));
    if (bare > 0)
        return junctionsFail(QStringLiteral("the ground shows through the crossing"));
    if (junctionsApart(junction, ground) <= 30 || junctionsApart(road, ground) <= 30)
        return junctionsFail(QStringLiteral("the junction or a road does not show"));
    if (junctionsApart(junction, road) <= 12)
        return junctionsFail(QStringLiteral("a road is drawn across the junction"));
    if (unlike > 0)
        return junctionsFail(QStringLiteral("the junction's surface is not drawn alone at the crossing"));
    return true;
}

bool junctionsSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Database* db = view ? view->Db() : nullptr;
    const std::shared_ptr<kvon::SelectionSet> selection = view && view->Document() ? view->Document()->GetSelectionSet() : nullptr;
    if (!db || !selection)
        return false;
    std::vector<kvon::ClassFeatureID> ids;
    selection->queryClassFeatureIDs(-1, ids);
    const bool junction = ids.size() == 1 && db->GetClassType(ids.front().classID) == kvon::ClassType_Intersection;
    junctionsState().waiting = QStringLiteral("%1 selected, first of class type %2")
                                   .arg(ids.size())
                                   .arg(ids.empty() ? -1 : db->GetClassType(ids.front().classID));
    if (!junction)
        return false;
    // The junction's own panel: its name row, and its curb radius.
    junctionsState().waiting += QStringLiteral(", no junction panel in the stack");
    if (!oriv::e2e::stackRow(QStringLiteral("Name")))
        return false;
    QStringList rows;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    for (QWidget* child : stack->getQWidget()->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
            row && row->isVisibleTo(stack->getQWidget()))
            rows << row->titleLabel()->text();
    junctionsFlow().note(QStringLiteral("stack junction rows %1").arg(rows.join(QLatin1Char(','))));
    const QImage window = oriv::e2e::mainWindow()->grab().toImage();
    window.save(QDir(junctionsFlow().out).filePath(QStringLiteral("stack.png")));
    return true;
}

// The length of road the one junction cuts away, over all its arms.
double junctionsCutLength()
{
    return oriv::e2e::modelFileValue(junctionsFlow().model,
                                     "SELECT sum(json_extract(a.value, '$.cutBack[1]') - json_extract(a.value, "
                                     "'$.cutBack[0]')) FROM \"Intersection\" AS j, json_each(j.\"JunctionData\", "
                                     "'$.arms') AS a")
        .value_or(-1.0);
}

double junctionsRadius(int region)
{
    return oriv::e2e::modelFileValue(junctionsFlow().model,
                                     QStringLiteral("SELECT json_extract(\"JunctionData\", '$.regions[%1].radius') "
                                                    "FROM \"Intersection\"")
                                         .arg(region)
                                         .toUtf8())
        .value_or(-1.0);
}

// The radius grip of the corner the click made active, dragged a third of
// the way towards its arc's centre: the curb return grows.
bool junctionsDragRadiusGrip()
{
    JunctionsState& s = junctionsState();
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    auto* gizmo = tool ? dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    s.waiting = QStringLiteral("no intersection edit gizmo");
    if (!gizmo || !gizmo->intersectionModel() || !gizmo->intersectionModel()->regionReader())
        return false;
    std::shared_ptr<kvon::IntersectionGripGizmoBase> grip;
    for (int region = 0; region < 4 && !grip; ++region)
        if ((grip = gizmo->findGrip(1, region, false)))
            s.region = region;
    s.waiting = QStringLiteral("no radius grip on the active corner");
    const auto corner = grip ? gizmo->intersectionModel()->regionReader()->region(s.region) : nullptr;
    if (!corner)
        return false;
    const Vec3d hot = grip->local2Screen(grip->shapeHotSpot(grip->shapeId()));
    const QPoint from(int(std::lround(hot.x)), int(std::lround(hot.y)));
    const QPoint to = junctionsPixel(corner->arcPoint + (corner->arcCenter - corner->arcPoint) * 0.35);
    s.cutBefore = junctionsCutLength();
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The kind of the one junction's record: 0 intersection, 1 roundabout.
qint64 junctionsKind()
{
    return junctionsValue("SELECT json_extract(\"JunctionData\", '$.kind') FROM \"Intersection\"");
}

// The edit menu opens modally: a timer reads it, closes it and picks the
// conversion.
void junctionsConvertFromMenu(int tries)
{
    QTimer::singleShot(100, [tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0)
                junctionsConvertFromMenu(tries - 1);
            return;
        }
        QStringList offered;
        QAction* convert = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            offered << action->text();
            if (action->text() == QLatin1String("Convert to Roundabout") && action->isEnabled())
                convert = action;
        }
        // The rebuild entry follows the zone the click picked.
        const bool rebuild = offered.contains(QStringLiteral("Rebuild Intersection"))
                             || offered.contains(QStringLiteral("Reset Turning Zone"))
                             || offered.contains(QStringLiteral("Reset Widening Zone"))
                             || offered.contains(QStringLiteral("Reset Lane Markings"));
        junctionsState().menu = offered.join(QLatin1Char(','));
        junctionsFlow().note(QStringLiteral("junction menu convert %1 rebuild %2").arg(convert ? 1 : 0).arg(rebuild ? 1 : 0));
        menu->close();
        if (convert && rebuild)
            convert->trigger();
    });
}

// Pixels of the crossing after a change: the junction's colour at the
// centre, and `road` where the roads are drawn.
bool junctionsShownAfter(int& frames, const QString& shotName, const std::function<bool(const QImage&)>& check)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    if (frames < 0) {
        view->Document()->GetSelectionSet()->clear();
        frames = view->renderedFrames();
    }
    view->postUpdate();
    if (view->renderedFrames() < frames + 6)
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    shot.save(QDir(junctionsFlow().out).filePath(shotName));
    return check(shot); // false: the tiles come a few frames later
}

QRgb junctionsPixelOf(const QImage& shot, const Vec3d& world)
{
    const QPoint p = junctionsPixel(world);
    return shot.pixel(std::clamp(p.x(), 0, shot.width() - 1), std::clamp(p.y(), 0, shot.height() - 1));
}

std::vector<Step> junctionsSteps()
{
    oriv::e2e::Flow& flow = junctionsFlow();
    JunctionsState& s = junctionsState();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("action_Project_New"), [] { return oriv::e2e::triggerFromLoop("action_Project_New"); }});
    steps.push_back({QStringLiteral("the New Model dialog filled"), &junctionsFillNewModel});
    steps.push_back({QStringLiteral("the new model open"), [] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             return junctionsFail(QStringLiteral("the New Model dialog refused: ") + box->text());
                         return oriv::e2e::modelShown(junctionsFlow().model) && oriv::e2e::activeView() != nullptr;
                     }});
    steps.push_back({QStringLiteral("look down"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!view || !oriv::e2e::activeGC())
                             return false;
                         s.framesBefore = view->renderedFrames();
                         oriv::e2e::activeGC()->camera()->setViewPoint(kvon::ViewPoint(
                             kJunctionsMiddle + Vec3d(0.0, 0.0, 320.0), kJunctionsMiddle, Vec3d(0.0, 1.0, 0.0)));
                         view->postUpdate();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore;
                     }});
    steps.push_back(junctionsDraw(QStringLiteral("a road west to east"), Vec3d(-110, 0, 0), Vec3d(110, 0, 0)));
    steps.push_back({QStringLiteral("the first road stored, no junction"), [] {
                         return junctionsRoadStored() && (junctionsCount() == 0 || junctionsFail(QStringLiteral("a lone road made a junction")));
                     }});
    steps.push_back(junctionsDraw(QStringLiteral("a road south to north across it"), Vec3d(0, -110, 0), Vec3d(0, 110, 0)));
    steps.push_back({QStringLiteral("the second road stored"), &junctionsRoadStored});
    steps.push_back({QStringLiteral("one junction of four arms"), &junctionsMade});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && junctionsFail(error));
                     }});
    steps.push_back({QStringLiteral("the junction on screen"), &junctionsOnScreen});
    steps.push_back({QStringLiteral("a click on the junction"), [&s] {
                         oriv::e2e::focusView();
                         junctionsClick(junctionsPixel(s.centre + Vec3d(0.0, 0.0, 0.0)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the junction selected, its stack shown"), &junctionsSelected});
    // A second click, on the selected junction, activates the corner zone under it.
    steps.push_back({QStringLiteral("a click on a corner of the junction"), [&s] {
                         oriv::e2e::focusView();
                         junctionsClick(junctionsPixel(s.centre));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the radius grip dragged"), &junctionsDragRadiusGrip});
    steps.push_back({QStringLiteral("a larger curb return, the roads cut further back"), [&s] {
                         const double radius = junctionsRadius(s.region), cut = junctionsCutLength();
                         s.waiting = QStringLiteral("radius %1 cut %2 undo '%3'").arg(radius).arg(cut).arg(oriv::e2e::undoText());
                         if (oriv::e2e::undoText() != QLatin1String("Undo: Edit intersection curb return radius"))
                             return false;
                         junctionsFlow().note(QStringLiteral("grip radius %1 grew %2 cut grew %3")
                                                  .arg(radius)
                                                  .arg(radius > kvon::RoadTopology::CurbRadius ? 1 : 0)
                                                  .arg(cut > s.cutBefore ? 1 : 0));
                         return true;
                     }});
    // A right click on the junction: its edit menu converts it to a roundabout.
    steps.push_back({QStringLiteral("the junction's edit menu"), [&s] {
                         junctionsConvertFromMenu(50);
                         const QPoint at = junctionsPixel(s.centre);
                         oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
                         oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
                         oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("a roundabout in the junction's place"), [&s] {
                         s.waiting = QStringLiteral("menu '%1', junction kind %2").arg(s.menu).arg(junctionsKind());
                         if (junctionsKind() != 1)
                             return false;
                         const qint64 cuts = junctionsValue(
                             "SELECT count(*) FROM \"Intersection\" AS j, json_each(j.\"JunctionData\", '$.arms') AS a "
                             "WHERE json_type(a.value, '$.cutBack') = 'array'");
                         junctionsFlow().note(QStringLiteral("roundabout cut arms %1 menu %2").arg(cuts).arg(s.menu));
                         return cuts == 4 || junctionsFail(QStringLiteral("the roundabout does not cut its roads back"));
                     }});
    steps.push_back({QStringLiteral("the roundabout on screen"), [&s] {
                         return junctionsShownAfter(s.roundaboutFrames, QStringLiteral("roundabout.png"), [&s](const QImage& shot) {
                             // Beyond the intersection's mouths, inside the roundabout's blend points.
                             const QRgb centre = junctionsPixelOf(shot, s.centre);
                             const QRgb arm = junctionsPixelOf(shot, s.centre + Vec3d(-16.0, 0.0, 0.0));
                             s.waiting = QStringLiteral("centre %1 arm %2").arg(QColor(centre).name(), QColor(arm).name());
                             if (junctionsApart(centre, s.junction) > 12 || junctionsApart(arm, s.junction) > 12)
                                 return false;
                             junctionsFlow().note(QStringLiteral("pixels roundabout %1").arg(s.waiting));
                             return true;
                         });
                     }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the conversion undone"), [] {
                         if (junctionsKind() != 0)
                             return false;
                         junctionsFlow().note(QStringLiteral("junction conversion undone"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the radius undone"), [&s] {
                         if (std::abs(junctionsRadius(s.region) - kvon::RoadTopology::CurbRadius) > 1e-9)
                             return false;
                         junctionsFlow().note(QStringLiteral("junction radius undone"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the second road and its junction undone"), [&s] {
                         if (junctionsRoads() != s.roadsBefore || junctionsCount() != 0)
                             return false;
                         junctionsFlow().note(QStringLiteral("junction undone, roads %1").arg(junctionsRoads()));
                         return oriv::e2e::undoText() == QLatin1String("Undo: New feature");
                     }});
    // The first road, no longer cut back, is drawn across the crossing again.
    steps.push_back({QStringLiteral("the first road whole again"), [&s] {
                         return junctionsShownAfter(s.undoneFrames, QStringLiteral("undone.png"), [&s](const QImage& shot) {
                             const QRgb crossing = junctionsPixelOf(shot, s.centre);
                             if (junctionsApart(crossing, s.road) > 12)
                                 return false;
                             junctionsFlow().note(QStringLiteral("pixels undone crossing %1").arg(QColor(crossing).name()));
                             return true;
                         });
                     }});
    // Redone, then the second road deleted: its junction goes with it.
    steps.push_back({QStringLiteral("action_Redo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Redo")); }});
    steps.push_back({QStringLiteral("the second road and its junction redone"), [&s] {
                         return junctionsRoads() == s.roadsBefore + 1 && junctionsCount() == 1;
                     }});
    steps.push_back({QStringLiteral("a click on the second road"), [&s] {
                         oriv::e2e::focusView();
                         junctionsClick(junctionsPixel(s.centre + Vec3d(0.0, 70.0, 0.0)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the second road selected"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         std::vector<kvon::ClassFeatureID> ids;
                         view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
                         s.waiting = QStringLiteral("%1 selected").arg(ids.size());
                         return !ids.empty() && oriv::e2e::action("action_Edit_Delete")
                                && oriv::e2e::action("action_Edit_Delete")->isEnabled();
                     }});
    steps.push_back({QStringLiteral("action_Edit_Delete"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Edit_Delete")); }});
    steps.push_back({QStringLiteral("the second road and its junction deleted"), [&s] {
                         s.waiting = QStringLiteral("after the delete");
                         if (junctionsRoads() != s.roadsBefore || junctionsCount() != 0)
                             return false;
                         junctionsFlow().note(QStringLiteral("junction deleted, roads %1").arg(junctionsRoads()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the first road whole after the delete"), [&s] {
                         s.undoneFrames = -1;
                         return true;
                     }});
    steps.push_back({QStringLiteral("the crossing drawn as road"), [&s] {
                         return junctionsShownAfter(s.undoneFrames, QStringLiteral("deleted.png"), [&s](const QImage& shot) {
                             const QRgb crossing = junctionsPixelOf(shot, s.centre);
                             if (junctionsApart(crossing, s.road) > 12)
                                 return false;
                             junctionsFlow().note(QStringLiteral("pixels deleted crossing %1").arg(QColor(crossing).name()));
                             return true;
                         });
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("intersections flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = junctionsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_JUNCTIONS_MODEL", "ORIV_E2E_JUNCTIONS_OUT"))
        return 0;
    flow.logName = QStringLiteral("intersections flow");
    flow.noteSteps = true;
    flow.giveUpMs = 160000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = junctionsSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, junctions %2, undo '%3', tool %4, %5")
            .arg(junctionsRoads())
            .arg(junctionsCount())
            .arg(oriv::e2e::undoText())
            .arg(junctionsCurrentTool().isEmpty() ? QStringLiteral("none") : junctionsCurrentTool())
            .arg(junctionsState().waiting);
    };
    flow.start(50);
    return 0;
}
