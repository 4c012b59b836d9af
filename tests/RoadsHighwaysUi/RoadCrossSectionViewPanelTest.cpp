// The road cross-section panel in the real studio window over a model file
// holding a component road (two lanes kept by the road itself), with the
// roads plug-in loaded as the application loads it: opened from the
// interaction context at a station, the plot draws the road's section over
// the ground the view draws, steps along the road and shades cut and fill.

#include "RoadsPluginStudioFixture.h"

#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionViewFeature.h>
#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionViewPanel.h>
#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionWidget.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Oriv_UiComponents/DockWidget.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_plot_textlabel.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::RoadCrossSectionWidget;
using kvon::RoadViewModels::RoadCrossSection;

// One zone over 0..100: a lane on each side.
kvon::Dom rcsvpTwoLanes()
{
    kvon::Dom components = kvon::Dom::Object();
    components["Version"] = 1;
    components["NextId"] = 100;
    kvon::Dom zone = kvon::Dom::Object();
    zone["Start"] = 0.0;
    zone["End"] = 100.0;
    kvon::Dom& references = zone["References"].toArray();
    int id = 10;
    for (const char* side : {"left", "right"}) {
        kvon::Dom r = kvon::Dom::Object();
        r["definition"] = "ComponentDefinition/Lane";
        r["side"] = side;
        r["id"] = id++;
        references.append(r);
    }
    components["Zones"].toArray().append(zone);
    return components;
}

// The lowest of the links at x; false where none reaches.
bool rcsvpBottomAt(const RoadCrossSection& section, double x, double& y)
{
    bool found = false;
    for (const auto& link : section.datumLinks) {
        const double x0 = std::min(link.start.x, link.end.x);
        const double x1 = std::max(link.start.x, link.end.x);
        if (x < x0 || x > x1 || x1 - x0 < 1e-9)
            continue;
        const double at = link.start.y + (link.end.y - link.start.y) * (x - link.start.x) / (link.end.x - link.start.x);
        y = found ? std::min(y, at) : at;
        found = true;
    }
    return found;
}

class RoadCrossSectionViewPanelTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const QDir shipped(oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/ComponentDefinition");
        for (const QString& name : shipped.entryList(QDir::Files)) {
            QFile file(shipped.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            writeFile("LocalLibrary/Styles/ComponentDefinition/" + name, file.readAll());
        }
        ASSERT_NO_FATAL_FAILURE(insertComponentRoad(rcsvpTwoLanes(), definitionClass, road));
        ASSERT_NO_FATAL_FAILURE(openDocument());
        doc = app->ActiveDocument();
        context = doc->GetInteractionContext();
        ASSERT_NE(context, nullptr);
        savedUnit = kvon::uiplatform::service::UIPlatform::GetUnit(kvon::UT_Stationing);
        kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Stationing, kvon::UOM_Meter);
        fired += context->RoadCrossSectionVisiblityChanged.connect([this](bool v) { visibility.push_back(v); });
        feature = std::make_shared<kvon::RoadCrossSectionViewFeature>();
        panel = std::make_unique<kvon::RoadCrossSectionViewPanel>(feature);
        plot = panel->crossSectionWidget();
        ASSERT_NE(plot, nullptr);
        // As a click on the road does, once the panel is there.
        ASSERT_TRUE(context->activateRoadModel(doc->Model()->Db(), kvon::ClassFeatureID(definitionClass, road), false));
        ASSERT_TRUE(plot->viewModel()) << "the plot follows the active road";
    }
    void TearDown() override
    {
        signals::disconnect_all(fired, true);
        panel.reset();
        kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Stationing, savedUnit);
        RoadsPluginStudioFixture::TearDown();
    }
    // A shown plot draws once it has its size, as the panel's row gives it.
    void settleShown()
    {
        ASSERT_TRUE(plot->isVisible());
        plot->resize(640, 360);
        QCoreApplication::processEvents();
    }
    int shapesDrawn() const { return plot->graphPlot()->itemList(QwtPlotItem::Rtti_PlotShape).size(); }

    kvon::ClassID definitionClass = -1;
    int64_t road = 0;
    kvon::KvonDocument* doc = nullptr;
    kvon::AppLayer::InteractionContext* context = nullptr;
    std::shared_ptr<kvon::RoadCrossSectionViewFeature> feature;
    std::unique_ptr<kvon::RoadCrossSectionViewPanel> panel;
    RoadCrossSectionWidget* plot = nullptr;
    signals::connections fired;
    std::vector<bool> visibility;
    kvon::Unit savedUnit = kvon::UOM_Meter;
};

