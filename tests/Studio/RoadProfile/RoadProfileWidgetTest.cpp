// The road profile view in the studio's profile dock over a real model file
// holding a design road with a profile: the active road's finished ground,
// PVIs and joint markers; PVI drags that reach the road model at every step
// and the interaction context once the pointer leaves; an aborted drag put
// back; the vertical exaggeration box and its settings; the window the
// context asks for and the navigator's grips; binding on document activation.

#include "RoadModelDocumentFixture.h"

#include <Studio/RoadProfile/CulvertProfileSymbols.h>
#include <Studio/RoadProfile/RoadCurvePropertiesWidget.h>
#include <Studio/RoadProfile/RoadProfileCrossingSymbols.h>
#include <Studio/RoadProfile/RoadProfileWaterAreas.h>
#include <Studio/RoadProfile/RoadProfileFGCurve.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Flarex/Label2D.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_GraphPlot/GraphPlotNavigator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_GraphPlot/PlotAxes.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QComboBox>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <cmath>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using kvon::AppLayer::InteractionContext;

class RoadProfileWidgetTest : public roadprofiletest::RoadModelDocumentFixture {
protected:
    void SetUp() override
    {
        RoadModelDocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        window->ShowRoadProfileDock(true);
        dock = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("RoadProfileDock"));
        ASSERT_NE(dock, nullptr);
        profile = dock->findChild<kvon::RoadProfileWidget*>();
        ASSERT_NE(profile, nullptr);
        profile->resetWithActiveRoadModel();
    }

    QPointF pviPoint(int index) const
    {
        QPointF point;
        EXPECT_TRUE(profile->getPviPoint(index, point));
        return point;
    }
    void drag(int index, const QPointF& to, bool commit)
    {
        kvon::GraphPlot* plot = profile->plot();
        Q_EMIT plot->symbolMoveStart(profile->pviSymbols());
        Q_EMIT plot->symbolsMoved(profile->pviSymbols(), kvon::GraphPlotMoves{{index, to}});
        if (commit)
            Q_EMIT plot->symbolMoveCommit(profile->pviSymbols());
        else
            Q_EMIT plot->symbolMoveAbort(profile->pviSymbols());
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(profile, &event);
    }

    kvon::StudioDockWidget* dock = nullptr;
    kvon::RoadProfileWidget* profile = nullptr;
};

TEST_F(RoadProfileWidgetTest, TheDockShowsTheActiveRoadsProfileWithItsPvisAndJoints)
{
    EXPECT_EQ(profile->objectName(), QStringLiteral("RoadProfile"));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Profile View [ Ridge Road ]"));
    ASSERT_NE(profile->finishedGroundCurve(), nullptr);
    EXPECT_EQ(profile->finishedGroundCurve()->plot(), profile->plot());
    ASSERT_NE(profile->pviSymbols(), nullptr);
    EXPECT_EQ(profile->pviSymbols()->plot(), profile->plot());
    ASSERT_EQ(profile->pviSymbols()->dataSize(), 3u);
    // The PVIs stand where the profile has them (the road's reference
    // point is at height 0, so its elevations are the plot's).
    const double stations[] = {0, 100, 200}, elevations[] = {10, 14, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pviPoint(i).x(), stations[i], 1e-6);
        EXPECT_NEAR(pviPoint(i).y(), elevations[i], 1e-6);
    }
    // The finished ground goes round the curve below the PVI.
    double middle = 0.0;
    ASSERT_TRUE(profile->finishedGroundCurve()->getElevationAtStation(100, middle));
    EXPECT_LT(middle, 14.0);
    EXPECT_GT(middle, 12.0);
    // Tangent, arc, tangent: a marker at each joint, "PC" then "PT".
    std::vector<QString> labels;
    for (QwtPlotMarker* marker : profile->geomMarkers())
        labels.push_back(marker->label().text().trimmed());
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("PC"), QStringLiteral("PT")}));
    EXPECT_EQ(profile->plot()->isReadOnly(), !profile->editMode()) << "PVIs move only in edit mode";

    // No active road: nothing of it is left on the plot.
    context->deactivateRoadModel(true);
    EXPECT_EQ(profile->pviSymbols()->plot(), nullptr);
    EXPECT_EQ(profile->finishedGroundCurve()->plot(), nullptr);
    EXPECT_TRUE(profile->geomMarkers().isEmpty());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Profile View"));
}

// "Show PVI in Profile" and the navigator's grips move the plot's window:
// the context's window is taken as left, lower, right, upper; the grips keep
// the exaggeration and where the finished ground sits in the window.
TEST_F(RoadProfileWidgetTest, TheContextsWindowAndTheNavigatorsGripsMoveThePlot)
{
    kvon::GraphPlot* plot = profile->plot();
    QPointF lower, upper;
    context->fireProfileViewExtentsChanged(40, 9, 160, 15);
    ASSERT_TRUE(plot->getZoomWindow(lower, upper));
    EXPECT_NEAR(lower.x(), 40, 1e-6);
    EXPECT_NEAR(lower.y(), 9, 1e-6);
    EXPECT_NEAR(upper.x(), 160, 1e-6);
    EXPECT_NEAR(upper.y(), 15, 1e-6);

    // A window at the plot's exaggeration with the finished ground low in
    // it; the grips moved: the same height over width, the ground as high
    // up the window at its new middle.
    kvon::GraphPlotCurve* ground = profile->finishedGroundCurve();
    double m = 0.0;
    ASSERT_TRUE(ground->getElevationAtStation(100, m));
    plot->zoomWindow(QPointF(50, m - 2), QPointF(150, m + 6));
    ASSERT_TRUE(plot->getZoomWindow(lower, upper));
    const double ratio = (upper.y() - lower.y()) / (upper.x() - lower.x());
    const double up = (m - lower.y()) / (upper.y() - lower.y());
    ASSERT_GT(up, 0.05);
    ASSERT_LT(up, 0.95);
    auto* navigator = profile->findChild<kvon::GraphPlotNavigator*>();
    ASSERT_NE(navigator, nullptr);
    Q_EMIT navigator->navigate(120.0, 180.0);
    ASSERT_TRUE(plot->getZoomWindow(lower, upper));
    EXPECT_NEAR(lower.x(), 120, 1e-3);
    EXPECT_NEAR(upper.x(), 180, 1e-3);
    // The plot fits the window to its exaggeration once more, its elevation
    // labels may widen: within a few per cent.
    EXPECT_NEAR((upper.y() - lower.y()) / (upper.x() - lower.x()), ratio, ratio * 0.05);
    double n = 0.0;
    ASSERT_TRUE(ground->getElevationAtStation(150, n));
    EXPECT_GT(std::abs(n - m), 0.05 * (upper.y() - lower.y())) << "the ground at the new middle is elsewhere";
    EXPECT_NEAR((n - lower.y()) / (upper.y() - lower.y()), up, 0.02);
}

