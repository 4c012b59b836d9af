// The graph registry, and the profile view plotting a road of a real sample
// model under offscreen Qt.

#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphWidget.h>
#include <Framework/Graphs/ProfileViewPanel.h>

#include "common/TestSupport.h"

#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/SpatialObject.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kvon::GraphFramework::GraphFactory;
using kvon::GraphFramework::GraphPanel;
using kvon::GraphFramework::GraphType;

namespace {

// Kinds of their own, so the tests do not meet the profile view.
GraphType graphTestKind(int n)
{
    // The same n gives the same key each time: graphTestKind(1) is 101 and graphTestKind(2) is
    // 102. That lets a test register a kind, drop it and register it again.
    return static_cast<GraphType>(100 + n);
}

} // namespace

// The registry keeps two things per kind, the creator and the panel it made, and this test moves
// them apart step by step. clearAll drops the panels and leaves the creators, while
// unregisterGraph takes the creator away. The instance is shared by the whole process, so the test
// has to remove its kinds again at the end.
TEST(GraphFactory, CreatesOnDemandCachesAndForgets)
{
    oriv::test::app();
    GraphFactory& registry = GraphFactory::Instance();
    int calls = 0;
    auto feature = std::make_shared<kvon::ProfileViewFeature>();
    auto creator = [&calls, feature]() -> std::shared_ptr<GraphPanel> {
        ++calls;
        return std::make_shared<kvon::Graphs::ProfileViewPanel>(feature);
    };
    // No creator: nothing, and nothing cached.
    EXPECT_FALSE(registry.getGraph(graphTestKind(1)));
    // The failed lookup above left no entry behind; otherwise the lookup after this registration
    // would come back empty too.
    ASSERT_TRUE(registry.registerGraph(graphTestKind(1), creator));
    // A second creator for a kind is refused and the first one stays. This one would give null, so
    // the panel found next proves which creator ran.
    EXPECT_FALSE(registry.registerGraph(graphTestKind(1), [] { return std::shared_ptr<GraphPanel>(); }));
    const auto first = registry.getGraph(graphTestKind(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(registry.getGraph(graphTestKind(1)), first);
    EXPECT_EQ(calls, 1);

    // The next lookup needs no new registration, since the creator is still there. first keeps the
    // old panel alive meanwhile, so the new panel cannot land at the same address and the
    // inequality below means something.
    registry.clearAll();
    const auto second = registry.getGraph(graphTestKind(1));
    EXPECT_NE(second, first);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(first->graphCanvas()) << "the old panel stays valid for its holder";

    registry.unregisterGraph(graphTestKind(1));
    EXPECT_FALSE(registry.getGraph(graphTestKind(1)));
    // Registering works again at once, but by now the kind has an empty entry, and a lookup takes
    // that entry before it would ask the creator.
    EXPECT_TRUE(registry.registerGraph(graphTestKind(1), creator));
    EXPECT_FALSE(registry.getGraph(graphTestKind(1))) << "the empty entry stays until clearAll";
    registry.clearAll();
    EXPECT_TRUE(registry.getGraph(graphTestKind(1)));

    // A creator that gives nothing runs once.
    int emptyCalls = 0;
    // The null result is stored like a panel, so the second lookup finds the entry and does not
    // call the creator again.
    registry.registerGraph(graphTestKind(2), [&emptyCalls] {
        ++emptyCalls;
        return std::shared_ptr<GraphPanel>();
    });
    EXPECT_FALSE(registry.getGraph(graphTestKind(2)));
    EXPECT_FALSE(registry.getGraph(graphTestKind(2)));
    EXPECT_EQ(emptyCalls, 1);
    // Unregistering comes first because it can leave an empty entry for the kind; the clearAll
    // after it removes that as well.
    registry.unregisterGraph(graphTestKind(1));
    registry.unregisterGraph(graphTestKind(2));
    registry.clearAll();
}

// The geometry of one road row is split into plan points and heights and given to the canvas, and
// the curve read back must be height over distance along the road.
TEST(ProfileViewPanel, PlotsTheProfileOfASampleModelsRoad)
{
    oriv::test::app();
    QTemporaryDir dir;
    QString error;
    kvon::SampleModelOptions options;
    options.features = 100;
    ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), "Profile", options, &error)) << error.toStdString();
    auto db = kvon::Database::Open(dir.filePath("Profile.sqlite").toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    kvon::SpatialObject road(db.get(), L"Road");
    ASSERT_TRUE(road.querySequential() && road.readNext());
    kvon::GeometryBuffer geometry;
    ASSERT_TRUE(road.getGeometryBuffer(geometry));
    // With a single point the distance would stay 0 and the loop below would never add up a
    // segment.
    ASSERT_GE(geometry.point_count(), 2u);
    QVector<QPointF> plan;
    QVector<double> elevations;
    // Both lists are filled in the same pass, so plan[i] and elevations[i] belong to the same
    // vertex.
    for (size_t i = 0; i < geometry.point_count(); ++i) {
        const kvon::Vec3d p = geometry.GetPoint(i);
        plan.append(QPointF(p.x, p.y));
        elevations.append(p.z);
    }

    // The profile view registered itself when the library loaded.
    const auto panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
    ASSERT_TRUE(panel);
    EXPECT_EQ(GraphFactory::Instance().getGraph(GraphType::ProfileView), panel);
    EXPECT_EQ(panel->getTitle(), "Profile View");
    kvon::GraphFramework::GraphCanvas* canvas = panel->graphCanvas();
    ASSERT_TRUE(canvas);
    canvas->setProfile(QStringLiteral("Road"), plan, elevations);

    const QVector<QPointF> curve = canvas->curvePoints(QStringLiteral("Road"));
    ASSERT_EQ(curve.size(), plan.size());
    // The station is the running length in plan, without the height: points (0, 0), (3, 4) and (3,
    // 10) would lie at 0, 5 and 11. After the loop it holds the full length, which the zoom check
    // below uses as the right edge.
    double station = 0.0;
    for (int i = 0; i < curve.size(); ++i) {
        if (i > 0)
            station += std::hypot(plan[i].x() - plan[i - 1].x(), plan[i].y() - plan[i - 1].y());
        EXPECT_DOUBLE_EQ(curve[i].x(), station);
        EXPECT_DOUBLE_EQ(curve[i].y(), elevations[i]);
    }

    // Showing zooms the plot to the whole curve.
    panel->show();
    auto* widget = qobject_cast<kvon::GraphFramework::GraphWidget*>(panel->graphCanvasWidget());
    ASSERT_TRUE(widget);
    const QRectF visible = widget->visibleBox();
    EXPECT_NEAR(visible.left(), 0.0, 1e-9);
    EXPECT_NEAR(visible.right(), station, 1e-6);
    panel->hide();
    // Drops the registry's hold on the shown panel, so a later lookup builds a fresh one.
    GraphFactory::Instance().clearAll();
}

