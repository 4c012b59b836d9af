// The transition-length gizmo of a plain road on a real model: which ends
// have a transition, the length typed in its toolbar or dragged with its
// handle written to the row in one undo step, and the features it leaves
// alone.

#include "Framework/Tools/DrawTools/EditToolTestSupport.h"
#include "Framework/Views/LevelGround.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/TransitionLengthEditGizmo.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace transitiongizmotest {

constexpr double kX = 500250.0, kY = 5500250.0;
constexpr int kWidth = 800, kHeight = 600;

class TransitionLengthEditGizmoTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        gc = viewtest::showLevelGround(*view, kX, kY, kvon::ViewPoint({kX, kY - 1, 300}, {kX, kY, 0}, {0, 0, 1}),
                                       kWidth, kHeight);
        ASSERT_NE(gc, nullptr);
        tool = std::make_unique<kvon::EditTool>(&settings);
        view->GetToolManager()->PushTool(tool.get(), false);
    }
    void TearDown() override
    {
        edittoolsupport::dropTool(doc, view, tool);
        DocumentViewFixture::TearDown();
    }
    void prepareDatabase(kvon::Database& db) override
    {
        using TB = kvon::TransportationBase;
        // The sample's "Road" class is as an older model keeps it: without
        // transition lengths.
        ASSERT_GE(db.AddClass(L"Street", kvon::ClassType_Road,
                              {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                               {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                               {TB::_LanesForward(), fdo::DataType_Int32},
                               {TB::_LanesBackward(), fdo::DataType_Int32},
                               {TB::_TransitionLengthStart(), fdo::DataType_Double},
                               {TB::_TransitionLengthEnd(), fdo::DataType_Double}}),
                  0);
    }

    // A straight road from x0 to x1 (offsets from the scene's centre, y 0).
    int64_t road(const wchar_t* className, double x0, double x1, const wchar_t* style,
                 std::optional<int> lanesForward = std::nullopt, const wchar_t* parentTable = nullptr)
    {
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(kX + x0, kY, 0.0);
        line.LineTo(kX + x1, kY, 0.0);
        kvon::TransportationBase row(model->Db(), model->Db()->GetClassID(className));
        row.setGeometryBuffer(line);
        row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(style));
        if (lanesForward)
            row.set(kvon::TransportationBase::_LanesForward(), fdo::Value(*lanesForward));
        if (parentTable)
            row.set(kvon::CityObject::_ParentTable(), fdo::Value(parentTable));
        const int64_t id = row.insert();
        doc->UndoCheckpoint(QStringLiteral("New road"), kvon::UndoType_Default);
        return id;
    }
    void select(const wchar_t* className, int64_t id)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                {kvon::ClassFeatureID(model->Db()->GetClassID(className), id)});
        edittoolsupport::settle(doc, *tool);
    }
    kvon::TransitionLengthEditGizmo* gizmo() const
    {
        for (kvon::Gizmo* g : tool->AllGizmos())
            if (auto* t = dynamic_cast<kvon::TransitionLengthEditGizmo*>(g); t && !t->IsDone())
                return t;
        return nullptr;
    }
    std::optional<double> storedEnd(int64_t id) const
    {
        kvon::TransportationBase row(model->Db(), L"Street");
        return row.queryID(id) ? row.getTransitionLengthAtEnd() : std::nullopt;
    }
    size_t steps(const char* text) const
    {
        size_t n = 0;
        for (const auto& checkpoint : doc->checkpoints)
            n += checkpoint.text == QLatin1String(text);
        return n;
    }
    QPointF pixel(const Vec3f& local) const
    {
        const Vec3d screen = gizmo()->local2Screen(local);
        return QPointF(screen.x, screen.y);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
};

