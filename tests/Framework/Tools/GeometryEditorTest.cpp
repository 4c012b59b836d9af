// The modal geometry editor on a real document view: exec driven by timers
// answers 1 when the user accepts (with the edited copy), 0 on Escape (the
// caller's geometry untouched) and 2 when the document closes (the main
// window leaves the exclusive view mode); the manipulator never stays on
// the tool stack, also when another tool was pushed above it. The view-point
// selector's modal loop on the same view.

#include "Framework/Tools/GroundViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/GeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/GeometryEditingManipulator.h>
#include <Framework/Tools/GeometryEditor.h>
#include <Framework/Tools/ViewPointSelector.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace geometryeditortest {

class GeometryEditorTest : public groundview::GroundViewFixture {
protected:
    void SetUp() override
    {
        GroundViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        region.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        region.MoveTo(-20, -20);
        region.LineTo(20, -20);
        region.LineTo(20, 20);
        region.LineTo(-20, 20);
        region.Close();
    }

    // Runs `step` once exec waits; a watchdog cancels a hung edit.
    int execWith(kvon::GeometryEditorBase& editor, std::function<void()> step)
    {
        QTimer::singleShot(0, [step] { step(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&editor] {
            if (kvon::GeometryEditingManipulator* tool = editor.manipulator())
                Q_EMIT tool->actionCanceled(tool);
        });
        watchdog.start(60000);
        return editor.exec();
    }
    void key(kvon::Tool* tool, int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        tool->OnKeyDown(&event);
    }
    kvon::GeometryBuffer region;
};

} // namespace geometryeditortest

using geometryeditortest::GeometryEditorTest;

