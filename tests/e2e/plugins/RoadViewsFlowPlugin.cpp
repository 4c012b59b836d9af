// A plug-in for the road views end-to-end test, built only with the tests.
// In the real program it opens the script's sample model, looks down on it,
// draws a design road with Design Roads (three clicks on bare ground and
// Return), converts it from its right-click menu to a component road of the
// "Two Lane Urban" assembly chosen in the content browser, selects it again
// with a click, clicks its curve with the edit tool and types 100 into the
// stack's "Curve Radius" (one undo step "Edit radius", the radius in the
// file); opens the Road Profile dock with the Profile View command, adds
// PVIs through the plot's right-click menu up to four, drags the middle one
// up through the plot (the PVI's elevation in the file, one step "Edit
// vertical geometry", the 3-D view drawn anew); Escape and a click on the
// road show the whole road in the stack; it gives that PVI a curve from its
// right-click menu, opens the curve table from the same menu and types 80
// as its length: the plotted line runs through every tangent point and the
// stack's "Elevation Range" follows once the pointer leaves the plot; then,
// with the edit tool, right-clicks the road on its first tangent and
// chooses "Show Cross Section View": the cross-section panel shows the road
// there, its two lanes, a side slope either side from the road's outer edge
// to the ground and the ground line, in its plot and its picture; then turns
// "Show Design Speed" on from the same menu: the design speeds are drawn as
// bands beside the road's outermost grading. It saves the window, the
// profile and the cross-section plot.
// It writes status.txt in ORIV_E2E_ROADVIEWS_OUT ("radius", "pvi", "plot",
// "curve", "range", "menu", "section" lines, then "ok <text>" or "failed
// <text>"; "carpet" too) and window.png, profile.png, section.png.

#include "E2eConvertRoad.h"
#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eModelFile.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eProfile.h"
#include "E2eStack.h"

#include <Studio/RoadProfile/RoadCurvePropertiesWidget.h>
#include <Framework/Tools/DrawTools/DesignGeometry/CarpetDrawer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>
#include <Studio/RoadProfile/RoadProfileFGCurve.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_GraphPlot/PlotAxes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_plot_shapeitem.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;
namespace dg = kvon::DesignGeom;

oriv::e2e::Flow& rvFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct RvState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID roadRow;
    ClassFeatureID definition;
    double pviBefore = 0.0;
    QImage viewBefore;
    int framesAtDrag = 0;
    QString rangeBefore;
    // The station the cross-section panel announced last; NaN before.
    double sectionStation = std::numeric_limits<double>::quiet_NaN();
    double sectionAt = 0.0; // the station right-clicked for the section
    signals::connections events;
    qint64 roadsBefore = -1;
    QPoint onRoad; // a pixel of the drawn road's first tangent
};

RvState& rvState()
{
    static RvState state;
    return state;
}

bool rvFail(const QString& message)
{
    rvFlow().finish(false, message);
    return false;
}

kvon::KvonDocument* rvDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

QString rvModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

qint64 rvRoads()
{
    return qint64(oriv::e2e::modelFileValue(rvModelFile(), "SELECT count(*) FROM \"Road\"").value_or(-1));
}

bool rvStartRoadTool()
{
    rvState().roadsBefore = rvRoads();
    QString error;
    const int started = oriv::e2e::startDrawTool("Design Roads", error);
    return started < 0 ? rvFail(error) : started > 0;
}

// Three clicks on bare ground (a tangent, a PI, a tangent) over the sample's
// terrain, right of the view's middle where it first opens, then Return.
bool rvDrawRoad()
{
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    if (!oriv::e2e::chooseClearPixels({{0.45, 0.65}, {0.65, 0.45}, {0.85, 0.65}}, 10.0, pixels, ground))
        return oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(rvFlow().out).filePath(QStringLiteral("no-ground.png"))),
               rvFail(QStringLiteral("no bare ground for the road"));
    rvFlow().note(QStringLiteral("road points %1 %2, %3 %4, %5 %6")
                      .arg(ground[0].x, 0, 'f', 1).arg(ground[0].y, 0, 'f', 1)
                      .arg(ground[1].x, 0, 'f', 1).arg(ground[1].y, 0, 'f', 1)
                      .arg(ground[2].x, 0, 'f', 1).arg(ground[2].y, 0, 'f', 1));
    // A third of the way along the first tangent lies on the road, clear of its curve.
    rvState().onRoad = pixels[0] + (pixels[1] - pixels[0]) / 3;
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

bool rvRoadStored()
{
    RvState& s = rvState();
    if (rvRoads() != s.roadsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    const kvon::Database* db = oriv::e2e::activeView()->Db();
    s.roadRow = ClassFeatureID(db->GetClassID(L"Road"),
                               int64_t(oriv::e2e::modelFileValue(rvModelFile(), "SELECT max(\"ID\") FROM \"Road\"").value_or(-1)));
    s.definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, s.roadRow);
    if (!s.definition.isValid())
        return rvFail(QStringLiteral("the drawn road has no definition"));
    rvFlow().note(QStringLiteral("road drawn %1, definition %2").arg(s.roadRow.featureID).arg(s.definition.featureID));
    return true;
}

// The lanes the definition's components hold.
qint64 rvStoredLanes()
{
    return qint64(oriv::e2e::modelFileValue(
                      rvModelFile(),
                      "SELECT count(*) FROM \"ConstrainedDefinition\" AS d, "
                      "json_each(json_extract(d.\"DesignGeometry\", '$.ComponentModel.Zones[0].References')) AS r "
                      "WHERE d.\"ID\" = ? AND json_extract(r.value, '$.definition') = 'ComponentDefinition/Lane'",
                      rvState().definition.featureID)
                      .value_or(-1));
}

bool rvConverted()
{
    const qint64 lanes = rvStoredLanes();
    if (lanes <= 0 || oriv::e2e::undoText() != QLatin1String("Undo: Convert to component road"))
        return false;
    rvFlow().note(QStringLiteral("components stored, lanes %1").arg(lanes));
    return true;
}

// What the file holds of the road's profile and curve.
std::shared_ptr<kvon::IDesignGeometryDef> rvStored()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    if (!reader.initializeDesignGeometry(rvState().roadRow))
        return nullptr;
    return reader.getDesignGeometry();
}

