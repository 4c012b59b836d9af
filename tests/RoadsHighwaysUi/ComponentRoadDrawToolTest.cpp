// The component-road and ramp draw tools as the palette makes them: the
// assembly each starts with, the recently-used assemblies per tool, and the
// ramp's fixed layout and its warning for an unsuitable assembly.

#include "RoadsPluginStudioFixture.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/StudioView.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_Data/Database.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

class ComponentRoadDrawToolTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(openDocument());
    }
    void TearDown() override
    {
        if (kvon::ToolManager* tools = toolManager())
            for (auto& tool : tools_)
                tools->RemoveTool(tool.get());
        tools_.clear();
        RoadsPluginStudioFixture::TearDown();
    }
    kvon::ToolManager* toolManager() const
    {
        auto* view = app ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
        return view ? view->GetToolManager() : nullptr;
    }
    kvon::DrawToolBase* make(const char* name, const char* flags)
    {
        const QString file = QStringLiteral("DrawTools/%1.json").arg(QLatin1String(name));
        writeFile(file, QByteArray(R"({"Tool": {"ComponentBased": true, )") + flags
                            + R"( "GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> settings = kvon::DrawToolSettings::LoadFromFile(app->ActiveDocument()->Model()->Db(),
                                                             folder.filePath(file).toStdWString().c_str(), skip);
        EXPECT_NE(settings, nullptr);
        tools_.emplace_back(kvon::DrawToolFactory::CreateDrawTool(kvon::ClassType_Road, settings));
        return tools_.back().get();
    }
    // Activating runs the tool's set-up; the default tool's return tears it down.
    void activate(kvon::DrawToolBase* tool) { toolManager()->ActivateTool(tool); }
    void deactivate(kvon::DrawToolBase* tool) { toolManager()->RemoveTool(tool); }
    static QStringList recent(const char* tool)
    {
        return kvon::KvonApplication::Instance()->GetMRUStringList(
            QStringLiteral("Mru.DrawStyles.DrawTool.%1.Component").arg(QLatin1String(tool)));
    }

    // The road a drawing left selected.
    kvon::ClassFeatureID selectedRoad() const
    {
        std::vector<kvon::ClassFeatureID> selected;
        app->ActiveDocument()->GetSelectedFeatures(selected);
        return selected.size() == 1 ? selected.front() : kvon::ClassFeatureID();
    }
    // The road's stored alignment and components.
    void storedRoad(const kvon::ClassFeatureID& road, kvon::DesignGeom::HAlignment& h, kvon::Vec3d& reference,
                    kvon::ComponentModel::ComponentRoadModel& c)
    {
        ASSERT_TRUE(road.isValid());
        kvon::Database* db = app->ActiveDocument()->Model()->Db();
        const int64_t row = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road).featureID;
        const auto geometry = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db, row);
        ASSERT_TRUE(geometry);
        h = geometry->getConstraintManager()->horizontal();
        reference = geometry->getReferencePoint();
        kvon::Dom stored;
        ASSERT_TRUE(kvon::DesignGeometryFeaturizerBase::ReadStoredGeometry(db, row, stored));
        ASSERT_TRUE(c.fromDom(stored[kvon::ComponentModel::ComponentRoadModel::STORED_MEMBER]));
    }

    std::vector<std::unique_ptr<kvon::DrawToolBase>> tools_;
};