TEST_F(RoadCrossSectionViewPanelTest, OpensAtTheNearestStationAndDrawsTheRoadsOwnComponents)
{
    context->fireShowRoadCrossSectionPanel(true, true, 23.0);
    ASSERT_TRUE(panel->isOpen()) << "the active road is a component road";
    ASSERT_FALSE(visibility.empty());
    EXPECT_TRUE(visibility.back());
    settleShown();
    EXPECT_EQ(panel->currentDisplayConfig(), 1) << "no superelevation facet: the assembly view";
    EXPECT_DOUBLE_EQ(plot->currentStation(), 20.0) << "snapped to the incremental station";

    const RoadCrossSection section = plot->currentSectionData();
    ASSERT_TRUE(section.valid);
    ASSERT_EQ(section.components.size(), 2u);
    for (const auto& component : section.components)
        EXPECT_EQ(component.kind, 0) << "both are lanes";
    EXPECT_LT(section.components[0].bounds[0], 0.0) << "one on each side of the centreline";
    EXPECT_GT(section.components[1].bounds[2], 0.0);
    EXPECT_GE(shapesDrawn(), 2);
    EXPECT_EQ(plot->topSurfaceRuns().size(), 1u) << "one run of lanes";
    EXPECT_EQ(plot->gradeLabels().size(), 2);

    // Stepping along the road, then typing a station near the start.
    plot->nextIncrementButton()->click();
    EXPECT_DOUBLE_EQ(plot->currentStation(), 30.0);
    plot->prevIncrementButton()->click();
    plot->prevIncrementButton()->click();
    EXPECT_DOUBLE_EQ(plot->currentStation(), 10.0);
    plot->stationBox()->setText(QStringLiteral("0+00.0004"));
    Q_EMIT plot->stationBox()->editingFinished();
    EXPECT_EQ(plot->stationTitle()->text(), QStringLiteral("START OF ROAD"));

    // A second request while open keeps the station.
    context->fireShowRoadCrossSectionPanel(true, true, 80.0);
    EXPECT_NEAR(plot->currentStation(), 0.0004, 1e-9);
    context->fireShowRoadCrossSectionPanel(false, false, 0.0);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(visibility.back(), false);
}

// In the studio window the panel opens in the window's bottom dock; the dock's close button closes it, and a panel opened
// again comes back in the same dock at the size the user gave it.
TEST_F(RoadCrossSectionViewPanelTest, OpensDockedAtTheBottomOfTheWindowAndKeepsItsSize)
{
    context->fireShowRoadCrossSectionPanel(true, true, 23.0);
    ASSERT_TRUE(panel->isOpen());
    kvon::DockWidget* dock = panel->dock();
    ASSERT_NE(dock, nullptr) << "docked, not a window of its own";
    EXPECT_EQ(dock->objectName(), QStringLiteral("RoadCrossSectionDock"));
    EXPECT_EQ(dock->mainWindow(), window);
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(plot->isVisible());
    EXPECT_TRUE(dock->isAncestorOf(plot));
    // The dock's title bar names it: the panel's own title row is not shown twice.
    for (const QLabel* label : dock->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == dock->windowTitle()) << "a second title";

    // The user's height stands when the panel closes and opens again.
    // Twice: the first resize lays the content out, which gives the dock its minimum.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        window->resizeDocks({dock}, {dock->minimumSizeHint().height() + 150}, Qt::Vertical);
    }
    QCoreApplication::processEvents();
    const int height = dock->height();
    dock->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->isOpen()) << "the dock's close button closes the panel";
    EXPECT_EQ(visibility.back(), false);
    context->fireShowRoadCrossSectionPanel(true, true, 23.0);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->dock(), dock) << "the same dock";
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->height(), height);
    // The panel fills the dock, which the user may widen.
    EXPECT_GE(plot->width(), dock->widget()->width() - 4);
    EXPECT_GT(dock->maximumWidth(), dock->minimumWidth());
}

