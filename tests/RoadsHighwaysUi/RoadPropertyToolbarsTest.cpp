// The road's values in mini toolbars beside it while the road is edited in
// place (the centreline gizmo the handler makes by default), on a real
// model: a design speed typed in its bar is stored as one undo step; a
// value out of range changes nothing and the bar shows the road's value
// again; the bars follow their facet and the view direction.

#include "RoadEditFixture.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/KvonApplication.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <RoadsHighwaysUi/ContextMenus/RoadStructuresContextSubMenu.h>

#include <Oriv_Platform/Properties/PropertyList.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QLabel>

#include <Oriv_Visualization/ICamera.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <vector>

namespace {

using roadeditfixture::Context;

class RoadPropertyToolbarsTest : public roadeditfixture::RoadEditFixture {
protected:
    void TearDown() override
    {
        if (Context* c = context())
            c->setFacet(Context::eFacetDesignSpeed, false);
        RoadEditFixture::TearDown();
    }
    // The live toolbars with a caption of that text.
    static std::vector<kvon::MiniToolBar*> barsWith(const QString& caption)
    {
        std::vector<kvon::MiniToolBar*> out;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* bar = qobject_cast<kvon::MiniToolBar*>(widget))
                for (const QLabel* label : bar->findChildren<QLabel*>())
                    if (label->text().contains(caption)) {
                        out.push_back(bar);
                        break;
                    }
        return out;
    }
    double storedSpeedAt(double station) const
    {
        kvon::DesignGeometryFeaturizerBase reader(model->Db());
        EXPECT_TRUE(reader.initializeDesignGeometry(road));
        const auto geometry = reader.getDesignGeometry();
        const auto speed = geometry ? geometry->getConstraintManager()->designSpeeds().speedAt(station)
                                    : std::optional<double>();
        return speed ? *speed : -1.0;
    }
    static void type(kvon::MiniToolBarEdit* field, const QString& text)
    {
        field->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }
};

TEST_F(RoadPropertyToolbarsTest, ATypedDesignSpeedIsOneUndoStepAndARefusedOneChangesNothing)
{
    context()->setFacet(Context::eFacetDesignSpeed, true);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo()), nullptr);
    auto bars = barsWith(QStringLiteral("Design Speed"));
    ASSERT_EQ(bars.size(), 2u) << "one bar per design speed of the road";
    ASSERT_EQ(bars.front()->edits().size(), 1u);

    // Out of the editor's range (1 to 300 km/h): refused, shown back.
    const std::size_t steps = doc->checkpoints.size();
    kvon::MiniToolBarEdit* field = nullptr;
    for (kvon::MiniToolBar* bar : bars)
        if (std::abs(bar->edits().front()->getValue() - 50.0) < 1e-9)
            field = bar->edits().front();
    ASSERT_NE(field, nullptr) << "the 50 km/h from station 10";
    type(field, QStringLiteral("0.5"));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(doc->checkpoints.size(), steps);
    EXPECT_DOUBLE_EQ(storedSpeedAt(20.0), 50.0);
    EXPECT_DOUBLE_EQ(field->getValue(), 50.0) << "the road's value again";

    type(field, QStringLiteral("65"));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit design speed"));
    EXPECT_DOUBLE_EQ(storedSpeedAt(20.0), 65.0);
    EXPECT_DOUBLE_EQ(storedSpeedAt(80.0), 70.0) << "the other design speed stays";
    // The gizmo made again from the stored road shows its values.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
    edittoolsupport::settle(doc, *tool);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(tool->FindEditGizmo(), nullptr);
    bars = barsWith(QStringLiteral("Design Speed"));
    ASSERT_EQ(bars.size(), 2u);
    std::vector<double> shown;
    for (kvon::MiniToolBar* bar : bars)
        shown.push_back(bar->edits().front()->getValue());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<double>{65.0, 70.0}));

    // The facet off clears them; on again makes them anew.
    context()->setFacet(Context::eFacetDesignSpeed, false);
    EXPECT_TRUE(barsWith(QStringLiteral("Design Speed")).empty());
    context()->setFacet(Context::eFacetDesignSpeed, true);
    EXPECT_EQ(barsWith(QStringLiteral("Design Speed")).size(), 2u);
}

