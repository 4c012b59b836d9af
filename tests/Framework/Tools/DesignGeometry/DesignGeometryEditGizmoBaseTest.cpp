// The design-geometry edit gizmo base through a small derived gizmo on a
// stored line, with the edit tool of a real document view: the property UI
// comes with it, right presses stay the tool's, an action the core ends is
// one undo step under its text, a commit the store refuses keeps the edit
// open and tells the user (the same end again, empty or null, then stores
// it once), only the gizmo's own manager leaves the
// shared holder, the hooks hear the core's messages, the automation element
// carries the grips, and the screen scale follows the geometry on screen.

#include "DesignGeometryLevelGroundFixture.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::Vec3d;
namespace dg = kvon::DesignGeometry;

namespace dgeditgizmotest {

class TestEditGizmo : public kvon::DesignGeometryEditGizmoBase {
public:
    using DesignGeometryEditGizmoBase::DesignGeometryEditGizmoBase;
    using DesignGeometryEditGizmoBase::computeScreenScaleFromGeometry;
    using DesignGeometryEditGizmoBase::getConfigFileName;
    using DesignGeometryEditGizmoBase::getSelectedAssetClassName;
    using DesignGeometryEditGizmoBase::isCameraInMotion;
    // The store then refuses the feature: its class is unknown.
    void breakStore()
    {
        m_storedClass = m_controller->featurizer()->classID();
        m_controller->featurizer()->setClassID(-5);
    }
    void mendStore() { m_controller->featurizer()->setClassID(m_storedClass); }
    kvon::ClassID m_storedClass = -1;

    void onGripSelectionChanged(const Property*, const Dom&) override { ++heard["GripSelectionChanged"]; }
    void onHAlignmentModified(const Property*, const Dom&) override { ++heard["HAlignmentModified"]; }
    void onHAlignmentReverted(const Property*, const Dom&) override { ++heard["HAlignmentReverted"]; }
    void onDesignGeometryModified(const kvon::ClassFeatureID& feature) override
    {
        ++heard["DesignGeometryModified"];
        modified = feature;
    }
    std::map<std::string, int> heard;
    kvon::ClassFeatureID modified;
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

TEST_F(EditGizmoBaseTest, AnEditRefusedOnceIsStoredWhenItEndsAgainTheSameWay)
{
    // The road edit gizmo ends every edit with the same empty record; a null
    // one ends it too.
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    for (const char* record : {"{}", "null"}) {
        SCOPED_TRACE(record);
        makeGizmo();
        ASSERT_TRUE(gizmo->uiManager());
        const std::size_t before = doc->checkpoints.size();
        gizmo->breakStore();
        endAction(record);
        kvon::EditCommitQueue::WaitFor(doc);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->checkpoints.size(), before);
        ASSERT_EQ(notices.shown().size(), 1u) << "the refusal is told";
        notices.hideNotification(notices.shown().back());

        gizmo->mendStore();
        endAction(record);
        kvon::EditCommitQueue::WaitFor(doc);
        QCoreApplication::processEvents();
        ASSERT_EQ(doc->checkpoints.size(), before + 1) << "the same end again is stored";
        EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit Feature"));
        EXPECT_TRUE(gizmo->uiManager()->isDone());
        endAction(record);
        kvon::EditCommitQueue::WaitFor(doc);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->checkpoints.size(), before + 1) << "an end after the store is no second edit";
        // The stored edit selects its feature again once its tiles are
        // drawn (up to a second later); that selection ends the edit of
        // whichever gizmo is current then, so the next round waits for it.
        QElapsedTimer watchdog;
        watchdog.start();
        while (tool->leaderReselectionHeld() && watchdog.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(tool->leaderReselectionHeld());
        std::vector<kvon::ClassFeatureID> selected;
        doc->GetSelectionSet()->queryClassFeatureIDs(-1, selected, 0);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front(), line) << "the edited feature selected again";
        gizmo.reset();
    }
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

TEST_F(EditGizmoBaseTest, TheHooksHearTheCoresMessagesAndTheElementCarriesTheGrips)
{
    // Grips come with a PI between two tangents.
    dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(controller.initialize(dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, 0), Vec3d(nan, nan, nan)},
                                      model->Db()->GetClassID(L"Railway")));
    ASSERT_TRUE(controller.addPoint(Vec3d(30, 0, 0)));
    ASSERT_TRUE(controller.addPoint(Vec3d(30, 30, 0)));
    line = controller.commitDesignGeometry();
    ASSERT_TRUE(line.isValid());
    makeGizmo();
    ASSERT_TRUE(gizmo->uiManager());
    EXPECT_EQ(gizmo->getSelectedAssetClassName(), "Railway");
    for (const char* message : {"GripSelectionChanged", "HAlignmentModified", "HAlignmentReverted"}) {
        SCOPED_TRACE(message);
        const auto property = gizmo->uiManager()->getProperty(message);
        ASSERT_TRUE(property);
        property->setValue(Dom::FromJson(R"({"Grips": ["e1"]})"));
        EXPECT_EQ(gizmo->heard[message], 1);
    }

    // The grip handler's element is the one child the gizmo adds (the first
    // frame makes the grips).
    gizmo->onGizmoUpdate(float(pixel(10, 0).x()), float(pixel(10, 0).y()), 0.0);
    const auto child = [](const kvon::Vec3f&, const std::string& name, const std::string& type,
                          const kvon::ObjectInfo*) {
        Dom element = Dom::Object();
        element["name"] = name;
        element["type"] = type;
        return element;
    };
    const Dom plain = gizmo->EditGizmoBase::GetDom(child, "gizmo", false);
    const Dom dom = gizmo->GetDom(child, "gizmo", false);
    const std::size_t before = plain.has("children") ? plain["children"].size() : 0;
    ASSERT_TRUE(dom.has("children"));
    const std::vector<Dom> grips = gizmo->uiManager()->getUiHandlerDoms(
        [&child](const Vec3d& at, const char* name, const char* type, const kvon::ObjectInfo* info) {
            return child(kvon::Vec3f(float(at.x), float(at.y), float(at.z)), name ? name : "", type ? type : "", info);
        },
        {dg::HT_Grip});
    ASSERT_EQ(grips.size(), 1u);
    ASSERT_FALSE(grips.front().isNull()) << "the line's grips";
    ASSERT_EQ(dom["children"].size(), before + 1);
    EXPECT_EQ(dom["children"][before], grips.front());

    // Once unbound with the gizmo, a message reaches nobody.
    const auto manager = gizmo->uiManager();
    gizmo.reset();
    manager->getProperty("HAlignmentModified")->setValue(Dom::FromJson(R"({"again": true})"));
}