// The navigator's window shows the plot's stations whatever the user's
// stationing unit: the plot reports metres, the navigator keeps metres.
TEST_F(RoadProfileWidgetTest, TheNavigatorsWindowIsThePlotsStationsInFeetStationingToo)
{
    kvon::GraphPlot* plot = profile->plot();
    auto* navigator = profile->findChild<kvon::GraphPlotNavigator*>();
    ASSERT_NE(navigator, nullptr);
    struct Restore {
        ~Restore() { kvon::UnitsManager::setUnitCulture(kvon::UC_Metric); }
    } restore;
    for (const kvon::UnitCulture culture : {kvon::UC_Metric, kvon::UC_Imperial}) {
        ASSERT_TRUE(kvon::UnitsManager::setUnitCulture(culture));
        const double first = culture == kvon::UC_Metric ? 100.0 : 60.0;
        plot->zoomWindow(QPointF(first, 0), QPointF(first + 100, 10));
        QPointF lower, upper;
        ASSERT_TRUE(plot->getZoomWindow(lower, upper));
        EXPECT_NEAR(navigator->windowStart(), lower.x(), 1e-6) << "culture " << int(culture);
        EXPECT_NEAR(navigator->windowEnd(), upper.x(), 1e-6) << "culture " << int(culture);
    }
    EXPECT_EQ(kvon::UnitsManager::getUnit(kvon::UT_Stationing), kvon::UOM_Foot) << "the case is feet stationing";
}

// Each activation of another document binds the view to its context once;
// one without a view unbinds it: no event reaches it, its window stays.
TEST_F(RoadProfileWidgetTest, DocumentActivationBindsTheViewToTheContextOnce)
{
    QSignalSpy loads(profile, &kvon::RoadProfileWidget::titleChanged);
    context->fireCulvertsAdded();
    EXPECT_EQ(loads.count(), 1) << "bound at construction";

    Q_EMIT app->DocumentActivated(view);
    loads.clear();
    context->fireCulvertsAdded();
    EXPECT_EQ(loads.count(), 1) << "rebound once";
    Q_EMIT app->DocumentActivated(view);
    loads.clear();
    context->fireCulvertsAdded();
    EXPECT_EQ(loads.count(), 1) << "the same document again changes nothing";

    QPointF lower, upper;
    ASSERT_TRUE(profile->plot()->getZoomWindow(lower, upper));
    Q_EMIT app->DocumentActivated(nullptr);
    loads.clear();
    context->fireCulvertsAdded();
    context->fireProfileViewExtentsChanged(40, 9, 160, 15);
    EXPECT_EQ(loads.count(), 0);
    QPointF lowerAfter, upperAfter;
    ASSERT_TRUE(profile->plot()->getZoomWindow(lowerAfter, upperAfter));
    EXPECT_EQ(lowerAfter, lower);
    EXPECT_EQ(upperAfter, upper) << "the plot keeps its window";

    Q_EMIT app->DocumentActivated(view);
    loads.clear();
    context->fireCulvertsAdded();
    EXPECT_EQ(loads.count(), 1);
}

TEST(RoadProfileJointLabels, FollowTheKindsOnBothSides)
{
    const struct {
        int previous, kind;
        const char* label;
    } rows[] = {{0, 0, "PI"}, {0, 1, "PC"}, {0, 2, "TS"}, {1, 0, "PT"}, {1, 1, "CC"}, {1, 2, "CS"},
                {2, 0, "ST"}, {2, 1, "SC"}, {2, 2, ""},   {3, 0, ""},   {0, -1, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(kvon::RoadProfileWidget::geomJointLabel(row.previous, row.kind), QLatin1String(row.label))
            << row.previous << " " << row.kind;
}

TEST_F(RoadProfileWidgetTest, ADragMovesTheRoadsPviAndIsAnnouncedOnceWhenThePointerLeaves)
{
    ASSERT_FALSE(profile->autoUpdateCheck()->isChecked());
    drag(1, QPointF(100, 17), true);
    EXPECT_NEAR(pviElevation(1), 17.0, 1e-6) << "each drag step reaches the road";
    EXPECT_NEAR(pviPoint(1).y(), 17.0, 1e-6) << "the plot reloads";
    EXPECT_TRUE(profile->isDirty());
    ASSERT_NE(profile->dirtyNotice(), nullptr);
    EXPECT_TRUE(profile->dirtyNotice()->isVisibleTo(view));
    // A warning sign before the text, its corner at the view's bottom centre.
    EXPECT_FALSE(profile->dirtyNotice()->icon().isNull());
    EXPECT_EQ(profile->dirtyNotice()->x(), view->rect().center().x());
    EXPECT_EQ(profile->dirtyNotice()->y() + profile->dirtyNotice()->sizeHint().height(), view->rect().bottom());
    EXPECT_TRUE(modified.empty()) << "nothing announced while the pointer is in the view";

    // A second commit shows no second notice and still waits.
    drag(1, QPointF(100, 18), true);
    EXPECT_TRUE(modified.empty());

    leave();
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].source, int(InteractionContext::eSourceProfileView));
    EXPECT_EQ(modified[0].type, 2);
    EXPECT_EQ(modified[0].id, road->id());
    EXPECT_TRUE(modified[0].commit);
    EXPECT_FALSE(profile->isDirty());
    EXPECT_FALSE(profile->dirtyNotice()->isVisibleTo(view));
    leave();
    EXPECT_EQ(modified.size(), 1u) << "nothing pending: nothing announced";

    // With auto update on, a commit is announced at once.
    profile->autoUpdateCheck()->setChecked(true);
    drag(1, QPointF(100, 15), true);
    EXPECT_EQ(modified.size(), 2u);
    EXPECT_FALSE(profile->isDirty());
}

