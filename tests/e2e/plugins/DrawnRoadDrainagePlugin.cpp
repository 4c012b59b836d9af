// A plug-in for the drawn road's drainage end-to-end test, built only with
// the tests. In the real program it makes a metric model through the New
// Model dialog (a 3 km extent in UTM 33N), drops the user's terrain file on
// the window (a GeoTIFF, level at 100 m, written at load) and takes it as
// Terrain, then draws a road of about 600 m across the view with the
// palette's component-road tool and its default, curbed assembly (three
// clicks, Return): the road comes with a network of its own. The terrain is
// level, so the sag comes from the Profile View as a user makes it: a PVI
// added in the middle, the end PVIs dragged to 106 m and the middle one to
// 103 m (grades of about -1 % and +1 %, the road on fill); each drag lays
// the network again along the new profile. The model file then holds inlets
// (manholes where the standard keeps them), pipelines and an end structure of
// a part type 1 to 3; every
// pipe falls at least the standard's minimum slope and is covered at least
// its minimum cover at every structure. Zoomed on the sag, the road clicked,
// the edit tool's right-click menu: Drainage > Delete Drainage Network
// leaves no rows (its own undo step), Add Drainage Network gives the same
// rows again; Size Drainage Network's tip says how deep under the level
// ground its outfall pipe stays (the sized run lies below it), and one Undo
// leaves the network as laid. With Surface Opacity lowered in the view options (the Views
// drop-down's "Configure current view"), the view shows the pipelines' blue
// and the connectors' red about the sag; one Undo leaves the road without a
// row of its network and without those colours; Redo brings the same rows.
// The end structure clicked: its panel's "Invert elevation" typed 0.10
// lower moves it in the file as one undo step "Edit end structure", one Undo
// puts it back; the outfall pipe clicked: its panel shows its size as the
// file has it. The road deleted takes its network along in one undo step,
// and one Undo brings both back. Closed and opened again, the model keeps
// the network. Last, a road drawn beside it with Design Roads (a style
// without curbs) gets no network, and its edit-tool menu's Drainage shows
// Add Drainage Network disabled with a tip saying the road has no curbs, and
// no Delete Drainage Network. Then Pipelines and Inlets from the Drainage
// palette, three points clicked and Return, makes three inlets and the two
// pipelines between them (falling and covered as the standard says) as one
// undo step "Add Drainage Parts", which one Undo takes away; Outfalls Only,
// two points, makes two end structures of a part type, also undone.
// It writes status.txt in ORIV_E2E_ROADDRAIN_OUT ("road", "pvi", "rows",
// "checked", "colours", "invert", "pipe panel", "uncurbed", "sketch", "outfalls" lines, then "ok <text>" or
// "failed <text>") and the screenshots drawn.png, sag.png, network.png,
// undone.png and pipe.png.
// ORIV_E2E_ROADDRAIN_MODEL names the model file to make (its folder
// exists). Without the variables it does nothing.

#include "E2eDesignGeometry.h"
#include "E2eDrainage.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"
#include "E2eProfile.h"
#include "E2eRoadMenu.h"
#include "E2eSlider.h"
#include "E2eSourceDialog.h"
#include "E2eStack.h"
#include "E2eTerrainImport.h"
#include "E2eView.h"

#include <Studio/RoadProfile/RoadProfileFGCurve.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_GraphPlot/PlotAxes.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QAbstractButton>
#include <QAction>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// The shipped metric standard's minimum cover and its slope for 0.45 m pipes.
constexpr double kRdMinCover = 1.3;
constexpr double kRdMinSlope = 0.0012;
// Half the road's length along the view's x axis, and the bend at its middle.
constexpr double kRdHalf = 300.0, kRdBend = 25.0;

oriv::e2e::Flow& rdFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The network rows of the drawn road: kind 1 inlets, kind 2 manholes,
// pipelines and end structures.
struct RdRows {
    qint64 inlets = -1, manholes = -1, pipes = -1, ends = -1;
    bool operator==(const RdRows& o) const
    {
        return inlets == o.inlets && manholes == o.manholes && pipes == o.pipes && ends == o.ends;
    }
    QString text() const
    {
        return QStringLiteral("%1 inlets %2 manholes %3 pipes %4 end structures")
            .arg(inlets).arg(manholes).arg(pipes).arg(ends);
    }
};

struct RdState {
    oriv::e2e::SceneSettled settled;
    qint64 roadsBefore = -1;
    int64_t road = -1;
    QString parent; // the network rows' parent: the road's definition GUID
    size_t plotted = 0;
    int dragged = 0;
    RdRows network;   // the sag road's network as first checked
    Vec3d sag;        // its junction: the manhole, or the lowest inlet
    Vec3d onRoad;     // a point of the centreline clear of structures
    int wheels = 0, framesAtWheel = 0;
    int blue = 0, red = 0; // network-coloured pixels about the sag
    kvon::ClassFeatureID end, outfallPipe; // the end structure and its pipe
    double endZ = 0.0;                     // its insertion point's height in the file
    QString undoBeforeEdit;
    QPoint clickedAt;
    int clicks = 0;
    QElapsedTimer lastClick;
    QString terrain; // the user's terrain file
    // The road drawn last with Design Roads, whose style has no curbs.
    int64_t uncurbed = -1;
    Vec3d uncurbedMiddle;
    int framesBefore = 0;
    bool rightClickDone = false;
    RdRows sketchBefore; // the rows of no road, before the sketch
};

RdState& rdState()
{
    static RdState state;
    return state;
}

bool rdFail(const QString& message)
{
    rdFlow().finish(false, message);
    return false;
}

qint64 rdCount(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(rdFlow().model, sql).value_or(-1));
}

qint64 rdRoads() { return rdCount("SELECT count(*) FROM \"Road\""); }

bool rdStartRoadTool()
{
    oriv::e2e::focusView();
    QString error;
    const int started = oriv::e2e::startDrawTool("Component Road", error);
    if (started < 0)
        return rdFail(error);
    if (started == 0)
        return false;
    rdState().roadsBefore = rdRoads();
    return true;
}