TEST_F(GeometryEditorTest, AcceptingGivesTheEditedCopyAndTakesTheManipulatorOff)
{
    kvon::GeometryEditor editor(&region, 1, false);
    kvon::ToolManager* tools = view->GetToolManager();
    const int result = execWith(editor, [&] {
        kvon::GeometryEditingManipulator* tool = editor.manipulator();
        ASSERT_EQ(tools->CurrentTool(), tool);
        ASSERT_NE(tool->editGizmo(), nullptr);
        const QPointF at = pixel(0, -20);
        tool->editGizmo()->AddVertex(float(at.x()), float(at.y()), false);
        key(tool, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    ASSERT_NE(editor.geometry(), nullptr);
    EXPECT_EQ(editor.geometry()->point_count(), 6u);
    EXPECT_NEAR(editor.geometry()->GetPoint(1).y, -20.0, 0.5);
    EXPECT_EQ(region.point_count(), 5u) << "the caller's geometry is not changed";
    EXPECT_EQ(tools->CurrentTool(), &view->navigation);
}

TEST_F(GeometryEditorTest, EscapeCancelsAndLeavesTheGivenGeometryAlone)
{
    const kvon::GeometryBuffer before = region;
    kvon::GeometryEditor editor(&region, 1, false);
    const int result = execWith(editor, [&] {
        kvon::GeometryEditingManipulator* tool = editor.manipulator();
        const QPointF at = pixel(0, -20);
        tool->editGizmo()->AddVertex(float(at.x()), float(at.y()), false);
        key(tool, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(region, before);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->navigation);
}

TEST_F(GeometryEditorTest, ClosingTheDocumentEndsWithTwoAndLeavesTheExclusiveMode)
{
    // A widget beside the view: disabled while the view is exclusive.
    QWidget container;
    view->setParent(&container);
    QWidget* beside = new QWidget(&container);
    QPointer<QWidget> besideGuard(beside);
    bool disabledWhileEditing = false;
    kvon::GeometryEditor editor(&region, 1, false);
    const int result = execWith(editor, [&] {
        disabledWhileEditing = !beside->isEnabled();
        kvon::KvonApplication::Instance()->CloseDocument();
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(disabledWhileEditing);
    EXPECT_EQ(editor.geometry(), nullptr);
    EXPECT_EQ(editor.manipulator(), nullptr);
    ASSERT_TRUE(besideGuard);
    EXPECT_TRUE(beside->isEnabled());
}

TEST_F(GeometryEditorTest, AToolPushedAboveTheManipulatorStaysAndTheManipulatorLeavesTheStack)
{
    kvon::ToolManager* tools = view->GetToolManager();
    kvon::NavToolBase above;
    {
        kvon::GeometryEditor editor(&region, 1, false);
        const int result = execWith(editor, [&] {
            kvon::GeometryEditingManipulator* tool = editor.manipulator();
            tools->PushTool(&above, false);
            ASSERT_EQ(tools->CurrentTool(), &above);
            Q_EMIT tool->actionFinished(tool);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(tools->CurrentTool(), &above) << "exec pops only its own tool";
    }
    // The editor is gone: the stack holds no pointer to its manipulator.
    EXPECT_EQ(tools->PopTool(), &above);
    EXPECT_EQ(tools->CurrentTool(), &view->navigation);
    EXPECT_EQ(tools->PopTool(), nullptr) << "the default tool stays";
}

// Finishing the manipulator on its own: while it may change the selection,
// the features the edited region meets replace the selection; switched off
// (as the editor does), the selection stays as it was.
TEST_F(GeometryEditorTest, FinishingSelectsWhatTheRegionMeetsOnlyWhileSelectionChangesAreAllowed)
{
    kvon::Database* db = view->Db();
    const kvon::ClassID building = db->GetClassID(L"Building");
    ASSERT_NE(building, -1);
    const std::vector<int64_t> ids = kvon::DatabaseTable(db, building).queryIDs();
    ASSERT_GE(ids.size(), 2u);
    // The sample's buildings keep extents only: their footprints are stored
    // here, so that the region's test has geometry to meet.
    const auto footprint = [db, building](int64_t id) {
        kvon::DatabaseTable row(db, building);
        EXPECT_TRUE(row.queryID(id));
        const kvon::BBox2d box = row.getExtent();
        kvon::GeometryBuffer square;
        square.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        square.MoveTo(box.min.x, box.min.y);
        square.LineTo(box.max.x, box.min.y);
        square.LineTo(box.max.x, box.max.y);
        square.LineTo(box.min.x, box.max.y);
        square.Close();
        row.setGeometryBuffer(square);
        EXPECT_TRUE(row.update());
        return box;
    };
    const kvon::BBox2d inside = footprint(ids[0]), other = footprint(ids[1]);
    ASSERT_TRUE(inside.isValid());
    ASSERT_FALSE(inside.intersects(other)) << "the sample's buildings stand apart";
    // A small square in the middle of the first building.
    const auto mid = inside.center();
    auto area = std::make_shared<kvon::GeometryBuffer>();
    area->SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    area->MoveTo(mid.x - 0.5, mid.y - 0.5);
    area->LineTo(mid.x + 0.5, mid.y - 0.5);
    area->LineTo(mid.x + 0.5, mid.y + 0.5);
    area->LineTo(mid.x - 0.5, mid.y + 0.5);
    area->Close();

    const kvon::ClassFeatureID firstID(building, ids[0]), secondID(building, ids[1]);
    const struct {
        bool allowed;
        std::vector<kvon::ClassFeatureID> expected;
    } cases[] = {{true, {firstID}}, {false, {secondID}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed ? "allowed" : "switched off");
        const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
        selection->combineFeature(kvon::api::SelectionSet::Replace, building, ids[1]);
        kvon::GeometryEditingManipulator tool(area, 1, false);
        tool.SetAllowSelectionSetChange(c.allowed);
        QSignalSpy finished(&tool, &kvon::GeometryEditingManipulator::endSelection);
        tool.attachView(view);
        ASSERT_NE(tool.editGizmo(), nullptr);
        key(&tool, Qt::Key_Return);
        EXPECT_EQ(finished.count(), 1);
        std::vector<kvon::ClassFeatureID> selected;
        selection->queryClassFeatureIDs(-1, selected);
        EXPECT_EQ(selected, c.expected);
        tool.detachView();
    }
}

// The view-point selector on the same view: a preset start, Escape keeps
// it, Return takes the camera as it stands; other keys navigate.
TEST_F(GeometryEditorTest, TheViewPointSelectorStartsAtItsPresetAndReturnTakesTheCamera)
{
    const kvon::ViewPoint preset({5, -80, 60}, {5, 0, 0}, {0, 0, 1});
    kvon::ViewPointSelector selector;
    selector.setViewPoint(preset);
    kvon::ViewPoint seen;
    QTimer::singleShot(0, [&] {
        seen = view->getCurrentView();
        key(selector.tool(), Qt::Key_Escape);
    });
    EXPECT_EQ(selector.exec(), 0);
    EXPECT_NEAR(seen.eye.x, 5.0, 1e-6);
    EXPECT_NEAR(seen.eye.y, -80.0, 1e-6);
    EXPECT_NEAR(selector.viewPoint().eye.z, 60.0, 1e-6) << "a cancel keeps the preset";
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->navigation);

    kvon::ViewPoint moved;
    QTimer::singleShot(0, [&] {
        const kvon::ViewPoint there({30, -40, 90}, {30, 10, 0}, {0, 0, 1});
        selector.tool()->SetViewPoint(there);
        moved = view->getCurrentView();
        key(selector.tool(), Qt::Key_Return);
    });
    EXPECT_EQ(selector.exec(), 1);
    EXPECT_NEAR(selector.viewPoint().eye.x, moved.eye.x, 1e-6);
    EXPECT_NEAR(selector.viewPoint().eye.z, moved.eye.z, 1e-6);
    EXPECT_NEAR(moved.eye.x, 30.0, 1e-6);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->navigation);
}