TEST_F(RoadPropertyToolbarsTest, StationsShowInPlanAndThePVIsOffIt)
{
    // The whole road in view, also once the view is 200 px lower: a bar
    // whose point is outside the view is not shown.
    gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + 75, dglevelground::kY - 150, 400},
                                     {dglevelground::kX + 75, dglevelground::kY + 20, 0}, {0, 0, 1}));
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(tool->FindEditGizmo(), nullptr);
    const auto visible = [](const std::vector<kvon::MiniToolBar*>& bars) {
        std::size_t n = 0;
        for (const kvon::MiniToolBar* bar : bars)
            n += bar->isVisible() ? 1 : 0;
        return n;
    };
    // Three elements (tangent, arc, tangent): two joints and the end; three PVIs.
    const auto stations = barsWith(QStringLiteral("Station"));
    const auto pvis = barsWith(QStringLiteral("PVI Elevation"));
    EXPECT_EQ(pvis.size(), 3u);
    EXPECT_EQ(stations.size(), 3u + 3u) << "the PVI bars hold their station too";
    // The fixture looks down steeply: a plan view shows the plan's stations.
    EXPECT_EQ(visible(pvis), 0u);
    EXPECT_EQ(visible(stations), 3u);

    // A dock opened beside the view resizes it: the bars stand anew at
    // their points, the camera unmoved.
    auto* gizmo = tool->FindEditGizmo();
    ASSERT_NE(gizmo, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    gizmo->onGizmoUpdate(nan, nan, 0.0);
    std::vector<QPoint> placed;
    for (const kvon::MiniToolBar* bar : stations)
        placed.push_back(bar->screenPos());
    gc->setSize(gc->width(), gc->height() - 200);
    gizmo->onGizmoUpdate(nan, nan, 0.0);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < stations.size(); ++i)
        moved += stations[i]->isVisible() && stations[i]->screenPos() != placed[i] ? 1 : 0;
    EXPECT_EQ(moved, 3u);
    gc->setSize(gc->width(), gc->height() + 200);

    // From the side the profile's bars show instead.
    gc->camera()->setViewPoint(kvon::ViewPoint({dglevelground::kX + 75, dglevelground::kY - 300, 12},
                                               {dglevelground::kX + 75, dglevelground::kY, 10}, {0, 0, 1}));
    gizmo->onGizmoUpdate(nan, nan, 0.0);
    EXPECT_EQ(visible(pvis), 3u);
    EXPECT_EQ(visible(stations), 3u) << "the PVI bars alone";

    // A PVI's elevation typed in its bar (its station is read-only).
    kvon::MiniToolBarEdit* elevation = nullptr;
    for (kvon::MiniToolBar* bar : pvis)
        if (bar->edits().size() == 2 && std::abs(bar->edits()[0]->getValue() - 60.0) < 1e-9)
            elevation = bar->edits()[1];
    ASSERT_NE(elevation, nullptr) << "the PVI at station 60";
    const double before = elevation->getValue();
    const std::size_t steps = doc->checkpoints.size();
    type(elevation, QString::number(before + 1.5));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit vertical geometry"));
    kvon::DesignGeometryFeaturizerBase reader(model->Db());
    ASSERT_TRUE(reader.initializeDesignGeometry(road));
    EXPECT_NEAR(reader.getDesignGeometry()->getConstraintManager()->vertical().pvis().at(1).elevation, 13.5, 1e-6)
        << "12 m raised by 1.5 m";
}

// A structure started on the road (the document's "CreateNewStructure"
// set, as the road menu's Add Structure does) shows the road's horizontal
// stations anew: published again, their bars made again; the PVIs stay.
TEST_F(RoadPropertyToolbarsTest, AStructureStartedOnTheRoadShowsItsHorizontalStationsAnew)
{
    gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + 75, dglevelground::kY - 150, 400},
                                     {dglevelground::kX + 75, dglevelground::kY + 20, 0}, {0, 0, 1}));
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(tool->FindEditGizmo(), nullptr);
    const auto held = context()->GetUiComponentManagers();
    ASSERT_EQ(held.size(), 1u);
    ASSERT_TRUE(held.front());
    const auto published = held.front()->propertyList();
    ASSERT_TRUE(published);
    const auto station = published->getProperty("HStation_0");
    ASSERT_TRUE(station);
    const std::vector<kvon::MiniToolBar*> stationBars = barsWith(QStringLiteral("Station"));

    const auto reactors = doc->bridgeReactors();
    ASSERT_TRUE(reactors);
    const auto request =
        reactors->installNewReactor(kvon::BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW, kvon::Dom());
    {
        kvon::RoadStructuresContextSubMenu menu(nullptr, tool.get());
        request->setValue(kvon::Dom("a structure on the road"));
        edittoolsupport::settle(doc, *tool);
    }
    const auto again = published->getProperty("HStation_0");
    ASSERT_TRUE(again);
    EXPECT_NE(again, station) << "published anew";
    EXPECT_EQ(barsWith(QStringLiteral("Station")).size(), stationBars.size());
    EXPECT_EQ(barsWith(QStringLiteral("PVI Elevation")).size(), 3u);

    // The menu gone, its binding goes with it.
    request->setValue(kvon::Dom("another"));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(published->getProperty("HStation_0"), again);
}

// "road_centerline.config" in the resource folder switches kinds of values
// off; the context holds the horizontal-station interfaces and reaches
// their bars.
TEST_F(RoadPropertyToolbarsTest, TheCentrelineConfigurationSwitchesValuesOffAndTheContextReachesTheStations)
{
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("ToolConfigs")));
    QFile file(QDir(resources.path()).filePath(QStringLiteral("ToolConfigs/road_centerline.config")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"DesignSpeed": "Off"})");
    file.close();
    kvon::KvonApplication* application = kvon::KvonApplication::Instance();
    ASSERT_NE(application, nullptr);
    const QString shipped = application->GetResourceDataPath();
    ASSERT_TRUE(application->SetResourceDataPath(resources.path()));
    gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + 75, dglevelground::kY - 150, 400},
                                     {dglevelground::kX + 75, dglevelground::kY + 20, 0}, {0, 0, 1}));
    context()->setFacet(Context::eFacetDesignSpeed, true);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo()), nullptr);
    EXPECT_TRUE(barsWith(QStringLiteral("Design Speed")).empty()) << "switched off by the file";
    EXPECT_EQ(barsWith(QStringLiteral("Station")).size(), 3u + 3u) << "the stations stay on";

    // The horizontal stations' interfaces, the only ones handed over.
    const auto held = context()->GetUiComponentManagers();
    ASSERT_EQ(held.size(), 1u);
    ASSERT_TRUE(held.front());
    const auto published = held.front()->propertyList();
    ASSERT_TRUE(published);
    EXPECT_TRUE(published->getProperty("HStation_0"));
    EXPECT_FALSE(published->getProperty("PVIElevation_0"));
    context()->clearUiComponentManagers();
    EXPECT_EQ(barsWith(QStringLiteral("Station")).size(), 3u) << "the PVI bars alone";
    application->SetResourceDataPath(shipped);
}

} // namespace
