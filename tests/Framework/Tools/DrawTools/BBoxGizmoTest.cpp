// The box around the features being edited, on a real document view: its
// grips are dragged through the edit tool's own input handlers, previews
// run on the canvas, and what a release commits reaches the edit tool's
// side in one transform.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoDriver.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>
#include <Framework/Tools/DrawTools/RotationGrip.h>
#include <Framework/Tools/DrawTools/ScalingGrip.h>
#include <Framework/Tools/DrawTools/TriadGizmoMover.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/TriadGizmo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <sqlite3.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

using namespace kvon;

namespace bboxtest {

// The box alone: the tool builds no gizmos of its own when the selection
// changes, so each test adds the box it drives.
class FrameEditTool : public EditTool {
public:
    using NavToolBase::initLocalEditCS;
    void OnSelectionWillChange() override {}
    void OnSelectionChanged() override {}
};

class EditView : public KvonView {
public:
    ~EditView() override { EmptyToolManager(); }
    void activateDefaultTool() override { GetToolManager()->PushDefaultTool(&tool); }
    FrameEditTool tool;
};

// The edit tool's side: every class scales, and commits are recorded.
class RecordingOperations : public BBoxGizmo::Operations {
public:
    struct Commit {
        Vec3f translation, rotation, centre, scale;
        std::optional<float> height, base;
    };
    bool SupportsScaling(const ObjectInfo&) const override { return true; }
    void TransformFeatures(const std::vector<ObjectInfo>& features, const Vec3f& translation, const Vec3f& rotation,
                           const Vec3f& centre, const Vec3f& scale, const float* height, const float* base) override
    {
        EXPECT_FALSE(features.empty());
        Commit c{translation, rotation, centre, scale, {}, {}};
        if (height)
            c.height = *height;
        if (base)
            c.base = *base;
        commits.push_back(c);
    }
    std::vector<Commit> commits;
};

class BBoxGizmoFixture : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new EditView; });
        ASSERT_TRUE(view);
        gc = view->GetGC();
        ASSERT_TRUE(gc);
        gc->setSize(400, 300);
        const std::vector<ClassID> buildings = view->Db()->GetClassIDs(ClassType_Building);
        ASSERT_FALSE(buildings.empty());
        feature = ObjectInfo(buildings.front(), 1);
        tool().initLocalEditCS(gc->viewPoint().target);
        ASSERT_TRUE(tool().localEditCS());
        // Seen from the south and above.
        tool().SetViewPoint(ViewPoint(world(Vec3d(0, -60, 60)), world(Vec3d(0, 0, 5)),
                                      tool().localEditCS()->local2WorldVec(Vec3d(0, 0, 1))));
    }
    // An intersection class beside the sample's buildings.
    void prepareDatabase(Database& db) override
    {
        QString why;
        ASSERT_NE(db.AddClass(L"Intersection", ClassType_Intersection, {}, &why), -1) << why.toStdString();
    }
    void TearDown() override
    {
        if (view)
            tool().detachView();
        DocumentViewBase::TearDown();
    }

    FrameEditTool& tool() { return view->tool; }
    Vec3d world(const Vec3d& local) { return tool().localEdit2World_D(local); }

    // The feature's stored footprint: the square of half side `half` about
    // the local origin.
    void storeFootprint(double half)
    {
        CityFeature row(view->Db(), feature.classID());
        ASSERT_TRUE(row.queryID(feature.featureID()));
        GeometryBuffer square(8, GeometryBuffer::Dim_XYZ, false);
        const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const Vec3d p = world(Vec3d(c[0] * half, c[1] * half, 0));
            square.AddPoint(square.point_count() == 0, p.x, p.y, p.z);
        }
        square.SetGeometryType(GeometryBuffer::GT_Polygon);
        square.Close();
        row.setGeometryBuffer(square);
        ASSERT_TRUE(row.update());
    }

    // The feature drawn as a 20 x 20 box from the ground up to `top`, stored
    // with the same footprint, and selected.
    void drawFeature(float top)
    {
        storeFootprint(10);
        std::vector<Vec3d> corners;
        for (int k = 0; k < 8; ++k)
            corners.push_back(world(Vec3d(k & 1 ? 10 : -10, k & 2 ? 10 : -10, k & 4 ? top : 0)));
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(feature, corners,
                         {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4,
                          1, 3, 7, 1, 7, 5},
                         Color(200, 200, 200, 255));
        gc->renderList()->setTile(77, TileCoords(), {mesh});
        doc->GetSelectionSet()->combineFeature(api::SelectionSet::Replace, feature.classID(), feature.featureID());
    }

    BBoxGizmo* addBox()
    {
        auto* box = new BBoxGizmo(&tool(), tool().localEditCS(), Vec3f(0, 0, 0), operations);
        tool().addGizmo(box);
        box->onGizmoUpdate(0, 0, 0); // sizes the grips
        return box;
    }

    QPointF screen(const Vec3f& local) const
    {
        const Vec3d s = view->tool.localEdit2Screen_D(Vec3d(local));
        return QPointF(std::floor(s.x) + 0.5, std::floor(s.y) + 0.5);
    }
    void press(const QPointF& at)
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool().OnMouseButtonDown(&e);
    }
    void moveTo(const QPointF& at)
    {
        QMouseEvent e(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        tool().OnMousePosition(&e);
    }
    void release(const QPointF& at)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool().OnMouseButtonUp(&e);
    }
    // A point on grip i's arc, where a press takes it.
    QPointF onRotationGrip(const BBoxGizmo& box, int i) const
    {
        const RotationGrip& grip = *box.rotationGrips()[size_t(i)];
        const float arcMiddle[4] = {float(1.25 * M_PI), float(0.75 * M_PI), float(-0.25 * M_PI), float(0.25 * M_PI)};
        const float r = grip.Size().x;
        return screen(grip.Position() + Vec3f(r * std::cos(arcMiddle[i]), r * std::sin(arcMiddle[i]), 0));
    }

    QPointer<EditView> view;
    BrivoGraphicsContext* gc = nullptr;
    ObjectInfo feature;
    std::shared_ptr<RecordingOperations> operations = std::make_shared<RecordingOperations>();
};

} // namespace bboxtest