// A PVI selected by a caller of the view is shown in the 3-D view: the
// camera stands 20 m to the right of the road there, at the PVI's height,
// looking at it.
TEST_F(RoadProfileWidgetTest, SelectingAPviMovesTheCameraBesideIt)
{
    kvon::ToolManager* tools = view->GetToolManager();
    kvon::ICanvas* canvas = view->renderCanvas();
    kvon::ICamera* camera = canvas ? canvas->getCamera() : nullptr;
    if (!camera || !dynamic_cast<kvon::NavToolBase*>(tools ? tools->CurrentTool() : nullptr))
        GTEST_SKIP() << "the window started without a navigating tool";
    EXPECT_FALSE(profile->selectPvi(3)) << "there are three PVIs";
    ASSERT_TRUE(profile->selectPvi(0));
    QList<int> selected;
    ASSERT_TRUE(profile->getSelectedPvis(selected));
    EXPECT_EQ(selected, QList<int>{0});
    // The road starts at (500050, 5500050) heading east, at height 10.
    const kvon::ViewPoint& at = camera->viewPoint();
    EXPECT_NEAR(at.target.x, 500050.0, 1e-6);
    EXPECT_NEAR(at.target.y, 5500050.0, 1e-6);
    EXPECT_NEAR(at.target.z, 10.0, 1e-6);
    EXPECT_NEAR(at.eye.x, 500050.0, 1e-6);
    EXPECT_NEAR(at.eye.y, 5500030.0, 1e-6);
    EXPECT_NEAR(at.eye.z, 10.0, 1e-6);
}

// The view's drainage lines, reached as the view's own callers reach them.
struct RpwDrainageAccess : kvon::RoadProfileWidget {
    using RoadProfileWidget::setDrainageCurveData;
};

std::vector<kvon::GraphPlotCurve*> rpwDrainageOnPlot(kvon::RoadProfileWidget* profile)
{
    std::vector<kvon::GraphPlotCurve*> found;
    for (QwtPlotItem* item : profile->plot()->itemList())
        if (auto* curve = dynamic_cast<kvon::GraphPlotCurve*>(item))
            if (curve->title().text() == QStringLiteral("Drainage"))
                found.push_back(curve);
    return found;
}

// A drainage line is drawn in cyan once it has two points, is switched
// with the culverts, and goes at the next load.
TEST_F(RoadProfileWidgetTest, DrainageLinesShowWithTheCulvertsUntilTheNextLoad)
{
    const auto addDrainage = &RpwDrainageAccess::setDrainageCurveData;
    (profile->*addDrainage)({kvon::Vec2d(20, 9), kvon::Vec2d(60, 8)});
    (profile->*addDrainage)({kvon::Vec2d(80, 9)});
    const std::vector<kvon::GraphPlotCurve*> shown = rpwDrainageOnPlot(profile);
    ASSERT_EQ(shown.size(), 1u) << "a single point is no line";
    EXPECT_EQ(shown[0]->pen().color(), QColor(Qt::cyan));
    EXPECT_EQ(shown[0]->pen().widthF(), 2.0);
    EXPECT_TRUE(shown[0]->isVisible());

    QAction* culverts = nullptr;
    for (QAction* action : profile->displayButton()->menu()->actions())
        if (action->text() == QStringLiteral("Culverts"))
            culverts = action;
    ASSERT_NE(culverts, nullptr);
    culverts->trigger();
    EXPECT_FALSE(shown[0]->isVisible()) << "\"Culverts\" also switches the drainage lines";
    EXPECT_FALSE(app->UserSettings()->value(QStringLiteral("RoadProfile/DrainageDisplay")).toBool());

    profile->resetWithActiveRoadModel();
    EXPECT_TRUE(rpwDrainageOnPlot(profile).empty()) << "every load starts without drainage lines";
}

// A hovered culvert is the 3-D view's mouse-over until the pointer leaves
// it; a hovered PVI is reported, and with no edit tool (no grips to pick)
// nothing in the view is highlighted for it.
TEST_F(RoadProfileWidgetTest, AHoveredCulvertIsTheViewsMouseOverAndAPviWithoutGripsOnlyReportsItsHover)
{
    const auto highlighting = view->getHighlightingManager();
    ASSERT_NE(highlighting, nullptr);
    kvon::GraphPlot* plot = profile->plot();

    QSignalSpy hovered(profile, &kvon::RoadProfileWidget::pviHovered);
    QSignalSpy unhovered(profile, &kvon::RoadProfileWidget::pviUnhovered);
    profile->pviSymbols()->setHoveredSymbol(1);
    Q_EMIT plot->symbolHovered(profile->pviSymbols());
    EXPECT_EQ(hovered.count(), 1);
    EXPECT_TRUE(profile->highlightedCanvasObjects().empty());
    EXPECT_TRUE(highlighting->getMouseOver().empty());
    Q_EMIT plot->symbolUnhovered(profile->pviSymbols());
    EXPECT_EQ(unhovered.count(), 1);

    kvon::CulvertProfileSymbols culvert(QwtSymbol::Rect);
    culvert.culvertId = ClassFeatureID(7, 3);
    culvert.setVisible(false);
    QSignalSpy relayed(profile, &kvon::RoadProfileWidget::symbolHovered);
    Q_EMIT plot->symbolHovered(&culvert);
    EXPECT_TRUE(culvert.isVisible());
    EXPECT_EQ(relayed.count(), 1);
    const auto over = highlighting->getMouseOver();
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over.begin()->first.classFeatureID(), ClassFeatureID(7, 3));
    EXPECT_EQ(over.begin()->second, kvon::Color(0, 0, 255, 255));
    Q_EMIT plot->symbolUnhovered(&culvert);
    EXPECT_TRUE(highlighting->getMouseOver().empty());
    EXPECT_EQ(hovered.count(), 1) << "a culvert is no PVI";
}

// Without an edit gizmo on the road, the view stores the road itself.
TEST_F(RoadProfileWidgetTest, DragsUntilThePointerLeavesAreOneUndoStepOfTheStoredProfile)
{
    kvon::KvonDocument* document = view->Document();
    const QString before = QString::fromUtf8(document->UndoMessage());
    drag(1, QPointF(100, 17), true);
    drag(1, QPointF(100, 18), true);
    EXPECT_EQ(QString::fromUtf8(document->UndoMessage()), before) << "nothing stored while the pointer is in";
    EXPECT_NEAR(storedPvis()[1].elevation, 14.0, 1e-6);
    leave();
    EXPECT_STREQ(document->UndoMessage(), "Edit vertical geometry");
    EXPECT_NEAR(storedPvis()[1].elevation, 18.0, 1e-6);
    document->UndoSomething();
    EXPECT_NEAR(storedPvis()[1].elevation, 14.0, 1e-6) << "one undo takes back both drags";
}