// The existing ground is the surveyed one, never the road's own grading.
TEST_F(RoadCrossSectionViewPanelTest, TheSurveyedGroundGivesTheCutAndFillUnderTheRoadAndItsSidesAreGradedToIt)
{
    const auto ground = kvon::DesignGeometryGround::SurveyedOfActiveView();
    double probe = 0.0;
    if (!ground(500150, 5500100, probe))
        GTEST_SKIP() << "the view draws no ground here";
    context->fireShowRoadCrossSectionPanel(true, true, 50.0);
    ASSERT_TRUE(panel->isOpen());
    settleShown();
    const RoadCrossSection section = plot->currentSectionData();
    ASSERT_TRUE(section.valid);
    ASSERT_GE(section.terrain.size(), 2u);

    // The road runs east from (500100, 5500100): its right is south.
    for (size_t i = 0; i < section.terrain.size(); i += 7) {
        const auto& p = section.terrain[i];
        double z = 0.0;
        ASSERT_TRUE(ground(500150, 5500100 - p.x, z));
        EXPECT_NEAR(p.y, z, 1e-6) << p.x;
    }

    // Cut and fill against the ground itself, summed finely across the road.
    double left = section.components.front().bounds[0];
    double right = section.components.front().bounds[2];
    for (const auto& component : section.components) {
        left = std::min(left, component.bounds[0]);
        right = std::max(right, component.bounds[2]);
    }
    double cut = 0.0;
    double fill = 0.0;
    const int steps = 4000;
    for (int i = 0; i < steps; ++i) {
        const double x = left + (right - left) * (i + 0.5) / steps;
        double bottom = 0.0;
        double z = 0.0;
        if (!rcsvpBottomAt(section, x, bottom) || !ground(500150, 5500100 - x, z))
            continue;
        (z > bottom ? cut : fill) += std::fabs(z - bottom) * (right - left) / steps;
    }
    double shownCut = 0.0;
    double shownFill = 0.0;
    for (const auto& area : section.cutFillAreas)
        (area.side == 0 ? shownCut : shownFill) += area.area;
    EXPECT_NEAR(shownCut, cut, 0.02 * (right - left) + 0.01 * cut);
    EXPECT_NEAR(shownFill, fill, 0.02 * (right - left) + 0.01 * fill);
    ASSERT_FALSE(section.cutFillAreas.empty()) << "the ground does not lie exactly on the road's bottom";
    EXPECT_EQ(shapesDrawn(), int(section.components.size() + section.cutFillAreas.size()));
    EXPECT_EQ(plot->cutFillLabels().size(), 2);

    // The road keeps no grading of its own: the default fixed width ties
    // each side to the ground 10 m beyond its outer edge.
    const struct {
        const kvon::RoadViewModels::GradingSlope* slope;
        double edge;
        double out;
    } sides[] = {{&section.firstSlope, left, -10.0}, {&section.secondSlope, right, 10.0}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.out);
        ASSERT_GE(side.slope->points.size(), 2u);
        const auto& inner = side.out < 0 ? side.slope->points.back() : side.slope->points.front();
        const auto& outer = side.out < 0 ? side.slope->points.front() : side.slope->points.back();
        EXPECT_NEAR(inner.x, side.edge, 1e-9);
        EXPECT_NEAR(outer.x, side.edge + side.out, 1e-9);
        double z = 0.0;
        ASSERT_TRUE(ground(500150, 5500100 - outer.x, z));
        EXPECT_NEAR(outer.y, z, 1e-6) << "it ends on the ground";
    }
}

