// A plug-in for the railway crossing end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog (an extent typed, a projected system), looks down on it and, with
// the palette's railway tool:
// - draws a railway west to east in the tool's own style (one track);
// - picks the "Railway/Double Track" style in the content browser, as its
//   click sends it, and draws a railway south to north across the first:
//   the model file holds one junction with four arms, two on each railway,
//   each cut back to it;
// - on screen: the junction's surface at the crossing, and each railway
//   beyond it as wide as its tracks: measured across it on the screenshot,
//   7.5 m for one track and 11.5 m for two (tracks x ballast 3.0, the 1.0 gap
//   between tracks, ballast run 1.0 + cess 0.25 + railbed run 1.0 each side).
// - selects the double-track railway and types the one-track style into its
//   Style in the Properties dock, then Update: the junction's arms on it are
//   rebuilt as narrow as the other railway's, in the one "Edit feature
//   properties" step, and Undo puts them back.
// It writes status.txt ("junction ...", "width ..." lines, then "ok <text>"
// or "failed <text>") and railways.png in ORIV_E2E_RAILWAYS_OUT;
// ORIV_E2E_RAILWAYS_MODEL names the model file to make.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"

#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/FeatureProperties/LineEditChooser.h>
#include <Framework/KvonApplication.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& railFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The extent typed in the dialog, longitude and latitude: about 1.5 km square.
constexpr double kRailMinLon = 15.0, kRailMinLat = 47.85, kRailMaxLon = 15.02, kRailMaxLat = 47.864;
// Hand-worked drawn widths of the shipped one- and two-track styles.
constexpr double kRailOneTrack = 7.5, kRailTwoTracks = 11.5;

struct RailState {
    Vec3d middle; // of the extent, in the model's system
    int framesBefore = 0;
    qint64 railwaysBefore = -1;
    int shotFrames = -1;
    Vec3d centre; // of the junction
    qint64 doubleTrack = -1; // the railway drawn in the double-track style
    double wideArms = NAN, narrowArms = NAN; // the arms' half widths on each railway
};

RailState& railState()
{
    static RailState state;
    return state;
}

bool railFail(const QString& message)
{
    railFlow().finish(false, message);
    return false;
}

qint64 railValue(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(railFlow().model, sql).value_or(-1));
}

qint64 railRailways()
{
    return oriv::e2e::modelFileCount(railFlow().model, QStringLiteral("Railway"));
}

qint64 railJunctions()
{
    return oriv::e2e::modelFileRows(railFlow().model, QStringLiteral("Intersection"));
}

// A railway through two points off the middle, two clicks and Return.
Step railDraw(const QString& name, const Vec3d& from, const Vec3d& to)
{
    return {name, [from, to] {
                RailState& s = railState();
                s.railwaysBefore = railRailways();
                oriv::e2e::focusView();
                oriv::e2e::clickShape({oriv::e2e::screenPoint(s.middle + from), oriv::e2e::screenPoint(s.middle + to)});
                return true;
            }};
}

