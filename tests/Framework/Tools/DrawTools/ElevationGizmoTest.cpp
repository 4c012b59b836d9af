// The elevation grip on a building of a real model under the edit tool:
// where its arrow stands, drags that count only past 3 pixels, Escape in
// the middle of a drag (the markup comes back, nothing is written) and a
// real drag committed as one "Edit feature" step, also when automation
// drags its arrow.

#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Views/LevelGround.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Framework/Tools/DrawTools/GizmoDriver.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/AxisGizmo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/UIElement.h>

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <vector>

using kvon::Vec3d;

namespace elevationgriptest {

// Centre of both the level ground and the building in world coordinates. SetUp adds corner offsets
// of 10 either way, so the footprint runs from 500240 to 500260 in x.
constexpr double kX = 500250.0, kY = 5500250.0;
constexpr int kWidth = 800, kHeight = 600;

// SetUp leaves one committed, selected building with the edit tool on the view. Most tests then
// call makeGrip, send mouse or key events straight to the grip, call settle, and compare the
// document's checkpoints and the stored geometry with what they noted before.
class ElevationGizmoTest : public viewtest::DocumentViewFixture {
protected:
    // The order matters: the view and its ground first, then the tool, then the building and its
    // selection. A fatal failure in the base SetUp returns only from that function, so it is asked
    // for here before the view is used.
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        // From the south, looking down at 45 degrees: the arrow shows.
        gc = viewtest::showLevelGround(*view, kX, kY, kvon::ViewPoint({kX, kY - 80, 80}, {kX, kY, 0}, {0, 0, 1}),
                                       kWidth, kHeight);
        ASSERT_NE(gc, nullptr);
        tool = std::make_unique<kvon::EditTool>(&settings);
        // The manager gets a bare pointer while the fixture keeps ownership, so TearDown has to
        // empty the manager before it resets the tool.
        view->GetToolManager()->PushTool(tool.get(), false);

        // A building drawn from a markup, as the draw tool makes it.
        kvon::Database* db = model->Db();
        kvon::GeometryBuffer shape(8, kvon::GeometryBuffer::Dim_XYZ, false);
        const double corners[][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
        // Only the first point is flagged as the start of a part; the other three continue it.
        for (size_t i = 0; i < 4; ++i)
            shape.AddPoint(i == 0, kX + corners[i][0], kY + corners[i][1], 0.0);
        shape.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        // Closing appends a copy of the first corner, so four corners make five points. The drag
        // test counts on five when it reads the geometry back.
        shape.Close();
        kvon::MarkupFeaturizer featurizer(db, nullptr, L"");
        std::vector<kvon::MarkupFeaturizer::SavedMarkup> saved;
        classID = db->GetClassID(L"Building");
        // Two stages: the markup is saved first, and its saved entry is then turned into features.
        // Each stage has to succeed before front() may be called on its result.
        ASSERT_TRUE(featurizer.GenerateAndSaveMarkup(shape, L"", classID, saved));
        std::vector<int64_t> made;
        ASSERT_TRUE(featurizer.FeaturizeMarkup(saved.front().first, shape.geom_type(), L"", kvon::Dom(), made));
        ASSERT_FALSE(made.empty());
        building = made.front();
        // Ends the creation as an undo step of its own. The tests note the checkpoint count after
        // SetUp, so this step is never counted among theirs.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        // The edit tool's frame takes its origin from the selection.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {kvon::ClassFeatureID(classID, building)});
        // Lets everything started by the creation and the selection finish now, so that none of it
        // arrives in the middle of a test.
        settle();
    }
    // The grip goes first because it was built with a bare pointer to the tool. Pending commits
    // finish while the document still exists, the view lets go of the tool before it is deleted,
    // and the base class closes down last. The null checks cover a SetUp that stopped early.
    void TearDown() override
    {
        grip.reset();
        if (doc)
            kvon::EditCommitQueue::WaitFor(doc);
        if (view)
            view->EmptyToolManager();
        tool.reset();
        DocumentViewFixture::TearDown();
    }
    // Adds the standard classes that the database lacks, since SetUp looks up "Building" by name.
    void prepareDatabase(kvon::Database& db) override { ASSERT_TRUE(kvon::StandardClasses::AddMissing(db)); }
    bool preparesTheSameSampleForEachTest() const override { return true; }