using bboxtest::BBoxGizmoFixture;

TEST_F(BBoxGizmoFixture, ARotationDragOf157PixelsTurnsTheBoxAQuarterAndCommitsOnce)
{
    drawFeature(10);
    BBoxGizmo* box = addBox();
    ASSERT_EQ(box->features(), std::vector<ObjectInfo>{feature});
    EXPECT_NEAR(box->box().min.x, -10, 1e-3);
    EXPECT_NEAR(box->box().max.z, 10, 1e-3);
    ASSERT_EQ(box->rotationGrips().size(), 4u);
    EXPECT_EQ(box->rotationGripPositions().size(), 4u);
    ASSERT_TRUE(box->scalingGrip());
    ASSERT_TRUE(box->triad());
    EXPECT_GT(box->rotationGrips()[0]->Size().x, 0.0f) << "sized from the screen scale";

    const ViewPoint before = gc->viewPoint();
    const QPointF at = onRotationGrip(*box, 0);
    press(at);
    EXPECT_EQ(box->selectedGrip(), box->rotationGrips()[0].get());
    EXPECT_TRUE(box->isEditing()) << "the preview runs while the grip is held";
    moveTo(at + QPointF(157, 0));
    const Mat4f turn = box->editShapeMatrix();
    EXPECT_NEAR(std::abs(std::atan2(turn(1, 0), turn(0, 0))), 1.57, 1e-3);
    release(at + QPointF(157, 0));
    EXPECT_EQ(gc->viewPoint(), before) << "the box took the drag, not the camera";
    EXPECT_FALSE(box->isEditing());
    ASSERT_EQ(operations->commits.size(), 1u);
    const auto& commit = operations->commits[0];
    EXPECT_NEAR(std::abs(commit.rotation.z), 1.57, 1e-4);
    EXPECT_NEAR(commit.centre.z, 5.0f, 1e-3) << "about the box's centre";
    EXPECT_EQ(commit.scale, Vec3f(1, 1, 1));
    EXPECT_FALSE(commit.height);

    box->SetDone();
    tool().animate(0.0);
    EXPECT_TRUE(tool().AllGizmos().empty()) << "a finished box leaves the tool";
}