// Three points on the ground about the view's middle: 300 m either side and
// a small bend between, found in the world and clicked where the view shows
// them; then Return.
bool rdDrawRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    Vec3d middle;
    if (!oriv::e2e::pick(QPoint(view->width() / 2, view->height() / 2), middle))
        return rdFail(QStringLiteral("no ground in the middle of the view"));
    std::vector<QPoint> pixels;
    for (const Vec3d& offset : {Vec3d(-kRdHalf, 0.0, 0.0), Vec3d(0.0, kRdBend, 0.0), Vec3d(kRdHalf, 0.0, 0.0)}) {
        const Vec3d at = middle + offset;
        const Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(at, view->width(), view->height());
        const QPoint pixel(int(std::lround(s.x)), int(std::lround(s.y)));
        if (s.z < 0.0 || !view->rect().adjusted(20, 20, -20, -20).contains(pixel))
            return rdFail(QStringLiteral("the road's point %1 %2 is outside the view").arg(at.x).arg(at.y));
        pixels.push_back(pixel);
    }
    rdFlow().note(QStringLiteral("road clicked at %1,%2 %3,%4 %5,%6 about %7 %8")
                      .arg(pixels[0].x()).arg(pixels[0].y()).arg(pixels[1].x()).arg(pixels[1].y())
                      .arg(pixels[2].x()).arg(pixels[2].y()).arg(middle.x, 0, 'f', 1).arg(middle.y, 0, 'f', 1));
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

RdRows rdRows()
{
    const QString& model = rdFlow().model;
    const auto count = [&model](const QByteArray& sql) {
        return qint64(oriv::e2e::modelFileValue(model, sql).value_or(-1));
    };
    RdRows rows;
    rows.inlets = count("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 1");
    rows.manholes = count("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NOT NULL AND \"Kind\" = 2");
    rows.pipes = count("SELECT count(*) FROM \"Pipeline\" WHERE \"ParentGuid\" IS NOT NULL");
    rows.ends = count("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"ParentGuid\" IS NOT NULL");
    return rows;
}

bool rdRoadStored()
{
    RdState& s = rdState();
    if (rdRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Network"))
        return false;
    s.road = rdCount("SELECT max(\"ID\") FROM \"Road\"");
    s.parent = oriv::e2e::modelFileText(rdFlow().model, "SELECT \"ParentGuid\" FROM \"Road\" WHERE \"ID\" = ?", s.road)
                   .value_or(QString());
    const auto length = oriv::e2e::modelFileValue(
        rdFlow().model, "SELECT \"Length\" FROM \"Road\" WHERE \"ID\" = ?", s.road);
    rdFlow().note(QStringLiteral("road %1 length %2, drawn with %3")
                      .arg(s.road)
                      .arg(length ? QString::number(*length, 'f', 1) : QStringLiteral("unknown"))
                      .arg(rdRows().text()));
    return true;
}

kvon::RoadProfileWidget* rdProfile() { return oriv::e2e::roadProfile(); }

size_t rdPlottedPvis()
{
    kvon::RoadProfileWidget* profile = rdProfile();
    return profile && profile->isVisible() && profile->pviSymbols() && profile->finishedGroundCurve()
                   && profile->finishedGroundCurve()->dataSize() >= 2
               ? profile->pviSymbols()->dataSize()
               : 0;
}

QString rdPvis()
{
    kvon::RoadProfileWidget* profile = rdProfile();
    QStringList shown;
    for (size_t i = 0; profile && i < rdPlottedPvis(); ++i) {
        QPointF pvi;
        if (profile->getPviPoint(int(i), pvi))
            shown << QStringLiteral("%1/%2").arg(pvi.x(), 0, 'f', 1).arg(pvi.y(), 0, 'f', 2);
    }
    return shown.join(QLatin1Char(' '));
}

// A right-click on the plot over the middle of the profile, clear of its
// line: the plot's menu, from the event loop (it runs its own).
bool rdRightClickToAddPvi()
{
    kvon::RoadProfileWidget* profile = rdProfile();
    QPointF first, last;
    if (!profile || !profile->getPviPoint(0, first) || !profile->getPviPoint(int(rdPlottedPvis()) - 1, last))
        return rdFail(QStringLiteral("the plot shows no PVIs"));
    const QPointF middle((first.x() + last.x()) / 2.0, (first.y() + last.y()) / 2.0);
    const QPoint at = kvon::PlotAxes::ToPixel(profile->plot(), middle).toPoint() - QPoint(0, 15);
    QPointer<QWidget> canvas = profile->plot()->canvas();
    QTimer::singleShot(0, [canvas, at] {
        if (canvas) {
            QTest::mouseMove(canvas, at);
            QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, at);
        }
    });
    return true;
}

bool rdChoose(const QString& text)
{
    QStringList shown;
    const int chosen = oriv::e2e::chooseMenuItem(text, shown);
    if (chosen != 0)
        rdFlow().note(QStringLiteral("menu %1").arg(shown.join(QLatin1Char(','))));
    if (chosen < 0)
        return rdFail(text + QStringLiteral(" is not enabled"));
    return chosen > 0;
}

// The PVI `index` dragged in the plot to `elevation`; done once the edit
// is stored (a new undo step "Edit vertical geometry").
void rdAppendDrag(std::vector<Step>& steps, int index, double elevation)
{
    steps.push_back({QStringLiteral("drag PVI %1 to %2 m").arg(index).arg(elevation), [index, elevation] {
                         kvon::RoadProfileWidget* profile = rdProfile();
                         QPointF pvi;
                         if (!profile || !profile->getPviPoint(index, pvi))
                             return rdFail(QStringLiteral("the profile has no PVI %1").arg(index));
                         rdState().dragged = oriv::e2e::activeView()->renderedFrames();
                         oriv::e2e::dragProfilePvi(*profile, pvi, elevation - pvi.y(), 6);
                         return true;
                     }});
    steps.push_back({QStringLiteral("PVI %1 stored").arg(index), [] {
                         // Each drag is a step of its own: wait until the view drew after it.
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->postUpdate();
                         if (oriv::e2e::undoText() != QLatin1String("Undo: Edit vertical geometry")
                             || view->renderedFrames() <= rdState().dragged + 2)
                             return false;
                         rdFlow().note(QStringLiteral("pvi %1, %2").arg(rdPvis(), rdRows().text()));
                         return true;
                     }});
}