// The converted road selected again: Escape, then a click on it.
bool rvReselectRoad()
{
    const QPoint at = rvState().onRoad;
    oriv::e2e::focusView();
    oriv::e2e::sendKey(Qt::Key_Escape);
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return true;
}

bool rvSelectRoad()
{
    kvon::KvonDocument* doc = rvDoc();
    return doc && !doc->GetSelectionSet()->queryIsEmpty();
}

bool rvTypeRadius()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Curve Radius"));
    if (!row)
        return false;
    rvFlow().note(QStringLiteral("radius shown %1").arg(row->valueEditor()->text()));
    return oriv::e2e::enterIntoRow(QStringLiteral("Curve Radius"), QStringLiteral("100"));
}

bool rvRadiusStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit radius"))
        return false;
    const auto stored = rvStored();
    const double radius = stored ? stored->getConstraintManager()->horizontal().vertex(1).radius : 0.0;
    if (std::abs(radius - 100.0) > 1e-6)
        return false;
    rvFlow().note(QStringLiteral("radius stored %1").arg(radius));
    return true;
}

kvon::RoadProfileWidget* rvProfile()
{
    return oriv::e2e::roadProfile();
}

bool rvProfileShown(size_t expected)
{
    kvon::RoadProfileWidget* profile = rvProfile();
    if (!profile || !profile->isVisible() || !profile->pviSymbols() || !profile->existingGroundCurve()
        || !profile->finishedGroundCurve())
        return false;
    const size_t ground = profile->existingGroundCurve()->dataSize();
    const size_t finished = profile->finishedGroundCurve()->dataSize();
    const size_t pvis = profile->pviSymbols()->dataSize();
    if (ground < 2 || finished < 2 || pvis != expected)
        return false;
    rvFlow().note(QStringLiteral("plot ground %1 finished %2 pvis %3").arg(ground).arg(finished).arg(pvis));
    return true;
}

bool rvHeightOn(const QwtPlotCurve& line, double x, double& y);

size_t rvPlottedPvis()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    return profile && profile->pviSymbols() ? profile->pviSymbols()->dataSize() : 0;
}

// A right-click on the plot in the middle of the widest gap between PVIs,
// 15 pixels over the plotted profile there (clear of its line, which has a
// menu of its own): the plot's menu for no selection, from the event loop
// (it runs its own).
bool rvRightClickToAddPvi()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    kvon::GraphPlotCurve* line = profile ? profile->finishedGroundCurve() : nullptr;
    std::vector<double> stations;
    for (size_t i = 0; i < rvPlottedPvis(); ++i) {
        QPointF pvi;
        if (profile->getPviPoint(int(i), pvi))
            stations.push_back(pvi.x());
    }
    if (!line || line->dataSize() < 2 || stations.size() < 2)
        return rvFail(QStringLiteral("the plot shows no profile line with its PVIs"));
    std::sort(stations.begin(), stations.end());
    double station = 0.0, widest = -1.0;
    for (size_t i = 1; i < stations.size(); ++i)
        if (stations[i] - stations[i - 1] > widest) {
            widest = stations[i] - stations[i - 1];
            station = (stations[i] + stations[i - 1]) / 2.0;
        }
    double elevation = 0.0;
    if (!rvHeightOn(*line, station, elevation))
        return rvFail(QStringLiteral("the profile line has no height at %1").arg(station));
    const QPoint at = kvon::PlotAxes::ToPixel(profile->plot(), QPointF(station, elevation)).toPoint() - QPoint(0, 15);
    rvFlow().note(QStringLiteral("pvi added at %1 over %2").arg(station, 0, 'f', 1).arg(elevation, 0, 'f', 2));
    QPointer<QWidget> canvas = profile->plot()->canvas();
    QTimer::singleShot(0, [canvas, at] {
        if (canvas)
            QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, at);
    });
    return true;
}

// The 0+300 PVI pressed where the plot draws it, moved 4 m up in steps and
// released; then the pointer leaves the plot.
bool rvDragPvi()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    RvState& s = rvState();
    QPointF pvi;
    if (!profile || !profile->getPviPoint(1, pvi))
        return rvFail(QStringLiteral("the profile has no middle PVI"));
    s.pviBefore = pvi.y();
    s.viewBefore = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    s.framesAtDrag = oriv::e2e::activeView()->renderedFrames();
    oriv::e2e::dragProfilePvi(*profile, pvi, 4.0, 4, false);
    // Until the pointer leaves, the 3-D view says that edits are pending:
    // the warning sign drawn before the text.
    auto* notice = oriv::e2e::activeView()->findChild<kvon::Label2D*>(QStringLiteral("RoadProfilePendingEditsNotice"));
    if (!notice || !notice->isVisible() || !notice->text().startsWith(QLatin1String("You have one or more edits")))
        return rvFail(QStringLiteral("no pending-edit notice over the 3-D view"));
    const QImage drawn = notice->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage icon = notice->icon().toImage().convertToFormat(QImage::Format_ARGB32);
    const int top = (drawn.height() - icon.height()) / 2;
    int opaque = 0, matching = 0;
    for (int y = 0; y < icon.height() && top + y < drawn.height(); ++y)
        for (int x = 0; x < icon.width() && x < drawn.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255) {
                ++opaque;
                matching += drawn.pixel(x, top + y) == icon.pixel(x, y);
            }
    if (icon.isNull() || opaque == 0 || matching * 2 < opaque)
        return rvFail(QStringLiteral("the pending-edit notice shows no warning sign"));
    rvFlow().note(QStringLiteral("notice shown with its sign %1 of %2").arg(matching).arg(opaque));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(profile, &leave);
    if (notice->isVisible())
        return rvFail(QStringLiteral("the pending-edit notice stays after the pointer left"));
    return true;
}

bool rvPviStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit vertical geometry"))
        return false;
    const auto stored = rvStored();
    const auto pvis = stored ? stored->getConstraintManager()->vertical().pvis() : std::vector<dg::PVI>();
    // The drop lands on a pixel of the plot: within a few centimetres.
    if (pvis.size() != 4 || std::abs(pvis[1].elevation - (rvState().pviBefore + 4.0)) > 0.25)
        return false;
    rvFlow().note(QStringLiteral("pvi stored %1 from %2").arg(pvis[1].elevation).arg(rvState().pviBefore));
    return true;
}

