// The generic draw tool on a model just made by the application's model
// store: no feature yet, so no extent; the first building is drawn on the
// new model's ground, and a road drawn across another meets it in a
// junction. The building-pad tool with its shipped settings draws a level
// pad with its grading filed, one undo step.

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/BuildingPadDrawTool.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>

#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_TransportationModel/RoadTopology.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/FuzzLoop.h>
#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

namespace drawtoolnewmodeltest {

// The context is given this size and pixel() projects with it; if the two differed, a click would
// land on other ground than the test names.
constexpr int kWidth = 800, kHeight = 600;

// Each test draws by calling the tool's handlers directly, so no event passes through the widget
// or the tool manager. The fixture owns the tool while the manager is given a bare pointer to it,
// so the manager must let go first whenever the tool is destroyed or replaced.
class DrawToolNewModelTest : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        // The lambda keeps the view in the member as it hands it over, so TearDown finds it even
        // if a later step of the opening fails.
        ASSERT_NO_FATAL_FAILURE(openNewModelView(QStringLiteral("Fresh"), [this] { return view = new viewtest::TestView; }));
        ASSERT_TRUE(model->getExtent().isEmpty()) << "a new model holds no feature";
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        gc->setSize(kWidth, kHeight);
        // The eye stands 60 south of the origin and 120 above it, about 134 away, and looks
        // straight at it, so small coordinates fall near the middle of the view.
        gc->setViewPoint(kvon::ViewPoint({0, -60, 120}, {0, 0, 0}, {0, 0, 1}));
    }
    // The order matters: the manager drops the tool before the tool dies, the window drops the
    // view before the view is deleted, and the base tears down last. The checks allow for a SetUp
    // that stopped before there was a view or a window.
    void TearDown() override
    {
        if (view)
            view->EmptyToolManager();
        tool.reset();
        if (window)
            window->SetActiveView(nullptr);
        // A QPointer turns null when its object is destroyed, so a view already gone or never made
        // makes this a delete of null, which does nothing.
        delete view.data();
        DocumentViewBase::TearDown();
    }

    // The factory picks the tool by the settings' class type. A result that is no DrawTool casts
    // to null and fails the assertion after it.
    void makeTool(const QByteArray& json)
    {
        const std::shared_ptr<kvon::DrawToolSettings> settings =
            drawtooltestsupport::loadSettings(model->Db(), modelDir.filePath(QStringLiteral("Building.json")), json);
        ASSERT_TRUE(settings);
        tool.reset(qobject_cast<kvon::DrawTool*>(kvon::DrawToolFactory::CreateDrawTool(settings->classType(), settings)));
        ASSERT_TRUE(tool);
        view->GetToolManager()->PushTool(tool.get(), false);
    }

    // Constructs the pad tool directly instead of asking the factory. The assignment destroys the
    // tool held before, so a caller making a second one must first pop the old one off the stack.
    void makePadTool(const QByteArray& json)
    {
        const std::shared_ptr<kvon::DrawToolSettings> settings =
            drawtooltestsupport::loadSettings(model->Db(), modelDir.filePath(QStringLiteral("Building Pad.json")), json);
        ASSERT_TRUE(settings);
        tool = std::make_unique<kvon::BuildingPadDrawTool>(settings);
        view->GetToolManager()->PushTool(tool.get(), false);
    }

    // Projects a ground point at height 0 through the camera as it stands now, so a result does
    // not outlast a change of the view point.
    QPointF pixel(double x, double y) const
    {
        const kvon::Vec3d screen = gc->camera()->world2Screen(kvon::Vec3d(x, y, 0), kWidth, kHeight);
        return QPointF(screen.x, screen.y);
    }
    // Qt's buttons argument tells the state after the event: the left button is held at the press
    // and no longer at the release.
    void click(double x, double y)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pixel(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, pixel(x, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMouseButtonUp(&release);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    QPointer<viewtest::TestView> view;
    std::unique_ptr<kvon::DrawTool> tool;
};

} // namespace drawtoolnewmodeltest

using drawtoolnewmodeltest::DrawToolNewModelTest;