TEST_F(RoadProfileWidgetTest, AnAbortedDragPutsThePvisBackAndARefusedStepChangesNothing)
{
    drag(1, QPointF(100, 20), false);
    EXPECT_NEAR(pviElevation(1), 14.0, 1e-6);
    EXPECT_NEAR(pviPoint(1).y(), 14.0, 1e-6);
    EXPECT_FALSE(profile->isDirty());

    // Past the end PVI: the profile refuses, the road keeps its PVIs.
    Q_EMIT profile->plot()->symbolsMoved(profile->pviSymbols(), kvon::GraphPlotMoves{{1, QPointF(199.99, 30)}});
    Q_EMIT profile->plot()->symbolsMoved(profile->pviSymbols(), kvon::GraphPlotMoves{{1, QPointF(5000, 30)}});
    EXPECT_NEAR(pviElevation(1), 14.0, 1e-6);
    double station = 0.0, elevation = 0.0;
    road->getProfileManip()->getPVIStationElevation(1, station, elevation);
    EXPECT_NEAR(station, 100.0, 1e-6);
}

// The entries of the menu a right click at a plot point opens (none when
// it opens none); the entry named `choose` is chosen, else none is.
QStringList rpwMenuAt(kvon::RoadProfileWidget* profile, const QPointF& point, const QString& choose = QString())
{
    QStringList entries;
    QTimer::singleShot(0, [&entries, choose]() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) {
                    entries << action->text();
                    if (action->text() == choose)
                        chosen = action;
                }
            menu->close();
            if (chosen)
                chosen->trigger();
        }
    });
    const QPoint pixel = kvon::PlotAxes::ToPixel(profile->plot(), point).toPoint();
    QTest::mousePress(profile->plot()->canvas(), Qt::RightButton, Qt::NoModifier, pixel);
    QTest::mouseRelease(profile->plot()->canvas(), Qt::RightButton, Qt::NoModifier, pixel);
    return entries;
}

TEST_F(RoadProfileWidgetTest, RightClicksOpenTheMenuOfWhatIsUnderThePointer)
{
    if (!profile->editMode())
        GTEST_SKIP() << "the window started without the edit tool";
    profile->resize(900, 400);
    profile->plot()->replot();
    QCoreApplication::processEvents();
    const QStringList end{"Show in Canvas", "Curve Properties", "Recreate Profile", "Drape Profile"};
    EXPECT_EQ(rpwMenuAt(profile, pviPoint(0)), end);
    EXPECT_EQ(rpwMenuAt(profile, pviPoint(2)), end);
    EXPECT_EQ(rpwMenuAt(profile, pviPoint(1)),
              (QStringList{"Show in Canvas", "Curve Properties", "Remove PVI", "Remove Vertical Curve",
                           "Recreate Profile", "Drape Profile"}));
    QList<int> selected;
    ASSERT_TRUE(profile->getSelectedPvis(selected));
    EXPECT_EQ(selected, QList<int>{1}) << "the clicked PVI is the selection";
    EXPECT_FALSE(profile->inContextMenu());

    // Empty space inside the profile offers a new PVI there.
    EXPECT_EQ(rpwMenuAt(profile, QPointF(50, 40)), (QStringList{"Add PVI", "Recreate Profile", "Drape Profile"}));
    ASSERT_TRUE(profile->getSelectedPvis(selected));
    EXPECT_TRUE(selected.isEmpty());
    rpwMenuAt(profile, QPointF(50, 40), QStringLiteral("Add PVI"));
    ASSERT_EQ(road->getProfileManip()->getPVICount(), 4u);
    EXPECT_NEAR(pviElevation(1), 40.0, 0.5) << "where the pointer was";
    EXPECT_TRUE(profile->isDirty());

    // Removing it again: one edit more, still one announcement when leaving.
    rpwMenuAt(profile, pviPoint(1), QStringLiteral("Remove PVI"));
    EXPECT_EQ(road->getProfileManip()->getPVICount(), 3u);
    leave();
    EXPECT_EQ(modified.size(), 1u);
}

// A road drawn over the model's ground as the road draw tools store it,
// made the active road; null on a failure. `onGround` false: drawn where
// the tool knew no ground, so it has no profile.
std::shared_ptr<kvon::ModelCore::IRoadModel> rpwDrawNewRoad(kvon::KvonView* view, bool onGround,
                                                            const std::vector<Vec3d>& points = {Vec3d(120, 0, 0),
                                                                                                Vec3d(180, -120, 0)})
{
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(view->Db());
    if (onGround)
        featurizer->setGroundElevation(kvon::DesignGeometryGround::OfActiveView());
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    const kvon::ClassID roadClass = view->Db()->GetClassID(L"DesignRoad");
    if (!controller.initialize({Vec3d(500060, 5500230, 25), Vec3d()}, static_cast<short>(roadClass)))
        return nullptr;
    for (const Vec3d& point : points)
        if (!controller.addPoint(point))
            return nullptr;
    const ClassFeatureID feature = controller.commitDesignGeometry();
    const ClassFeatureID definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(view->Db(), feature);
    kvon::AppLayer::InteractionContext* context = view->Document()->GetInteractionContext();
    if (!definition.isValid() || !context->activateRoadModel(view->Db(), definition, false))
        return nullptr;
    return context->activeRoadModel().lock();
}