// The 3-D view drew the moved road: a new frame that differs from before.
bool rvViewChanged()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= rvState().framesAtDrag + 2)
        return false;
    const QImage now = oriv::e2e::screenFrame(*view);
    if (now.isNull() || now.size() != rvState().viewBefore.size())
        return false;
    int changed = 0;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            changed += now.pixel(x, y) != rvState().viewBefore.pixel(x, y);
    if (changed < 20)
        return false;
    rvFlow().note(QStringLiteral("view pixels changed %1").arg(changed));
    return true;
}

QWidget* rvSectionPlot()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "kvon::RoadCrossSectionWidget")
            return widget;
    return nullptr;
}

kvon::RoadCurvePropertiesWidget* rvCurveTable()
{
    QWidget* window = oriv::e2e::mainWindow();
    auto* table = window ? window->findChild<kvon::RoadCurvePropertiesWidget*>() : nullptr;
    return table && table->isVisible() ? table : nullptr;
}

bool rvRangeShown()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Elevation Range"));
    if (!row || row->valueEditor()->text().isEmpty())
        return false;
    rvState().rangeBefore = row->valueEditor()->text();
    rvFlow().note(QStringLiteral("range before %1").arg(rvState().rangeBefore));
    return true;
}

// Right-clicks the plot at the PVI from the event loop (the menu runs its own).
bool rvRightClickPvi()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    QPointF pvi;
    if (!profile || !profile->getPviPoint(1, pvi))
        return false; // until the profile shows the road selected again
    const QPoint at = kvon::PlotAxes::ToPixel(profile->plot(), pvi).toPoint();
    QPointer<QWidget> canvas = profile->plot()->canvas();
    QTimer::singleShot(0, [canvas, at] {
        if (canvas)
            QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, at);
    });
    return true;
}

// The open pop-up menu's entry `text` (or of object name `name`) clicked;
// noted with the menu's entries. False while no menu shows.
bool rvChoose(const QString& text, const char* name)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return false;
    QAction* chosen = nullptr;
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        texts << action->text();
        if (action->text() == text || (name && action->objectName() == QLatin1String(name)))
            chosen = action;
    }
    rvFlow().note(QStringLiteral("menu %1: %2").arg(QLatin1String(menu->metaObject()->className()), texts.join(QLatin1Char(','))));
    if (!chosen || !chosen->isEnabled()) {
        menu->close();
        return rvFail(text + QStringLiteral(" is not offered"));
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    return true;
}