bool rdFallsAndCover()
{
    return oriv::e2e::drainageFallsAndCover(rdFlow(), rdState().parent.toStdWString(), kRdMinCover, kRdMinSlope);
}

// Inlets, pipelines and end structures, each of a part type. With the
// shipped standard the sag's manhole, within its longitudinal offset of the
// inlet's flow line, gives way to that inlet, which becomes the junction the
// outfall leaves from: manholes are counted, not required.
bool rdNetworkKinds()
{
    const RdRows rows = rdRows();
    const qint64 typed = rdCount("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"ParentGuid\" IS NOT NULL "
                                 "AND \"PartType\" BETWEEN 1 AND 3");
    rdFlow().note(QStringLiteral("rows %1, %2 end structures of a part type").arg(rows.text()).arg(typed));
    if (rows.inlets <= 0 || rows.pipes <= 0)
        return rdFail(QStringLiteral("the sag road's network lacks a kind: ") + rows.text());
    if (rows.ends <= 0 || typed != rows.ends)
        return rdFail(QStringLiteral("%1 end structures, %2 of a part type 1 to 3").arg(rows.ends).arg(typed));
    return true;
}

bool rdShot(const QString& name)
{
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    return !frame.isNull() && frame.save(QDir(rdFlow().out).filePath(name));
}

kvon::KvonDocument* rdDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

std::shared_ptr<kvon::ModelCore::IRoadModel> rdActiveRoad()
{
    kvon::KvonDocument* doc = rdDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

QPointF rdPixel(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPointF(s.x, s.y);
}

// The sag's junction from the file (its manhole, or the lowest inlet where
// the manhole gave way to it) and a centreline point 15 m up the road from
// it (between the inlets), for the clicks that follow.
bool rdNoteSag()
{
    RdState& s = rdState();
    s.network = rdRows();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    kvon::DatabaseTable connectors(db, db->GetClassID(L"PipeConnector"));
    bool found = false;
    for (const int32_t kind : {2, 1}) {
        const fdo::Expression ofKind =
            fdo::Expression::CreateValueFilter(L"Kind", fdo::Expression::Op_Equal, fdo::Value(kind));
        for (const int64_t id : connectors.queryIDs(ofKind)) {
            kvon::GeometryBuffer g;
            if (!connectors.queryID(id) || !connectors.getGeometryBuffer(g) || g.point_count() != 1)
                continue;
            const Vec3d p = g.GetPoint(0);
            if (!found || p.z < s.sag.z)
                s.sag = p;
            found = true;
        }
        if (found)
            break;
    }
    if (!found)
        return rdFail(QStringLiteral("the sag road has no manhole or inlet"));
    const auto road = rdActiveRoad();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal)
        return rdFail(QStringLiteral("the drawn road is not the active road"));
    const double middle = horizontal->getStartStation() + horizontal->getLength() / 2.0;
    if (!road->centrelinePoint(middle - 15.0, s.onRoad))
        return rdFail(QStringLiteral("the road has no centreline point at %1").arg(middle - 15.0));
    return true;
}

// The wheel over the sag, a notch after each frame, until 10 m there are
// drawn 120 pixels long (at most 40 notches).
bool rdZoomOnSag()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    RdState& s = rdState();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtWheel + 1)
        return false;
    const QPointF a = rdPixel(s.sag), b = rdPixel(s.sag + Vec3d(10.0, 0.0, 0.0));
    if (!QRectF(view->rect()).contains(a))
        return rdFail(QStringLiteral("the sag is outside the view"));
    if (std::hypot(a.x() - b.x(), a.y() - b.y()) >= 120.0)
        return true;
    if (s.wheels == 40)
        return rdFail(QStringLiteral("the sag is still small after 40 notches of the wheel"));
    ++s.wheels;
    s.framesAtWheel = view->renderedFrames();
    QWheelEvent wheel(a, view->mapToGlobal(a.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return false;
}

bool rdClickRoad(Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPixel(rdState().onRoad, at, error))
        return !error.isEmpty() && rdFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

bool rdRoadSelected()
{
    std::vector<kvon::ClassFeatureID> ids;
    rdDoc()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    const kvon::ClassID roads = oriv::e2e::activeView()->Db()->GetClassID(L"Road");
    return ids.size() == 1 && ids.front() == kvon::ClassFeatureID(roads, rdState().road);
}

bool rdEditTool()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && rdFail(error);
    return oriv::e2e::designEditGizmo() && rdActiveRoad();
}

void rdAppendMenuChoice(std::vector<Step>& steps, const QString& item)
{
    steps.push_back({QStringLiteral("right-click the road"), [] { return rdClickRoad(Qt::RightButton); }});
    steps.push_back({QStringLiteral("choose Drainage"), [] { return rdChoose(QStringLiteral("Drainage")); }});
    steps.push_back({QStringLiteral("the Drainage menu"), [] { return oriv::e2e::popupMenuOpen("Drainage_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose ") + item, [item] { return rdChoose(item); }});
}

bool rdNoNetwork()
{
    const RdRows rows = rdRows();
    return rows.inlets == 0 && rows.manholes == 0 && rows.pipes == 0 && rows.ends == 0 && rdRoads() == 1;
}

bool rdSameNetwork(const QString& when)
{
    const RdRows rows = rdRows();
    if (rows.inlets <= 0)
        return false;
    rdFlow().note(QStringLiteral("rows %1 %2").arg(when, rows.text()));
    return rows == rdState().network
           || rdFail(QStringLiteral("%1 gave %2, not %3").arg(when, rows.text(), rdState().network.text()));
}

// The view's drop-down opened from the bar above the view, its "Configure
// current view" button clicked, the panel's Surface Opacity dragged to 20.
QWidget* rdShownNamed(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* w : top->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
    return nullptr;
}

kvon::uiplatform::qt::LabeledSliderQWidget* rdOpacityRow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::uiplatform::qt::LabeledSliderQWidget*>())
            if (row->isVisible() && row->titleLabel()->text() == QLatin1String("Surface Opacity") && row->slider())
                return row;
    return nullptr;
}