TEST_F(ComponentRoadDrawToolTest, StartsWithTheDefaultAssemblyThenTheLastOfTheTensMostRecentlyChosen)
{
    kvon::DrawToolBase* tool = make("Component", "");
    activate(tool);
    EXPECT_EQ(tool->DrawStyle(), L"Component/Two Lane Urban");
    EXPECT_EQ(recent("Component"), QStringList{QStringLiteral("Component/Two Lane Urban")});

    // Set-up applies the stored style even while editing is off (the
    // road-creation panel switches it off for its own picker) and leaves it so.
    auto* drawing = static_cast<kvon::DesignGeometryDrawToolBase*>(tool);
    const bool panelUp = !drawing->isDrawStyleEditable();
    drawing->setDrawStyleEditable(false);
    tool->SetDrawStyle(L"Component/Two Lane Rural");
    EXPECT_EQ(tool->DrawStyle(), L"Component/Two Lane Urban") << "editing off";
    drawing->setDrawStyleEditable(true);

    // The same style again, a style of another type and an empty one change nothing.
    tool->SetDrawStyle(L"Component/Two Lane Urban");
    tool->SetDrawStyle(L"Street/Urban/Two Lanes");
    tool->SetDrawStyle(L"");
    EXPECT_EQ(tool->DrawStyle(), L"Component/Two Lane Urban");
    EXPECT_EQ(recent("Component").size(), 1);

    for (int i = 1; i <= 11; ++i)
        tool->SetDrawStyle(QStringLiteral("Component/Mine %1").arg(i).toStdWString().c_str());
    const QStringList kept = recent("Component");
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.front(), QStringLiteral("Component/Mine 11"));
    EXPECT_EQ(kept.back(), QStringLiteral("Component/Mine 2"));

    // The pseudo name is the draw style but no recent assembly.
    tool->SetDrawStyle(L"Customized Assembly");
    EXPECT_EQ(tool->DrawStyle(), L"Customized Assembly");
    EXPECT_EQ(recent("Component").front(), QStringLiteral("Component/Mine 11"));

    drawing->setDrawStyleEditable(!panelUp);
    deactivate(tool);
    EXPECT_EQ(tool->DrawStyle(), L"") << "teardown forgets the style";
    kvon::DrawToolBase* next = make("Component", "");
    activate(next);
    EXPECT_EQ(next->DrawStyle(), L"Component/Mine 11");
    EXPECT_EQ(static_cast<kvon::DesignGeometryDrawToolBase*>(next)->isDrawStyleEditable(), !panelUp);
    EXPECT_TRUE(recent("Other").isEmpty()) << "each tool keeps its own list";
}

TEST_F(ComponentRoadDrawToolTest, ARampIsAlwaysLaidOutByElementsAndStartsWithTheShippedRampAssembly)
{
    kvon::DrawToolBase* ramp = make("Ramp", R"("Configuration": {"IsRamp": true},)");
    activate(ramp);
    EXPECT_EQ(ramp->DrawStyle(), L"Component/Assembly/Ramp One Lane Shoulder");
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(ramp));
    roadsplugintest::roadToolUseElementBased(ramp, false);
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(ramp));
}

} // namespace

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <optional>