TEST_F(BBoxGizmoFixture, EscapeDuringADragCommitsNothingAndRebuildsTheGrips)
{
    drawFeature(10);
    BBoxGizmo* box = addBox();
    const Vec3f grip3 = box->rotationGrips()[3]->Position();
    const QPointF at = onRotationGrip(*box, 3);
    press(at);
    moveTo(at + QPointF(80, 0));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(tool().OnKeyDown(&escape));
    EXPECT_TRUE(box->cancelled());
    moveTo(at + QPointF(120, 0));
    release(at + QPointF(120, 0));
    EXPECT_TRUE(operations->commits.empty());
    EXPECT_FALSE(box->cancelled());
    ASSERT_EQ(box->rotationGrips().size(), 4u);
    EXPECT_EQ(box->rotationGrips()[3]->Position(), grip3) << "back where the rebuild puts them";
    EXPECT_EQ(box->selectedGrip(), nullptr);
}

// A flat box has no factor to give: its drag commits the dragged height
// (with an infinite factor) for features that have none.
TEST_F(BBoxGizmoFixture, AHeightDragScalesHeightsAndAGripStartingOnItsBaseGivesItsHeight)
{
    for (const float height : {10.0f, 0.0f}) {
        SCOPED_TRACE(height);
        operations->commits.clear();
        drawFeature(height);
        BBoxGizmo* box = addBox();
        ASSERT_TRUE(box->scalingGrip());
        const Vec3f top = box->scalingGrip()->Position();
        const QPointF at = screen(top + Vec3f(0, 0, 0.5f * box->scalingGrip()->Size().z));
        press(at);
        ASSERT_EQ(box->selectedGrip(), box->scalingGrip());
        moveTo(at - QPointF(0, 40));
        EXPECT_GT(box->scalingGrip()->Position().z, top.z);
        const Mat4f preview = box->editShapeMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(preview.data()[i]));
        release(at - QPointF(0, 40));
        ASSERT_EQ(operations->commits.size(), 1u);
        const auto& commit = operations->commits[0];
        EXPECT_FLOAT_EQ(commit.scale.x, 1.0f) << "several kinds of feature scale heights only";
        EXPECT_FLOAT_EQ(commit.scale.y, 1.0f);
        if (height > 0.0f)
            EXPECT_GT(commit.scale.z, 1.0f);
        else
            EXPECT_TRUE(std::isinf(commit.scale.z));
        ASSERT_TRUE(commit.height && commit.base);
        EXPECT_GT(*commit.height, height);
        EXPECT_NEAR(*commit.base, 0.0f, 1e-3);
        tool().removeGizmo(box);
    }
    // Pressed and let go on its base, the flat box commits nothing.
    operations->commits.clear();
    drawFeature(0.0f);
    BBoxGizmo* box = addBox();
    ASSERT_TRUE(box->scalingGrip());
    const QPointF at = screen(box->scalingGrip()->Position() + Vec3f(0, 0, 0.5f * box->scalingGrip()->Size().z));
    press(at);
    release(at);
    EXPECT_TRUE(operations->commits.empty());
    tool().removeGizmo(box);
}