namespace {

// The library drop-downs of a graph panel's settings row, in row order.
std::vector<std::shared_ptr<kvon::uiplatform::dropdown::LabeledDropdown>> graphSettingsDropdowns(GraphPanel& panel)
{
    std::vector<std::shared_ptr<kvon::uiplatform::dropdown::LabeledDropdown>> found;
    // A panel without the section gives an empty list, so callers have to check the size before
    // they index.
    const auto section = panel.getSection("graphcontents");
    if (!section)
        return found;
    for (const auto& child : section->getChildren()) {
        if (child->getName() != "graphsettings")
            continue;
        // The static cast is not checked at run time and relies on the child of this name being a
        // Row. The items inside are tested with a dynamic cast, so other controls in the row are
        // passed over.
        for (const auto& item : std::static_pointer_cast<kvon::uiplatform::panel::Row>(child)->getChildren())
            if (auto dropdown = std::dynamic_pointer_cast<kvon::uiplatform::dropdown::LabeledDropdown>(item))
                found.push_back(dropdown);
    }
    return found;
}

} // namespace

TEST(ProfileViewPanel, SettingsRowHoldsTheTwoScalingDropdownsWithTheirDefaults)
{
    oriv::test::app();
    using kvon::uiplatform::dropdown::Dropdown;
    auto feature = std::make_shared<kvon::ProfileViewFeature>();
    kvon::Graphs::ProfileViewPanel panel(feature);
    auto dropdowns = graphSettingsDropdowns(panel);
    ASSERT_EQ(dropdowns.size(), 2u);
    EXPECT_EQ(dropdowns[0]->getTitle(), "XScaling");
    EXPECT_EQ(dropdowns[0]->getItems(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(dropdowns[0]->getSelectedItemKey(), "Three");
    EXPECT_EQ(dropdowns[1]->getTitle(), "YScaling");
    EXPECT_EQ(dropdowns[1]->getItems(), (std::vector<std::string>{"Five", "Six", "Seven"}));
    EXPECT_EQ(dropdowns[1]->getSelectedItemKey(), "Six");
    for (const auto& dropdown : dropdowns)
        EXPECT_EQ(dropdown->getDropdown()->style(), Dropdown::Style::PanelStyle);

    // A choice made on one panel is not carried to the next.
    dropdowns[0]->setSelectedItemKey("One");
    // Both panels are built on the same feature object and the first still exists, so a default
    // here shows that the choice lives in the panel and not in the feature.
    kvon::Graphs::ProfileViewPanel next(feature);
    const auto fresh = graphSettingsDropdowns(next);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0]->getSelectedItemKey(), "Three");
}