namespace {

std::optional<kvon::Analytics::Waypoint::Value> usageValue(const kvon::Analytics::Waypoint& waypoint,
                                                           const std::wstring& key)
{
    const kvon::Analytics::Waypoint::Value* value = waypoint.attribute(key);
    return value ? std::optional<kvon::Analytics::Waypoint::Value>(*value) : std::nullopt;
}

TEST_F(ComponentRoadDrawToolTest, ACommittedRoadLeavesOneUsageRecordOfItsAssemblyAndLayout)
{
    using Value = kvon::Analytics::Waypoint::Value;
    const std::wstring p = L"Pravo.ComponentRoad.";
    for (const bool elementBased : {false, true}) {
        SCOPED_TRACE(elementBased);
        kvon::DrawToolBase* tool = make("Component", "");
        activate(tool);
        roadsplugintest::roadToolUseElementBased(tool, elementBased);
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        ASSERT_NE(view, nullptr);
        const kvon::Vec3d middle(500150, 5500100, 0);
        view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
        kvon::Analytics::ClearRecorded();
        draw(tool, {kvon::Vec3d(500100, 5500100, 0), kvon::Vec3d(500150, 5500100, 0), kvon::Vec3d(500200, 5500140, 0)});

        std::vector<kvon::Analytics::Waypoint> records;
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (w.name() == p + L"Create")
                records.push_back(w);
        ASSERT_EQ(records.size(), 1u) << "one record per committed road";
        const kvon::Analytics::Waypoint& record = records.front();
        EXPECT_EQ(record.state(), p + L"Create.Input");
        EXPECT_EQ(usageValue(record, p + L"Assembly.Name"), Value(std::wstring(L"Component/Two Lane Urban")));
        EXPECT_EQ(usageValue(record, p + L"CreateMethod.IsElementBased"), Value(elementBased));
        EXPECT_EQ(usageValue(record, p + L"Assembly.IsCustom"), Value(false));
        EXPECT_TRUE(usageValue(record, p + L"DesignStandards"));
        const auto actions = usageValue(record, p + L"CreationActionCount");
        ASSERT_TRUE(actions);
        EXPECT_GT(std::get<int64_t>(*actions), 0);
        EXPECT_EQ(usageValue(record, p + L"ActionChangeCount").has_value(), elementBased);
        EXPECT_EQ(usageValue(record, p + L"FirstNewElementType").has_value(), elementBased);
        EXPECT_FALSE(usageValue(record, L"Pravo.DesignRoad.Style.Name"));
        deactivate(tool);
    }
}

TEST_F(ComponentRoadDrawToolTest, ARoadDrawnOnAtEitherEndKeepsItsStationsAndItsZonesReachBothEnds)
{
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    const kvon::Vec3d middle(500150, 5500100, 0);
    view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
    const auto drawWithNewTool = [&](std::initializer_list<kvon::Vec3d> points) {
        kvon::DrawToolBase* tool = make("Component", "");
        activate(tool);
        draw(tool, points);
        const kvon::ClassFeatureID road = selectedRoad();
        deactivate(tool);
        return road;
    };
    const kvon::ClassFeatureID road = drawWithNewTool(
        {kvon::Vec3d(500100, 5500100, 0), kvon::Vec3d(500150, 5500100, 0), kvon::Vec3d(500200, 5500140, 0)});
    // One zone of a lane over the whole road, whatever the model's styles give.
    {
        ASSERT_TRUE(road.isValid());
        kvon::Database* db = app->ActiveDocument()->Model()->Db();
        const int64_t row = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road).featureID;
        const auto geometry = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db, row);
        ASSERT_TRUE(geometry);
        const auto& h = geometry->getConstraintManager()->horizontal();
        kvon::Dom lane = kvon::Dom::Object();
        lane["definition"] = "ComponentDefinition/Lane";
        lane["side"] = "right";
        kvon::Dom assembly = kvon::Dom::Array();
        assembly.append(lane);
        kvon::ComponentModel::ComponentRoadModel zoned;
        ASSERT_TRUE(zoned.initialize(assembly, h.startStation(), h.endStation()));
        ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(db, row, zoned));
        ASSERT_TRUE(db->CommitChanges("Add components", 0));
    }
    kvon::DesignGeom::HAlignment first;
    kvon::Vec3d reference;
    kvon::ComponentModel::ComponentRoadModel components;
    ASSERT_NO_FATAL_FAILURE(storedRoad(road, first, reference, components));
    ASSERT_EQ(first.vertexCount(), 3u);
    ASSERT_EQ(components.zones().size(), 1u);

    // On from its end: the same road, its last zone reaching the new end.
    EXPECT_EQ(drawWithNewTool({kvon::Vec3d(500200, 5500140, 0), kvon::Vec3d(500240, 5500140, 0)}), road);
    kvon::DesignGeom::HAlignment extended;
    ASSERT_NO_FATAL_FAILURE(storedRoad(road, extended, reference, components));
    ASSERT_EQ(extended.vertexCount(), 4u);
    EXPECT_DOUBLE_EQ(extended.startStation(), first.startStation());
    EXPECT_GT(extended.endStation(), first.endStation() + 30.0);
    ASSERT_EQ(components.zones().size(), 1u);
    EXPECT_DOUBLE_EQ(components.roadStart(), extended.startStation());
    EXPECT_NEAR(components.roadEnd(), extended.endStation(), 1e-9);

    // On from its start: drawn from there outwards, stored in the road's own
    // direction; the old part keeps its stations and its elements, the first
    // zone reaches back to the new start.
    EXPECT_EQ(drawWithNewTool({kvon::Vec3d(500100, 5500100, 0), kvon::Vec3d(500060, 5500100, 0)}), road);
    kvon::DesignGeom::HAlignment prepended;
    ASSERT_NO_FATAL_FAILURE(storedRoad(road, prepended, reference, components));
    ASSERT_EQ(prepended.vertexCount(), 5u);
    const kvon::Vec2d start = prepended.vertex(0).point + kvon::Vec2d(reference.x, reference.y);
    EXPECT_NEAR(start.x, 500060, 0.5) << "the drawn point is the road's new start";
    EXPECT_NEAR(start.y, 5500100, 0.5);
    const kvon::Vec2d end = prepended.vertex(4).point + kvon::Vec2d(reference.x, reference.y);
    EXPECT_NEAR(end.x, 500240, 0.5) << "the road still ends where it did";
    EXPECT_NEAR(prepended.endStation(), extended.endStation(), 1e-6) << "the old part keeps its stations";
    EXPECT_NEAR(prepended.startStation(), extended.startStation() - 40.0, 0.5);
    EXPECT_EQ(prepended.vertex(3).lineGuid, extended.vertex(2).lineGuid) << "the road's last tangent kept";
    ASSERT_EQ(components.zones().size(), 1u);
    EXPECT_NEAR(components.roadStart(), prepended.startStation(), 1e-9);
    EXPECT_NEAR(components.roadEnd(), prepended.endStation(), 1e-9);
}