// The triad's parts are hit where they are drawn: the box asks the mover
// with the pick's parent (no part), the mover finds the part itself.
TEST_F(BBoxGizmoFixture, ADragOfTheTriadsPlaneOrArrowsMovesTheFeaturesAndNotTheCamera)
{
    struct Case {
        const char* part;
        Vec3f at; // on the part, in units of the triad's size
        QPointF drag;
        int axis; // the one axis the commit moves along
    };
    const Case cases[] = {
        {"plane", Vec3f(1.0f, 1.0f, 0.0f), QPointF(60, 0), 0},
        {"X arrow", Vec3f(2.5f, 0.0f, 0.0f), QPointF(60, 0), 0},
        {"Z arrow", Vec3f(0.0f, 0.0f, 2.6f), QPointF(0, -40), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        operations->commits.clear();
        drawFeature(10);
        BBoxGizmo* box = addBox();
        ASSERT_TRUE(box->triad());
        ASSERT_TRUE(box->triadShown());
        const ViewPoint before = gc->viewPoint();
        const QPointF at = screen(box->triad()->Position() + c.at * box->triad()->Size().x);
        press(at);
        EXPECT_EQ(box->selectedGrip(), box->triad()) << "the press is the triad's";
        for (int step = 1; step <= 4; ++step)
            moveTo(at + c.drag * (step / 4.0));
        release(at + c.drag);
        EXPECT_EQ(gc->viewPoint(), before) << "the triad took the drag, not the camera";
        ASSERT_EQ(operations->commits.size(), 1u);
        const Vec3f moved = operations->commits[0].translation;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = axis == 0 ? moved.x : axis == 1 ? moved.y : moved.z;
            if (axis == c.axis)
                EXPECT_GT(std::abs(d), 1.0f) << "along axis " << axis;
            else
                EXPECT_NEAR(d, 0.0f, 1e-3) << "along axis " << axis;
        }
        tool().removeGizmo(box);
    }
}

TEST_F(BBoxGizmoFixture, WithoutScalingSupportThereIsNoHeightGripAndNothingDrawnMeansNoGrips)
{
    auto plain = std::make_shared<BBoxGizmo::Operations>();
    doc->GetSelectionSet()->combineFeature(api::SelectionSet::Replace, feature.classID(), feature.featureID());
    auto* undrawn = new BBoxGizmo(&tool(), tool().localEditCS(), Vec3f(), plain);
    tool().addGizmo(undrawn);
    EXPECT_TRUE(undrawn->box().isEmpty());
    EXPECT_TRUE(undrawn->rotationGrips().empty());
    press(QPointF(200, 150));
    EXPECT_EQ(undrawn->selectedGrip(), nullptr) << "an empty box takes no press";
    release(QPointF(200, 150));
    tool().removeGizmo(undrawn);

    drawFeature(10);
    auto* box = new BBoxGizmo(&tool(), tool().localEditCS(), Vec3f(), plain);
    tool().addGizmo(box);
    EXPECT_FALSE(box->scalingAllowed());
    EXPECT_EQ(box->scalingGrip(), nullptr);
    EXPECT_EQ(box->rotationGrips().size(), 4u);
}

TEST_F(BBoxGizmoFixture, TheAutomationDriverListsTheBoxWithItsFourRotationGrips)
{
    drawFeature(10);
    addBox();
    ui::GizmoDriver driver;
    const Dom elements = driver.getUIElements(true);
    ASSERT_EQ(elements.size(), 1u);
    const Dom& element = elements[0];
    EXPECT_EQ(element["type"].asString(), "BBoxGizmo");
    const Dom& children = element["children"];
    ASSERT_TRUE(children.isArray());
    std::vector<std::string> names;
    for (size_t i = 0; i < children.size(); ++i)
        names.push_back(children[i]["name"].asString());
    const std::vector<std::string> rotation(names.end() - 4, names.end());
    EXPECT_EQ(rotation, (std::vector<std::string>{"RotationGrip_0", "RotationGrip_1", "RotationGrip_2",
                                                  "RotationGrip_3"}));
    EXPECT_EQ(children[children.size() - 1]["type"].asString(), "RotationGrip");
    EXPECT_TRUE(children[children.size() - 1].has("_id"));
}