// 80 typed into the curve's "Length" cell: a double-click opens its editor.
bool rvTypeCurveLength()
{
    kvon::RoadCurvePropertiesWidget* table = rvCurveTable();
    QTableWidget* props = table ? table->propertyTable() : nullptr;
    QTableWidgetItem* length = props ? props->item(3, 1) : nullptr;
    if (!length || !(length->flags() & Qt::ItemIsEditable) || length->text().isEmpty())
        return false;
    rvFlow().note(QStringLiteral("curve length shown %1").arg(length->text()));
    const QPoint cell = props->visualItemRect(length).center();
    QTest::mouseClick(props->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(props->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QWidget* editor = nullptr;
    for (auto* line : props->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    if (!editor)
        return rvFail(QStringLiteral("the length cell opened no editor"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("80"));
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

// The road holds the 80 m curve, and the plotted line runs through every
// tangent point the road has: each curve's ends and each PVI without one.
bool rvPlotThroughTangentPoints()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    const auto road = context ? context->activeRoadModel().lock() : nullptr;
    const auto manip = road ? road->getProfileManip() : nullptr;
    kvon::GraphPlotCurve* finished = profile ? profile->finishedGroundCurve() : nullptr;
    std::vector<kvon::ModelCore::VerticalCurveProperties> pvis;
    if (!finished || !manip || !manip->getPVIProperties(pvis, false) || pvis.size() != 4
        || std::abs(pvis[1].length - 80.0) > 1e-6)
        return false;
    std::vector<QPointF> points;
    for (const auto& p : pvis) {
        if (p.length > 0.0) {
            points.emplace_back(p.pvcStation, p.pvcElevation);
            points.emplace_back(p.pvtStation, p.pvtElevation);
        } else {
            points.emplace_back(p.pviStation, p.pviElevation);
        }
    }
    for (const QPointF& point : points) {
        bool sampled = false;
        for (size_t i = 0; i < finished->dataSize() && !sampled; ++i)
            sampled = std::abs(finished->sample(i).x() - point.x()) < 1e-6
                && std::abs(finished->sample(i).y() - point.y()) < 1e-3;
        if (!sampled)
            return rvFail(QStringLiteral("the plotted line misses the tangent point %1, %2").arg(point.x()).arg(point.y()));
    }
    rvFlow().note(QStringLiteral("curve 80 plotted through %1 tangent points").arg(points.size()));
    return true;
}

// The curve table shows the sight distances of the 80 m curve: over a crest
// how far one sees a stopped car and an oncoming one (the taller, seen
// farther), in a sag how far the headlights reach; the other rows hidden.
bool rvSightShown()
{
    kvon::RoadCurvePropertiesWidget* table = rvCurveTable();
    QTableWidget* props = table ? table->propertyTable() : nullptr;
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    const auto road = context ? context->activeRoadModel().lock() : nullptr;
    const auto manip = road ? road->getProfileManip() : nullptr;
    kvon::ModelCore::VerticalCurveProperties curve;
    if (!props || props->rowCount() != 9 || !manip || !manip->getPVIProperties(1, curve, false)
        || std::abs(curve.length - 80.0) > 1e-6)
        return false;
    const auto value = [props](int row) {
        QTableWidgetItem* item = props->item(row, 1);
        return item && !props->isRowHidden(row) ? item->text() : QString();
    };
    // The number before the unit ("92.00m", "1,204.50 m", "92,00 m").
    const auto metres = [](const QString& text) {
        QString number;
        for (const QChar c : text.trimmed()) {
            if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(','))
                break;
            number += c;
        }
        number = number.contains(QLatin1Char('.')) ? number.remove(QLatin1Char(','))
                                                    : number.replace(QLatin1Char(','), QLatin1Char('.'));
        return number.toDouble();
    };
    const bool crest = curve.gradeOut < curve.gradeIn;
    const QList<int> shown = crest ? QList<int>{6, 8} : QList<int>{7};
    for (int row : shown)
        if (value(row).isEmpty() || !(metres(value(row)) > 0.0))
            return rvFail(QStringLiteral("no %1 in the curve table").arg(props->item(row, 0)->text()));
    for (int row : crest ? QList<int>{7} : QList<int>{6, 8})
        if (!props->isRowHidden(row))
            return rvFail(QStringLiteral("%1 shown for this curve").arg(props->item(row, 0)->text()));
    if (crest && !(metres(value(6)) > metres(value(8))))
        return rvFail(QStringLiteral("the passing distance is not the longer"));
    for (int row : shown)
        rvFlow().note(QStringLiteral("sight shown %1 %2").arg(props->item(row, 0)->text(), value(row)));
    return true;
}

bool rvRangeFollows()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Elevation Range"));
    if (!row || row->valueEditor()->text().isEmpty() || row->valueEditor()->text() == rvState().rangeBefore)
        return false;
    rvFlow().note(QStringLiteral("range after %1").arg(row->valueEditor()->text()));
    return true;
}

// The edit tool from the canvas toolbar's command, the road still selected.
bool rvEditTool()
{
    QString error;
    if (oriv::e2e::startEditTool(error))
        return true;
    return !error.isEmpty() && rvFail(error);
}

// The pixel of the road's centre line at `station`, at its profile's
// height there, found by picking the scene seen from straight above (north
// up). `what` names the place in a failure.
bool rvRoadPixel(double station, const QString& what, QPoint& at)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonDocument* document = rvDoc();
    kvon::AppLayer::InteractionContext* interaction = document ? document->GetInteractionContext() : nullptr;
    const auto road = interaction ? interaction->activeRoadModel().lock() : nullptr;
    const auto stored = rvStored();
    if (!road || !road->constraintManager() || !stored)
        return false;
    kvon::Vec2d local;
    double height = 0.0;
    if (!road->constraintManager()->horizontal().pointAt(station, local)
        || !road->constraintManager()->getElevationAtStation(station, height))
        return rvFail(QStringLiteral("the road has no point at %1 (%2)").arg(station).arg(what));
    const Vec3d reference = stored->getReferencePoint();
    const double wx = reference.x + local.x, wy = reference.y + local.y;
    const QPoint middle(view->width() / 2, view->height() / 2);
    Vec3d a, b;
    if (!oriv::e2e::pick(middle, a) || !oriv::e2e::pick(middle + QPoint(100, 0), b) || !(std::abs(b.x - a.x) > 1e-6))
        return false;
    const double metresPerPixel = (b.x - a.x) / 100.0;
    // The road stands above the ground at its profile's height: the ground
    // under its centre can lie past its edge on screen, or off the terrain.
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(Vec3d(wx, wy, reference.z + height));
    at = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    // A few steps from where its surface is hit.
    Vec3d hit;
    for (int step = 0; step < 5 && oriv::e2e::pick(at, hit) && std::hypot(hit.x - wx, hit.y - wy) > metresPerPixel;
         ++step)
        at += QPoint(int(std::lround((wx - hit.x) / metresPerPixel)), int(std::lround(-(wy - hit.y) / metresPerPixel)));
    // The nearest pixel around it: a click picks the centre line only close to it.
    double nearest = std::numeric_limits<double>::infinity();
    const QPoint around = at;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (oriv::e2e::pick(around + QPoint(dx, dy), hit) && std::hypot(hit.x - wx, hit.y - wy) < nearest) {
                nearest = std::hypot(hit.x - wx, hit.y - wy);
                at = around + QPoint(dx, dy);
            }
    const bool found = oriv::e2e::pick(at, hit);
    rvFlow().note(QStringLiteral("road pixel at %1 (%2) %3 m off, %4 m a pixel")
                      .arg(station, 0, 'f', 1)
                      .arg(what)
                      .arg(found ? std::hypot(hit.x - wx, hit.y - wy) : -1.0, 0, 'f', 2)
                      .arg(metresPerPixel, 0, 'f', 2));
    if (!found || std::hypot(hit.x - wx, hit.y - wy) > 1.5)
        return rvFail(QStringLiteral("the road's pixel at %1 (%2) shows %3, %4")
                          .arg(station)
                          .arg(what)
                          .arg(hit.x, 0, 'f', 1)
                          .arg(hit.y, 0, 'f', 1));
    return true;
}

// The active road's plan: its first tangent's length and the station and
// length of the curve after it.
bool rvPlan(double& tangent, double& arcStart, double& arcLength)
{
    kvon::KvonDocument* document = rvDoc();
    kvon::AppLayer::InteractionContext* interaction = document ? document->GetInteractionContext() : nullptr;
    const auto road = interaction ? interaction->activeRoadModel().lock() : nullptr;
    if (!road || !road->constraintManager())
        return false;
    const auto& plan = road->constraintManager()->horizontal();
    if (plan.vertexCount() < 3)
        return rvFail(QStringLiteral("the road has %1 PIs").arg(plan.vertexCount()));
    tangent = (plan.vertex(1).point - plan.vertex(0).point).length() - plan.tangentIn(1);
    arcStart = plan.startStation() + tangent;
    arcLength = 0.0;
    for (const auto& e : plan.elements())
        if (e.getHCurveType() == dg::HCurveType::Arc)
            arcLength = e.getLength();
    if (!(tangent > 20.0) || !(arcLength > 5.0))
        return rvFail(QStringLiteral("the road's first tangent is %1 m long, its curve %2 m").arg(tangent).arg(arcLength));
    return true;
}

// The road's curve clicked with the edit tool a quarter along it (its
// middle holds a grip): the curve is the element the stack edits.
bool rvClickArc()
{
    if (!oriv::e2e::designEditGizmo())
        return false;
    double tangent = 0.0, arcStart = 0.0, arcLength = 0.0;
    QPoint at;
    if (!rvPlan(tangent, arcStart, arcLength) || !rvRoadPixel(arcStart + arcLength / 4.0, QStringLiteral("the curve"), at))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The edited element, read from the interaction context.
bool rvArcEdited()
{
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    const auto road = context ? context->activeRoadModel().lock() : nullptr;
    dg::DesignGeomElementID element;
    if (!road || !road->constraintManager() || !context->getDesignGeometryState().getCurrentHorizElementForEdit(element))
        return false;
    const auto& plan = road->constraintManager()->horizontal();
    const int index = plan.elementIndex(element);
    if (index < 0)
        return false;
    if (plan.elements()[size_t(index)].getHCurveType() != dg::HCurveType::Arc)
        return rvFail(QStringLiteral("the click made element %1 the edited one, not the curve").arg(index));
    return oriv::e2e::stackRow(QStringLiteral("Curve Radius")) != nullptr;
}

// The road's centre line halfway along its first tangent right-clicked
// from the event loop.
// A right-click on the road's first tangent; its station in `station`.
bool rvRightClickTangent(double& station)
{
    if (!oriv::e2e::designEditGizmo())
        return false;
    double tangent = 0.0, arcStart = 0.0, arcLength = 0.0;
    if (!rvPlan(tangent, arcStart, arcLength))
        return false;
    station = arcStart - tangent / 2.0;
    QPoint at;
    if (!rvRoadPixel(station, QStringLiteral("the first tangent"), at))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QTimer::singleShot(0, [at] {
        if (kvon::KvonView* v = oriv::e2e::activeView())
            QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, at);
    });
    return true;
}

bool rvRightClickRoad()
{
    double station = 0.0;
    if (!rvRightClickTangent(station))
        return false;
    rvState().sectionAt = station;
    kvon::KvonDocument* doc = rvDoc();
    if (kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr)
        rvState().events += context->CurrentRoadCrossSectionChanged.connect([](bool shown, double station) {
            if (shown)
                rvState().sectionStation = station;
        });
    return true;
}

// The edited road's design-speed grips that have drawn a carpet; null
// when there are none.
kvon::DesignSpeedGrips* rvSpeedsWithCarpet()
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    for (const auto& set : gizmo ? gizmo->gripSets() : std::vector<std::shared_ptr<kvon::DesignGeometryGrips>>())
        if (auto* speeds = dynamic_cast<kvon::DesignSpeedGrips*>(set.get()); speeds && !speeds->carpet().ranges().empty())
            return speeds;
    return nullptr;
}