// A newly drawn road shows its ground and its profile at once: PVIs at both
// ends (and where the ground bends), each on the plotted ground, with the
// end PVI's menu; a road drawn without a profile still offers to make one
// from the empty plot, and it is made there.
TEST_F(RoadProfileWidgetTest, ANewlyDrawnRoadHasPvisOnItsGroundAndARoadWithoutOneIsOfferedOne)
{
    profile->resize(900, 400);
    const auto drawn = rpwDrawNewRoad(view, true);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(drawn->getProfileManip()->hasProfile()) << "stored with a profile";
    EXPECT_TRUE(drawn->hasPviDesign());
    EXPECT_GE(drawn->getProfileManip()->getPVICount(), 2u);
    profile->resetWithActiveRoadModel();
    QCoreApplication::processEvents();
    ASSERT_NE(profile->pviSymbols(), nullptr);
    ASSERT_EQ(profile->pviSymbols()->plot(), profile->plot()) << "PVIs to drag";
    const int count = int(profile->pviSymbols()->dataSize());
    ASSERT_GE(count, 2);
    const auto horizontal = drawn->horizontalGeometry();
    ASSERT_TRUE(horizontal);
    EXPECT_NEAR(pviPoint(0).x(), horizontal->getStartStation(), 1e-6);
    EXPECT_NEAR(pviPoint(count - 1).x(), horizontal->getEndStation(), 1e-6);
    ASSERT_NE(profile->existingGroundCurve(), nullptr);
    ASSERT_EQ(profile->existingGroundCurve()->plot(), profile->plot());
    for (int i = 0; i < count; ++i) {
        double ground = 0.0;
        ASSERT_TRUE(profile->existingGroundCurve()->getElevationAtStation(pviPoint(i).x(), ground));
        EXPECT_NEAR(pviPoint(i).y(), ground, 0.05) << "PVI " << i << " stands on the ground";
    }
    if (profile->editMode()) {
        profile->plot()->replot();
        QCoreApplication::processEvents();
        EXPECT_EQ(rpwMenuAt(profile, pviPoint(0)),
                  (QStringList{"Show in Canvas", "Curve Properties", "Recreate Profile", "Drape Profile"}));
    }

    // Without a profile: only the ground, and the empty plot's menu.
    const auto bare = rpwDrawNewRoad(view, false);
    ASSERT_TRUE(bare);
    ASSERT_FALSE(bare->getProfileManip()->hasProfile());
    profile->resetWithActiveRoadModel();
    EXPECT_EQ(profile->pviSymbols()->plot(), nullptr);
    if (!profile->editMode())
        GTEST_SKIP() << "the window started without the edit tool";
    app->UserSettings()->setValue(QStringLiteral("RoadProfile/DoNotShowRecreatePrompt"), true);
    profile->plot()->replot();
    QCoreApplication::processEvents();
    // Half way along, well away from the ground line.
    QPointF low, high;
    ASSERT_TRUE(profile->plot()->getZoomWindow(low, high));
    const double station = (horizontal->getStartStation() + horizontal->getEndStation()) / 2.0;
    double ground = 0.0;
    ASSERT_TRUE(profile->existingGroundCurve()->getElevationAtStation(station, ground));
    const double y = ground > (low.y() + high.y()) / 2.0 ? low.y() + 0.1 * (high.y() - low.y())
                                                          : high.y() - 0.1 * (high.y() - low.y());
    EXPECT_EQ(rpwMenuAt(profile, QPointF(station, y)), (QStringList{"Add PVI", "Recreate Profile", "Drape Profile"}));
    rpwMenuAt(profile, QPointF(station, y), QStringLiteral("Recreate Profile"));
    const auto manip = bare->getProfileManip();
    ASSERT_GE(manip->getPVICount(), 2u);
    ASSERT_EQ(profile->pviSymbols()->plot(), profile->plot()) << "the new PVIs are drawn at once";
    ASSERT_EQ(profile->pviSymbols()->dataSize(), manip->getPVICount());
    // Drawn at height 25, the road now holds model heights: the profile
    // view and the 3-D view both put each PVI on the ground.
    Vec3d reference;
    ASSERT_TRUE(bare->getReferencePoint(reference));
    EXPECT_EQ(reference.z, 0.0);
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(view->Db());
    ASSERT_TRUE(terrain);
    const auto bareHorizontal = bare->horizontalGeometry();
    for (unsigned i = 0; i < manip->getPVICount(); ++i) {
        double at = 0.0, elevation = 0.0;
        Vec3d plan;
        ASSERT_TRUE(manip->getPVIStationElevation(i, at, elevation));
        ASSERT_TRUE(bareHorizontal->getPointAtStation(at, plan));
        EXPECT_NEAR(elevation, terrain->surveyedGroundElevation(plan.x, plan.y), 1e-6) << "PVI " << i;
        EXPECT_NEAR(pviPoint(int(i)).y(), elevation, 1e-6) << "PVI " << i;
    }
}

TEST_F(RoadProfileWidgetTest, TheExaggerationBoxTakesTypedRatiosAndRefusesOthers)
{
    QComboBox* box = profile->aspectRatioCombo();
    auto labels = [box]() {
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all << box->itemText(i);
        return all;
    };
    const double start = profile->plot()->getAspectRatio();
    QStringList expected{"1:1", "2:1", "5:1", "10:1", "20:1", "25:1"};
    if (start > 0 && start <= 100 && !expected.contains(QStringLiteral("%1:1").arg(start)))
        GTEST_SKIP() << "the plot starts at an exaggeration outside the list";
    EXPECT_EQ(labels(), expected);

    auto type = [box](const QString& text) {
        box->lineEdit()->setText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    type(QStringLiteral("3"));
    expected.insert(2, QStringLiteral("3:1"));
    EXPECT_EQ(labels(), expected);
    EXPECT_EQ(box->currentText(), QStringLiteral("3:1"));
    EXPECT_DOUBLE_EQ(profile->plot()->getAspectRatio(), 3.0);
    QSettings* settings = app->UserSettings();
    for (const char* key : {"AspectRatio", "EGDisplay", "FGDisplay", "HrzGeomDisplay", "DrainageDisplay", "AutoUpdate"})
        EXPECT_TRUE(settings->contains(QStringLiteral("RoadProfile/") + QLatin1String(key))) << key;
    EXPECT_DOUBLE_EQ(settings->value(QStringLiteral("RoadProfile/AspectRatio")).toDouble(), 3.0);

    type(QStringLiteral("30:10"));
    EXPECT_EQ(labels(), expected) << "an equal ratio is found, not added";

    for (const char* bad : {"0", "abc", "101", ":5"}) {
        SCOPED_TRACE(bad);
        QString shown;
        QTimer::singleShot(0, [&shown]() {
            if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = message->text();
                message->accept();
            }
        });
        type(QLatin1String(bad));
        EXPECT_EQ(shown, QStringLiteral("Invalid vertical exaggeration value: ") + QLatin1String(bad));
        EXPECT_EQ(labels(), expected);
        EXPECT_DOUBLE_EQ(profile->plot()->getAspectRatio(), 3.0) << "the previous choice stays";
        EXPECT_EQ(box->currentText(), QStringLiteral("3:1"));
        EXPECT_DOUBLE_EQ(settings->value(QStringLiteral("RoadProfile/AspectRatio")).toDouble(), 3.0)
            << "and is the one stored";
    }
}

} // namespace