namespace bboxtest {

// Every feature shows an instanced model with point geometry.
class InstancedOperations : public RecordingOperations {
public:
    bool UsesModelInstance(const ObjectInfo&) const override { return true; }
    bool HasPointGeometry(const ObjectInfo&) const override { return true; }
};

// Instanced models along lines, placed at a spacing.
class SpacedOperations : public RecordingOperations {
public:
    explicit SpacedOperations(double spacing) : m_spacing(spacing) {}
    bool UsesModelInstance(const ObjectInfo&) const override { return true; }
    double FeatureSpacing(const ObjectInfo&) const override { return m_spacing; }
    double m_spacing;
};

} // namespace bboxtest

TEST_F(BBoxGizmoFixture, TheSelectionDecidesWhichGripsTheBoxOffers)
{
    const Database* db = view->Db();
    const auto classOf = [db](ClassType type) {
        const std::vector<ClassID> ids = db->GetClassIDs(type);
        return ids.empty() ? ClassID(-1) : ids.front();
    };
    struct Case {
        const char* name;
        std::vector<ClassFeatureID> selected;
        bool rotationOff, triadShown, heightOnly;
    };
    const ClassID building = classOf(ClassType_Building), intersection = classOf(ClassType_Intersection);
    ASSERT_NE(building, -1);
    ASSERT_NE(intersection, -1);
    const Case cases[] = {
        {"one instanced model", {{building, 1}}, false, true, false},
        {"two of them", {{building, 1}, {building, 2}}, false, true, true},
        {"with an intersection", {{building, 1}, {intersection, 1}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetSelectionSet()->combineFeatures(api::SelectionSet::Replace, c.selected);
        BBoxGizmo box(&tool(), tool().localEditCS(), Vec3f(), std::make_shared<bboxtest::InstancedOperations>());
        EXPECT_EQ(box.features().size(), c.selected.size());
        EXPECT_EQ(box.rotationOff(), c.rotationOff);
        EXPECT_EQ(box.triadShown(), c.triadShown);
        EXPECT_EQ(box.heightOnlyScaling(), c.heightOnly);
        EXPECT_TRUE(box.scalingAllowed());
    }
    // One instanced model along a line: without a spacing it scales whole,
    // with one only its height.
    doc->GetSelectionSet()->combineFeatures(api::SelectionSet::Replace, {{building, 1}});
    for (const auto& [spacing, heightOnly] : {std::pair{0.0, false}, std::pair{5.0, true}}) {
        SCOPED_TRACE(spacing);
        BBoxGizmo box(&tool(), tool().localEditCS(), Vec3f(), std::make_shared<bboxtest::SpacedOperations>(spacing));
        EXPECT_EQ(box.heightOnlyScaling(), heightOnly);
    }
}

TEST_F(BBoxGizmoFixture, AStoredFootprintWiderThanTheDrawingWidensTheBoxButNotItsHeight)
{
    drawFeature(10);
    storeFootprint(15);
    BBoxGizmo* box = addBox();
    EXPECT_NEAR(box->box().min.x, -15, 1e-3);
    EXPECT_NEAR(box->box().max.y, 15, 1e-3);
    EXPECT_NEAR(box->box().min.z, 0, 1e-3);
    EXPECT_NEAR(box->box().max.z, 10, 1e-3);
    ASSERT_EQ(box->rotationGripPositions().size(), 4u);
    EXPECT_NEAR(box->rotationGripPositions()[3].x, 15, 1e-3) << "the grips stand at the widened corners";
}

namespace bboxtest {

// Counts the SELECTs run on every connection opened while it lives: the idle
// pooled connections are closed first, so that reads open traced ones.
class SelectCounter {
public:
    SelectCounter()
    {
        counted = 0;
        Database::CloseAllFreeConnections(nullptr);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SelectCounter::trace));
    }
    ~SelectCounter()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&SelectCounter::trace));
        Database::CloseAllFreeConnections(nullptr);
    }
    int selects() const { return counted; }

private:
    static int trace(sqlite3* db, const char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &SelectCounter::onStatement, nullptr);
        return SQLITE_OK;
    }
    static int onStatement(unsigned, void*, void* statement, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::strncmp(sql, "SELECT", 6) == 0)
            ++counted;
        return 0;
    }
    static int counted;
};
int SelectCounter::counted = 0;

} // namespace bboxtest