TEST_F(TransitionLengthEditGizmoTest, OnlyAnEndMeetingOneRoadOfAnotherCrossSectionHasATransition)
{
    struct Case {
        const char* what;
        const wchar_t* neighbourStyle;
        std::optional<int> neighbourLanes;
        bool secondNeighbour;
        bool gizmo;
    };
    const Case cases[] = {
        {"another style", L"Wide", std::nullopt, false, true},
        {"the same style and lanes", L"Narrow", std::nullopt, false, false},
        {"the same style, another lane count", L"Narrow", 3, false, true},
        {"two roads at the end", L"Wide", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t mine = road(L"Street", -100, 0, L"Narrow");
        const int64_t other = road(L"Street", 0, 100, c.neighbourStyle, c.neighbourLanes);
        const int64_t third = c.secondNeighbour ? road(L"Street", 0.2, 80, L"Wide") : -1;
        select(L"Street", mine);
        ASSERT_EQ(gizmo() != nullptr, c.gizmo);
        if (c.gizmo) {
            EXPECT_FALSE(gizmo()->adjoiningAtStart().isValid());
            EXPECT_EQ(gizmo()->adjoiningAtEnd().featureID, other);
            // The style is not in the library: the default length.
            EXPECT_FLOAT_EQ(gizmo()->getTransitionLengths().second, 7.5f);
            gizmo()->setSelectedTransition(kvon::TransitionLengthGizmo::Start);
            EXPECT_EQ(gizmo()->getSelectedTransition(), -1) << "no transition at the start";
        }
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        edittoolsupport::settle(doc, *tool);
        kvon::DatabaseTable rows(model->Db(), L"Street");
        for (int64_t id : {mine, other, third})
            if (id > 0)
                rows.removeID(id);
        doc->UndoCheckpoint(QStringLiteral("Clear"), kvon::UndoType_Default);
    }
}

TEST_F(TransitionLengthEditGizmoTest, ATypedLengthIsStoredInOneStepThatUndoTakesBack)
{
    const int64_t mine = road(L"Street", -100, 0, L"Narrow");
    road(L"Street", 0, 100, L"Wide");
    select(L"Street", mine);
    ASSERT_NE(gizmo(), nullptr);
    gizmo()->setSelectedTransition(kvon::TransitionLengthGizmo::End);
    kvon::MiniToolBarEdit* edit = gizmo()->lengthEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(edit->getValue(), 7.5);

    edit->setValue(12.5);
    EXPECT_TRUE(gizmo()->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    ASSERT_TRUE(storedEnd(mine).has_value());
    EXPECT_DOUBLE_EQ(*storedEnd(mine), 12.5);
    EXPECT_EQ(steps("Change Transition Length"), 1u);
    // The gizmo made after the commit has the end selected again.
    ASSERT_NE(gizmo(), nullptr);
    EXPECT_EQ(gizmo()->getSelectedTransition(), kvon::TransitionLengthGizmo::End);
    EXPECT_FLOAT_EQ(gizmo()->getTransitionLengths().second, 12.5f);

    // A negative length is refused by the field: nothing is written.
    gizmo()->lengthEdit()->setText(QStringLiteral("-3"));
    EXPECT_TRUE(gizmo()->KeyTest(Qt::Key_Enter));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps("Change Transition Length"), 1u);

    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_FALSE(storedEnd(mine).has_value());
}

// With feet as the display unit the field shows the length in feet and a
// typed number is taken in feet: 7.5 m reads 24.606 ft, 40 ft is 12.192 m.
TEST_F(TransitionLengthEditGizmoTest, TheFieldShowsAndTakesTheDisplayUnit)
{
    // As the preferences page sets it: through the application.
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    ASSERT_NE(app, nullptr);
    const kvon::UnitCulture before = app->GetUnitCulture();
    app->SetUnitCulture(kvon::UC_Imperial);
    ASSERT_EQ(app->GetUnit(kvon::UT_Length), kvon::UOM_Foot);
    const int64_t mine = road(L"Street", -100, 0, L"Narrow");
    road(L"Street", 0, 100, L"Wide");
    select(L"Street", mine);
    ASSERT_NE(gizmo(), nullptr);
    gizmo()->setSelectedTransition(kvon::TransitionLengthGizmo::End);
    kvon::MiniToolBarEdit* edit = gizmo()->lengthEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("24.606 ft"));
    edit->setText(QStringLiteral("40"));
    EXPECT_TRUE(gizmo()->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    app->SetUnitCulture(before);
    ASSERT_TRUE(storedEnd(mine).has_value());
    EXPECT_NEAR(*storedEnd(mine), 12.192, 1e-6);
}

TEST_F(TransitionLengthEditGizmoTest, TheCommitRedrawsTheAdjoiningRoadWhoseRibbonBlendsIntoThisOne)
{
    const int64_t mine = road(L"Street", -100, 0, L"Narrow");
    road(L"Street", 0, 150, L"Wide");
    select(L"Street", mine);
    ASSERT_NE(gizmo(), nullptr);
    kvon::BBox2d region;
    gizmo()->setCallback([&](const QString&, const std::set<short>&, const kvon::BBox2d& box,
                             const kvon::TransitionLengthEditGizmo&) { region = box; });
    gizmo()->setSelectedTransition(kvon::TransitionLengthGizmo::End);
    ASSERT_NE(gizmo()->lengthEdit(), nullptr);
    gizmo()->lengthEdit()->setValue(12.5);
    EXPECT_TRUE(gizmo()->KeyTest(Qt::Key_Return));
    const kvon::BBox2d own = gizmo()->roadExtent();
    ASSERT_TRUE(region.isValid());
    EXPECT_NEAR(own.max[0] - own.min[0], 100.0, 1e-3);
    EXPECT_NEAR(region.max[0] - region.min[0], 250.0, 1e-3) << "this road and the one at its end";
    EXPECT_DOUBLE_EQ(region.min[0], own.min[0]);
}

TEST_F(TransitionLengthEditGizmoTest, DraggingTheHandleAlongTheRoadStoresTheNewLengthOnce)
{
    const int64_t mine = road(L"Street", -100, 0, L"Narrow");
    road(L"Street", 0, 100, L"Wide");
    select(L"Street", mine);
    ASSERT_NE(gizmo(), nullptr);
    const Vec3f handle = gizmo()->getCylinderCenter(kvon::TransitionLengthGizmo::End);
    const Vec3f target = handle + Vec3f(-22.5f, 0.0f, 0.0f);
    const QPointF from = pixel(handle), to = pixel(target);

    edittoolsupport::mouse(*tool, QEvent::MouseMove, from);
    tool->animate(0.0);
    ASSERT_NE(gizmo()->hintLabel(), nullptr);
    EXPECT_EQ(gizmo()->hintLabel()->text(), QStringLiteral("Drag to adjust transition length."));

    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
    edittoolsupport::mouse(*tool, QEvent::MouseMove, (from + to) / 2);
    edittoolsupport::mouse(*tool, QEvent::MouseMove, to);
    tool->animate(0.0);
    EXPECT_TRUE(gizmo()->rollGizmoIsDragged());
    EXPECT_EQ(gizmo()->hintLabel(), nullptr);
    EXPECT_NE(gizmo()->adjoiningAnnotation(1), kvon::AnnoAPI::InvalidID);
    EXPECT_NE(gizmo()->totalAnnotation(1), kvon::AnnoAPI::InvalidID);
    EXPECT_EQ(gizmo()->totalAnnotation(0), kvon::AnnoAPI::InvalidID) << "nothing adjoins the start";
    EXPECT_FALSE(storedEnd(mine).has_value()) << "nothing is written during the drag";

    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, to);
    edittoolsupport::settle(doc, *tool);
    ASSERT_TRUE(storedEnd(mine).has_value());
    EXPECT_NEAR(*storedEnd(mine), 30.0, 0.5);
    EXPECT_EQ(steps("Change Transition Length"), 1u);
}

TEST_F(TransitionLengthEditGizmoTest, ComponentRoadsAndClassesWithoutTransitionLengthsGetNoGizmo)
{
    const int64_t component = road(L"Street", -100, 0, L"Narrow", std::nullopt,
                                   kvon::ConstrainedDefinition::DbTableName().c_str());
    road(L"Street", 0, 100, L"Wide");
    select(L"Street", component);
    EXPECT_EQ(gizmo(), nullptr);

    // An older model's road class: it opens and edits as before, without
    // the gizmo.
    const int64_t old = road(L"Road", -100, 0, L"Narrow");
    road(L"Road", 0, 100, L"Wide");
    select(L"Road", old);
    EXPECT_EQ(gizmo(), nullptr);
    kvon::TransportationBase row(model->Db(), L"Road");
    ASSERT_TRUE(row.queryID(old));
    EXPECT_FALSE(row.setTransitionLengthAtEnd(5.0));
}

} // namespace transitiongizmotest