// A pond south of the road and a roundabout over its stations 60 to 80,
// added to the open model: the view reads them at its next section. The
// road runs east from (500100, 5500100), so at station 50 its section line
// runs south along x = 500150, offset t at y = 5500100 - t.
TEST_F(RoadCrossSectionViewPanelTest, ThePlotShowsTheWaterUnderItsLineAndOnlyANoticeOnARoundabout)
{
    kvon::Database* db = doc->Model()->Db();
    QString error;
    ASSERT_TRUE(kvon::StandardClasses::AddMissing(*db, &error)) << error.toStdString();
    const kvon::ClassID waters = db->GetClassID(L"Water");
    const kvon::ClassID junctions = db->GetClassID(L"Intersection");
    ASSERT_GE(waters, 0);
    ASSERT_GE(junctions, 0);
    kvon::GeometryBuffer pond(5, kvon::GeometryBuffer::Dim_XYZ, false);
    pond.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    pond.MoveTo(500140, 5500088, -1.5);
    pond.LineTo(500160, 5500088, -1.5);
    pond.LineTo(500160, 5500093, -1.5);
    pond.LineTo(500140, 5500093, -1.5);
    pond.Close();
    kvon::CityObject water(db, waters);
    water.setGeometryBuffer(pond);
    ASSERT_GT(water.insert(), 0);

    // Junctions name the road as its junction models do.
    const kvon::ClassFeatureID named = kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(
        db, kvon::ClassFeatureID(definitionClass, road));
    kvon::CityObject junction(db, junctions);
    junction.setGeometryBuffer(kvon::GeometryBuffer(kvon::BBox2d(kvon::Vec2d(500155, 5500085), kvon::Vec2d(500185, 5500115))));
    junction.set(L"JunctionData", fdo::Value(QStringLiteral(R"({"kind":1,"arms":[{"road":[%1,%2],"cutBack":[60,80]}]})")
                                                 .arg(named.classID).arg(named.featureID).toStdWString()));
    ASSERT_GT(junction.insert(), 0);

    context->fireShowRoadCrossSectionPanel(true, true, 50.0);
    ASSERT_TRUE(panel->isOpen());
    settleShown();
    ASSERT_DOUBLE_EQ(plot->currentStation(), 50.0);
    const RoadCrossSection section = plot->currentSectionData();
    ASSERT_EQ(section.waterSurfaces.size(), 1u);
    ASSERT_EQ(section.waterSurfaces[0].size(), 2u);
    EXPECT_NEAR(section.waterSurfaces[0][0].x, 7.0, 1e-6);
    EXPECT_NEAR(section.waterSurfaces[0][1].x, 12.0, 1e-6);
    EXPECT_DOUBLE_EQ(section.waterSurfaces[0][0].y, -1.5);
    EXPECT_DOUBLE_EQ(section.waterSurfaces[0][1].y, -1.5);
    EXPECT_FALSE(section.isRoundabout);
    int waterLines = 0;
    for (const QwtPlotItem* item : plot->graphPlot()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        waterLines += curve->dataSize() == 2 && std::fabs(curve->sample(0).x() - 7.0) < 1e-6
                      && std::fabs(curve->sample(1).x() - 12.0) < 1e-6 && curve->sample(0).y() == -1.5;
    }
    EXPECT_EQ(waterLines, 1) << "the water's line in the plot";

    plot->nextIncrementButton()->click();
    plot->nextIncrementButton()->click();
    ASSERT_DOUBLE_EQ(plot->currentStation(), 70.0);
    EXPECT_TRUE(plot->currentSectionData().isRoundabout);
    const QwtPlotItemList labels = plot->graphPlot()->itemList(QwtPlotItem::Rtti_PlotTextLabel);
    ASSERT_EQ(labels.size(), 1);
    const QwtText notice = static_cast<const QwtPlotTextLabel*>(labels.front())->text();
    EXPECT_EQ(notice.text(), QStringLiteral("Cross section data cannot be displayed on a roundabout"));
    EXPECT_EQ(shapesDrawn(), 0) << "no part of the road";
    EXPECT_TRUE(plot->graphPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty()) << "no ground, no water";
}

} // namespace