bool rdOpenViewOptions()
{
    if (rdOpacityRow())
        return true;
    if (QWidget* configure = rdShownNamed(QStringLiteral("m_configureView"))) {
        QTest::mouseClick(configure, Qt::LeftButton, Qt::NoModifier, configure->rect().center());
        return false;
    }
    static QElapsedTimer clicked;
    if (clicked.isValid() && clicked.elapsed() < 1500)
        return false;
    for (QWidget* w : oriv::e2e::mainWindow()->findChildren<QWidget*>())
        // Its tip names the active view.
        if (w->isVisible() && (w->toolTip() == QLatin1String("Views") || w->toolTip() == QLatin1String("Engineering View"))) {
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            clicked.start();
            return false;
        }
    return rdFail(QStringLiteral("the bar above the view has no Views drop-down"));
}

bool rdLowerOpacity()
{
    auto* row = rdOpacityRow();
    if (!row)
        return false;
    QSlider* slider = row->slider();
    QPoint from, to;
    if (!oriv::e2e::pressSliderHandle(slider, from))
        return rdFail(QStringLiteral("the Surface Opacity slider did not take the press"));
    oriv::e2e::moveSliderHandle(slider, from, slider->minimum() + (slider->maximum() - slider->minimum()) / 5, to);
    oriv::e2e::releaseSliderHandle(slider, to);
    rdFlow().note(QStringLiteral("opacity slider at %1 of %2").arg(slider->value()).arg(slider->maximum()));
    return true;
}

bool rdCloseViewOptions()
{
    auto* row = rdOpacityRow();
    if (!row)
        return true;
    for (QWidget* up = row->parentWidget(); up; up = up->parentWidget())
        if (auto* close = up->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"))) {
            QTest::mouseClick(close, Qt::LeftButton);
            return false;
        }
    return rdFail(QStringLiteral("the view options panel has no close button"));
}

// Pixels about the sag in the pipeline's blue and the connectors' red,
// counted in the view's frame a few frames after `since`; saved as `name`.
bool rdNetworkColours(const QString& name, int& blue, int& red)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    static int since = -1;
    if (since < 0) {
        since = view->renderedFrames();
        return false;
    }
    if (view->renderedFrames() <= since + 3 || !rdState().settled())
        return false;
    since = -1;
    const QImage frame = oriv::e2e::screenFrame(*view);
    frame.save(QDir(rdFlow().out).filePath(name));
    const QPoint at = rdPixel(rdState().sag).toPoint();
    const QRect box = QRect(at - QPoint(200, 150), QSize(400, 300)) & frame.rect();
    blue = red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            blue += c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    rdFlow().note(QStringLiteral("colours %1 blue %2 red %3").arg(name).arg(blue).arg(red));
    return true;
}

// Escape and the selection cleared, so no highlight is counted.
bool rdUnselect()
{
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Escape);
    oriv::e2e::unselectAll();
    rdState().settled = oriv::e2e::SceneSettled();
    return true;
}

// The end structure's insertion point's height in the file.
std::optional<double> rdEndZ()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    kvon::DatabaseTable ends(db, rdState().end.classID);
    kvon::GeometryBuffer g;
    if (!ends.queryID(rdState().end.featureID) || !ends.getGeometryBuffer(g) || g.point_count() != 1)
        return std::nullopt;
    return g.GetPoint(0).z;
}

// The network's end structure and the pipe that ends at it.
bool rdFindOutfall()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    RdState& s = rdState();
    const kvon::ClassID endClass = db->GetClassID(L"DrainageEndStructure"), pipeClass = db->GetClassID(L"Pipeline");
    kvon::DatabaseTable ends(db, endClass);
    const std::vector<int64_t> ids = ends.queryIDs();
    kvon::GeometryBuffer g;
    if (ids.size() != 1 || !ends.queryID(ids.front()) || !ends.getGeometryBuffer(g) || g.point_count() != 1)
        return rdFail(QStringLiteral("%1 end structures in the file").arg(ids.size()));
    s.end = kvon::ClassFeatureID(endClass, ids.front());
    s.endZ = g.GetPoint(0).z;
    const Vec3d at = g.GetPoint(0);
    kvon::DatabaseTable pipes(db, pipeClass);
    for (int64_t id : pipes.queryIDs()) {
        kvon::GeometryBuffer line;
        if (pipes.queryID(id) && pipes.getGeometryBuffer(line) && line.point_count() == 2
            && std::hypot(line.GetPoint(1).x - at.x, line.GetPoint(1).y - at.y) < 1.0)
            s.outfallPipe = kvon::ClassFeatureID(pipeClass, id);
    }
    rdFlow().note(QStringLiteral("end structure %1 at %2, pipe %3").arg(s.end.featureID).arg(s.endZ, 0, 'f', 3)
                      .arg(s.outfallPipe.featureID));
    return s.outfallPipe.isValid() || rdFail(QStringLiteral("no pipe ends at the end structure"));
}

// "sizing tip <text>", once the sizing has said what it did.
bool rdSizingTip()
{
    const QString text = oriv::e2e::messageBarText();
    if (!text.contains(QLatin1String("Drainage network sized")))
        return false;
    rdFlow().note(QStringLiteral("sizing tip %1").arg(text));
    return true;
}

// "sized outfall <end z> ground <z> structure <x> <y> <z> end <x> <y>": the
// sized outfall pipe's end (its centre) against the level ground at 100 m,
// and its end structure.
bool rdSizedOutfall()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const RdState& s = rdState();
    kvon::CityObject pipe(db, s.outfallPipe.classID), end(db, s.end.classID);
    kvon::GeometryBuffer line, point;
    if (!pipe.queryID(s.outfallPipe.featureID) || !pipe.getGeometryBuffer(line) || line.point_count() != 2 ||
        !end.queryID(s.end.featureID) || !end.getGeometryBuffer(point) || point.point_count() != 1)
        return rdFail(QStringLiteral("the sized outfall pipe or its end structure is gone"));
    const Vec3d a = line.GetPoint(0), b = line.GetPoint(1), at = point.GetPoint(0);
    rdFlow().note(QStringLiteral("sized outfall start %1 end %2 structure %3 %4 %5 end %6 %7 plan %8")
                      .arg(a.z, 0, 'f', 3)
                      .arg(b.z, 0, 'f', 3)
                      .arg(at.x, 0, 'f', 3)
                      .arg(at.y, 0, 'f', 3)
                      .arg(at.z, 0, 'f', 3)
                      .arg(b.x, 0, 'f', 3)
                      .arg(b.y, 0, 'f', 3)
                      .arg(std::hypot(b.x - a.x, b.y - a.y), 0, 'f', 3));
    return true;
}