// 100 and 400 stored squares of half side 1, 3 apart and 20 to a row, the
// first drawn 10 high: the box takes in every square, reading them adds no
// query per feature, and a change of the tiles reads none of them again.
TEST_F(BBoxGizmoFixture, TheStoredFootprintsOfASelectionAreReadInAFewQueries)
{
    Database* db = view->Db();
    const ClassID building = feature.classID();
    std::vector<ClassFeatureID> ids;
    for (int i = 0; i < 400; ++i) {
        const double cx = 3.0 * (i % 20), cy = 3.0 * (i / 20);
        GeometryBuffer square(8, GeometryBuffer::Dim_XYZ, false);
        for (const auto& c : {Vec2d(-1, -1), Vec2d(1, -1), Vec2d(1, 1), Vec2d(-1, 1)}) {
            const Vec3d p = world(Vec3d(cx + c.x, cy + c.y, 0));
            square.AddPoint(square.point_count() == 0, p.x, p.y, p.z);
        }
        square.SetGeometryType(GeometryBuffer::GT_Polygon);
        square.Close();
        CityFeature row(db, building);
        row.setGeometryBuffer(square);
        const int64_t id = row.insert();
        ASSERT_GE(id, 0);
        ids.emplace_back(building, id);
    }
    std::vector<Vec3d> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back(world(Vec3d(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 10 : 0)));
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(ids.front()), corners,
                     {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4,
                      1, 3, 7, 1, 7, 5},
                     Color(200, 200, 200, 255));

    int built[2] = {0, 0}, retiled[2] = {0, 0};
    const size_t counts[2] = {100, 400};
    for (int c = 0; c < 2; ++c) {
        const size_t n = counts[c];
        SCOPED_TRACE(n);
        gc->renderList()->setTile(77, TileCoords(), {mesh});
        doc->GetSelectionSet()->combineFeatures(
            api::SelectionSet::Replace, std::vector<ClassFeatureID>(ids.begin(), ids.begin() + long(n)));
        bboxtest::SelectCounter counter;
        BBoxGizmo box(&tool(), tool().localEditCS(), Vec3f(), operations);
        built[c] = counter.selects();
        ASSERT_EQ(box.features().size(), n);
        const float rows = float(n / 20);
        EXPECT_NEAR(box.box().min.x, -1, 1e-3);
        EXPECT_NEAR(box.box().min.y, -1, 1e-3);
        EXPECT_NEAR(box.box().max.x, 58, 1e-3);
        EXPECT_NEAR(box.box().max.y, 3 * (rows - 1) + 1, 1e-3);
        EXPECT_NEAR(box.box().min.z, 0, 1e-3);
        EXPECT_NEAR(box.box().max.z, 10, 1e-3);
        ASSERT_EQ(box.rotationGripPositions().size(), 4u);
        EXPECT_NEAR(box.rotationGripPositions()[3].y, 3 * (rows - 1) + 1, 1e-3);

        const BBox<3, float> before = box.box();
        gc->renderList()->setTile(78, TileCoords(), {});
        box.onGizmoUpdate(0, 0, 0);
        retiled[c] = counter.selects() - built[c];
        EXPECT_EQ(box.box(), before);
    }
    EXPECT_GT(built[0], 0) << "the counter sees the box's reads";
    // Neither the footprints nor the selection's markup lookup add a read
    // per feature (each added one a feature).
    EXPECT_LE(built[1] - built[0], 10);
    EXPECT_EQ(retiled[1], retiled[0]);
    EXPECT_LT(retiled[1], 10);
}