TEST_F(EditGizmoBaseTest, TheScreenScaleFollowsTheNearestPointOfTheGeometryAndTheCamerasMotionIsSeen)
{
    makeGizmo();
    ASSERT_TRUE(gizmo->uiManager());
    const kvon::Vec3d target(dglevelground::kX, dglevelground::kY, 0);
    gc->setViewPoint(kvon::ViewPoint(target + kvon::Vec3d(0, -60, 120), target, {0, 0, 1}));
    EXPECT_FALSE(gizmo->isCameraInMotion()) << "the first frame has nothing to compare with";
    const float near = gizmo->computeScreenScaleFromGeometry();
    ASSERT_GT(near, 0.0f);
    EXPECT_FALSE(gizmo->isCameraInMotion()) << "a still camera";
    // Twice as far from the line's nearest point: 20 pixels span twice the length.
    gc->setViewPoint(kvon::ViewPoint(target + kvon::Vec3d(0, -120, 240), target, {0, 0, 1}));
    EXPECT_TRUE(gizmo->isCameraInMotion());
    EXPECT_NEAR(gizmo->computeScreenScaleFromGeometry() / near, 2.0, 0.02);
    EXPECT_FALSE(gizmo->isCameraInMotion());
    // A view resized (a dock opened beside it) counts as motion once: the
    // grips' fields must stand anew over their points.
    gc->setSize(gc->width(), gc->height() - 200);
    EXPECT_TRUE(gizmo->isCameraInMotion());
    EXPECT_FALSE(gizmo->isCameraInMotion());
    // Looking away from the line: no point on screen.
    gc->setViewPoint(kvon::ViewPoint(target + kvon::Vec3d(0, 0, 50), target + kvon::Vec3d(0, 0, 100), {0, 1, 0}));
    EXPECT_EQ(gizmo->computeScreenScaleFromGeometry(), 0.0f);
}