namespace {

TEST_F(RoadProfileWidgetTest, DrapeProfileLaysTheRoadOnTheGroundInOneUndoStep)
{
    if (!profile->editMode())
        GTEST_SKIP() << "the window started without the edit tool";
    // Asked once with "do not show again" ticked, so no question box comes up.
    app->UserSettings()->setValue(QStringLiteral("RoadProfile/DoNotShowRecreatePrompt"), true);
    profile->resize(900, 400);
    profile->plot()->replot();
    QCoreApplication::processEvents();
    kvon::KvonDocument* document = view->Document();

    rpwMenuAt(profile, QPointF(50, 40), QStringLiteral("Drape Profile"));
    const auto manip = road->getProfileManip();
    ASSERT_GT(manip->getPVICount(), 3u) << "a PVI about every 10 m of the 200 m road";
    ASSERT_FALSE(modified.empty());
    EXPECT_TRUE(modified.back().commit) << "announced at once";
    EXPECT_STREQ(document->UndoMessage(), "Edit vertical geometry");
    EXPECT_EQ(storedPvis().size(), manip->getPVICount()) << "stored as shown";

    // Each PVI lies on the surveyed ground, which profiles are designed against.
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(view->Db());
    ASSERT_TRUE(terrain);
    const auto horizontal = road->horizontalGeometry();
    ASSERT_TRUE(horizontal);
    Vec3d reference;
    ASSERT_TRUE(road->getReferencePoint(reference));
    for (unsigned i = 0; i < manip->getPVICount(); ++i) {
        double station = 0.0, elevation = 0.0;
        ASSERT_TRUE(manip->getPVIStationElevation(i, station, elevation));
        Vec3d at;
        double z = 0.0;
        ASSERT_TRUE(horizontal->getPointAtStation(station, at)) << station;
        z = terrain->surveyedGroundElevation(at.x, at.y);
        EXPECT_NEAR(elevation, z - reference.z, 1e-6) << station;
    }

    document->UndoSomething();
    EXPECT_EQ(storedPvis().size(), 3u) << "one undo brings the old profile back";
}

} // namespace

namespace {

TEST_F(RoadProfileWidgetTest, RoadsCrossingTheAlignmentAreMarkedWhileMarkersAreOn)
{
    // A road running north across the first tangent at station 50, rising
    // from 7 to 9: it crosses at elevation 8.
    kvon::CityObject crossing(view->Db(), roadFeature.classID);
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, Vec3d(500100, 5500000, 7));
    line.AddPoint(false, Vec3d(500100, 5500100, 9));
    crossing.setGeometryBuffer(line);
    const int64_t crossingRow = crossing.insert();
    ASSERT_GT(crossingRow, 0);

    QSettings* settings = app->UserSettings();
    const QString key = QStringLiteral("DesignRoad/DisplayProfileIntersectionMarkers");
    settings->remove(key);
    profile->resetWithActiveRoadModel();
    EXPECT_EQ(profile->crossingSymbols(), nullptr) << "no markers unless asked for";

    settings->setValue(key, true);
    profile->resetWithActiveRoadModel();
    kvon::RoadProfileCrossingSymbols* symbols = profile->crossingSymbols();
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->crossings().size(), 1u) << "the road itself is no crossing";
    EXPECT_EQ(symbols->crossings()[0].feature, ClassFeatureID(roadFeature.classID, crossingRow));
    EXPECT_NEAR(symbols->crossings()[0].point.x(), 50.0, 1e-6);
    EXPECT_NEAR(symbols->crossings()[0].point.y(), 8.0, 1e-6);
    EXPECT_EQ(symbols->plot(), profile->plot());

    settings->setValue(key, false);
    profile->resetWithActiveRoadModel();
    EXPECT_EQ(symbols->plot(), nullptr) << "switched off, the crossings leave the plot";
}

TEST_F(RoadProfileWidgetTest, ACulvertUnderTheRoadIsShownAtItsInvertThere)
{
    // A culvert running north under the first tangent at station 50, its
    // invert falling from 7 to 9 the other way: 8 under the road.
    QString error;
    ASSERT_TRUE(kvon::StandardClasses::AddMissing(*view->Db(), &error)) << error.toStdString();
    const kvon::ClassID culverts = view->Db()->GetClassID(L"Culvert");
    ASSERT_GE(culverts, 0);
    kvon::CityObject culvert(view->Db(), culverts);
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, Vec3d(500100, 5500000, 7));
    line.AddPoint(false, Vec3d(500100, 5500100, 9));
    culvert.setGeometryBuffer(line);
    const int64_t row = culvert.insert();
    ASSERT_GT(row, 0);

    profile->resetWithActiveRoadModel();
    const auto& symbols = profile->culvertSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->culvertId, ClassFeatureID(culverts, row));
    QPointF at;
    ASSERT_TRUE(symbols[0]->getPointAtIndex(0, at));
    EXPECT_NEAR(at.x(), 50.0, 1e-6);
    EXPECT_NEAR(at.y(), 8.0, 1e-6);
    EXPECT_EQ(symbols[0]->plot(), profile->plot());
    EXPECT_EQ(symbols[0]->symbolStyle(), QwtSymbol::Diamond);
}

// The same road in a model in US survey feet: the plot is in the model's
// unit, as the road's profile is.
class RoadProfileInFeetTest : public RoadProfileWidgetTest {
protected:
    RoadProfileInFeetTest() { coordinateSystem = L"EPSG:2263"; }
};

TEST_F(RoadProfileInFeetTest, CrossingRoadsAndCulvertsSitAtTheirHeightsInTheModelsUnit)
{
    QString error;
    ASSERT_TRUE(kvon::StandardClasses::AddMissing(*view->Db(), &error)) << error.toStdString();
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, Vec3d(500100, 5500000, 7));
    line.AddPoint(false, Vec3d(500100, 5500100, 9));
    for (const kvon::ClassID cls : {roadFeature.classID, view->Db()->GetClassID(L"Culvert")}) {
        kvon::CityObject row(view->Db(), cls);
        row.setGeometryBuffer(line);
        ASSERT_GT(row.insert(), 0);
    }
    app->UserSettings()->setValue(QStringLiteral("DesignRoad/DisplayProfileIntersectionMarkers"), true);
    profile->resetWithActiveRoadModel();
    EXPECT_NEAR(pviPoint(0).y(), 10.0, 1e-6) << "the profile as stored, in feet";

    kvon::RoadProfileCrossingSymbols* crossings = profile->crossingSymbols();
    ASSERT_NE(crossings, nullptr);
    ASSERT_EQ(crossings->crossings().size(), 1u);
    EXPECT_NEAR(crossings->crossings()[0].point.y(), 8.0, 1e-6);
    ASSERT_EQ(profile->culvertSymbols().size(), 1u);
    QPointF at;
    ASSERT_TRUE(profile->culvertSymbols()[0]->getPointAtIndex(0, at));
    EXPECT_NEAR(at.x(), 50.0, 1e-6);
    EXPECT_NEAR(at.y(), 8.0, 1e-6);
    app->UserSettings()->remove(QStringLiteral("DesignRoad/DisplayProfileIntersectionMarkers"));
}