TEST_F(BBoxGizmoFixture, ABoxSeenSmallerThanItsGripsShowsItsEdgesAlone)
{
    drawFeature(10);
    BBoxGizmo* box = addBox();
    ASSERT_TRUE(box->gripsShown());
    const QPointF near = onRotationGrip(*box, 0);

    // From 1.5 km the 20 m box spans a few pixels: the grips would hide it.
    tool().SetViewPoint(ViewPoint(world(Vec3d(0, -1500, 1500)), world(Vec3d(0, 0, 5)),
                                  tool().localEditCS()->local2WorldVec(Vec3d(0, 0, 1))));
    box->onGizmoUpdate(0, 0, 0);
    EXPECT_FALSE(box->gripsShown());
    for (const auto& grip : box->rotationGrips())
        EXPECT_FALSE(grip->IsShown());
    EXPECT_FALSE(box->triad()->IsShown());
    press(onRotationGrip(*box, 0));
    EXPECT_EQ(box->selectedGrip(), nullptr) << "a hidden grip takes no press";
    release(onRotationGrip(*box, 0));
    EXPECT_TRUE(operations->commits.empty());

    // Near again: the grips are back and take presses.
    tool().SetViewPoint(ViewPoint(world(Vec3d(0, -60, 60)), world(Vec3d(0, 0, 5)),
                                  tool().localEditCS()->local2WorldVec(Vec3d(0, 0, 1))));
    box->onGizmoUpdate(0, 0, 0);
    EXPECT_TRUE(box->gripsShown());
    EXPECT_TRUE(box->rotationGrips()[0]->IsShown());
    press(near);
    EXPECT_EQ(box->selectedGrip(), box->rotationGrips()[0].get());
    release(near);
}