// A pixel of the feature where the view draws it, clicked; clicked again
// (at most twice) while it is not the selection.
bool rdClickFeature(const kvon::ClassFeatureID& feature)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const std::optional<QPoint> at = oriv::e2e::featureDrawnPixel(view->rect(), feature);
    if (!at)
        return rdFail(QStringLiteral("the view draws feature %1 nowhere").arg(feature.featureID));
    RdState& s = rdState();
    s.clickedAt = *at;
    oriv::e2e::focusView();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.clickedAt);
    s.clicks = 1;
    s.lastClick.start();
    return true;
}

bool rdSelected(const kvon::ClassFeatureID& feature)
{
    RdState& s = rdState();
    std::vector<kvon::ClassFeatureID> ids;
    rdDoc()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    const bool selected = ids.size() == 1 && ids.front() == feature;
    if (!selected && s.clicks < 3 && s.lastClick.elapsed() > 1500) {
        // The first click may only have activated the window.
        QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, s.clickedAt);
        ++s.clicks;
        s.lastClick.start();
    }
    return selected;
}

// The end structure's "Invert elevation" typed 0.10 lower into its panel.
bool rdTypeInvert()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Invert elevation"));
    if (!row)
        return false;
    bool number = false;
    const double shown = row->valueEditor()->text().toDouble(&number);
    if (!number)
        return rdFail(QStringLiteral("the invert elevation reads '%1'").arg(row->valueEditor()->text()));
    rdState().undoBeforeEdit = oriv::e2e::undoText();
    const QString typed = QString::number(shown - 0.10, 'f', 3);
    rdFlow().note(QStringLiteral("invert shown %1 typed %2").arg(oriv::e2e::stackShown(QStringLiteral("Invert elevation")), typed));
    return oriv::e2e::typeIntoRow(QStringLiteral("Invert elevation"), typed);
}

// The structure 0.10 lower in the file, as one undo step: one Undo puts it back.
bool rdInvertMoved()
{
    const std::optional<double> z = rdEndZ();
    if (!z || oriv::e2e::undoText() == rdState().undoBeforeEdit)
        return false;
    rdFlow().note(QStringLiteral("invert moved %1 to %2, %3").arg(rdState().endZ, 0, 'f', 3).arg(*z, 0, 'f', 3)
                      .arg(oriv::e2e::undoText()));
    return std::abs(*z - (rdState().endZ - 0.10)) < 0.002
           || rdFail(QStringLiteral("the end structure lies at %1, not 0.10 below %2").arg(*z).arg(rdState().endZ));
}

bool rdInvertUndone()
{
    const std::optional<double> z = rdEndZ();
    if (!z || oriv::e2e::undoText() != rdState().undoBeforeEdit)
        return false;
    return std::abs(*z - rdState().endZ) < 1e-6
           || rdFail(QStringLiteral("one Undo left the end structure at %1, not %2").arg(*z).arg(rdState().endZ));
}

bool rdPipePanel() { return oriv::e2e::drainagePipePanelShowsSize(rdFlow(), rdState().outfallPipe.featureID); }

// The uncurbed road: three clear points on the ground above the first
// road, clicked with Design Roads, then Return.
bool rdDrawUncurbedRoad()
{
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels({{0.35, 0.22}, {0.5, 0.18}, {0.65, 0.22}}, 40.0, pixels, ground))
        return rdFail(QStringLiteral("no clear ground for the second road"));
    // On the first tangent, clear of the PI, whose grip takes a click there.
    rdState().uncurbedMiddle = ground[0] + (ground[1] - ground[0]) / 3.0;
    rdState().roadsBefore = rdRoads();
    QString error;
    const int started = oriv::e2e::startDrawTool("Design Roads", error);
    if (started < 0)
        return rdFail(error);
    if (started == 0)
        return false;
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

bool rdUncurbedRoadStored()
{
    RdState& s = rdState();
    if (rdRoads() != s.roadsBefore + 1)
        return false;
    s.uncurbed = rdCount("SELECT max(\"ID\") FROM \"Road\"");
    rdFlow().note(QStringLiteral("uncurbed road %1, undo '%2'").arg(s.uncurbed).arg(oriv::e2e::undoText()));
    return s.uncurbed != s.road || rdFail(QStringLiteral("the second road was not stored apart"));
}

bool rdUncurbedSelected()
{
    std::vector<kvon::ClassFeatureID> ids;
    rdDoc()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    const kvon::ClassID roads = oriv::e2e::activeView()->Db()->GetClassID(L"Road");
    return ids.size() == 1 && ids.front() == kvon::ClassFeatureID(roads, rdState().uncurbed);
}

// From the event loop: the press opens the menu, whose own loop runs the
// next steps; the release follows once it is closed.
bool rdRightClickUncurbed()
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPixel(rdState().uncurbedMiddle, at, error))
        return !error.isEmpty() && rdFail(error);
    rdState().rightClickDone = false;
    QTimer::singleShot(0, oriv::e2e::activeView(), [at] {
        oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        rdState().rightClickDone = true;
    });
    return true;
}

// The open Drainage menu of the uncurbed road: Add Drainage Network is
// there, disabled, and the tip shown where the pointer rests on it says
// why; Delete Drainage Network is not offered, the road having no network.
bool rdUncurbedDrainageMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible() || menu->objectName() != QLatin1String("Drainage_ContextMenu"))
        return false;
    QAction* add = nullptr;
    QStringList shown;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        if (action->text() == QLatin1String("Add Drainage Network"))
            add = action;
    }
    rdFlow().note(QStringLiteral("uncurbed menu %1").arg(shown.join(QLatin1Char(','))));
    if (!add)
        return rdFail(QStringLiteral("the uncurbed road's Drainage menu has no Add Drainage Network"));
    if (add->isEnabled())
        return rdFail(QStringLiteral("Add Drainage Network is enabled on a road without curbs"));
    if (shown.join(QLatin1Char(',')).contains(QLatin1String("Delete Drainage Network")))
        return rdFail(QStringLiteral("Delete Drainage Network is offered on a road without a network"));
    // The hover that shows a tip.
    const QPoint at = menu->actionGeometry(add).center();
    QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &hover);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    rdFlow().note(QStringLiteral("uncurbed tip %1").arg(tip));
    // Closed as Escape closes them: the sub-menu, then the road's menu.
    for (int open = 0; open < 4 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->close();
    return tip == QLatin1String("This road has no curbs: a drainage network is laid along a road's curbed stretches.")
           || rdFail(QStringLiteral("the disabled Add Drainage Network tips '%1'").arg(tip));
}