TEST_F(RoadProfileWidgetTest, WaterAreasTheRoadLiesInShowTheirSurface)
{
    QString error;
    ASSERT_TRUE(kvon::StandardClasses::AddMissing(*view->Db(), &error)) << error.toStdString();
    const kvon::ClassID waters = view->Db()->GetClassID(L"Water");
    ASSERT_GE(waters, 0);
    // A pond at height 5 over stations 30 to 70, and a brook drawn flat
    // across station 90, 10 m wide.
    kvon::CityObject pond(view->Db(), waters);
    kvon::GeometryBuffer area(5, kvon::GeometryBuffer::Dim_XYZ, false);
    area.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    for (const auto& [x, y] : {std::pair{500080, 5500030}, {500120, 5500030}, {500120, 5500070}, {500080, 5500070},
                               {500080, 5500030}})
        area.AddPoint(area.point_count() == 0, Vec3d(x, y, 5));
    pond.setGeometryBuffer(area);
    ASSERT_GT(pond.insert(), 0);
    kvon::CityObject brook(view->Db(), waters);
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, Vec3d(500140, 5500000, 0));
    line.AddPoint(false, Vec3d(500140, 5500100, 0));
    brook.setGeometryBuffer(line);
    brook.set(L"BufferWidth", 10.0);
    ASSERT_GT(brook.insert(), 0);

    profile->resetWithActiveRoadModel();
    kvon::RoadProfileWaterAreas* water = profile->waterSurface();
    ASSERT_NE(water, nullptr);
    double pondFrom = 1e9, pondTo = -1e9, brookFrom = 1e9, brookTo = -1e9;
    for (size_t i = 0; i < water->dataSize(); ++i) {
        const QPointF p = water->sample(i);
        if (p.x() < 80) {
            EXPECT_NEAR(p.y(), 5.0, 1e-6);
            pondFrom = std::min(pondFrom, p.x());
            pondTo = std::max(pondTo, p.x());
        } else {
            brookFrom = std::min(brookFrom, p.x());
            brookTo = std::max(brookTo, p.x());
        }
    }
    EXPECT_NEAR(pondFrom, 30.0, 1.01);
    EXPECT_NEAR(pondTo, 70.0, 1.01);
    EXPECT_NEAR(brookFrom, 85.0, 1.01);
    EXPECT_NEAR(brookTo, 95.0, 1.01);
}

} // namespace

namespace {

// While a road is drawn the profile shows the ground of its last two legs
// only: from its third-last control point (the PI two back) to its end, or
// the whole road while it has fewer than five control points.
TEST_F(RoadProfileWidgetTest, WhileARoadIsDrawnTheGroundShowsFromItsThirdLastControlPoint)
{
    struct Case {
        std::vector<Vec3d> points; // after the first, relative to it
        int from;                  // the control point the ground starts at
    };
    const Case cases[] = {
        {{Vec3d(60, 0, 0), Vec3d(100, -40, 0), Vec3d(160, -40, 0)}, 0},
        {{Vec3d(60, 0, 0), Vec3d(100, -40, 0), Vec3d(160, -40, 0), Vec3d(200, 0, 0)}, 2},
    };
    kvon::DesignGeometryDrawToolBase drawing;
    view->GetToolManager()->PushTool(&drawing, false);
    ASSERT_EQ(view->GetToolManager()->CurrentTool(), &drawing);
    for (const Case& c : cases) {
        const auto road = rpwDrawNewRoad(view, true, c.points);
        ASSERT_TRUE(road);
        profile->resetWithActiveRoadModel();
        const auto horizontal = road->horizontalGeometry();
        ASSERT_EQ(horizontal->getControlPointCount(), int(c.points.size() + 1));
        const Vec3d at = c.from == 0 ? Vec3d() : c.points[size_t(c.from - 1)];
        double expected = 0.0;
        ASSERT_TRUE(horizontal->getStationAtPoint(Vec3d(500060 + at.x, 5500230 + at.y, 0), expected, true));
        kvon::GraphPlotCurve* ground = profile->existingGroundCurve();
        ASSERT_TRUE(ground && ground->dataSize() >= 2);
        EXPECT_NEAR(ground->sample(0).x(), expected, 1e-6) << c.points.size() + 1 << " control points";
        EXPECT_NEAR(ground->sample(ground->dataSize() - 1).x(), horizontal->getEndStation(), 1e-6);
    }
    view->GetToolManager()->RemoveTool(&drawing);
}

} // namespace