TEST_F(DrawToolNewModelTest, TheFirstBuildingOfANewModelIsDrawnOnItsGround)
{
    makeTool(R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Building"}}})");
    const double corners[][2] = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
    for (const auto& corner : corners)
        click(corner[0], corner[1]);
    ASSERT_EQ(tool->geometry().point_count(), 4u) << "every click on the ground adds a corner";
    // The settings give no limit on the number of points, so the outline stays open after the
    // fourth corner until Return finishes it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    tool->OnKeyDown(&enter);

    EXPECT_EQ(kvon::DatabaseTable(model->Db(), L"Building").queryCount(), 1);
    EXPECT_EQ(kvon::DatabaseTable(model->Db(), L"Markup").queryCount(), 1);
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("New feature"));
    kvon::CityObject building(model->Db(), L"Building");
    ASSERT_TRUE(building.querySequential());
    ASSERT_TRUE(building.readNext());
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(building.getGeometryBuffer(outline));
    const kvon::BBox2d box = outline.GetBBox2d();
    EXPECT_NEAR(box.min.x, -10, 0.25); // within a pixel's ground size
    EXPECT_NEAR(box.max.x, 10, 0.25);
    EXPECT_NEAR(box.min.y, -5, 0.25);
    EXPECT_NEAR(box.max.y, 5, 0.25);
    EXPECT_FALSE(model->getExtent().isEmpty()) << "the model has its extent now";

    // The view shows it: its class's tiles come (a watchdog against a hang only).
    const int64_t layer = model->Db()->GetClassID(L"Building");
    // An entry of the class's layer counts only once it has a mesh, so an empty one does not end
    // the wait.
    const auto shown = [&] {
        for (const auto& entry : gc->renderList()->snapshot())
            if (entry->layer == layer && !entry->meshes.empty())
                return true;
        return false;
    };
    const QDeadlineTimer watchdog(60000);
    // No event loop runs during a test, so queued work is delivered here, in turns of about 50 ms,
    // with the list looked at again after each.
    while (!shown() && !watchdog.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(shown()) << "the first building is drawn in the view";
}

TEST_F(DrawToolNewModelTest, ARoadDrawnAcrossAnotherMeetsItInAJunctionInTheSameStep)
{
    // The registration spans both the drawing and the undo, and is matched by the Unregister at
    // the end of the test.
    kvon::RoadTopology::Register();
    makeTool(R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"},
                 "DefaultProperties": {"Lanes": 2}}})");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Two roads of length 80, west to east and south to north, cross at the origin, halfway along
    // both. Return ends each one, as the settings set no point limit.
    for (const auto& road : {std::pair{kvon::Vec2d(-40, 0), kvon::Vec2d(40, 0)},
                             std::pair{kvon::Vec2d(0, -40), kvon::Vec2d(0, 40)}}) {
        click(road.first.x, road.first.y);
        click(road.second.x, road.second.y);
        tool->OnKeyDown(&enter);
    }
    kvon::Database* db = model->Db();
    ASSERT_EQ(kvon::DatabaseTable(db, L"Road").queryCount(), 2);
    // Looked up by class type, so the test does not depend on the name of the junction's class.
    const std::vector<kvon::ClassID> junctions = db->GetClassIDs(kvon::ClassType_Intersection);
    ASSERT_FALSE(junctions.empty());
    EXPECT_EQ(kvon::DatabaseTable(db, junctions.front()).queryCount(), 1);
    // The first road is cut back round the crossing, near its middle.
    kvon::DatabaseTable first(db, L"Road");
    ASSERT_TRUE(first.querySequential() && first.readNext());
    const auto cut = kvon::JunctionCutBacks::ForRoad(db, kvon::ClassFeatureID(first.getClassID(), first.getID()),
                                                     first.getExtent());
    ASSERT_EQ(cut.size(), 1u);
    // A cut is a pair of positions along the road. The road starts at x = -40, so the crossing at
    // x = 0 lies 40 along it; a cut from 36 to 44, say, has its middle at (36 + 44) / 2 = 40.
    EXPECT_NEAR((cut[0].first + cut[0].second) / 2.0, 40.0, 0.5);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("New feature"));

    // One undo takes the second road and its junction.
    first.endQuery();
    // The read of the road table has been ended just before, so none is open while the undo takes
    // rows out of that table.
    doc->UndoSomething();
    EXPECT_EQ(kvon::DatabaseTable(db, L"Road").queryCount(), 1);
    EXPECT_EQ(kvon::DatabaseTable(db, junctions.front()).queryCount(), 0);
    kvon::RoadTopology::Unregister();
}