    // Waits for the commit queue first, so that the signals it posts are already queued when
    // events are processed. The second pass delivers what handlers in the first one posted.
    void settle()
    {
        kvon::EditCommitQueue::WaitFor(doc);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Call it after the building is selected, because the local edit frame handed to the grip
    // takes its origin from the selection. The update is called by hand so the grip has been
    // through one before onArrow reads its axis.
    void makeGrip()
    {
        grip = std::make_unique<kvon::ElevationGizmo>(tool.get(), tool->localEditCS(),
                                                      kvon::ObjectInfo(classID, building));
        ASSERT_TRUE(grip->initialized());
        grip->onGizmoUpdate(0.0f, 0.0f, 0.0);
    }
    // The pixel half way up the arrow.
    kvon::MouseEvent onArrow(float dx = 0.0f, float dy = 0.0f) const
    {
        // The first matrix element serves as the arrow's current scale, so the point stays on the
        // arrow at any zoom. With a scale of 10 it lies 4 units above the anchor.
        const kvon::Mat4f& m = grip->axis()->transformation();
        const kvon::Vec3d local = grip->anchor() + Vec3d(0, 0, 0.4 * double(m(0, 0)));
        const Vec3d screen = gc->world2Screen(tool->localEdit2World_D(local));
        kvon::MouseEvent e;
        e.x = float(screen.x) + dx;
        e.y = float(screen.y) + dy;
        // Left is set both as the button that changed and as the one held down, which suits a
        // press or a drag. A plain hover has to clear buttons itself.
        e.button = Qt::LeftButton;
        e.buttons = Qt::LeftButton;
        return e;
    }
    // Reads the building back from the table, not from the grip, so it shows only what was really
    // written. The result is empty when the row or its geometry cannot be read.
    std::vector<Vec3d> stored() const
    {
        kvon::DatabaseTable table(model->Db(), L"Building");
        kvon::GeometryBuffer geometry;
        std::vector<Vec3d> points;
        if (table.queryID(building) && table.getGeometryBuffer(geometry))
            for (size_t i = 0; i < geometry.point_count(); ++i)
                points.push_back(geometry.GetPoint(i));
        return points;
    }
    // Height of the first markup point in the local edit frame, not in world coordinates. It is 0
    // before any drag.
    double markupZ() const { return grip->markup().geometry->GetPoint(0).z; }

    kvon::BrivoGraphicsContext* gc = nullptr;
    // The tool is given the address of these settings, so they are declared before it and are
    // destroyed after it.
    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
    std::unique_ptr<kvon::ElevationGizmo> grip;
    kvon::ClassID classID = -1;
    int64_t building = -1;
};

} // namespace elevationgriptest

using elevationgriptest::ElevationGizmoTest;

TEST_F(ElevationGizmoTest, TheArrowStandsOnTheCentroidAndHoveringRaisesTheFill)
{
    makeGrip();
    const Vec3d world = tool->localEdit2World_D(grip->anchor());
    // The corners lie evenly around the centre, so their centroid is the centre itself. The anchor
    // is local and has to be converted to world coordinates before it is compared.
    EXPECT_NEAR(world.x, elevationgriptest::kX, 1e-6);
    EXPECT_NEAR(world.y, elevationgriptest::kY, 1e-6);
    EXPECT_NEAR(grip->anchor().z, 0.0, 1e-9);
    EXPECT_EQ(grip->fillAlpha(), 102);
    kvon::MouseEvent hover = onArrow();
    hover.buttons = 0;
    // Hovering changes the fill from 102 to 153, yet the call returns false: the grip does not
    // claim a move with no button held.
    EXPECT_FALSE(grip->OnMousePosition(hover));
    EXPECT_EQ(grip->fillAlpha(), 153);
    EXPECT_FALSE(grip->KeyTest(Qt::Key_Escape)) << "not selected: Escape is not the grip's";
}

TEST_F(ElevationGizmoTest, MovesOfThreePixelsOrLessChangeNothingAndCommitNothing)
{
    makeGrip();
    const size_t steps = doc->checkpoints.size();
    struct Case {
        float dx, dy;
    };
    // The lengths are 3, 3 and twice about 2.24 pixels, in both directions of each axis. The first
    // two lie exactly on the limit, which still counts as no drag.
    for (const Case& c : {Case{3, 0}, Case{0, -3}, Case{2, 1}, Case{-1, -2}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        ASSERT_TRUE(grip->OnMouseButtonDown(onArrow()));
        EXPECT_FALSE(grip->OnMousePosition(onArrow(c.dx, c.dy)));
        EXPECT_FALSE(grip->OnMouseButtonUp(onArrow(c.dx, c.dy)));
        EXPECT_NEAR(markupZ(), 0.0, 1e-9);
    }
    // A commit would add its checkpoint only once the queue has run, so the count means something
    // only after settling.
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps);
}

TEST_F(ElevationGizmoTest, EscapeDuringADragRestoresTheMarkupAndWritesNothing)
{
    makeGrip();
    const size_t steps = doc->checkpoints.size();
    const std::vector<Vec3d> before = stored();
    ASSERT_TRUE(grip->OnMouseButtonDown(onArrow()));
    // Screen y grows downwards, so -40 is a drag of 40 pixels up.
    ASSERT_TRUE(grip->OnMousePosition(onArrow(0, -40)));
    EXPECT_GT(markupZ(), 1.0) << "dragging up raises the markup";
    EXPECT_TRUE(grip->KeyTest(Qt::Key_Escape));
    EXPECT_FALSE(grip->IsSelected());
    EXPECT_NEAR(markupZ(), 0.0, 1e-9);
    // Escape has already ended the drag, so the release that follows is not taken and must not
    // start a commit.
    EXPECT_FALSE(grip->OnMouseButtonUp(onArrow(0, -40)));
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps);
    EXPECT_EQ(stored(), before);
}

