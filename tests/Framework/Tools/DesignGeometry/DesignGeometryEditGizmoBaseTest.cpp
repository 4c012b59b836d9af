// The design-geometry edit gizmo base through a small derived gizmo on a
// stored line, with the edit tool of a real document view: the property UI
// comes with it, right presses stay the tool's, an action the core ends is
// one undo step under its text, a commit the store refuses keeps the edit
// open and tells the user, and only the gizmo's own manager leaves the
// shared holder.

#include "DesignGeometryLevelGroundFixture.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using kvon::Dom;
using kvon::Vec3d;
namespace dg = kvon::DesignGeometry;

namespace dgeditgizmotest {

class TestEditGizmo : public kvon::DesignGeometryEditGizmoBase {
public:
    using DesignGeometryEditGizmoBase::DesignGeometryEditGizmoBase;
    using DesignGeometryEditGizmoBase::getConfigFileName;
    // The store then refuses the feature: its class is unknown.
    void breakStore() { m_controller->featurizer()->setClassID(-5); }
};

class EditGizmoBaseTest : public dglevelground::LevelGroundFixture {
protected:
    void SetUp() override
    {
        LevelGroundFixture::SetUp();
        if (HasFatalFailure())
            return;
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(controller.initialize(dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, 0), Vec3d(nan, nan, nan)},
                                          model->Db()->GetClassID(L"Railway")));
        ASSERT_TRUE(controller.addPoint(Vec3d(30, 0, 0)));
        line = controller.commitDesignGeometry();
        ASSERT_TRUE(line.isValid());
        tool = std::make_unique<kvon::EditTool>();
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    void TearDown() override
    {
        gizmo.reset();
        if (doc)
            kvon::EditCommitQueue::WaitFor(doc);
        if (view)
            view->EmptyToolManager();
        tool.reset();
        LevelGroundFixture::TearDown();
    }
    void makeGizmo()
    {
        gizmo = std::make_unique<TestEditGizmo>(tool.get(), tool->localEditCS(),
                                                kvon::ObjectInfo(line.classID, line.featureID));
        gizmo->initialize();
    }
    void endAction(const char* json) { gizmo->uiManager()->getProperty("EndAction")->setValue(Dom::FromJson(json)); }

    kvon::ClassFeatureID line;
    std::unique_ptr<kvon::EditTool> tool;
    std::unique_ptr<TestEditGizmo> gizmo;
};

} // namespace dgeditgizmotest

using dgeditgizmotest::EditGizmoBaseTest;

TEST_F(EditGizmoBaseTest, TheCoresEndActionIsOneUndoStepUnderItsText)
{
    makeGizmo();
    ASSERT_TRUE(gizmo->uiManager()) << "the stored line's property UI";
    EXPECT_EQ(kvon::FeaturePropertyUiHandlerMgrHolder::Instance().getUIManager(), gizmo->uiManager());
    EXPECT_EQ(gizmo->getConfigFileName(), L"Railway.config");

    kvon::MouseEvent right;
    right.button = Qt::RightButton;
    EXPECT_FALSE(gizmo->OnMouseButtonDown(right)) << "the edit tool's menu";
    EXPECT_FALSE(gizmo->OnMouseButtonUp(right));
    QMouseEvent move(QEvent::MouseMove, pixel(10, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(gizmo->UpdateStatusLine(&move)) << "the tool writes no status line of its own";

    EXPECT_FALSE(gizmo->uiManager()->isDone());
    endAction(R"({"Context": "Undo", "UndoMsg": "Move PI", "AffectedCIDS": [52], "DirtyBBox": [0, 0, 10, 10]})");
    kvon::EditCommitQueue::WaitFor(doc);
    QCoreApplication::processEvents();
    ASSERT_FALSE(doc->checkpoints.empty());
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Move PI"));
    EXPECT_TRUE(gizmo->uiManager()->isDone()) << "done once the commit succeeded";
}

TEST_F(EditGizmoBaseTest, ARefusedCommitKeepsTheEditOpenAndTellsTheUser)
{
    makeGizmo();
    ASSERT_TRUE(gizmo->uiManager());
    gizmo->breakStore();
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    const std::size_t before = doc->checkpoints.size();
    endAction(R"({"SourceOfChange": 1})");
    kvon::EditCommitQueue::WaitFor(doc);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->checkpoints.size(), before) << "no undo step";
    EXPECT_FALSE(gizmo->uiManager()->isDone()) << "the edit goes on";
    ASSERT_EQ(notices.shown().size(), 1u);
    EXPECT_EQ(notices.shown().back().text, "The edit could not be stored.");
    notices.hideNotification(notices.shown().back());
}

TEST_F(EditGizmoBaseTest, OnlyTheGizmosOwnManagerLeavesTheHolder)
{
    kvon::FeaturePropertyUiHandlerMgrHolder& holder = kvon::FeaturePropertyUiHandlerMgrHolder::Instance();
    makeGizmo();
    ASSERT_EQ(holder.getUIManager(), gizmo->uiManager());
    gizmo.reset();
    EXPECT_FALSE(holder.getUIManager());

    makeGizmo();
    auto other = std::make_shared<dg::FeaturePropertyUiHandlerMgr>(nullptr, nullptr);
    holder.regUIManager(other);
    gizmo.reset();
    EXPECT_EQ(holder.getUIManager(), other) << "a later gizmo's manager stays";
    holder.unregUIManager(other.get());
}