// With "Show Design Speed" on, the road's design-speed grips draw a band
// beside its outermost grading for each speed.
bool rvCarpetShown()
{
    if (kvon::DesignSpeedGrips* speeds = rvSpeedsWithCarpet()) {
        kvon::Gizmos::PlaygroundSceneGraphicsGizmo* playground = speeds->getPlaygroundGraphicsGizmo();
        int bands = 0;
        for (const auto& range : speeds->carpet().ranges())
            bands += playground && playground->hasElement(kvon::CarpetDrawer::CarpetName(range.first)) ? 1 : 0;
        const auto road = rvDoc() && rvDoc()->GetInteractionContext()
                              ? rvDoc()->GetInteractionContext()->activeRoadModel().lock()
                              : nullptr;
        const double offset = kvon::DesignSpeedGrips::getDesignSpeedGripOffset(road.get());
        rvFlow().note(QStringLiteral("carpet bands %1 of %2 beside offset %3 m")
                          .arg(bands)
                          .arg(speeds->carpet().ranges().size())
                          .arg(offset, 0, 'f', 2));
        return bands > 0 || rvFail(QStringLiteral("the design speeds have no carpet"));
    }
    return false;
}

// "Show Design Speed" off again: the carpet leaves the view with the
// design-speed grips.
bool rvCarpetHidden()
{
    kvon::DesignSpeedGrips* speeds = rvSpeedsWithCarpet();
    if (!speeds)
        return rvFail(QStringLiteral("no design-speed grips"));
    if (!speeds->isHidden())
        return false; // the view change has not reached the set yet
    const kvon::Gizmos::PlaygroundSceneGraphicsGizmo* playground = speeds->getPlaygroundGraphicsGizmo();
    const bool shown = playground && playground->IsShown();
    rvFlow().note(QStringLiteral("carpet with the design speeds off: %1")
                      .arg(shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
    return !shown || rvFail(QStringLiteral("the carpet stays drawn with the design speeds off"));
}

// The plotted lines drawn in a colour of the section's style sheet.
std::vector<const QwtPlotCurve*> rvCurvesIn(const kvon::GraphPlot& plot, const QColor& colour)
{
    std::vector<const QwtPlotCurve*> found;
    for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        if (curve->pen().color() == colour && curve->dataSize() >= 2)
            found.push_back(curve);
    }
    return found;
}

// The line's height at x, between its samples; false outside it.
bool rvHeightOn(const QwtPlotCurve& line, double x, double& y)
{
    for (size_t i = 1; i < line.dataSize(); ++i) {
        const QPointF a = line.sample(i - 1);
        const QPointF b = line.sample(i);
        if (x < std::min(a.x(), b.x()) - 1e-9 || x > std::max(a.x(), b.x()) + 1e-9)
            continue;
        y = std::abs(b.x() - a.x()) < 1e-12 ? a.y() : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        return true;
    }
    return false;
}

// How many pixels of the picture show a colour over the background, at
// least half of it (a thin line is blended with what lies under it).
int rvPixelsNear(const QImage& image, const QColor& colour, const QColor& background)
{
    const double t[3] = {double(colour.red() - background.red()), double(colour.green() - background.green()),
                         double(colour.blue() - background.blue())};
    const double length2 = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
    if (!(length2 > 0.0))
        return 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double d[3] = {double(c.red() - background.red()), double(c.green() - background.green()),
                                 double(c.blue() - background.blue())};
            const double w = (d[0] * t[0] + d[1] * t[1] + d[2] * t[2]) / length2;
            double off = 0.0;
            for (int k = 0; k < 3; ++k)
                off += std::abs(d[k] - w * t[k]);
            count += w >= 0.5 && w <= 1.1 && off < 30.0;
        }
    return count;
}