TEST_F(ElevationGizmoTest, ARealDragCommitsOneEditStepWithTheNewElevation)
{
    makeGrip();
    const size_t steps = doc->checkpoints.size();
    ASSERT_TRUE(grip->OnMouseButtonDown(onArrow()));
    ASSERT_TRUE(grip->OnMousePosition(onArrow(0, -40)));
    // The height is noted before the release, as the value the stored points are checked against.
    const double raised = markupZ();
    ASSERT_GT(raised, 1.0);
    EXPECT_TRUE(grip->OnMouseButtonUp(onArrow(0, -40)));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    const std::vector<Vec3d> after = stored();
    ASSERT_EQ(after.size(), 5u);
    // The raised height is local while the stored points are in world coordinates, so it is
    // converted first. Every point has to carry it, the closing copy included.
    for (const Vec3d& p : after)
        EXPECT_NEAR(p.z, tool->localEdit2World_D(Vec3d(0, 0, raised)).z, 1e-3);
}

TEST_F(ElevationGizmoTest, AutomationListsTheGripWithItsArrowAndDragsIt)
{
    // The edit tool's gizmo list owns it from here.
    auto* owned = new kvon::ElevationGizmo(tool.get(), tool->localEditCS(), kvon::ObjectInfo(classID, building));
    ASSERT_TRUE(owned->initialized());
    owned->onGizmoUpdate(0.0f, 0.0f, 0.0);
    // The fixture's own grip stays null in this test, so the gizmo has one owner and is deleted
    // once.
    tool->addGizmo(owned);
    const kvon::ui::GizmoDriver driver;
    std::shared_ptr<const kvon::ui::UIElement> arrow;
    // The element is found by type and its arrow by child name, as automation would look for them.
    // If either is missing, arrow stays null and the next check stops the test.
    for (const auto& element : kvon::ui::DomHelper::FromDom(driver.getUIElements(false)))
        if (element->getType() == "ElevationGizmo")
            for (const auto& child : element->getChildren())
                if (child->getName() == "Z")
                    arrow = child;
    ASSERT_TRUE(arrow) << "an \"ElevationGizmo\" with its arrow \"Z\"";
    const size_t steps = doc->checkpoints.size();
    ASSERT_TRUE(driver.dragStartElement(arrow, ""));
    // The driver takes an offset in pixels, here the same 40 upwards as in the mouse tests, and no
    // pixel on the arrow has to be worked out.
    ASSERT_TRUE(driver.dragMoveElement(arrow, kvon::Vec<2, double>(0, -40)));
    ASSERT_TRUE(driver.dragEndElement(arrow));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    EXPECT_GT(stored().front().z, 1.0);
}

TEST_F(ElevationGizmoTest, ReturnCommitsTheTypedElevation)
{
    makeGrip();
    // Selected directly, without a click, so that the toolbar and its elevation field are there to
    // type into.
    grip->SetSelected(true);
    ASSERT_NE(grip->miniToolBar(), nullptr);
    ASSERT_NE(grip->zEdit(), nullptr);
    // The field shows the world elevation and not the local one. The 7.5 typed below is therefore
    // compared with the stored heights without any conversion.
    EXPECT_NEAR(grip->zEdit()->getValue(), tool->localEdit2World_D(grip->anchor()).z, 0.01);
    const size_t steps = doc->checkpoints.size();
    grip->zEdit()->setValue(7.5);
    EXPECT_TRUE(grip->KeyTest(Qt::Key_Return));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    for (const Vec3d& p : stored())
        EXPECT_NEAR(p.z, 7.5, 0.01);
}