// The drainage rows that belong to no road: what the sketch tools make.
RdRows rdFreeRows()
{
    RdRows rows;
    rows.inlets = rdCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NULL AND \"Kind\" = 1");
    rows.manholes = rdCount("SELECT count(*) FROM \"PipeConnector\" WHERE \"ParentGuid\" IS NULL AND \"Kind\" = 2");
    rows.pipes = rdCount("SELECT count(*) FROM \"Pipeline\" WHERE \"ParentGuid\" IS NULL");
    rows.ends = rdCount("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"ParentGuid\" IS NULL");
    return rows;
}

// Pipelines and Inlets from the Drainage palette: three clear points on the
// ground below the first road clicked, then Return.
bool rdSketchInlets()
{
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels({{0.35, 0.78}, {0.5, 0.82}, {0.65, 0.78}}, 30.0, pixels, ground))
        return rdFail(QStringLiteral("no clear ground for the sketch"));
    rdState().sketchBefore = rdFreeRows();
    QString error;
    const int started = oriv::e2e::startDrawTool("Pipelines and Inlets", error);
    if (started < 0)
        return rdFail(error);
    if (started == 0)
        return false;
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

// Three inlets and the two pipelines between them, one undo step; every
// sketched pipe falls the standard's minimum slope at least and is covered
// its minimum cover at least at the inlets it joins.
bool rdSketchStored()
{
    const RdRows before = rdState().sketchBefore, now = rdFreeRows();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Parts"))
        return false;
    rdFlow().note(QStringLiteral("sketch %1").arg(now.text()));
    if (now.inlets != before.inlets + 3 || now.pipes != before.pipes + 2 || now.manholes != before.manholes)
        return rdFail(QStringLiteral("the sketch made %1, not 3 inlets and 2 pipes more than %2")
                          .arg(now.text(), before.text()));
    kvon::Database* db = oriv::e2e::activeView()->Db();
    std::vector<std::pair<Vec3d, double>> rims;
    kvon::DatabaseTable connectors(db, db->GetClassID(L"PipeConnector"));
    for (int64_t id : connectors.queryIDs()) {
        kvon::GeometryBuffer g;
        if (connectors.queryID(id) && connectors.get(kvon::CityObject::_ParentGuid()).IsNull()
            && connectors.getGeometryBuffer(g) && g.point_count() == 1)
            rims.emplace_back(g.GetPoint(0), connectors.get(L"RimElevation").AsReal());
    }
    kvon::DatabaseTable pipes(db, db->GetClassID(L"Pipeline"));
    int ends = 0;
    for (int64_t id : pipes.queryIDs()) {
        kvon::GeometryBuffer g;
        if (!pipes.queryID(id) || !pipes.get(kvon::CityObject::_ParentGuid()).IsNull() || !pipes.getGeometryBuffer(g)
            || g.point_count() != 2)
            continue;
        const Vec3d a = g.GetPoint(0), b = g.GetPoint(1);
        const double length = std::hypot(b.x - a.x, b.y - a.y), diameter = pipes.get(L"Diameter").AsReal();
        rdFlow().note(QStringLiteral("sketch pipe %1 m long, inverts %2 to %3 m, %4 mm")
                          .arg(length, 0, 'f', 1).arg(a.z, 0, 'f', 3).arg(b.z, 0, 'f', 3).arg(diameter * 1000.0, 0, 'f', 0));
        if (b.z > a.z - kRdMinSlope * length + 0.001)
            return rdFail(QStringLiteral("a sketched pipe falls %1 m over %2 m").arg(a.z - b.z).arg(length));
        for (const Vec3d& p : {a, b})
            for (const auto& [at, rim] : rims)
                if (std::hypot(p.x - at.x, p.y - at.y) < 0.01) {
                    ++ends;
                    if (rim - (p.z + diameter) < kRdMinCover - 0.001)
                        return rdFail(QStringLiteral("a sketched pipe has %1 m of cover").arg(rim - p.z - diameter));
                }
    }
    if (ends != 4)
        return rdFail(QStringLiteral("%1 sketched pipe ends meet an inlet, not 4").arg(ends));
    // The tool says what it made in the message bar at the foot of the window.
    for (const QLabel* label : oriv::e2e::mainWindow()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QLatin1String("Drainage parts added"))) {
            rdFlow().note(QStringLiteral("sketch tip %1").arg(label->text()));
            return true;
        }
    return false;
}

bool rdSketchOutfalls()
{
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels({{0.4, 0.7}, {0.6, 0.7}}, 30.0, pixels, ground))
        return rdFail(QStringLiteral("no clear ground for the outfalls"));
    rdState().sketchBefore = rdFreeRows();
    QString error;
    const int started = oriv::e2e::startDrawTool("Outfalls Only", error);
    if (started < 0)
        return rdFail(error);
    if (started == 0)
        return false;
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

// Two end structures of no road, each of a part type, no pipe; the tip says so.
bool rdOutfallsStored()
{
    const RdRows before = rdState().sketchBefore, now = rdFreeRows();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Parts") || now == before)
        return false;
    const qint64 typed = rdCount("SELECT count(*) FROM \"DrainageEndStructure\" WHERE \"ParentGuid\" IS NULL "
                                 "AND \"PartType\" BETWEEN 1 AND 3");
    rdFlow().note(QStringLiteral("outfalls %1, %2 of a part type").arg(now.text()).arg(typed));
    if (now.ends != before.ends + 2 || now.pipes != before.pipes || now.inlets != before.inlets || typed != now.ends)
        return rdFail(QStringLiteral("Outfalls Only made %1 (%2 of a part type) after %3")
                          .arg(now.text()).arg(typed).arg(before.text()));
    for (const QLabel* label : oriv::e2e::mainWindow()->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == QLatin1String("Drainage parts added: 2 outfalls")) {
            rdFlow().note(QStringLiteral("outfalls tip %1").arg(label->text()));
            return true;
        }
    return false;
}