// The section at 0+150 holds the road's two lanes, a side slope either
// side running from a lane's outer edge down or up to the ground line, and
// that line across both; the picture shows the ground and the slopes.
bool rvSectionShown()
{
    QWidget* section = rvSectionPlot();
    auto* plot = section ? section->findChild<kvon::GraphPlot*>() : nullptr;
    if (!plot)
        return false;
    const double station = rvState().sectionStation;
    if (std::isnan(station))
        return false;
    if (std::abs(station - rvState().sectionAt) > 2.0)
        return rvFail(QStringLiteral("the section shows station %1, the click was at %2").arg(station).arg(rvState().sectionAt));

    // The lanes, and the road's outer edges over all its components (the
    // assembly has curbs and walks outside its lanes).
    const QColor laneShade = section->property("roadLaneComponentShadeColor").value<QColor>();
    const QColor otherShades[] = {section->property("roadComponentShadeColor").value<QColor>(),
                                  section->property("roadShoulderComponentShadeColor").value<QColor>()};
    int lanes = 0;
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (const QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotShape)) {
        const auto* shape = static_cast<const QwtPlotShapeItem*>(item);
        const QColor shade = shape->brush().color();
        const bool lane = shade == laneShade;
        if (!lane && std::find(std::begin(otherShades), std::end(otherShades), shade) == std::end(otherShades))
            continue;
        lanes += lane;
        left = std::min(left, shape->boundingRect().left());
        right = std::max(right, shape->boundingRect().right());
    }
    if (lanes < 2)
        return false;
    if (lanes != 2 || !(left < 0.0 && right > 0.0))
        return rvFail(QStringLiteral("the section holds %1 lanes, the road from %2 to %3").arg(lanes).arg(left).arg(right));

    const QColor groundColour = section->property("terrainSurfaceColor").value<QColor>();
    const std::vector<const QwtPlotCurve*> groundLines = rvCurvesIn(*plot, groundColour);
    if (groundLines.size() != 1)
        return rvFail(QStringLiteral("the section holds %1 ground lines").arg(groundLines.size()));
    const QwtPlotCurve& ground = *groundLines.front();

    std::vector<const QwtPlotCurve*> slopes = rvCurvesIn(*plot, section->property("roadCutSlopeColor").value<QColor>());
    for (const QwtPlotCurve* fill : rvCurvesIn(*plot, section->property("roadFillSlopeColor").value<QColor>()))
        slopes.push_back(fill);
    if (slopes.size() != 2)
        return rvFail(QStringLiteral("the section holds %1 side slopes").arg(slopes.size()));
    QStringList ends;
    for (const QwtPlotCurve* slope : slopes) {
        const QPointF first = slope->sample(0);
        const QPointF last = slope->sample(slope->dataSize() - 1);
        const bool onLeft = last.x() <= 0.0;
        const QPointF edge = onLeft ? last : first;
        const QPointF outer = onLeft ? first : last;
        double groundThere = 0.0;
        if (std::abs(edge.x() - (onLeft ? left : right)) > 1e-3)
            return rvFail(QStringLiteral("a side slope starts at %1, not at the road's edge").arg(edge.x()));
        if (!rvHeightOn(ground, outer.x(), groundThere) || std::abs(groundThere - outer.y()) > 1e-3)
            return rvFail(QStringLiteral("a side slope ends at %1, %2, off the ground").arg(outer.x()).arg(outer.y()));
        ends << QStringLiteral("%1").arg(outer.x(), 0, 'f', 1);
    }

    // Wide enough for the cut and fill legend and the station box.
    if (section->width() < 400)
        return rvFail(QStringLiteral("the section plot is %1 pixels wide").arg(section->width()));
    const QImage picture = section->grab().toImage();
    const QColor background = section->property("backgroundColor").value<QColor>();
    const int groundPixels = rvPixelsNear(picture, groundColour, background);
    const int slopePixels =
        rvPixelsNear(picture, section->property("roadCutSlopeColor").value<QColor>(), background)
        + rvPixelsNear(picture, section->property("roadFillSlopeColor").value<QColor>(), background);
    if (groundPixels < 10 || slopePixels < 10) {
        picture.save(QDir(rvFlow().out).filePath(QStringLiteral("section.png")));
        return rvFail(QStringLiteral("the picture shows %1 ground and %2 slope pixels").arg(groundPixels).arg(slopePixels));
    }
    rvFlow().note(QStringLiteral("section lanes %1, road from %2 to %3, slopes ending at %4, ground %5 points, at %6, %7 wide")
                      .arg(lanes)
                      .arg(left, 0, 'f', 2)
                      .arg(right, 0, 'f', 2)
                      .arg(ends.join(QLatin1Char(' ')))
                      .arg(ground.dataSize())
                      .arg(station, 0, 'f', 1)
                      .arg(section->width()));
    return true;
}

// The section panel sits in the window's bottom dock, never over the menu
// bar, and each of its tool buttons draws its icon.
bool rvSectionDocked()
{
    auto* window = qobject_cast<QMainWindow*>(oriv::e2e::mainWindow());
    QWidget* section = rvSectionPlot();
    if (!window || !section)
        return false;
    QWidget* holder = section->parentWidget();
    while (holder && !qobject_cast<QDockWidget*>(holder))
        holder = holder->parentWidget();
    auto* dock = qobject_cast<QDockWidget*>(holder);
    if (!dock || dock->objectName() != QLatin1String("RoadCrossSectionDock"))
        return rvFail(QStringLiteral("the section plot is in no dock of the window"));
    if (dock->isFloating() || window->dockWidgetArea(dock) != Qt::BottomDockWidgetArea)
        return rvFail(QStringLiteral("the section dock is not in the bottom area"));
    const QRect inWindow(dock->mapTo(window, QPoint(0, 0)), dock->size());
    if (window->menuBar() && inWindow.top() < window->menuBar()->geometry().bottom())
        return rvFail(QStringLiteral("the section dock covers the menu bar"));
    int buttons = 0;
    for (auto* button : dock->findChildren<QPushButton*>(QStringLiteral("m_IconButton"))) {
        if (!button->isVisible())
            continue;
        ++buttons;
        const QImage image = button->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        if (colours.size() < 3)
            return rvFail(QStringLiteral("the tool button \"%1\" draws no icon").arg(button->toolTip()));
    }
    if (buttons < 4)
        return rvFail(QStringLiteral("the section dock shows %1 tool buttons").arg(buttons));
    rvFlow().note(QStringLiteral("section docked %1 x %2 with %3 tool buttons").arg(dock->width()).arg(dock->height()).arg(buttons));
    return true;
}