bool railStored()
{
    return railRailways() == railState().railwaysBefore + 1
           && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

// One junction, four arms, two on each railway, each cut back.
bool railJunctionMade()
{
    RailState& s = railState();
    railFlow().waiting = QStringLiteral("junctions %1").arg(railJunctions());
    if (railJunctions() < 1)
        return false;
    const qint64 arms = railValue("SELECT json_array_length(\"JunctionData\", '$.arms') FROM \"Intersection\"");
    const qint64 onRailways = railValue(
        "SELECT count(DISTINCT json_extract(a.value, '$.road[1]')) FROM \"Intersection\" AS j, "
        "json_each(j.\"JunctionData\", '$.arms') AS a WHERE json_extract(a.value, '$.road[1]') IN "
        "(SELECT \"ID\" FROM \"Railway\")");
    const qint64 cuts = railValue("SELECT count(*) FROM \"Intersection\" AS j, json_each(j.\"JunctionData\", "
                                  "'$.arms') AS a WHERE json_type(a.value, '$.cutBack') = 'array'");
    railFlow().note(QStringLiteral("junction rows %1 arms %2 railways %3 cut arms %4")
                        .arg(railJunctions())
                        .arg(arms)
                        .arg(onRailways)
                        .arg(cuts));
    if (railJunctions() != 1 || arms != 4 || onRailways != 2 || cuts != 4)
        return railFail(QStringLiteral("the crossing did not make one junction of four arms on both railways"));
    const auto x = oriv::e2e::modelFileValue(railFlow().model,
                                             "SELECT json_extract(\"JunctionData\", '$.centre[0]') FROM \"Intersection\"");
    const auto y = oriv::e2e::modelFileValue(railFlow().model,
                                             "SELECT json_extract(\"JunctionData\", '$.centre[1]') FROM \"Intersection\"");
    if (!x || !y)
        return railFail(QStringLiteral("the junction has no centre"));
    s.centre = Vec3d(*x, *y, 0.0);
    return true;
}

int railApart(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

QRgb railAt(const QImage& shot, const Vec3d& world)
{
    const QPoint p = oriv::e2e::screenPoint(world);
    return shot.pixel(std::clamp(p.x(), 0, shot.width() - 1), std::clamp(p.y(), 0, shot.height() - 1));
}

// The drawn width across a railway at `at`, `across` its unit normal in
// plan: the stretch, in 5 cm steps out to 12 m each side, whose pixels are
// not the ground's.
double railDrawnWidth(const QImage& shot, const Vec3d& at, const Vec3d& across, QRgb ground)
{
    double low = NAN, high = NAN;
    for (double t = -12.0; t <= 12.0; t += 0.05)
        if (railApart(railAt(shot, at + across * t), ground) > 30) {
            if (std::isnan(low))
                low = t;
            high = t;
        }
    return std::isnan(low) ? 0.0 : high - low;
}

// A few frames after the tiles came: the junction's surface at the
// crossing, each railway as wide as its tracks 60 m out from it.
bool railOnScreen()
{
    RailState& s = railState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.shotFrames < 0) {
        view->Document()->GetSelectionSet()->clear();
        s.shotFrames = view->renderedFrames();
    }
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 6 || (view->GetGC() && view->GetGC()->pendingTileMeshes() > 0))
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(railFlow().out).filePath(QStringLiteral("railways.png"))))
        return railFail(QStringLiteral("no screenshot of the railways"));
    const QRgb ground = railAt(shot, s.centre + Vec3d(60.0, 60.0, 0.0));
    const QRgb junction = railAt(shot, s.centre);
    const QRgb single = railAt(shot, s.centre + Vec3d(-60.0, 0.0, 0.0));
    const double one = railDrawnWidth(shot, s.centre + Vec3d(-60.0, 0.0, 0.0), Vec3d(0.0, 1.0, 0.0), ground);
    const double two = railDrawnWidth(shot, s.centre + Vec3d(0.0, 60.0, 0.0), Vec3d(1.0, 0.0, 0.0), ground);
    railFlow().note(QStringLiteral("pixels ground %1 junction %2 railway %3")
                        .arg(QColor(ground).name(), QColor(junction).name(), QColor(single).name()));
    railFlow().note(QStringLiteral("width one track %1 m two tracks %2 m").arg(one, 0, 'f', 2).arg(two, 0, 'f', 2));
    // Within a metre: the edges fall between pixels of about a third of a metre.
    if (std::abs(one - kRailOneTrack) > 1.0 || std::abs(two - kRailTwoTracks) > 1.0)
        return railFail(QStringLiteral("the railways are not drawn as wide as their tracks"));
    if (railApart(junction, ground) <= 30 || railApart(junction, single) <= 12)
        return railFail(QStringLiteral("the junction's surface is not drawn at the crossing"));
    return true;
}

// The half width of the junction's arms on the railway `id`, the widest.
double railArmHalfWidth(qint64 id)
{
    return oriv::e2e::modelFileValue(
               railFlow().model,
               "SELECT max(json_extract(a.value, '$.halfWidth')) FROM \"Intersection\" AS j, "
               "json_each(j.\"JunctionData\", '$.arms') AS a WHERE json_extract(a.value, '$.road[1]') = ?",
               id)
        .value_or(NAN);
}

kvon::CityObjectPropertyWidget* railPropertiesPanel()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    return window ? window->findChild<kvon::CityObjectPropertyWidget*>() : nullptr;
}

// The double-track railway selected and the Properties dock shown; the
// arms' widths on both railways before the edit.
bool railSelectDoubleTrack()
{
    RailState& s = railState();
    s.doubleTrack = railValue("SELECT \"ID\" FROM \"Railway\" WHERE \"ManualStyle\" = 'Railway/Double Track'");
    const qint64 single = railValue("SELECT \"ID\" FROM \"Railway\" WHERE \"ManualStyle\" <> 'Railway/Double Track'");
    if (s.doubleTrack < 0 || single < 0)
        return railFail(QStringLiteral("no double-track railway beside a one-track one in the file"));
    s.wideArms = railArmHalfWidth(s.doubleTrack);
    s.narrowArms = railArmHalfWidth(single);
    railFlow().note(QStringLiteral("arms before: double track %1 m, one track %2 m")
                        .arg(s.wideArms, 0, 'f', 2)
                        .arg(s.narrowArms, 0, 'f', 2));
    if (!(s.wideArms > s.narrowArms + 0.5))
        return railFail(QStringLiteral("the double-track railway's arms are not wider than the other's"));
    kvon::KvonView* view = oriv::e2e::activeView();
    view->Document()->GetSelectionSet()->combineFeatures(
        kvon::SelectionSet::Replace, {kvon::ClassFeatureID(view->Db()->GetClassID(L"Railway"), s.doubleTrack)});
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    if (!window)
        return false;
    window->ShowPropertiesDock(true);
    return true;
}