std::vector<Step> rdSteps()
{
    oriv::e2e::Flow& flow = rdFlow();
    RdState& s = rdState();
    std::vector<Step> steps;
    oriv::e2e::appendNewModelOnTerrain(steps, flow, s.terrain, s.settled);
    steps.push_back({QStringLiteral("the component-road tool"), &rdStartRoadTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &rdDrawRoad});
    steps.push_back({QStringLiteral("the road and its network, Undo: Add Drainage Network"), &rdRoadStored});
    steps.push_back({QStringLiteral("the drawn road's screenshot"), [] { return rdShot(QStringLiteral("drawn.png")); }});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the drawn road's PVIs"), [&s] {
                         s.plotted = rdPlottedPvis();
                         if (s.plotted < 2)
                             return false;
                         rdFlow().note(QStringLiteral("pvi drawn %1").arg(rdPvis()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("right-click the plot to add a PVI"),
                     [&s] { return s.plotted >= 3 || rdRightClickToAddPvi(); }});
    steps.push_back({QStringLiteral("choose Add PVI"), [&s, waited = std::make_shared<QElapsedTimer>()] {
                         if (s.plotted >= 3)
                             return true;
                         if (!waited->isValid())
                             waited->start();
                         if (!QApplication::activePopupWidget() && waited->elapsed() > 1500) {
                             waited->restart();
                             rdRightClickToAddPvi();
                             return false;
                         }
                         return rdChoose(QStringLiteral("Add PVI"));
                     }});
    steps.push_back({QStringLiteral("three PVIs"), [] {
                         if (rdPlottedPvis() != 3)
                             return false;
                         rdFlow().note(QStringLiteral("pvi added %1").arg(rdPvis()));
                         return true;
                     }});
    rdAppendDrag(steps, 0, 106.0);
    rdAppendDrag(steps, 2, 106.0);
    rdAppendDrag(steps, 1, 103.0);
    steps.push_back({QStringLiteral("the sag road's network kinds"), &rdNetworkKinds});
    steps.push_back({QStringLiteral("falls and cover"), &rdFallsAndCover});
    steps.push_back({QStringLiteral("the sag road's screenshot"), [] { return rdShot(QStringLiteral("sag.png")); }});
    steps.push_back({QStringLiteral("the sag's manhole"), &rdNoteSag});
    steps.push_back({QStringLiteral("zoom on the sag"), &rdZoomOnSag});
    // Delete Drainage Network, then Add Drainage Network gives the same rows.
    steps.push_back({QStringLiteral("click the road"), [] { return rdClickRoad(Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the road selected"), &rdRoadSelected});
    steps.push_back({QStringLiteral("Tools.Edit"), &rdEditTool});
    rdAppendMenuChoice(steps, QStringLiteral("Delete Drainage Network"));
    steps.push_back({QStringLiteral("no network after the delete, Undo: Delete Drainage Network, said"), [] {
                         return rdNoNetwork() && oriv::e2e::undoText() == QLatin1String("Undo: Delete Drainage Network")
                                && oriv::e2e::messageBarText().contains(
                                    QLatin1String("The road's drainage network was deleted."));
                     }});
    rdAppendMenuChoice(steps, QStringLiteral("Add Drainage Network"));
    steps.push_back({QStringLiteral("the same network added, Undo: Add Drainage Network, said"), [] {
                         const QString tip = oriv::e2e::messageBarText();
                         static const QRegularExpression said(
                             QStringLiteral("Drainage network added: [0-9]+ inlets?, ([0-9]+ manholes?, )?[0-9]+ pipes?"));
                         if (!said.match(tip).hasMatch())
                             return false;
                         rdFlow().note(QStringLiteral("tip %1").arg(tip));
                         return oriv::e2e::undoText() == QLatin1String("Undo: Add Drainage Network")
                                && rdSameNetwork(QStringLiteral("added again"));
                     }});
    // Sized from the road's menu: the outfall pipe comes out on the
    // embankment's side slope, and the tip and report say where each
    // inlet's catchment came from. Undone, so the network is as laid.
    rdAppendMenuChoice(steps, QStringLiteral("Size Drainage Network"));
    steps.push_back({QStringLiteral("the sizing's tip"), &rdSizingTip});
    steps.push_back({QStringLiteral("the end structure and its pipe, sized"), &rdFindOutfall});
    steps.push_back({QStringLiteral("the sized outfall pipe"), &rdSizedOutfall});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the network as laid after Undo"), [] {
                         return oriv::e2e::undoText() == QLatin1String("Undo: Add Drainage Network");
                     }});
    // Seen through the ground: the network's colours about the sag, gone
    // after Undo.
    steps.push_back({QStringLiteral("the view options"), &rdOpenViewOptions});
    steps.push_back({QStringLiteral("Surface Opacity lowered"), &rdLowerOpacity});
    steps.push_back({QStringLiteral("the view options closed"), &rdCloseViewOptions});
    steps.push_back({QStringLiteral("plain lighting"), [] { return oriv::e2e::plainLighting(); }});
    steps.push_back({QStringLiteral("nothing selected"), &rdUnselect});
    steps.push_back({QStringLiteral("the network's colours"), [&s] { return rdNetworkColours(QStringLiteral("network.png"), s.blue, s.red); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no network after Undo, the road kept"), &rdNoNetwork});
    steps.push_back({QStringLiteral("settle"), [] { rdState().settled = oriv::e2e::SceneSettled(); return true; }});
    steps.push_back({QStringLiteral("no network's colours"), [&s] {
                         int blue = 0, red = 0;
                         if (!rdNetworkColours(QStringLiteral("undone.png"), blue, red))
                             return false;
                         if (s.blue < 20 || s.red < 20 || blue * 4 > s.blue || red * 4 > s.red)
                             return rdFail(QStringLiteral("the view shows %1 blue and %2 red pixels with the network, "
                                                          "%3 and %4 without").arg(s.blue).arg(s.red).arg(blue).arg(red));
                         return true;
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the network after Redo"), [] { return rdSameNetwork(QStringLiteral("redone")); }});
    // The end structure's panel: its invert typed 0.10 lower moves it, one
    // Undo puts it back; the outfall pipe's panel shows its size.
    steps.push_back({QStringLiteral("nothing selected again"), &rdUnselect});
    steps.push_back({QStringLiteral("the end structure and its pipe"), &rdFindOutfall});
    steps.push_back({QStringLiteral("click the end structure"), [] { return rdClickFeature(rdState().end); }});
    steps.push_back({QStringLiteral("the end structure selected"), [] { return rdSelected(rdState().end); }});
    steps.push_back({QStringLiteral("its invert typed 0.10 lower"), &rdTypeInvert});
    steps.push_back({QStringLiteral("the end structure 0.10 lower, one undo step"), &rdInvertMoved});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the end structure back after one Undo"), &rdInvertUndone});
    steps.push_back({QStringLiteral("nothing selected before the pipe"), &rdUnselect});
    steps.push_back({QStringLiteral("click the outfall pipe"), [] { return rdClickFeature(rdState().outfallPipe); }});
    steps.push_back({QStringLiteral("the pipe selected"), [] { return rdSelected(rdState().outfallPipe); }});
    steps.push_back({QStringLiteral("the pipe's panel shows its size"), &rdPipePanel});
    // The road deleted: its network goes with it in the road's step, and
    // one Undo brings both back.
    // Picked through the lowered ground a click finds the network first: the
    // road is selected as the model explorer selects it.
    steps.push_back({QStringLiteral("nothing selected before the delete"), &rdUnselect});
    steps.push_back({QStringLiteral("the road selected to delete it"), [] {
                         const kvon::ClassID roads = oriv::e2e::activeView()->Db()->GetClassID(L"Road");
                         rdDoc()->GetSelectionSet()->combineFeature(0, roads, rdState().road);
                         return rdRoadSelected();
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Edit_Delete"));
    steps.push_back({QStringLiteral("no road and no network, Undo: Delete features"), [] {
                         const RdRows rows = rdRows();
                         return rdRoads() == 0 && rows.inlets == 0 && rows.manholes == 0 && rows.pipes == 0
                                && rows.ends == 0 && oriv::e2e::undoText() == QLatin1String("Undo: Delete features");
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the road and its network after Undo"), [] {
                         return rdRoads() == 1 && rdSameNetwork(QStringLiteral("undeleted"));
                     }});
    // Closed and opened again.
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("the network after reopening"), [] {
                         return oriv::e2e::modelShown(rdFlow().model) && oriv::e2e::activeView()
                                && rdSameNetwork(QStringLiteral("reopened"));
                     }});
    // A road drawn with Design Roads, whose style has no curbs, gets no
    // network; its Drainage menu tells why Add Drainage Network is disabled
    // and offers no Delete Drainage Network.
    steps.push_back({QStringLiteral("look down on the terrain"), [&s] {
                         return oriv::e2e::lookDownOnModel(700.0, s.framesBefore)
                                || rdFail(QStringLiteral("the model has no terrain extent"));
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2;
                     }});
    steps.push_back({QStringLiteral("Design Roads, three clicks and Return"), &rdDrawUncurbedRoad});
    steps.push_back({QStringLiteral("the uncurbed road stored"), &rdUncurbedRoadStored});
    steps.push_back({QStringLiteral("no network for the uncurbed road"), [] {
                         return rdSameNetwork(QStringLiteral("after the uncurbed road"));
                     }});
    // Drawn, the road is selected with its edit gizmo, as a user sees it.
    steps.push_back({QStringLiteral("the uncurbed road selected, its edit gizmo up"), [] {
                         return rdUncurbedSelected() && oriv::e2e::designEditGizmo();
                     }});
    steps.push_back({QStringLiteral("right-click the uncurbed road"), &rdRightClickUncurbed});
    steps.push_back({QStringLiteral("choose Drainage"), [] { return rdChoose(QStringLiteral("Drainage")); }});
    steps.push_back({QStringLiteral("the uncurbed road's Drainage menu"), &rdUncurbedDrainageMenu});
    steps.push_back({QStringLiteral("the right-click over"), [] { return rdState().rightClickDone; }});
    // Drainage parts sketched with Pipelines and Inlets: one undo step, and
    // one Undo takes them away.
    steps.push_back({QStringLiteral("Pipelines and Inlets, three clicks and Return"), &rdSketchInlets});
    steps.push_back({QStringLiteral("the sketched inlets and pipelines, Undo: Add Drainage Parts"), &rdSketchStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no sketched parts after Undo"), [] {
                         if (!(rdFreeRows() == rdState().sketchBefore))
                             return false;
                         rdFlow().note(QStringLiteral("sketch undone %1").arg(rdFreeRows().text()));
                         return true;
                     }});
    // Outfalls Only: two points, two end structures of a part type.
    steps.push_back({QStringLiteral("Outfalls Only, two clicks and Return"), &rdSketchOutfalls});
    steps.push_back({QStringLiteral("the sketched outfalls, Undo: Add Drainage Parts"), &rdOutfallsStored});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no sketched outfalls after Undo"), [] {
                         if (!(rdFreeRows() == rdState().sketchBefore))
                             return false;
                         rdFlow().note(QStringLiteral("outfalls undone %1").arg(rdFreeRows().text()));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drawn road drainage flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rdFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROADDRAIN_MODEL", "ORIV_E2E_ROADDRAIN_OUT"))
        return 0;
    flow.logName = QStringLiteral("drawn road drainage flow");
    flow.noteSteps = true;
    // A hang watchdog: the sanitizer build on a loaded machine takes over 150 s.
    flow.giveUpMs = 280000;
    flow.ready = [] {
        return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr && oriv::e2e::windowShown();
    };
    rdState().terrain = QDir(flow.out).filePath(QStringLiteral("terrain.tif"));
    if (!oriv::e2e::writeLevelTerrain(rdState().terrain)) {
        flow.finish(false, QStringLiteral("terrain.tif could not be written"));
        return 0;
    }
    flow.steps = rdSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("undo '%1', %2, pvis %3").arg(oriv::e2e::undoText(), rdRows().text(), rdPvis());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