bool rvSaveShots()
{
    // The document outlives no step after this one: its events are left here.
    signals::disconnect_all(rvState().events, true);
    const QDir out(rvFlow().out);
    QWidget* window = oriv::e2e::mainWindow();
    QWidget* section = rvSectionPlot();
    kvon::RoadProfileWidget* profile = rvProfile();
    if (!window || !section || !profile)
        return rvFail(QStringLiteral("nothing to save"));
    const struct {
        QWidget* widget;
        const char* name;
    } shots[] = {{window, "window.png"}, {profile, "profile.png"}, {section, "section.png"}};
    for (const auto& shot : shots)
        if (!shot.widget->grab().save(out.filePath(QLatin1String(shot.name))))
            return rvFail(QStringLiteral("cannot save ") + QLatin1String(shot.name));
    return true;
}

std::vector<Step> rvSteps()
{
    oriv::e2e::Flow& flow = rvFlow();
    RvState& s = rvState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 450.0);
    steps.push_back({QStringLiteral("Design Roads"), &rvStartRoadTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &rvDrawRoad});
    steps.push_back({QStringLiteral("the road stored, Undo: New feature"), &rvRoadStored});
    oriv::e2e::appendConvertToComponentRoad(steps, flow, s.onRoad, QStringLiteral("Component/Two Lane Urban"));
    steps.push_back({QStringLiteral("the components stored, one undo step"), &rvConverted});
    steps.push_back({QStringLiteral("Escape and a click on the road"), &rvReselectRoad});
    steps.push_back({QStringLiteral("the road selected"), &rvSelectRoad});
    steps.push_back({QStringLiteral("Tools.Edit"), &rvEditTool});
    steps.push_back({QStringLiteral("a click on its curve"), &rvClickArc});
    steps.push_back({QStringLiteral("the curve edited"), &rvArcEdited});
    steps.push_back({QStringLiteral("Curve Radius 100"), &rvTypeRadius});
    steps.push_back({QStringLiteral("Undo: Edit radius, 100 m in the file"), &rvRadiusStored});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    // The drawn road's PVIs, then more added through the plot's menu up to four.
    auto plotted = std::make_shared<size_t>(0);
    steps.push_back({QStringLiteral("ground, finished ground and the drawn road's PVIs"), [plotted] {
                         for (size_t n = 2; n <= 4; ++n)
                             if (rvProfileShown(n)) {
                                 *plotted = n;
                                 return true;
                             }
                         return false;
                     }});
    for (int i = 0; i < 2; ++i) {
        steps.push_back({QStringLiteral("right-click the plot to add a PVI"),
                         [plotted] { return *plotted >= 4 || rvRightClickToAddPvi(); }});
        // A right-click that only clears the plot's selection opens no
        // menu: the user right-clicks once more.
        steps.push_back({QStringLiteral("choose Add PVI"), [plotted, waited = std::make_shared<QElapsedTimer>()] {
                             if (*plotted >= 4)
                                 return true;
                             if (!waited->isValid())
                                 waited->start();
                             if (!QApplication::activePopupWidget() && waited->elapsed() > 1500) {
                                 waited->restart();
                                 rvRightClickToAddPvi();
                                 return false;
                             }
                             return rvChoose(QStringLiteral("Add PVI"), nullptr);
                         }});
        steps.push_back({QStringLiteral("one PVI more"), [plotted] {
                             if (*plotted >= 4)
                                 return true;
                             if (!rvProfileShown(*plotted + 1))
                                 return false;
                             ++*plotted;
                             return true;
                         }});
    }
    steps.push_back({QStringLiteral("drag the middle PVI up and leave"), &rvDragPvi});
    steps.push_back({QStringLiteral("Undo: Edit vertical geometry, the PVI in the file"), &rvPviStored});
    steps.push_back({QStringLiteral("the 3-D view drawn anew"), &rvViewChanged});
    // Escape lets go of the road and its edited curve; selected again, the
    // whole road shows.
    steps.push_back({QStringLiteral("Escape"), [] {
                         // The profile dock narrowed the view: the road's pixel is found anew.
                         double tangent = 0.0, arcStart = 0.0, arcLength = 0.0;
                         if (!rvPlan(tangent, arcStart, arcLength)
                             || !rvRoadPixel(arcStart - tangent / 3.0, QStringLiteral("the first tangent"), rvState().onRoad))
                             return false;
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road let go"), [] { return !rvSelectRoad(); }});
    steps.push_back({QStringLiteral("a click on the road again"), [] {
                         const QPoint at = rvState().onRoad;
                         oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
                         oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                         oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road selected again"), &rvSelectRoad});
    steps.push_back({QStringLiteral("its Elevation Range"), &rvRangeShown});
    // The added PVI has no curve yet: the user gives it one first.
    steps.push_back({QStringLiteral("right-click the middle PVI"), &rvRightClickPvi});
    steps.push_back({QStringLiteral("choose Add Vertical Curve"),
                     [] { return rvChoose(QStringLiteral("Add Vertical Curve"), nullptr); }});
    steps.push_back({QStringLiteral("the middle PVI's curve"), [] {
                         kvon::KvonDocument* doc = rvDoc();
                         kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
                         const auto road = context ? context->activeRoadModel().lock() : nullptr;
                         const auto manip = road ? road->getProfileManip() : nullptr;
                         std::vector<kvon::ModelCore::VerticalCurveProperties> pvis;
                         if (!manip || !manip->getPVIProperties(pvis, false) || pvis.size() != 4 || !(pvis[1].length > 0.0))
                             return false;
                         rvFlow().note(QStringLiteral("curve added %1 m").arg(pvis[1].length));
                         return true;
                     }});
    steps.push_back({QStringLiteral("right-click the middle PVI again"), &rvRightClickPvi});
    steps.push_back({QStringLiteral("choose Curve Properties"),
                     [] { return rvChoose(QStringLiteral("Curve Properties"), nullptr); }});
    steps.push_back({QStringLiteral("curve length 80 typed"), &rvTypeCurveLength});
    steps.push_back({QStringLiteral("the plot through every tangent point"), &rvPlotThroughTangentPoints});
    steps.push_back({QStringLiteral("the curve's sight distances in the table"), &rvSightShown});
    // The pointer leaves the profile: its edits go to the model.
    steps.push_back({QStringLiteral("the pointer leaves the profile"), [] {
                         QEvent leave(QEvent::Leave);
                         QCoreApplication::sendEvent(rvProfile(), &leave);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the Elevation Range follows"), &rvRangeFollows});
    steps.push_back({QStringLiteral("the edit tool still up"), &rvEditTool});
    steps.push_back({QStringLiteral("right-click the road on its first tangent"), &rvRightClickRoad});
    steps.push_back({QStringLiteral("choose Show Cross Section View"), [] {
                         return rvChoose(QStringLiteral("Show Cross Section View"),
                                         "RoadContextMenuEdit_ShowCrossSectionView");
                     }});
    steps.push_back({QStringLiteral("the section plotted"), &rvSectionShown});
    steps.push_back({QStringLiteral("the section docked with its tool buttons"), &rvSectionDocked});
    steps.push_back({QStringLiteral("right-click the road for its design speeds"), [] {
                         double station = 0.0;
                         return rvRightClickTangent(station);
                     }});
    steps.push_back({QStringLiteral("choose Show Design Speed"), [] {
                         return rvChoose(QStringLiteral("Show Design Speed"), "RoadContextMenuEdit_DesignSpeedFacet");
                     }});
    steps.push_back({QStringLiteral("the design-speed carpet"), &rvCarpetShown});
    steps.push_back({QStringLiteral("right-click the road to hide its design speeds"), [] {
                         double station = 0.0;
                         return rvRightClickTangent(station);
                     }});
    steps.push_back({QStringLiteral("choose Show Design Speed again"), [] {
                         return rvChoose(QStringLiteral("Show Design Speed"), "RoadContextMenuEdit_DesignSpeedFacet");
                     }});
    steps.push_back({QStringLiteral("the carpet goes with the design speeds"), &rvCarpetHidden});
    steps.push_back({QStringLiteral("screenshots"), &rvSaveShots});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("road views flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rvFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROADVIEWS_MODEL", "ORIV_E2E_ROADVIEWS_OUT"))
        return 0;
    flow.logName = QStringLiteral("road views flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = rvSteps();
    flow.timeoutDetail = [] {
        kvon::RoadProfileWidget* profile = rvProfile();
        const auto sizeOf = [](const QwtPlotCurve* curve) { return curve ? int(curve->dataSize()) : -1; };
        QWidget* section = rvSectionPlot();
        QString sectionState = QStringLiteral("no section plot");
        for (QWidget* widget : QApplication::allWidgets())
            if (QLatin1String(widget->metaObject()->className()) == "kvon::RoadCrossSectionWidget")
                sectionState = QStringLiteral("section plot %1 visible %2, %3 wide, station %4")
                                   .arg(section ? QStringLiteral("found") : QStringLiteral("hidden"))
                                   .arg(widget->isVisible())
                                   .arg(widget->width())
                                   .arg(rvState().sectionStation);
        auto* rangeRow = oriv::e2e::stackRow(QStringLiteral("Elevation Range"));
        sectionState += QStringLiteral("; range %1").arg(rangeRow ? rangeRow->valueEditor()->text() : QStringLiteral("none"));
        if (kvon::KvonDocument* doc = rvDoc()) {
            const auto active = doc->GetInteractionContext() ? doc->GetInteractionContext()->activeRoadModel().lock() : nullptr;
            sectionState += QStringLiteral("; active road %1/%2").arg(active ? active->id().classID : -1).arg(active ? active->id().featureID : -1);
            dg::DesignGeomElementID edited;
            const bool editing = doc->GetInteractionContext()
                                 && doc->GetInteractionContext()->getDesignGeometryState().getCurrentHorizElementForEdit(edited);
            sectionState += QStringLiteral("; edited element %1 kind %2 index %3, component sub-selected %4")
                                .arg(editing)
                                .arg(editing ? int(edited.kind) : -9)
                                .arg(editing ? int(edited.index) : -9)
                                .arg(doc->GetInteractionContext() && doc->GetInteractionContext()->isRoadComponentSubSelected());
            for (const kvon::ClassID c : doc->GetSelectionSet()->queryNonEmptyClassIDs())
                sectionState += QStringLiteral("; selected class %1").arg(c);
            sectionState += QStringLiteral("; road row %1/%2 definition %3/%4").arg(rvState().roadRow.classID).arg(rvState().roadRow.featureID).arg(rvState().definition.classID).arg(rvState().definition.featureID);
        }
        if (const auto stored = rvStored()) {
            QStringList listed;
            for (const dg::PVI& p : stored->getConstraintManager()->vertical().pvis())
                listed << QStringLiteral("%1/%2/%3").arg(p.station).arg(p.elevation).arg(p.curveLength);
            sectionState += QStringLiteral("; stored profile ") + listed.join(QLatin1Char(' '));
        }
        return sectionState + QStringLiteral("; undo '%1', profile %2 (ground %4, finished %5, pvis %6), radius row %3")
            .arg(oriv::e2e::undoText())
            .arg(profile ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(oriv::e2e::stackRow(QStringLiteral("Curve Radius"))
                     ? oriv::e2e::stackRow(QStringLiteral("Curve Radius"))->valueEditor()->text()
                     : QStringLiteral("none"))
            .arg(profile ? sizeOf(profile->existingGroundCurve()) : -1)
            .arg(profile ? sizeOf(profile->finishedGroundCurve()) : -1)
            .arg(profile ? sizeOf(profile->pviSymbols()) : -1);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.stepMs = 20000;
    flow.start(50);
    return 0;
}