// The box of a long feature seen from beside its near end: its edges stay a
// pixel or two thick along their whole length. Made as thick as the grip
// unit of the nearest corner on screen (the far end), they lay across the
// view in dark bands tens of pixels wide where they passed near the eye.
TEST_F(BBoxGizmoFixture, TheEdgesOfALongFeaturesBoxStayThinOnScreenNearTheEye)
{
    storeFootprint(10);
    std::vector<Vec3d> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back(world(Vec3d(k & 1 ? 10 : -10, k & 2 ? 2000 : -10, k & 4 ? 2 : 0)));
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(feature, corners, {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6}, Color(200, 200, 200, 255));
    gc->renderList()->setTile(77, TileCoords(), {mesh});
    doc->GetSelectionSet()->combineFeature(api::SelectionSet::Replace, feature.classID(), feature.featureID());
    BBoxGizmo* box = addBox();
    struct Case {
        Vec3d eye, target;
        const char* what;
    } cases[] = {{{0, -25, 12}, {0, 150, 0}, "from behind its near end"},
                 {{0, 1000, 15}, {20, 1000, 0}, "from above its middle, no corner in view"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool().SetViewPoint(
            ViewPoint(world(c.eye), world(c.target), tool().localEditCS()->local2WorldVec(Vec3d(0, 0, 1))));
        box->onGizmoUpdate(0, 0, 0);
        ASSERT_FALSE(box->getShapes().empty());
        const auto wire = box->shapeGraph(box->getShapes().front());
        ASSERT_TRUE(wire && !wire->nodes().empty() && wire->nodes().front().shape);
        const std::vector<Vec3f>& points = wire->nodes().front().shape->positions;
        ASSERT_GE(points.size(), 8u);
        // Each piece is a square tube of 8 points; across its first corners
        // it is sqrt(2) times its width.
        float thinnest = std::numeric_limits<float>::max(), thickest = 0.0f;
        double widestOnScreen = 0.0;
        int seen = 0;
        for (std::size_t i = 0; i + 8 <= points.size(); i += 8) {
            const float width = (points[i] - points[i + 2]).length() / std::sqrt(2.0f);
            thinnest = std::min(thinnest, width);
            thickest = std::max(thickest, width);
            const Vec3d a = tool().localEdit2Screen_D(Vec3d(points[i]));
            const Vec3d b = tool().localEdit2Screen_D(Vec3d(points[i + 2]));
            if (a.z < 0 || b.z < 0 || a.x < 0 || a.x > 400 || a.y < 0 || a.y > 300)
                continue;
            ++seen;
            widestOnScreen = std::max(widestOnScreen, std::hypot(a.x - b.x, a.y - b.y));
        }
        EXPECT_GT(seen, 0);
        EXPECT_LT(widestOnScreen, 4.0) << "pixels across an edge in view";
        EXPECT_GT(thickest, 5.0f * thinnest) << "pieces far off are thicker in metres";
    }
}

namespace bboxtest {

// The standard classes beside the sample's own, so that a coverage can be
// made from a markup.
class BBoxMarkupFixture : public BBoxGizmoFixture {
protected:
    void prepareDatabase(Database& db) override
    {
        BBoxGizmoFixture::prepareDatabase(db);
        QString why;
        ASSERT_TRUE(StandardClasses::AddMissing(db, &why)) << why.toStdString();
    }
    // A coverage made from a markup, drawn 10 high and selected; the markup
    // keeps the same footprint.
    void drawMarkupCoverage()
    {
        Database* db = view->Db();
        coverage = db->GetClassID(L"Coverage");
        ASSERT_NE(coverage, -1);
        Markup markupRow(db);
        markupID = markupRow.insert();
        ASSERT_GE(markupID, 0);
        CityObject row(db, coverage);
        row.set(CityObject::_ParentTable(), fdo::Value(Markup::DbTableName()));
        row.set(CityObject::_ParentGuid(), fdo::Value(markupRow.getGuid()));
        const int64_t coverageID = row.insert();
        ASSERT_GE(coverageID, 0);
        feature = ObjectInfo(Markup::DbClassID(db), markupID);
        storeFootprint(10);
        feature = ObjectInfo(coverage, coverageID);
        drawFeature(10);
    }
    ClassID coverage = -1;
    int64_t markupID = -1;
};

// Only the coverage's draw settings allow scaling; markups have none.
class CoverageScalingOperations : public RecordingOperations {
public:
    explicit CoverageScalingOperations(ClassID coverage) : coverage(coverage) {}
    bool SupportsScaling(const ObjectInfo& f) const override { return ClassID(f.classID()) == coverage; }
    ClassID coverage;
};

} // namespace bboxtest

using bboxtest::BBoxMarkupFixture;

TEST_F(BBoxMarkupFixture, AFeatureMadeFromAMarkupMovesWithItAndTheMarkupLeavesTheGripsAlone)
{
    drawMarkupCoverage();
    Database* db = view->Db();

    BBoxGizmo box(&tool(), tool().localEditCS(), Vec3f(),
                  std::make_shared<bboxtest::CoverageScalingOperations>(coverage));
    std::vector<ObjectInfo> expected{feature, ObjectInfo(Markup::DbClassID(db), markupID)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(box.features(), expected) << "the markup is transformed with the feature made from it";
    EXPECT_TRUE(box.scalingAllowed()) << "a markup has no draw settings and must not switch scaling off";
    EXPECT_NE(box.scalingGrip(), nullptr);
    EXPECT_NEAR(box.box().max.x, 10, 1e-3) << "the undrawn markup does not change the box";
}

// Through the edit tool: a move of the box's features moves the markup too,
// so the next vertex edit, which starts from the markup, starts where the
// feature now is.
TEST_F(BBoxMarkupFixture, AMovedFeatureIsEditedAgainFromWhereItWasMovedTo)
{
    drawMarkupCoverage();
    const ObjectInfo moved = feature;
    {
        BBoxGizmo box(&tool(), tool().localEditCS(), Vec3f(), nullptr);
        tool().TransformFeatures(box.features(), Vec3f(5, 0, 0), Vec3f(), Vec3f(), Vec3f(1, 1, 1), nullptr,
                                 nullptr);
    }
    EditCommitQueue::WaitFor(doc);
    MarkupInfo markup;
    ASSERT_TRUE(tool().InitializeMarkup(markup, moved));
    EXPECT_EQ(markup.classFeatureID, ClassFeatureID(Markup::DbClassID(view->Db()), markupID));
    const BBox2d edited = markup.geometry->GetBBox2d();
    EXPECT_NEAR(edited.min.x, -5, 1e-3);
    EXPECT_NEAR(edited.max.x, 15, 1e-3);
    EXPECT_NEAR(edited.min.y, -10, 1e-3);
}