// The shipped pad tool on a new model's ground: a level pad whose grading is
// the settings' (two levels), filed round it in one undo step that Undo
// takes back whole; settings without a grading make nothing and say why.
TEST_F(DrawToolNewModelTest, ABuildingPadDrawnOnANewModelIsLevelAndGradedInOneStep)
{
    // Read from the source tree, so the test follows the file that ships. The two grading levels
    // expected further down come from it.
    QFile shipped(oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Resources/DrawTools/Building Pad.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray settings = shipped.readAll();
    QByteArray ungraded = settings;
    // Renaming the key hides the grading from the settings' reader and leaves the rest of the JSON
    // as it was. The quotes in the pattern keep longer names that merely contain the word from
    // matching.
    ungraded.replace("\"Grading\"", "\"NoGrading\"");

    kvon::Database* db = model->Db();
    ASSERT_TRUE(kvon::BuildingPad::IsBuildingPadDesignEnabled(db)) << "a new model is made for building pads";
    const kvon::ClassID pads = db->GetClassID(L"BuildingPad");
    // Needs only the pad's ID, not its row, so it can still be asked after the undo has removed
    // the pad.
    const auto operations = [&](int64_t pad) {
        return kvon::TerrainAPI(db).operationNames(kvon::TerrainAPI::OperationFilter(
            kvon::ObjectInfo(pads, pad), 0, {}, kvon::BBox2d(), kvon::TerrainOperationType_Grading));
    };
    // Draws with whichever tool the fixture holds at the time of the call, so the same 30 by 20
    // rectangle serves both sets of settings.
    const auto draw = [&] {
        for (const auto& corner : {std::pair{-15.0, -10.0}, {15.0, -10.0}, {15.0, 10.0}, {-15.0, 10.0}})
            click(corner.first, corner.second);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        tool->OnKeyDown(&enter);
    };

    {
        // A fatal assertion inside the helper returns from the helper alone; the wrapper is what
        // stops the test as well.
        ASSERT_NO_FATAL_FAILURE(makePadTool(ungraded));
        oriv::test::LogCapture log(kvon::Log::Warning);
        draw();
        EXPECT_EQ(kvon::DatabaseTable(db, pads).queryCount(), 0);
        EXPECT_EQ(kvon::DatabaseTable(db, L"Markup").queryCount(), 0) << "nothing half-made stays";
        EXPECT_EQ(log.count(kvon::Log::Warning, L"No building pad made: the tool's settings give no grading"), 1u);
        // Popped before the next makePadTool, whose assignment destroys this tool.
        view->GetToolManager()->PopTool();
    }

    ASSERT_NO_FATAL_FAILURE(makePadTool(settings));
    draw();
    kvon::CityObject pad(db, pads);
    ASSERT_TRUE(pad.querySequential() && pad.readNext());
    // Kept for the look-up after the undo, when the row can no longer be read.
    const int64_t id = pad.getID();
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(pad.getGeometryBuffer(outline));
    kvon::GradingSchema grading;
    EXPECT_TRUE(grading.fromJson(QString::fromStdWString(pad.get(kvon::BuildingPad::_Grading()).AsString()).toStdString()));
    pad.endQuery();
    EXPECT_EQ(grading.levelCount(), 2u);
    ASSERT_TRUE(outline.Is3D());
    ASSERT_GE(outline.point_count(), 4u);
    // Compared with the first point rather than a fixed height, so the test holds at whatever
    // level the pad is placed.
    for (size_t i = 0; i < outline.point_count(); ++i)
        EXPECT_DOUBLE_EQ(outline.GetPoint(i).z, outline.GetPoint(0).z) << "the pad's top is level";
    const kvon::BBox2d box = outline.GetBBox2d();
    EXPECT_NEAR(box.max.x - box.min.x, 30.0, 0.5);
    EXPECT_NEAR(box.max.y - box.min.y, 20.0, 0.5);
    EXPECT_GE(operations(id).size(), 4u) << "a face of its grading for each edge at least";
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Add Building Pad"));

    doc->UndoSomething();
    EXPECT_EQ(kvon::DatabaseTable(db, pads).queryCount(), 0);
    EXPECT_TRUE(operations(id).empty()) << "the grading goes with the pad";
}