namespace {

// After a curve's length changes in the curve table, the finished ground
// runs through every PVI's tangent points: a curve's ends, and a PVI
// without a curve, where the grade breaks. First the three PVIs of the
// road, then with a PVI without a curve between the curve and the end.
TEST_F(RoadProfileWidgetTest, TheFinishedGroundRunsThroughEveryTangentPointAfterACurveLengthChanges)
{
    window->ShowRoadCurvePropertiesDock(true);
    auto* table = window->findChild<kvon::RoadCurvePropertiesWidget*>();
    ASSERT_NE(table, nullptr);
    for (const bool barePvi : {false, true}) {
        SCOPED_TRACE(barePvi ? "four PVIs, one without a curve" : "three PVIs");
        if (barePvi) {
            ASSERT_TRUE(road->getProfileManip()->insertPVI(160, 11));
        }
        profile->resetWithActiveRoadModel();
        std::vector<std::pair<kvon::CONTROL_POINT_ID, int>> ids;
        road->getProfileManip()->getVerticalControlIds(ids);
        ASSERT_GE(ids.size(), 2u);
        context->firePVISelected(ids[1].first);
        QTableWidgetItem* length = table->propertyTable()->item(3, 1);
        ASSERT_NE(length, nullptr);
        // The grade out of the curve: to the next PVI.
        const QPointF next = barePvi ? QPointF(160, 11) : QPointF(200, 12);
        const double gradeOut = (next.y() - 14) / (next.x() - 100);

        for (const char* typed : {"60", "24"}) {
            SCOPED_TRACE(typed);
            length->setText(QLatin1String(typed));
            kvon::GraphPlotCurve* finished = profile->finishedGroundCurve();
            ASSERT_TRUE(finished && finished->plot() == profile->plot());
            const double half = QByteArray(typed).toDouble() / 2.0;
            // The start, the curve's ends on its tangents, the bare PVI, the end.
            std::vector<QPointF> tangentPoints{{0, 10}, {100 - half, 14 - 0.04 * half}, {100 + half, 14 + gradeOut * half}};
            if (barePvi)
                tangentPoints.emplace_back(160, 11);
            tangentPoints.emplace_back(200, 12);
            for (const QPointF& point : tangentPoints) {
                bool sampled = false;
                for (size_t i = 0; i < finished->dataSize() && !sampled; ++i)
                    sampled = std::abs(finished->sample(i).x() - point.x()) < 1e-6
                        && std::abs(finished->sample(i).y() - point.y()) < 1e-6;
                EXPECT_TRUE(sampled) << "no sample at " << point.x() << ", " << point.y();
            }
            // Between the tangent points the line is straight: halfway to the
            // next PVI it is on the tangent, not on a chord that skips it.
            double elevation = 0.0;
            ASSERT_TRUE(finished->getElevationAtStation((100 + half + next.x()) / 2.0, elevation));
            EXPECT_NEAR(elevation, (14 + gradeOut * half + next.y()) / 2.0, 1e-6);
        }
    }
}

} // namespace

namespace {

using RoadProfileDockOpenTest = roadprofiletest::RoadModelDocumentFixture;

// The dock opened while a road is active shows its profile at once, the
// first time and after it was closed.
TEST_F(RoadProfileDockOpenTest, OpeningTheDockWithARoadActiveShowsItsProfile)
{
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        window->ShowRoadProfileDock(true);
        auto* profile = window->findChild<kvon::RoadProfileWidget*>();
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(profile->isVisible());
        ASSERT_NE(profile->pviSymbols(), nullptr);
        EXPECT_EQ(profile->pviSymbols()->plot(), profile->plot());
        EXPECT_EQ(profile->pviSymbols()->dataSize(), size_t(3 + opening));
        ASSERT_NE(profile->finishedGroundCurve(), nullptr);
        EXPECT_GE(profile->finishedGroundCurve()->dataSize(), 2u);
        window->ShowRoadProfileDock(false);
        // Closed, the road edited: the next opening shows the edit.
        if (opening == 0) {
            ASSERT_TRUE(road->getProfileManip()->insertPVI(160, 11));
        }
    }
}

class RoadProfileOnASlopeTest : public RoadProfileWidgetTest {
protected:
    RoadProfileOnASlopeTest() { slope = true; }
};

// The ground shows twice: as surveyed (unchanged under the road) and, where
// the design grades it, as graded; along the road's line that is the road
// itself, so a raised PVI lifts the designed ground and leaves the surveyed
// ground where it was. The existing-ground switch shows and hides both.
TEST_F(RoadProfileOnASlopeTest, TheGroundShowsAsSurveyedAndAsTheDesignGradesIt)
{
    profile->resize(900, 400);
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(view->Db());
    ASSERT_TRUE(terrain);
    road = rpwDrawNewRoad(view, true);
    ASSERT_TRUE(road);
    profile->resetWithActiveRoadModel();
    const auto horizontal = road->horizontalGeometry();
    ASSERT_TRUE(horizontal);
    kvon::GraphPlotCurve* surveyed = profile->existingGroundCurve();
    kvon::GraphPlotCurve* designed = profile->designedGroundCurve();
    ASSERT_NE(surveyed, nullptr);
    ASSERT_NE(designed, nullptr);
    EXPECT_EQ(designed->title().text(), QStringLiteral("Designed Ground"));
    const int middle = int(profile->pviSymbols()->dataSize() / 2);
    ASSERT_GT(middle, 0);
    const QPointF pvi = pviPoint(middle);
    const auto heightsAt = [&](double station, double& surveyedZ, double& designedZ, double& finishedZ, double& surveyZ) {
        Vec3d plan;
        ASSERT_TRUE(horizontal->getPointAtStation(station, plan));
        surveyZ = terrain->surveyedGroundElevation(plan.x, plan.y);
        ASSERT_TRUE(surveyed->getElevationAtStation(station, surveyedZ));
        ASSERT_TRUE(designed->getElevationAtStation(station, designedZ)) << "station " << station;
        ASSERT_TRUE(profile->finishedGroundCurve()->getElevationAtStation(station, finishedZ));
    };
    double beforeSurveyed = 0, finished = 0, survey = 0;
    ASSERT_TRUE(surveyed->getElevationAtStation(pvi.x(), beforeSurveyed));
    drag(middle, pvi + QPointF(0, 5), true);
    leave();
    profile->resetWithActiveRoadModel();
    ASSERT_EQ(designed->plot(), profile->plot()) << "the raised road grades the ground along it";
    double afterSurveyed = 0, afterDesigned = 0;
    ASSERT_NO_FATAL_FAILURE(heightsAt(pvi.x(), afterSurveyed, afterDesigned, finished, survey));
    EXPECT_NEAR(afterSurveyed, beforeSurveyed, 1e-6) << "the surveyed ground stays";
    EXPECT_NEAR(afterSurveyed, survey, 1e-3);
    EXPECT_GT(afterDesigned - afterSurveyed, 2.0) << "the graded ground rises with the road";
    EXPECT_NEAR(afterDesigned, finished, 0.05);

    const auto groundEntry = [this]() -> QAction* {
        QMenu* menu = profile->displayButton()->menu();
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == QLatin1String("Existing Ground"))
                return action;
        return nullptr;
    };
    ASSERT_NE(groundEntry(), nullptr);
    groundEntry()->trigger();
    EXPECT_FALSE(surveyed->isVisible());
    EXPECT_FALSE(designed->isVisible());
    groundEntry()->trigger();
    EXPECT_TRUE(surveyed->isVisible());
    EXPECT_TRUE(designed->isVisible());
}

} // namespace