// The one-track style typed into the railway's Style and Update pressed.
bool railTypeOneTrackStyle()
{
    kvon::CityObjectPropertyWidget* panel = railPropertiesPanel();
    QtProperty* style = panel ? panel->valueManager()->propertyByColumnName(kvon::CityFeature::_ManualStyle()) : nullptr;
    if (!style || style->valueText() != QLatin1String("Railway/Double Track"))
        return false;
    const QString oneTrack = QString::fromStdWString([] {
        kvon::DatabaseTable rows(oriv::e2e::activeView()->Db(), L"Railway");
        std::wstring name;
        if (rows.querySequential()) {
            while (rows.readNext())
                if (rows.get(kvon::CityFeature::_ManualStyle()).AsString() != L"Railway/Double Track")
                    name = rows.get(kvon::CityFeature::_ManualStyle()).AsString();
            rows.endQuery();
        }
        return name;
    }());
    if (oneTrack.isEmpty() || !panel->browser()->editProperty(style))
        return railFail(QStringLiteral("the Properties dock opened no editor for the railway's style"));
    auto* chooser = qobject_cast<kvon::LineEditChooser*>(panel->browser()->editorOf(style));
    if (!chooser)
        return railFail(QStringLiteral("the style's editor is no text box with a chooser"));
    chooser->lineEdit()->selectAll();
    QTest::keyClicks(chooser->lineEdit(), oneTrack);
    panel->browser()->treeView()->setCurrentIndex(QModelIndex());
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    railFlow().note(QStringLiteral("style typed %1").arg(oneTrack));
    return true;
}

// The junction's arms on the restyled railway as narrow as the other's.
bool railArmsRebuilt()
{
    RailState& s = railState();
    const double now = railArmHalfWidth(s.doubleTrack);
    railFlow().waiting = QStringLiteral("arms %1 m, undo '%2'").arg(now).arg(oriv::e2e::undoText());
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit feature properties"))
        return false;
    if (std::abs(now - s.narrowArms) > 0.01)
        return false;
    railFlow().note(QStringLiteral("arms after the style edit %1 m").arg(now, 0, 'f', 2));
    return true;
}

bool railArmsBack()
{
    RailState& s = railState();
    const double now = railArmHalfWidth(s.doubleTrack);
    railFlow().waiting = QStringLiteral("arms %1 m after the undo").arg(now);
    if (std::abs(now - s.wideArms) > 0.01)
        return false;
    railFlow().note(QStringLiteral("arms after the undo %1 m").arg(now, 0, 'f', 2));
    return true;
}

std::vector<Step> railSteps()
{
    oriv::e2e::Flow& flow = railFlow();
    RailState& s = railState();
    std::vector<Step> steps;
    oriv::e2e::appendNewUtmModelLookingDown(steps, flow, QRectF(QPointF(kRailMinLon, kRailMinLat), QPointF(kRailMaxLon, kRailMaxLat)),
                                            320.0, s.middle, s.framesBefore);
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the railway tool"), "Railway", false));
    steps.push_back(railDraw(QStringLiteral("a railway west to east"), Vec3d(-110, 0, 0), Vec3d(110, 0, 0)));
    steps.push_back({QStringLiteral("the first railway stored, no junction"), [] {
                         return railStored()
                                && (railJunctions() == 0 || railFail(QStringLiteral("a lone railway made a junction")));
                     }});
    // The content browser's pick, as its click sends it.
    steps.push_back({QStringLiteral("the double-track style picked"), [] {
                         kvon::Dom pick = kvon::Dom::Array();
                         pick.append(kvon::Dom("Type.Content.Style"));
                         pick.append(kvon::Dom("Railway/Double Track"));
                         kvon::KvonApplication::Instance()->CmdHandler().Exec("ID_CONTENT_ITEM_SELECTED", pick);
                         auto* tool = qobject_cast<kvon::DrawToolBase*>(
                             oriv::e2e::activeView()->GetToolManager()->CurrentTool());
                         return (tool && tool->DrawStyle() == L"Railway/Double Track")
                                || railFail(QStringLiteral("the railway tool did not take the picked style"));
                     }});
    steps.push_back(railDraw(QStringLiteral("a double-track railway south to north across it"), Vec3d(0, -110, 0),
                             Vec3d(0, 110, 0)));
    steps.push_back({QStringLiteral("the second railway stored"), &railStored});
    steps.push_back({QStringLiteral("one junction of four arms"), &railJunctionMade});
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && railFail(error));
                     }});
    steps.push_back({QStringLiteral("the railways on screen"), &railOnScreen});
    steps.push_back({QStringLiteral("the double-track railway selected"), &railSelectDoubleTrack});
    steps.push_back({QStringLiteral("the one-track style typed in the Properties dock"), &railTypeOneTrackStyle});
    steps.push_back({QStringLiteral("the junction rebuilt for one track"), &railArmsRebuilt});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the junction as before"), &railArmsBack});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("railway crossing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = railFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_RAILWAYS_MODEL", "ORIV_E2E_RAILWAYS_OUT"))
        return 0;
    flow.logName = QStringLiteral("railway crossing flow");
    flow.noteSteps = true;
    flow.giveUpMs = 150000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = railSteps();
    flow.timeoutDetail = [] {
        return QStringLiteral("railways %1, junctions %2, undo '%3', %4")
            .arg(railRailways())
            .arg(railJunctions())
            .arg(oriv::e2e::undoText())
            .arg(railFlow().waiting);
    };
    flow.start(50);
    return 0;
}