// A road tool that is torn down gives up the context's active road, the one
// it has just drawn included: the next road starts fresh and no later edit
// goes to that one by mistake.
TEST_F(ComponentRoadDrawToolTest, TearingTheToolDownGivesUpTheActiveRoad)
{
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    const kvon::Vec3d middle(500150, 5500100, 0);
    view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
    kvon::DrawToolBase* tool = make("Component", "");
    activate(tool);
    draw(tool, {kvon::Vec3d(500100, 5500100, 0), kvon::Vec3d(500150, 5500100, 0), kvon::Vec3d(500200, 5500140, 0)});
    const kvon::ClassFeatureID road = selectedRoad();
    ASSERT_TRUE(road.isValid());
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    ASSERT_NE(context, nullptr);
    kvon::Database* db = app->ActiveDocument()->Model()->Db();
    ASSERT_TRUE(context->activateRoadModel(db, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road), false));
    // As a tool pushed over it does: the road tool is suspended and torn down.
    tool->setSuspended(true);
    EXPECT_FALSE(kvon::AppLayer::InteractionContext::ActiveRoadModel().lock());
    EXPECT_TRUE(selectedRoad().isValid()) << "the road stays selected";
    tool->setSuspended(false);
    deactivate(tool);
}

// While a road is drawn the context's active road is a road model of it,
// not stored yet, that follows each click; the profile view is told each
// time to show it whole. The road stored at the end replaces it.
TEST_F(ComponentRoadDrawToolTest, TheRoadBeingDrawnIsTheActiveRoadAndFollowsEachClick)
{
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    const kvon::Vec3d middle(500150, 5500100, 0);
    view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    ASSERT_NE(context, nullptr);
    int zooms = 0, horizontalChanges = 0;
    signals::connections heard;
    heard += context->ProfileViewZoomExtents.connect([&] { ++zooms; });
    heard += context->ConstraintsModified.connect([&](bool vertical, bool moving) {
        if (!vertical && !moving)
            ++horizontalChanges;
    });
    kvon::DrawToolBase* tool = make("Component", "");
    activate(tool);
    const auto drawnVertices = [&](const std::shared_ptr<kvon::ModelCore::IRoadModel>& road) {
        std::vector<kvon::Vec2d> out;
        const auto geometry = road->getDesignGeometry();
        const kvon::Vec3d reference = geometry->getReferencePoint();
        for (const auto& v : geometry->getConstraintManager()->horizontal().vertices())
            out.push_back(v.point + kvon::Vec2d(reference.x, reference.y));
        return out;
    };

    ASSERT_NO_FATAL_FAILURE(clickWith(tool, kvon::Vec3d(500100, 5500100, 0)));
    ASSERT_NO_FATAL_FAILURE(clickWith(tool, kvon::Vec3d(500150, 5500100, 0)));
    std::shared_ptr<kvon::ModelCore::IRoadModel> drawing = context->activeRoadModel().lock();
    ASSERT_TRUE(drawing) << "the road being drawn is the active road";
    EXPECT_FALSE(drawing->id().isValid()) << "not stored yet";
    std::vector<kvon::Vec2d> vertices = drawnVertices(drawing);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_NEAR(vertices[1].x, 500150, 0.5);
    EXPECT_NEAR(vertices[1].y, 5500100, 0.5);
    EXPECT_EQ(zooms, 1);
    EXPECT_GE(horizontalChanges, 1);

    ASSERT_NO_FATAL_FAILURE(clickWith(tool, kvon::Vec3d(500200, 5500140, 0)));
    EXPECT_EQ(context->activeRoadModel().lock(), drawing) << "the same road model follows the drawing";
    vertices = drawnVertices(drawing);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_NEAR(vertices[2].x, 500200, 0.5);
    EXPECT_NEAR(vertices[2].y, 5500140, 0.5);
    const auto alignment = drawing->horizontalGeometry();
    ASSERT_TRUE(alignment);
    EXPECT_NEAR(alignment->getEndStation() - alignment->getStartStation(), 50.0 + std::hypot(50.0, 40.0), 2.0);
    EXPECT_EQ(zooms, 2);

    std::weak_ptr<kvon::ModelCore::IRoadModel> released = drawing;
    drawing.reset();
    static_cast<kvon::DesignGeometryDrawToolBase*>(tool)->onEndDraw();
    EXPECT_TRUE(selectedRoad().isValid());
    EXPECT_TRUE(released.expired()) << "the stored road took its place";
    deactivate(tool);
    signals::disconnect_all(heard);
}

// The creation method decides the layout action the drawing starts with:
// the three-point curve by elements, tangents by PIs, also when switched back.
TEST_F(ComponentRoadDrawToolTest, TheLayoutModeChoosesTheActionTheDrawingStartsWith)
{
    using Action = kvon::DesignGeometryLayoutAction;
    kvon::DrawToolBase* tool = make("Component", "");
    activate(tool);
    const auto controller = static_cast<kvon::DesignGeometryDrawToolBase*>(tool)->getDrawToolController();
    ASSERT_TRUE(controller);
    ASSERT_FALSE(roadsplugintest::roadToolIsElementBased(tool));
    EXPECT_EQ(controller->getCurrentElementAction(), Action::TangentsByPIs);
    roadsplugintest::roadToolUseElementBased(tool, true);
    EXPECT_EQ(controller->getActions(), (std::vector<Action>{Action::ThreePointCurve, Action::TangentsByPIs}));
    EXPECT_EQ(controller->getCurrentElementAction(), Action::ThreePointCurve);
    roadsplugintest::roadToolUseElementBased(tool, false);
    EXPECT_EQ(controller->getCurrentElementAction(), Action::TangentsByPIs);
    deactivate(tool);
}

} // namespace
